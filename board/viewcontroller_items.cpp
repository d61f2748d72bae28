// The object commands on the selection: duplicate, select all, stacking order, mirrored copies and
// reversal in place.
#include "board/viewcontroller.h"

#include "board/selection.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QRandomGenerator>

namespace {

// The transform a copy starts from: where the source's entrance effect will put it back, else
// where the source is now.
QTransform baseTransform(const BObject *source, const BObject *copy)
{
    // The effect's start counts when both objects carry an animation; if either has none, the
    // scene transform is taken, which folds in the transforms of parent items.
    if (copy->smartAnimation() && source->smartAnimation())
        return source->smartAnimation()->initialTransform();
    return source->graphicsItem()->sceneTransform();
}

// QTransform products apply the left factor first: the axis point moves to the origin, one
// coordinate changes sign, and the point moves back. With axis x = 100 and vertical false, x = 130
// becomes 30, then -30, then 70, while y stays as it was.
QTransform flipAbout(const QPointF &axis, bool vertical)
{
    return QTransform::fromTranslate(-axis.x(), -axis.y()) *
           QTransform::fromScale(vertical ? 1 : -1, vertical ? -1 : 1) *
           QTransform::fromTranslate(axis.x(), axis.y());
}

// A clone of the source, or null with the reason logged.
BObject *copyOf(const BObject *source)
{
    if (!source || !source->graphicsItem()) {
        qDebug() << "Null object pased to duplicate";
        return nullptr;
    }
    BObject *copy = source->clone();
    // A clone without a graphics item cannot be placed. It is deleted here because the caller
    // receives null and could not free it; callers skip that object and go on.
    if (!copy || !copy->graphicsItem()) {
        qDebug() << "Error: Duplicate is NULL, error!";
        delete copy;
        return nullptr;
    }
    return copy;
}

} // namespace

void ViewController::itemClone()
{
    BObjectList clones;
    for (BObject *source : selection()->selectedObjects()) {
        BObject *clone = copyOf(source);
        if (!clone)
            continue;
        QRandomGenerator *random = QRandomGenerator::global();
        const quint32 r1 = random->generate();
        const quint32 r2 = random->generate();
        // Each remainder lies in 0 to 15, so the shift is 5 to 20 per axis: r2 = 37 leaves 5 and
        // gives 10 in x. The minimum of 5 keeps the clone visibly off the place it starts from.
        const QPointF offset(5 + r2 % 16, 5 + r1 % 16);
        // The shift is the right-hand factor, so it follows the source's scale and rotation and is
        // not stretched or turned by them.
        clone->graphicsItem()->setTransform(baseTransform(source, clone) *
                                            QTransform::fromTranslate(offset.x(), offset.y()));
        addObjectToPage(clone, true);
        clones.append(clone);
    }
    if (!clones.isEmpty())
        requestObjectPropertiesChanged(clones);
}

void ViewController::itemSelectAll()
{
    Selection *frame = selection();
    frame->removeSelectedItems();
    if (!_page)
        return;
    for (BObject *object : _page->objects()) {
        // Qt ignores setSelected(true) on an item that is hidden, disabled or not selectable, so
        // its flag stays off.
        if (object->graphicsItem())
            object->graphicsItem()->setSelected(true);
    }
    frame->selectFromPage(_page);
}

// ---- stacking order

void ViewController::itemToFront()
{
    // One place up; itemToTop goes all the way. itemToBack and itemToBottom are the same pair
    // downwards.
    qDebug() << "-- itemToFront()";
    moveItemsInZOrder(selection()->selectedObjects(), true, false);
}

void ViewController::itemToTop()
{
    qDebug() << "-- itemToTop()";
    moveItemsInZOrder(selection()->selectedObjects(), true, true);
}

void ViewController::itemToBack()
{
    qDebug() << "-- itemToBack()";
    moveItemsInZOrder(selection()->selectedObjects(), false, false);
}

void ViewController::itemToBottom()
{
    qDebug() << "-- itemToBottom()";
    moveItemsInZOrder(selection()->selectedObjects(), false, true);
}

