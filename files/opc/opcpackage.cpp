/*
 * Collects named parts and their relationships in memory and turns them into one zip archive at
 * the end. open() comes first, as createPart() refuses without a file; a part must exist before
 * write() or addRelationship() can use it, and close() serialises everything. A Part is an index
 * into m_parts, which only grows until the next open() clears it, so indexes stay valid for that
 * long. Names go through normalizedName() both when stored and when looked up, so the two sides
 * compare the same form.
 */
#include "files/opc/opcpackage.h"

#include "files/opc/opcxmlwriter.h"
#include "files/zip/bzipwriter.h"

#include <QBuffer>
#include <QDebug>
#include <QSaveFile>
#include <QStringList>

namespace {
const char contentTypesNamespace[] = "http://schemas.openxmlformats.org/package/2006/content-types";
const char relationshipsNamespace[] = "http://schemas.openxmlformats.org/package/2006/relationships";

// The dot has to come after the last slash: "word/document.xml" gives "xml", while "a.b/c" gives
// an empty string because its dot belongs to a folder.
QString extensionOf(const QString &name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? name.mid(dot + 1) : QString();
}

QString folderOf(const QString &name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash);
}
} // namespace

OpcPackage::OpcPackage() = default;

OpcPackage::~OpcPackage()
{
    if (m_file)
        m_file->cancelWriting();
    delete m_file;
}

// Drops everything held for an earlier package, the registered defaults included, so
// registerDefault() has to be called after this and again for each package.
bool OpcPackage::open(const QString &fileName)
{
    delete m_file;
    m_parts.clear();
    m_defaults.clear();
    m_packageRelationships.clear();
    m_file = new QSaveFile(fileName);
    if (!m_file->open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "OpcPackage: unable to open" << fileName
                             << "for writing:" << m_file->errorString();
        // A null m_file is how isOpen(), createPart() and close() recognise a package that is not
        // open.
        delete m_file;
        m_file = nullptr;
        return false;
    }
    return true;
}

bool OpcPackage::isOpen() const
{
    return m_file != nullptr;
}

// Has to run before createPart() for parts that rely on it, which looks the type up once under the
// same lower-case key. Registering an extension again replaces its type.
void OpcPackage::registerDefault(const QString &extension, const QString &contentType)
{
    m_defaults.insert(extension.toLower(), contentType);
}

// An empty content type matches any part of that name. A name that normalizes to an empty string
// finds nothing, since no stored name is empty.
OpcPackage::Part OpcPackage::findPart(const QString &name, const QString &contentType) const
{
    const QString wanted = normalizedName(name);
    for (int i = 0; i < m_parts.size(); ++i) {
        const Entry &entry = m_parts.at(i);
        if (entry.name.compare(wanted, Qt::CaseInsensitive) == 0 &&
            (contentType.isEmpty() || entry.contentType == contentType))
            return i;
    }
    return NoPart;
}

// Takes off one leading slash and then checks each segment: "/ppt/a.xml" becomes "ppt/a.xml",
// while "a//b", "a./b" and "../b" are refused.
QString OpcPackage::normalizedName(const QString &name)
{
    QString stored = name.startsWith(QLatin1Char('/')) ? name.mid(1) : name;
    if (stored.isEmpty() || stored.endsWith(QLatin1Char('/')) || stored.contains(QLatin1Char('\\')))
        return QString();
    for (const QString &segment : stored.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment.endsWith(QLatin1Char('.')) || segment == QLatin1String(".."))
            return QString();
    }
    // The relationship parts and the content-type list are the package's own.
    if (stored.compare(QLatin1String("[Content_Types].xml"), Qt::CaseInsensitive) == 0 ||
        stored.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive))
        return QString();
    return stored;
}

