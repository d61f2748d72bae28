/*
 * Lays out a square widget with the Move button near its middle and slides the other buttons out
 * of it and back with one parallel animation group. showMenu and closeFan load that group through
 * configureFan and start it; groupAnimationFinished then settles the outcome, reading flags set
 * beforehand to stay open, open again, return to the main window or repeat a dock click.
 * m_direction must be final before configureFan, because the end places are worked out once per
 * run. The pen, highlighter and eraser buttons write to ToolSelection, whose change signal brings
 * their checked state back.
 */
#include "menus/desktop/desktopmodernmenu.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "panels/tooldialogs/onetouchtool.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {
const QString kFolder = QStringLiteral(":/icons/icons/modernMenu/DesktopMenu/");
} // namespace

// The buttons are created first, since computeGeometry counts them and the animation loop below
// needs their widgets.
DesktopModernMenu::DesktopModernMenu(QWidget *parent) : CustomWidget(parent)
{
    Settings *settings = Settings::instance();
    const double scale = settings->uiScale();
    m_buttonSize = int(70 * scale);
    m_spacing = int(5 * scale);
    m_available = settings->currentScreenAvailableGeometry();
    createButtons(settings->startInDesktopMode());
    m_leftDock = createDock(QStringLiteral("Dock.png"));
    m_rightDock = createDock(QStringLiteral("Dock2.png"));
    computeGeometry();
    button(Move)->move(m_movePosition);
    moveToStartCorner();

    m_moveAnimation = new QPropertyAnimation(this, "pos", this);
    m_moveAnimation->setDuration(600);
    m_moveAnimation->setEasingCurve(QEasingCurve::OutBack);
    // Owned by the menu and deleted in its destructor, not through a parent.
    m_fan = new QParallelAnimationGroup;
    for (const Entry &entry : qAsConst(m_buttons)) {
        if (entry.widget == button(Move))
            continue;
        // One animation for each button but Move, added in list order; configureFan relies on that
        // order to find them again. The group takes ownership, so deleting m_fan deletes them too.
        auto *animation = new QPropertyAnimation(entry.widget, "geometry");
        animation->setEasingCurve(QEasingCurve::Linear);
        m_fan->addAnimation(animation);
    }

    CustomWidget *move = button(Move);
    connect(move, &CustomWidget::moveRequest, this, &DesktopModernMenu::moveMenuRequest);
    connect(move, &CustomWidget::moveFinished, this, &DesktopModernMenu::moveMenuFinished);
    connect(move, &CustomWidget::clicked, this, &DesktopModernMenu::moveButtonClicked);
    connect(button(Home), &CustomWidget::clicked, this, &DesktopModernMenu::backToAppMode);
    connect(button(Pen), &CustomWidget::clicked, this, &DesktopModernMenu::penButtonClicked);
    connect(button(PageEraser), &CustomWidget::clicked, ToolSelection::instance(), &ToolSelection::clearPage);
    connect(button(OneTouch), &CustomWidget::clicked, this, &DesktopModernMenu::oneTouchButtonClicked);
    connect(button(ScreenGrab), &CustomWidget::clicked, this, &DesktopModernMenu::screenshotButtonClicked);
    connect(button(Select), &CustomWidget::clicked, this, &DesktopModernMenu::selectButtonClicked);
    connect(button(Highlighter), &CustomWidget::clicked, this, &DesktopModernMenu::highlighterButtonClicked);
    connect(button(Eraser), &CustomWidget::clicked, this, &DesktopModernMenu::eraserButtonClicked);
    if (CustomWidget *quit = button(Quit))
        connect(quit, &CustomWidget::clicked, this, &DesktopModernMenu::closeApplication);
    connect(m_fan, &QAbstractAnimation::finished, this, &DesktopModernMenu::groupAnimationFinished);
    connect(ToolSelection::instance(), &ToolSelection::currentToolChanged, this,
            &DesktopModernMenu::onCurrentToolChanged);
    connect(this, &CustomWidget::visibleChanged, this, &DesktopModernMenu::updateDocksVisibility);
    for (CustomWidget *dock : {m_leftDock, m_rightDock}) {
        connect(dock, &CustomWidget::moveRequest, this, &DesktopModernMenu::sideDockMoveRequest);
        connect(dock, &CustomWidget::clicked, this, &DesktopModernMenu::moveToSideDock);
    }
    connect(m_moveAnimation, &QAbstractAnimation::finished, this,
            &DesktopModernMenu::moveToDockAnimationFinished);
    connect(settings, &Settings::scaleUpdateRequest, this, &DesktopModernMenu::updateScale);
    connect(OneTouchTool::instance(), &CustomWidget::visibleChanged, button(OneTouch),
            &CustomWidget::setChecked);
}

