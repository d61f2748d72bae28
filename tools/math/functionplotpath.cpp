/*
 * Keeps a path in item coordinates and draws it with one pen and no fill; the view replaces the
 * path when it samples a curve again and lengthens it while a stroke is drawn.
 */
#include "tools/math/functionplotpath.h"

#include <QPainter>
#include <QPen>

FunctionPlotPath::FunctionPlotPath(const QColor &color, double width, double opacity, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_color(color), m_width(width)
{
    setOpacity(opacity);
}

void FunctionPlotPath::setPath(const QPainterPath &path)
{
    // Must come before the path changes: boundingRect follows from the path, and the scene needs
    // to drop the old rectangle first.
    prepareGeometryChange();
    m_path = path;
    update();
}

void FunctionPlotPath::extendTo(const QPointF &point)
{
    prepareGeometryChange();
    m_path.lineTo(point);
    update();
}

// Grown by the whole width, so that thick strokes repaint fully.
QRectF FunctionPlotPath::boundingRect() const
{
    return m_path.boundingRect().adjusted(-m_width, -m_width, m_width, m_width);
}

void FunctionPlotPath::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing);
    QPen pen(m_color);
    pen.setWidthF(m_width);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(m_path);
}
