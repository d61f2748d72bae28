/*
 * Wires a tab on the window edge to its side panel and works out where both stand. setType fixes
 * the kind, connects the signals and ends in updatePos, which places the tab for the current menu
 * layout and then has updateControlledWidgetPos place the panel. The panel is held through a
 * guarded pointer, so the placing code has to cope with having none. The rectangle where the
 * closed panel waits is kept in m_hiddenRect, which the gesture code uses as the start of a slide.
 */
#include "panels/tooldialogs/pulloutwidget.h"

#include "app/settings/settings.h"

#include <QCursor>
#include <QMouseEvent>

namespace {

// The checked state matters only for the default case, the classroom panel; the other kinds have
// one picture.
QString picture(int kind, bool checked)
{
    switch (kind) {
    case PullOutWidget::SessionTools:
        return QStringLiteral(":/icons/icons/modernMenu/pullOutSessionTools.png");
    case PullOutWidget::ResourceBank:
        return QStringLiteral(":/icons/icons/modernMenu/pullOutResource.png");
    case PullOutWidget::DesktopMode:
        return QStringLiteral(":/icons/icons/modernMenu/pullOutDesktop.png");
    default:
        return checked ? QStringLiteral(":/icons/icons/Lumora/PullOutLumoraActive.png")
                       : QStringLiteral(":/icons/icons/Lumora/PullOutLumora.png");
    }
}

// The share of the free height at which placeVertically centres the tab, so tabs of different
// kinds do not cover each other when there is room.
double fractionOf(int kind)
{
    switch (kind) {
    case PullOutWidget::SessionTools:
        return 0.6;
    case PullOutWidget::ResourceBank:
        return 0.4;
    case PullOutWidget::DesktopMode:
        return 0.8;
    default:
        return 0.2;
    }
}

} // namespace

PullOutWidget::PullOutWidget(QWidget *parent) : CustomWidget(parent)
{
    const double s = Settings::instance()->uiScale();
    setFixedSize(int(40 * s), int(82 * s));
}

// Null when there is no panel, when it was destroyed, or when it is a plain QWidget, so callers
// must test the result.
CustomWidget *PullOutWidget::panel() const
{
    return qobject_cast<CustomWidget *>(m_controlledWidget.data());
}

void PullOutWidget::setType(int kind, int modernMenuHeight, int submenuHeight, QWidget *panel)
{
    // The kind and the panel are stored first because the connecting and placing calls below read
    // them.
    m_kind = kind;
    m_controlledWidget = panel;
    if (kind == ClassroomPanel) {
        setBackgroundImagePaths(picture(kind, false), picture(kind, true));
        setChecked(true);
    } else {
        setBackgroundImagePaths(picture(kind, false), QString());
    }
    connectGestures(true);
    if (panel) {
        if (kind == ResourceBank)
            tellPanelAboutHandle();
        connectPanel();
        takeOverAutoHide();
    }
    // Four slots make placeVertically ask for five handle heights. This and the fraction must be
    // set before updatePos, which uses both.
    m_handleSlots = 4;
    m_placeFraction = fractionOf(kind);
    updatePos(modernMenuHeight, submenuHeight);
}

void PullOutWidget::connectGestures(bool on)
{
    // The desktop tab has no panel to drag, so its click goes straight to the settings. Unique
    // connections let setType and unlock run repeatedly without one click or press being handled
    // twice.
    if (m_kind == DesktopMode) {
        if (on)
            connect(this, &CustomWidget::clicked, Settings::instance(), &Settings::desktopMode,
                    Qt::UniqueConnection);
        else
            disconnect(this, &CustomWidget::clicked, Settings::instance(), &Settings::desktopMode);
        return;
    }
    if (on) {
        connect(this, &CustomWidget::pressed, this, &PullOutWidget::onPressed, Qt::UniqueConnection);
        connect(this, &CustomWidget::released, this, &PullOutWidget::onReleased, Qt::UniqueConnection);
    } else {
        disconnect(this, &CustomWidget::pressed, this, &PullOutWidget::onPressed);
        disconnect(this, &CustomWidget::released, this, &PullOutWidget::onReleased);
    }
}

