#include "board/gesturehandler.h"

#include "app/settings.h"

GestureHandler::GestureHandler(QObject *parent) : QObject(parent)
{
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

void GestureHandler::processTouchEvent(QTouchEvent *event)
{
    const bool wasActive = _activeGesture != 0;
    if (event->type() == QEvent::TouchEnd)
        _activeGesture = 0;
    if (wasActive && _activeGesture == 0) {
        QVector<int> stillDown;
        for (const QTouchEvent::TouchPoint &point : event->touchPoints()) {
            if (_ignoredTouchIds.contains(point.id()))
                stillDown.append(point.id());
        }
        _ignoredTouchIds = stillDown;
        _gestureJustFinished = true;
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
