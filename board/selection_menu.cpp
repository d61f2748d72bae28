// Selection: placing, showing and hiding the selection menu beside the frame and the media bar under it.
#include "board/selection.h"

#include "app/settings/settings.h"
#include "board/boardpanels.h"
#include "board/selectionmediabar.h"
#include "board/selectionmenuinterface.h"
#include "board/viewcontroller.h"
#include "document/bobject.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsView>
#include <QScreen>

namespace {

// The extent of the modern menu docked at each edge, as the main board reports it.
struct Insets
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// What the menus keep of the board's edges: the bars themselves (the free board area) and, on the
// modern menu's side, the panel it has open.
Insets dockedMenuInsets(QObject *owner)
{
    // Stays all zero when the owner is not a ViewController, so callers can apply the insets
    // without a check of their own.
    Insets insets;
    auto *controller = qobject_cast<ViewController *>(owner);
    if (!controller)
        return insets;
    const QRectF full = controller->freeViewRect(true);
    const QRectF free = controller->freeViewRect();
    // The bars take the gap between the full and the free rect on each side: full from x 0 to 1000
    // with free from 60 to 960 gives left 60 and right 40. If either rect is empty, the zeros
    // stay.
    if (!full.isEmpty() && !free.isEmpty()) {
        insets.left = int(free.left() - full.left());
        insets.top = int(free.top() - full.top());
        insets.right = int(full.right() - free.right());
        insets.bottom = int(full.bottom() - free.bottom());
    }
    if (Settings::instance()->classicMode())
        return insets;
    // Position 0 is the bottom edge, 1 the top, 2 the left and 3 the right; only that edge gets
    // the panel's extent on top of its bar. Classic mode has already returned with the bars alone.
    switch (Settings::instance()->modernMenuPos()) {
    case 0:
        insets.bottom += controller->menuPanelHeight();
        break;
    case 1:
        insets.top += controller->menuPanelHeight();
        break;
    case 2:
        insets.left += controller->menuPanelWidth();
        break;
    case 3:
        insets.right += controller->menuPanelWidth();
        break;
    default:
        break;
    }
    return insets;
}

} // namespace

// Stores the menu's widget beside the interface because selectionMenu() decides by the widget
// whether the menu can be used. Null clears both.
void Selection::setSelectionMenu(SelectionMenuInterface *menu)
{
    _selectionMenu = menu;
    _selectionMenuWidget = menu ? menu->menuWidget() : nullptr;
}

// Gives null once the widget pointer is null, whatever _selectionMenu still holds, so use this
// getter and test its result instead of reading the field.
SelectionMenuInterface *Selection::selectionMenu() const
{
    return _selectionMenuWidget ? _selectionMenu : nullptr;
}

void Selection::showMenuForSelection(const BObjectList &objects)
{
    SelectionMenuInterface *menu = selectionMenu();
    if (!menu || _reversalMode || _mirrorMode)
        return;
    menu->updateForSelection(objects);
    // selectionMenuPoint() reads the widget's width and height, so the menu is given its objects
    // before it is placed.
    menu->moveTo(selectionMenuPoint());
    menu->setCurrentWidth(_minPenWidth);
    menu->setCurrentPenColor(_penColor);
    menu->setCurrentFillColor(_fillColor);
    menu->showSelectionMenu();
}

void Selection::hideSelectionMenu()
{
    // Runs even when there is no menu to hide.
    detachImageSlicer();
    if (SelectionMenuInterface *menu = selectionMenu())
        menu->hideSelectionMenu();
}

// Back after a mode that hid the menu: the menu fits the selection again.
void Selection::showSelectionMenu()
{
    if (selectionMenu() && !selectedObjects().isEmpty())
        showMenuForSelection(selectedObjects());
}

// Result in view coordinates. This is more than a query: it decides _menuFlipped anew and hands
// the popup side and the top and bottom insets to the menu.
QPoint Selection::selectionMenuPoint()
{
    SelectionMenuInterface *menu = selectionMenu();
    auto *view = qobject_cast<QGraphicsView *>(boardView());
    if (!menu || !view) {
        qDebug() << "Selection error: view is null!";
        return QPoint(0, 0);
    }
    const QRectF rotate = _handleRects.value(Rotate);
    const QPoint corner = mapToBoardView(QPointF(qRound(rotate.right()), qRound(rotate.top())));
    const QRect r = view->rect();
    QWidget *widget = menu->menuWidget();
    const int mw = widget->width();
    const int mh = widget->height();
    const int pw = menu->openPopupWidth();
    const Insets insets = dockedMenuInsets(parent());
    int x = corner.x();
    int y = corner.y();
    _menuFlipped = false;
    // The room for an open popup counts too. With the view's right at 999, a corner at 850, a
    // popup of 100, a margin of 10 and a menu of 60, the sum 1020 does not fit; if the content
    // starts at 300, the menu goes to 240.
    if (r.right() < x + pw + _menuMargin + mw) {
        x = mapToBoardView(_contentRect.topLeft()).x() - mw;
        _menuFlipped = true;
    }
    // Tested on the x chosen above, flipped or not: a menu that would still reach under the bar or
    // panel at the right is pushed back to its edge.
    if (r.right() < x + mw + insets.right) {
        x = r.right() - mw - insets.right;
        _menuFlipped = true;
    }
    menu->setPopupsOnLeft(_menuFlipped);
    menu->setInsets(insets.top, insets.bottom);
    if (r.bottom() < y + mh + insets.bottom)
        y = r.bottom() - mh - insets.bottom;
    // The left and top limits are applied last and therefore win when the view is too small: a
    // menu 400 high in a view 300 high starts at the top inset, not above the view.
    return QPoint(qMax(x, r.left() + insets.left), qMax(y, r.top() + insets.top));
}