void PullOutWidget::connectPanel()
{
    CustomWidget *kit = panel();
    if (!kit || m_kind == DesktopMode)
        return;
    // The two connections below make the handle follow the panel when it moves and return to the
    // window edge when it hides.
    kit->setAnimationType(FREE_GEOMETRY);
    connect(kit, &CustomWidget::geometryChanged, this, &PullOutWidget::onGeomteryChanged,
            Qt::UniqueConnection);
    connect(kit, &CustomWidget::visibleChanged, this, &PullOutWidget::onVisibleChanged, Qt::UniqueConnection);
}

// From here on the handle decides whether a focus loss closes the panel.
void PullOutWidget::takeOverAutoHide()
{
    CustomWidget *kit = panel();
    // A second call for the same panel ends here, since its auto-hide was already switched off by
    // the first.
    if (!kit || !kit->isAutoHide())
        return;
    kit->setAutoHide(false);
    connect(kit, &CustomWidget::focusOut, this, &PullOutWidget::onControlledWidgetFocusOut,
            Qt::UniqueConnection);
}

// The resource bank and the classroom panel place themselves by their handle; a panel that is
// not built yet has no such slot and is simply not told.
void PullOutWidget::tellPanelAboutHandle(bool attached)
{
    // The slot is found by name, so this code needs no panel class. On release the panel gets a
    // null pointer and does not keep a handle that let it go.
    if (m_controlledWidget &&
        m_controlledWidget->metaObject()->indexOfMethod("setSessionButton(QWidget*)") >= 0)
        QMetaObject::invokeMethod(m_controlledWidget, "setSessionButton",
                                  Q_ARG(QWidget *, attached ? this : nullptr));
}

bool PullOutWidget::bankPromptOpen() const
{
    if (m_kind != ResourceBank || !m_controlledWidget)
        return false;
    // Stays false for a panel without this method, which then counts as having no prompt.
    bool open = false;
    if (m_controlledWidget->metaObject()->indexOfMethod("isPromptOpen()") >= 0)
        QMetaObject::invokeMethod(m_controlledWidget, "isPromptOpen", Q_RETURN_ARG(bool, open));
    return open;
}

void PullOutWidget::setControlledWidget(QWidget *panel)
{
    // Null does not detach the current panel; releaseControlledWidget does that.
    if (!panel)
        return;
    m_controlledWidget = panel;
    connectPanel();
    if (m_kind == ResourceBank || m_kind == ClassroomPanel)
        tellPanelAboutHandle();
    if (m_kind == ClassroomPanel)
        this->panel() ? this->panel()->setAnimationType(FREE_GEOMETRY) : void();
    takeOverAutoHide();
    // A negative height makes the placing code work out the menu thickness itself.
    updateControlledWidgetPos(-1);
}

// The handle lets its panel go: it neither drags nor slides it, and its clicks go only to
// whoever listens to clicked(). setControlledWidget takes a panel up again.
void PullOutWidget::releaseControlledWidget()
{
    if (CustomWidget *kit = panel()) {
        disconnect(kit, &CustomWidget::geometryChanged, this, &PullOutWidget::onGeomteryChanged);
        disconnect(kit, &CustomWidget::visibleChanged, this, &PullOutWidget::onVisibleChanged);
    }
    // Must come before the pointer is cleared, since tellPanelAboutHandle reaches the panel
    // through it.
    tellPanelAboutHandle(false);
    m_controlledWidget = nullptr;
    m_moved = false;
    move(menuOnLeft() ? parentWidth() - width() : 0, y());
}

void PullOutWidget::lock()
{
    m_locked = true;
    // The classroom handle still reacts to presses and releases while locked; its drags are
    // stopped by the m_locked test in mouseMoveEvent.
    if (m_kind != ClassroomPanel)
        connectGestures(false);
}

void PullOutWidget::unlock()
{
    m_locked = false;
    connectGestures(true);
}

void PullOutWidget::rescale(int modernMenuHeight, int submenuHeight)
{
    const double s = Settings::instance()->uiScale();
    // The new size comes first because updatePos computes with the handle's width and height.
    setFixedSize(int(40 * s), int(82 * s));
    updatePos(modernMenuHeight, submenuHeight);
}

// Placing -------------------------------------------------------------------------------------

