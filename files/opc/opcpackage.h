#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class QSaveFile;

// Writes an Open Packaging Conventions package (ECMA-376 Part 2) into a zip file: its parts with
// their content types, "[Content_Types].xml" with a default per registered extension and an
// override per part given its own type, and one relationship part per source, with targets
// relative to the source. The file appears only when the whole package was written.
class OpcPackage
{
public:
    // A part of the package; the package itself is the source of the package relationships.
    using Part = int;
    static constexpr Part NoPart = -1;
    static constexpr Part ThePackage = -2;

    OpcPackage();
    ~OpcPackage();

    OpcPackage(const OpcPackage &) = delete;
    OpcPackage &operator=(const OpcPackage &) = delete;

    bool open(const QString &fileName);
    bool isOpen() const;

    void registerDefault(const QString &extension, const QString &contentType);
    // NoPart when there is no part of that name and content type.
    Part findPart(const QString &name, const QString &contentType) const;
    // Without a content type the extension's default applies. NoPart when refused: a name that is
    // no part name, one equivalent to a part's name or nested in or around one, no content type
    // at all, or a package that is not open.
    Part createPart(const QString &name, const QString &contentType = QString());
    QString partName(Part part) const;
    // Appends to the part's content; returns the bytes taken, -1 when there is no such part.
    qint64 write(Part part, const QByteArray &bytes);
    // Refused when the source already has the id, or either end is no part.
    bool addRelationship(Part source, const QString &id, Part target, const QString &type);
    // Writes the package and closes the file; false (and no file) when anything failed.
    bool close();

    // The part name in its stored form (no leading "/"), empty when it is no valid part name.
    static QString normalizedName(const QString &name);
    // The target as a relative reference from the source part ("" or a part name).
    static QString relativeTarget(const QString &sourcePart, const QString &targetPart);
    // "_rels/.rels" for the package, "folder/_rels/name.rels" for a part.
    static QString relationshipPartName(const QString &sourcePart);

private:
    struct Relationship
    {
        QString id;
        Part target;
        QString type;
    };
    struct Entry
    {
        QString name;
        QString contentType;
        bool explicitType = false;
        QByteArray content;
        QList<Relationship> relationships;
    };

    bool conflictsWithExisting(const QString &name) const;
    QByteArray contentTypesXml() const;
    QByteArray relationshipsXml(const QString &sourceName, const QList<Relationship> &list) const;

    QSaveFile *m_file = nullptr;
    QMap<QString, QString> m_defaults;
    QList<Entry> m_parts;
    QList<Relationship> m_packageRelationships;
};
