// The mandala's pointer input: the mouse draws one stroke at a time, every finger of a touch
// draws a stroke of its own, found again by its touch id.
#include "tools/presentation/mandala/mandala.h"

#include <QGraphicsSceneMouseEvent>
#include <QTouchEvent>

void Mandala::beginStroke(const QPointF &point, int touchId)
{
    MandalaStroke stroke;
    stroke.path.moveTo(point);
    stroke.colourGroup = m_keepColours ? m_colourGroup : 0;
    stroke.touchId = touchId;
    m_strokes.append(stroke);
}

void Mandala::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (handleButtonPress(event->pos()))
        return;
    // The mouse that a touch brings with it draws nothing.
    if (m_touchActive)
        return;
    m_drawing = true;
    beginStroke(event->pos(), -1);
}

void Mandala::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_drawing || m_touchActive || m_strokes.isEmpty())
        return;
    MandalaStroke &stroke = m_strokes.last();
    stroke.path.lineTo(event->pos());
    stroke.dirty = true;
    update();
}

void Mandala::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event)
    m_drawing = false;
}

void Mandala::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event)
    m_drawing = false;
}

bool Mandala::sceneEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        return handleTouch(static_cast<QTouchEvent *>(event));
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_drawing = false;
        m_touchActive = false;
        for (MandalaStroke &stroke : m_strokes)
            stroke.active = false;
        event->accept();
        return true;
    default:
        return QGraphicsObject::sceneEvent(event);
    }
}

// Every point of the event is visited: a second finger pressed or lifted in the same event as
// another one draws or ends its own stroke too.
bool Mandala::handleTouch(QTouchEvent *touch)
{
    m_drawing = true;
    m_touchActive = true;
    touch->accept();
    const QList<QTouchEvent::TouchPoint> points = touch->touchPoints();
    if (points.size() == 1 && points.first().state() == Qt::TouchPointPressed &&
        handleButtonPress(points.first().pos()))
        return true;
    for (const QTouchEvent::TouchPoint &point : points) {
        switch (point.state()) {
        case Qt::TouchPointPressed:
            beginStroke(point.pos(), point.id());
            break;
        case Qt::TouchPointMoved:
            for (int i = m_strokes.size() - 1; i >= 0; --i) {
                MandalaStroke &stroke = m_strokes[i];
                if (stroke.active && stroke.touchId == point.id()) {
                    stroke.path.lineTo(point.pos());
                    stroke.dirty = true;
                }
            }
            break;
        case Qt::TouchPointReleased:
            for (MandalaStroke &stroke : m_strokes) {
                if (stroke.touchId == point.id())
                    stroke.active = false;
            }
            break;
        default:
            break;
        }
    }
    update();
    return true;
}
