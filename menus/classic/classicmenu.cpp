/*
 * Lays out a tool bar whose items come from a fixed table and share one row with a More pop-up for
 * what does not fit. The scale sets icon and caption sizes, the caption sets an item's width, and
 * fittingCount turns those widths into the number of items kept in the bar. showMenuItems and
 * showMoreActions both split m_mainItems at that index, so its order decides what overflows first.
 * Items move between the two by changing parent; they are not recreated. After any change of scale
 * the items must be resized before the row is filled again.
 */
#include "menus/classic/classicmenu.h"

#include "app/services/processhelpers.h"
#include "app/settings/settings.h"
#include "menus/classic/classiccaptions.h"
#include "menus/classic/classicmenubackgroungs.h"
#include "panels/tooldialogs/pulloutwidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kBarColor(213, 213, 213);
const QColor kCheckedColor(232, 255, 255);
// Ends in a slash because the file names of the tables are appended to it directly.
const QString kIconFolder = QStringLiteral(":/icons/icons/classicMenu/");

// One row of the item tables. The name is more than a caption: it becomes the object name and the
// "name" property, and code compares it, as addAction does for Undo and Redo, so a renamed row
// breaks those lookups.
struct MainItem
{
    const char *name;
    const char *icon;
    int id; // -1: no id of its own
};

// The main items in the bar's order; "Vote" and "Teacher Panel" only on the main window.
const MainItem kMainItems[] = {
    {"File", "file.png", 0},
    {"ScreenShare", "ScreenshareOff.png", 33},
    {"Undo", "undo.png", 1},
    {"Redo", "redo.png", 2},
    {"New Page", "newPage.png", 3},
    {"Delete Page", "deletePage.png", 4},
    {"Previous", "previousePage.png", 5},
    {"Pages", "page.png", 32},
    {"Next", "nextPage.png", 6},
    {"Context Menu", "contextMenu.png", 7},
    {"Floating Menu", "floatingToolbar.png", 31},
    {"Zoom", "zoom.png", 8},
    {"Roam", "roam.png", 9},
    {"Select", "select.png", 10},
    {"Pens", "pen.png", 11},
    {"Line", "line.png", 12},
    {"Shape", "2Dshapes.png", 29},
    {"3D Shape", "3Dshapes.png", 30},
    {"Property", "property.png", 13},
    {"Eraser", "Eraser.png", 14},
    {"Insert", "insert.png", 15},
    {"Resource Bank", "resource.png", 28},
    {"Text", "text.png", 16},
    {"Scratch Card", "scratch.png", 18},
    {"Fill", "fill.png", 19},
    {"Border Fill", "borderFill.png", 20},
    {"Math Tools", "math.png", 21},
    {"Others", "others.png", 22},
    {"External Apps", "customToolsIcon.png", 23},
    {"Desktop Mode", "desktopMode.png", 27},
};

// Ids of the items that are not in the main list.
const MainItem kOtherItems[] = {
    {"Kestrovi", "oxalIcon.png", 24},
    {"More...", "dir.png", 25},
    {"Switch", "downArrow.png", 26},
};

} // namespace

