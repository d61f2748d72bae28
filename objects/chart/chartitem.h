#pragma once

#include <QGraphicsWidget>
#include <QList>
#include <QPair>
#include <QSizeF>

struct ChartData;

// The value scale of every kind but the pie: the values' range, the distance between two grid
// lines and the values at the bottom and top grid lines. The scale always holds 0.
struct ChartScale
{
    double minimum = 2147483647.0;
    double maximum = -2147483648.0;
    double step = 0;
    double scaleMinimum = 0;
    double scaleMaximum = 0;
    // The range the value labels span, and the number of steps in it.
    double labelRange = 0;
    int ticks = 0;

    static ChartScale of(const QList<double> &values);
    // The labels of the grid lines, bottom to top.
    QStringList labels() const;
    // Where the value 0 lies, from the top, as a share of the plot height.
    double zeroShare() const;
};

// The chart proper inside a chart object, drawn from the object's data and its own geometry: the
// pie, or the bars, lines, bubbles or area with their value grid and labels. It keeps itself
// square: the first paint of a non-square item raises its minimum size. Its metrics are measured
// at the first paint and kept; a data change makes the chart build a new item.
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

    // The metrics of the last paint, for the tests of the layout.
    const ChartScale &scale() const { return m_scale; }
    double plotLeft() const { return m_plotLeft; }
    double valueLabelWidth() const { return m_valueLabelWidth; }
    double categoryLabelExtent() const { return m_categoryLabelExtent; }
    double plotHeight() const { return m_plotHeight; }
    double zeroY() const { return m_zeroY; }
    double pixelsPerUnit() const { return m_pixelsPerUnit; }

protected:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;

private:
    void keepSquare();
    void computeLayout(QPainter *painter);
    void measureCategoryLabels(QPainter *painter);
    void paintPie(QPainter *painter);
    void paintBars(QPainter *painter);
    void paintLines(QPainter *painter);
    void paintBubbles(QPainter *painter);
    void paintArea(QPainter *painter);
    void paintAxes(QPainter *painter);
    void paintGrid(QPainter *painter);
    void paintCategoryLabels(QPainter *painter);
    void paintValueLabels(QPainter *painter);
    double slot() const;
    double centreX(int entry) const;
    double valueY(double value) const;
    int elideWidth() const;

    QSizeF m_minimumChartSize{-1, -1};
    bool m_layoutValid = false;
    const ChartData *m_data;
    ChartScale m_scale;
    double m_valueLabelWidth = 0;
    double m_labelHeight = 0;
    double m_categoryLabelExtent = 0;
    double m_plotWidth = -1;
    double m_plotHeight = -1;
    double m_plotLeft = 0;
    double m_axisY = 0;
    double m_zeroY = 0;
    double m_pixelsPerUnit = 0;
    int m_maximumLabelWidth = 60;
};