DesktopModernMenu::~DesktopModernMenu()
{
    // The group goes before the base class destroys the child buttons its animations point at.
    m_fan->stop();
    delete m_fan;
}

// The distance is a button's place in the open fan, in button steps from Move.
void DesktopModernMenu::createButtons(bool withQuit)
{
    struct Row
    {
        const char *name;
        int distance;
    };
    // The rows stand in the order of the Button enum, because button() uses the enum value as a
    // list index. The distance is separate: OneTouch is entry 1 but opens two steps out. The last
    // entry must also be the farthest, as groupAnimationFinished builds the mask from it.
    const Row rows[] = {{"Move", 0},   {"OneTouch", 2},   {"Highlighter", 1}, {"Select", 3}, {"Pen", 4},
                        {"Eraser", 5}, {"EraserPage", 6}, {"ScreenGrab", 7},  {"Home", 8},   {"QuitApp", 9}};
    for (const Row &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        if (name == QLatin1String("QuitApp") && !withQuit)
            break;
        auto *widget = new CustomWidget(this);
        widget->setObjectName(name);
        widget->setToolTip(name);
        widget->setFixedSize(m_buttonSize, m_buttonSize);
        widget->setIconPaths(kFolder + name + QStringLiteral(".png"),
                             kFolder + name + QStringLiteral("Active.png"));
        if (name != QLatin1String("Move"))
            widget->hide();
        m_buttons.append(Entry{widget, row.distance});
    }
    button(Move)->setMoveTarget(true, nullptr);
}

CustomWidget *DesktopModernMenu::createDock(const QString &picture)
{
    auto *dock = new CustomWidget(this);
    dock->setAttribute(Qt::WA_TranslucentBackground);
    // With the Window flag the dock is a top-level window although the menu is its parent, so its
    // positions are screen coordinates.
    dock->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    dock->setMoveTarget(true, nullptr);
    dock->setBackgroundImagePaths(kFolder + picture, QString());
    // A place outside the available area marks the dock as not yet placed: showMenu and
    // updateDocksVisibility test for that and call placeDocks.
    dock->move(9999, 9999);
    dock->hide();
    return dock;
}

CustomWidget *DesktopModernMenu::button(Button which) const
{
    return which < m_buttons.size() ? m_buttons.at(which).widget : nullptr;
}

bool DesktopModernMenu::isFanRunning() const
{
    return m_fan->state() == QAbstractAnimation::Running;
}

// Room for the row in all four directions around the Move button.
void DesktopModernMenu::computeGeometry()
{
    // With nine buttons of 70 and a spacing of 5 the row is 8 * 5 + 9 * 70 = 670 long, Move sits
    // at 635 on both axes and the side is 1305. A row to the right ends exactly at the edge, 635 +
    // 670.
    const int n = m_buttons.size();
    const int o = (n - 1) * m_spacing + n * m_buttonSize;
    const int place = int(o - m_buttonSize * 0.5);
    m_movePosition = QPoint(place, place);
    const int side = int(2 * o - m_buttonSize * 0.5);
    setFixedSize(side, side);
}

// The lower left corner of the screen.
void DesktopModernMenu::moveToStartCorner()
{
    const int bottom = parentWidget() ? parentWidget()->rect().bottom() : m_available.bottom();
    // A quarter of the square hangs below the bottom edge, which still leaves Move on the screen:
    // with a side of 1305 and a bottom of 1079 the menu lands at y = 100 and Move at 735.
    move(0, int(bottom - height() * 0.75));
    chooseFittingDirection();
}

// From the start corner the row runs to the right; on a screen narrower than the menu's square it
// would run off the edge, so it takes the first direction in which the whole row is on the screen
// (right, left, up, down), and keeps its direction when none is.
void DesktopModernMenu::chooseFittingDirection()
{
    if (!parentWidget())
        return;
    int farthest = 0;
    for (const Entry &entry : qAsConst(m_buttons))
        farthest = qMax(farthest, entry.distance);
    const int c = farthest * (m_buttonSize + m_spacing);
    const QRect start = moveRect().translated(pos());
    const QRect screen = parentWidget()->rect();
    const struct
    {
        int direction;
        QPoint offset;
    } tries[] = {{Right, {c, 0}}, {Left, {-c, 0}}, {Up, {0, -c}}, {Down, {0, c}}};
    for (const auto &attempt : tries) {
        // United with its shifted copy, Move's rectangle covers the whole row. From x = 635 with
        // an offset of 8 * 75 = 600 it spans 635 to 1304, so Right needs a parent at least 1305
        // wide.
        if (screen.contains(start.united(start.translated(attempt.offset)))) {
            m_direction = attempt.direction;
            return;
        }
    }
}