ClassicMenu::ClassicMenu(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("ClassicMenu"));
    m_outerRow = new QHBoxLayout(this);
    m_outerRow->setContentsMargins(0, 0, 0, 0);
    m_outerRow->setSpacing(2);
    m_itemRow = new QHBoxLayout;
    m_itemRow->setContentsMargins(0, 0, 0, 0);
    m_itemRow->setSpacing(2);
    m_outerRow->addLayout(m_itemRow, 0);
    setBackgroundColor(kBarColor);

    // Read before the first use of barHeight, itemWidth or fitCaption, which all multiply by it.
    m_scale = Settings::instance()->uiScale();
    // The bar is still hidden here, so Qt holds the resize event back until the first showing. By
    // then m_morePopup, which resizeEvent uses, has been built.
    setGeometry(0, 0, parent ? parent->width() : 0, barHeight());

    seedToolParameters();
    // Must come before addLumoraAction, which connects the Teacher Panel item to this pop-up.
    buildMorePopup();

    for (const MainItem &item : kMainItems)
        m_itemNames.insert(item.id, QString::fromLatin1(item.name));
    for (const MainItem &item : kOtherItems)
        m_itemNames.insert(item.id, QString::fromLatin1(item.name));

    for (const MainItem &item : kMainItems) {
        CustomWidget *widget =
            addAction(QString::fromLatin1(item.name), kIconFolder + QString::fromLatin1(item.icon));
        // The ids 32 and 33 pick out the Pages and ScreenShare rows of the table.
        // m_screenShareItem is used below without a null check, so row 33 has to stay in the
        // table.
        if (item.id == 32) {
            // Found by the object name that createWidget gives to each icon. The page number is
            // drawn on the icon itself, not in the caption.
            m_pageLabel = widget->findChild<CustomWidget *>(QStringLiteral("iconWidget"));
            m_pageLabel->setText(QStringLiteral("1"), Qt::AlignCenter);
            m_pageLabel->setTextPixelSize(pageNumberPixels());
        } else if (item.id == 33) {
            m_screenShareItem = widget;
        }
    }
    addLumoraAction();
    m_moreItem = addAction(QStringLiteral("More..."), kIconFolder + QStringLiteral("dir.png"));
    // addAction has put More at the end of m_mainItems. It is taken out again because it must not
    // be counted among the items to fit, but it keeps its connection to clickedHandler.
    m_mainItems.removeLast();

    m_makerItem = createWidget(QStringLiteral("Kestrovi"), kIconFolder + QStringLiteral("oxalIcon.png"));
    m_switchItem = createWidget(QStringLiteral("Switch"), kIconFolder + QStringLiteral("downArrow.png"));
    connect(m_makerItem, &CustomWidget::clicked, this, &ClassicMenu::clickedHandler);
    connect(m_switchItem, &CustomWidget::clicked, this, &ClassicMenu::clickedHandler);
    m_outerRow->addWidget(m_makerItem);
    m_outerRow->addWidget(m_switchItem, 0, Qt::AlignRight);

    // Needs More, the maker item and Switch to exist already, since fittingCount reads the widths
    // of all three.
    showMenuItems();

    m_penTools = {{QStringLiteral("Pencil"), ToolSelection::T_PEN_PEN},
                  {QStringLiteral("Magic Pencil"), ToolSelection::T_SHAPE_FREE},
                  {QStringLiteral("Point to Point"), ToolSelection::T_PEN_POINT2POINT},
                  {QStringLiteral("Highlighter"), ToolSelection::T_PEN_HIGHTLIGHTER},
                  {QStringLiteral("Soft Brush"), ToolSelection::T_PEN_PAINT_BRUSH},
                  {QStringLiteral("Calligraphic Pen"), ToolSelection::T_PEN_CHINESE_BRUSH}};

    buildFilePopup();
    buildZoomPopup();
    buildPensPopup();
    buildLinePopup();
    buildShapePopup();
    build3DShapePopup();
    buildEraserPopup();
    buildInsertPopup();
    buildScratchPopup();
    buildMathPopup();
    buildOthersPopup();
    buildExternalAppsPopup();
    buildPropertyPopup();
    buildMakerMenu();
    buildExternalAppsDialog();
    buildBackgroundPicker();
    buildTextPopup();

    // From here on placeInRow and showMoreActions decide whether this item is seen: both leave it
    // hidden until m_screenShareOffered is set.
    m_screenShareItem->hide();

    connect(ToolSelection::instance(), &ToolSelection::currentToolChanged, this,
            &ClassicMenu::highlightCurrentTool);
    Settings *settings = Settings::instance();
    connect(settings, &Settings::defaulColorsChanged, this, &ClassicMenu::settingsDefaultColorChanged);
    connect(settings, &Settings::scaleUpdateRequest, this, &ClassicMenu::updateScale);
}

// The side of the square icon, and so only the least width of an item: a long caption makes the
// item wider. At scale 1.5 the icon is 75 pixels and the item 97 high, as fractions are cut off.
int ClassicMenu::itemWidth() const
{
    return int(50 * m_scale);
}

int ClassicMenu::itemHeight() const
{
    return int(65 * m_scale);
}

