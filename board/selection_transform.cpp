// Selection transforms: moving, rotating, resizing and pinching the selected objects, the mirror
// and reversal handle sets, drag dimming and drop targets.
#include "board/selection.h"

#include "app/settings/settings.h"
#include "board/dropshandlingitem.h"
#include "board/mindmaphook.h"
#include "board/selectedtable.h"
#include "board/viewcontroller.h"
#include "document/bobject.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLineF>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Scale bounds of an object's accumulated scale.
const double minScaleX = 0;
// The range tests are strict, so the bounds themselves pass: with a minimum of 0 only a negative
// scale is refused.
const double minScaleY = 0;
const double maxScaleX = 999999999.0;
const double maxScaleY = 999999999.0;

// The fallback stands in only when nothing is stored under the key; a stored value that is not a
// number reads as 0.
double itemNumber(const QGraphicsItem *item, int key, double fallback)
{
    const QVariant value = item->data(key);
    return value.isValid() ? value.toDouble() : fallback;
}

// Corrects by one turn at most, which is enough for a sum or difference of two angles below 360:
// -30 becomes 330 and 370 becomes 10.
double normalisedAngle(double angle)
{
    if (angle < 0)
        angle += 360;
    else if (angle >= 360)
        angle -= 360;
    return angle;
}

// rotateBy() and resizeByHandle() pass over these nodes, while moving and scaleBy() include them.
bool isMindMapNode(const BObject *object)
{
    return object->objectType() == ToolSelection::T_MINDMAP_NODE;
}

bool effectRunning(const BObject *object)
{
    return object->smartAnimation() && object->smartAnimation()->isRunning();
}

} // namespace

// Applies the pending step that the caller left in the item's data: ID_SXFACTOR, ID_SYFACTOR and
// ID_ROT. A missing value is first set to its neutral one, 1 for a factor and 0 for the angle.
void Selection::applyTransformStep(QGraphicsItem *item, const QPointF &anchor)
{
    if (!item)
        return;
    if (!item->data(ToolSelection::ID_SXFACTOR).isValid())
        item->setData(ToolSelection::ID_SXFACTOR, 1.0);
    if (!item->data(ToolSelection::ID_SYFACTOR).isValid())
        item->setData(ToolSelection::ID_SYFACTOR, 1.0);
    if (!item->data(ToolSelection::ID_ROT).isValid())
        item->setData(ToolSelection::ID_ROT, 0.0);
    const double sx = item->data(ToolSelection::ID_SXFACTOR).toDouble();
    const double sy = item->data(ToolSelection::ID_SYFACTOR).toDouble();
    const double r = item->data(ToolSelection::ID_ROT).toDouble();
    QTransform step;
    // QTransform applies the last call first: the anchor goes to the origin, then come scale and
    // rotation, then the way back. The anchor itself stays put; with anchor x 100 and factor 2, a
    // point at 150 lands on 200.
    step.translate(anchor.x(), anchor.y());
    step.rotate(r);
    step.scale(sx, sy);
    step.translate(-anchor.x(), -anchor.y());
    applySceneTransform(item, step);
    // The step is used up. Without the reset, the next rotation would repeat the last resize
    // factors.
    item->setData(ToolSelection::ID_SXFACTOR, 1.0);
    item->setData(ToolSelection::ID_SYFACTOR, 1.0);
    item->setData(ToolSelection::ID_ROT, 0.0);
}

// An item placed away from the origin keeps the step in scene terms.
void Selection::applySceneTransform(QGraphicsItem *item, const QTransform &sceneStep)
{
    // The position stays as it is and the whole change goes into the transform, so the position is
    // added before the step and taken off after it. At x 50, doubling about the scene origin sends
    // local 10 to 60, then 120; the transform yields 70, and the position makes it 120 again.
    const QPointF at = item->pos();
    item->setTransform(item->transform() * QTransform::fromTranslate(at.x(), at.y()) * sceneStep *
                       QTransform::fromTranslate(-at.x(), -at.y()));
}

