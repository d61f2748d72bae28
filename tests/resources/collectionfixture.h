#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A collection folder under the resource folder's Collections, with its pictures and the SQL
// script that builds its database.
namespace CollectionFixture {

struct Item
{
    QString type;
    QString title;
    QString creator;
    QString subject;
    // Below the collection folder; empty: no file is written for it.
    QString file;
    QString size;
    // The path the script names, when it is not the file's own.
    QString storedPath;
};

// The collection's folder (Collections/<name>); its old content is removed first.
QString write(const QString &name, const QList<Item> &items, int width = 64, int height = 48);
// A script of the count rows "Item <n>" with subjects taken in turn from the list.
QString writeMany(const QString &name, int count);
QString collectionsRoot();

} // namespace CollectionFixture