// Result in global screen coordinates, unlike selectionMenuPoint(). It reads the _menuFlipped
// which that method set, so call that one first.
QPoint Selection::editMenuPoint()
{
    SelectionMenuInterface *menu = selectionMenu();
    auto *view = qobject_cast<QGraphicsView *>(boardView());
    if (!menu || !view) {
        qDebug() << "Selection error: view is null!";
        return QPoint(0, 0);
    }
    const QRectF handle = _menuFlipped ? _handleRects.value(TopLeft) : _handleRects.value(Rotate);
    const QPointF corner = _menuFlipped ? handle.topLeft() : handle.topRight();
    QPoint point = view->mapToGlobal(mapToBoardView(corner));
    const int width = menu->editMenuWidth();
    const int height = menu->editMenuRect().height();
    if (_menuFlipped)
        point.rx() -= width;
    Settings *settings = Settings::instance();
    const bool windowed = settings->startWindowed();
    const QRect screen =
        windowed ? settings->currentScreenAvailableGeometry() : settings->currentScreenGeometry();
    const Insets insets = dockedMenuInsets(parent());
    if (point.x() + width > screen.right() - insets.right) {
        point.rx() -= int(sceneBoundingRect().width()) + width + insets.right;
        _menuFlipped = true;
        // The popups must open on the side that _menuFlipped now names, so both change together.
        menu->setPopupsOnLeft(true);
    }
    point.setX(qMax(point.x(), screen.left() + insets.left));
    // A windowed board is limited by the screen alone; otherwise the docked insets at top and
    // bottom are kept free as well. In both branches the top limit comes last and wins over the
    // bottom one.
    if (windowed) {
        point.setY(qMin(point.y(), screen.bottom() - height));
        point.setY(qMax(point.y(), screen.top()));
    } else {
        point.setY(qMin(point.y(), screen.bottom() - height - insets.bottom));
        point.setY(qMax(point.y(), screen.top() + insets.top));
    }
    return point;
}

void Selection::repositionFloatingWidgets()
{
    updateMediaBar();
    if (isTextEditorShown())
        _textEditUi->moveNear(textEditorPoint());
    SelectionMenuInterface *menu = selectionMenu();
    if (!menu)
        return;
    if (menu->menuWidget()->isVisible())
        menu->moveTo(selectionMenuPoint());
    if (menu->isEditMenuVisible()) {
        // Taken before editMenuPoint(), which needs the flip state this call refreshes.
        const QPoint anchor = selectionMenuPoint();
        menu->moveTo(editMenuPoint());
        menu->setAnchorPoint(anchor);
    }
}

// The bar serves exactly one selected multimedia object. It is made the first time such an object
// is selected, then reused, hidden and shown.
void Selection::updateMediaBar()
{
    // A hidden frame counts as an empty selection, which takes the bar away with it.
    const BObjectList objects = isVisible() ? selectedObjects() : BObjectList();
    const bool media = objects.size() == 1 &&
                       ToolSelection::toolGroup(objects.first()->objectType()) == ToolSelection::T_MULTIMEDIA;
    if (!_mediaBarWidget) {
        // Without its widget the old bar pointer must not be used again, so it is dropped even if
        // no new bar is made.
        _mediaBar = nullptr;
        QWidget *view = media ? boardView() : nullptr;
        if (!view)
            return;
        _mediaBar = SelectionMediaBar::make(view, qobject_cast<ViewControllerBase *>(parent()));
        if (!_mediaBar)
            return;
        _mediaBarWidget = _mediaBar->widget();
    }
    if (!media) {
        _mediaBar->attach(nullptr);
        _mediaBarWidget->hide();
        return;
    }
    _mediaBar->moveToPoint(mapToBoardView(_contentRect.bottomLeft()));
    _mediaBar->attach(objects.first());
    _mediaBarWidget->show();
    _mediaBarWidget->raise();
}

QVariant Selection::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt sends this change after the visibility has switched, so isVisible() in updateMediaBar()
    // already gives the new state.
    if (change == ItemVisibleHasChanged)
        updateMediaBar();
    return QGraphicsItem::itemChange(change, value);
}
