/*
 * Routes touch events to one of two recognisers by the current tool and the number of fingers, and
 * remembers which gesture is active and which fingers erased. A swipe lasts until the touch ends,
 * whereas the eraser also stops when an event carries another number of points. Fingers left over
 * stay in a list, and a short timer holds back the moment when shouldResumeTouch lets them go on.
 */
#include "board/gesturehandler.h"

#include "app/settings/settings.h"
#include "board/gestures.h"
#include "board/viewcontroller.h"
#include "document/toolselection.h"

GestureHandler::GestureHandler(QObject *parent) : QObject(parent)
{
    ToolSelection *tools = ToolSelection::instance();
    _swipe = new GestureSwipe(this);
    connect(_swipe, &GestureSwipe::nextPage, tools, &ToolSelection::requestNextPage);
    connect(_swipe, &GestureSwipe::prevPage, tools, &ToolSelection::requestPreviousPage);
    _eraser = new GestureEraser(this);
    // A recogniser starts with a count of -1, which no event can match, so without these calls it
    // would get no events.
    _swipe->setTouchPointCount(3);
    _eraser->setTouchPointCount(3);
    // Its first timeout is all that counts; a repeating timer would wake the GUI thread for nothing.
    _gestureFinishedTimer.setSingleShot(true);
    _gestureFinishedTimer.setInterval(50);
    connect(&_gestureFinishedTimer, &QTimer::timeout, this, &GestureHandler::onGestureFinishedTimerExpired);
}

GestureHandler::~GestureHandler() = default;

void GestureHandler::handleTouchEvent(QTouchEvent *event)
{
    if (!Settings::instance()->useGestures())
        return;
    processTouchEvent(event);
}

void GestureHandler::endEraser()
{
    // What the fingers cut is one undo step, recorded before the tool goes back.
    ViewController::instance()->commitLineEraser();
    // Restoring finalizes the current item and switches the tool, so it has to follow the commit.
    _eraser->restore();
    _activeGesture = None;
    ViewController::instance()->hideEraserSquare();
}

void GestureHandler::processTouchEvent(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    // Read before the branches below change it: the end of a gesture is noticed by comparing the
    // state before and after.
    const bool wasActive = _activeGesture != None;
    if (ToolSelection::instance()->currentTool() == ToolSelection::T_SELECTION) {
        // Another finger count is not passed on but leaves the swipe active, so lifting fingers
        // one by one does not end it early.
        if (points.size() == _swipe->touchPointCount()) {
            _swipe->processTouchEvent(event);
            _activeGesture = Swipe;
        }
    } else if (points.size() == _eraser->touchPointCount()) {
        _eraser->processTouchEvent(event);
        _activeGesture = Eraser;
        for (const QTouchEvent::TouchPoint &point : points) {
            if (!_ignoredTouchIds.contains(point.id()))
                _ignoredTouchIds.append(point.id());
        }
    } else if (_activeGesture == Eraser) {
        endEraser();
    }

    if (event->type() == QEvent::TouchEnd) {
        if (_activeGesture == Swipe)
            _swipe->reset();
        else if (_activeGesture == Eraser)
            endEraser();
        _activeGesture = None;
    }

    if (wasActive && _activeGesture == None) {
        // If 1, 2 and 3 were erasing and this event carries only 1 and 2, the list shrinks to 1
        // and 2.
        QVector<int> stillDown;
        for (const QTouchEvent::TouchPoint &point : points) {
            if (_ignoredTouchIds.contains(point.id()))
                stillDown.append(point.id());
        }
        _ignoredTouchIds = stillDown;
        _gestureJustFinished = true;
        // Starting a running timer restarts it, so a second gesture ending soon after the first
        // gets its full wait.
        _gestureFinishedTimer.start();
    }
}

bool GestureHandler::shouldResumeTouch(const QTouchEvent::TouchPoint &point) const
{
    return !_gestureJustFinished && _ignoredTouchIds.contains(point.id());
}

void GestureHandler::unignoreTouch(const QTouchEvent::TouchPoint &point)
{
    _ignoredTouchIds.removeAll(point.id());
}

void GestureHandler::onGestureFinishedTimerExpired()
{
    _gestureJustFinished = false;
}
