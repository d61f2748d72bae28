#include "board/toolselection.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/propertykeys.h"
#include "files/iwb/iwbfile.h"
#include "files/smart/smartfile.h"
#include "files/sorvel/sorvelfile.h"
#include "files/zip/bzipreader.h"
#include "isolatedfolders.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"
#include "propertymaps.h"
#include "ziptesttools.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<IOPages> formatFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("notebook"))
        return std::make_unique<SmartFile>();
    if (suffix == QLatin1String("iwb"))
        return std::make_unique<IwbFile>();
    return std::make_unique<SorvelFile>();
}

std::unique_ptr<BDocument> open(const QString &path)
{
    auto document = std::make_unique<BDocument>(BDocument::Board);
    std::unique_ptr<IOPages> format = formatFor(path);
    format->setDocument(document.get());
    format->load(path);
    return document;
}

bool save(BDocument *document, const QString &path)
{
    std::unique_ptr<IOPages> format = formatFor(path);
    format->setDocument(document);
    return format->save(path);
}

QString contentName(const QString &path)
{
    const QByteArray bytes = readFile(path);
    if (bytes.isEmpty())
        return QStringLiteral("<missing %1>").arg(QFileInfo(path).fileName());
    return QStringLiteral("<file %1 %2>")
        .arg(QFileInfo(path).fileName(),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12)));
}

// Files a document took out of its package lie in a folder of that load: they count by their
// name and content, wherever the load put them.
QString withFilesByContent(const QString &value)
{
    if (value.startsWith(QLatin1String("file:")))
        return QStringLiteral("file:") + contentName(QUrl(value).toLocalFile());
    if (value.startsWith(QLatin1Char('/')) && QFileInfo(value).isFile())
        return contentName(value);
    return value;
}

BProperties normalized(BProperties map)
{
    map = withoutTimestamps(map);
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key() == Keys::FileSource || it.key().endsWith(Keys::FileSource) ||
            it.key() == Keys::Hyperlink || it.key().endsWith(QLatin1Char('_') + Keys::Hyperlink))
            it.value() = withFilesByContent(it.value());
    }
    return map;
}

BProperties mapOf(BObject *object)
{
    object->clearKnownProperties();
    return normalized(object->properties(0));
}

// Every page as its own map and its objects' maps, in document order; a table's cells and what
// they hold count as objects of their own (the table keeps them in one encoded value).
QList<BPropertiesList> documentMaps(BDocument *document)
{
    QList<BPropertiesList> pages;
    for (BPage *page : document->pages()) {
        BPropertiesList list{normalized(page->properties())};
        for (BObject *object : page->objects(true)) {
            BProperties map = mapOf(object);
            auto *table = dynamic_cast<Table *>(object);
            if (table)
                map.remove(Keys::Content);
            list.append(map);
            if (!table)
                continue;
            for (TableCell *cell : table->cells()) {
                BProperties cellMap = mapOf(cell);
                cellMap.remove(Keys::Content);
                list.append(cellMap);
                if (cell->textItem())
                    list.append(mapOf(cell->textItem()));
            }
        }
        pages.append(list);
    }
    return pages;
}

QString shortValue(const QString &value)
{
    return value.size() > 160 ? value.left(160) + QStringLiteral("...") : value;
}

// The differences of two documents, one line per differing key.
QStringList differences(const QList<BPropertiesList> &a, const QList<BPropertiesList> &b,
                        const QStringList &ignored = QStringList())
{
    QStringList out;
    if (a.size() != b.size())
        out << QStringLiteral("%1 pages against %2").arg(a.size()).arg(b.size());
    for (int p = 0; p < qMin(a.size(), b.size()); ++p) {
        if (a.at(p).size() != b.at(p).size())
            out << QStringLiteral("page %1: %2 objects against %3")
                       .arg(p)
                       .arg(a.at(p).size() - 1)
                       .arg(b.at(p).size() - 1);
        for (int o = 0; o < qMin(a.at(p).size(), b.at(p).size()); ++o) {
            const BProperties &x = a.at(p).at(o), &y = b.at(p).at(o);
            QStringList keys = x.keys() + y.keys();
            keys.removeDuplicates();
            keys.sort();
            for (const QString &key : keys) {
                if (ignored.contains(key) || x.value(key) == y.value(key))
                    continue;
                out << QStringLiteral("page %1 %2 (%3) %4: [%5] against [%6]")
                           .arg(p)
                           .arg(o == 0 ? QStringLiteral("page") : QStringLiteral("object %1").arg(o))
                           .arg(x.value(Keys::ObjectType), key, shortValue(x.value(key)),
                                shortValue(y.value(key)));
            }
        }
    }
    return out;
}

// What a user sees of an object: its kind, id, place on the page, paint, text, link and lock.
using Seen = QVariantMap;

QString colourText(const QColor &colour)
{
    return colour.name(QColor::HexArgb);
}

