/*
 * Reads IWB files, either bare XML or a zip package with a content.xml, into the document, and
 * registers the format through a static object. readContent() delivers the XML and leaves the
 * package open, because the resolver that parseContent() hands to SvgCodec extracts media from it
 * while pages and objects are built. Elements of the IWB namespace set metadata and the flags of
 * objects already built. At the end the text styles are applied to the new pages and the package
 * is closed.
 */
#include "files/iwb/iwbfile.h"

#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "files/bdocumentmanager.h"
#include "files/formatregistry.h"
#include "files/svg/applytextstyles.h"
#include "files/svg/svgcodec.h"
#include "files/xmlbounds.h"
#include "files/zip/bzipbounds.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QVariant>
#include <QXmlStreamReader>

namespace {
const FormatRegistry::Registration iwbfileRegistration(BDocumentManager::IwbFormat,
                                                       [] { return new IwbFile; });

// QVariant takes an empty text, "0" and "false" in any case as false, and everything else as true.
bool truthValue(const QStringRef &value)
{
    return QVariant(value.toString()).toBool();
}

// Whether the root element declares the older IWB namespace (and not the current one).
bool declaresOlderNamespace(const QByteArray &content)
{
    QXmlStreamReader reader(content);
    // Skips only what precedes the root element. Content without one has no declarations to offer
    // and counts as not older.
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    bool older = false;
    for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations()) {
        // The current namespace decides at once, even when the older one was met before it in the
        // list.
        if (declaration.namespaceUri() == IwbFile::iwbNamespace())
            return false;
        older = older || declaration.namespaceUri() == IwbFile::olderIwbNamespace();
    }
    return older;
}

} // namespace

IwbFile::IwbFile(QObject *parent) : IOPages(parent)
{
    // Lets the base class give the package its folder before readContent() and report refused
    // entries after the load.
    setPackage(&m_zip);
}

IwbFile::~IwbFile() = default;

QByteArray IwbFile::readContent(const QString &password, QIODevice *device)
{
    Q_UNUSED(password)
    m_zip.stopReading();
    QByteArray content;
    // peek() leaves the position alone, so readAll() or the zip reader still starts at the first
    // byte.
    if (device->peek(5) == "<?xml") {
        // Asked before reading, since bare XML goes into memory whole.
        if (device->size() > BZipBounds::MaxInMemoryEntry) {
            setReadError(tr("The file %1 is too large to be read.").arg(fileName()));
            return QByteArray();
        }
        content = device->readAll();
    } else if (!m_zip.startReading(device)) {
        qWarning() << "IwbFile: the file is not readable";
        return QByteArray();
    } else {
        content = m_zip.entryData(QStringLiteral("content.xml"));
        if (content.isEmpty()) {
            qWarning() << "IwbFile: no content.xml in" << fileName();
            // Closed here because loadFrom() does not call parseContent() for an empty result.
            m_zip.stopReading();
        }
    }
    // Bare XML and content.xml both pass this check before a parser sees them; the read error
    // makes loadFrom() report the refusal.
    const QString problem = XmlBounds::problem(content);
    if (!problem.isEmpty()) {
        setReadError(tr("The file %1 cannot be read: %2.").arg(fileName(), problem));
        m_zip.stopReading();
        return QByteArray();
    }
    return content;
}

