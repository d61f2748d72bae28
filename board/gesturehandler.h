#pragma once

#include <QObject>
#include <QTimer>
#include <QTouchEvent>
#include <QVector>

// Three-finger gestures over the board. The board view hands it every touch event of its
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
    bool isGestureActive() const { return _activeGesture != 0; }

public slots:
    void onGestureFinishedTimerExpired();

protected:
    // The swipe and eraser recognisers plug in here; until they exist no gesture is recognised.
    virtual void processTouchEvent(QTouchEvent *event);

    qint16 _activeGesture = 0;
    QVector<int> _ignoredTouchIds;
    QTimer _gestureFinishedTimer;
    bool _gestureJustFinished = false;
};
