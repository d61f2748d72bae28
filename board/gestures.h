#pragma once

#include "document/toolselection.h"

#include <QObject>
#include <QPoint>
#include <QTouchEvent>
#include <QVector>

// A recogniser of one multi-finger gesture on the board; the gesture handler feeds it the touch
// events that have its number of fingers.
class Gestures : public QObject
{
    Q_OBJECT
public:
    explicit Gestures(QObject *parent = nullptr) : QObject(parent) {}

    void setTouchPointCount(int count) { _touchPointCount = count; }
    int touchPointCount() const { return _touchPointCount; }

    virtual void processTouchEvent(QTouchEvent *event) = 0;

signals:
    void onGesture();

private:
    int _touchPointCount = -1;
};

// Three fingers swiped sideways with the selection tool turn one page per touch: the first
// finger's direction from where it was put down says whether forward or back.
class GestureSwipe : public Gestures
{
    Q_OBJECT
public:
    enum Direction : qint16 {
        NoDirection = 0,
        Vertical = 1,
        Horizontal = 2,
        Up = 3,
        Down = 4,
        Left = 5,
        Right = 6
    };
    Q_ENUM(Direction)

    explicit GestureSwipe(QObject *parent = nullptr);

    void processTouchEvent(QTouchEvent *event) override;
    void reset();

signals:
    void nextPage();
    void prevPage();

private:
    QVector<QPoint> _startPositions;
    Direction _horizontalDirection = NoDirection;
    Direction _verticalDirection = NoDirection;
    double _swipeAngle = -1.0;
    // A page was turned or the direction reversed: the rest of the touch is ignored.
    bool _isRecognized = false;
    bool _itemFinalized = false;
};

// Three fingers with any other tool rub as a line eraser 40 units wide; the tool and its exact
// parameters come back when the fingers change.
class GestureEraser : public Gestures
{
    Q_OBJECT
public:
    explicit GestureEraser(QObject *parent = nullptr);

    void processTouchEvent(QTouchEvent *event) override;
    void restore();

private:
    bool _active = false;
    int _savedTool = 0;
    ToolSelection::ToolParams _savedParams;
};
