// Selecting on every board: the lasso's result and the objects under a point.
#include "board/viewcontrollerbase.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"

#include <QDebug>
#include <QGraphicsItem>

bool ViewControllerBase::selectAt(const QPointF &scenePoint)
{
    Q_UNUSED(scenePoint)
    return false;
}

BObjectList ViewControllerBase::objectsAt(const QPoint &viewPosition) const
{
    BObjectList found;
    if (!_page || !_view)
        return found;
    const QList<QGraphicsItem *> items = _view->items(viewPosition);
    for (BObject *object : _page->objects(true)) {
        if (object->graphicsItem() && items.contains(object->graphicsItem()))
            found.append(object);
    }
    return found;
}

QList<QGraphicsItem *> ViewControllerBase::itemsAtViewPoint(const QPointF &point) const
{
    if (!_view)
        return {};
    return _view->items(point.toPoint());
}

void ViewControllerBase::setSelection(QPainterPath area)
{
    qDebug() << "ViewControllerBase::setSelection";
    if (BObject *current = _currentItem.get(); current && current->objectType() == ToolSelection::T_SELECTION)
        _currentItem.clear();
    Selection *frame = selection();
    frame->removeSelectedItems();
    if (!_page)
        return;
    const QTransform transform = _view ? _view->viewportTransform() : QTransform();
    _page->selectArea(area, Qt::IntersectsItemShape, transform);
    frame->selectFromPage(_page);

    QPointF at(0, 0);
    if (area.elementCount() > 2) {
        const QTransform inverse = _view ? _view->transform().inverted() : QTransform();
        frame->toggleSelecFromLockObjects(inverse.map(area));
    } else if (area.elementCount() > 0) {
        at = QPointF(area.elementAt(0).x, area.elementAt(0).y);
        if (!frame->isVisible()) {
            frame->toggleSelecFromLockObjects(at);
            if (frame->hasLockedObjects()) {
                if (startAnimations(frame->selectedLockedObjects(), BSmartAnimation::Click))
                    frame->clearLockFrameSelection();
                else
                    qDebug() << "Unable to start animation on Click for locked object";
            }
        }
        const BObjectList held = frame->selectedObjects();
        if (held.size() == 1 && startAnimations(held, BSmartAnimation::Click))
            frame->removeSelectedItems();
        if (frame->selectedLockedObjects().size() == 1) {
            frame->updateHyperlink(at);
            if (frame->hasHyperlink()) {
                openHyperlink(frame->hyperlink(), frame->hyperlinkKind());
                return;
            }
        }
    }
    if (frame->selectedObjects().size() == 1)
        frame->updateHyperlink(at);
}