// The delta is in scene units. Objects whose smart animation is running stay where they are; paths
// and mind map nodes are told of the move, each in its own way.
void Selection::moveSelectedObjects(const QPointF &delta)
{
    for (BObject *object : selectedObjects()) {
        QGraphicsItem *item = object->graphicsItem();
        if (!item || effectRunning(object))
            continue;
        applySceneTransform(item, QTransform::fromTranslate(delta.x(), delta.y()));
        if (auto *path = dynamic_cast<BPath *>(object))
            emit path->itemMoved(delta);
        else if (auto *node = dynamic_cast<MindMapNodeFace *>(object))
            node->notifyMoved();
    }
}

void Selection::forwardDragMove(QGraphicsSceneMouseEvent *event)
{
    // The first forwarded event only sets the starting point, so its delta is zero and the objects
    // do not jump from an older position.
    if (!_dragFromFilter) {
        _dragFromFilter = true;
        _lastScenePos = event->scenePos();
    }
    mouseMoveEvent(event);
}

void Selection::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (_lockFrame)
        return;
    repositionFloatingWidgets();
    // Resizing and rotating work in the frame's own coordinates and end the handling here; only a
    // plain drag goes on to the scene delta.
    if (_resizing) {
        resizeByHandle(event->lastPos(), event->pos());
        return;
    }
    if (_rotating) {
        rotationStep(event->pos(), event->lastPos());
        return;
    }
    const QPointF now = event->scenePos();
    const QPointF delta = now - _lastScenePos;
    // Updated before the checks below, so movement made with no button held, or while a table
    // border is dragged, does not pile up into one large step later.
    _lastScenePos = now;
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    if (!_textEditMode && leftHeld) {
        // a border of the selected table is dragged: the table resizes its cells instead
        if (SelectedTable *table = selectedTable(); table && table->isDragInProgress())
            return;
        moveSelectedObjects(delta);
        // Tells mouseReleaseEvent() that this was a drag and that a drop has to be worked out.
        _moved = true;
        updateDropTargets(event);
    }
    if (!leftHeld || !(flags() & QGraphicsItem::ItemIsMovable))
        return;
    const BObjectList objects = selectedObjects();
    // std::all_of is true for an empty list, hence the separate test. When every object is held by
    // its effect nothing has moved, and the frame must stay with them; one free object is enough
    // to move it.
    const bool allRunning = !objects.isEmpty() && std::all_of(objects.begin(), objects.end(),
                                                              [](BObject *o) { return effectRunning(o); });
    if (allRunning)
        return;
    if (_infiniteClone)
        updateContentRect();
    else
        setTransform(transform() * QTransform::fromTranslate(delta.x(), delta.y()));
}

// _rawAngle follows the pointer and _appliedAngle what the objects were really turned by; snapping
// makes the two differ. Both fall as the objects turn clockwise.
void Selection::rotationStep(const QPointF &current, const QPointF &previous)
{
    const QPoint centre = _contentRect.center().toPoint();
    const QLineF toNow(centre, current.toPoint());
    const QLineF toBefore(centre, previous.toPoint());
    // Measured from the new line back to the old one, so a clockwise drag of 10 degrees gives 10,
    // the direction in which QTransform turns on screen. The same drag the other way gives 350.
    const double a = toNow.angleTo(toBefore);
    _rawAngle = normalisedAngle(_rawAngle - a);
    double d = a;
    if (Settings::instance()->rotationSnap()) {
        // Within about 5 degrees of a multiple of 45 the step is whatever brings _appliedAngle
        // onto that multiple. Raw 47 leaves 2, and floor(52 / 45) picks 45; with 52 applied, d is
        // 7 and the result is 45. Raw 41 is caught from below in the same way.
        const int b = int(_rawAngle) % 45;
        if (b <= 5 || 45 - b <= 5)
            d = _appliedAngle - 45 * std::floor((_rawAngle + 5) / 45);
    }
    _appliedAngle = normalisedAngle(_appliedAngle - d);
    rotateBy(d);
}

void Selection::rotateBy(double degrees)
{
    // One centre for all objects, so the selection turns as a whole and not each object about
    // itself.
    const QPointF centre = _contentRect.center();
    for (BObject *object : selectedObjects()) {
        QGraphicsItem *item = object->graphicsItem();
        if (!item || isMindMapNode(object))
            continue;
        item->setData(ToolSelection::ID_ROT, degrees);
        applyTransformStep(item, centre);
    }
    updateContentRect();
}

