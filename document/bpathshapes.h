#pragma once

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QRectF>

// Builders of line, shape and flow-shape paths from a drag rectangle (x, y, w, h). The
// rectangle is used as given: a negative width or height mirrors the figure. Points at angle t
// on a radius r lie at (cx + r cos t, cy - r sin t), so angles grow counter-clockwise on screen.
namespace PathShapes {

// Two barbs at the end of the line, each `size` long and 30 degrees off the line; empty for a
// line of zero length.
QPainterPath arrowHead(const QLineF &line, double size);

QPainterPath arcLine(const QRectF &r);
QPainterPath arrowLine(const QRectF &r, double penWidth);
QPainterPath dotLine(const QRectF &r);
QPainterPath line(const QRectF &r, bool mirror);
QPainterPath parallelLines(const QRectF &r, double penWidth);
QPainterPath segmentLine(const QRectF &r, double penWidth);
QPainterPath waveLine(const QRectF &r, double penWidth);

QPainterPath circle(const QRectF &r);
QPainterPath ellipse(const QRectF &r);
QPainterPath hexagon(const QRectF &r);
QPainterPath parallelogram(const QRectF &r, bool mirror);
QPainterPath pentacle(const QRectF &r, bool flip);
QPainterPath pentagon(const QRectF &r, bool flip);
QPainterPath rectangle(const QRectF &r);
QPainterPath rightTriangle(const QRectF &r, bool mirrorHorizontal, bool flipVertical);
QPainterPath trapezoid(const QRectF &r, bool flip);
QPainterPath triangle(const QRectF &r, double angle, bool sideways);
QPainterPath arc(const QRectF &r, double startAngle, double sweepAngle);
QPainterPath pie(const QRectF &r, double startAngle, double sweepAngle);
QPainterPath polyline(const QList<QPointF> &points);
QPainterPath polygon(const QList<QPointF> &points);

QPainterPath flowTerminator(const QRectF &r);
QPainterPath flowConnector(const QRectF &r);
QPainterPath flowManualLoop(const QRectF &r);
QPainterPath flowManualInput(const QRectF &r);
QPainterPath flowDecision(const QRectF &r);
QPainterPath flowData(const QRectF &r);
QPainterPath flowDelay(const QRectF &r);
QPainterPath flowPreparation(const QRectF &r);
QPainterPath flowStoredData(const QRectF &r);
QPainterPath flowDocument(const QRectF &r);
QPainterPath flowLoopStart(const QRectF &r);
QPainterPath flowLoopEnd(const QRectF &r);

} // namespace PathShapes

// The arrow head used by lines and by other subsystems' arrows.
inline QPainterPath arrowHeadPath(const QLineF &line, double size)
{
    return PathShapes::arrowHead(line, size);
}
