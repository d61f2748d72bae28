/*
 * Reduces documents to maps of what shows on each page and reports what a saved and reread copy
 * has lost. documentSeen puts a page's own map first and lets addSeen append the objects, walking
 * into groups and tables. Some maps carry extra lists ("pieces", "end shapes", "ink lines") that
 * describe the same object in the form another format would give it. unheldBy says which of these
 * forms a format uses. lostOnTheWay sends both sides through asHeld, which swaps in those forms
 * for the original and strips the lists from both, then compares the entries by position using
 * same.
 */
#include "roundtripseen.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/inkstyle.h"
#include "document/toolselection.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"
#include "roundtripmaps.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace RoundTrip {
namespace {

// Gives "#aarrggbb", alpha first: opaque red is "#ffff0000". The fixed length of 9 is how the
// overload that takes a string recognises a colour again, so the two must change together.
QString colourText(const QColor &colour)
{
    return colour.name(QColor::HexArgb);
}

// Soft line breaks and runs of blanks become one space and the ends are trimmed, so texts that
// differ just in spacing compare equal. Text made of blanks alone becomes empty, which addLines
// uses to skip it.
QString simplifiedText(QString text)
{
    return text.replace(QChar::LineSeparator, QLatin1Char(' ')).simplified();
}

// The values must stay doubles: same grants its tolerance of 1.5 to doubles alone. With the prefix
// "shade " the keys become "shade left" and so on, the names unheldBy lists for iwb.
void addPlace(Seen &seen, const QRectF &rect, const QString &prefix = QString())
{
    seen.insert(prefix + QStringLiteral("left"), rect.left());
    seen.insert(prefix + QStringLiteral("top"), rect.top());
    seen.insert(prefix + QStringLiteral("width"), rect.width());
    seen.insert(prefix + QStringLiteral("height"), rect.height());
}

// The list starts with width and height, followed by red, green, blue and alpha of five points, 22
// numbers in all. For 200 x 100 pixels the points are (0,0), (199,0), (100,50), (0,99) and
// (199,99). A null image gives just 0, 0, as it has no pixel to ask for.
QVariantList pictureSamples(const QImage &image)
{
    // corners and middle: a format that stores pictures lossy shifts colours a little
    QVariantList samples{image.width(), image.height()};
    if (image.isNull())
        return samples;
    for (const QPoint &at :
         {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(image.width() / 2, image.height() / 2),
          QPoint(0, image.height() - 1), QPoint(image.width() - 1, image.height() - 1)}) {
        const QColor colour = image.pixelColor(at);
        samples << colour.red() << colour.green() << colour.blue() << colour.alpha();
    }
    return samples;
}

// The size comes from QFontInfo, the font really used, in pixels, so sizes set in points and in
// pixels can be compared. A bold black run of 16 pixels reads "16px bold #ff000000".
QString runFormat(const QTextCharFormat &format)
{
    const QFont font = format.font();
    return QStringLiteral("%1px%2%3%4 %5")
        .arg(QFontInfo(font).pixelSize())
        .arg(font.bold() ? QStringLiteral(" bold") : QString())
        .arg(font.italic() ? QStringLiteral(" italic") : QString())
        .arg(font.underline() ? QStringLiteral(" underlined") : QString())
        .arg(colourText(format.foreground().color()));
}

// A text shows as its lines, each where it starts: a format that splits a text into one object
// per paragraph, or that keeps each line of a paragraph apart, shows the same. Runs of one format
// count as one, wherever the spans break.
void addLines(BText *text, const Seen &common, QList<Seen> &out)
{
    // Just the first line shown keeps the object's id. A format that splits the text gives the
    // other parts ids of their own, and lostOnTheWay checks only keys the original has, so a
    // removed id is not asked for.
    bool first = true;
    text->document()->size(); // lays the text out, shown or not
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        // Line positions count from their block, so the block's origin in the document is added
        // before mapping to the scene.
        const QPointF blockOrigin = text->document()->documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int from = line.textStart(), to = line.textStart() + line.textLength();
            const QString shown = simplifiedText(block.text().mid(from, to - from));
            if (shown.isEmpty())
                continue; // a blank line shows nothing
            QStringList runs;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Fragments count from the start of the document, lines from the start of their
                // block; taking off the block's position puts both on one scale. For a line from
                // 10 to 20 and a fragment from 5 to 14, mid(5, 4) cuts out the four shared
                // characters. A shared part of blanks alone is skipped, since its format does not
                // show.
                const int start = fragment.position() - block.position();
                const int end = start + fragment.length();
                if (end <= from || start >= to ||
                    simplifiedText(
                        fragment.text().mid(qMax(from, start) - start, qMin(to, end) - qMax(from, start)))
                        .isEmpty())
                    continue;
                const QString format = runFormat(fragment.charFormat());
                if (runs.isEmpty() || runs.last() != format)
                    runs << format;
            }
            Seen seen = common;
            if (!first)
                seen.remove(QStringLiteral("id"));
            first = false;
            // The point is where the text itself begins, on the baseline, so "top" holds the
            // baseline and not the upper edge of the line. Taking it through the scene transform
            // makes moved and turned texts comparable.
            const QPointF start = text->sceneTransform().map(
                blockOrigin + QPointF(line.naturalTextRect().left(), line.y() + line.ascent()));
            seen.insert(QStringLiteral("left"), start.x());
            seen.insert(QStringLiteral("top"), start.y());
            seen.insert(QStringLiteral("text"), shown);
            seen.insert(QStringLiteral("runs"), runs.join(QStringLiteral(", ")));
            out.append(seen);
        }
    }
}

