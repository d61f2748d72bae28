/*
 * Keeps a table as a list of cells it owns and works out the border lines from their edges. Cells
 * come from the constructors, from setCells or from a property map; after each of these the
 * borders are deleted and found again, because borders and cells point at each other. For storage,
 * properties writes every cell's map into one stream, and readCells matches the maps to the
 * present cells by object id. The outline follows the child items, while m_geometry holds the size
 * that is stored.
 */
#include "objects/table/table.h"

#include "app/services/codecs.h"
#include "board/selection.h"
#include "board/viewcontrollerbase.h"
#include "document/bpage.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "objects/table/tableborder.h"
#include "objects/table/tablecell.h"
#include "objects/table/tablecellselector.h"

#include <QDataStream>
#include <QDebug>
#include <QPainter>
#include <QSet>

namespace {

// The table is made without cells but with its id from the map; its cells come from the map's
// content once setProperties reads it.
const ObjectRegistry::Registration tableKind(ToolSelection::T_TABLE, [](BPage *page, const BProperties &map) {
    return page->addAndApply(new Table(QVector<TableCell *>(), map.value(Keys::ObjectId)), map);
});

// The board makes a new table of the size last chosen in the table dialog at the rectangle's corner.
const ObjectRegistry::CreatorRegistration tableMaker(ToolSelection::T_TABLE, [](const QRectF &rect,
                                                                                ToolSelection *) {
    return static_cast<BObject *>(new Table(rect.topLeft(), QString()));
});

bool same(double a, double b)
{
    // Edges up to one unit apart count as one line: 100 and 101 match, 100 and 101.5 do not.
    return qAbs(a - b) <= 1.0;
}

bool same(const QPointF &a, const QPointF &b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y());
}

} // namespace

Table::Table() : BObject(QString())
{
    initialize();
}

Table::Table(const QVector<TableCell *> &cells, const QString &id) : BObject(id)
{
    initialize();
    setCells(cells, false);
}

Table::Table(const QPointF &position, const QString &id) : BObject(id)
{
    initialize();
    const QPair<int, int> size = ToolSelection::instance()->tableSize();
    // the dialog offers 1 to 99 of each
    const int rows = qBound(1, size.first, 99);
    const int columns = qBound(1, size.second, 99);
    // The transform alone places the table; its cells are laid out from (0, 0) in the table's own
    // coordinates.
    setTransform(QTransform::fromTranslate(position.x(), position.y()));
    // Three rows and four columns make a table 400 wide and 90 high.
    m_geometry = QRect(0, 0, 100 * columns, 30 * rows);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r)
            m_cells.append(new TableCell(this, QRectF(100 * c, 30 * r, 100, 30), nullptr, QString()));
    }
    rebuildBorders();
}

Table::Table(const Table &other) : QObject(), BObject(other), QGraphicsItem()
{
    initialize();
    QVector<TableCell *> copies;
    for (const TableCell *cell : other.m_cells)
        copies.append(static_cast<TableCell *>(cell->clone()));
    // Only the cells are cloned: setCells binds them to this table and finds new borders for them,
    // so no border is shared with the other table.
    setCells(copies, false);
    m_geometry = other.boundingRect().toRect();
}

Table::~Table()
{
    // All of these go while the table's members still exist; the base class would delete leftover
    // child items only after that. Borders point at cells, so they go before them. Deleting a null
    // selector does nothing.
    delete m_selector.data();
    qDeleteAll(m_borders);
    qDeleteAll(m_cells);
}

BObject *Table::clone() const
{
    return new Table(*this);
}

void Table::initialize()
{
    setGraphicsItem(this);
    setObjectType(ToolSelection::T_TABLE);
    m_activeBorder.clear();
    m_selector.clear();
    m_merging = false;
    m_borderDragged = false;
    setHasChildObjects(true);
    setAcceptHoverEvents(true);
}

// Each cell is followed by its content and then by the content's own children, so the list keeps
// the order of the cells.
BObjectList Table::childObjects() const
{
    BObjectList list;
    for (TableCell *cell : m_cells) {
        list.append(cell);
        if (BObject *content = cell->textItem()) {
            list.append(content);
            if (content->hasChildObjects())
                list += content->childObjects();
        }
    }
    return list;
}

