#pragma once

#include "document/bobject.h"
#include "objects/chart/chartdata.h"

#include <QCoreApplication>
#include <QGraphicsWidget>
#include <QVector>

class ChartItem;
class QGraphicsProxyWidget;

// A titled chart with its legend, all drawn from one ChartData. Its layout (title, chart item,
// legend) is built once it is in a scene and rebuilt on every data change.
class Chart : public BObject, public QGraphicsWidget
{
    Q_DECLARE_TR_FUNCTIONS(Chart)

public:
    // QGraphicsWidget has a parentObject() of its own; the page object's parent is meant.
    using BObject::parentObject;

    // The series colour of every kind but the pie, and the first generated colour.
    static const QColor SeriesColor;

    explicit Chart(const QString &id);
    // A rectangle without a positive width and height gives 325 x 325.
    Chart(const QRectF &geometry, const ChartData &data, const QString &id);
    Chart(const Chart &other);
    ~Chart() override;

    void setChartData(const ChartData &data);
    ChartData chartData() const { return m_data; }
    // A 325 x 325 chart centred on the point.
    void centerAt(int x, int y);
    // The size a new chart is laid out for; its title and legend may reach a little beyond.
    static QSizeF defaultSize();
    // Where a new chart of the preferred rectangle goes (its top left corner): where it is when it
    // covers none of the taken rectangles, else at the nearest place inside the area where it
    // covers none; where it is when there is none.
    static QPointF freePlace(const QRectF &preferred, const QList<QRectF> &taken, const QRectF &area);
    void updateOpacity();

    ChartItem *chartItem() const { return m_painter; }
    QVector<QGraphicsProxyWidget *> legendItems() const { return m_legendItems; }

    // BObject
    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    void addedToPage() override;
    void initialize() override;
    void setProperties(const BProperties &map) override;
    // Rebuilds the layout from the data; only in a scene.
    void refresh();

    // QGraphicsItem
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void fillMissingColors();
    void clearLayout();
    void addLegendRow(class QGraphicsGridLayout *legend, int row, const QColor &fill, const QString &text);

    ChartData m_data;
    QGraphicsProxyWidget *m_titleLabel = nullptr;
    ChartItem *m_painter = nullptr;
    QVector<QGraphicsProxyWidget *> m_legendItems;
};