Seen outlineSeen(const QString &kind, const QPen &pen, const QBrush &brush, const QRectF &place)
{
    Seen seen;
    seen.insert(QStringLiteral("kind"), kind);
    // A pen without style or with a fully clear colour draws nothing, so both read as "none". The
    // width is then left out, and no width is compared for that original. Widths below 1 count as
    // 1: a pen of width 0 is still drawn one pixel wide.
    const bool drawn = pen.style() != Qt::NoPen && pen.color().alpha() > 0;
    seen.insert(QStringLiteral("outline"), drawn ? colourText(pen.color()) : QStringLiteral("none"));
    if (drawn)
        seen.insert(QStringLiteral("outline width"), qMax(1.0, pen.widthF()));
    seen.insert(QStringLiteral("fill"), brush.style() == Qt::NoBrush || brush.color().alpha() == 0
                                            ? QStringLiteral("none")
                                            : colourText(brush.color()));
    addPlace(seen, place);
    return seen;
}

// Needs the id, link and lock already in seen, because the shapes and lines made here copy them.
// It overwrites the place addSeen took from the item with that of the bare path. The path is
// mapped before its bounds are taken, which keeps the box of a turned line tight.
void addPathSeen(BPath *path, Seen &seen)
{
    const QGraphicsItem *item = path->graphicsItem();
    const QTransform toScene = item ? item->sceneTransform() : QTransform();
    addPlace(seen, toScene.map(path->path()).boundingRect());
    // the ends a line shows (arrow heads and the like), by end and size, and where they stand
    QStringList ends;
    QVariantList endShapes;
    // Key 0 is the start of the line and 2 its end, as the id suffixes below show. Two markers of
    // 12 by 9 read "0:12x9 2:12x9". The size comes from the unplaced marker, so the line's
    // direction does not change it; the position comes from the placed one.
    for (int key : {0, 2}) {
        const QPainterPath marker = path->endMarker(key);
        if (marker.isEmpty())
            continue;
        ends << QStringLiteral("%1:%2x%3")
                    .arg(key)
                    .arg(qRound(marker.boundingRect().width()))
                    .arg(qRound(marker.boundingRect().height()));
        Seen shape =
            outlineSeen(ToolSelection::toolName(ToolSelection::T_SHAPE), QPen(Qt::NoPen),
                        QBrush(path->pen().color()), toScene.map(path->placedEndMarker(key)).boundingRect());
        shape.insert(QStringLiteral("id"),
                     path->objectId() + (key == 0 ? QStringLiteral("-start") : QStringLiteral("-end")));
        shape.insert(QStringLiteral("link"), seen.value(QStringLiteral("link")));
        shape.insert(QStringLiteral("locked"), seen.value(QStringLiteral("locked")));
        endShapes << shape;
    }
    seen.insert(QStringLiteral("ends"), ends.join(QLatin1Char(' ')));
    seen.insert(QStringLiteral("end shapes"), endShapes);
    // a fancy pen shows its inks: pens by colour and width, pictures by size; each pen ink as a
    // line drawn with it
    if (path->objectType() == ToolSelection::T_PEN_FANCY && !path->penInks().isEmpty()) {
        QStringList inks;
        QVariantList inkLines;
        for (const InkStyle &ink : path->penInks()) {
            // A picture ink is listed by size but yields no line. A stroke with picture inks alone
            // therefore has an empty "ink lines" list, and asHeld keeps it as one entry.
            if (ink.isImageInk()) {
                inks << QStringLiteral("picture %1x%2").arg(ink.pixmap().width()).arg(ink.pixmap().height());
                continue;
            }
            inks << QStringLiteral("pen %1 %2").arg(colourText(ink.pen().color())).arg(ink.pen().widthF());
            Seen line = outlineSeen(ToolSelection::toolName(ToolSelection::T_LINE_LINE), ink.pen(), QBrush(),
                                    toScene.map(path->path()).boundingRect());
            line.insert(QStringLiteral("link"), seen.value(QStringLiteral("link")));
            line.insert(QStringLiteral("locked"), seen.value(QStringLiteral("locked")));
            line.insert(QStringLiteral("ends"), QString());
            // One stroke may turn into several lines, but its id can belong to one of them: the
            // first pen ink gets it, the others carry none and are not checked for it.
            if (inkLines.isEmpty())
                line.insert(QStringLiteral("id"), path->objectId());
            inkLines << line;
        }
        seen.insert(QStringLiteral("inks"), inks.join(QStringLiteral(", ")));
        seen.insert(QStringLiteral("ink lines"), inkLines);
    }
    // a line of several pieces (an arrow drawn here), each piece as the line draws it
    if (ToolSelection::toolGroup(path->objectType()) == ToolSelection::T_LINE && path->hasSeveralSubpaths()) {
        QVariantList pieces;
        // Each subpath becomes an entry with the line's pen and its own bounds. Link and lock are
        // missing here; asHeld adds them when it builds the group.
        for (const QPolygonF &piece : path->path().toSubpathPolygons())
            pieces << outlineSeen(ToolSelection::toolName(ToolSelection::T_LINE_LINE), path->pen(), QBrush(),
                                  toScene.map(piece).boundingRect());
        seen.insert(QStringLiteral("pieces"), pieces);
    }
}

