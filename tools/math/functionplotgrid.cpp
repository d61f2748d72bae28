#include "tools/math/functionplotgrid.h"

#include "tools/math/functionplotgraphicsview.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace PlotGridMarks {

QVector<Mark> marks(double step, double offset, double half)
{
    QVector<Mark> result;
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(offset) || !std::isfinite(half))
        return result;
    // A view is a few thousand pixels wide and a unit at least a few pixels: the bound only keeps
    // a damaged value from looping for ever.
    constexpr int MostMarks = 100000;
    for (double index = std::trunc((offset - half) / step); result.size() < MostMarks; index += 1) {
        const double position = index * step - offset - 1;
        if (index != 0)
            result.append({qint64(index), position});
        if (position >= half + 1)
            break;
    }
    return result;
}

} // namespace PlotGridMarks

namespace {
QPen axisPen()
{
    return QPen(QBrush(Qt::black), 3);
}

QPen gridPen()
{
    return QPen(QBrush(Qt::lightGray), 1);
}

// Truncated to a whole pixel; a pan far beyond any screen stays within int.
int pixel(double value)
{
    return int(qBound(-1e9, value, 1e9));
}

QFont labelFont()
{
    QFont font = QApplication::font();
    font.setPointSize(10);
    return font;
}
} // namespace

FunctionPlotGrid::FunctionPlotGrid(FunctionPlotGraphicsView *view, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_view(view)
{
    // Under every curve and stroke.
    setZValue(-1);
}

void FunctionPlotGrid::setPlotScale(double scale)
{
    prepareGeometryChange();
    m_scale = scale;
    update();
}

void FunctionPlotGrid::setView(FunctionPlotGraphicsView *view)
{
    m_view = view;
    const double w = view ? view->width() : 0;
    const double h = view ? view->height() : 0;
    prepareGeometryChange();
    m_rect = QRectF(-w / 2, -h / 2, w, h);
}

QRectF FunctionPlotGrid::boundingRect() const
{
    return m_rect;
}

// A label the view's edge would cut is left out: a part of a number reads as another number.
void FunctionPlotGrid::drawLabel(QPainter *painter, const QRectF &box, int flags, const QString &text) const
{
    const QRectF inked = painter->boundingRect(box, flags, text);
    if (!m_rect.contains(inked))
        return;
    painter->drawText(box, flags, text);
}

// Scene point (0, 0) is the middle of the view; a plot point (x, y) lies at (x·S − cx, −y·S − cy).
void FunctionPlotGrid::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing);
    const QFont font = labelFont();
    painter->setFont(font);
    const int lineHeight = QFontMetrics(font).height();
    const QPointF center = m_view ? m_view->centerOffset() : QPointF();
    paintAngleMarks(painter, center, lineHeight);
    paintHorizontalLines(painter, center);
    paintAxes(painter, center);
    paintUnitsAlongX(painter, center, lineHeight);
    paintUnitsAlongY(painter, center, lineHeight);
    paintOrigin(painter, center);
}

// A mark at every quarter turn, so that x reads in radians with 90° at π/2.
void FunctionPlotGrid::paintAngleMarks(QPainter *painter, const QPointF &center, int lineHeight) const
{
    const double w = m_rect.width(), h = m_rect.height();
    painter->setPen(axisPen());
    for (const PlotGridMarks::Mark &mark : PlotGridMarks::marks(m_scale * M_PI / 2, center.x(), w / 2)) {
        const double x = mark.position;
        painter->drawLine(QLine(pixel(x), pixel(-h / 2), pixel(x), pixel(5 - h / 2)));
        painter->drawLine(QLine(pixel(x), pixel(h / 2), pixel(x), pixel(h / 2 - 5)));
        const QString label = QString::number(mark.index * 90) + QChar(0x00B0);
        drawLabel(painter, QRectF(x - 25, 10 - h / 2, 50, lineHeight), Qt::AlignHCenter, label);
        drawLabel(painter, QRectF(x - 25, h / 2 - lineHeight - 10, 50, lineHeight), Qt::AlignHCenter, label);
    }
}

void FunctionPlotGrid::paintHorizontalLines(QPainter *painter, const QPointF &center) const
{
    const double w = m_rect.width(), h = m_rect.height();
    painter->setPen(gridPen());
    for (const PlotGridMarks::Mark &mark : PlotGridMarks::marks(m_scale, center.y(), h / 2))
        painter->drawLine(QLineF(-w / 2, mark.position, w / 2, mark.position));
}

// The axes stand where they are, also outside the view: they are not clamped to its edges.
void FunctionPlotGrid::paintAxes(QPainter *painter, const QPointF &center) const
{
    const int w = pixel(m_rect.width()), h = pixel(m_rect.height());
    const int cx = pixel(center.x()), cy = pixel(center.y());
    painter->setPen(axisPen());
    painter->drawLine(QLine(-cx, -h / 2, -cx, h / 2));
    painter->drawLine(QLine(-cx, -h / 2, -cx - 5, 10 - h / 2));
    painter->drawLine(QLine(-cx, -h / 2, 5 - cx, 10 - h / 2));
    painter->drawLine(QLine(-w / 2, -cy, w / 2, -cy));
    painter->drawLine(QLine(w / 2, -cy, w / 2 - 10, -cy - 5));
    painter->drawLine(QLine(w / 2, -cy, w / 2 - 10, 5 - cy));
}

void FunctionPlotGrid::paintUnitsAlongX(QPainter *painter, const QPointF &center, int lineHeight) const
{
    const double w = m_rect.width(), h = m_rect.height();
    const double cy = center.y();
    for (const PlotGridMarks::Mark &mark : PlotGridMarks::marks(m_scale, center.x(), w / 2)) {
        const double x = mark.position;
        painter->setPen(gridPen());
        painter->drawLine(QLineF(x, -h / 2, x, h / 2));
        painter->setPen(axisPen());
        painter->drawLine(QLineF(x, -cy - 5, x, 5 - cy));
        drawLabel(painter, QRectF(x - 25, 10 - cy, 50, lineHeight), Qt::AlignHCenter,
                  QString::number(mark.index));
    }
}

// Scene y grows downwards: the mark m stands for the value −m.
void FunctionPlotGrid::paintUnitsAlongY(QPainter *painter, const QPointF &center, int lineHeight) const
{
    const double h = m_rect.height();
    const double cx = center.x();
    painter->setPen(axisPen());
    for (const PlotGridMarks::Mark &mark : PlotGridMarks::marks(m_scale, center.y(), h / 2)) {
        const double y = mark.position;
        painter->drawLine(QLineF(-cx - 5, y, 5 - cx, y));
        drawLabel(painter, QRectF(-cx - 60, y - lineHeight / 2.0, 50, lineHeight), Qt::AlignRight,
                  QString::number(double(-mark.index), 'g', 6));
    }
}

void FunctionPlotGrid::paintOrigin(QPainter *painter, const QPointF &center) const
{
    painter->setPen(axisPen());
    painter->setBrush(QBrush(Qt::red));
    painter->drawEllipse(QRectF(-center.x() - 5, -center.y() - 5, 10, 10));
}