// Expects a normalized name. With "a/b" stored, "A/B", "a" and "a/b/c" conflict, but "a/bc" does
// not, because the slash is added before the prefixes are compared.
bool OpcPackage::conflictsWithExisting(const QString &name) const
{
    const QString folder = name + QLatin1Char('/');
    for (const Entry &entry : m_parts) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0 ||
            entry.name.startsWith(folder, Qt::CaseInsensitive) ||
            name.startsWith(entry.name + QLatin1Char('/'), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

OpcPackage::Part OpcPackage::createPart(const QString &name, const QString &contentType)
{
    const QString stored = normalizedName(name);
    if (!m_file || stored.isEmpty()) {
        qWarning().noquote() << "OpcPackage: refusing part name" << name;
        return NoPart;
    }
    if (conflictsWithExisting(stored)) {
        qWarning().noquote() << "OpcPackage: the package already holds a part named like" << name;
        return NoPart;
    }
    Entry entry;
    entry.name = stored;
    entry.explicitType = !contentType.isEmpty();
    entry.contentType = entry.explicitType ? contentType : m_defaults.value(extensionOf(stored).toLower());
    if (entry.contentType.isEmpty()) {
        qWarning().noquote() << "OpcPackage: no content type for" << name;
        return NoPart;
    }
    // Reached only after all checks, so a refused name leaves the package unchanged.
    m_parts.append(entry);
    return m_parts.size() - 1;
}

QString OpcPackage::partName(Part part) const
{
    return part >= 0 && part < m_parts.size() ? m_parts.at(part).name : QString();
}

qint64 OpcPackage::write(Part part, const QByteArray &bytes)
{
    if (part < 0 || part >= m_parts.size())
        return -1;
    m_parts[part].content.append(bytes);
    return bytes.size();
}

// The range check also turns away a NoPart left over from a refused createPart(). ThePackage is
// accepted as a source but never as a target.
bool OpcPackage::addRelationship(Part source, const QString &id, Part target, const QString &type)
{
    if (target < 0 || target >= m_parts.size() || id.isEmpty() ||
        (source != ThePackage && (source < 0 || source >= m_parts.size())))
        return false;
    // Ids are compared within one source only, so two parts may both use "rId1".
    QList<Relationship> &list = source == ThePackage ? m_packageRelationships : m_parts[source].relationships;
    for (const Relationship &existing : qAsConst(list)) {
        if (existing.id == id) {
            qWarning().noquote() << "OpcPackage: relationship id" << id << "is taken";
            return false;
        }
    }
    list.append({id, target, type});
    return true;
}

// Drops the folders both names share, then climbs once per folder left in the source. From
// "ppt/slides/s1.xml" to "ppt/media/i1.png", "ppt" is dropped, "slides" becomes ".." and the
// result is "../media/i1.png". An empty source has no folders, so the target comes back whole.
QString OpcPackage::relativeTarget(const QString &sourcePart, const QString &targetPart)
{
    QStringList from = folderOf(sourcePart).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList to = targetPart.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    while (!from.isEmpty() && to.size() > 1 && from.first() == to.first()) {
        from.removeFirst();
        to.removeFirst();
    }
    QStringList steps;
    for (int i = 0; i < from.size(); ++i)
        steps.append(QStringLiteral(".."));
    return (steps + to).join(QLatin1Char('/'));
}

QString OpcPackage::relationshipPartName(const QString &sourcePart)
{
    if (sourcePart.isEmpty())
        return QStringLiteral("_rels/.rels");
    const QString folder = folderOf(sourcePart);
    // Skips the slash after the folder too, so "ppt/s1.xml" gives "s1.xml" and the result
    // "ppt/_rels/s1.xml.rels".
    const QString file = sourcePart.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file +
           QStringLiteral(".rels");
}

QByteArray OpcPackage::contentTypesXml() const
{
    OpcXmlWriter xml(true);
    xml.start("Types", {{"xmlns", contentTypesNamespace}});
    QMap<QString, QString> defaults = m_defaults;
    // Every package has relationship parts; their type must be known even if nobody registered it.
    if (!defaults.contains(QStringLiteral("rels")))
        defaults.insert(QStringLiteral("rels"),
                        QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        xml.empty("Default", {{"Extension", it.key()}, {"ContentType", it.value()}});
    // Parts typed by their extension are covered by the defaults above; an override's name needs
    // the leading slash that stored names lack.
    for (const Entry &entry : m_parts) {
        if (entry.explicitType)
            xml.empty("Override",
                      {{"PartName", QLatin1Char('/') + entry.name}, {"ContentType", entry.contentType}});
    }
    xml.end();
    return xml.finish();
}

QByteArray OpcPackage::relationshipsXml(const QString &sourceName, const QList<Relationship> &list) const
{
    OpcXmlWriter xml(true);
    xml.start("Relationships", {{"xmlns", relationshipsNamespace}});
    // The at() below stays in range because addRelationship() checked each target and parts are
    // not removed while the package is open.
    for (const Relationship &relationship : list) {
        xml.empty("Relationship",
                  {{"Id", relationship.id},
                   {"Type", relationship.type},
                   {"Target", relativeTarget(sourceName, m_parts.at(relationship.target).name)}});
    }
    xml.end();
    return xml.finish();
}

// Ends the package whatever the outcome: m_file is deleted and nulled, so a second call returns
// false, and a retry has to start again from open().
bool OpcPackage::close()
{
    if (!m_file)
        return false;
    bool ok = true;
    // The zip writer closes its device when done, which a save file must not be; the archive is
    // built in memory and goes to the file in one piece.
    QByteArray archive;
    {
        QBuffer buffer(&archive);
        buffer.open(QIODevice::WriteOnly);
        BZipWriter zip(&buffer);
        auto add = [&zip, &ok](const QString &name, const QByteArray &data) {
            if (!zip.addDataEntry(name, data))
                ok = false;
        };
        add(QStringLiteral("[Content_Types].xml"), contentTypesXml());
        if (!m_packageRelationships.isEmpty())
            add(relationshipPartName(QString()), relationshipsXml(QString(), m_packageRelationships));
        for (const Entry &entry : qAsConst(m_parts)) {
            add(entry.name, entry.content);
            if (!entry.relationships.isEmpty())
                add(relationshipPartName(entry.name), relationshipsXml(entry.name, entry.relationships));
        }
        // Closed before the status is read, so that errors from finishing the archive count as
        // well.
        zip.close();
        ok = ok && zip.status() == BZipWriter::ZipNoError;
    }
    // Nothing is written if building the archive failed. A short write counts as a failure, and
    // only commit() replaces the destination, so until then an existing file there stays as it
    // was.
    if (ok && (m_file->write(archive) != archive.size() || !m_file->commit())) {
        qWarning().noquote() << "OpcPackage: unable to write" << m_file->fileName() << ":"
                             << m_file->errorString();
        ok = false;
    }
    if (!ok)
        m_file->cancelWriting();
    delete m_file;
    m_file = nullptr;
    return ok;
}