// Returns false, with nothing changed, if the active handle does not resize or an object would
// become too small.
bool Selection::resizeByHandle(const QPointF &previous, const QPointF &current)
{
    const QRectF r = selectedObjectsRect();
    const double w = r.width();
    const double h = r.height();
    QPointF p0 = previous;
    QPointF p1 = current;
    // The factors below grow as the pointer moves left or up. At the right and bottom handles
    // growth is the other way, so the points are swapped: a right handle pulled from 200 to 220 on
    // a width of 200 gives 1 + 20 / 200 = 1.1.
    if (_activeHandle == RightMiddle || _activeHandle == BottomMiddle || _activeHandle == BottomRight)
        std::swap(p0, p1);
    double sx = p0.x() == p1.x() ? 1.0 : 1 + (p0.x() - p1.x()) / w;
    double sy = p0.y() == p1.y() ? 1.0 : 1 + (p0.y() - p1.y()) / h;
    // Never narrower or lower than one unit, and never flipped by a handle dragged across.
    if (w * sx < 1)
        sx = w > 1 ? 1 / w : 1;
    // With a height of 50 and a factor of -0.2, 1 / 50 = 0.02 is used and one unit remains. A
    // selection already at or below one unit keeps its height.
    if (h * sy < 1)
        sy = h > 1 ? 1 / h : 1;

    QPointF anchor;
    // The corner handles use the horizontal factor for both directions, which keeps the
    // proportions; the middle handles below set one of the two to 1.
    double fx = sx;
    double fy = sx;
    switch (_activeHandle) {
    case TopLeft:
        anchor = r.bottomRight();
        break;
    case TopMiddle:
        // The anchor lies on the edge that must not move. Its x does not matter here, because fx
        // is 1.
        anchor = QPointF(r.x(), r.bottom());
        fx = 1;
        fy = sy;
        break;
    case LeftMiddle:
        anchor = QPointF(r.right(), r.y());
        fy = 1;
        break;
    case RightMiddle:
        anchor = r.topLeft();
        fy = 1;
        break;
    case BottomLeft:
        anchor = QPointF(r.right(), r.y());
        break;
    case BottomMiddle:
        anchor = r.topLeft();
        fx = 1;
        fy = sy;
        break;
    case BottomRight:
        anchor = r.topLeft();
        break;
    default:
        return false;
    }

    const BObjectList objects = selectedObjects();
    // All objects are checked before the first is touched, so a resize never stops halfway. At a
    // factor of 0.2, a member 4 units wide would shrink to 0.8 and the whole step is refused.
    for (const BObject *object : objects) {
        const QRectF bounds = object->graphicsItem() ? object->graphicsItem()->sceneBoundingRect() : QRectF();
        if (bounds.width() * fx < 1 || bounds.height() * fy < 1)
            return false;
    }
    for (BObject *object : objects) {
        QGraphicsItem *item = object->graphicsItem();
        if (!item || isMindMapNode(object))
            continue;
        const double scaleX = itemNumber(item, ToolSelection::ID_SCALEX, 1) * fx;
        if (scaleX < minScaleX || scaleX > maxScaleX)
            continue;
        item->setData(ToolSelection::ID_SCALEX, scaleX);
        const double scaleY = itemNumber(item, ToolSelection::ID_SCALEY, 1) * fy;
        if (scaleY < minScaleY || scaleY > maxScaleY)
            continue;
        item->setData(ToolSelection::ID_SCALEY, scaleY);
        // ID_SCALEX and ID_SCALEY hold the total scale so far, while these two hold only this
        // step, which applyTransformStep() uses up.
        item->setData(ToolSelection::ID_SXFACTOR, fx);
        item->setData(ToolSelection::ID_SYFACTOR, fy);
        applyTransformStep(item, anchor);
        if (auto *path = dynamic_cast<BPath *>(object))
            emit path->itemResized();
        const QRectF now = item->sceneBoundingRect();
        // The limit lies a hair under 1 to allow for rounding; a smaller result is only logged.
        if (now.width() < 0.999999999999998)
            qDebug() << "Error width is smaller then minimum,"
                     << "width is:" << QString::number(now.width(), 'g', 30);
        if (now.height() < 0.999999999999998)
            qDebug() << "Error height is smaller then minimum,"
                     << "height is:" << QString::number(now.height(), 'g', 30);
    }
    updateContentRect();
    return true;
}

