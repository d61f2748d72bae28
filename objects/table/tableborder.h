#pragma once

#include <QGraphicsItem>
#include <QObject>
#include <QPointF>
#include <QVector>

class Table;
class TableCell;

// One straight line between cells of a table, drawn with the table's pen: the longest run of
// touching cell edges along it. Dragged, it resizes every cell on both sides, and pushes the next
// border along where a cell would become too small.
class TableBorder : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // A cell is never dragged narrower than this across a border.
    static constexpr double MinimumCellSize = 20;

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
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isPressed() const { return m_pressed; }

    // The cells left of or above the line, and those right of or below it.
    QVector<TableCell *> cellsBefore() const;
    QVector<TableCell *> cellsAfter() const;
    // The first cell that a move by delta would leave 20 units across or less, or none.
    TableCell *blockingCell(const QPointF &delta) const;
    void moveBy(const QPointF &delta, bool fromUser);

    // The pointer, as the table hands it on (scene positions).
    bool press();
    void dragBy(const QPointF &scenePos, const QPointF &lastScenePos);
    void release();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool takesPointer() const;
    void stretchCrossingBorders(double delta);

    QPointF m_start;
    QPointF m_end;
    Table *m_table;
    bool m_vertical;
    QVector<TableCell *> m_cells;
    bool m_active = false;
    bool m_pressed = false;
    bool m_moving = false;
};