// The page number fills the Pages icon as it does at scale 1 (22 pixels in a 50-pixel icon).
int ClassicMenu::pageNumberPixels() const
{
    return qMax(1, int(itemWidth() * 0.44));
}

int ClassicMenu::barHeight() const
{
    return int(65 * m_scale);
}

CustomWidget *ClassicMenu::createWidget(QString name, QString iconPath)
{
    const int w = itemWidth();
    const int h = itemHeight();
    auto *item = new CustomWidget(this);
    item->setObjectName(name);
    item->setToolTip(name);
    // updateWidgetScale derives the caption from this property and checkIfWidgetOnMoreDialog
    // matches on it, so it must hold the plain name, not the text shown under the icon.
    item->setProperty("name", name);
    item->setBackgroundColors(QColor(), kCheckedColor);
    item->setMouseTracking(true);
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *icon = new CustomWidget(item);
    icon->setObjectName(QStringLiteral("iconWidget"));
    icon->setFixedSize(w, w);
    icon->setIconPaths(iconPath, QString());
    icon->setGrayOnDisable(true, {}, 0.6);
    icon->setMouseTracking(true);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto *caption = new QLabel(item);
    caption->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    caption->setWordWrap(true);
    caption->setMouseTracking(true);
    // The font has to be settled before widthFor measures the caption, or the item would get a
    // width that belongs to another size.
    fitCaption(caption, caption->font());
    caption->setText(ClassicCaptions::captionOf(name));
    const int itemW = ClassicCaptions::widthFor(caption->text(), caption->font(), w, m_scale);
    item->setFixedSize(itemW, h);
    caption->setFixedSize(itemW, int(15 * m_scale));
    column->addWidget(caption);

    // The icon covers most of the item. Its click is passed on as the item's own, so handlers need
    // to connect to the item alone.
    connect(icon, &CustomWidget::clicked, item, &CustomWidget::clicked);
    return item;
}

// All captions share one point size, found once per scale: the largest that fits the caption's
// height, starting from a size that grows with the scale.
void ClassicMenu::fitCaption(QLabel *caption, QFont font)
{
    // -1 means that no size has been found for this scale. The first caption to come by does the
    // search and the others take the last two lines.
    if (m_captionPointSize == -1) {
        font.setPointSize(qMax(1, int(20 * m_scale)));
        // The scale is applied twice, so the starting size grows with its square: at scale 1.5 it
        // is 30, then 45. The room is then 97 - 75 = 22 pixels, and the loop steps down from 45
        // until the font's height is within it.
        font.setPointSize(qMax(1, int(font.pointSize() * m_scale)));
        m_captionPointSize = font.pointSize();
        caption->setFont(font);
        const int room = itemHeight() - itemWidth();
        // A point size of 1 that still does not fit is kept: the loop must end.
        while (QFontMetrics(font).height() > room && m_captionPointSize > 1) {
            --m_captionPointSize;
            font.setPointSize(m_captionPointSize);
            caption->setFont(font);
        }
        return;
    }
    font.setPointSize(m_captionPointSize);
    caption->setFont(font);
}

CustomWidget *ClassicMenu::addAction(QString name, QString iconPath)
{
    CustomWidget *item = createWidget(name, iconPath);
    connect(item, &CustomWidget::clicked, this, &ClassicMenu::clickedHandler);
    if (name == QLatin1String("Redo") || name == QLatin1String("Undo")) {
        item->setEnabled(false);
        // In Qt a child disabled by its own call stays disabled when its parent is enabled again.
        // Whoever enables Undo or Redo must therefore enable the icon as well.
        item->findChild<CustomWidget *>(QStringLiteral("iconWidget"))->setEnabled(false);
    }
    m_mainItems.append(item);
    return item;
}