QString simplifiedText(QString text)
{
    return text.replace(QChar::LineSeparator, QLatin1Char(' ')).simplified();
}

void addPlace(Seen &seen, const QRectF &rect, const QString &prefix = QString())
{
    seen.insert(prefix + QStringLiteral("left"), rect.left());
    seen.insert(prefix + QStringLiteral("top"), rect.top());
    seen.insert(prefix + QStringLiteral("width"), rect.width());
    seen.insert(prefix + QStringLiteral("height"), rect.height());
}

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
    bool first = true;
    text->document()->size(); // lays the text out, shown or not
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        if (!layout)
            continue;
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

void addSeen(BObject *object, QList<Seen> &out, const QString &within = QString())
{
    Seen seen;
    QGraphicsItem *item = object->graphicsItem();
    seen.insert(QStringLiteral("kind"), ToolSelection::toolName(object->objectType()));
    seen.insert(QStringLiteral("id"), object->objectId());
    seen.insert(QStringLiteral("link"), withFilesByContent(object->hyperlink()));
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
        const QPen pen = object->pen();
        const bool drawn = pen.style() != Qt::NoPen && pen.color().alpha() > 0;
        seen.insert(QStringLiteral("outline"), drawn ? colourText(pen.color()) : QStringLiteral("none"));
        if (drawn)
            seen.insert(QStringLiteral("outline width"), qMax(1.0, pen.widthF()));
        const QBrush brush = object->brush();
        seen.insert(QStringLiteral("fill"), brush.style() == Qt::NoBrush || brush.color().alpha() == 0
                                                ? QStringLiteral("none")
                                                : colourText(brush.color()));
        if (auto *path = dynamic_cast<BPath *>(object)) {
            addPlace(seen, item ? item->sceneTransform().map(path->path()).boundingRect()
                                : path->path().boundingRect());
            // the ends a line shows (arrow heads and the like), by end and size
            QStringList ends;
            for (auto it = path->endMarkers().constBegin(); it != path->endMarkers().constEnd(); ++it) {
                if (!it.value().isEmpty())
                    ends << QStringLiteral("%1:%2x%3")
                                .arg(it.key())
                                .arg(qRound(it.value().boundingRect().width()))
                                .arg(qRound(it.value().boundingRect().height()));
            }
            ends.sort();
            seen.insert(QStringLiteral("ends"), ends.join(QLatin1Char(' ')));
        } else if (item)
            addPlace(seen, item->sceneBoundingRect());
    }
    out.append(seen);
    if (group) {
        for (BObject *member : group->memberList(true))
            addSeen(member, out, within);
    } else if (table) {
        const QString kind = seen.value(QStringLiteral("kind")).toString();
        for (TableCell *cell : table->cells()) {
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

// Every page as what a user sees of it and of its objects, back to front.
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
        if (page->hasShade())
            addPlace(pageSeen, page->shadeRect(), QStringLiteral("shade "));
        QList<Seen> list{pageSeen};
        for (BObject *object : page->objects(true))
            addSeen(object, list);
        pages.append(list);
    }
    return pages;
}

// What of the original the saved file's reading does not show, key by key; places and sizes may
// move by a pixel. Keys the format cannot hold are left out, as are objects of kinds it cannot hold.
QStringList lostOnTheWay(const QList<QList<Seen>> &original, const QList<QList<Seen>> &read,
                         const QStringList &unheldKeys, const QStringList &unheldKinds,
                         const QMap<QString, QString> &becomes)
{
    const auto held = [&](const QList<Seen> &page) {
        QList<Seen> kept;
        for (const Seen &seen : page) {
            // what a table holds goes with it
            if (unheldKinds.contains(seen.value(QStringLiteral("kind")).toString()) ||
                unheldKinds.contains(seen.value(QStringLiteral("within")).toString()))
                continue;
            kept.append(seen);
        }
        return kept;
    };
    const auto same = [](const QVariant &x, const QVariant &y) {
        if (x.type() == QVariant::Double && y.type() == QVariant::Double)
            return qAbs(x.toDouble() - y.toDouble()) <= 1.5;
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
        return x == y;
    };
    QStringList out;
    if (original.size() != read.size())
        out << QStringLiteral("%1 pages against %2").arg(original.size()).arg(read.size());
    for (int p = 0; p < qMin(original.size(), read.size()); ++p) {
        const QList<Seen> a = held(original.at(p)), b = held(read.at(p));
        if (a.size() != b.size())
            out << QStringLiteral("page %1: %2 objects against %3")
                       .arg(p)
                       .arg(a.size() - 1)
                       .arg(b.size() - 1);
        for (int o = 0; o < qMin(a.size(), b.size()); ++o) {
            // what the original does not say (the id of a paragraph split off) may come
            for (const QString &key : a.at(o).keys()) {
                if (unheldKeys.contains(key))
                    continue;
                QVariant x = a.at(o).value(key);
                const QVariant y = b.at(o).value(key);
                if (key == QLatin1String("kind") && becomes.contains(x.toString()))
                    x = becomes.value(x.toString());
                if (same(x, y))
                    continue;
                out << QStringLiteral("page %1 %2 (%3) %4: [%5] against [%6]")
                           .arg(p)
                           .arg(o == 0 ? QStringLiteral("page") : QStringLiteral("object %1").arg(o))
                           .arg(a.at(o).value(QStringLiteral("kind")).toString(), key,
                                x.type() == QVariant::List ? x.toStringList().join(QLatin1Char(','))
                                                           : x.toString(),
                                y.type() == QVariant::List ? y.toStringList().join(QLatin1Char(','))
                                                           : y.toString());
            }
        }
    }
    return out;
}

