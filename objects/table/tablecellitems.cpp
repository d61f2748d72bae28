/*
 * Draws a cell as child items stacked by z value: the fill at 1, the shade at 3 and the menu
 * button at 10. Fill and shade ask the cell for its selection, shading and brush each time they
 * paint, so a change there shows only once the item is repainted.
 */
#include "objects/table/tablecellitems.h"

#include "objects/table/tablecell.h"

#include <QPainter>

TableCellObject::TableCellObject(TableCell *cell) : QGraphicsItem(cell), m_cell(cell), m_rect(cell->rect()) {}

void TableCellObject::setRect(const QRectF &rect)
{
    // Has to run while m_rect still holds the old value, because the scene finds items by
    // boundingRect() and would otherwise keep a stale area.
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
    // Selection wins over the drop highlight, and the cell's own brush shows only when neither is
    // set.
    if (m_cell->isCellSelected())
        painter->fillRect(m_rect, QColor(128, 255, 128));
    else if (m_dropHighlight)
        painter->fillRect(m_rect, QColor(255, 128, 128));
    else
        painter->fillRect(m_rect, m_cell->brush());
}

void TableCellBackground::setDropHighlight(bool on)
{
    m_dropHighlight = on;
    update();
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
    // A 100 by 40 cell gets a circle 8 across, drawn with radii of 4.
    const double diameter = 0.2 * qMin(m_rect.width(), m_rect.height());
    painter->setPen(QColor(Qt::darkGray));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(m_rect.center(), diameter / 2, diameter / 2);
}

TableCellContextMenu::TableCellContextMenu(TableCell *cell) : TableCellObject(cell)
{
    setZValue(10);
    const QRectF r = cell->rect();
    // Replaces the full cell rectangle set by the base: for a cell at x 0 and 100 wide, the button
    // runs from 84 to 100.
    m_rect = QRectF(r.x() + r.width() - 16, r.y(), 16, 8);
    const QPixmap pixmap(
        QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Table/contextMenu.png"));
    if (!pixmap.isNull())
        m_pixmap = pixmap.scaled(16, 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void TableCellContextMenu::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->drawPixmap(m_rect.toRect(), m_pixmap);
}
