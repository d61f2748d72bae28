/*
 * Shows a stretchable rectangle over the table while cells are merged. start() puts it on one
 * cell; a dragged handle then reports its id and distance to iconMoved(), which resizes the
 * rectangle, moves the icons along and tells the table to update the merge. setValid() decides
 * whether the accept icon can be seen, and releasing accept or cancel passes the decision to the
 * table.
 */
#include "objects/table/tablecellselector.h"

#include "objects/table/controlicon.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"

#include <QPainter>

namespace {
constexpr int IconSize = 24;
// The order has to follow LeftHandle to DownHandle, since the constructor uses one index for both
// the picture and the id.
const char *const HandlePixmaps[] = {":/icons/icons/SessionTools/PresentationTools/Table/mergeLeft.png",
                                     ":/icons/icons/SessionTools/PresentationTools/Table/mergeUp.png",
                                     ":/icons/icons/SessionTools/PresentationTools/Table/mergeRight.png",
                                     ":/icons/icons/SessionTools/PresentationTools/Table/mergeDown.png"};
} // namespace

// Until start() is called, the selection and the origin are the whole table's geometry and there
// is no origin cell.
TableCellSelector::TableCellSelector(Table *table)
    : QGraphicsItem(table), m_selection(table->geometry()), m_origin(table->geometry()), m_table(table)
{
    setZValue(999);
    const QRect iconRect(0, 0, IconSize, IconSize);
    for (int i = 0; i < 4; ++i) {
        auto *handle = new ControlIcon(LeftHandle + i, this, QLatin1String(HandlePixmaps[i]), iconRect);
        connect(handle, &ControlIcon::moved, this, &TableCellSelector::iconMoved);
        handle->setOpacity(0.75);
        m_handles.append(handle);
    }
    m_accept =
        new ControlIcon(AcceptIcon, this, QStringLiteral(":/icons/icons/Settings/Accept.png"), iconRect);
    m_cancel =
        new ControlIcon(CancelIcon, this, QStringLiteral(":/icons/icons/Settings/Remove.png"), iconRect);
    // the two pictures are white, drawn for dark panels; on the page they stand on plates
    m_accept->setPlate(QColor(40, 160, 80));
    m_cancel->setPlate(QColor(200, 50, 50));
    connect(m_accept, &ControlIcon::released, this, &TableCellSelector::iconReleased);
    connect(m_cancel, &ControlIcon::released, this, &TableCellSelector::iconReleased);
    layoutIcons();
}

// The icons are child items; Qt deletes them with the selector.
TableCellSelector::~TableCellSelector() = default;

void TableCellSelector::start(TableCell *cell)
{
    prepareGeometryChange();
    // Handle moves change only m_selection; m_origin stays on the starting cell as the limit that
    // iconMoved() checks against.
    m_selection = m_origin = m_merged = cell->rect();
    m_originCell = cell;
    // One cell tiles its own rectangle.
    setValid(true);
    layoutIcons();
}

QRectF TableCellSelector::boundingRect() const
{
    // The icons stand in a ring one icon wide around the selection, so the margin of 24 on each
    // side takes them in.
    return m_selection.adjusted(-IconSize, -IconSize, IconSize, IconSize);
}

void TableCellSelector::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setOpacity(0.2);
    painter->fillRect(m_selection, Qt::green);
    painter->setOpacity(1);
}

ControlIcon *TableCellSelector::icon(int id) const
{
    // Ids start at 1 and the list at 0, so DownHandle (4) is found at index 3.
    if (id >= LeftHandle && id <= DownHandle)
        return m_handles.at(id - LeftHandle);
    if (id == AcceptIcon)
        return m_accept;
    if (id == CancelIcon)
        return m_cancel;
    return nullptr;
}

ControlIcon *TableCellSelector::iconAt(const QPointF &point) const
{
    // Works because the ids run without gaps from 1 to 6, so icon() never returns null here. A
    // hidden accept icon is passed over and cannot be hit.
    for (int id = LeftHandle; id <= CancelIcon; ++id) {
        ControlIcon *control = icon(id);
        if (control->isVisible() && QRectF(control->rect()).contains(point))
            return control;
    }
    return nullptr;
}

void TableCellSelector::setValid(bool valid)
{
    m_valid = valid;
    m_accept->setVisible(valid);
}

void TableCellSelector::iconPressed(int id)
{
    Q_UNUSED(id)
}

void TableCellSelector::iconReleased(int id)
{
    if (id == AcceptIcon)
        m_table->applyMergeCell();
    else if (id == CancelIcon)
        m_table->cancelMergeCell();
}

// An edge cannot start to shrink once it has reached the origin cell's edge.
void TableCellSelector::iconMoved(int id, QPoint delta)
{
    const double dx = delta.x();
    const double dy = delta.y();
    QRectF r = m_selection;
    const QRectF &o = m_origin;
    switch (id) {
    case LeftHandle:
        // Outward moves always pass; inward ones pass only while the edge still lies outside the
        // origin cell. What is added to x is taken off the width, so the opposite edge stays put:
        // x 80 and width 100 moved by -10 become 70 and 110, with the right edge still at 180.
        if (dx <= 0 || r.x() < o.x())
            r = QRectF(r.x() + dx, r.y(), r.width() - dx, r.height());
        break;
    case UpHandle:
        if (dy <= 0 || r.y() < o.y())
            r = QRectF(r.x(), r.y() + dy, r.width(), r.height() - dy);
        break;
    case RightHandle:
        // The left edge is fixed here, so the width alone changes; outward is now the positive
        // direction.
        if (dx >= 0 || o.x() + o.width() < r.x() + r.width())
            r.setWidth(r.width() + dx);
        break;
    case DownHandle:
        if (dy >= 0 || o.y() + o.height() < r.y() + r.height())
            r.setHeight(r.height() + dy);
        break;
    default:
        return;
    }
    // boundingRect() is derived from m_selection, so the scene must be warned before the
    // assignment. The table is called after it, so that selection() already returns the new
    // rectangle.
    prepareGeometryChange();
    m_selection = r;
    layoutIcons();
    m_table->updateMergeSelection();
    update();
}

void TableCellSelector::layoutIcons()
{
    const double x = m_selection.x();
    const double y = m_selection.y();
    const double w = m_selection.width();
    const double h = m_selection.height();
    const int half = IconSize / 2;
    // For a selection at (100, 100) sized 200 by 50, the left handle goes to (76, 113) and the
    // upper one to (188, 76): outside the edge and centred along it.
    m_handles.at(0)->moveTo(int(x - IconSize), int(y + h / 2 - half));
    m_handles.at(1)->moveTo(int(x + w / 2 - half), int(y - IconSize));
    m_handles.at(2)->moveTo(int(x + w), int(y + h / 2 - half));
    m_handles.at(3)->moveTo(int(x + w / 2 - half), int(y + h));
    m_accept->moveTo(int(x + w), int(y - IconSize));
    m_cancel->moveTo(int(x - IconSize), int(y - IconSize));
}