void DesktopModernMenu::placeDocks()
{
    const double scale = Settings::instance()->uiScale();
    const int width = int(40 * scale);
    const int height = int(116 * scale);
    const int top = int(m_available.center().y() - height * 0.5);
    m_leftDock->setGeometry(m_available.left(), top, width, height);
    // QRect::right() is the last pixel inside, hence the + 1: a right of 1919 and a width of 40
    // give 1880, so the dock covers 1880 to 1919.
    m_rightDock->setGeometry(m_available.right() - width + 1, top, width, height);
}

QRect DesktopModernMenu::moveRect() const
{
    return QRect(m_movePosition, QSize(m_buttonSize, m_buttonSize));
}

// Opening: each button runs from Move to its place at one pixel per millisecond; closing: back to
// Move in the time of five steps.
void DesktopModernMenu::configureFan(bool opening)
{
    const int step = m_buttonSize + m_spacing;
    // Counts only the animated buttons, so it stays in step with the group, which has no animation
    // for Move.
    int index = 0;
    for (const Entry &entry : qAsConst(m_buttons)) {
        if (entry.widget == button(Move))
            continue;
        auto *animation = static_cast<QPropertyAnimation *>(m_fan->animationAt(index++));
        if (!opening) {
            // Closing starts from where the button is now, and the shared duration makes the
            // buttons arrive together: 5 * 75 = 375 ms.
            animation->setStartValue(entry.widget->geometry());
            animation->setEndValue(moveRect());
            animation->setDuration(5 * step);
            continue;
        }
        // OneTouch, at distance 2, travels 150 pixels in 150 ms and Home 600 in 600, so near
        // buttons stop first.
        const int c = entry.distance * step;
        QRect end = moveRect();
        switch (m_direction) {
        case Up:
            end.translate(0, -c);
            break;
        case Down:
            end.translate(0, c);
            break;
        case Left:
            end.translate(-c, 0);
            break;
        default:
            end.translate(c, 0);
            break;
        }
        animation->setStartValue(moveRect());
        animation->setEndValue(end);
        animation->setDuration(c);
    }
}

void DesktopModernMenu::showMenu()
{
    m_available = Settings::instance()->currentScreenAvailableGeometry();
    // The centre of the square falls within Move (652 in 635 to 704), so this asks whether Move is
    // still on the parent. It comes before configureFan, since the start corner may change the
    // direction.
    if (parentWidget() && !parentWidget()->rect().contains(geometry().center()))
        moveToStartCorner();
    if (!m_available.contains(m_leftDock->pos()))
        placeDocks();
    // The old mask may lie along another direction and would clip the buttons on their way out.
    clearMask();
    configureFan(true);
    showWidget(false, true);
    m_opening = true;
    for (const Entry &entry : qAsConst(m_buttons))
        entry.widget->show();
    m_fan->start();
}

void DesktopModernMenu::closeFan()
{
    // Cleared at the start of the run, not at its end: further move requests of the same drag then
    // do not close the fan again, and a repeated dock click goes on to move the menu.
    m_expanded = false;
    clearMask();
    configureFan(false);
    m_opening = false;
    m_fan->start();
}

void DesktopModernMenu::hideMenu()
{
    closeFan();
}

void DesktopModernMenu::backToAppMode()
{
    m_backToApp = true;
    closeFan();
}