// Scales both directions alike about the centre of the selection. False means that the size check
// stopped it before any change; true can still leave out single objects whose total scale is out
// of range.
bool Selection::scaleBy(double factor)
{
    const QPointF centre = selectedObjectsRect().center();
    const BObjectList objects = selectedObjects();
    for (const BObject *object : objects) {
        const QGraphicsItem *item = object->graphicsItem();
        if (!item)
            continue;
        const QRectF bounds = item->sceneBoundingRect();
        if (bounds.width() * itemNumber(item, ToolSelection::ID_SCALEX, 1) * factor < 1 ||
            bounds.height() * itemNumber(item, ToolSelection::ID_SCALEY, 1) * factor < 1)
            return false;
    }
    for (BObject *object : objects) {
        QGraphicsItem *item = object->graphicsItem();
        if (!item)
            continue;
        const double scaleX = itemNumber(item, ToolSelection::ID_SCALEX, 1) * factor;
        const double scaleY = itemNumber(item, ToolSelection::ID_SCALEY, 1) * factor;
        if (scaleX < minScaleX || scaleX > maxScaleX) {
            qDebug() << "Info: out of X scale" << scaleX;
            continue;
        }
        if (scaleY < minScaleY || scaleY > maxScaleY) {
            qDebug() << "Info: out of Y scale" << scaleY;
            continue;
        }
        item->setData(ToolSelection::ID_SXFACTOR, factor);
        item->setData(ToolSelection::ID_SYFACTOR, factor);
        applyTransformStep(item, centre);
        // The totals are stored only once both have passed the range checks and the step is
        // applied.
        item->setData(ToolSelection::ID_SCALEX, scaleX);
        item->setData(ToolSelection::ID_SCALEY, scaleY);
    }
    updateContentRect();
    return true;
}

// ---- drop targets

QList<QGraphicsItem *> Selection::itemsUnderOutsideSelection(const QPointF &scenePos) const
{
    QList<QGraphicsItem *> found;
    auto *view = qobject_cast<QGraphicsView *>(boardView());
    ViewController *controller = ViewController::instance();
    if (!view || !controller)
        return found;
    found = controller->itemsAtViewPoint(view->mapFromScene(scenePos));
    // Leaves out the frame with its child items and the selected items with theirs; otherwise the
    // selection could be offered to itself as a drop target.
    const auto insideSelection = [this](QGraphicsItem *item) {
        if (item == this || isAncestorOf(item))
            return true;
        for (const BObject *object : selectedObjects()) {
            QGraphicsItem *own = object->graphicsItem();
            if (own && (own == item || own->isAncestorOf(item)))
                return true;
        }
        return false;
    };
    found.erase(std::remove_if(found.begin(), found.end(), insideSelection), found.end());
    return found;
}

// Targets under the pointer hear of the drag on each move, not just on entry. Those found last
// time but no longer under it are told that it left.
void Selection::updateDropTargets(QGraphicsSceneMouseEvent *event)
{
    const QList<QGraphicsItem *> under = itemsUnderOutsideSelection(event->scenePos());
    for (QGraphicsItem *item : under) {
        auto *target = dynamic_cast<DropsHandlingItem *>(item);
        if (target && target->acceptsDrops())
            target->selectionDragOver(this, event->scenePos());
    }
    for (QGraphicsItem *item : qAsConst(_hoverTargets)) {
        auto *target = dynamic_cast<DropsHandlingItem *>(item);
        if (!under.contains(item) && target && target->acceptsDrops())
            target->selectionDragLeave(this, event->scenePos());
    }
    // Replaced only after the loop above, which compares the previous set with the new one.
    _hoverTargets = under;
}

