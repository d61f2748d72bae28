// Reading pages.xml of a native document and resolving the media references it names.
#include "files/sorvel/sorvelfile.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/mediafactory.h"
#include "document/objectidclaims.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/notesstore.h"
#include "files/sorvel/sorvelpagesreader.h"
#include "files/sorvel/sorvelreferences.h"
#include "files/zip/bzipentryreader.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// pages.xml for the parser: the start readContent took, then the rest of the entry as it is
// inflated.
class PagesXml : public QIODevice
{
public:
    PagesXml(const QByteArray &head, QIODevice *rest) : m_head(head), m_rest(rest)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_at < m_head.size()) {
            const qint64 n = qMin<qint64>(maxSize, m_head.size() - m_at);
            memcpy(data, m_head.constData() + m_at, size_t(n));
            m_at += int(n);
            if (m_at == m_head.size())
                m_head.clear();
            return n;
        }
        return m_rest ? m_rest->read(data, maxSize) : 0;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    int m_at = 0;
    QIODevice *m_rest;
};

// Which kind of link a hyperlink text is: 1 a message, 2 a page index, 0, 4 or 5 a file (any,
// audio, a ".notebook"), 3 a web address, 6 an anchor, -1 anything else (a bare file name).
int hyperlinkType(const QString &link)
{
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (link.startsWith(QLatin1String("txt://"), cs))
        return 1;
    if (link.startsWith(QLatin1String("pidx://"), cs))
        return 2;
    if (link.startsWith(QLatin1String("file://"), cs)) {
        if (link.endsWith(QLatin1String(".notebook"), cs))
            return 5;
        for (const QString &suffix : Settings::instance()->audioFormats()) {
            if (link.endsWith(suffix, cs))
                return 4;
        }
        return 0;
    }
    for (const char *web : {"http://", "https://", "ihttp://", "ihttps://"}) {
        if (link.startsWith(QLatin1String(web), cs))
            return 3;
    }
    if (link.startsWith(QLatin1String("pos://"), cs))
        return 6;
    return -1;
}

bool isFileLink(int type)
{
    return type == 0 || type == 4 || type == 5;
}

} // namespace

namespace {

// Media kept inside the document play from their unpacked copy, paused on their first frames.
void openKeptMedia(BObject *object, const BProperties &map)
{
    auto *media = dynamic_cast<BImage *>(object);
    if (!media || !map.contains(Keys::IsInternal) ||
        ToolSelection::toolGroup(object->objectType()) != ToolSelection::T_MULTIMEDIA)
        return;
    if (!MediaFactory::open(object, media->fileSource(), false))
        qWarning() << "SorvelFile: the media of" << object->objectId() << "could not be opened";
}

} // namespace

QString SorvelFile::ensureMediaFolder()
{
    if (!m_mediaFolder.isEmpty() && QFileInfo(m_mediaFolder).isDir())
        return m_mediaFolder;
    // One private folder per load, so that files of two documents never mix and no other user
    // can read or replace what a document brought.
    QTemporaryDir folder(Settings::instance()->tempPath() + QStringLiteral("/sorvel-XXXXXX"));
    if (!folder.isValid()) {
        qWarning() << "SorvelFile: unable to create a media folder:" << folder.errorString();
        return QString();
    }
    folder.setAutoRemove(false);
    m_mediaFolder = folder.path();
    m_zip.setTempFolder(m_mediaFolder);
    return m_mediaFolder;
}

QString SorvelFile::resolveFile(const QString &reference)
{
    // Entries lie at the top of the package under the file's name; a writer may have stored the
    // whole path of the source in the map.
    const QString name = QFileInfo(reference).fileName();
    const QString folder = ensureMediaFolder();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || folder.isEmpty())
        return QString();
    const QString target = folder + QLatin1Char('/') + name;
    if (!m_extracted.value(name)) {
        // Other writers may name the entry as the reference stands; either way only the last
        // component lands, in our folder.
        QString extracted = m_zip.extractToTemp(name);
        if (extracted != target && reference != name)
            extracted = m_zip.extractToTemp(reference);
        m_extracted.insert(name, extracted == target && QFileInfo(target).isFile());
    }
    // Missing from the package: a path in our own folder that does not exist, never the outside
    // path the file names.
    return target;
}

