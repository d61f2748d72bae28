/*
 * Keeps a cell's rectangle, its shading and its one content object, and turns them into a property
 * map and back. The content's own map is nested in the cell's as Base64 text; when it is read,
 * applyContent either updates the object already held or has the page make a new one and takes it
 * over. Both setRect and setTextItem end in layoutContent, which puts a text at the cell's corner
 * and scales anything else to fit. The cell owns its content and deletes it in its destructor.
 */
#include "objects/table/tablecell.h"

#include "app/services/codecs.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "objects/table/table.h"
#include "objects/table/tableborder.h"
#include "objects/table/tablecellitems.h"

#include <QDataStream>
#include <QDebug>
#include <QHash>
#include <QIODevice>

#include <cmath>

namespace {

// How deep contents may hold tables that hold contents: a map nesting itself ends here.
constexpr int maxContentDepth = 8;
// Shared by all cells, because nesting runs through other cells and not through one object; it
// counts the applyContent calls now making an object.
int contentDepth = 0;

// Beyond this a stored table coordinate is damage: no page reaches a million pixels.
constexpr double maxCoordinate = 1e6;

// contentMap is the reverse and must keep to the same container type and stream version. The order
// of a QHash is not fixed, so equal maps may give different texts.
QString encodeContent(const BProperties &map)
{
    QHash<QString, QString> hash;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        hash.insert(it.key(), it.value());
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(PropertyStreamVersion);
    stream << hash;
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

TableCell::TableCell(Table *table, const QRectF &rect, BObject *content, const QString &id)
    : BObject(id), QGraphicsItem(table), m_table(table), m_rect(rect)
{
    // The helper items must exist before setRect or setCellSelected is called, as both use them
    // without a null check.
    initialize();
    if (content)
        setTextItem(content, false);
}

// The copy remembers the same table but has no parent item, and its border slots are empty. The
// content is cloned, so each cell deletes its own.
TableCell::TableCell(const TableCell &other)
    : QObject(), BObject(other), QGraphicsItem(), m_table(other.m_table), m_rect(other.m_rect),
      m_shaded(other.m_shaded), m_selected(other.m_selected)
{
    initialize();
    if (other.m_content) {
        if (BObject *copy = other.m_content->clone()) {
            if (copy->graphicsItem() && other.m_content->graphicsItem())
                copy->graphicsItem()->setTransform(other.m_content->graphicsItem()->transform());
            setTextItem(copy, false);
        }
    }
}

TableCell::~TableCell()
{
    // Runs ahead of the QGraphicsItem base, whose destructor deletes the remaining child items.
    delete m_content;
}

void TableCell::setCellSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    m_background->update();
    m_shade->update();
}

void TableCell::setMenuButtonVisible(bool visible)
{
    m_menuButton->setVisible(visible);
}

bool TableCell::isDropHighlighted() const
{
    return m_background->isDropHighlighted();
}

BObject *TableCell::clone() const
{
    return new TableCell(*this);
}

// Can run again without making a second set of helper items, but it resets the flags and empties
// the border slots.
void TableCell::initialize()
{
    setGraphicsItem(this);
    setObjectType(ToolSelection::T_TABLECELL);
    setFlag(ItemIsSelectable, false);
    m_removed = false;
    m_editing = false;
    if (!m_background)
        m_background = new TableCellBackground(this);
    if (!m_shade)
        m_shade = new TableCellShade(this);
    if (!m_menuButton)
        m_menuButton = new TableCellContextMenu(this);
    m_menuButton->hide();
    setAcceptDrops(true);
    m_borders = QVector<TableBorder *>(4, nullptr);
}

BProperties TableCell::properties(int mode)
{
    // every map of a cell is whole: the table keeps it as one text
    clearKnownProperties();
    BProperties map = BObject::properties(mode);
    map.insert(Keys::Geometry, rectToString(m_rect));
    map.insert(Keys::IsShaded, m_shaded ? QStringLiteral("1") : QStringLiteral("0"));
    // A cell without content writes no content key, which setProperties reads as an order to drop
    // the content.
    if (m_content) {
        m_content->clearKnownProperties();
        map.insert(Keys::Content, encodeContent(m_content->properties(mode)));
    }
    return map;
}

bool TableCell::storedRect(const QString &value, QRect &rect)
{
    const QRectF stored = rectFromString(value);
    for (double coordinate : {stored.left(), stored.top(), stored.right(), stored.bottom()}) {
        // Written as a negated comparison so that NaN is refused too: any comparison with NaN is
        // false.
        if (!(std::abs(coordinate) <= maxCoordinate))
            return false;
    }
    if (stored.width() < 0 || stored.height() < 0)
        return false;
    // The limits checked above keep the rounding within the range of int. On a refusal rect is
    // left untouched.
    rect = stored.toRect();
    return true;
}

BProperties TableCell::contentMap(const QString &value)
{
    QByteArray bytes = QByteArray::fromBase64(value.toLatin1());
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(PropertyStreamVersion);
    QHash<QString, QString> hash;
    stream >> hash;
    // Cut-off or damaged data gives an empty map; having no id, it makes applyContent leave the
    // content as it is.
    if (stream.status() != QDataStream::Ok)
        return BProperties();
    BProperties map;
    for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Missing geometry or shading leaves the present value, while missing content deletes the content.
// The rectangle is set first, so that new content is laid out in it.
void TableCell::setProperties(const BProperties &map)
{
    BObject::setProperties(map);
    auto geometry = map.constFind(Keys::Geometry);
    QRect stored;
    if (geometry != map.constEnd()) {
        if (storedRect(geometry.value(), stored))
            setRect(QRectF(stored));
        else
            qWarning() << "TableCell:" << objectId() << "geometry out of reach; the cell keeps" << m_rect;
    }
    auto shaded = map.constFind(Keys::IsShaded);
    // Read before the content, because applyContent hides a newly made object in a shaded cell.
    if (shaded != map.constEnd())
        m_shaded = shaded.value().toInt() != 0;
    auto content = map.constFind(Keys::Content);
    if (content == map.constEnd()) {
        // a cell written without content has none
        forgetContent();
    } else {
        applyContent(contentMap(content.value()));
    }
    update();
}

void TableCell::applyContent(const BProperties &map)
{
    const QString id = map.value(Keys::ObjectId);
    if (id.isEmpty() || map.value(Keys::ObjectType) == ToolSelection::toolName(ToolSelection::T_TABLECELL))
        return; // a map that names only the cell: the content stays as it is
    BProperties own = map;
    own.remove(Keys::ParentItemId); // the cell places its content itself
    // The same id means the same object: it is updated in place and laid out again, as its new
    // properties may have changed its size or transform.
    if (m_content && m_content->objectId() == id) {
        m_content->setProperties(own);
        layoutContent();
        return;
    }
    // A new object needs a page and an id that is not yet in use there, nor the cell's or its
    // table's own. Depths 0 to 7 pass, so a ninth nested level is refused. On a refusal the former
    // content stays.
    auto *page = dynamic_cast<BPage *>(scene());
    if (!page || contentDepth >= maxContentDepth || page->findObject(id, true) || id == objectId() ||
        (m_table && id == m_table->objectId())) {
        qWarning() << "TableCell: content" << id << "of cell" << objectId()
                   << "cannot be made here, left out";
        return;
    }
    ++contentDepth;
    BObject *made = page->applyObjectProperties(own);
    --contentDepth;
    if (!made)
        return;
    page->takeObject(made);
    // The old content is deleted only once the new object exists, so a failed attempt leaves the
    // cell as it was.
    delete m_content;
    m_content = nullptr;
    setTextItem(made, false);
    if (made->graphicsItem())
        made->graphicsItem()->setVisible(!m_shaded);
}

void TableCell::setRect(const QRectF &rect)
{
    // Must come before m_rect changes, since boundingRect returns it.
    prepareGeometryChange();
    m_rect = rect;
    m_background->setRect(rect);
    m_shade->setRect(rect);
    // The menu button sits in the top right corner: for x = 100 and width 80 it spans 164 to 180.
    m_menuButton->setRect(QRectF(rect.x() + rect.width() - 16, rect.y(), 16, 8));
    layoutContent();
}

// The former content goes with the reference: left in the cell it would still show there.
void TableCell::forgetContent()
{
    BObject *content = m_content;
    // Emptied before the delete, so nothing that runs during the destruction finds the dying
    // object through the cell.
    m_content = nullptr;
    delete content;
}

void TableCell::setTextItem(BObject *content, bool deleteOld)
{
    // Handing in the object already held must not delete it. With deleteOld false, the caller
    // answers for the former content.
    if (deleteOld && content != m_content)
        delete m_content;
    m_content = content;
    if (!content)
        return;
    content->setParentObject(this);
    if (QGraphicsItem *item = content->graphicsItem()) {
        item->setFlag(ItemIsSelectable, false);
        item->setParentItem(this);
        item->setZValue(2);
    }
    layoutContent();
}

// Sets only the cell's side; the table's list of cells is not touched here.
void TableCell::setTable(Table *table, bool notify)
{
    m_table = table;
    setParentItem(table);
    if (notify && table)
        table->cellsChanged();
}

void TableCell::layoutContent()
{
    QGraphicsItem *item = m_content ? m_content->graphicsItem() : nullptr;
    if (!item)
        return;
    if (m_content->objectType() == ToolSelection::T_TEXT) {
        if (m_editing)
            return;
        item->setTransform(QTransform::fromTranslate(m_rect.x(), m_rect.y()));
        // The width comes before growToFitText, since it decides how the text wraps and so how
        // tall it gets.
        if (auto *text = dynamic_cast<BText *>(m_content))
            text->setTextWidth(m_rect.width());
        growToFitText();
        return;
    }
    // anything else is fitted into the cell with a margin of five, keeping its proportions
    const QRect bounds = item->boundingRect().toRect();
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    // The height decides first, then the width if that is too wide. In a cell of 200 by 100,
    // bounds of 200 by 50 give 1.8, hence 360 across where 190 is allowed, so the scale becomes
    // 190 / 200 = 0.95.
    double scale = (m_rect.height() - 10) / bounds.height();
    if (bounds.width() * scale > m_rect.width() - 10)
        scale = (m_rect.width() - 10) / bounds.width();
    QTransform transform;
    // QTransform applies the last step first: the content's centre goes to the origin, is scaled
    // there and then moves to the cell's centre.
    transform.translate(m_rect.x() + m_rect.width() * 0.5, m_rect.y() + m_rect.height() * 0.5);
    transform.scale(scale, scale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    item->setTransform(transform);
}
