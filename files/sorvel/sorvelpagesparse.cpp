/*
 * Turns one piece of the pages text into a list of items in the order the text has them, or into
 * an error with its line. A middle piece is first tried by the plain byte scan; when that
 * declines, the XML reader goes over the whole piece from its head on. Both ways build their items
 * with the same helpers here, so that either gives the same result for the same element. Nothing
 * is shared between calls except the caller's stop flag, which lets several threads read pieces
 * side by side. What depends on earlier pieces, such as the media folder, is left to the arranging
 * step.
 */
#include "files/sorvel/sorvelpagesparse.h"

#include "files/sorvel/sorvelpagesplain.h"

#include "document/bobjectxml.h"
#include "document/propertykeys.h"
#include "files/xmlbounds.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The reader's queue adds this figure when an item is handed over and subtracts it when the item
// is taken, so it has to stay as set here. It counts two bytes for each UTF-16 unit: a map holding
// only "id" with "a1" gives 8. Metadata pairs and decoded paths are not counted.
qint64 itemSize(const SorvelPagesItem &item)
{
    qint64 size = item.text.size();
    for (auto it = item.map.constBegin(); it != item.map.constEnd(); ++it)
        size += it.key().size() + it.value().size();
    return 2 * size;
}

// The element the reader stands on, with all it holds, as XML text of its own; false when it
// nests more than depthLeft levels deep.
bool elementText(QXmlStreamReader &reader, int depthLeft, QString &text)
{
    QXmlStreamWriter writer(&text);
    int depth = 0;
    do {
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement:
            if (depth >= depthLeft)
                return false;
            writer.writeStartElement(reader.name().toString());
            writer.writeAttributes(reader.attributes());
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            writer.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
        // Leaving before the next read keeps the reader on the element's own end, from where the
        // caller's loop goes on.
        if (depth == 0)
            break;
        reader.readNext();
    } while (!reader.atEnd() && !reader.hasError());
    // Also true when the reader failed midway, with the text incomplete: the caller has to ask the
    // reader for its error.
    return true;
}

} // namespace

void pageItem(const QXmlStreamAttributes &attributes, SorvelPagesItem &item)
{
    item.kind = SorvelPagesItem::Page;
    item.map = propertiesFromXmlAttributes(attributes);
    item.bytes = itemSize(item);
}

void objectItem(const QXmlStreamAttributes &attributes, SorvelPagesItem &item)
{
    static const QString pathKey = Keys::Path;
    item.kind = SorvelPagesItem::Object;
    item.map = propertiesFromXmlAttributes(attributes);
    const auto path = item.map.constFind(pathKey);
    // Without a path attribute there is nothing to decode, and the item's path stays as it came.
    if (path != item.map.constEnd())
        item.path = DecodedPath::decode(item.map);
    item.bytes = itemSize(item);
}

void emptyActionsItem(const QVector<PlainAttribute> &attributes, SorvelPagesItem &item)
{
    // as the element is written again from what the reader reads of it
    item.kind = SorvelPagesItem::Actions;
    QXmlStreamWriter writer(&item.text);
    writer.writeStartElement(QStringLiteral("actions"));
    // The attributes only point into the piece's bytes; the writer gets copies and escapes them as
    // needed.
    for (const PlainAttribute &attribute : attributes)
        writer.writeAttribute(QString(attribute.name()), QString(attribute.value()));
    writer.writeEndElement();
    item.bytes = itemSize(item);
}

SorvelPagesParse parsePagesPiece(const SorvelPagesPiece &piece, const std::atomic<bool> &stop)
{
    SorvelPagesParse parse;
    // The first piece holds the head's own elements and the last one the root's end, neither of
    // which the plain scan takes.
    if (piece.index > 0 && !piece.last && parsePlainPagesPiece(piece, stop, parse))
        return parse;
    return parsePagesPieceWithReader(piece, stop);
}

