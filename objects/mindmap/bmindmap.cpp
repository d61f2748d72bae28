/*
 * Implements a mind map node whose look comes from a record held by pointer. Stored or received
 * properties are read into that record, values out of range are clamped, and the size, pen and
 * brush are then derived from it; properties() writes the same record back as text. The colour and
 * stroke setters change the record and the object's pen or brush together, and do nothing until a
 * record exists. The notify methods turn calls from the board into signals, which MindMap connects
 * to its slots to move lines, remove subtrees, fold and select.
 */
#include "objects/mindmap/bmindmap.h"

#include "document/bpage.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "objects/mindmap/mindmapkeys.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <QVariant>

#include <cmath>

namespace {

namespace K = MindMapKeys;

// What a stored or received node may ask for; beyond it a value is brought back into range.
constexpr int MostPenSize = 100;
constexpr double SmallestFontSize = 1;
constexpr double LargestFontSize = 400;
constexpr int MostChildren = 1000;

// Ties the node type to a factory that creates the node under its stored id, puts it on the page
// and only then applies the properties.
const ObjectRegistry::Registration nodeKind(ToolSelection::T_MINDMAP_NODE,
                                            [](BPage *page, const BProperties &map) {
                                                auto *node = new BMindMap(map.value(Keys::ObjectId));
                                                page->addObject(node);
                                                node->setProperties(map);
                                                // The cast fixes the lambda's return type to the
                                                // base pointer; BObject is not the first base, so
                                                // the address may differ from the node's.
                                                return static_cast<BObject *>(node);
                                            });

// Gives #rrggbb without alpha; the fill is written separately with HexArgb.
QString colorText(const QColor &color)
{
    return color.name();
}

// The font as the node's map writes it, every field of it set. A font that leaves its size unset
// ("Arial" alone) is drawn at the size of the view it lands in, but written, and read back, at
// the default 12 points: the node would change as it comes back.
QFont writtenFont(const QFont &font)
{
    // Sends the font through its own text form, so that what is measured and drawn now equals what
    // a later read gives. A text that cannot be parsed leaves the font as it came.
    QFont written;
    if (!written.fromString(font.toString()))
        return font;
    return written;
}

} // namespace

BMindMap::BMindMap(const QString &id) : QObject(), BObject(id), QGraphicsItem()
{
    setObjectType(ToolSelection::T_MINDMAP_NODE);
    initialize();
}

// QObject and QGraphicsItem cannot be copied and start afresh; the mind map id stays empty.
BMindMap::BMindMap(const BMindMap &other) : QObject(), BObject(other), QGraphicsItem()
{
    setObjectType(ToolSelection::T_MINDMAP_NODE);
    initialize();
    if (!other.m_record)
        return;
    // The copy's record is its own: the source's may go with the source.
    auto record = MindMapNodeRecord::create(*other.m_record);
    record->id = objectId();
    record->parentId.clear();
    record->connections.clear();
    // Comes last, once the new id is set and the links are cleared, and derives size, pen and
    // brush from the copied record.
    setNodeData(record);
}

BMindMap::~BMindMap() = default;

void BMindMap::initialize()
{
    setGraphicsItem(this);
    m_expanded = true;
}

BObject *BMindMap::clone() const
{
    return new BMindMap(*this);
}

void BMindMap::penChanged(const QPen &oldPen)
{
    Q_UNUSED(oldPen)
}

// Takes over the record by pointer without copying it, so the font rewrite here and the clamping
// of the pen width are visible to whoever else holds it. A null record leaves the size and colours
// as they were.
void BMindMap::setNodeData(const MindMapNodeRecord &record)
{
    m_record = record;
    if (!m_record)
        return;
    m_record->font = writtenFont(m_record->font);
    updateSize();
    // These setters get the record's own values back in order to bring the object's pen and brush
    // into line with it.
    setStrokeWidth(m_record->penSize);
    setStrokeColor(m_record->penColor);
    setFillColor(m_record->fillColor);
}

