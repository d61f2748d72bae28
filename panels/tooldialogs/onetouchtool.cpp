/*
 * Builds the palette, places its parts and prepares the two animations that throw the items out
 * from the centre and pull them back. Everything is derived from m_itemSize: layoutItems turns it
 * into the ring radius, the palette's diameter and the item positions, and buildAnimations copies
 * those positions into its end values. The two therefore run in that order whenever the size
 * changes. Clicks, showing, hiding and resizing act on the state set up here.
 */
#include "panels/tooldialogs/onetouchtool.h"

#include "app/settings/settings.h"

#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegion>

#include <cmath>

namespace {

// A QPointer becomes null when the palette is destroyed, for instance along with its parent, so
// instance() then builds a new one instead of returning a dangling pointer.
QPointer<OneTouchTool> s_instance;
const QString kFolder = QStringLiteral(":/icons/icons/OneTouchTools/");

} // namespace

// The parent counts only for the call that creates the palette; later calls return the existing
// one and ignore it. Use reparent() to move it.
OneTouchTool *OneTouchTool::instance(QWidget *parent)
{
    if (!s_instance)
        s_instance = new OneTouchTool(parent);
    return s_instance;
}

OneTouchTool::OneTouchTool(QWidget *parent) : CustomWidget(parent)
{
    hide();
    Settings *settings = Settings::instance();
    const int stored = settings->oneTouchToolItemSize();
    // A stored size is taken as it is, in real pixels; only the fallback of 60 follows the
    // interface scale. Values of 9 or less count as not set.
    m_itemSize = stored > 9 ? stored : int(60 * settings->uiScale());
    setWindowLook();
    setStyleSheet(QStringLiteral("background:transparent;"));
    setAttribute(Qt::WA_TranslucentBackground);
    setBackgroundColor(QColor(255, 255, 255, 80));
    setCircleShape(true);
    setMovable(true, true, true, false);

    m_closeButton = makeCentreButton(QStringLiteral("Close.png"));
    m_selectButton = makeCentreButton(QStringLiteral("select.png"));
    m_newPageButton = makeCentreButton(QStringLiteral("NewPage.png"));
    m_backButton = makeCentreButton(QStringLiteral("BackPage.png"));
    m_nextButton = makeCentreButton(QStringLiteral("NextPage.png"));
    connect(m_closeButton, &CustomWidget::clicked, this, &OneTouchTool::hideWidget);
    for (CustomWidget *button : {m_selectButton, m_newPageButton, m_backButton, m_nextButton})
        connect(button, &CustomWidget::clicked, this, &OneTouchTool::onPageNavigation);

    // Needed before the first layoutItems, because the resulting resizeEvent sizes and masks the
    // rim.
    m_resizer = new OneTouchToolResizer(this);
    connect(m_resizer, &CustomWidget::pressedAndMoved, this, &OneTouchTool::onResizeRequest);
    connect(m_resizer, &CustomWidget::pressed, this, &OneTouchTool::onResizerPressed);
    connect(m_resizer, &CustomWidget::released, this, &OneTouchTool::onResizerReleased);
    connect(m_resizer, &CustomWidget::moveFinished, this, &OneTouchTool::onResizeFinished);

    auto params = [](const QColor &color, int width) {
        ToolSelection::ToolParams p;
        p.color = color;
        p.width = width;
        return p;
    };
    const QColor black(Qt::black);
    // The widths of 0 in this list are replaced in addItem by the width from the settings; the
    // eraser's 40 is kept. Several items share one tool and differ only in colour, which is how
    // toolChanged tells them apart.
    addItem(QStringLiteral("Triangle.png"), ToolSelection::T_SHAPE_TRIANGLE, params(black, 0));
    addItem(QStringLiteral("Circle.png"), ToolSelection::T_SHAPE_CIRCLE, params(black, 0));
    addItem(QStringLiteral("Line.png"), ToolSelection::T_LINE_LINE, params(black, 0));
    addItem(QStringLiteral("Square.png"), ToolSelection::T_SHAPE_RECTANGLE, params(black, 0));
    addItem(QStringLiteral("BlackPen.png"), ToolSelection::T_PEN_PEN, params(black, 0));
    addItem(QStringLiteral("GreenPen.png"), ToolSelection::T_PEN_PEN, params(QColor(153, 204, 0, 255), 0));
    addItem(QStringLiteral("RedPen.png"), ToolSelection::T_PEN_PEN, params(QColor(255, 10, 10, 255), 0));
    addItem(QStringLiteral("BluePen.png"), ToolSelection::T_PEN_PEN, params(QColor(0, 51, 153, 255), 0));
    addItem(QStringLiteral("YellowHighlighter.png"), ToolSelection::T_PEN_HIGHTLIGHTER,
            params(QColor(255, 204, 0, 150), 0));
    addItem(QStringLiteral("RedHighlighter.png"), ToolSelection::T_PEN_HIGHTLIGHTER,
            params(QColor(255, 10, 10, 150), 0));
    addItem(QStringLiteral("Eraser.png"), ToolSelection::T_ERASER_LINE, params(black, 40));
    addItem(QStringLiteral("Handwriting.png"), ToolSelection::T_TEXT_WORD, params(black, 0));

    // The animations take over the positions, so the layout has to come first.
    layoutItems(true, true);
    buildAnimations();
    // A palette without a place of its own starts in the middle of the screen.
    const QRect available = settings->currentScreenAvailableGeometry();
    // Uses the size just fixed by layoutItems, so this cannot move further up. Without a valid
    // screen rectangle the position is left alone.
    if (available.isValid())
        move(available.center() - QPoint(width() / 2, height() / 2));

    // Connected once the animations exist, since widgetVisibleChanged starts the show animation
    // without checking the pointer.
    connect(this, &CustomWidget::visibleChanged, this, &OneTouchTool::widgetVisibleChanged);
    ToolSelection *tools = ToolSelection::instance();
    connect(tools, &ToolSelection::currentToolChanged, this, &OneTouchTool::toolChanged);
    connect(tools, &ToolSelection::currentParamsChanged, this, &OneTouchTool::paramsChanged);
    connect(settings, &Settings::scaleUpdateRequest, this, &OneTouchTool::updateScale);
}

