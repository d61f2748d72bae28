// The table's structural edits: cutting a cell in halves or quarters, removing cells and merging
// neighbours with the selector. Each edit rebuilds the borders and is recorded as one change.
#include "objects/table/table.h"

#include "objects/table/tableborder.h"
#include "objects/table/tablecell.h"
#include "objects/table/tablecellselector.h"

#include <QDebug>
#include <QGraphicsScene>

void Table::structureChanged()
{
    rebuildBorders();
    update();
    cellsChanged();
}

// The old cell keeps the larger half of an odd width.
void Table::addColumn(TableCell *cell)
{
    if (!m_cells.contains(cell) || m_cells.size() >= maxCells)
        return;
    const QRectF r = cell->rect();
    const int half = int(r.width() / 2);
    const int rest = int(r.width() - half);
    cell->setRect(QRectF(r.x(), r.y(), rest, int(r.height())));
    m_cells.append(new TableCell(this, QRectF(r.x() + rest, r.y(), half, r.height()), nullptr, QString()));
    structureChanged();
}

void Table::addRow(TableCell *cell)
{
    if (!m_cells.contains(cell) || m_cells.size() >= maxCells)
        return;
    const QRectF r = cell->rect();
    const int half = int(r.height() / 2);
    const int rest = int(r.height() - half);
    cell->setRect(QRectF(r.x(), r.y(), int(r.width()), rest));
    m_cells.append(new TableCell(this, QRectF(r.x(), r.y() + rest, r.width(), half), nullptr, QString()));
    structureChanged();
}

// The content stays in the top-left quarter.
void Table::split2x2(TableCell *cell)
{
    if (!m_cells.contains(cell) || m_cells.size() + 3 > maxCells)
        return;
    const QRectF r = cell->rect();
    const int halfW = int(r.width() / 2);
    const int restW = int(r.width() - halfW);
    const int halfH = int(r.height() / 2);
    const int restH = int(r.height() - halfH);
    cell->setRect(QRectF(r.x(), r.y(), restW, restH));
    m_cells.append(new TableCell(this, QRectF(r.x() + restW, r.y(), halfW, restH), nullptr, QString()));
    m_cells.append(new TableCell(this, QRectF(r.x(), r.y() + restH, restW, halfH), nullptr, QString()));
    m_cells.append(
        new TableCell(this, QRectF(r.x() + restW, r.y() + restH, halfW, halfH), nullptr, QString()));
    structureChanged();
}

// A cell leaves a hole: the others keep their rectangles and the geometry stays.
void Table::takeCell(TableCell *cell)
{
    m_cells.removeAll(cell);
    for (TableBorder *border : qAsConst(m_borders))
        border->cells().removeAll(cell);
    delete cell;
}

void Table::removeCell(TableCell *cell)
{
    if (!m_cells.contains(cell))
        return;
    // The last cell stays: a table without cells would be an object no one can see or pick.
    if (m_cells.size() == 1) {
        qDebug() << "Table: the last cell of" << objectId() << "is kept";
        cell->setRemoved(false);
        return;
    }
    takeCell(cell);
    structureChanged();
}

void Table::deleteRemovedCells()
{
    const QVector<TableCell *> cells = m_cells;
    for (TableCell *cell : cells) {
        if (cell->isRemoved())
            removeCell(cell);
    }
}

void Table::initMergeCell(TableCell *cell)
{
    if (!m_cells.contains(cell))
        return;
    if (!m_selector)
        m_selector = new TableCellSelector(this);
    m_selector->start(cell);
    m_merging = true;
    update();
}

// The cells wholly inside the selector's rectangle are marked; they merge when together they
// tile their bounding box exactly.
void Table::updateMergeSelection()
{
    if (!m_selector)
        return;
    const QRectF band = m_selector->selection();
    int sum = 0;
    int minX = 2147483647, minY = 2147483647;
    int maxX = -2147483647 - 1, maxY = -2147483647 - 1;
    bool any = false;
    for (TableCell *cell : qAsConst(m_cells)) {
        const QRectF r = cell->rect();
        const bool inside = band.contains(r);
        cell->setCellSelected(inside);
        if (!inside)
            continue;
        any = true;
        sum = int(sum + r.width() * r.height());
        minX = qMin(minX, int(r.x()));
        minY = qMin(minY, int(r.y()));
        maxX = qMax(maxX, int(r.x() + r.width()));
        maxY = qMax(maxY, int(r.y() + r.height()));
    }
    if (!any) {
        m_selector->setMerged(QRectF());
        m_selector->setValid(false);
        return;
    }
    const QRectF box(minX, minY, maxX - minX, maxY - minY);
    m_selector->setMerged(box);
    m_selector->setValid(qint64(sum) == qint64(box.width()) * qint64(box.height()));
}

void Table::applyMergeCell()
{
    if (!m_selector)
        return;
    TableCell *origin = m_selector->originCell();
    if (!m_selector->isValid() || !m_cells.contains(origin)) {
        cancelMergeCell();
        return;
    }
    const QRectF merged = m_selector->merged();
    const QVector<TableCell *> cells = m_cells;
    for (TableCell *cell : cells) {
        if (cell != origin && cell->isCellSelected())
            takeCell(cell);
    }
    if (merged.isValid())
        origin->setRect(merged);
    deselectAllCells();
    dropSelector();
    structureChanged();
}

void Table::cancelMergeCell()
{
    deselectAllCells();
    dropSelector();
    update();
}

// The selector may be in the middle of its own icon's signal: it leaves the table now and is
// deleted once that has returned.
void Table::dropSelector()
{
    m_merging = false;
    m_pressedIcon.clear();
    TableCellSelector *selector = m_selector.data();
    m_selector.clear();
    if (!selector)
        return;
    prepareGeometryChange();
    selector->setParentItem(nullptr);
    if (selector->scene())
        selector->scene()->removeItem(selector);
    selector->deleteLater();
}

void Table::deselectAllCells()
{
    for (TableCell *cell : qAsConst(m_cells)) {
        cell->setCellSelected(false);
        cell->setMenuButtonVisible(false);
    }
}