QByteArray fixture(const QString &format, const QString &kind, const QString &path)
{
    const ZipTest::ToolResult result =
        ZipTest::runTool(QStringLiteral("python3"),
                         {QStringLiteral(TEST_DATA_DIR "/write-roundtrip-fixtures.py"), format, kind, path});
    return result.exitCode == 0 ? QByteArray() : result.err + result.out;
}

// What a strict reader finds wrong in the package (empty when nothing): pages in UTF-8 that say
// so and parse, links that name entries of the package.
QString packageFaults(const QString &format, const QString &path)
{
    const ZipTest::ToolResult result = ZipTest::runTool(
        QStringLiteral("python3"), {QStringLiteral(TEST_DATA_DIR "/check-package.py"), format, path});
    if (result.exitCode != 0)
        return QString::fromUtf8(result.err);
    return QString::fromUtf8(result.out).trimmed();
}

} // namespace

// Documents from files another program wrote: saved, opened and saved again, the second save holds
// what the first one did, object for object; the first loses nothing its format can hold.
class TstRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void secondSaveEqualsTheFirst_data();
    void secondSaveEqualsTheFirst();
};

void TstRoundTrip::secondSaveEqualsTheFirst_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    const QStringList smartKinds{"paragraphs", "placed-text", "table",     "group", "pictures",
                                 "pens",       "arrow",       "rotated",   "shade", "page-link",
                                 "web-link",   "sound",       "attachment"};
    const QStringList iwbKinds{"paragraphs", "placed-text", "group",    "pictures", "pens",      "arrow",
                               "rotated",    "page-link",   "web-link", "sound",    "attachment"};
    for (const QString &target :
         {QStringLiteral("notebook"), QStringLiteral("iwb"), QStringLiteral("sorvel")}) {
        for (const QString &kind : smartKinds)
            QTest::addRow("%s from a notebook, saved as %s", qPrintable(kind), qPrintable(target))
                << "notebook" << kind << target;
        for (const QString &kind : iwbKinds)
            QTest::addRow("%s from an iwb, saved as %s", qPrintable(kind), qPrintable(target))
                << "iwb" << kind << target;
    }
}

void TstRoundTrip::secondSaveEqualsTheFirst()
{
    QFETCH(QString, source);
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("fixture.") + source);
    const QByteArray problem = fixture(source, kind, original);
    QVERIFY2(problem.isEmpty(), problem.constData());

    std::unique_ptr<BDocument> read = open(original);
    QVERIFY(read->pageCount() >= 2);
    const QString first = folder.filePath(QStringLiteral("first.") + target);
    QVERIFY(save(read.get(), first));
    if (target != QLatin1String("sorvel")) {
        const QString faults = packageFaults(target, first);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }
    std::unique_ptr<BDocument> firstRead = open(first);
    const QString second = folder.filePath(QStringLiteral("second.") + target);
    QVERIFY(save(firstRead.get(), second));
    std::unique_ptr<BDocument> secondRead = open(second);

    const QStringList drift = differences(documentMaps(firstRead.get()), documentMaps(secondRead.get()));
    QVERIFY2(drift.isEmpty(), qPrintable(drift.join(QLatin1Char('\n'))));
    // what the target cannot hold
    QStringList unheldKeys, unheldKinds;
    QMap<QString, QString> becomes;
    if (target == QLatin1String("iwb")) {
        // a fancy pen's inks are no SVG: its stroke comes back as a line
        becomes.insert(QStringLiteral("T_PEN_FANCY"), QStringLiteral("T_LINE_LINE"));
        unheldKeys << "title"
                   << "group"
                   << "background"
                   << "shade"
                   << "shade left"
                   << "shade top"
                   << "shade width"
                   << "shade height"
                   << "locked";
        unheldKinds << "T_TABLE";
    }
    // SVG Tiny has no markers; the native format keeps no line ends read from SMART
    if (target != QLatin1String("notebook"))
        unheldKeys << "ends";
    const QStringList lost = lostOnTheWay(documentSeen(read.get()), documentSeen(firstRead.get()), unheldKeys,
                                          unheldKinds, becomes);
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstRoundTrip)
#include "tst_roundtrip.moc"
