// The pointer on a table: presses, moves and releases go to the cells and borders under it, or to
// the merge selector while a merge is in progress; hovering a border shows the resize cursor.
#include "objects/table/table.h"

#include "objects/table/controlicon.h"
#include "objects/table/tableborder.h"
#include "objects/table/tablecell.h"
#include "objects/table/tablecellselector.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

// Null unless a merge is in progress: initMergeCell makes the selector and dropSelector lets go of
// it.
TableCellSelector *Table::selector() const
{
    return m_selector.data();
}

TableBorder *Table::activeBorder() const
{
    return m_activeBorder.data();
}

// The point is rounded to whole units in the cell's coordinates, and the edges of a rectangle
// count as inside. With cells from 0 to 100 and from 100 to 200, a point at x = 100.3 becomes 100
// and finds both.
QList<TableCell *> Table::cellsAt(const QPointF &scenePoint) const
{
    QList<TableCell *> found;
    for (TableCell *cell : m_cells) {
        const QPointF point = cell->mapFromScene(scenePoint).toPoint();
        if (cell->rect().contains(point))
            found.append(cell);
    }
    return found;
}

void Table::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Cleared at each press, so that a release with no drag in between reports no change.
    m_borderDragged = false;
    event->accept();
    // While merging, cells and borders get nothing; the press counts only if it meets one of the
    // selector's icons.
    if (m_merging) {
        if (m_selector) {
            m_pressedIcon = m_selector->iconAt(m_selector->mapFromScene(event->scenePos()));
            if (m_pressedIcon)
                m_pressedIcon->press();
        }
        return;
    }
    for (TableCell *cell : cellsAt(event->scenePos()))
        cell->pointerPressed(event->scenePos(), event->button());
    for (TableBorder *border : qAsConst(m_borders)) {
        if (border->boundingRect().contains(border->mapFromScene(event->scenePos())))
            border->press();
    }
}

void Table::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (m_merging) {
        if (m_pressedIcon)
            m_pressedIcon->dragBy((event->scenePos() - event->lastScenePos()).toPoint());
        return;
    }
    if (isDragInProgress() && m_activeBorder) {
        // Read at the release, which then calls cellsChanged once for the whole drag.
        m_borderDragged = true;
        m_activeBorder->dragBy(event->scenePos(), event->lastScenePos());
    }
}

void Table::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (m_merging) {
        // The icon is kept in a local pointer and m_pressedIcon is emptied first, because
        // release() can end the merge and dropSelector then lets the selector go.
        if (ControlIcon *icon = m_pressedIcon.data()) {
            m_pressedIcon.clear();
            // The accept or cancel icon ends the merge only when the release is still on it.
            if (m_selector && m_selector->iconAt(m_selector->mapFromScene(event->scenePos())) == icon)
                icon->release();
        }
        return;
    }
    if (m_activeBorder)
        m_activeBorder->release();
    if (m_borderDragged)
        cellsChanged();
}

void Table::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    for (TableCell *cell : cellsAt(event->scenePos()))
        cell->pointerDoubleClicked();
}

void Table::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // No border is looked up during a merge, so the cursor falls back to the inherited one.
    TableBorder *border = m_merging ? nullptr : borderAt(event->scenePos());
    if (border)
        setCursor(border->isVertical() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else
        unsetCursor();
}

void Table::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event)
    unsetCursor();
}
