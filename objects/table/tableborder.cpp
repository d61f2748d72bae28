#include "objects/table/tableborder.h"

#include "objects/table/table.h"

#include <QPainter>

TableBorder::TableBorder(Table *table, bool vertical, const QPointF &start, const QPointF &end)
    : QGraphicsItem(table), m_start(start), m_end(end), m_table(table), m_vertical(vertical)
{
}

QRectF TableBorder::boundingRect() const
{
    // a band of five units, so the line can be met by a finger
    if (m_vertical)
        return QRectF(m_start.x() - 2, m_start.y(), 5, m_end.y() - m_start.y());
    return QRectF(m_start.x(), m_start.y() - 2, m_end.x() - m_start.x(), 5);
}

void TableBorder::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(m_table ? m_table->pen() : QPen(Qt::black));
    painter->drawLine(m_start, m_end);
}
