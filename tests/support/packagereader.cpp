/*
 * The constructor reads the whole zip into memory and then builds the two content-type tables from
 * its [Content_Types].xml entry; later lookups work on those copies and do not open the file
 * again. Relationships are parsed afresh from the source's .rels entry at each call, and target()
 * searches that list. Part names are held without a leading slash, so entry names, overrides and
 * resolved targets compare directly.
 */
#include "packagereader.h"

#include "files/opc/opcpackage.h"
#include "files/zip/bzipreader.h"

#include <QDir>
#include <QFileInfo>

PackageReader::PackageReader(const QString &fileName)
{
    BZipReader zip(fileName);
    if (!zip.canRead())
        return;
    for (const BZipEntryInfo &info : zip.entryList()) {
        m_entries.append(info.filePath);
        m_data.insert(info.filePath, zip.entryData(info.filePath));
    }
    const QDomDocument types = xml(QStringLiteral("[Content_Types].xml"));
    if (types.isNull())
        return;
    for (QDomElement e = types.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("Default"))
            m_defaults.insert(e.attribute(QStringLiteral("Extension")).toLower(),
                              e.attribute(QStringLiteral("ContentType")));
        else if (e.tagName() == QLatin1String("Override"))
            m_overrides.insert(e.attribute(QStringLiteral("PartName")).mid(1),
                               e.attribute(QStringLiteral("ContentType")));
    }
    // Reached only when the archive could be read and its type list parsed. With an unreadable
    // list the entries are still there, but isValid() stays false.
    m_valid = true;
}

QDomDocument PackageReader::xml(const QString &name) const
{
    QDomDocument document;
    if (!m_data.contains(name) || !document.setContent(m_data.value(name), false))
        return QDomDocument();
    return document;
}

QString PackageReader::contentType(const QString &part) const
{
    if (m_overrides.contains(part))
        return m_overrides.value(part);
    // Lower case matches the keys the constructor stored; an extension without a default gives an
    // empty string.
    return m_defaults.value(QFileInfo(part).suffix().toLower());
}

QStringList PackageReader::parts() const
{
    QStringList list;
    for (const QString &name : m_entries) {
        if (name != QLatin1String("[Content_Types].xml") && !name.endsWith(QLatin1String(".rels")))
            list.append(name);
    }
    return list;
}

QList<PackageReader::Relationship> PackageReader::relationships(const QString &sourcePart) const
{
    QList<Relationship> list;
    const QDomDocument rels = xml(OpcPackage::relationshipPartName(sourcePart));
    const QString base = QFileInfo(QLatin1Char('/') + sourcePart).path();
    for (QDomElement e = rels.documentElement().firstChildElement(QStringLiteral("Relationship"));
         !e.isNull(); e = e.nextSiblingElement(QStringLiteral("Relationship"))) {
        Relationship relationship;
        relationship.id = e.attribute(QStringLiteral("Id"));
        relationship.type = e.attribute(QStringLiteral("Type"));
        relationship.target = e.attribute(QStringLiteral("Target"));
        // From "ppt/slides/slide1.xml" the target "../media/image1.png" becomes
        // "/ppt/slides/../media/image1.png", which cleanPath() turns into "/ppt/media/image1.png".
        // For the package itself the path starts at the root.
        const QString resolved = relationship.target.startsWith(QLatin1Char('/'))
                                     ? relationship.target
                                     : QDir::cleanPath((sourcePart.isEmpty() ? QString() : base) +
                                                       QLatin1Char('/') + relationship.target);
        relationship.part = resolved.mid(1);
        list.append(relationship);
    }
    return list;
}

QString PackageReader::target(const QString &sourcePart, const QString &id) const
{
    for (const Relationship &relationship : relationships(sourcePart)) {
        if (relationship.id == id)
            return relationship.part;
    }
    return QString();
}

QString PackageReader::shortType(const QString &type)
{
    // Without a slash lastIndexOf() gives -1, so the whole string comes back.
    return type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
}
