/*
 * Writes collections to disk for the tests: a folder under the resource path holding a
 * collection.sql that creates one table and fills it. The table is named after the folder through
 * CollectionQuery, so the script and the program agree on it. Either writer first deletes a folder
 * of the same name, so nothing of an earlier collection is left.
 */
#include "collectionfixture.h"

#include "app/settings/settings.h"
#include "bankfixture.h"
#include "isolatedfolders.h"
#include "resources/collections/collectionquery.h"
#include "resources/collections/startercollections.h"

#include <QColor>
#include <QDir>

namespace CollectionFixture {

QString collectionsRoot()
{
    return Settings::instance()->resourcePath() + QStringLiteral("Collections");
}

namespace {
// The table name is quoted as an identifier, since it derives from a folder name. IF NOT EXISTS,
// with INSERT OR REPLACE in the rows, lets the script run twice without failing or doubling rows.
QString header(const QString &name)
{
    return QStringLiteral(
               "CREATE TABLE IF NOT EXISTS %1 (Id INTEGER PRIMARY KEY, MediaType TEXT, Title TEXT, "
               "Creator TEXT, Subject TEXT, Path TEXT, FileName TEXT, Size TEXT);\n")
        .arg(CollectionQuery::quotedIdentifier(CollectionQuery::tableForFolder(name)));
}
} // namespace

QString write(const QString &name, const QList<Item> &items, int width, int height)
{
    const QString folder = collectionsRoot() + QLatin1Char('/') + name;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString table = CollectionQuery::quotedIdentifier(CollectionQuery::tableForFolder(name));
    QString script = header(name);
    int id = 0;
    for (const Item &item : items) {
        // An item without a file gets a row but no picture, and its path stays empty unless
        // storedPath gives one.
        const QString path = item.file.isEmpty() ? QString() : folder + QLatin1Char('/') + item.file;
        if (!item.file.isEmpty())
            writeFile(path, BankFixture::picture(QColor::fromHsv((id * 53) % 360, 180, 230), width, height));
        // A given storedPath goes into the row in place of the real path, so a row can point
        // somewhere other than its picture.
        const QString stored = item.storedPath.isEmpty() ? path : item.storedPath;
        // The seven texts go in through a single arg() call, which replaces them in one pass: a
        // title containing "%5" stays as it is.
        script += QStringLiteral(
                      "INSERT OR REPLACE INTO %1 VALUES (%2, '%3', '%4', '%5', '%6', '%7', '%8', '%9');\n")
                      .arg(table)
                      .arg(++id)
                      .arg(StarterCollections::sqlText(item.type), StarterCollections::sqlText(item.title),
                           StarterCollections::sqlText(item.creator),
                           StarterCollections::sqlText(item.subject), StarterCollections::sqlText(stored),
                           StarterCollections::sqlText(item.file), StarterCollections::sqlText(item.size));
    }
    writeFile(folder + QStringLiteral("/collection.sql"), script.toUtf8());
    return folder;
}

// Writes rows only, so the paths name pictures that don't exist. Ids start at 0, unlike in
// write(), where they start at 1. Makers repeat every 17 rows and subjects every 5: row 20 is
// "Item 20" by "Maker 3" with "animal,pet".
QString writeMany(const QString &name, int count)
{
    const QString folder = collectionsRoot() + QLatin1Char('/') + name;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString table = CollectionQuery::quotedIdentifier(CollectionQuery::tableForFolder(name));
    const QStringList subjects{"animal,pet", "plant,garden", "maths,number", "space,planet", "sea,water"};
    QString script = header(name);
    for (int i = 0; i < count; ++i)
        script +=
            QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (%2, 'Image', 'Item %2', 'Maker %3', '%4', "
                           "'%5/item%2.png', 'item%2.png', '64,48');\n")
                .arg(table)
                .arg(i)
                .arg(i % 17)
                .arg(subjects.at(i % subjects.size()), folder);
    writeFile(folder + QStringLiteral("/collection.sql"), script.toUtf8());
    return folder;
}

} // namespace CollectionFixture
