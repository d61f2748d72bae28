/*
 * Reads a zipped package of SVG pages into the document. readContent() opens the zip and returns
 * its manifest; parseContent() then walks that manifest as a stream, loads the pages from the zip
 * and closes it. The manifest's organization has to come before its resources, because the item
 * references gathered there decide whether a resource is a page group or a package inside this
 * one. Links between pages are turned into page indexes after each group, and a nested package is
 * read by a SmartFile of its own into the same document.
 */
#include "files/smart/smartfile.h"

#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "files/formatregistry.h"
#include "files/xmlbounds.h"

#include <QDebug>
#include <QFileInfo>
#include <QIODevice>
#include <QPainterPath>
#include <QXmlStreamReader>

namespace {
// A static object, so the format is registered during static initialisation without a call from
// elsewhere; the factory makes a new SmartFile each time.
const FormatRegistry::Registration smartfileRegistration(BDocumentManager::SmartFormat,
                                                         [] { return new SmartFile; });
} // namespace

ApplyPageShortcuts::~ApplyPageShortcuts() = default;

void ApplyPageShortcuts::visit(BObject *object)
{
    if (!object->hasHyperlink())
        return;
    const QString link = object->hyperlink();
    if (!link.startsWith(QLatin1String("page://")))
        return;
    const QString target = link.mid(7);
    if (m_file->pageIndexes().contains(target))
        object->setHyperlink(QStringLiteral("pidx://%1").arg(m_file->pageIndexes().value(target)));
    else
        qDebug("Object contains link %s to non-existent page!", qPrintable(target));
}

SmartFile::SmartFile(QObject *parent) : IOPages(parent), m_shortcutVisitor(new ApplyPageShortcuts(this))
{
    // Builds the shared table with the first SmartFile; later calls return the same one.
    smartMarkerShapes();
    setPackage(&m_zip);
}

SmartFile::~SmartFile()
{
    delete m_shortcutVisitor;
}

const QMap<QString, QPainterPath> &SmartFile::smartMarkerShapes()
{
    static const QMap<QString, QPainterPath> shapes = [] {
        QMap<QString, QPainterPath> made;
        // The shapes are centred on the origin and reach 2 units each way; ArrowStart has its tip
        // at x = -2, ArrowEnd at x = 2.
        const QRectF square(-2, -2, 4, 4);
        QPainterPath rect;
        rect.addRect(square);
        made.insert(QStringLiteral("Square"), rect);
        QPainterPath circle;
        circle.addEllipse(square);
        made.insert(QStringLiteral("Circle"), circle);
        const auto polygon = [](const QVector<QPointF> &points) {
            QPainterPath path;
            path.addPolygon(QPolygonF(points));
            path.closeSubpath();
            return path;
        };
        made.insert(QStringLiteral("Diamond"), polygon({{-2, 0}, {0, 2}, {2, 0}, {0, -2}}));
        made.insert(QStringLiteral("ArrowStart"), polygon({{-2, 0}, {2, -2}, {2, 2}}));
        made.insert(QStringLiteral("ArrowEnd"), polygon({{2, 0}, {-2, -2}, {-2, 2}}));
        return made;
    }();
    return shapes;
}

QString SmartFile::markerName(const QString &reference)
{
    // The name may stand anywhere in the reference: "url(#ArrowEnd1)" gives "ArrowEnd". A
    // reference with none of the names gives a null string.
    for (const char *name : {"Square", "Circle", "Diamond", "ArrowStart", "ArrowEnd"}) {
        if (reference.contains(QLatin1String(name)))
            return QLatin1String(name);
    }
    return QString();
}

bool SmartFile::isGallery() const
{
    const QString suffix = QFileInfo(fileName()).suffix();
    return suffix == QLatin1String("gallery") || suffix == QLatin1String("galleryitem");
}

QByteArray SmartFile::readContent(const QString &password, QIODevice *device)
{
    Q_UNUSED(password)
    m_zip.stopReading();
    // every zip begins with the signature of a local entry
    const bool zipSignature = device->peek(4) == QByteArray("PK\x03\x04", 4);
    // The signature was only peeked at, so startReading() still finds the device at the first byte
    // of the package.
    if (!zipSignature || !m_zip.startReading(device)) {
        qWarning() << "Could not read from file";
        m_zip.stopReading();
        return QByteArray();
    }
    const QByteArray manifest = m_zip.entryData(QStringLiteral("imsmanifest.xml"));
    if (manifest.isEmpty()) {
        qWarning() << "SmartFile: the package has no imsmanifest.xml";
        m_zip.stopReading();
    }
    const QString problem = XmlBounds::problem(manifest);
    if (!problem.isEmpty()) {
        setReadError(tr("The file %1 cannot be read: %2.").arg(fileName(), problem));
        m_zip.stopReading();
        return QByteArray();
    }
    // With a manifest found, the zip stays open here: parseContent() takes the pages from it and
    // closes it.
    return manifest;
}

