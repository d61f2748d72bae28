// Selecting on every board: the lasso's result, the objects under a point and the end of an
// in-place text edit.
#include "board/viewcontrollerbase.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "document/btext.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QTextDocument>

// The point is ignored and the answer is false, which sends checkTools on to start a lasso when
// the selection tool is active; true would end the press there.
bool ViewControllerBase::selectAt(const QPointF &scenePoint)
{
    Q_UNUSED(scenePoint)
    return false;
}

// The result keeps the order of the page's own list, not the stacking order the view reports.
// fillShapeAt depends on this order, as it takes the last entry. The position is in viewport
// pixels, so scene points must be mapped first.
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
    // checkTools made the lasso stroke the current item; it is let go here so that later code does
    // not take it for an object of the page.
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
    // More than two path elements make a lasso. A start point alone, or with one line, has one or
    // two elements and counts as a click; an empty path is neither, and the point stays (0, 0).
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
        // A click that holds exactly one object tries its click animation, and the object is
        // deselected only if one started.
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

void ViewControllerBase::textEditHide()
{
    Selection *frame = selection();
    BObjectList objects = frame->selectedObjects();
    // Read before the fallback list replaces the objects, since the later steps depend on whether
    // the frame still holds the selection.
    const bool held = !objects.isEmpty();
    // A press elsewhere on the board ends the edit by releasing the frame first; the text that
    // has just left it is recorded all the same, so the class and undo see the edit.
    if (!held)
        objects = frame->lastSelectedObjects();
    BText *text = nullptr;
    for (BObject *object : objects) {
        if (object->objectType() == ToolSelection::T_TEXT) {
            text = dynamic_cast<BText *>(object);
            break;
        }
    }
    if (held && objects.size() > 1)
        qDebug() << "Text Edit Hide: error selection has more then one object.";
    // An emptied text leaves the page at the next selection pass, which records its removal.
    if (text && text->isModified() && !text->isEmpty()) {
        recordObjectChanges(held ? objects : BObjectList{text});
        // Reset after recording, so that a recorded edit is told apart from later typing.
        text->document()->setModified(false);
    }
    if (held)
        frame->removeSelectedItems();
}