BProperties Table::properties(int mode)
{
    qDebug() << ">>>>READING TABLE PROPERTIES";
    BProperties map = BObject::properties(mode);
    // The layout is a count followed by one string per cell; readCells depends on that order.
    const QString content = encodeStream([&](QDataStream &stream) {
        stream << qint32(m_cells.size());
        for (TableCell *cell : m_cells)
            stream << propertiesToString(cell->properties(mode), 0);
    });
    putProperty(Keys::Content, content, map);
    putProperty(Keys::Geometry, rectToString(QRectF(m_geometry)), map);
    return map;
}

void Table::setProperties(const BProperties &map)
{
    qDebug() << ">>>>SETTING TABLE PROPERTIES";
    // Cells an undo step or a classroom update replaces cannot stay under a merge in progress.
    if (m_merging)
        cancelMergeCell();
    BObject::setProperties(map);
    auto geometry = map.constFind(Keys::Geometry);
    QRect stored;
    if (geometry != map.constEnd()) {
        if (TableCell::storedRect(geometry.value(), stored))
            m_geometry = stored;
        else
            qWarning() << "Table:" << objectId() << "geometry out of reach; the table keeps" << m_geometry;
    }
    // a map of changes that leaves the cells out leaves them as they are
    auto content = map.constFind(Keys::Content);
    if (content != map.constEnd())
        readCells(content.value());
    // This runs even when the map has no content. After readCells it is needed, as the old borders
    // may still point at removed cells.
    rebuildBorders();
    update();
}

// Updates cells whose id is known, adds those whose id is new, and removes the ones not named, but
// the removal happens only after the stream was read without error.
void Table::readCells(const QString &content)
{
    QByteArray bytes = base64StringToByteArray(content);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    // The layout of a QDataStream depends on its version, so this has to match the one used for
    // writing.
    stream.setVersion(PropertyStreamVersion);
    qint32 count = 0;
    stream >> count;
    // A table always has a cell: content that names none is damaged, and would empty the table.
    if (stream.status() != QDataStream::Ok || count <= 0) {
        qWarning() << "Table:" << objectId() << "content names no cells; the" << m_cells.size()
                   << "cells are kept";
        return;
    }
    if (count > maxCells)
        qWarning() << "Table:" << objectId() << "content names" << count << "cells; the first" << maxCells
                   << "are read";
    QSet<QString> read;
    for (int i = 0; i < qMin(count, qint32(maxCells)); ++i) {
        QString text;
        stream >> text;
        if (stream.status() != QDataStream::Ok)
            break;
        const BProperties cellMap = propertiesFromString(text);
        const QString id = cellMap.value(Keys::ObjectId);
        // A cell without an id cannot be matched, and of two with the same id the first wins.
        if (id.isEmpty() || read.contains(id))
            continue;
        read.insert(id);
        TableCell *cell = nullptr;
        for (TableCell *each : qAsConst(m_cells)) {
            if (each->objectId() == id) {
                cell = each;
                break;
            }
        }
        if (!cell) {
            // The new cell starts with an empty rectangle and then takes its map in the same way
            // as a matched one.
            cell = new TableCell(this, QRectF(), nullptr, id);
            m_cells.append(cell);
        }
        cell->setProperties(cellMap);
    }
    // Cut short, the content does not say which cells are gone: the ones not read stay.
    if (stream.status() != QDataStream::Ok) {
        qWarning() << "Table:" << objectId() << "content cut short after" << read.size()
                   << "cells; the other cells are kept";
        return;
    }
    // Going backwards keeps the remaining indices valid: removing cell 3 of 5 shifts only cell 4,
    // which has been checked already.
    for (int i = m_cells.size() - 1; i >= 0; --i) {
        TableCell *cell = m_cells.at(i);
        if (read.contains(cell->objectId()))
            continue;
        m_cells.remove(i);
        cell->setParentItem(nullptr);
        if (cell->scene())
            cell->scene()->removeItem(cell);
        // The borders point at this cell until setProperties rebuilds them, so it leaves the scene
        // now but is deleted only later, from the event loop.
        cell->deleteLater();
    }
}

