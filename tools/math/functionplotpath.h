#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QObject>
#include <QPainterPath>

// One path of the function plotter drawn with a round-capped pen of its colour and width: a
// function's curve, or a pen or marker stroke (a marker's opacity is 0.5).
class FunctionPlotPath : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    FunctionPlotPath(const QColor &color, double width, double opacity, QGraphicsItem *parent = nullptr);

    void setPath(const QPainterPath &path);
    // A stroke being drawn gets a straight segment to the point.
    void extendTo(const QPointF &point);
    QPainterPath path() const { return m_path; }
    QColor color() const { return m_color; }
    double width() const { return m_width; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QColor m_color;
    double m_width;
    QPainterPath m_path;
};