void ClassicMenu::addLumoraAction()
{
    QWidget *window = parentWidget();
    // The window is recognised by its class name, which spares this file the header of that class.
    // With another parent, or none, both items are left out.
    if (!window || !window->inherits("MainWindow"))
        return;
    CustomWidget *vote = addAction(QStringLiteral("Vote"), kIconFolder + QStringLiteral("Vote.png"));
    connect(vote, &CustomWidget::clicked, this, &ClassicMenu::clickedVoteItem);
    CustomWidget *teacher =
        addAction(QStringLiteral("Teacher Panel"), kIconFolder + QStringLiteral("lumoraTeacher.png"));
    // The window is known here only as a QWidget, so the connection is made by name. Qt checks it
    // when it runs, not when it is compiled: a renamed showTeacherForm would only give a warning.
    connect(teacher, SIGNAL(clicked()), window, SLOT(showTeacherForm()));
    connect(teacher, &CustomWidget::clicked, m_morePopup, &CustomWidget::hideWidget);
}

void ClassicMenu::connectItems()
{
    // addAction has already connected these items. The unique connection keeps a repeated call
    // from running clickedHandler twice for one click.
    for (CustomWidget *item : qAsConst(m_mainItems))
        connect(item, &CustomWidget::clicked, this, &ClassicMenu::clickedHandler, Qt::UniqueConnection);
}

void ClassicMenu::disconnectItems()
{
    // Only the link to clickedHandler is cut. Vote and Teacher Panel keep their further
    // connections, and More, the maker item and Switch are not in this list, so they go on
    // working.
    for (CustomWidget *item : qAsConst(m_mainItems))
        disconnect(item, &CustomWidget::clicked, this, &ClassicMenu::clickedHandler);
}

CustomWidget *ClassicMenu::contextMenuItem() const
{
    return findChild<CustomWidget *>(QStringLiteral("Context Menu"));
}

// Covers the main items wherever they stand, in the bar or in the More row. More, the maker item
// and Switch are not in the list and give null.
CustomWidget *ClassicMenu::itemNamed(const QString &name) const
{
    for (CustomWidget *item : m_mainItems) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

bool ClassicMenu::checkIfWidgetOnMoreDialog(QString name)
{
    // Items stay children of the More row after the pop-up has closed, so being its child counts
    // only while the pop-up is visible.
    if (!m_morePopup->isVisible())
        return false;
    for (QObject *child : m_moreRow->children()) {
        if (QString::fromLatin1(child->metaObject()->className()).contains(QLatin1String("CustomWidget")) &&
            child->property("name").toString() == name)
            return true;
    }
    return false;
}

// ---- fitting the items into the width

// Items keep the order of mainItems; the caption decides an item's width, so the count is found
// by adding widths. The maker item and Switch always stand in the outer row, More whenever an
// item is left over.
int ClassicMenu::fittingCount() const
{
    const int spacing = m_itemRow->spacing();
    // Two gaps, because the outer row holds three cells: the item row, the maker item and Switch.
    const int fixed = m_makerItem->width() + m_switchItem->width() + 2 * m_outerRow->spacing();
    const int all = ClassicCaptions::rowWidth(m_mainItems, spacing);
    if (all + fixed <= width())
        return m_mainItems.size();
    // More is charged for only once it is known to be needed. With a bar of 400, all items 50 wide
    // and spacing 2, fixed is 104 and the room is 400 - 104 - 50 - 2 = 244. Four items use 208, a
    // fifth would make 260, so the count is 4.
    const int room = width() - fixed - m_moreItem->width() - spacing;
    int used = 0;
    int k = 0;
    for (CustomWidget *item : m_mainItems) {
        used += item->width() + spacing;
        if (used > room)
            break;
        ++k;
    }
    return k;
}

void ClassicMenu::placeInRow(CustomWidget *item)
{
    // Adding to the layout also makes the bar the item's parent again if it was in the More row.
    // Qt hides a widget that changes its parent, hence the explicit setVisible.
    m_itemRow->addWidget(item);
    item->setVisible(item != m_screenShareItem || m_screenShareOffered);
}

void ClassicMenu::takeFromRow(CustomWidget *item)
{
    m_itemRow->removeWidget(item);
    // Leaving the layout neither hides the item nor changes its parent; without this it would stay
    // drawn at its last place.
    item->hide();
}

void ClassicMenu::showMenuItems()
{
    const int n = m_mainItems.size();
    const int k = fittingCount();
    if (k == m_visibleCount)
        return;
    if (m_visibleCount == 0) {
        // Items are children of the bar from their creation and would appear together with it.
        // Hiding them all first keeps those that do not fit from showing outside the layout.
        for (CustomWidget *item : qAsConst(m_mainItems))
            takeFromRow(item);
    }
    // Only the items between the old count and the new one move; those before both counts stay
    // untouched in the row.
    if (k > m_visibleCount) {
        for (int i = m_visibleCount; i < k; ++i)
            placeInRow(m_mainItems.at(i));
    } else {
        for (int i = k; i < m_visibleCount; ++i)
            takeFromRow(m_mainItems.at(i));
    }
    if (k < n) {
        // addWidget appends, so More is taken out and added again to stand behind the items just
        // placed.
        m_itemRow->removeWidget(m_moreItem);
        m_itemRow->addWidget(m_moreItem);
        m_moreItem->show();
    } else {
        takeFromRow(m_moreItem);
    }
    m_visibleCount = k;
}

void ClassicMenu::updateMenu()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    // A y of 0 is what marks a bar at the top. Any other y means a bar at the bottom, which is set
    // against the lower edge: in a parent 800 high at scale 1 it goes to 735.
    const int y = this->y() == 0 ? 0 : int(parent->height() - 65 * m_scale);
    setGeometry(0, y, qMax(180, parent->width()), barHeight());
    setUpdatesEnabled(false);
    showMenuItems();
    setUpdatesEnabled(true);
}

