// Touch input of the board view: touch items, pinch, pan and the touch eraser.
#include "board/graphicsview.h"

#include "board/gesturehandler.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bobject.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QTimer>
#include <QTouchDevice>

namespace {

QString eventTypeName(QEvent::Type type)
{
    return QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type));
}

QString deviceTypeName(const QTouchDevice *device)
{
    if (!device)
        return QStringLiteral("none");
    return device->type() == QTouchDevice::TouchScreen ? QStringLiteral("TouchScreen")
                                                       : QStringLiteral("TouchPad");
}

} // namespace

// Only the viewport's corner goes through whole pixels; the finger keeps its fraction. With the
// corner at screen (10, 100), a finger at (510.5, 300) is at (500.5, 200) in the viewport, and at
// double zoom without scrolling at (250.25, 100) in the scene.
QPointF GraphicsView::screenToScene(const QPointF &screenPos) const
{
    const QPointF inViewport = screenPos - QPointF(viewport()->mapToGlobal(QPoint(0, 0)));
    return viewportTransform().inverted().map(inViewport);
}

// One finger inside is enough. The frame is the upright bounding rectangle in the scene, so the
// empty corners around a rotated selection count as well.
bool GraphicsView::touchesSelection(const QList<QTouchEvent::TouchPoint> &points) const
{
    if (!_selection || !_selection->isVisible())
        return false;
    const QRectF frame = _selection->sceneBoundingRect();
    for (const QTouchEvent::TouchPoint &point : points) {
        if (frame.contains(screenToScene(point.screenPos())))
            return true;
    }
    return false;
}

bool GraphicsView::viewportEvent(QEvent *event)
{
    // The code further down uses _selection without a check, so this test has to come first.
    if (!_selection) {
        qDebug() << "--- fall back no selection";
        return QGraphicsView::viewportEvent(event);
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd)
        return QGraphicsView::viewportEvent(event);
    if (_tools->currentTool() == ToolSelection::T_MANDALA)
        return QGraphicsView::viewportEvent(event);

    auto *touch = static_cast<QTouchEvent *>(event);
    qDebug() << "Touch event type:" << eventTypeName(type) << "point count:" << touch->touchPoints().size()
             << "device type:" << deviceTypeName(touch->device());

    // The tool is read before and after the gesture handler, because a gesture may switch it; the
    // rest of the event follows the new tool. Leaving the line eraser also forgets its centre.
    const int toolBefore = _tools->currentTool();
    if (_controller && _controller->gesturesAllowed())
        _gestureHandler->handleTouchEvent(touch);
    const int tool = _tools->currentTool();
    if (toolBefore == ToolSelection::T_ERASER_LINE && tool != ToolSelection::T_ERASER_LINE)
        _eraserCentre = QPointF();

    if (!_panMode && ToolSelection::toolGroup(tool) == ToolSelection::T_MULTICLICK && touchMultiClick(touch))
        return true;
    // The buffers' geometry is set before the items are created, as a new stroke may paint at
    // once. The base view does not get these events.
    if (!touchesSelection(touch->touchPoints()) && !_panMode && ToolSelection::isDrawingTool(tool)) {
        provideDrawingBufferGeometry();
        touchCreateItems(touch);
        return true;
    }
    // A visible selection takes the event even with no finger on it; touchManipulateItems makes
    // that test itself. Panning and erasing therefore run only while the selection is hidden or
    // the event has no points.
    if (_selection->isVisible() && !touch->touchPoints().isEmpty())
        touchManipulateItems(touch);
    else if (_panMode)
        touchPanMode(touch);
    else if (tool == ToolSelection::T_ERASER_LINE)
        touchErase(touch);
    _selection->repositionFloatingWidgets();
    const bool handled = QGraphicsView::viewportEvent(event);
    // Two fingers on the selection, pinching or erasing keep the sequence; one finger is left to
    // the mouse events the platform makes of it (panning in pan mode).
    if (touch->touchPoints().size() >= 2)
        touch->accept();
    return handled;
}

// A multi-click entry takes every finger of the event in turn, so that two fingers down at once
// both count.
bool GraphicsView::touchMultiClick(QTouchEvent *event)
{
    if (!_controller)
        return false;
    bool taken = false;
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    for (const QTouchEvent::TouchPoint &point : points) {
        // An event also lists fingers that did not change; a resting finger must not count again.
        if (point.state() != Qt::TouchPointStationary)
            taken |= _controller->multiClickTouch(point.state(), screenToScene(point.screenPos()));
    }
    if (taken)
        event->accept();
    return taken;
}

void GraphicsView::startTouchItem(const QTouchEvent::TouchPoint &point)
{
    if (!_controller)
        return;
    if (_controller->checkTools(screenToScene(point.screenPos())))
        qDebug() << "Block item event propagation";
    // checkTools does not return the object it makes, so it is fetched here, before the next
    // finger's press can make another one current. From then on the finger's id leads to it in
    // _touchItems.
    BObject *object = _controller->currentItem();
    if (object && object->graphicsItem()) {
        object->graphicsItem()->setData(ToolSelection::ID_TODELETE, false);
        _touchItems.insert(point.id(), object);
    } else {
        qDebug() << "Unable to create item on touch";
    }
    qDebug() << "---- view controller:" << _controller;
}

