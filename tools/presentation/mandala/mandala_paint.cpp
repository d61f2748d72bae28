// The mandala's picture: the canvas on which the strokes accumulate in all their copies, the
// guide rays of the mode and the four buttons.
#include "tools/presentation/mandala/mandala.h"

#include <QDebug>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

void Mandala::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(widget)
    updateCanvas();
    if (option && option->exposedRect.width() > 0 && option->exposedRect.height() > 0)
        painter->setClipRect(option->exposedRect);
    // Strokes are painted on the canvas in item coordinates without an offset, so it belongs at
    // the item's origin.
    painter->drawPixmap(QPointF(0, 0), m_canvas);
    drawGuides(painter, m_mode, m_area, m_guidePen);
    painter->save();
    for (int i = 0; i < ButtonCount; ++i)
        painter->drawPixmap(m_buttonRects[i].topLeft(), m_buttonPixmaps[i]);
    painter->restore();
}

void Mandala::drawGuides(QPainter *painter, Modes mode, const QRectF &rect, const QPen &pen) const
{
    painter->save();
    painter->setPen(pen);
    const std::optional<MandalaModeData> data = modeData(mode);
    if (!data) {
        qDebug() << "Error, unsupported mode:" << modeName(mode);
        painter->restore();
        return;
    }
    // Half the diagonal reaches the corners in any direction: about 85 for a 120 by 120 square.
    const double length = std::hypot(rect.width(), rect.height()) * 0.5;
    QVector<QLineF> rays;
    for (int i = 0; i < data->count; ++i) {
        QLineF ray(rect.center(), rect.center() + QPointF(length, 0));
        // QLineF angles run counter-clockwise, so -90 points down; QUAD gives -90, 0, 90 and 180.
        ray.setAngle(data->startAngle + i * data->stepAngle);
        rays.append(ray);
    }
    painter->drawLines(rays);
    painter->restore();
}

// Only what was added since the last repaint is drawn, in every copy, inside a small clip.
void Mandala::updateCanvas()
{
    // A path with one element is just its starting point and has no line to draw yet.
    if (!m_drawing || m_strokes.isEmpty() || m_strokes.last().path.elementCount() < 2)
        return;
    const std::optional<MandalaModeData> data = modeData(m_mode);
    if (!data) {
        qDebug() << "Error, unable retrieve mode data.";
        return;
    }
    QPainter painter(&m_canvas);
    // Earlier pieces are not drawn again, so they keep the colour they were painted in when the
    // pen changes.
    painter.setPen(m_pen);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = m_strokes.size() - 1; i >= 0; --i) {
        MandalaStroke &stroke = m_strokes[i];
        if (!stroke.dirty)
            continue;
        renderStrokeSegment(painter, stroke, *data);
        stroke.dirty = false;
    }
}

void Mandala::renderStrokeSegment(QPainter &painter, MandalaStroke &stroke, const MandalaModeData &data)
{
    const int count = stroke.path.elementCount();
    if (stroke.drawnUpTo >= count)
        return;
    QPainterPath segment;
    // Starts at the last element already drawn, so the new piece joins the old one. With 5
    // elements and drawnUpTo 2 it runs through 2, 3 and 4, and the next one starts at 4.
    segment.moveTo(stroke.path.elementAt(stroke.drawnUpTo));
    for (int i = stroke.drawnUpTo + 1; i < count; ++i)
        segment.lineTo(stroke.path.elementAt(i));
    stroke.drawnUpTo = count - 1;
    const QRectF bounds = segment.controlPointRect().normalized();
    // The margin leaves room for the pen's width; without it a level line, whose bounds have no
    // height, would be clipped away.
    const QRectF clip(bounds.x() - 4, bounds.y() - 4, bounds.width() + 8, bounds.height() + 8);
    for (int k = 0; k < data.count; ++k) {
        // Set before the clip, which is read in the transformed coordinates and so turns with its
        // copy.
        painter.setTransform(copyTransform(data, k));
        painter.setClipRect(clip);
        painter.drawPath(segment);
    }
}
