// Writing a SMART Notebook package: the pages, their media, the preview, settings.xml and the
// manifest with its page groups.
#include "files/smart/smartfile.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/smart/smartiriresolver.h"
#include "files/smart/smartpagewriter.h"
#include "files/svg/svgcodec.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

const QStringList mediaFolders{"images", "sounds", "attachments", "flash", "videos"};
const QStringList manifestResources{
    "images", "sounds", "attachments", "flash", "videos", "annotationmetadata", "brush"};

void writeResourceStart(QXmlStreamWriter &writer, const QString &identifier, const QString &href)
{
    writer.writeStartElement(QStringLiteral("resource"));
    writer.writeAttribute(QStringLiteral("identifier"), identifier);
    writer.writeAttribute(QStringLiteral("href"), href);
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("webcontent"));
    writer.writeAttribute(QStringLiteral("adlcp:scormType"), QStringLiteral("asset"));
}

void writeFile(QXmlStreamWriter &writer, const QString &href)
{
    writer.writeEmptyElement(QStringLiteral("file"));
    writer.writeAttribute(QStringLiteral("href"), href);
}

// The page-group resources of the manifest: one per run of pages of the same group.
class SmartFile_SaveGroups : public BPageAction
{
public:
    SmartFile_SaveGroups(QXmlStreamWriter *writer, const QStringList &pages)
        : m_writer(writer), m_pages(pages)
    {
    }

    void visit(BPage *page) override
    {
        if (m_position >= m_pages.size())
            return;
        const QString name = m_pages.at(m_position++);
        // a page without a group name still needs a resource around it
        if (!m_open || page->pageGroup() != m_current) {
            if (m_open)
                m_writer->writeEndElement();
            writeResourceStart(*m_writer, QStringLiteral("group%1_pages").arg(m_written++), name);
            m_current = page->pageGroup();
            m_open = true;
        }
        writeFile(*m_writer, name);
    }

    void finish()
    {
        if (m_open)
            m_writer->writeEndElement();
        m_open = false;
    }

private:
    QXmlStreamWriter *m_writer;
    QString m_current;
    int m_written = 0;
    QStringList m_pages;
    int m_position = 0;
    bool m_open = false;
};

} // namespace

bool SmartFile::generateContent(const QString &password, QIODevice *device)
{
    Q_UNUSED(password)
    m_zip.startWriting(device);
    auto *resolver = new SmartIriResolver(&m_zip);
    SvgCodec codec(resolver); // owns the resolver
    codec.setWritesParagraphBreaks(false);
    // the program's earlier files put the matrix numbers in another order (read by the file source)
    codec.setWritesMatrix(false);
    codec.setWritesForParagraphSplit(true);
    SmartFile_SavePage savePage(&m_zip, resolver, &codec);
    forEachPage(savePage);

    bool written = true;
    for (const QString &folder : mediaFolders) {
        written = m_zip.addFolderEntry(folder + QLatin1Char('/')) && written;
        for (const SorvelMediaList::Entry &entry : resolver->entries(folder)) {
            QFile file(entry.path);
            if (!file.open(QIODevice::ReadOnly)) {
                qWarning("SmartFile: Error trying to open %s", qPrintable(entry.path));
                continue;
            }
            written = m_zip.addDeviceEntry(folder + QLatin1Char('/') + entry.name, &file) && written;
        }
    }

    QByteArray preview;
    if (document()->pageCount() > 0) {
        // a preview is made when it is shown: one that is due is made now
        if (document()->page(0)->isPreviewDue())
            document()->emitPreviewsUpdateRequest({document()->page(0)->pageId()});
        QBuffer buffer(&preview);
        buffer.open(QIODevice::WriteOnly);
        document()->page(0)->preview().toImage().save(&buffer, "png", 9);
    }
    written = m_zip.addDataEntry(QStringLiteral("preview.png"), preview) && written;
    written =
        m_zip.addDataEntry(QStringLiteral("settings.xml"),
                           QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                             "<AutoExport time=\"Off\" type=\"None\"/>")) &&
        written;

    QByteArray manifest;
    QXmlStreamWriter writer(&manifest);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("manifest"));
    writer.writeAttribute(QStringLiteral("identifier"), QStringLiteral("id1"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2006-01"));
    writer.writeAttribute(QStringLiteral("smartnotebook:filesource"), ownFileSource());
    writer.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.imsglobal.org/xsd/imscp_v1p1"));
    writer.writeAttribute(QStringLiteral("xmlns:adlcp"),
                          QStringLiteral("http://www.adlnet.org/xsd/adlcp_v1p3"));
    writer.writeAttribute(QStringLiteral("xmlns:smartnotebook"),
                          QStringLiteral("http://www.smarttech.com/2006-01/notebook"));
    writer.writeAttribute(QStringLiteral("xmlns:smartgallery"),
                          QStringLiteral("http://www.smarttech.com/2006-01/gallery"));
    writer.writeEmptyElement(QStringLiteral("metadata"));
    writer.writeStartElement(QStringLiteral("organizations"));
    writer.writeStartElement(QStringLiteral("organization"));
    writer.writeAttribute(QStringLiteral("id"), QStringLiteral("pagegroups"));
    // the document keeps its groups contiguous: their order is that of their pages
    QStringList groups;
    for (BPage *page : document()->pages()) {
        if (!groups.contains(page->pageGroup()))
            groups.append(page->pageGroup());
    }
    for (int i = 0; i < groups.size(); ++i) {
        writer.writeStartElement(QStringLiteral("item"));
        writer.writeAttribute(QStringLiteral("identifier"), QStringLiteral("group%1").arg(i));
        writer.writeAttribute(QStringLiteral("identifierref"), QStringLiteral("group%1_pages").arg(i));
        writer.writeTextElement(QStringLiteral("title"), groups.at(i));
        writer.writeEndElement();
    }
    writer.writeEndElement(); // organization
    writer.writeEndElement(); // organizations
    writer.writeStartElement(QStringLiteral("resources"));
    SmartFile_SaveGroups saveGroups(&writer, savePage.pages);
    forEachPage(saveGroups);
    saveGroups.finish();
    writeResourceStart(writer, QStringLiteral("pages"), QStringLiteral("page0.svg"));
    for (const QString &page : savePage.pages)
        writeFile(writer, page);
    writer.writeEndElement();
    for (const QString &identifier : manifestResources) {
        writer.writeStartElement(QStringLiteral("resource"));
        writer.writeAttribute(QStringLiteral("identifier"), identifier);
        // the names inside the package: local paths would tell where the teacher keeps files
        for (const SorvelMediaList::Entry &entry : resolver->entries(identifier))
            writeFile(writer, identifier + QLatin1Char('/') + entry.name);
        writer.writeEndElement();
    }
    writer.writeEndElement(); // resources
    writer.writeEndElement(); // manifest
    writer.writeEndDocument();
    // the writer ends the document with a line break; the manifest has none
    if (manifest.endsWith('\n'))
        manifest.chop(1);
    written = m_zip.addDataEntry(QStringLiteral("imsmanifest.xml"), manifest) && written;
    // A package the disk could not take is reported with what the disk says (the save base).
    const bool packageWriteFailed = m_zip.writeFailed();
    m_zip.stopWriting();
    if (!written && !packageWriteFailed)
        setSaveError(tr("The SMART Notebook package could not be written."));
    return written;
}
