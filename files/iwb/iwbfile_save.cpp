// Writing an IWB package: content.xml with the pages as SVG, the background picture and the media.
#include "files/iwb/iwbfile.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "files/svg/svgcodec.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamWriter>

#include <limits>

namespace {

// UNTRANSFORMED and CENTER share one value, so a reader of the file cannot tell them apart; an
// unlisted placement is logged and written the same way.
QString backgroundPosture(qint16 placement)
{
    switch (BgType(placement)) {
    case BgType::STRETCHED:
        return QStringLiteral("stretched-to-fill");
    case BgType::TILED:
        return QStringLiteral("repeated");
    case BgType::UNTRANSFORMED:
    case BgType::CENTER:
        return QStringLiteral("by-position");
    default:
        qDebug() << "Error, unhandled background fit type.";
        return QStringLiteral("by-position");
    }
}

// A null pixmap and a failed encoding both end as an empty array. generateContent() tests only for
// that, and then leaves out the image element, its iwb entries and the zip entry together.
QByteArray pngOf(const QPixmap &pixmap)
{
    QByteArray png;
    if (pixmap.isNull())
        return png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(pixmap.toImage()))
        png.clear();
    return png;
}

} // namespace

void IwbFile_SavePage::visit(BPage *page)
{
    m_writer->writeStartElement(IwbFile::svgNamespace(), QStringLiteral("page"));
    m_writer->writeAttribute(QStringLiteral("id"), page->pageId());
    SaveObjectAsIwbTag saveObject(this);
    forEachObject(page, saveObject);
    m_writer->writeEndElement();
}

// Three steps that must keep their order: collectMedia() points the pictures at their package
// entries and notes the old paths, the codec writes the object with those entry names, and the old
// paths are put back.
void IwbFile_SavePage::SaveObjectAsIwbTag::visit(BObject *object)
{
    QList<QPair<BImage *, QString>> fullPaths;
    m_owner->collectMedia(object, fullPaths);
    SvgCodec codec;
    // SVG Tiny has neither markers nor inks
    codec.setWritesEndMarkersAsShapes(true);
    codec.setWritesInksAsLines(true);
    if (!codec.writeObject(object, m_owner->m_writer, QStringLiteral("path"), &m_owner->m_link, QStringList(),
                           1))
        qWarning("Object id %s cant be saved in IWB format.", qPrintable(object->objectId()));
    // Runs after a failed write too, since the warning does not return; otherwise the open
    // document would go on naming package entries instead of its own files.
    for (const auto &each : qAsConst(fullPaths))
        each.first->setSourcePath(each.second);
}

void IwbFile_SavePage::collectMedia(BObject *object, QList<QPair<BImage *, QString>> &fullPaths)
{
    // pictures inside groups belong in the package as much as those on the page
    if (auto *group = dynamic_cast<BGroup *>(object)) {
        for (BObject *member : group->memberList(true))
            collectMedia(member, fullPaths);
        return;
    }
    const int category = object->objectCategory();
    auto *image = dynamic_cast<BImage *>(object);
    if (!image || (category != ToolSelection::T_IMAGE && category != ToolSelection::T_MULTIMEDIA))
        return;
    const QString path = image->fileSource();
    resourceIds.append(object->objectId());
    // while written, the object names its package entry; two files of one name get two names
    fullPaths.append({image, path});
    // Only T_IMAGE can be rebuilt from what is shown; T_MULTIMEDIA uses its path as it stands. An
    // empty result is set as it is and never reaches media.collect().
    const QString file = category == ToolSelection::T_IMAGE ? pictureFile(image) : path;
    image->setSourcePath(file.isEmpty() ? file : media.collect(file));
}

// Prefers the file on disk and writes a temporary one only when that is missing. Each failure
// returns the original source, possibly empty, so the caller needs no error path:
// generateContent() warns about a file it cannot open and goes on.
QString IwbFile_SavePage::pictureFile(BImage *image)
{
    const QString source = image->fileSource();
    if (!source.isEmpty() && QFileInfo(source).isFile())
        return source;
    if (!m_pictures.isValid())
        return source;
    // the id may come from a file read earlier: only its plain characters name a file
    QString name = image->objectId();
    // Each other character turns into one underscore, so "a/b.1" becomes "a_b_1" and no separator
    // or dot can lead out of the temporary folder.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    // the picture's own bytes when it has them, not decoded for it
    const QString path =
        image->writePictureFile(m_pictures.filePath(name.isEmpty() ? QStringLiteral("picture") : name));
    if (path.isEmpty()) {
        if (!image->pixmap().isNull())
            qWarning("IwbFile: the picture of %s could not be written", qPrintable(image->objectId()));
        return source;
    }
    // The file lives in m_pictures and goes when this visitor is destroyed, so the package entries
    // have to be read while the visitor still exists.
    return path;
}

// Adds an attribute, so it has to be called while the object's start tag is still open, before any
// content is written into the element.
void IwbFile_SavePage::SaveLink::visit(BObject *object)
{
    if (!object->hasHyperlink())
        return;
    QString link = object->hyperlink();
    const QUrl url(link);
    // A link without the file scheme, a plain path included, leaves this empty and is written
    // unchanged, as is a link to a file that no longer exists.
    const QString local = url.isLocalFile() ? url.toLocalFile() : QString();
    // a file of this computer goes into the package: the link names its entry
    if (!local.isEmpty() && QFileInfo(local).isFile()) {
        link = m_owner->media.collect(local);
        m_owner->resourceIds.append(object->objectId());
    }
    m_owner->m_writer->writeAttribute(QStringLiteral("linked-resource"), link);
}