// Only the strip of buttons receives the mouse; the rest of the square lets it through.
void DesktopModernMenu::groupAnimationFinished()
{
    // After closing, the last button lies on Move, so the strip shrinks to Move alone; after
    // opening it reaches to the farthest button. For Up and Left that button is the top-left end,
    // so the corners swap.
    const QRect last = m_buttons.last().widget->geometry();
    const QRect move = button(Move)->geometry();
    if (m_direction == Down || m_direction == Right)
        setMask(QRegion(QRect(move.topLeft(), last.bottomRight())));
    else
        setMask(QRegion(QRect(last.topLeft(), move.bottomRight())));
    button(OneTouch)->setChecked(OneTouchTool::instance()->isVisible());
    // A drag that ended while the fan ran may have changed the direction, so the menu opens again
    // with fresh end places before anything below is settled.
    if (m_reshowPending) {
        m_reshowPending = false;
        showMenu();
        return;
    }
    if (m_opening) {
        m_expanded = true;
        button(Move)->setChecked(true);
        emit hideApplicationRequest();
        return;
    }
    button(Move)->setChecked(false);
    for (const Entry &entry : qAsConst(m_buttons)) {
        if (entry.widget != button(Move))
            entry.widget->hide();
    }
    if (m_backToApp) {
        m_backToApp = false;
        hideWidget();
        Settings::instance()->appMode();
    }
    // Emitting the dock's own signal makes it the sender again, which is how moveToSideDock tells
    // left from right. m_expanded is false by now, so this time the menu moves.
    if (m_leftDockPending)
        emit m_leftDock->clicked();
    if (m_rightDockPending)
        emit m_rightDock->clicked();
}

void DesktopModernMenu::moveButtonClicked()
{
    if (isFanRunning())
        return;
    CustomWidget *move = button(Move);
    if (!move->isChecked()) {
        move->setChecked(true);
        showMenu();
        return;
    }
    move->setChecked(false);
    closeFan();
}

void DesktopModernMenu::screenshotButtonClicked()
{
    emit ToolSelection::instance()->showScreenshot();
}

void DesktopModernMenu::selectButtonClicked()
{
    CustomWidget *select = button(Select);
    if (select->isChecked())
        select->setChecked(false);
    else
        ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

// A checked tool button goes back to no tool; otherwise its pen is handed over, then its tool.
void DesktopModernMenu::toggleTool(CustomWidget *toolButton, int tool, int width, const QColor &color)
{
    ToolSelection *tools = ToolSelection::instance();
    if (toolButton->isChecked()) {
        toolButton->setChecked(false);
        tools->setCurrentTool(ToolSelection::T_NONE);
        return;
    }
    // The button is not checked here; onCurrentToolChanged does that when ToolSelection reports
    // the new tool.
    ToolSelection::ToolParams params;
    params.width = width;
    params.color = color;
    tools->setCurrentParams(params, false);
    tools->setCurrentTool(tool);
}

void DesktopModernMenu::penButtonClicked()
{
    toggleTool(button(Pen), ToolSelection::T_PEN_PEN, 6, Qt::black);
}

void DesktopModernMenu::highlighterButtonClicked()
{
    QColor color(Qt::black);
    color.setAlphaF(0.5);
    toggleTool(button(Highlighter), ToolSelection::T_PEN_HIGHTLIGHTER, 6, color);
}

void DesktopModernMenu::eraserButtonClicked()
{
    toggleTool(button(Eraser), ToolSelection::T_ERASER_LINE, 40, QColor(Qt::black));
}

void DesktopModernMenu::oneTouchButtonClicked()
{
    CustomWidget *oneTouch = button(OneTouch);
    oneTouch->setChecked(!oneTouch->isChecked());
    if (oneTouch->isChecked())
        OneTouchTool::instance()->showWidget(false);
    else
        OneTouchTool::instance()->hideWidget();
}

void DesktopModernMenu::onCurrentToolChanged()
{
    const int tool = ToolSelection::instance()->currentTool();
    button(Pen)->setChecked(tool == ToolSelection::T_PEN_PEN);
    button(Highlighter)->setChecked(tool == ToolSelection::T_PEN_HIGHTLIGHTER);
    button(Eraser)->setChecked(tool == ToolSelection::T_ERASER_LINE);
}

// The spacing after a scale change is (buttons - 3) x scale, as the menu has always done.
void DesktopModernMenu::updateScale()
{
    const double scale = Settings::instance()->uiScale();
    m_buttonSize = int(scale * 70);
    // With nine buttons and a factor of 1.5 this is 9 pixels, where the constructor's 5 * 1.5
    // gives 7.
    m_spacing = int((m_buttons.size() - 3) * scale);
    for (const Entry &entry : qAsConst(m_buttons))
        entry.widget->setFixedSize(m_buttonSize, m_buttonSize);
    // computeGeometry needs the new size and spacing, and Move needs the position it works out.
    // The menu then returns to the start corner, so a place it was dragged to is not kept.
    computeGeometry();
    placeDocks();
    button(Move)->move(m_movePosition);
    moveToStartCorner();
}