void ClassicMenu::resizeEvent(QResizeEvent *event)
{
    // What the pop-up holds was worked out for the old width, so it is closed and filled afresh by
    // the next showMoreActions.
    m_morePopup->hideWidget();
    CustomWidget::resizeEvent(event);
    publishGeometry();
}

void ClassicMenu::moveEvent(QMoveEvent *event)
{
    CustomWidget::moveEvent(event);
    publishGeometry();
}

void ClassicMenu::showEvent(QShowEvent *event)
{
    CustomWidget::showEvent(event);
    publishGeometry();
}

void ClassicMenu::hideEvent(QHideEvent *event)
{
    CustomWidget::hideEvent(event);
    publishGeometry();
}

// The edge panels of the window open beside the bar: they read where it lies.
void ClassicMenu::publishGeometry()
{
    // Called on each move, resize, show and hide. Qt has already cleared the visible state when
    // the hide event arrives, so a hidden bar publishes an empty rectangle.
    if (parentWidget() && parentWidget()->inherits("MainWindow"))
        Settings::instance()->setClassicBarGeometry(isVisible() ? geometry() : QRect());
}

// ---- the More pop-up

void ClassicMenu::buildMorePopup()
{
    // A child of the bar's parent, not of the bar, because Qt clips a child to its parent and the
    // pop-up lies above or below the bar.
    m_morePopup = new CustomWidget(parentWidget());
    m_morePopup->setObjectName(QStringLiteral("classicMorePopup"));
    m_morePopup->hide();
    auto *layout = new QHBoxLayout(m_morePopup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(m_morePopup);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);

    enableDragScrolling(scroll, true);

    m_moreRow = new CustomWidget;
    m_moreRow->setObjectName(QStringLiteral("classicMoreRow"));
    // One row of items; more rows where the window is too narrow for one.
    auto *rows = new QVBoxLayout(m_moreRow);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(5);
    m_moreRow->setBackgroundColor(kBarColor);
    // The scroll area takes ownership of the row here. Qt wants the row's layout to be set before
    // this call.
    scroll->setWidget(m_moreRow);

    connect(m_morePopup, &CustomWidget::focusOut, this, &ClassicMenu::moreDialogFocusOut);
    connect(m_moreRow, &CustomWidget::focusOut, this, &ClassicMenu::moreDialogFocusOut);
}