QRectF Table::boundingRect() const
{
    // Since this follows the child items, code that changes cells or borders calls
    // prepareGeometryChange first.
    return childrenBoundingRect();
}

void Table::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // the cells and borders are items of their own and paint themselves over this
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
}

bool Table::isSelectionVisible() const
{
    auto *controller = dynamic_cast<ViewControllerBase *>(BoardController::mainController());
    Selection *frame = controller ? controller->existingSelection() : nullptr;
    // No controller or no selection frame counts as not visible.
    return frame && frame->isVisible();
}

bool Table::isDragInProgress() const
{
    // while merging, the pointer drags the selector's handles, never the table
    if (m_merging)
        return true;
    for (const TableBorder *border : m_borders) {
        if (border->isPressed())
            return true;
    }
    return false;
}

bool Table::noCellMenuOpen() const
{
    for (const TableCell *cell : m_cells) {
        if (!cell->noMenuOpen())
            return false;
    }
    return true;
}

TableBorder *Table::borderAt(const QPointF &scenePoint) const
{
    // The point is mapped into each border's own coordinates; where borders cross, the first in
    // the list wins.
    for (TableBorder *border : m_borders) {
        if (border->boundingRect().contains(border->mapFromScene(scenePoint)))
            return border;
    }
    return nullptr;
}

void Table::setActiveBorder(TableBorder *border)
{
    // Only the previous border is switched off here; the new one is merely remembered. The pointer
    // turns null by itself when rebuildBorders deletes the border.
    if (m_activeBorder && m_activeBorder != border)
        m_activeBorder->setActive(false);
    m_activeBorder = border;
}

void Table::setCells(const QVector<TableCell *> &cells, bool normalise)
{
    prepareGeometryChange();
    // Cells that are in both lists survive, so a caller can pass the present cells with some added
    // or left out; those left out are deleted here. The list must not contain null.
    for (TableCell *cell : qAsConst(m_cells)) {
        if (!cells.contains(cell))
            delete cell;
    }
    m_cells = cells;
    for (TableCell *cell : qAsConst(m_cells))
        cell->setTable(this, false);
    // Normalising moves the cells, so it has to come before the borders are found from their
    // edges.
    fitToCells(normalise);
    rebuildBorders();
    for (TableCell *cell : qAsConst(m_cells))
        cell->setRect(cell->rect()); // lays the content out again
}

void Table::fitToCells(bool normalise)
{
    if (m_cells.isEmpty())
        return;
    // The limits start at the opposite ends of the int range, so the first cell replaces all four.
    double minX = 2147483647.0, minY = 2147483647.0;
    double maxX = -2147483648.0, maxY = -2147483648.0;
    for (const TableCell *cell : qAsConst(m_cells)) {
        const QRectF rect = cell->rect();
        minX = qMin(minX, rect.x());
        minY = qMin(minY, rect.y());
        maxX = qMax(maxX, rect.x() + rect.width());
        maxY = qMax(maxY, rect.y() + rect.height());
    }
    // Cells spanning (50, 30) to (250, 90) give a size of 200 by 60. Normalising then shifts them
    // by (-50, -30) and puts the table at (50, 30).
    m_geometry = QRect(0, 0, int(maxX - minX), int(maxY - minY));
    if (!normalise)
        return;
    const QPointF shift(int(-minX), int(-minY));
    for (TableCell *cell : qAsConst(m_cells))
        cell->setRect(cell->rect().translated(shift));
    // This replaces the earlier transform instead of adding to it, so the cells must come in the
    // coordinates of the table's parent to stay in place.
    setTransform(QTransform::fromTranslate(minX, minY));
}

