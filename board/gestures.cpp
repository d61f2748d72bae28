/*
 * Recognises the three-finger swipe and runs the three-finger eraser. The swipe gathers state over
 * the updates of one touch and needs reset() before the next, or its recognised flag would swallow
 * the following swipe. The eraser swaps the tool once, and restore() puts back what was saved.
 * Both finalize the current item before they act.
 */
#include "board/gestures.h"

#include "board/viewcontroller.h"

#include <QLineF>

namespace {

// Average finger movement, in pixels, before a swipe counts.
const int SwipeDistance = 50;
// Movement along an axis below this keeps the direction already taken on it.
const int DirectionSlack = 6;

const int EraserWidth = 40;

} // namespace

GestureSwipe::GestureSwipe(QObject *parent) : Gestures(parent) {}

void GestureSwipe::reset()
{
    _startPositions.clear();
    _swipeAngle = -1.0;
    _horizontalDirection = NoDirection;
    _verticalDirection = NoDirection;
    _isRecognized = false;
    _itemFinalized = false;
}

void GestureSwipe::processTouchEvent(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (event->type() != QEvent::TouchUpdate || points.size() != 3)
        return;
    if (!_itemFinalized) {
        ViewController::instance()->finalizeCurrentItem();
        _itemFinalized = true;
    }
    if (_startPositions.isEmpty()) {
        for (const QTouchEvent::TouchPoint &point : points)
            _startPositions.append(point.startScreenPos().toPoint());
    } else if (_startPositions.first() == QPoint(0, 0)) {
        for (int i = 0; i < _startPositions.size(); ++i)
            _startPositions[i] = points.at(i).startScreenPos().toPoint();
    }

    int dx = 0;
    int dy = 0;
    for (int i = 0; i < points.size() && i < _startPositions.size(); ++i) {
        dx = int(dx + (points.at(i).screenPos().x() - _startPositions.at(i).x()));
        dy = int(dy + (points.at(i).screenPos().y() - _startPositions.at(i).y()));
    }
    // The average is cut towards zero: a sum of 152 gives 50 and does not pass the distance test,
    // 153 gives 51 and does.
    dx /= 3;
    dy /= 3;
    // Taken from the first finger alone and from where it was put down. Angles run
    // counterclockwise from the right: a move from (100, 100) to (160, 100) gives 0, one to (40,
    // 100) gives 180.
    _swipeAngle = QLineF(points.first().startScreenPos(), points.first().screenPos()).angle();

    if (qAbs(dx) > SwipeDistance || qAbs(dy) > SwipeDistance) {
        // The starts move up to the present positions, so the next long move is measured afresh.
        _startPositions.clear();
        for (const QTouchEvent::TouchPoint &point : points)
            _startPositions.append(point.screenPos().toPoint());
        // The first long move fills in both axes, however little one of them moved: dx = 60 and dy
        // = 0 give Right and Up. After that an axis is checked only when it moved more than the
        // slack, and an opposite sign ends the swipe without turning a page.
        if (_verticalDirection == NoDirection || qAbs(dy) > DirectionSlack) {
            const Direction direction = dy > 0 ? Down : Up;
            if (_verticalDirection != NoDirection && _verticalDirection != direction)
                _isRecognized = true;
            else
                _verticalDirection = direction;
        }
        if (_horizontalDirection == NoDirection || qAbs(dx) > DirectionSlack) {
            const Direction direction = dx > 0 ? Right : Left;
            if (_horizontalDirection != NoDirection && _horizontalDirection != direction)
                _isRecognized = true;
            else
                _horizontalDirection = direction;
        }
    }

    if (_isRecognized || _horizontalDirection == NoDirection)
        return;
    // An exactly vertical move has no side, so the swipe stays open and a later update may still
    // decide it.
    if (_swipeAngle < 0 || _swipeAngle == 90 || _swipeAngle == 270)
        return;
    _isRecognized = true;
    if (_swipeAngle < 90 || _swipeAngle > 270)
        emit nextPage();
    else
        emit prevPage();
}

GestureEraser::GestureEraser(QObject *parent) : Gestures(parent)
{
    // Nothing is active yet, so this only clears the saved state and leaves the tools alone.
    restore();
}

void GestureEraser::processTouchEvent(QTouchEvent *event)
{
    // Once active, further events must not get through: they would save the eraser itself as the
    // tool to return to.
    if (event->touchPoints().size() != 3 || _active)
        return;
    ToolSelection *tools = ToolSelection::instance();
    _savedTool = tools->currentTool();
    _savedParams = tools->currentParams();
    ViewController::instance()->finalizeCurrentItem();
    ToolSelection::ToolParams eraser;
    eraser.width = EraserWidth;
    tools->setCurrentParams(eraser, true);
    tools->setCurrentTool(ToolSelection::T_ERASER_LINE);
    _active = true;
}

void GestureEraser::restore()
{
    // A saved tool of 0 means there is nothing to put back. The fields are cleared either way, so
    // a second call does not touch the tools.
    if (_active && _savedTool != 0) {
        ViewController::instance()->finalizeCurrentItem();
        ToolSelection *tools = ToolSelection::instance();
        tools->setCurrentParams(_savedParams, true);
        tools->setCurrentTool(_savedTool);
    }
    _active = false;
    _savedTool = 0;
    _savedParams = ToolSelection::ToolParams();
}