QPair<int, int> PullOutWidget::tabFreeSpan(const QWidget *parent, const QRect &band)
{
    if (!parent)
        return {band.left(), band.right()};
    // Starts with the full width and narrows it for each tab in the band. In a parent 1000 wide, a
    // tab covering columns 0 to 39 gives a left limit of 40, and one starting at 960 gives a right
    // limit of 959.
    int left = 0;
    int right = parent->width() - 1;
    // The tabs are children of the window's central widget, the pop-ups of it or of the window.
    for (const PullOutWidget *tab : parent->findChildren<PullOutWidget *>()) {
        if (!tab->isVisibleTo(parent) || !tab->parentWidget())
            continue;
        // Tabs may have another direct parent, so their position is mapped to the parent's
        // coordinates, in which the band must also be given.
        const QRect at(tab->parentWidget()->mapTo(parent, tab->pos()), tab->size());
        if (at.bottom() < band.top() || at.top() > band.bottom())
            continue;
        if (at.center().x() < parent->width() / 2)
            left = qMax(left, at.right() + 1);
        else
            right = qMin(right, at.left() - 1);
    }
    return {left, right};
}

QRect PullOutWidget::clearOfTabs(const QWidget *parent, QRect wanted)
{
    // Without a parent the span is the rectangle's own edges, so it comes back unmoved. The left
    // limit is applied last and therefore wins when the rectangle is wider than the span.
    const QPair<int, int> span = tabFreeSpan(parent, wanted);
    if (wanted.right() > span.second)
        wanted.moveRight(span.second);
    if (wanted.left() < span.first)
        wanted.moveLeft(span.first);
    return wanted;
}

void PullOutWidget::setMirrored(bool mirrored)
{
    m_mirrored = mirrored;
    backgroundFlipX = mirrored;
    update();
}

bool PullOutWidget::menuOnLeft() const
{
    // With the menu on the left, panel and handle use the right window edge, which reverses the
    // horizontal arithmetic.
    return Settings::instance()->modernMenuPos() == 2;
}

int PullOutWidget::parentWidth() const
{
    return parentWidget() ? parentWidget()->width() : 0;
}

int PullOutWidget::parentHeight() const
{
    return parentWidget() ? parentWidget()->height() : 0;
}

int PullOutWidget::menuThickness() const
{
    Settings *settings = Settings::instance();
    // At scale 1 this gives 60, or 77 with button descriptions (77.34 cut to an integer).
    int thickness = int(60 * settings->uiScale());
    if (settings->modernButtonsDescription())
        thickness = int(thickness * 1.289);
    return thickness;
}

// The x by a closed panel's edge or an open panel's border.
int PullOutWidget::edgeX() const
{
    // QRect::right() is the last column inside the panel: one at x 0 and 300 wide gives 299, so
    // the handle overlaps it by one pixel.
    if (m_controlledWidget && m_controlledWidget->isVisible())
        return m_controlledWidget->geometry().right();
    return 0;
}

// A handle that does not fit is hidden; the classroom handle is centred instead.
void PullOutWidget::placeVertically(int available, int offset, bool centreByOwnHeight)
{
    // With four slots and a height of 82, at least 410 pixels must be free.
    const bool fits = available >= height() * (m_handleSlots + 1);
    const int cy = rect().center().y();
    int y;
    if (!fits && m_kind != ClassroomPanel) {
        hide();
        return;
    }
    // With 1000 pixels free, fraction 0.6, no offset and height 82, centring by own height gives
    // 559, while the other way gives 560 because the integer centre is 40.
    if (!fits)
        y = int(available * 0.5 - cy + offset);
    else if (centreByOwnHeight)
        y = int(available * m_placeFraction + offset - height() * 0.5);
    else
        y = int(available * m_placeFraction - cy + offset);
    // Brings back a handle that an earlier, tighter layout had hidden. Only y changes here, so
    // callers set x beforehand.
    show();
    move(x(), y);
}

