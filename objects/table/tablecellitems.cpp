#include "objects/table/tablecellitems.h"

#include "objects/table/tablecell.h"

#include <QPainter>

TableCellObject::TableCellObject(TableCell *cell) : QGraphicsItem(cell), m_cell(cell), m_rect(cell->rect()) {}

void TableCellObject::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_rect = rect;
}

TableCellBackground::TableCellBackground(TableCell *cell) : TableCellObject(cell)
{
    setZValue(1);
}

void TableCellBackground::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_cell->isCellSelected())
        painter->fillRect(m_rect, QColor(128, 255, 128));
    else
        painter->fillRect(m_rect, m_cell->brush());
}

TableCellShade::TableCellShade(TableCell *cell) : TableCellObject(cell)
{
    setZValue(3);
}

void TableCellShade::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_cell->isShaded())
        return;
    painter->fillRect(m_rect, m_cell->isCellSelected() ? QColor(Qt::lightGray) : QColor(Qt::gray));
    const double diameter = 0.2 * qMin(m_rect.width(), m_rect.height());
    painter->setPen(QColor(Qt::darkGray));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(m_rect.center(), diameter / 2, diameter / 2);
}