QString SorvelFile::resolveHyperlink(const QString &link, bool internal)
{
    const int type = hyperlinkType(link);
    if (type == -1) {
        const QString path = resolveFile(link);
        if (path.isEmpty() || !m_extracted.value(QFileInfo(path).fileName()))
            return link;
        const QString url = QUrl::fromLocalFile(path).toString();
        qDebug() << "Attachment unpacked and set to:" << url;
        return url;
    }
    if (isFileLink(type) && internal) {
        // A package links only files it holds; a link to the reader's own files is dropped to its name.
        const QString local = QUrl(link).toLocalFile();
        const QString path = resolveFile(local);
        if (!path.isEmpty() && m_extracted.value(QFileInfo(path).fileName()))
            return QUrl::fromLocalFile(path).toString();
        return QFileInfo(local).fileName();
    }
    return link;
}

void SorvelFile::resolveReferences(BProperties &map, bool internal)
{
    for (const SorvelReferences::Reference &ref : SorvelReferences::find(map)) {
        QString &value = map[ref.key];
        if (ref.kind == SorvelReferences::Hyperlink) {
            if (!value.isEmpty())
                value = resolveHyperlink(value, internal);
            continue;
        }
        if (!internal || value.isEmpty() || SorvelReferences::isRemote(value))
            continue;
        value = resolveFile(value);
        qDebug() << "Source unpacked and set to:" << value;
    }
}

void SorvelFile::parseContent(const QByteArray &content, bool clearDocument)
{
    Q_UNUSED(clearDocument)
    BDocument *doc = document();
    m_mediaFolder.clear();
    m_extracted.clear();
    // A file without a storage element keeps its media inside, whatever the last file said.
    setStoreInternally(true);

    // The text is read and its maps made on a worker thread; pages and objects are built here.
    ObjectIdClaims ids(doc);
    PagesXml text(content, m_pagesRest.get());
    SorvelPagesReader pages(&text, &ids,
                            {[this](BProperties &map, bool internal) { resolveReferences(map, internal); },
                             [this]() { return m_mediaFolder; }});
    BPage *page = nullptr;
    QVector<SorvelPagesItem> batch;
    bool goesOn = loadGoesOn();
    while (goesOn && pages.next(batch)) {
        for (SorvelPagesItem &item : batch) {
            if (item.kind == SorvelPagesItem::Page && !(goesOn = loadGoesOn()))
                break;
            switch (item.kind) {
            case SorvelPagesItem::Metadata:
                for (const auto &attribute : qAsConst(item.metadata))
                    setMetadata(attribute.first, attribute.second);
                break;
            case SorvelPagesItem::Storage:
                setStoreInternally(item.internal);
                break;
            case SorvelPagesItem::Page: {
                QString id = item.map.value(Keys::PageId);
                if (doc->containsPageId(id)) {
                    qWarning() << "SorvelFile: page id" << id << "is taken; the page gets a new one";
                    id.clear();
                }
                page = doc->addPage(id, item.map.value(Keys::PageGroup));
                item.map.insert(Keys::PageId, page->pageId());
                if (item.internal)
                    page->setProperties(item.map, PathPolicy::MediaFolder, item.mediaFolder);
                else
                    page->setProperties(item.map, PathPolicy::AnyPath);
                break;
            }
            case SorvelPagesItem::Actions: {
                QXmlStreamReader actions(item.text);
                if (page && actions.readNextStartElement())
                    page->eventControl().readActions(actions);
                break;
            }
            case SorvelPagesItem::Object:
                if (page && item.path.mapless) {
                    page->applyObjectValues(item.path);
                } else if (page) {
                    DecodedPathScope ahead(&item.path);
                    BObject *object = page->applyObjectProperties(item.map);
                    openKeptMedia(object, item.map);
                }
                break;
            case SorvelPagesItem::Notes:
                if (NotesStore *notes = NotesStore::instance())
                    notes->loadNotes(QByteArray::fromBase64(item.text.toLatin1()));
                break;
            }
        }
    }
    if (!pages.errorString().isEmpty()) {
        qWarning() << "SorvelFile: pages.xml error at" << pages.errorString();
        setPartialRead(pages.errorString());
    }
    keepTemporaryFolder(m_mediaFolder);
    stopReading();
}