SorvelPagesParse parsePagesPieceWithReader(const SorvelPagesPiece &piece, const std::atomic<bool> &stop)
{
    SorvelPagesParse parse;
    if (!piece.refusal.isEmpty()) {
        parse.end = SorvelPagesParse::Error;
        parse.error = piece.refusal;
        return parse;
    }
    QXmlStreamReader reader(piece.bytes);
    // The head in front of a later piece only sets the reader where it stood; its elements were
    // read with the head itself.
    int skip = piece.index == 0 ? 0 : piece.headElements;
    // A later piece may show no page element of its own, so its objects count as following one
    // from the start.
    bool inPage = piece.index != 0;
    int depth = 0;
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Counted before the head's elements are skipped, so that the root repeated in front of a
        // later piece still makes depth 1.
        if (++depth > XmlBounds::MaxDepth) {
            parse.end = SorvelPagesParse::Error;
            parse.error = XmlBounds::tooDeep(reader.lineNumber() + piece.linesBefore);
            return parse;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        if (stop.load(std::memory_order_relaxed))
            return parse;
        const QStringRef name = reader.name();
        SorvelPagesItem item;
        if (name == QLatin1String("metadata")) {
            item.kind = SorvelPagesItem::Metadata;
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                item.metadata.append({attribute.name().toString(), attribute.value().toString()});
        } else if (name == QLatin1String("storage")) {
            item.kind = SorvelPagesItem::Storage;
            // A missing or non-numeric attribute reads as 0 and so as false, whereas a text with
            // no storage element at all leaves the arranger's default of true.
            item.internal = reader.attributes().value(QLatin1String("internal")).toInt() != 0;
        } else if (name == Keys::Page) {
            inPage = true;
            pageItem(reader.attributes(), item);
            parse.items.append(std::move(item));
            continue;
        } else if (name == QLatin1String("actions")) {
            // both end on the element's own end, unless the text breaks off within it
            --depth;
            if (!inPage) {
                reader.skipCurrentElement();
                // Leaving the depth as it is could pass for a clean cut: actions right under the
                // root would give 1. With -1 a cut inside them always comes out as Astray.
                if (reader.hasError())
                    depth = -1;
                continue;
            }
            item.kind = SorvelPagesItem::Actions;
            // For actions at depth 3, depth is 2 by now and MaxDepth - 2 levels are left, the
            // actions element itself taking the first. The limit is thus the same as in the loop
            // above.
            if (!elementText(reader, XmlBounds::MaxDepth - depth, item.text)) {
                parse.end = SorvelPagesParse::Error;
                parse.error = XmlBounds::tooDeep(reader.lineNumber() + piece.linesBefore);
                return parse;
            }
            if (reader.hasError())
                depth = -1;
        } else if (name == QLatin1String("BObject")) {
            if (!inPage) {
                qWarning() << "SorvelFile: object before the first page skipped";
                // Only the object itself is dropped; the loop still walks through whatever it
                // holds.
                continue;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            // a stroke is read into its values; other objects, and strokes that say more, as maps
            if (DecodedPath::readElement(attributes, item.path))
                item.bytes = valuesBytes(attributes);
            else
                objectItem(attributes, item);
            parse.items.append(std::move(item));
            continue;
        } else if (name == QLatin1String("notes")) {
            item.kind = SorvelPagesItem::Notes;
            item.text = reader.attributes().value(QLatin1String("notes")).toString();
        } else {
            // An unknown element gives no item, but its children are still looked at, which is how
            // the loop gets below the root.
            continue;
        }
        item.bytes = itemSize(item);
        parse.items.append(std::move(item));
    }
    if (!reader.hasError())
        return parse;
    // A piece cut before the end stops there, under the root, as a whole text would go on.
    if (!piece.last && reader.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        // Depth 1 means that only the root is open. A cut inside a child of the root leaves 2 or
        // more, and the arranger then drops these items and reads the piece again joined with
        // those after it.
        if (depth != 1)
            parse.end = SorvelPagesParse::Astray;
        return parse;
    }
    // The items read before the error stay in the result, and the arranger still hands them on.
    parse.end = SorvelPagesParse::Error;
    parse.error =
        QStringLiteral("line %1: %2").arg(reader.lineNumber() + piece.linesBefore).arg(reader.errorString());
    return parse;
}
