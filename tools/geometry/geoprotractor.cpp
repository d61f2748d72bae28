/*
 * Draws a full-circle face into the picture that Protractor paints, and lets the arms be dragged
 * in any direction. Showing, pressing, masking and painting stay in the base class, which calls
 * renderPixmap() for the face. The mouse override leaves out turning. m_startAtLeft decides where
 * the scales begin and how the inner ring is numbered.
 */
#include "tools/geometry/geoprotractor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
// Angles run counter-clockwise from three o'clock; y is subtracted because it grows downwards, so
// 90 degrees lies at the top.
QPointF onCircle(const QPointF &centre, double radius, double angle)
{
    const double a = qDegreesToRadians(angle);
    return QPointF(centre.x() + radius * qCos(a), centre.y() - radius * qSin(a));
}
} // namespace

GeoProtractor::GeoProtractor(QWidget *parent) : Protractor(parent)
{
    // Kind 1 makes the base class leave out the rotate button and show angles over 180 unfolded.
    m_faceKind = 1;
    m_startAtLeft = false;
}

void GeoProtractor::renderPixmap()
{
    QPainter painter;
    prepareFace(painter);
    const double radius = m_faceRect.width() / 2.0;
    const double start = m_startAtLeft ? 180 : 90;
    const auto ring = [this](double r) { return QRectF(m_centre.x() - r, m_centre.y() - r, 2 * r, 2 * r); };
    painter.drawArc(ring(radius), int(start * 16), 360 * 16);
    const double middle = radius - 52;
    // Four arcs of 78 degrees (6 to 84, 96 to 174 and so on, in drawArc's sixteenths) leave gaps
    // for the large quarter numbers.
    for (int gap = 0; gap < 360; gap += 90)
        painter.drawArc(ring(middle), (gap + 6) * 16, 78 * 16);
    const double inner = radius - 78;
    painter.drawArc(ring(inner), int(start * 16), 360 * 16);
    painter.drawArc(ring(20), int(start * 16), 360 * 16);

    for (int i = 0; i <= 360; ++i) {
        const double angle = start + i;
        const int length = i % 10 == 0 ? 30 : (i % 5 == 0 ? 20 : 10);
        const QPointF tickEnd = drawTick(painter, onCircle(m_centre, radius, angle), angle, length);
        if (i % 10 != 0)
            continue;
        const float p = i / 360.0f;
        // Falls from 360 to 0 counter-clockwise: with start at 90, i = 90 is nine o'clock and
        // reads 270. The start mark is visited twice, as 360, which is not written, and as 0.
        const double outerValue = qAbs(360 * p - 360);
        const bool quarter = i % 90 == 0;
        // The numbers of the outer scale face the rim.
        if (outerValue != 360)
            drawScaleNumber(painter, tickEnd, 90 - angle, scaleNumber(outerValue), quarter && i > 0 ? 24 : 14,
                            false);
        // The inner ring reads the other way round, opposite the outer mark.
        const double opposite = angle + 180;
        if (!quarter) {
            // With m_startAtLeft, i = 30 writes 330 on the outer scale at 210 degrees and 30 on
            // the inner ring at 30 degrees.
            const double innerValue = m_startAtLeft ? qAbs(360 * p) : outerValue;
            const double turn = -(opposite + 90) - (m_startAtLeft ? 180 : 0);
            drawScaleNumber(painter, onCircle(m_centre, inner, opposite), turn, scaleNumber(innerValue), 14,
                            m_startAtLeft);
        }
        painter.drawLine(QLineF(onCircle(m_centre, inner, opposite), onCircle(m_centre, 20, opposite)));
    }

    QPainterPath disc;
    disc.addEllipse(QRectF(m_faceRect));
    painter.fillPath(disc, QColor(10, 10, 10, 10));
    painter.end();
    m_armPenWidth = 3;
    // prepareFace() emptied the polygon, so the union is just the disc.
    m_shapePolygon = m_shapePolygon.united(disc.toFillPolygon());
}

void GeoProtractor::mouseMoveEvent(QMouseEvent *event)
{
    if (dragWidget(event))
        return;
    // Arms may point anywhere; a press on the rotate button's place only holds the protractor still.
    if (m_draggingNode)
        dragNode(event->pos(), false);
}
