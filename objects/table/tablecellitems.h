#pragma once

#include <QGraphicsItem>

class TableCell;

// The items that draw a cell: its fill below the content and its shade above it.
class TableCellObject : public QGraphicsItem
{
public:
    explicit TableCellObject(TableCell *cell);
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
    void setRect(const QRectF &rect);

protected:
    TableCell *m_cell;
    QRectF m_rect;
};

class TableCellBackground : public TableCellObject
{
public:
    explicit TableCellBackground(TableCell *cell);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

class TableCellShade : public TableCellObject
{
public:
    explicit TableCellShade(TableCell *cell);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