// Appends the object and then whatever it holds, so a group or table comes directly before its
// contents. A text gets no entry of its own, just one per visible line. "within" names the kind of
// table around the object and is handed on to group members, so that asHeld can drop the contents
// together with the table.
void addSeen(BObject *object, QList<Seen> &out, const QString &within = QString())
{
    Seen seen;
    QGraphicsItem *item = object->graphicsItem();
    seen.insert(QStringLiteral("kind"), ToolSelection::toolName(object->objectType()));
    seen.insert(QStringLiteral("id"), object->objectId());
    seen.insert(QStringLiteral("link"), filesByContent(object->hyperlink()));
    seen.insert(QStringLiteral("locked"), object->isLocked());
    if (!within.isEmpty())
        seen.insert(QStringLiteral("within"), within);
    auto *text = dynamic_cast<BText *>(object);
    auto *image = dynamic_cast<BImage *>(object);
    auto *group = dynamic_cast<BGroup *>(object);
    auto *table = dynamic_cast<Table *>(object);
    if (text) {
        addLines(text, seen, out);
        return;
    }
    if (image) {
        addPlace(seen, image->sceneTransform().mapRect(image->imageBounds()));
        seen.insert(QStringLiteral("picture"), pictureSamples(image->toImage()));
    } else if (!group && !table) {
        // The paint is made with an empty kind and copied without it, so the real kind set above
        // survives.
        const Seen paint = outlineSeen(QString(), object->pen(), object->brush(),
                                       item ? item->sceneBoundingRect() : QRectF());
        for (auto it = paint.constBegin(); it != paint.constEnd(); ++it) {
            if (it.key() != QLatin1String("kind"))
                seen.insert(it.key(), it.value());
        }
        // the whole object's, apart from its paint's alpha
        seen.insert(QStringLiteral("opacity"), QString::number(item ? item->opacity() : 1.0, 'f', 2));
        if (auto *path = dynamic_cast<BPath *>(object))
            addPathSeen(path, seen);
    }
    // The list takes a copy, so every key must be set before this point.
    out.append(seen);
    if (group) {
        for (BObject *member : group->memberList(true))
            addSeen(member, out, within);
    } else if (table) {
        const QString kind = seen.value(QStringLiteral("kind")).toString();
        for (TableCell *cell : table->cells()) {
            // Cells carry no id and the fixed kind "cell". Their "within" is the table's kind, the
            // same value that is passed on to the cell's text below.
            Seen cellSeen;
            cellSeen.insert(QStringLiteral("kind"), QStringLiteral("cell"));
            cellSeen.insert(QStringLiteral("within"), kind);
            cellSeen.insert(QStringLiteral("shaded"), cell->isShaded());
            cellSeen.insert(QStringLiteral("fill"), cell->brush().style() == Qt::NoBrush
                                                        ? QStringLiteral("none")
                                                        : colourText(cell->brush().color()));
            addPlace(cellSeen, cell->sceneBoundingRect());
            out.append(cellSeen);
            if (cell->textItem())
                addSeen(cell->textItem(), out, kind);
        }
    }
}

