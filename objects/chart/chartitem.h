#pragma once

#include <QGraphicsWidget>
#include <QSizeF>

struct ChartData;

// The chart proper inside a chart object, drawn from the object's data and its own geometry.
// It keeps itself square: the first paint of a non-square item raises its minimum size.
// Only the pie is drawn so far; the other kinds leave the area empty.
class ChartItem : public QGraphicsWidget
{
public:
    ChartItem(QGraphicsItem *parent, const ChartData *data);

    void setMinimumChartSize(const QSizeF &size);
    QSizeF minimumChartSize() const { return m_minimumChartSize; }

    void setGeometry(const QRectF &rect) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Qt's angles in sixteenths of a degree: the start and span of each sector, clockwise
    // from 12 o'clock; empty when the values sum to 0 (no sector has an angle then).
    static QList<QPair<int, int>> pieSectors(const QList<double> &values);
    // Where the pie goes in an item of the size: the largest centred square.
    static QRectF pieArea(const QSizeF &size);

protected:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;

private:
    void keepSquare();
    void paintPie(QPainter *painter);

    QSizeF m_minimumChartSize{-1, -1};
    const ChartData *m_data;
};
