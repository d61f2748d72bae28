#pragma once

#include <QGraphicsItem>
#include <QObject>
#include <QRectF>
#include <QVector>

class FunctionPlotGraphicsView;

// Where the grid puts its marks along one direction: at index · step − offset − 1 for every index
// but 0, from the index left of (or above) the visible half-width on, up to and including the
// first mark at or beyond half + 1. So the marks stand one pixel before the exact positions.
namespace PlotGridMarks {
struct Mark
{
    qint64 index;
    double position;
};
QVector<Mark> marks(double step, double offset, double half);
} // namespace PlotGridMarks

// The coordinate system under the function plotter's curves, for the view's scale and pan: black
// axes with arrow heads, a light grey line at every unit, unit labels, angle marks in degrees at
// every quarter turn along the top and bottom edges, and a red dot at the origin.
class FunctionPlotGrid : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    explicit FunctionPlotGrid(FunctionPlotGraphicsView *view, QGraphicsItem *parent = nullptr);

    // Takes the view's current size as its rectangle.
    void setView(FunctionPlotGraphicsView *view);
    double plotScale() const { return m_scale; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void setPlotScale(double scale);

private:
    void paintAngleMarks(QPainter *painter, const QPointF &center, int lineHeight) const;
    void paintHorizontalLines(QPainter *painter, const QPointF &center) const;
    void paintAxes(QPainter *painter, const QPointF &center) const;
    void paintUnitsAlongX(QPainter *painter, const QPointF &center, int lineHeight) const;
    void paintUnitsAlongY(QPainter *painter, const QPointF &center, int lineHeight) const;
    void paintOrigin(QPainter *painter, const QPointF &center) const;
    void drawLabel(QPainter *painter, const QRectF &box, int flags, const QString &text) const;

    double m_scale = 1.0;
    QRectF m_rect;
    FunctionPlotGraphicsView *m_view = nullptr;
};