// The groups have no QObject parent, so the palette has to dispose of them itself.
OneTouchTool::~OneTouchTool()
{
    for (QParallelAnimationGroup *group : {m_showAnimation, m_hideAnimation}) {
        if (group) {
            group->stop();
            group->deleteLater();
        }
    }
}

void OneTouchTool::setWindowLook()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::NoDropShadowWindowHint);
}

// QWidget::setParent(parent) clears the window flags, which would turn the palette into an
// embedded child, so the look is applied again afterwards. Changing flags or parent also hides a
// widget; the caller has to show it again.
void OneTouchTool::reparent(QWidget *parent)
{
    setWindowLook();
    setParent(parent);
    setWindowLook();
}

CustomWidget *OneTouchTool::makeCentreButton(const QString &picture)
{
    auto *button = new CustomWidget(this);
    button->setCircleShape(true);
    button->setBackgroundColors(Qt::transparent, QColor(26, 26, 26, 80));
    button->setBackgroundImagePaths(kFolder + picture, QString());
    return button;
}

// The item's width comes from the settings' pen: the tool's own for a pen, the hard pen's
// otherwise; only the eraser keeps its own.
void OneTouchTool::addItem(const QString &picture, ToolSelection::Tools tool,
                           const ToolSelection::ToolParams &params)
{
    auto *item = new CustomWidget(this);
    item->setCircleShape(true);
    item->setBackgroundColors(Qt::transparent, QColor(26, 26, 26, 80));
    item->setIconPaths(kFolder + picture, QString());
    ToolSelection::ToolParams p = params;
    // A highlighter item looks up the highlighter's pen, a triangle the hard pen. The width is cut
    // to a whole number, so 2.5 becomes 2.
    if (tool != ToolSelection::T_ERASER_LINE) {
        const int penTool = ToolSelection::toolGroup(tool) == ToolSelection::T_PEN
                                ? int(tool)
                                : int(ToolSelection::T_PEN_PEN);
        p.width = int(Settings::instance()->toolPen(penTool).pen.widthF());
    }
    m_itemTools.insert(item, tool);
    m_itemParams.insert(item, p);
    connect(item, &CustomWidget::clicked, this, &OneTouchTool::toolWidgetClicked);
    // m_items and m_itemPositions grow together: index i in one belongs to index i in the other.
    // The real position is filled in by layoutItems.
    m_items.append(item);
    m_itemPositions.append(QPoint(0, 0));
}

