// Writing a native document: the header, pages.xml and the media entries of the package.
#include "files/sorvel/sorvelfile.h"

#include "document/bobject.h"
#include "document/bobjectxml.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/crypto.h"
#include "files/notesstore.h"
#include "files/sorvel/sorvelfile_savepage.h"
#include "files/sorvel/sorvelmedialist.h"
#include "files/sorvel/sorvelreferences.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QUrl>
#include <QXmlStreamWriter>

using T = ToolSelection;

namespace {
// Pages and their objects are children of the root element.
constexpr int ElementDepth = 1;
constexpr int BytesPerWrite = 1 << 16;
} // namespace

SorvelFile_SavePage::SorvelFile_SavePage(QXmlStreamWriter &writer, SorvelMediaList &media,
                                         bool storeInternally)
    : m_writer(writer), m_media(media), m_storeInternally(storeInternally)
{
    // The elements' bytes are those of the writer only in the form it is set to here.
    const QTextCodec *codec = writer.codec();
    if (writer.device() && writer.autoFormatting() && writer.autoFormattingIndent() == 4 && codec &&
        codec->mibEnum() == 106) {
        m_device = writer.device();
        m_bytes.reserve(2 * BytesPerWrite);
    }
}

void SorvelFile_SavePage::visit(BPage *page)
{
    // An empty element leaves the writer as it was: its bytes may go to the device directly, as
    // long as they are there before the writer writes again.
    if (m_device) {
        if (!appendMapAsElement(m_bytes, Keys::Page, page->properties(), ElementDepth) &&
            m_notWritten.isEmpty())
            m_notWritten = page->pageId();
        flushBytes();
    } else {
        writePagePropertiesXml(m_writer, page->properties());
    }
    page->eventControl().writeActions(m_writer);
    SorvelFile_SaveObject objects(m_writer, m_device ? &m_bytes : nullptr, m_media, m_storeInternally,
                                  &m_notWritten);
    forEachObject(page, objects);
    flushBytes();
}

void SorvelFile_SavePage::flushBytes()
{
    if (m_device && !m_bytes.isEmpty()) {
        m_device->write(m_bytes);
        m_bytes.resize(0);
    }
}

void SorvelFile_SavePage::SorvelFile_SaveObject::visit(BObject *object)
{
    // An object of a page not shown since the load keeps no map: what is written need not stay.
    const bool known = !object->knownProperties().isEmpty();
    object->clearKnownProperties();
    BProperties map = object->properties();
    if (!known) {
        object->clearKnownProperties();
        object->dropMapTexts();
    }
    // With external storage the references stay as they are: the files are not in the package.
    if (m_storeInternally) {
        for (const SorvelReferences::Reference &ref : SorvelReferences::find(map)) {
            QString &value = map[ref.key];
            if (ref.kind == SorvelReferences::Hyperlink) {
                if (value.startsWith(QLatin1String("file://"))) {
                    const QString local = QUrl(value).toLocalFile();
                    if (!local.isEmpty())
                        value = m_media.collect(local);
                }
                continue;
            }
            if (ref.objectType == T::T_VIDEO_VLC || ref.objectType == T::T_AUDIO_VLC) {
                if (value.isEmpty())
                    qDebug() << "Sorvel save: error, source file is tmpty";
                else if (map.contains(ref.prefix + Keys::IsLocal)) {
                    value = m_media.collect(value);
                    map.insert(ref.prefix + Keys::IsInternal, QString());
                } else {
                    qDebug() << "--- source is remote:" << value;
                }
            } else if (ref.objectType == T::T_VIDEO_GIF || ref.objectType == T::T_IMAGE) {
                const QFileInfo source(value);
                if (!value.isEmpty() && source.isAbsolute() && source.isFile()) {
                    const QString name = m_media.collect(value);
                    // A top-level picture keeps its whole path unless it was renamed.
                    if (!ref.prefix.isEmpty() || name != source.fileName())
                        value = name;
                } else if (!value.isEmpty()) {
                    qWarning() << "SorvelFile: source of" << map.value(ref.prefix + Keys::ObjectId)
                               << "not found:" << value;
                }
            }
        }
    }
    if (!m_bytes) {
        writePropertiesXml(m_writer, map);
        return;
    }
    if (!appendMapAsElement(*m_bytes, Keys::BObject, map, ElementDepth) && m_notWritten &&
        m_notWritten->isEmpty())
        *m_notWritten = object->objectId();
    if (m_bytes->size() >= BytesPerWrite) {
        m_writer.device()->write(*m_bytes);
        m_bytes->resize(0);
    }
}