// Positions go from the viewport through the scene into the item's own coordinates. Only pos and
// lastPos are filled in; scenePos and screenPos stay at (0, 0), so an item drawn by touch must not
// rely on them.
void GraphicsView::sendTouchAsMouse(BObject *object, QEvent::Type type, const QPointF &viewPos,
                                    const QPointF &lastViewPos)
{
    QGraphicsItem *item = object->graphicsItem();
    if (!item || !scene())
        return;
    QGraphicsSceneMouseEvent mouse(type);
    mouse.setButton(Qt::LeftButton);
    mouse.setButtons(Qt::LeftButton);
    const QTransform toScene = viewportTransform().inverted();
    mouse.setPos(item->mapFromScene(toScene.map(viewPos)));
    mouse.setLastPos(item->mapFromScene(toScene.map(lastViewPos)));
    // The event goes straight to the item, without hit testing or a mouse grabber; that lets
    // several fingers each draw their own object at the same time.
    scene()->sendEvent(item, &mouse);
}

// Ends one finger's object: the release reaches the object, which finishes itself, and the
// controller records it as one change.
void GraphicsView::endTouchItem(BObject *object, const QTouchEvent::TouchPoint *point)
{
    // Without a point, as from finishTouchItems, the release carries no finger position: its pos
    // is (0, 0) in the item.
    if (point) {
        sendTouchAsMouse(object, QEvent::GraphicsSceneMouseRelease, point->pos(), point->lastPos());
    } else if (QGraphicsItem *item = object->graphicsItem(); item && scene()) {
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        release.setButtons(Qt::LeftButton);
        scene()->sendEvent(item, &release);
    }
    if (QGraphicsItem *item = object->graphicsItem())
        item->setSelected(false);
    object->stopCreationTimer();
    if (_controller)
        _controller->requestObjectPropertiesChanged(object);
}

void GraphicsView::touchCreateItems(QTouchEvent *event)
{
    qDebug() << "-- touch create item:";
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    for (const QTouchEvent::TouchPoint &point : points) {
        switch (point.state()) {
        case Qt::TouchPointPressed:
            _touchActive = true;
            // A new press stops a release timer still running from the last finger lifted.
            _touchReleaseTimer->stop();
            startTouchItem(point);
            break;
        case Qt::TouchPointMoved:
            // Null both for a finger that never got an object and for a watched object deleted
            // while it was being drawn.
            if (BObject *object = _touchItems.value(point.id()).get()) {
                sendTouchAsMouse(object, QEvent::GraphicsSceneMouseMove, point.pos(), point.lastPos());
            } else {
                // The gesture handler decides whether a finger without an object may draw after
                // all; its object then starts at the present position, not where the finger was
                // put down.
                if (_gestureHandler->shouldResumeTouch(point)) {
                    startTouchItem(point);
                    _gestureHandler->unignoreTouch(point);
                }
                qDebug() << "Moved no item for touch point";
            }
            break;
        case Qt::TouchPointReleased:
            if (BObject *object = _touchItems.value(point.id()).get()) {
                // The entry goes before the release is sent, so that nothing the release sets off
                // can find the object here and end it twice.
                if (_touchItems.remove(point.id()) != 1)
                    qDebug() << "Warning: Removed more then one touch point";
                endTouchItem(object, &point);
                // The event also lists the fingers still down, so a single point means that no
                // other finger is left.
                if (points.size() == 1)
                    _touchReleaseTimer->start();
            } else {
                // The entry may still hold an object that has been deleted; left in place, it
                // would keep _touchItems from ever counting as empty below.
                _touchItems.remove(point.id());
                qDebug() << "Released no item for touch point";
                if (points.size() == 1 && _touchItems.isEmpty())
                    _touchReleaseTimer->start();
            }
            break;
        default:
            break;
        }
    }
}

void GraphicsView::finishTouchItems()
{
    // The map is copied and emptied first, so that code reached from a release finds no unfinished
    // objects and cannot change the list being walked.
    const QList<GuardedObject> objects = _touchItems.values();
    _touchItems.clear();
    for (const GuardedObject &guarded : objects) {
        if (BObject *object = guarded.get())
            endTouchItem(object, nullptr);
    }
    _touchReleaseTimer->stop();
    _touchActive = false;
}

// A finger put down, or a change in the number of fingers, starts the pinch afresh.
void GraphicsView::followPinchFingers(const QList<QTouchEvent::TouchPoint> &points)
{
    bool pressed = false;
    for (const QTouchEvent::TouchPoint &point : points)
        pressed = pressed || point.state() == Qt::TouchPointPressed;
    // Without a fresh start, fingers lifted 100 pixels apart and put down again 300 apart would
    // scale by 3 at once.
    if (pressed || points.size() != _lastTouchCount)
        _pinchLine = QLineF();
    _lastTouchCount = points.size();
}