void PullOutWidget::updatePos(int modernMenuHeight, int submenuHeight)
{
    Settings *settings = Settings::instance();
    const int m = modernMenuHeight + submenuHeight;
    if (settings->classicMode()) {
        // The tabs stand in what the bar leaves of the edge.
        const int top = settings->classicBarTop();
        setMirrored(false);
        move(edgeX(), y());
        placeVertically(parentHeight() - top - settings->classicBarBottom(parentHeight()), top, false);
    } else {
        switch (settings->modernMenuPos()) {
        case 1:
            updatePosMenuOnTop(m);
            break;
        case 2:
            updatePosMenuOnLeft();
            break;
        case 3:
            updatePosMenuOnRight();
            break;
        default:
            updatePosMenuOnBottom(m);
            break;
        }
    }
    if (m_kind == ClassroomPanel)
        emit geometryChanged(QRect());
    // The panel gets the menu height alone; the submenu height shifts only the handle.
    updateControlledWidgetPos(modernMenuHeight);
}

void PullOutWidget::updatePosMenuOnBottom(int modernMenuHeight)
{
    setMirrored(false);
    move(edgeX(), y());
    placeVertically(parentHeight() - modernMenuHeight, 0, true);
}

void PullOutWidget::updatePosMenuOnTop(int modernMenuHeight)
{
    setMirrored(false);
    move(edgeX(), y());
    // The menu height is taken from the free space and added again as the offset, so the fraction
    // counts from below the menu.
    placeVertically(parentHeight() - modernMenuHeight, modernMenuHeight, true);
}

void PullOutWidget::updatePosMenuOnLeft()
{
    setMirrored(true);
    // In a parent 1000 wide with a handle of 40, an open panel at x 700 puts the handle at 660,
    // and a closed one puts it at 960.
    const int x = m_controlledWidget && m_controlledWidget->isVisible() ? m_controlledWidget->x() - width()
                                                                        : parentWidth() - width();
    move(x, y());
    placeVertically(parentHeight(), 0, false);
}

void PullOutWidget::updatePosMenuOnRight()
{
    setMirrored(false);
    move(edgeX(), y());
    placeVertically(parentHeight(), 0, false);
}

void PullOutWidget::updateControlledWidgetPos(int mainMenuHeight)
{
    CustomWidget *kit = panel();
    if (!kit || m_kind == DesktopMode)
        return;
    Settings *settings = Settings::instance();
    const int pw = parentWidth();
    const int ph = parentHeight();
    const int w = kit->width();
    if (settings->classicMode()) {
        // Beside the bar, so that the bar hides no title and the panel no item of the bar.
        const int top = settings->classicBarTop();
        const int height = ph - top - settings->classicBarBottom(ph);
        const QRect hidden(-w, top, w, height);
        // While the bank's prompt is open the panel keeps its geometry; only the rectangles for
        // later slides are renewed.
        if (!bankPromptOpen()) {
            kit->move(-w, top);
            kit->resize(w, height);
        }
        kit->setAnimationRects(hidden, QRect(0, top, w, height));
        m_hiddenRect = hidden;
        return;
    }
    int mh = mainMenuHeight < 0 ? menuThickness() : mainMenuHeight;
    const int edge = settings->modernMenuPos();
    const bool open = kit->isVisible();
    // Open session tools keep their current x, while the other open panels go back to their docked
    // place.
    const int openX = m_kind == SessionTools ? kit->x() : (edge == 2 ? pw - w : 0);
    QRect hidden;
    QRect shown;
    switch (edge) {
    // The hidden and shown rectangles differ only in x. For a panel 300 wide, a menu of 60 and a
    // parent height of 800, they are 300 by 740 at y 60, with x at -300 and 0.
    case 1:
        hidden = QRect(-w, mh, w, ph - mh);
        shown = QRect(0, mh, w, ph - mh);
        break;
    case 2:
        hidden = QRect(pw, 0, w, ph);
        shown = QRect(pw - w, 0, w, ph);
        break;
    case 3:
        hidden = QRect(-w, 0, w, ph);
        shown = QRect(0, 0, w, ph);
        break;
    default:
        hidden = QRect(-w, 0, w, ph - mh);
        shown = QRect(0, 0, w, ph - mh);
        break;
    }
    QRect geometry = hidden;
    // Only x depends on whether the panel is open; y and size come from the hidden rectangle in
    // both cases.
    geometry.moveLeft(open ? openX : hidden.x());
    kit->setGeometry(geometry);
    kit->setAnimationRects(hidden, shown);
    // openPanel puts a clicked panel here before sliding it in, so this must follow every change
    // of layout.
    m_hiddenRect = hidden;
}
