#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Reads back an Open Packaging Conventions package (a .pptx, a .docx) the way a consumer does:
// its entries, the content types, and each source's relationships with their targets resolved
// to part names.
class PackageReader
{
public:
    struct Relationship
    {
        QString id;
        QString type;
        // As written, and resolved against the source to a part name without leading "/".
        QString target;
        QString part;
    };

    explicit PackageReader(const QString &fileName);

    bool isValid() const { return m_valid; }
    QStringList entries() const { return m_entries; }
    QByteArray entry(const QString &name) const { return m_data.value(name); }
    // The entry parsed (namespace prefixes kept in the names); null when it is no XML.
    QDomDocument xml(const QString &name) const;

    // Extension (lower case) to content type, and part name (without "/") to content type.
    QMap<QString, QString> defaults() const { return m_defaults; }
    QMap<QString, QString> overrides() const { return m_overrides; }
    // What a consumer takes as the part's type: its override, else its extension's default.
    QString contentType(const QString &part) const;
    // The parts: every entry but the content-type list and the relationship parts.
    QStringList parts() const;

    // Relationships of the part ("" for the package itself), in file order.
    QList<Relationship> relationships(const QString &sourcePart) const;
    // The target part of the relationship with that id, empty when there is none.
    QString target(const QString &sourcePart, const QString &id) const;

    // The short name at the end of a relationship type URI ("slide", "theme").
    static QString shortType(const QString &type);

private:
    bool m_valid = false;
    QStringList m_entries;
    QMap<QString, QByteArray> m_data;
    QMap<QString, QString> m_defaults;
    QMap<QString, QString> m_overrides;
};
