#include "objects/chart/chartitem.h"

#include "objects/chart/chartdata.h"

#include <QPainter>
#include <QRadialGradient>

namespace {
// A full turn and 12 o'clock in Qt's sixteenths of a degree.
constexpr double FullTurn = 5760;
constexpr double TwelveOClock = 1440;
} // namespace

ChartItem::ChartItem(QGraphicsItem *parent, const ChartData *data) : QGraphicsWidget(parent), m_data(data)
{
    setGraphicsItem(this);
}

void ChartItem::setMinimumChartSize(const QSizeF &size)
{
    m_minimumChartSize = size;
    setMinimumSize(size);
}

QSizeF ChartItem::sizeHint(Qt::SizeHint which, const QSizeF &constraint) const
{
    switch (which) {
    case Qt::MinimumSize:
    case Qt::PreferredSize:
        return m_minimumChartSize;
    case Qt::MaximumSize:
        return QSizeF(10000, 10000);
    default:
        return constraint;
    }
}

void ChartItem::setGeometry(const QRectF &rect)
{
    prepareGeometryChange();
    QGraphicsLayoutItem::setGeometry(rect);
    setPos(rect.topLeft());
}

QRectF ChartItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), geometry().size());
}

void ChartItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (!m_data)
        return;
    keepSquare();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    if (m_data->chartType == ChartData::Pie)
        paintPie(painter);
}

// The surrounding layout gives the item the larger side both ways.
void ChartItem::keepSquare()
{
    const QSizeF size = geometry().size();
    if (qFuzzyCompare(size.width(), size.height()))
        return;
    const double side = qMax(size.width(), size.height());
    setMinimumChartSize(QSizeF(side, side));
    emit geometryChanged();
}

// The pie is a circle whatever room the layout gave: the largest square, centred.
QRectF ChartItem::pieArea(const QSizeF &size)
{
    const double side = qMin(size.width(), size.height());
    return QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

QList<QPair<int, int>> ChartItem::pieSectors(const QList<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    QList<QPair<int, int>> sectors;
    if (qFuzzyIsNull(sum))
        return sectors;
    const double unit = FullTurn / sum;
    double angle = TwelveOClock;
    for (double value : values) {
        const double end = angle - value * unit;
        sectors.append({int(angle), int(end - angle)});
        angle = end;
    }
    return sectors;
}

void ChartItem::paintPie(QPainter *painter)
{
    const QRectF area = pieArea(geometry().size());
    const QList<QPair<int, int>> sectors = pieSectors(m_data->values);
    for (int i = 0; i < sectors.size(); ++i) {
        const QColor color = m_data->colors.value(i);
        if (m_data->flatPieChart) {
            painter->setBrush(color);
        } else {
            QRadialGradient gradient(area.center(), area.width() / 2);
            gradient.setColorAt(0, color);
            gradient.setColorAt(0.9, color);
            gradient.setColorAt(1.0, color.darker(125));
            painter->setBrush(gradient);
        }
        if (!m_data->pieChartBorder)
            painter->setPen(QColor(Qt::transparent));
        if (sectors.size() == 1)
            painter->drawChord(area, sectors.at(i).first, sectors.at(i).second);
        else
            painter->drawPie(area, sectors.at(i).first, sectors.at(i).second);
    }
}
