#pragma once

#include <QGraphicsItem>
#include <QObject>
#include <QPointF>
#include <QVector>

class Table;
class TableCell;

// One straight line between cells of a table, drawn with the table's pen: the longest run of
// touching cell edges along it.
class TableBorder : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    TableBorder(Table *table, bool vertical, const QPointF &start, const QPointF &end);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    bool isVertical() const { return m_vertical; }
    QPointF start() const { return m_start; }
    QPointF end() const { return m_end; }
    void setStart(const QPointF &point)
    {
        prepareGeometryChange();
        m_start = point;
    }
    void setEnd(const QPointF &point)
    {
        prepareGeometryChange();
        m_end = point;
    }
    QVector<TableCell *> &cells() { return m_cells; }

private:
    QPointF m_start;
    QPointF m_end;
    Table *m_table;
    bool m_vertical;
    QVector<TableCell *> m_cells;
};