// Moves the items that do not fit into the pop-up and opens it next to rect, which is read in the
// coordinates of the bar's parent, as the pop-up is placed there.
void ClassicMenu::showMoreActions(QRect rect)
{
    const int n = m_mainItems.size();
    const int k = qMin(fittingCount(), n);
    auto *column = static_cast<QVBoxLayout *>(m_moreRow->layout());
    // Deletes only the row layouts of the last showing. Deleting a layout leaves its widgets
    // alive, so the items can be arranged again.
    while (QLayoutItem *row = column->takeAt(0))
        delete row;
    m_moreRow->update();
    QList<CustomWidget *> items;
    for (int i = k; i < n; ++i) {
        CustomWidget *item = m_mainItems.at(i);
        item->setParent(m_moreRow);
        item->setVisible(item != m_screenShareItem || m_screenShareOffered);
        // isHidden tells of an explicit hide only, so it gives the right answer although the
        // pop-up itself is not yet shown. An unoffered screen share item takes no place in the
        // rows.
        if (!item->isHidden())
            items.append(item);
    }
    const int spacing = column->spacing();
    const int h = int(65 * m_scale);
    const int y = this->y() == 0 ? rect.bottom() + 5 : rect.top() - 70;
    // Beside the edge tabs, not over them.
    const QPair<int, int> span = PullOutWidget::tabFreeSpan(parentWidget(), QRect(0, y, width(), h + 2));
    // The span includes both its ends, hence the added 1.
    const int room = qMin(width(), span.second - span.first + 1);
    // The items fold into as many rows as the room needs: every one of them shows.
    int rows = 0;
    int used = 0;
    int w = 0;
    QHBoxLayout *row = nullptr;
    for (CustomWidget *item : qAsConst(items)) {
        // The first item of a row is placed whatever its width, so an item wider than the room
        // still gets a row. With room 170, spacing 5 and items of 50, a row grows 50, 105, 160;
        // the fourth would make 215 and starts a new one.
        if (!row || used + spacing + item->width() > room) {
            row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(spacing);
            column->addLayout(row);
            ++rows;
            used = item->width();
        } else {
            used += spacing + item->width();
        }
        row->addWidget(item);
        w = qMax(w, used);
    }
    // The stretch at the end keeps a shorter row packed to the left instead of spread over the
    // full width.
    for (int i = 0; i < column->count(); ++i)
        static_cast<QHBoxLayout *>(column->itemAt(i)->layout())->addStretch(1);
    // Without an item the count is 0, and the height would come out negative by one spacing. Two
    // rows at scale 1 give 2 * 65 + 5 = 135.
    rows = qMax(1, rows);
    const int height = rows * h + (rows - 1) * spacing;
    m_moreRow->setGeometry(0, 0, w, height);

    int x = int(rect.center().x() - w * 0.5);
    if (x + w > width())
        x = width() - w;
    // The left edge is settled last, so a row wider than the bar starts at 0 rather than at a
    // negative x. In the common case, a centre of 380 with w 160 and a bar of 400 gives 300,
    // pulled back to 240.
    x = qMax(0, x);
    // A bar at the bottom opens its rows upwards.
    const int top = this->y() == 0 ? y : y - (height - h);
    const QRect popup = PullOutWidget::clearOfTabs(parentWidget(), QRect(x, top, qMin(w, room), height + 2));
    m_morePopup->setGeometry(popup);
    m_morePopup->showWidget(false, true);
    m_morePopup->update();
}

void ClassicMenu::moreDialogFocusOut(QPoint p)
{
    // p is a global position. This only notes that the focus went to a point on More itself; the
    // flag is not cleared here.
    if (m_moreItem->rect().contains(m_moreItem->mapFromGlobal(p)))
        m_moreClosedByClick = true;
    m_morePopup->clearFocus();
    // Focus may also pass between the pop-up and the row inside it, both of which are connected
    // here. Only a point outside closes the pop-up.
    if (!m_morePopup->rect().contains(m_morePopup->mapFromGlobal(p)))
        m_morePopup->hideWidget();
}

void ClassicMenu::hideMore()
{
    m_morePopup->hideWidget();
}

// ---- UI scale