void Selection::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isVisible() || _textEditMode)
        return;
    _rotating = false;
    _resizing = false;
    updateContentRect();
    QGraphicsItem::mouseReleaseEvent(event);
    // A click without a drag ends here and leaves parents and drop targets alone.
    if (!_moved)
        return;
    const BObjectList objects = selectedObjects();
    QGraphicsItem *first = objects.isEmpty() ? nullptr : objects.first()->graphicsItem();
    // Noted before the drop, since the target may give the objects another parent. The first
    // object stands for the whole selection.
    QGraphicsItem *oldParent = first ? first->parentItem() : nullptr;
    auto *view = qobject_cast<QGraphicsView *>(boardView());
    const QPoint viewPos = view ? view->mapFromScene(event->scenePos()) : QPoint();

    bool dropped = false;
    for (QGraphicsItem *item : itemsUnderOutsideSelection(event->scenePos())) {
        auto *target = dynamic_cast<DropsHandlingItem *>(item);
        if (target && target->acceptsDrops()) {
            target->dropSelection(this, viewPos);
            dropped = true;
            // Only the first accepting target gets the selection, even if several lie under the
            // pointer.
            break;
        }
    }
    // Nobody took the selection, so its objects become top-level items.
    if (!dropped) {
        qDebug() << "---- set parent to NULL";
        for (BObject *object : objects) {
            if (QGraphicsItem *item = object->graphicsItem()) {
                qDebug() << "---- item parent:" << item->parentItem();
                item->setParentItem(nullptr);
            }
        }
    }
    // An unchanged parent means that the objects were moved within their container, which then
    // gets no notice of a removal.
    if (first && first->parentItem() != oldParent) {
        auto *target = dynamic_cast<DropsHandlingItem *>(oldParent);
        if (target && target->acceptsDrops())
            target->selectionTakenOut(this, viewPos);
    }
    _moved = false;
}

// ---- mirror and reversal handle sets

// The handle sets stand where the menu would; the menu comes back when the mode ends.
void Selection::setMirrorMode(bool on)
{
    // The two modes exclude each other: either setter clears the other mode, even when called with
    // false.
    _reversalMode = false;
    _mirrorMode = on;
    if (on)
        hideSelectionMenu();
    updateContentRect();
    update();
}

void Selection::setReversalMode(bool on)
{
    _mirrorMode = false;
    _reversalMode = on;
    // Only switching on touches the menu; showSelectionMenu() is the call that brings it back.
    if (on)
        hideSelectionMenu();
    updateContentRect();
    update();
}

// ---- opacity around a drag

void Selection::dimForDrag()
{
    const double opacity = Settings::instance()->dragOpacity();
    setOpacity(opacity);
    for (BObject *object : selectedObjects()) {
        QGraphicsItem *item = object->graphicsItem();
        // A stored opacity marks an item that is already dimmed. Without this test a second call
        // would take 0.4 for the original of an item dimmed from 0.8 at a drag opacity of 0.5, and
        // the 0.8 would be lost.
        if (!item || item->data(ToolSelection::ID_ITEM_OPACITY).isValid())
            continue;
        item->setData(ToolSelection::ID_ITEM_OPACITY, item->opacity());
        item->setOpacity(item->opacity() * opacity);
    }
}

void Selection::restoreOpacityAfterDrag()
{
    // In these modes both the frame and the objects keep their present opacity.
    if (_textEditMode || _lockFrame || _reversalMode || _mirrorMode)
        return;
    setOpacity(1);
    for (BObject *object : selectedObjects()) {
        QGraphicsItem *item = object->graphicsItem();
        if (!item)
            continue;
        const QVariant stored = item->data(ToolSelection::ID_ITEM_OPACITY);
        item->setOpacity(stored.isValid() ? stored.toDouble() : 1.0);
        // An invalid QVariant removes the mark, so the next dimForDrag() stores the opacity
        // afresh.
        item->setData(ToolSelection::ID_ITEM_OPACITY, QVariant());
    }
}

// Sets 1 whatever the item had before, and neither reads nor clears the opacity stored by
// dimForDrag().
void Selection::restoreFullOpacity(BObject *object)
{
    if (!object) {
        qDebug() << "Clone restore opacity error: null object provided.";
        return;
    }
    if (QGraphicsItem *item = object->graphicsItem())
        item->setOpacity(1);
}

void Selection::restoreFullOpacity(const BObjectList &objects)
{
    // A null entry is logged and passed over; the rest are still restored.
    for (BObject *object : objects)
        restoreFullOpacity(object);
}

void Selection::restoreSelectedFullOpacity()
{
    // Covers the selected objects only; the frame's own opacity is left as it is.
    restoreFullOpacity(selectedObjects());
}
