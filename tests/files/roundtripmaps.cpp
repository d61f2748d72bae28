/*
 * Opens, saves and compares documents for round-trip tests. documentMaps turns a document into one
 * list of property maps per page. Each map passes through normalized, which drops timestamps and
 * puts a file's name and content hash in place of its path, so that loads into different folders
 * can match. differences then pairs the maps of two documents by position. packageFaults and
 * pageImage stand apart: one hands a written package to an outside checker, the other draws part
 * of a page.
 */
#include "roundtripmaps.h"

#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "files/iwb/iwbfile.h"
#include "files/smart/smartfile.h"
#include "files/sorvel/sorvelfile.h"
#include "isolatedfolders.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"
#include "propertymaps.h"
#include "ziptesttools.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QUrl>

namespace {

// The suffix is what follows the last dot, compared with its case: "a.b.iwb" goes to IwbFile,
// another suffix or none falls through to SorvelFile.
std::unique_ptr<IOPages> formatFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("notebook"))
        return std::make_unique<SmartFile>();
    if (suffix == QLatin1String("iwb"))
        return std::make_unique<IwbFile>();
    return std::make_unique<SorvelFile>();
}

// Empty bytes count as a missing file. Otherwise 12 hex digits, the first 6 bytes of the SHA-1,
// stand for the content. Both strings go into one arg() call, so a file name that itself holds
// "%2" is not filled in.
QString contentName(const QString &path)
{
    const QByteArray bytes = readFile(path);
    if (bytes.isEmpty())
        return QStringLiteral("<missing %1>").arg(QFileInfo(path).fileName());
    return QStringLiteral("<file %1 %2>")
        .arg(QFileInfo(path).fileName(),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12)));
}

BProperties normalized(BProperties map)
{
    map = withoutTimestamps(map);
    // The suffix tests also catch keys with something in front of the name; for a hyperlink an
    // underscore must stand between the two.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key() == Keys::FileSource || it.key().endsWith(Keys::FileSource) ||
            it.key() == Keys::Hyperlink || it.key().endsWith(QLatin1Char('_') + Keys::Hyperlink))
            it.value() = RoundTrip::filesByContent(it.value());
    }
    return map;
}

BProperties mapOf(BObject *object)
{
    object->clearKnownProperties();
    return normalized(object->properties(0));
}

QString shortValue(const QString &value)
{
    return value.size() > 160 ? value.left(160) + QStringLiteral("...") : value;
}

} // namespace

namespace RoundTrip {

QString filesByContent(const QString &value)
{
    // a file that is gone lies in no folder: it counts by its name
    if (value.startsWith(QLatin1String("file:")))
        return QStringLiteral("file:") + contentName(QUrl(value).toLocalFile());
    if (value.startsWith(QLatin1Char('/')))
        return contentName(value);
    return value;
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

QList<BPropertiesList> documentMaps(BDocument *document)
{
    QList<BPropertiesList> pages;
    for (BPage *page : document->pages()) {
        // The page's own map takes index 0, so objects count from 1; differences relies on this.
        BPropertiesList list{normalized(page->properties())};
        for (BObject *object : page->objects(true)) {
            BProperties map = mapOf(object);
            auto *table = dynamic_cast<Table *>(object);
            if (table)
                map.remove(Keys::Content); // the cells below say what it holds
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

QStringList differences(const QList<BPropertiesList> &a, const QList<BPropertiesList> &b)
{
    QStringList out;
    if (a.size() != b.size())
        out << QStringLiteral("%1 pages against %2").arg(a.size()).arg(b.size());
    // Pairing goes by index up to the shorter list: an object lost in the middle shifts those
    // after it, which are then compared with unlike ones.
    for (int p = 0; p < qMin(a.size(), b.size()); ++p) {
        if (a.at(p).size() != b.at(p).size())
            out << QStringLiteral("page %1: %2 objects against %3")
                       .arg(p)
                       .arg(a.at(p).size() - 1)
                       .arg(b.at(p).size() - 1);
        for (int o = 0; o < qMin(a.at(p).size(), b.at(p).size()); ++o) {
            const BProperties &x = a.at(p).at(o), &y = b.at(p).at(o);
            // Keys of both sides are joined, so an added key shows as well as a lost one. A key
            // one map lacks reads as an empty string and so equals an empty value.
            QStringList keys = x.keys() + y.keys();
            keys.removeDuplicates();
            keys.sort();
            for (const QString &key : keys) {
                if (x.value(key) == y.value(key))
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

QString packageFaults(const QString &format, const QString &path)
{
    const ZipTest::ToolResult result = ZipTest::runTool(
        QStringLiteral("python3"), {QStringLiteral(TEST_DATA_DIR "/check-package.py"), format, path});
    if (result.exitCode != 0)
        return QString::fromUtf8(result.err);
    // A lone line end from the tool must count as no fault, hence the trimming.
    return QString::fromUtf8(result.out).trimmed();
}

QImage pageImage(BDocument *document, int page, const QRectF &area)
{
    // One unit of the area becomes one pixel, with the size rounded to whole pixels. A new QImage
    // holds undefined pixels, so it is filled before drawing.
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // without smoothing: a hairline half a pixel off is drawn where it stands, not as two grey ones
    QPainter painter(&image);
    document->page(page)->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

} // namespace RoundTrip
