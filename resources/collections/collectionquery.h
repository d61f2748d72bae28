#pragma once

#include <QString>
#include <QStringList>

// The search statement of a collection table: every row whose Title, Creator or one of the
// Subject keywords is LIKE the typed text. The texts are bound values, never part of the
// statement; the table name is a quoted identifier.
struct CollectionQuery
{
    QString statement;
    // In the order of the statement's placeholders, each already "%" + text + "%".
    QStringList values;

    static CollectionQuery build(const QString &table, const QString &title, const QString &creator,
                                 const QString &subject);
    // The name as an SQL identifier: in double quotes, each double quote in it doubled.
    static QString quotedIdentifier(const QString &name);
    // The keywords of a subject text: spaces removed, split at ",", empty parts dropped.
    static QStringList keywords(const QString &subject);
    // The collection table of a folder: its own name and "Collection".
    static QString tableForFolder(const QString &folder);
    // The folder without trailing "/" and "\".
    static QString trimmedFolder(QString folder);
};