void GraphicsView::endPinch()
{
    _lastTouchCount = 0;
    _pinchLine = QLineF();
}

void GraphicsView::touchManipulateItems(QTouchEvent *event)
{
    if (event->type() == QEvent::TouchEnd) {
        // Reported once, when the last finger lifts, rather than at each step of the pinch.
        if (_controller)
            _controller->requestObjectPropertiesChanged(nullptr);
        endPinch();
        return;
    }
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    qDebug() << " --- touch event - touchManipulateItems" << points.size() << _lastTouchCount;
    if (points.size() != 2)
        return;
    followPinchFingers(points);
    if (!touchesSelection(points)) {
        qDebug() << "Manipulate item: points outside of selection";
        return;
    }
    const QTouchEvent::TouchPoint &first = points.first();
    const QTouchEvent::TouchPoint &last = points.last();
    // The points of a viewport event carry viewport positions; the angle is taken in the scene.
    const QTransform toScene = viewportTransform().inverted();
    const QLineF now(toScene.map(first.pos()), toScene.map(last.pos()));
    const QLineF before(toScene.map(first.lastPos()), toScene.map(last.lastPos()));
    // angleTo counts counterclockwise from 0 up to 360, and measuring from the new line to the old
    // one makes a clockwise turn positive. Turning 5 degrees clockwise gives 5; turning 5 the
    // other way gives 355, not -5.
    _selection->rotateBy(now.angleTo(before));

    const QLineF screenLine(first.screenPos(), last.screenPos());
    if (_pinchLine.isNull())
        _pinchLine = screenLine;
    // Each step scales by the change since the step before: 200 to 220 to 242 pixels gives 1.1
    // twice, 1.21 in all. The first step is its own reference and gives 1; fingers on the same
    // spot are left out, as they would divide by zero.
    if (_pinchLine.length() > 0)
        _selection->scaleBy(screenLine.length() / _pinchLine.length());
    _pinchLine = screenLine;
}

void GraphicsView::touchPanMode(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (event->type() == QEvent::TouchEnd) {
        const QPointF at =
            points.isEmpty() ? QPointF() : viewportTransform().inverted().map(points.first().pos());
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        mouseReleaseEvent(&release);
        endPinch();
        return;
    }
    qDebug() << " --- touch event - touchPanMode" << points.size();
    if (points.isEmpty())
        return;
    followPinchFingers(points);
    // With one finger the first and last point are the same, so the line stays null and the
    // function returns below: one finger never zooms.
    const QLineF line(points.first().screenPos(), points.last().screenPos());
    if (_pinchLine.isNull()) {
        _pinchLine = line;
        return;
    }
    if (_pinchLine.length() <= 0)
        return;
    const double ratio = line.length() / _pinchLine.length();
    if (ratio == 0)
        return;
    const double zoom = _zoom * ratio;
    // A refused step leaves both _zoom and _pinchLine alone, so the pinch picks up again from the
    // last accepted distance. At zoom 2 with a limit of 3, spreading from 100 to 160 pixels asks
    // for 3.2 and is refused; closing to 140 then gives 2.8.
    if (zoom < _minZoom || zoom > _maxZoom) {
        qDebug("Info: scale out of range: %f", _zoom);
        return;
    }
    _zoom = zoom;
    _pinchLine = line;
    applyZoom(zoom);
}

void GraphicsView::resetTouchEraser()
{
    ToolSelection::ToolParams params = _tools->currentParams();
    // touchErase overwrites the tool's width with the spread of the fingers; without this the last
    // spread would stay.
    params.width = 40;
    _tools->setCurrentParams(params, false);
    _eraserCentre = QPointF();
}

void GraphicsView::touchErase(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (points.size() < 2) {
        resetTouchEraser();
        if (_controller) {
            _controller->hideEraserSquare();
            _controller->commitLineEraser();
        }
        return;
    }
    // Each finger adds a square of one pixel, because uniting with an empty-sized rectangle at a
    // point would add nothing. Fingers at (100, 100) and (160, 130) give an area of 61 by 31, so
    // the eraser is 61 wide.
    QRectF area;
    for (const QTouchEvent::TouchPoint &point : points)
        area |= QRectF(point.pos(), QSizeF(1, 1));
    ToolSelection::ToolParams params = _tools->currentParams();
    params.width = int(qMax(area.width(), area.height()));
    _tools->setCurrentParams(params, false);
    _eraserCentre = mapToScene(area.center().toPoint());
    // Fingers make no mouse events: the eraser step runs here, at the fingers' centre.
    if (_controller)
        _controller->checkTools(_eraserCentre);
    // Fingers lifted together still come as two points, so the erasing is committed here, after
    // its last step.
    if (_controller && event->type() == QEvent::TouchEnd) {
        _controller->hideEraserSquare();
        _controller->commitLineEraser();
    }
}