// The original as the format shows it: objects of kinds it cannot hold left out, what it holds in
// another form put in that form.
QList<Seen> asHeld(const QList<Seen> &page, const Unheld &unheld, bool original)
{
    // Each entry is copied, as the steps below take keys out of it. At most one of the three
    // changes of form applies to an entry, because each ends with continue: pieces come first,
    // then inks, then ends.
    QList<Seen> kept;
    for (Seen seen : page) {
        // what a table holds goes with it
        if (unheld.kinds.contains(seen.value(QStringLiteral("kind")).toString()) ||
            unheld.kinds.contains(seen.value(QStringLiteral("within")).toString()))
            continue;
        // The helper lists are taken out before the sides part, so neither side brings them into
        // the comparison. The copy read back needs no more than this, since it already has the
        // format's own form.
        const QVariantList pieces = seen.take(QStringLiteral("pieces")).toList();
        const QVariantList endShapes = seen.take(QStringLiteral("end shapes")).toList();
        const QVariantList inkLines = seen.take(QStringLiteral("ink lines")).toList();
        if (!original) {
            kept.append(seen);
            continue;
        }
        // An arrow of two pieces becomes three entries: the group, then two lines. The link stays
        // with the group and is blank on the pieces, while the lock is repeated on each. The group
        // gets no place, so none is compared.
        if (unheld.piecesAsGroups && !pieces.isEmpty()) {
            // the group is made on reading: its id and those of its pieces are new
            Seen group;
            group.insert(QStringLiteral("kind"), ToolSelection::toolName(ToolSelection::T_GROUP));
            group.insert(QStringLiteral("link"), seen.value(QStringLiteral("link")));
            group.insert(QStringLiteral("locked"), seen.value(QStringLiteral("locked")));
            kept.append(group);
            for (const QVariant &piece : pieces) {
                Seen each = piece.toMap();
                each.insert(QStringLiteral("link"), QString());
                each.insert(QStringLiteral("locked"), seen.value(QStringLiteral("locked")));
                each.insert(QStringLiteral("ends"), QString());
                kept.append(each);
            }
            continue;
        }
        if (unheld.inksAsLines && !inkLines.isEmpty()) {
            for (const QVariant &line : inkLines)
                kept.append(line.toMap());
            continue;
        }
        // The line stays, now without ends, and the shapes follow it directly; the comparison goes
        // by position, so this order counts.
        if (unheld.endsAsShapes && !endShapes.isEmpty()) {
            seen.insert(QStringLiteral("ends"), QString());
            kept.append(seen);
            for (const QVariant &shape : endShapes) {
                Seen each = shape.toMap();
                each.insert(QStringLiteral("ends"), QString());
                kept.append(each);
            }
            continue;
        }
        kept.append(seen);
    }
    return kept;
}

// Told from the other overload by its argument: a QColor is turned into text, a string is tested.
// "none" does not pass, so a lost fill or outline falls to the plain comparison in same.
bool colourText(const QString &text)
{
    return text.size() == 9 && text.startsWith(QLatin1Char('#'));
}

// Picks the tolerance by type. Values for which a difference of 1.5 matters must not be stored as
// doubles; opacity is therefore a string with two decimals, as it would otherwise match at any
// value from 0 to 1.
bool same(const QVariant &x, const QVariant &y)
{
    if (x.type() == QVariant::Double && y.type() == QVariant::Double)
        return qAbs(x.toDouble() - y.toDouble()) <= 1.5;
    // Picture samples are the lists that get here. Each number may differ by up to 8, width and
    // height included.
    if (x.type() == QVariant::List && y.type() == QVariant::List) {
        const QVariantList a = x.toList(), b = y.toList();
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i) {
            if (qAbs(a.at(i).toInt() - b.at(i).toInt()) > 8)
                return false;
        }
        return true;
    }
    if (x.type() == QVariant::String && colourText(x.toString()) && colourText(y.toString())) {
        // alphas are written with two digits: a step or two of 255 may go
        const QColor a(x.toString()), b(y.toString());
        // rgb() ignores the alpha, so red, green and blue must match exactly. "#80ff0000" equals
        // "#7eff0000" (128 against 126) but not "#7dff0000" (125).
        return a.rgb() == b.rgb() && qAbs(a.alpha() - b.alpha()) <= 2;
    }
    return x == y;
}