void ClassicMenu::updateScale()
{
    m_morePopup->hideWidget();
    m_scale = Settings::instance()->uiScale();
    QWidget *parent = parentWidget();
    const int parentWidth = parent ? parent->width() : width();
    if (y() != 0) {
        setGeometry(0, int((parent ? parent->height() : 0) - 65 * m_scale), parentWidth, barHeight());
    } else {
        setGeometry(0, 0, parentWidth, barHeight());
        emit ToolSelection::instance()->menuToTop(barHeight());
    }

    // Forgets the size found for the old scale. It must happen before the first updateWidgetScale,
    // which finds the new one for all the captions that follow.
    m_captionPointSize = -1;
    for (CustomWidget *item : qAsConst(m_mainItems))
        updateWidgetScale(item);
    updateWidgetScale(m_makerItem);
    updateWidgetScale(m_moreItem);
    updateWidgetScale(m_switchItem);
    if (m_pageLabel)
        m_pageLabel->setTextPixelSize(pageNumberPixels());
    // Has to follow the resizing of the items, since a new scale changes their widths and with
    // them how many fit.
    showMenuItems();

    QFont menuFont = m_makerMenu->font();
    menuFont.setPixelSize(qMax(1, int(19 * m_scale)));
    m_makerMenu->setFont(menuFont);

    for (const char *group : {"File", "Zoom", "Pens"})
        updateDialogSize(m_popups.value(QString::fromLatin1(group)));
    CustomWidget *line = m_popups.value(QStringLiteral("Line"));
    const int rowW = int(125 * m_scale);
    const int rowH = int(25 * m_scale);
    int rows = 0;
    for (QObject *child : line->children()) {
        if (auto *entry = qobject_cast<CustomWidget *>(child)) {
            entry->setFixedSize(rowW, rowH);
            ++rows;
        }
    }
    // This pop-up stacks its entries, so its height grows with their number. Four entries with
    // spacing 2 at scale 1 would give 4 * (2 + 25) = 108.
    line->setGeometry(0, 0, rowW, rows * (line->layout()->spacing() + rowH));
    for (const char *group :
         {"Shape", "3D Shape", "Eraser", "Insert", "Scratch Card", "Math Tools", "Others", "Text"})
        updateDialogSize(m_popups.value(QString::fromLatin1(group)));

    updateCustomDialog();

    CustomWidget *property = m_popups.value(QStringLiteral("Property"));
    property->setGeometry(0, 0, int(480 * m_scale), int(40 * m_scale));
    const int d = int(35 * m_scale);
    for (QWidget *swatch :
         {static_cast<QWidget *>(m_settingsColor), static_cast<QWidget *>(m_settingsFill),
          static_cast<QWidget *>(m_transparencyPreview), static_cast<QWidget *>(m_settingsTransparent)})
        swatch->setFixedSize(d, d);
    QFont labelFont;
    labelFont.setPixelSize(qMax(1, int(15 * m_scale)));
    for (QLabel *label : property->findChildren<QLabel *>())
        label->setFont(labelFont);

    m_backgrounds->updateScale();
}

void ClassicMenu::updateWidgetScale(CustomWidget *widget)
{
    if (!widget)
        return;
    const int w = itemWidth();
    const int h = itemHeight();
    // Kept for a widget that has no caption, which then is as wide as its icon.
    int itemW = w;
    for (QObject *child : widget->children()) {
        if (auto *icon = qobject_cast<CustomWidget *>(child)) {
            icon->setFixedSize(w, w);
        } else if (auto *caption = qobject_cast<QLabel *>(child)) {
            fitCaption(caption, QFont());
            caption->setText(ClassicCaptions::captionOf(widget->property("name").toString()));
            itemW = ClassicCaptions::widthFor(caption->text(), caption->font(), w, m_scale);
            caption->setFixedSize(itemW, h - w);
        }
    }
    widget->setFixedSize(itemW, h);
}

void ClassicMenu::updateDialogSize(CustomWidget *_dialog)
{
    if (!_dialog)
        return;
    // Direct children only: each entry holds an icon that is a CustomWidget too, and a deeper
    // search would resize and count it as an entry.
    const auto entries = _dialog->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (CustomWidget *entry : entries)
        updateWidgetScale(entry);
    const int spacing = _dialog->layout() ? _dialog->layout()->spacing() : 0;
    // Uses the widths just set by the loop. Three entries of 50 with spacing 2 make 154, and one
    // more spacing gives 156.
    _dialog->setGeometry(0, 0, ClassicCaptions::rowWidth(entries, spacing) + spacing, int(65 * m_scale));
}