// The index in the list is the stacking place, 0 lowest. An object that is not on the page, or is
// already at the end it is heading for, is skipped and the rest still move.
void ViewController::moveItemsInZOrder(const BObjectList &objects, bool forward, bool toEnd)
{
    if (objects.isEmpty() || !_page)
        return;
    BObjectList order = _page->objects(true);
    // With the whole page selected there is no other object to pass; going on would merely shuffle
    // the selection within itself.
    if (objects.size() == order.size())
        return;
    const int step = forward ? 1 : -1;
    for (BObject *object : objects) {
        int i = order.indexOf(object);
        if (i < 0)
            continue;
        int j = i + step;
        if (j < 0 || j >= order.size())
            continue;
        order.move(i, j);
        i = j;
        // In the order A, B, C, D, moving A forward has already given B, A, C, D; with toEnd the
        // loop carries on through B, C, A, D to B, C, D, A.
        while (toEnd && i + step >= 0 && i + step < order.size()) {
            order.move(i, i + step);
            i += step;
        }
    }
    // The new order is one step, so that undo brings the old one back and the class sees it.
    BObjectList changed;
    // The index becomes the z value, and objects already holding theirs stay out of the recorded
    // change. If A and B swap places 0 and 1 below C and D, just those two are recorded.
    for (int z = 0; z < order.size(); ++z) {
        QGraphicsItem *item = order.at(z)->graphicsItem();
        if (!item || item->zValue() == z)
            continue;
        BPage::setObjectZValue(order.at(z), z);
        changed.append(order.at(z));
    }
    if (!changed.isEmpty())
        requestObjectPropertiesChanged(changed);
}

// ---- mirrored copies and reversal

void ViewController::flipItems(const BObjectList &objects, bool vertical, const QPointF &axis)
{
    const QTransform flip = flipAbout(axis, vertical);
    for (BObject *object : objects) {
        // Multiplying on the right mirrors the object as it stands, keeping its rotation and
        // scale. The axis must therefore be in the coordinates the item's transform maps into.
        if (QGraphicsItem *item = object ? object->graphicsItem() : nullptr)
            item->setTransform(item->transform() * flip);
    }
}

void ViewController::addMirroredCopies(const BObjectList &objects, const QPointF &axis, bool vertical)
{
    BObjectList copies;
    for (BObject *source : objects) {
        BObject *copy = copyOf(source);
        if (!copy)
            continue;
        // The copy starts untransformed, so its item transform ends as the source's place on the
        // page followed by the flip across the frame's edge.
        copy->graphicsItem()->setTransform(QTransform());
        flipItems({copy}, vertical, axis);
        // flipItems has turned the identity into the plain flip, so this product places the copy
        // like its source and then mirrors it.
        copy->graphicsItem()->setTransform(source->graphicsItem()->sceneTransform() *
                                           copy->graphicsItem()->transform());
        addObjectToPage(copy, true);
        copies.append(copy);
    }
    if (!copies.isEmpty())
        requestObjectPropertiesChanged(copies);
}

void ViewController::itemMirroredUp()
{
    Selection *frame = selection();
    // A vertical flip uses just the axis's y, so either top corner would do. A frame from y = 200
    // to 260 gives copies between 140 and 200. The corner is read before the first copy is added,
    // so all copies share one axis.
    addMirroredCopies(frame->selectedObjects(), frame->sceneBoundingRect().topLeft(), true);
}

void ViewController::itemMirroredBottom()
{
    Selection *frame = selection();
    addMirroredCopies(frame->selectedObjects(), frame->sceneBoundingRect().bottomLeft(), true);
}

void ViewController::itemMirroredLeft()
{
    Selection *frame = selection();
    // Here just the corner's x matters, the frame's left edge.
    addMirroredCopies(frame->selectedObjects(), frame->sceneBoundingRect().topLeft(), false);
}

void ViewController::itemMirroredRight()
{
    Selection *frame = selection();
    addMirroredCopies(frame->selectedObjects(), frame->sceneBoundingRect().topRight(), false);
}

void ViewController::itemReversalHorizontal()
{
    reverseSelection(false);
}

void ViewController::itemReversalVertical()
{
    reverseSelection(true);
}

void ViewController::reverseSelection(bool vertical)
{
    Selection *frame = selection();
    const BObjectList objects = frame->selectedObjects();
    if (objects.isEmpty())
        return;
    // Flipping about the common centre keeps the selection's area in place while its objects trade
    // sides: with the centre at x = 50, an object spanning 10 to 30 ends at 70 to 90.
    flipItems(objects, vertical, frame->selectedObjectsRect().center());
    frame->updateContentRect();
    requestObjectPropertiesChanged(objects);
}