void IwbFile::parseContent(const QByteArray &content, bool clearDocument)
{
    Q_UNUSED(clearDocument)
    const QList<BPage *> earlier = document()->pages();
    QXmlStreamReader reader(content);
    SvgCodec codec(new IwbIriResolver(&content, this));
    codec.clearTextStyles();
    SvgCodec::ReadingRules rules;
    rules.justificationAligns = true;
    // The program's older files declare the older namespace; their matrices and pen strokes
    // follow the forms they were written in.
    if (declaresOlderNamespace(content)) {
        rules.transposedMatrix = true;
        rules.filledPolylines = false;
        rules.opacityMayRepeatAlpha = true;
    }
    codec.setReadingRules(rules);
    BPage *page = nullptr;
    BObject *object = nullptr;
    QString textBuffer;
    // Each round reports progress when it is due. After a cancel the loop ends, the package is
    // still closed below, and loadFrom() takes the new pages away.
    while (!reader.atEnd() && loadGoesOn()) {
        reader.readNext();
        codec.readToken(reader, document(), page, object, textBuffer);
        if (reader.isStartElement() && isIwbElement(reader))
            readIwbElement(reader);
        if (reader.hasError()) {
            qWarning("IwbFile: %s", qPrintable(reader.errorString()));
            break;
        }
    }
    // The styles belong to the texts of this file only; texts inside groups need them as much as
    // those on the page.
    for (BPage *each : document()->pages()) {
        // A load that does not clear the document adds to pages already there, and their texts
        // must keep their own look.
        if (!earlier.contains(each))
            forEachPageObject(each, *codec.textStyleVisitor());
    }
    m_zip.stopReading();
}

// One sign is enough: the prefix iwb, whatever it is bound to, or one of the two namespaces under
// any prefix.
bool IwbFile::isIwbElement(const QXmlStreamReader &reader)
{
    const QStringRef uri = reader.namespaceUri();
    return reader.prefix() == QLatin1String("iwb") || uri == iwbNamespace() || uri == olderIwbNamespace();
}

void IwbFile::readIwbElement(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (reader.name() == QLatin1String("meta")) {
        // A name that occurs again replaces the earlier value.
        setMetadata(attributes.value(QStringLiteral("name")).toString(),
                    attributes.value(QStringLiteral("content")).toString());
        return;
    }
    if (reader.name() != QLatin1String("element"))
        return;
    // Finds only objects the codec has already built, so an element that precedes its object in
    // the file has no effect.
    BObject *object = document()->findObject(attributes.value(QStringLiteral("ref")).toString());
    if (!object)
        return;
    // Here and below, an attribute that is absent leaves the object's flag as it was.
    if (attributes.hasAttribute(QStringLiteral("locked")))
        object->setLocked(truthValue(attributes.value(QStringLiteral("locked"))));
    if (attributes.hasAttribute(QStringLiteral("replicate")))
        object->setReplicate(truthValue(attributes.value(QStringLiteral("replicate"))));
    if (attributes.hasAttribute(QStringLiteral("revealer")))
        object->setRevealer(truthValue(attributes.value(QStringLiteral("revealer"))));
    if (attributes.hasAttribute(QStringLiteral("editable"))) {
        // Only texts can be editable; on other objects the attribute is ignored.
        if (auto *text = dynamic_cast<BText *>(object))
            text->setEditable(truthValue(attributes.value(QStringLiteral("editable"))));
    }
}

QString IwbFile::extractEntry(const QString &name)
{
    // The package is open only from readContent() to the end of parseContent(), and not at all for
    // bare XML.
    return m_zip.extractEntry(name);
}

QString IwbIriResolver::resolve(const QString &reference, const QString &objectId)
{
    qDebug() << "Iwb resolver";
    if (!isInternal(objectId))
        return reference; // the file itself declares the medium as outside the package
    return m_file ? m_file->extractEntry(reference) : QString();
}

bool IwbIriResolver::isInternal(const QString &objectId) const
{
    if (!m_content)
        return true;
    // A reader of its own over the whole content, because the link may stand behind the object
    // parseContent() has reached. The first link with this id decides: file="internal" gives true,
    // another value or none gives false.
    QXmlStreamReader reader(*m_content);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && IwbFile::isIwbElement(reader) &&
            reader.name() == QLatin1String("link") &&
            reader.attributes().value(QStringLiteral("id")) == objectId)
            return reader.attributes().value(QStringLiteral("file")) == QLatin1String("internal");
    }
    // A medium without a link element is looked for in the package.
    return true;
}

// With internal storage only the name remains, so media/photos/cat.png becomes cat.png; otherwise
// the path stays whole.
QString IwbIriResolver::targetPath(const QString &sourcePath, int objectType)
{
    Q_UNUSED(objectType)
    if (m_file && m_file->storeInternally())
        return QFileInfo(sourcePath).fileName();
    return sourcePath;
}
