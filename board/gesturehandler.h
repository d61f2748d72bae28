#pragma once

#include <QObject>
#include <QTimer>
#include <QTouchEvent>
#include <QVector>

class GestureEraser;
class GestureSwipe;

// Three-finger gestures over the board: a swipe turns the page with the selection tool, with any
// other tool the fingers become a line eraser. The board view hands it every touch event of its
// viewport before it draws with the fingers; it acts only while the setting useGestures is on.
// Fingers that took part in a gesture stay ignored until the gesture has been over for 50 ms, so
// that a finger still down does not start drawing at once.
class GestureHandler : public QObject
{
    Q_OBJECT
public:
    explicit GestureHandler(QObject *parent = nullptr);
    ~GestureHandler() override;

    void handleTouchEvent(QTouchEvent *event);
    bool shouldResumeTouch(const QTouchEvent::TouchPoint &point) const;
    void unignoreTouch(const QTouchEvent::TouchPoint &point);
    bool isGestureActive() const { return _activeGesture != None; }

public slots:
    void onGestureFinishedTimerExpired();

private:
    enum ActiveGesture : qint16 { None = 0, Swipe = 1, Eraser = 2 };

    void processTouchEvent(QTouchEvent *event);
    void endEraser();

    GestureSwipe *_swipe = nullptr;
    GestureEraser *_eraser = nullptr;
    qint16 _activeGesture = None;
    QVector<int> _ignoredTouchIds;
    QTimer _gestureFinishedTimer;
    bool _gestureJustFinished = false;
};