void BMindMap::updateSize()
{
    if (!m_record)
        return;
    const QFontMetrics metrics(m_record->font);
    // One and a half line heights serve both as the node's height and as the room beside the
    // title. A line height of 20 gives 30: a title 150 pixels wide makes 180 x 70, one of 60
    // pixels falls back to 130 x 70.
    const int padding = int(metrics.height() * 1.5);
    const double width = padding + metrics.horizontalAdvance(m_record->title);
    const QSizeF size(width > MinimumWidth ? width : MinimumWidth,
                      padding > MinimumHeight ? padding : MinimumHeight);
    // The size starts at -1 x -1, so the first measurement always counts as a change.
    if (size == m_size)
        return;
    // Must come before m_size changes: boundingRect() reads it, and the scene has to learn of the
    // change while the old rectangle still holds.
    prepareGeometryChange();
    m_size = size;
}

void BMindMap::setFillColor(const QColor &color)
{
    qDebug() << "BMindMap::setFillColor" << color;
    if (!m_record)
        return;
    m_record->fillColor = color;
    QBrush fill = brush();
    fill.setColor(color);
    setBrush(fill);
    update();
}

void BMindMap::setFillOpacity(double alpha)
{
    qDebug() << "BMindMap::setFillOpacity" << alpha;
    // NaN has no place in the 0 to 255 range, so a non-finite alpha is dropped before the clamp.
    if (!m_record || !std::isfinite(alpha))
        return;
    // Changes only the alpha, truncated to a whole number, and lets setFillColor update record,
    // brush and view: 127.6 becomes 127, 300 becomes 255.
    QColor color = m_record->fillColor;
    color.setAlpha(int(qBound(0.0, alpha, 255.0)));
    setFillColor(color);
}

void BMindMap::setStrokeColor(const QColor &color)
{
    qDebug() << "BMindMap::setStrokeColor" << color;
    if (!m_record)
        return;
    m_record->penColor = color;
    QPen stroke = pen();
    stroke.setColor(color);
    setPen(stroke);
    update();
}

void BMindMap::setStrokeWidth(int width)
{
    qDebug() << "BMindMap::setStrokeWidth" << width;
    if (!m_record)
        return;
    // Clamped before it is stored, so record and pen agree: 250 becomes 100, -3 becomes 0.
    m_record->penSize = qBound(0, width, MostPenSize);
    QPen stroke = pen();
    stroke.setWidth(m_record->penSize);
    setPen(stroke);
    update();
}

void BMindMap::notifyMoved()
{
    emit itemMoved();
}

void BMindMap::notifyRemoved()
{
    // The receiver needs the parent and child ids to find the lines and the subtree; without a
    // record both are empty.
    emit itemRemoved(objectId(), m_record ? m_record->parentId : QString(),
                     m_record ? m_record->connections : QStringList());
}

void BMindMap::notifyTapped()
{
    // MindMap connects this signal to toggleNode, so a tap folds or unfolds the subtree.
    emit doubleClicked();
}

void BMindMap::notifySelectAll(Selection *frame)
{
    emit selectAllNodes(QPointer<Selection>(frame));
}

BProperties BMindMap::properties(int mode)
{
    BProperties map = BObject::properties(mode);
    putProperty(K::MindMapId, m_mindMapId, map);
    if (!m_record)
        return map;
    const MindMapNodeData &record = *m_record;
    putProperty(K::Id, record.id, map);
    putProperty(K::Title, record.title, map);
    putProperty(K::Note, record.note, map);
    putProperty(K::Connections, record.connections.join(Keys::Separator), map);
    // Six significant digits: 123.456789 is written as 123.457.
    putProperty(K::Angle, QString::number(record.angle, 'g', 6), map);
    putProperty(K::ParentId, record.parentId, map);
    putProperty(K::PenColor, colorText(record.penColor), map);
    putProperty(K::PenSize, QString::number(record.penSize), map);
    // With its alpha: a translucent fill stays translucent once stored or sent.
    putProperty(K::FillColor, record.fillColor.name(QColor::HexArgb), map);
    putProperty(K::Font, QVariant(record.font).toString(), map);
    putProperty(K::FontColor, colorText(record.fontColor), map);
    return map;
}

