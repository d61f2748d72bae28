#pragma once

#include <QGraphicsItem>
#include <QPixmap>

class TableCell;

// The items that draw a cell: its fill below the content, its shade above it and the button
// of its menu in its top-right corner. Each keeps the cell's rectangle (the button its own).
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
    bool isDropHighlighted() const { return m_dropHighlight; }
    void setDropHighlight(bool on);

private:
    bool m_dropHighlight = false;
};

class TableCellShade : public TableCellObject
{
public:
    explicit TableCellShade(TableCell *cell);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

class TableCellContextMenu : public TableCellObject
{
public:
    explicit TableCellContextMenu(TableCell *cell);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPixmap m_pixmap;
};