QString shown(const QVariant &value)
{
    return value.type() == QVariant::List ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

} // namespace

QList<QList<Seen>> documentSeen(BDocument *document)
{
    QList<QList<Seen>> pages;
    for (BPage *page : document->pages()) {
        Seen pageSeen;
        pageSeen.insert(QStringLiteral("kind"), QStringLiteral("page"));
        pageSeen.insert(QStringLiteral("title"), page->pageTitle());
        pageSeen.insert(QStringLiteral("group"), page->pageGroup());
        pageSeen.insert(QStringLiteral("background"), colourText(page->background().color));
        pageSeen.insert(QStringLiteral("shade"), page->hasShade());
        // Without a shade its place is left out, so that no place is compared for it.
        if (page->hasShade())
            addPlace(pageSeen, page->shadeRect(), QStringLiteral("shade "));
        QList<Seen> list{pageSeen};
        for (BObject *object : page->objects(true))
            addSeen(object, list);
        pages.append(list);
    }
    return pages;
}

// For "sorvel" the result stays empty, so nothing is excused beyond the tolerances in same. The
// kind names come from ToolSelection::toolName, as in addSeen, and must do so for the lookups to
// match.
Unheld unheldBy(const QString &format)
{
    Unheld unheld;
    // a pen's stroke is a line to both: they know no pens
    if (format != QLatin1String("sorvel")) {
        for (int pen : {ToolSelection::T_PEN_PEN, ToolSelection::T_PEN_HIGHTLIGHTER})
            unheld.becomes.insert(ToolSelection::toolName(pen),
                                  ToolSelection::toolName(ToolSelection::T_LINE_LINE));
    }
    if (format == QLatin1String("notebook"))
        unheld.piecesAsGroups = true;
    if (format == QLatin1String("iwb")) {
        // SVG Tiny has neither inks nor markers: a fancy pen's inks drawn with pens come back as
        // lines (one without any as a line of its pen), a line's ends as shapes of their own; a
        // line of several pieces is a path
        unheld.becomes.insert(ToolSelection::toolName(ToolSelection::T_PEN_FANCY),
                              ToolSelection::toolName(ToolSelection::T_LINE_LINE));
        unheld.becomes.insert(ToolSelection::toolName(ToolSelection::T_LINE_ARROW),
                              ToolSelection::toolName(ToolSelection::T_SHAPE));
        unheld.endsAsShapes = true;
        unheld.inksAsLines = true;
        unheld.keys << "title"
                    << "group"
                    << "background"
                    << "shade"
                    << "shade left"
                    << "shade top"
                    << "shade width"
                    << "shade height"
                    << "locked";
        // asHeld tests "within" against this list too, so cells and their texts go with the table.
        unheld.kinds << ToolSelection::toolName(ToolSelection::T_TABLE);
    }
    return unheld;
}

QStringList lostOnTheWay(const QList<QList<Seen>> &original, const QList<QList<Seen>> &read,
                         const Unheld &unheld)
{
    QStringList out;
    if (original.size() != read.size())
        out << QStringLiteral("%1 pages against %2").arg(original.size()).arg(read.size());
    for (int p = 0; p < qMin(original.size(), read.size()); ++p) {
        // Index 0 of both lists is the page itself, hence the 1 taken off the counts below.
        const QList<Seen> a = asHeld(original.at(p), unheld, true), b = asHeld(read.at(p), unheld, false);
        if (a.size() != b.size())
            out << QStringLiteral("page %1: %2 objects against %3")
                       .arg(p)
                       .arg(a.size() - 1)
                       .arg(b.size() - 1);
        for (int o = 0; o < qMin(a.size(), b.size()); ++o) {
            for (const QString &key : a.at(o).keys()) {
                if (unheld.keys.contains(key))
                    continue;
                QVariant x = a.at(o).value(key);
                const QVariant y = b.at(o).value(key);
                // Just the original's kind is translated. The message shows the kind expected in
                // the first bracket and the original one in the parentheses.
                if (key == QLatin1String("kind") && unheld.becomes.contains(x.toString()))
                    x = unheld.becomes.value(x.toString());
                if (same(x, y))
                    continue;
                out << QStringLiteral("page %1 %2 (%3) %4: [%5] against [%6]")
                           .arg(p)
                           .arg(o == 0 ? QStringLiteral("page") : QStringLiteral("object %1").arg(o))
                           .arg(a.at(o).value(QStringLiteral("kind")).toString(), key, shown(x), shown(y));
            }
        }
    }
    return out;
}

} // namespace RoundTrip