void BMindMap::setProperties(const BProperties &map)
{
    // readRecordKeys and the lines after it dereference the record, so a node that has none gets
    // one first.
    if (!m_record)
        m_record = MindMapNodeRecord::create();
    BObject::setProperties(map);
    readRecordKeys(map);
    // Follows the reading, since title and font decide the size. The setters come after the base
    // call too, so the record has the last word on pen and brush.
    updateSize();
    setStrokeWidth(m_record->penSize);
    setStrokeColor(m_record->penColor);
    setFillColor(m_record->fillColor);
    update();
}

// A value that does not read keeps the field as it was.
void BMindMap::readRecordKeys(const BProperties &map)
{
    // The record must exist here. Keys missing from the map leave their fields alone, so a partial
    // map works as an update.
    MindMapNodeData &record = *m_record;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString &key = it.key();
        const QString &value = it.value();
        if (key == K::MindMapId) {
            m_mindMapId = value;
        } else if (key == K::Id) {
            record.id = value;
        } else if (key == K::Title) {
            record.title = value;
        } else if (key == K::Note) {
            record.note = value;
        } else if (key == K::ParentId) {
            record.parentId = value;
        } else if (key == K::Connections) {
            // Splitting an empty text would give one empty string, that is, a child without an id.
            record.connections = value.isEmpty() ? QStringList() : value.split(Keys::Separator);
            if (record.connections.size() > MostChildren) {
                qWarning() << "BMindMap:" << objectId() << "names" << record.connections.size()
                           << "children; the first" << MostChildren << "are kept";
                record.connections = record.connections.mid(0, MostChildren);
            }
        } else if (key == K::Angle) {
            bool ok = false;
            const double angle = value.toDouble(&ok);
            if (ok && std::isfinite(angle))
                record.angle = angle;
        } else if (key == K::PenSize) {
            bool ok = false;
            const int size = value.toInt(&ok);
            if (ok)
                record.penSize = qBound(0, size, MostPenSize);
        } else if (key == K::PenColor || key == K::FillColor || key == K::FontColor) {
            // Parsed into a local colour first, so that an unreadable name cannot overwrite the
            // field.
            QColor color;
            color.setNamedColor(value);
            if (!color.isValid())
                continue;
            (key == K::PenColor    ? record.penColor
             : key == K::FillColor ? record.fillColor
                                   : record.fontColor) = color;
        } else if (key == K::Font) {
            QFont font;
            if (!font.fromString(value))
                continue;
            // A font is sized in points or in pixels, and the unused one reads -1; only the one in
            // use is clamped, so 1000 points become 400.
            if (font.pointSizeF() > 0)
                font.setPointSizeF(qBound(SmallestFontSize, font.pointSizeF(), LargestFontSize));
            else if (font.pixelSize() > 0)
                font.setPixelSize(qBound(int(SmallestFontSize), font.pixelSize(), int(LargestFontSize)));
            record.font = font;
        }
    }
}

QRectF BMindMap::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void BMindMap::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (!m_record)
        return;
    const MindMapNodeData &record = *m_record;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing);
    QPen border;
    border.setColor(record.penColor);
    // A width of 0 is a cosmetic pen in Qt and still draws a line one pixel wide.
    border.setWidth(record.penSize);
    painter->setPen(border);
    painter->setBrush(QBrush(record.fillColor, Qt::SolidPattern));
    // The stroke is centred on the outline, so the rectangle shrinks by the pen width to stay
    // within boundingRect(). With a pen of 4 on a width of 130 it runs from 2 to 128, and the
    // stroke reaches 0 and 130.
    const int inset = int(record.penSize * 0.5);
    painter->drawRoundedRect(
        QRectF(inset, inset, int(m_size.width() - record.penSize), int(m_size.height() - record.penSize)),
        m_size.height() * 0.2, m_size.height() * 0.2, Qt::AbsoluteSize);
    if (record.title.isEmpty())
        return;
    painter->setPen(record.fontColor);
    painter->setFont(record.font);
    painter->drawText(boundingRect(), Qt::AlignCenter, record.title);
}