QString SorvelFile::writePagesXml(QIODevice *out, SorvelMediaList &media)
{
    QXmlStreamWriter writer(out);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("sorvel"));
    writer.writeNamespace(namespaceUri(), QStringLiteral("sorvel"));
    writer.writeStartElement(QStringLiteral("metadata"));
    for (const QString &key : metadataKeys()) {
        if (isXmlAttributeName(key))
            writer.writeAttribute(key, metadata(key).toString());
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("storage"));
    writer.writeAttribute(QStringLiteral("internal"),
                          storeInternally() ? QStringLiteral("1") : QStringLiteral("0"));
    writer.writeEndElement();
    SorvelFile_SavePage pages(writer, media, storeInternally());
    forEachPage(pages);
    if (!pages.notWritten().isEmpty())
        return pages.notWritten();
    NotesStore *notes = NotesStore::instance();
    if (notes && notes->saveNotes() && notes->hasNotes()) {
        writer.writeStartElement(QStringLiteral("notes"));
        writer.writeAttribute(QStringLiteral("notes"), QString::fromLatin1(notes->notesData().toBase64()));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return QString();
}

bool SorvelFile::generateContent(const QString &password, QIODevice *device)
{
    if (!device->isOpen() && !device->open(QIODevice::WriteOnly)) {
        setSaveError(device->errorString());
        return false;
    }
    QByteArray header = magic() + version();
    header.append(char(password.isEmpty() ? 0 : 1));
    if (!password.isEmpty()) {
        const QByteArray block = crypto::checkBlock(password);
        if (block.isEmpty()) {
            setSaveError(tr("encryption is not available"));
            return false;
        }
        header.append(char(block.size()));
        header.append(block);
    }
    if (device->write(header) != header.size())
        return false;

    QByteArray plainPackage;
    QBuffer buffer(&plainPackage);
    QIODevice *target = device;
    if (!password.isEmpty()) {
        buffer.open(QIODevice::ReadWrite);
        target = &buffer;
    }
    // pages.xml is deflated into the package while it is being written.
    SorvelMediaList media;
    m_zip.startWriting(target);
    bool ok = false;
    if (QIODevice *entry = m_zip.startEntry(QStringLiteral("pages.xml"))) {
        const QString notWritten = writePagesXml(entry, media);
        ok = m_zip.finishEntry() && notWritten.isEmpty();
        // Leaving it out would lose it at the next opening; the file on disk stays as it was.
        if (!notWritten.isEmpty()) {
            qWarning() << "SorvelFile:" << notWritten << "is too large to be saved";
            setSaveError(tr("a page or an object on it is too large to be saved (more than %1 MB)")
                             .arg(MapElement::MaxBytes >> 20));
        }
    }
    if (ok && storeInternally()) {
        for (const SorvelMediaList::Entry &entry : media.entries()) {
            QFile file(entry.path);
            if (!file.open(QIODevice::ReadOnly)) {
                qWarning("GC could not open: %s", qUtf8Printable(entry.path));
                continue;
            }
            if (!m_zip.addDeviceEntry(entry.name, &file)) {
                // A media file that fails half-way is a failed save, not a smaller document. When
                // the package could not take it, what the disk says is the reason, not the file.
                qWarning("SorvelFile: could not store %s", qUtf8Printable(entry.path));
                if (!m_zip.writeFailed())
                    setSaveError(tr("could not store %1").arg(entry.path));
                ok = false;
                break;
            }
        }
    }
    media.clear();
    m_zip.stopWriting();
    if (ok && !password.isEmpty()) {
        ok = streamCopy(&buffer, device, copyChunkSize(), password);
        if (!ok)
            setSaveError(tr("the package could not be encrypted and written: %1").arg(device->errorString()));
    }
    device->close();
    return ok;
}
