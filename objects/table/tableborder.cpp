/*
 * Draws one line of the table's grid and carries out its drag. A press makes the border the
 * table's active one, dragBy turns the scene step into table units, and moveBy shifts the line
 * together with the cells on both sides, after pushing the next border along where a cell would
 * get too small. Which cells grow, shrink or block is judged by comparing their edges with the
 * line's coordinate, so cell rectangles, crossing borders and the line itself have to move by the
 * same amount.
 */
#include "objects/table/tableborder.h"

#include "board/selection.h"
#include "board/viewcontrollerbase.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSet>
#include <QtMath>

namespace {

// Coordinates up to one unit apart count as the same line: 100 and 101 match, 100 and 101.5 do
// not.
bool sameBorderPlace(double a, double b)
{
    return qAbs(a - b) <= 1.0;
}

// Slots of a cell: 0 left, 1 top, 2 right, 3 bottom.
constexpr int LeftSlot = 0;
constexpr int TopSlot = 1;
constexpr int RightSlot = 2;
constexpr int BottomSlot = 3;

// A push that moves nothing cannot end a blocked move; the count only guards against a loop.
constexpr int MostPushes = 1000;

} // namespace

// The border is a child item of the table, so start and end are in the table's coordinates.
TableBorder::TableBorder(Table *table, bool vertical, const QPointF &start, const QPointF &end)
    : QGraphicsItem(table), m_start(start), m_end(end), m_table(table), m_vertical(vertical)
{
}

QRectF TableBorder::boundingRect() const
{
    // a band of five units, so the line can be met by a finger
    if (m_vertical)
        return QRectF(m_start.x() - 2, m_start.y(), 5, m_end.y() - m_start.y());
    // A horizontal line at y = 50 gets a band from 48 to 53.
    return QRectF(m_start.x(), m_start.y() - 2, m_end.x() - m_start.x(), 5);
}

void TableBorder::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPen pen = m_table ? m_table->pen() : QPen(Qt::black);
    if (m_active) {
        pen.setColor(Qt::red);
        pen.setWidthF(pen.widthF() + 2);
        pen.setCapStyle(Qt::RoundCap);
    }
    painter->setPen(pen);
    painter->drawLine(m_start, m_end);
}

void TableBorder::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

// Judged by where the edges are now, so the answer changes as soon as a cell or the line moves
// without the other.
QVector<TableCell *> TableBorder::cellsBefore() const
{
    QVector<TableCell *> found;
    for (TableCell *cell : m_cells) {
        const QRectF r = cell->rect();
        if (m_vertical ? sameBorderPlace(r.x() + r.width(), m_start.x())
                       : sameBorderPlace(r.y() + r.height(), m_start.y()))
            found.append(cell);
    }
    return found;
}

QVector<TableCell *> TableBorder::cellsAfter() const
{
    QVector<TableCell *> found;
    for (TableCell *cell : m_cells) {
        const QRectF r = cell->rect();
        if (m_vertical ? sameBorderPlace(r.x(), m_start.x()) : sameBorderPlace(r.y(), m_start.y()))
            found.append(cell);
    }
    return found;
}

// Only the side the line moves towards can shrink. A cell 50 across blocks a move of 30, which
// would leave exactly 20, but not one of 29.
TableCell *TableBorder::blockingCell(const QPointF &delta) const
{
    const double d = m_vertical ? delta.x() : delta.y();
    const QVector<TableCell *> shrinking = d > 0 ? cellsAfter() : cellsBefore();
    for (TableCell *cell : shrinking) {
        const double across = m_vertical ? cell->rect().width() : cell->rect().height();
        if (across - qAbs(d) <= MinimumCellSize)
            return cell;
    }
    return nullptr;
}