// Places the items on a ring and the centre buttons in a cross, all from m_itemSize.
// updateReference records the diameter belonging to this item size, which onResizeRequest needs
// for its ratio; resize applies it to the window and is left off during a drag, where the window
// follows the cursor instead.
void OneTouchTool::layoutItems(bool updateReference, bool resize)
{
    const int n = m_items.size();
    // Also keeps the division below from dividing by zero.
    if (n == 0)
        return;
    const double s = m_itemSize;
    // Whole degrees: twelve items give 30. A count that does not divide 360 leaves a slightly
    // wider gap before the first item.
    const int step = 360 / n;
    const double half = (0.3 * s + s) * 0.5;
    // Each item gets 1.3 times its size along the side of a regular polygon, and this is the
    // distance from the centre to such a side. For 60 pixel items half is 39 and the radius about
    // 145.5.
    const double radius = half / std::tan(step * 0.5 * M_PI / 180.0);
    // The extra tenth keeps the items clear of the rim: they reach about 0.455 of the diameter
    // from the centre, while the rim starts at 0.475. With 60 pixel items the palette is 386
    // pixels wide.
    const double diameter = (2 * radius + s) * 1.1;
    if (updateReference)
        m_referenceDiameter = int(diameter);
    if (resize)
        setFixedSize(int(diameter), int(diameter));
    const int c = int(int(diameter) * 0.5);
    m_closeSize = int(0.625 * s);
    m_navSize = int(0.8 * s);
    const int m = m_navSize;

    const QRect newPage(int(c - m * 0.5), int(c - m * 0.5), m, m);
    m_newPageButton->setGeometry(newPage);
    m_selectButton->setGeometry(newPage.left(), newPage.top() - m - 10, m, m);
    m_backButton->setGeometry(newPage.left() - m - 10, int(c - m * 0.5), m, m);
    m_nextButton->setGeometry(newPage.right() + 10, int(c - m * 0.5), m, m);
    m_closeButton->setGeometry(int(c - m_closeSize * 0.5), newPage.bottom() + 15, m_closeSize, m_closeSize);

    // Moves from the centre to an item's top left corner, since the geometry is set by corner.
    const double q = c - int(0.5 * s);
    for (int i = 0; i < n; ++i) {
        // (0, r) turned by theta: item 0 right of the centre, the ring clockwise on the screen.
        const double theta = (i * step - 90) * M_PI / 180.0;
        // With twelve items of 60 pixels q is 163: item 0 (theta -90) gets corner (308, 163),
        // right of the centre, and item 3 (theta 0) gets (163, 308), below it.
        const QPoint corner(int(q - radius * std::sin(theta)), int(q + radius * std::cos(theta)));
        m_items.at(i)->setGeometry(QRect(corner, QSize(int(s), int(s))));
        m_itemPositions[i] = corner;
    }
}

// Replaces both groups, because each animation holds fixed start and end rectangles and would send
// the items to their old places after a new layout. Call it after layoutItems.
void OneTouchTool::buildAnimations()
{
    for (QParallelAnimationGroup *group : {m_showAnimation, m_hideAnimation}) {
        if (group) {
            group->stop();
            delete group;
        }
    }
    m_showAnimation = new QParallelAnimationGroup;
    m_hideAnimation = new QParallelAnimationGroup;
    // The palette is square, so the width serves for both coordinates.
    const QPoint centre(int(width() * 0.5), int(width() * 0.5));
    const QRect empty(centre, QSize(0, 0));
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect place(m_itemPositions.at(i), QSize(m_itemSize, m_itemSize));
        // The group owns its animations, so deleting the group also frees them.
        auto *out = new QPropertyAnimation(m_items.at(i), "geometry", m_showAnimation);
        out->setDuration(400);
        out->setEasingCurve(QEasingCurve::OutBounce);
        out->setStartValue(empty);
        out->setEndValue(place);
        m_showAnimation->addAnimation(out);
        auto *in = new QPropertyAnimation(m_items.at(i), "geometry", m_hideAnimation);
        in->setDuration(200);
        in->setStartValue(place);
        in->setEndValue(empty);
        m_hideAnimation->addAnimation(in);
    }
    connect(m_showAnimation, &QAbstractAnimation::finished, this, &OneTouchTool::showItemAnimationFinished);
    connect(m_hideAnimation, &QAbstractAnimation::finished, this, &OneTouchTool::hideItemAnimationFinished);
}

void OneTouchTool::setCentreButtonsVisible(bool visible)
{
    for (CustomWidget *button : {m_closeButton, m_selectButton, m_newPageButton, m_backButton, m_nextButton})
        button->setVisible(visible);
}

void OneTouchTool::paintEvent(QPaintEvent *event)
{
    CustomWidget::paintEvent(event);
}