void SmartFile::parseContent(const QByteArray &content, bool clearDocument)
{
    Q_UNUSED(clearDocument)
    m_itemReferences.clear();
    m_groupTitles.clear();
    m_pageGroups.clear();
    m_pageIndexes.clear();
    // Left over from an earlier package, this flag would keep readPageList() from loading the
    // pages of this one.
    m_hasPageGroups = false;
    m_ownSource = false;

    QXmlStreamReader reader(content);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            qDebug("SMARTFile: %s", reader.errorString().toLocal8Bit().constData());
            // Pages loaded before the XML error stay in the document.
            break;
        }
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("manifest")) {
            m_ownSource =
                reader.attributes().value(QStringLiteral("smartnotebook:filesource")) == ownFileSource();
        } else if (reader.name() == QLatin1String("organization")) {
            readOrganization(reader);
        } else if (reader.name() == QLatin1String("resource")) {
            const QString identifier = reader.attributes().value(QStringLiteral("identifier")).toString();
            static const QStringList onDemand{
                "images", "sounds", "attachments", "flash", "videos", "annotationmetadata", "brush"};
            // Nothing is loaded for these: the media a page uses is extracted when its reference
            // is resolved.
            if (onDemand.contains(identifier))
                continue;
            if (identifier == QLatin1String("pages"))
                readPageList(reader);
            else if (m_itemReferences.contains(identifier))
                readGroupResource(reader, m_itemReferences.value(identifier));
            else
                readNestedPackage(reader.attributes().value(QStringLiteral("href")).toString());
        }
    }
    m_zip.stopReading();
}

void SmartFile::readOrganization(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("organization"))
            return;
        if (!reader.isStartElement() || reader.name() != QLatin1String("item"))
            continue;
        // An item "group0" with the reference "group0_pages" and the title "Sums" is stored as
        // "group0_pages" to "group0" and "group0" to "Sums". parseContent() looks up the first by
        // resource identifier, readGroupResource() the second by item key.
        m_hasPageGroups = true;
        const QString key = reader.attributes().value(QStringLiteral("identifier")).toString();
        m_itemReferences.insert(reader.attributes().value(QStringLiteral("identifierref")).toString(), key);
        m_groupTitles.insert(key, reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
    }
}

void SmartFile::loadPage(const QString &href, const QString &group)
{
    if (!loadGoesOn())
        return;
    qDebug("loading %s", qPrintable(href));
    const QByteArray bytes = m_zip.entryData(href);
    const QString problem = XmlBounds::problem(bytes);
    // Only this page is dropped: the caller goes on with the next file, and readGroupResource()
    // sees from the unchanged page count that none was added.
    if (!problem.isEmpty()) {
        qWarning("SmartFile: page %s left out: %s", qPrintable(href), qPrintable(problem));
        addLoadNotice(tr("The page %1 of the file was left out: %2.").arg(href, problem));
        return;
    }
    BPage *page = document()->addPage(QString(), group);
    if (page)
        readPage(page, bytes);
}

void SmartFile::readPageList(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("resource"))
            return;
        // With page groups the pages come from the group resources, and loading them here too
        // would double them. The loop still runs, to move the reader past this resource.
        if (m_hasPageGroups || !reader.isStartElement() || reader.name() != QLatin1String("file"))
            continue;
        const QString href = reader.attributes().value(QStringLiteral("href")).toString();
        loadPage(href, m_pageGroups.value(href));
    }
}

void SmartFile::readGroupResource(QXmlStreamReader &reader, const QString &itemKey)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("resource"))
            break;
        if (!reader.isStartElement() || reader.name() != QLatin1String("file"))
            continue;
        const QString href = reader.attributes().value(QStringLiteral("href")).toString();
        const QString title = m_groupTitles.value(itemKey);
        m_pageGroups.insert(href, title);
        // The count before loading serves as the index of the new page: with 3 pages present it
        // gets 3. A page left out gets no index, so links to it stay unturned.
        const int before = document()->pageCount();
        loadPage(href, title);
        if (document()->pageCount() > before)
            m_pageIndexes.insert(href, before);
    }
    // The pass covers all pages, not just this group's, because an earlier page may link to one
    // that has only now got its index.
    for (BPage *page : document()->pages())
        forEachPageObject(page, *m_shortcutVisitor);
}

void SmartFile::readNestedPackage(const QString &href)
{
    // The outermost file has depth 0, so packages at depths 1 to 4 are read and one inside depth 4
    // is not.
    if (m_depth >= maxNestingDepth) {
        qWarning("SmartFile: %s is nested too deep and is left out", qPrintable(href));
        return;
    }
    const QString path = m_zip.extractEntry(href);
    if (path.isEmpty()) {
        qWarning("SmartFile: the package holds no %s", qPrintable(href));
        return;
    }
    // A separate reader keeps this one's open zip and maps untouched while its manifest is still
    // being walked.
    SmartFile nested;
    nested.m_depth = m_depth + 1;
    // the pages of a gallery item belong to the document being read
    nested.setDocument(document());
    nested.load(path, QString(), false);
}