void TableBorder::moveBy(const QPointF &delta, bool fromUser)
{
    // A nested call for a border already on the move returns at once, so pushes cannot run in a
    // circle.
    if (m_moving)
        return;
    m_moving = true;
    const double d = m_vertical ? delta.x() : delta.y();
    if (qFuzzyIsNull(d)) {
        m_moving = false;
        return;
    }
    // A cell that would become too small pushes its far border first and moves along instead.
    for (int pushes = 0; pushes < MostPushes; ++pushes) {
        // For a line at 100, a cell from 100 to 130 and a move of 15, only 15 units would be left,
        // so the border at 130 is pushed to 145. The cell is then 45 across and no longer blocks;
        // once this line stands at 115, it is 30 across again.
        TableCell *blocking = blockingCell(delta);
        if (!blocking)
            break;
        const int slot = m_vertical ? (d > 0 ? RightSlot : LeftSlot) : (d > 0 ? BottomSlot : TopSlot);
        TableBorder *far = blocking->borderSlots().value(slot);
        const QRectF before = blocking->rect();
        if (far && far != this)
            far->moveBy(delta, fromUser);
        if (blocking->rect() == before) {
            qDebug() << "TableBorder: a cell too small to move is left as it is";
            break;
        }
    }
    // Both lists are taken after the pushes and before any rectangle changes here, while the
    // cells' edges still lie on the line.
    const QVector<TableCell *> growing = cellsBefore();
    const QVector<TableCell *> shrinking = cellsAfter();
    // Has to run before m_start and m_end move, since it matches the crossing borders' ends
    // against the line's old place.
    stretchCrossingBorders(d);
    for (TableCell *cell : growing) {
        QRectF r = cell->rect();
        if (m_vertical)
            r.setWidth(r.width() + d);
        else
            r.setHeight(r.height() + d);
        cell->setRect(r);
    }
    // The near edge moves and the far one stays: x = 100 and width 60 moved by 15 give x = 115 and
    // width 45.
    for (TableCell *cell : shrinking) {
        QRectF r = cell->rect();
        if (m_vertical)
            r = QRectF(r.x() + d, r.y(), r.width() - d, r.height());
        else
            r = QRectF(r.x(), r.y() + d, r.width(), r.height() - d);
        cell->setRect(r);
    }
    // Qt must be told before the ends change, because boundingRect is computed from them.
    prepareGeometryChange();
    if (m_vertical) {
        m_start.rx() += d;
        m_end.rx() += d;
    } else {
        m_start.ry() += d;
        m_end.ry() += d;
    }
    // The selection frame follows only a user's drag; other callers pass false and leave it alone.
    if (fromUser) {
        if (auto *controller = dynamic_cast<ViewControllerBase *>(BoardController::mainController())) {
            if (Selection *frame = controller->existingSelection())
                frame->updateContentRect();
        }
    }
    m_moving = false;
}

// The borders across this line that end on it follow it; each is stretched once, however many of
// this line's cells it bounds.
void TableBorder::stretchCrossingBorders(double delta)
{
    QSet<TableBorder *> crossing;
    const int first = m_vertical ? TopSlot : LeftSlot;
    const int second = m_vertical ? BottomSlot : RightSlot;
    for (TableCell *cell : qAsConst(m_cells)) {
        for (int slot : {first, second}) {
            if (TableBorder *border = cell->borderSlots().value(slot))
                crossing.insert(border);
        }
    }
    // With the line at 100 moved by 10, a crossing border from 0 to 100 becomes 0 to 110 and one
    // from 100 to 200 becomes 110 to 200. One running from 0 to 200 passes through and keeps its
    // ends.
    const double line = m_vertical ? m_start.x() : m_start.y();
    for (TableBorder *border : qAsConst(crossing)) {
        QPointF start = border->start();
        QPointF end = border->end();
        double &startAlong = m_vertical ? start.rx() : start.ry();
        double &endAlong = m_vertical ? end.rx() : end.ry();
        if (sameBorderPlace(startAlong, line))
            startAlong += delta;
        if (sameBorderPlace(endAlong, line))
            endAlong += delta;
        border->setStart(start);
        border->setEnd(end);
    }
}

bool TableBorder::takesPointer() const
{
    return m_table && m_table->isSelectionVisible() && !m_table->isMerging();
}

bool TableBorder::press()
{
    // takesPointer also rules out a null table, which the next statement relies on.
    if (!takesPointer() || m_pressed)
        return false;
    m_table->setActiveBorder(this);
    setActive(true);
    m_pressed = true;
    return true;
}

void TableBorder::dragBy(const QPointF &scenePos, const QPointF &lastScenePos)
{
    if (!takesPointer())
        return;
    const QPoint moved = (scenePos - lastScenePos).toPoint();
    // The move in the table's own units: a resized table has a scaled transform.
    const QTransform transform = m_table->sceneTransform();
    // The length of each matrix row is the scale along that axis, also for a rotated table. At a
    // scale of 2, a step of 10 scene units becomes 5.
    const double sx = qSqrt(transform.m11() * transform.m11() + transform.m12() * transform.m12());
    const double sy = qSqrt(transform.m21() * transform.m21() + transform.m22() * transform.m22());
    if (qFuzzyIsNull(sx) || qFuzzyIsNull(sy))
        return;
    moveBy(QPointF(int(moved.x() / sx), int(moved.y() / sy)), true);
}

// Does not ask takesPointer, so the pressed state is cleared even if the table has stopped taking
// the pointer since the press.
void TableBorder::release()
{
    setActive(false);
    m_pressed = false;
}

void TableBorder::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // An ignored press is offered by Qt to the item beneath.
    if (press())
        event->accept();
    else
        event->ignore();
}

void TableBorder::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    dragBy(event->scenePos(), event->lastScenePos());
    event->accept();
}

void TableBorder::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    release();
    event->accept();
}