void Table::rebuildBorders()
{
    // The slots point at borders about to be deleted, and an empty slot is how the loop below
    // recognises an edge that still needs one.
    for (TableCell *cell : qAsConst(m_cells))
        cell->borderSlots().fill(nullptr);
    // Old borders go even when no cell is left: they name the cells they bounded.
    prepareGeometryChange();
    qDeleteAll(m_borders);
    m_borders.clear();
    if (m_cells.isEmpty())
        return;
    for (TableCell *cell : qAsConst(m_cells)) {
        const QRectF r = cell->rect();
        // The order gives the slot numbers: 0 left, 1 top, 2 right, 3 bottom. Each pair runs
        // downwards or to the right, which growBorder relies on when it compares starts and ends.
        const QPointF corners[4][2] = {{r.topLeft(), r.bottomLeft()},
                                       {r.topLeft(), r.topRight()},
                                       {r.topRight(), r.bottomRight()},
                                       {r.bottomLeft(), r.bottomRight()}};
        for (int slot = 0; slot < 4; ++slot) {
            // An earlier border may have taken this edge while growing. Two equal cells side by
            // side get 5 borders instead of 8: the top and bottom lines run across both, and the
            // middle one is shared.
            if (cell->borderSlots().at(slot))
                continue;
            auto *border = new TableBorder(this, slot == 0 || slot == 2, corners[slot][0], corners[slot][1]);
            cell->borderSlots()[slot] = border;
            border->cells().append(cell);
            growBorder(border);
            m_borders.append(border);
        }
    }
}

// Extends the border over cell edges that continue its line at either end, and attaches cells that
// lie along it.
void Table::growBorder(TableBorder *border)
{
    const bool vertical = border->isVertical();
    // slots along the line: near and far edge of a cell, seen across it
    const int nearSlot = vertical ? 0 : 1;
    const int farSlot = vertical ? 2 : 3;
    const auto attach = [&](TableCell *cell, int slot) {
        cell->borderSlots()[slot] = border;
        // A cell can meet the same border with two sides, but it is listed once.
        if (!border->cells().contains(cell))
            border->cells().append(cell);
    };
    bool grown = true;
    while (grown) {
        grown = false;
        for (TableCell *cell : qAsConst(m_cells)) {
            const QRectF r = cell->rect();
            // the edge of the cell on its near and far side, from its start to its end
            const QPointF nearStart = r.topLeft();
            const QPointF nearEnd = vertical ? r.bottomLeft() : r.topRight();
            const QPointF farStart = vertical ? r.topRight() : r.bottomLeft();
            const QPointF farEnd = r.bottomRight();
            // each side of a cell joins a border once, so a cell without extent cannot grow it forever
            const bool nearFree = cell->borderSlots().at(nearSlot) != border;
            const bool farFree = cell->borderSlots().at(farSlot) != border;
            // A border from (100, 0) to (100, 30) meets a cell whose left edge runs from (100, 30)
            // to (100, 60), so its end moves to (100, 60).
            if (nearFree && same(nearStart, border->end())) {
                border->setEnd(nearEnd);
                attach(cell, nearSlot);
            } else if (nearFree && same(nearEnd, border->start())) {
                border->setStart(nearStart);
                attach(cell, nearSlot);
            } else if (farFree && same(farStart, border->end())) {
                border->setEnd(farEnd);
                attach(cell, farSlot);
            } else if (farFree && same(farEnd, border->start())) {
                border->setStart(farStart);
                attach(cell, farSlot);
            } else {
                const double line = vertical ? border->start().x() : border->start().y();
                const double from = vertical ? border->start().y() : border->start().x();
                const double to = vertical ? border->end().y() : border->end().x();
                const double low = vertical ? r.top() : r.left();
                const double high = vertical ? r.bottom() : r.right();
                // A cell beside the line joins without lengthening it, but only if its edge fits
                // within the span. Against a border from 0 to 30, an edge from 0 to 60 has to wait
                // until the border has grown to 60.
                const bool within = low >= from - 1.0 && high <= to + 1.0;
                if (!cell->borderSlots().at(nearSlot) && within && same(vertical ? r.left() : r.top(), line))
                    attach(cell, nearSlot);
                if (!cell->borderSlots().at(farSlot) && within &&
                    same(vertical ? r.right() : r.bottom(), line))
                    attach(cell, farSlot);
                continue;
            }
            // After each growth the scan starts again, as the longer line may now reach cells
            // already passed. The last scan, which grows nothing, therefore tests every cell
            // against the full length.
            grown = true;
            break;
        }
    }
}

void Table::cellsChanged()
{
    // Without a controller the change is not announced.
    if (auto *controller = dynamic_cast<ViewControllerBase *>(BoardController::mainController()))
        controller->requestObjectPropertiesChanged(this);
}