// Builds content.xml completely in memory before the zip is started, because writing the pages is
// what fills the media list and the resource ids used further down. Returns false if any entry
// could not be added, though the remaining ones are still tried.
bool IwbFile::generateContent(const QString &password, QIODevice *device)
{
    Q_UNUSED(password)
    BDocument *doc = document();
    BPage *first = doc->pageCount() > 0 ? doc->page(0) : nullptr;
    const PageBackground background = first ? first->background() : PageBackground();
    const QByteArray backgroundPng = first ? pngOf(background.pixmap) : QByteArray();

    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("iwb"));
    // With the prefixes declared on the root, later calls that pass these URIs use iwb, svg and
    // xlink; for undeclared URIs the writer would generate prefixes of its own.
    writer.writeNamespace(iwbNamespace(), QStringLiteral("iwb"));
    writer.writeNamespace(svgNamespace(), QStringLiteral("svg"));
    writer.writeNamespace(xlinkNamespace(), QStringLiteral("xlink"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));

    BPage *current = doc->currentPage();
    // objects a file moved far off make the page larger than an int holds: it is written at the most
    const auto extent = [](qreal length) {
        // Clamped before the cast, since converting a double beyond the int range is undefined:
        // 3000000000 becomes 2147483647, -5 becomes 0, and 1080.7 is cut to 1080.
        return QString::number(int(qBound<qreal>(0, length, std::numeric_limits<int>::max())));
    };
    const QString width = extent(current ? current->sceneWidth() : 0);
    const QString height = extent(current ? current->sceneHeight() : 0);
    writer.writeStartElement(svgNamespace(), QStringLiteral("svg"));
    // the objects' elements carry no prefix: they are SVG all the same
    writer.writeDefaultNamespace(svgNamespace());
    writer.writeAttribute(QStringLiteral("width"), width);
    writer.writeAttribute(QStringLiteral("height"), height);
    // lower case, as stored files have it
    writer.writeAttribute(QStringLiteral("viewbox"), QStringLiteral("0 0 %1 %2").arg(width, height));
    // writeEmptyElement() leaves the tag open for the attributes that follow. The id given here is
    // what the iwb elements after the svg part refer to.
    const auto writeArea = [&](const QString &element, const QString &id) {
        writer.writeEmptyElement(svgNamespace(), element);
        writer.writeAttribute(QStringLiteral("id"), id);
        if (element == QLatin1String("rect"))
            writer.writeAttribute(QStringLiteral("fill"), background.color.name());
        else
            writer.writeAttribute(xlinkNamespace(), QStringLiteral("href"),
                                  QStringLiteral("background-image.png"));
        writer.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("width"), width);
        writer.writeAttribute(QStringLiteral("height"), height);
    };
    if (first)
        writeArea(QStringLiteral("rect"), QStringLiteral("background-color"));
    if (!backgroundPng.isEmpty())
        writeArea(QStringLiteral("image"), QStringLiteral("background-image"));

    writer.writeStartElement(svgNamespace(), QStringLiteral("pageset"));
    IwbFile_SavePage savePage(&writer);
    forEachPage(savePage);
    writer.writeEndElement(); // pageset
    writer.writeEndElement(); // svg

    // The element stays open after the call, so callers can add their own attributes, such as
    // background or file, before the next element is written.
    const auto writeIwb = [&](const QString &element, const QString &ref) {
        writer.writeEmptyElement(iwbNamespace(), element);
        writer.writeAttribute(QStringLiteral("ref"), ref);
    };
    if (first) {
        writeIwb(QStringLiteral("element"), QStringLiteral("background-color"));
        writer.writeAttribute(QStringLiteral("background"), QStringLiteral("true"));
    }
    if (!backgroundPng.isEmpty()) {
        writeIwb(QStringLiteral("element"), QStringLiteral("background-image"));
        writer.writeAttribute(QStringLiteral("background"), QStringLiteral("true"));
        writer.writeAttribute(QStringLiteral("background-posture"), backgroundPosture(background.placement));
        writeIwb(QStringLiteral("link"), QStringLiteral("background-image"));
        writer.writeAttribute(QStringLiteral("file"), QStringLiteral("internal"));
    }
    for (const QString &id : savePage.resourceIds) {
        writeIwb(QStringLiteral("link"), id);
        writer.writeAttribute(QStringLiteral("file"), QStringLiteral("internal"));
    }
    writer.writeEndElement(); // iwb
    writer.writeEndDocument();
    buffer.close();

    m_zip.startWriting(device);
    bool written = m_zip.addDataEntry(QStringLiteral("content.xml"), xml);
    // The call stands before && so that an earlier failure does not stop this entry from being
    // tried; the result still stays false.
    if (!backgroundPng.isEmpty())
        written = m_zip.addDataEntry(QStringLiteral("background-image.png"), backgroundPng) && written;
    for (const SorvelMediaList::Entry &entry : savePage.media.entries()) {
        QFile source(entry.path);
        // A source that cannot be opened is skipped without clearing written, so the rest of the
        // package is saved and the call can still succeed.
        if (!source.open(QIODevice::ReadOnly)) {
            qWarning("IwbFile: Error trying to open %s", qPrintable(entry.path));
            continue;
        }
        written = m_zip.addDataEntry(entry.name, source.readAll()) && written;
    }
    // A package the disk could not take is reported with what the disk says (the save base).
    const bool packageWriteFailed = m_zip.writeFailed();
    m_zip.stopWriting();
    // The general message is set only when the zip reports no write failure, so it cannot take the
    // place of the disk's own error.
    if (!written && !packageWriteFailed)
        setSaveError(tr("The IWB package could not be written."));
    return written;
}
