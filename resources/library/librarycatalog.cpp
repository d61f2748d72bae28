/*
 * Turns the catalog's XML into plain strings and supplies the tests that decide whether an update
 * may go ahead. parse() accepts whatever values it finds, so its caller has to run
 * isValidVersion() and isValidTopFolder() before using them in paths. isNewerVersion() compares
 * the catalog with what is installed, and refusedEntries() reads the names in the downloaded
 * archive before it is unpacked. The functions are static and share no state.
 */
#include "resources/library/librarycatalog.h"

#include "files/zip/bzipreader.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>

LibraryCatalog LibraryCatalog::parse(const QString &xml)
{
    static const QMap<QString, QString> keys{{QStringLiteral("NAME"), QStringLiteral("zipUrl")},
                                             {QStringLiteral("VERSION"), QStringLiteral("version")},
                                             {QStringLiteral("DATE_RELEASED"), QStringLiteral("date")},
                                             {QStringLiteral("TOP_FOLDER"), QStringLiteral("topFolder")},
                                             {QStringLiteral("COMMENTS"), QStringLiteral("comments")}};
    QMap<QString, QString> gathered;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("ARCHIVE"))
            continue;
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            // An attribute that is not in the table gives an empty key and is skipped. One that
            // never appears leaves its field empty, which callers read as "not given".
            const QString key = keys.value(attribute.name().toString());
            if (!key.isEmpty())
                gathered.insert(key, attribute.value().toString());
        }
    }
    LibraryCatalog catalog;
    catalog.version = gathered.value(QStringLiteral("version"));
    catalog.zipUrl = gathered.value(QStringLiteral("zipUrl"));
    catalog.date = gathered.value(QStringLiteral("date"));
    catalog.topFolder = gathered.value(QStringLiteral("topFolder"));
    catalog.comments = gathered.value(QStringLiteral("comments"));
    return catalog;
}

bool LibraryCatalog::isNewerVersion(const QString &candidate, const QString &installed)
{
    if (installed.isEmpty())
        return true;
    QStringList newer = candidate.split(QLatin1Char('.'));
    QStringList older = installed.split(QLatin1Char('.'));
    // The shorter list is padded so that the loop can index both: "1.2" against "1.2.1" is
    // compared as 1.2.0 and is not newer.
    while (newer.size() < older.size())
        newer.append(QStringLiteral("0"));
    while (older.size() < newer.size())
        older.append(QStringLiteral("0"));
    // The first differing component decides. For "1.10" against "1.9" the ones are equal and 10 >
    // 9 gives true, where comparing text would say the opposite. Equal versions fall through to
    // false.
    for (int i = 0; i < newer.size(); ++i) {
        // Each component a whole number; a component too long for one reads as 0 like any other
        // that is not a number.
        const qulonglong a = newer.at(i).toULongLong();
        const qulonglong b = older.at(i).toULongLong();
        if (a < b)
            return false;
        if (a > b)
            return true;
    }
    return false;
}

bool LibraryCatalog::isValidVersion(const QString &version)
{
    if (version.isEmpty() || version.size() > 64)
        return false;
    for (const QChar c : version) {
        // isDigit() also accepts the digits of other scripts, hence the limit to ASCII.
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

bool LibraryCatalog::isValidTopFolder(const QString &topFolder)
{
    if (topFolder.isEmpty())
        return true;
    if (topFolder == QLatin1String(".") || topFolder == QLatin1String("..") || topFolder.size() > 255)
        return false;
    for (const QChar c : topFolder) {
        // Both slashes and the colon are refused on every platform, so the same catalog is judged
        // alike everywhere.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            return false;
    }
    return true;
}

QString LibraryCatalog::refusedEntries(const QString &archivePath)
{
    BZipReader reader(archivePath, QIODevice::ReadOnly);
    const QVector<BZipEntryInfo> entries = reader.entryList();
    const QStringList stored = reader.storedNames();
    // The two lists are read with one index below, so a difference in length counts as unreadable.
    if (reader.status() != BZipReader::ZipNoError || stored.size() != entries.size())
        return QStringLiteral("the archive cannot be read");
    const QString archiveName = QFileInfo(archivePath).fileName();
    for (int i = 0; i < entries.size(); ++i) {
        // The stored name: the reader would quietly drop a leading "../" or "/".
        const QString name = QString(stored.at(i)).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (entries.at(i).isLink)
            return QStringLiteral("the entry %1 is a link").arg(name);
        // QDir::isAbsolutePath() misses a drive-relative name such as "C:x"; the colon in second
        // place gives it away.
        if (name.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(name) ||
            (name.size() > 1 && name.at(1) == QLatin1Char(':')))
            return QStringLiteral("the entry %1 has an absolute name").arg(name);
        const QStringList parts = name.split(QLatin1Char('/'));
        // Whole components are compared: "a/../b" is refused, while "a..b" is an ordinary name.
        if (parts.contains(QStringLiteral("..")))
            return QStringLiteral("the entry %1 leaves its folder").arg(name);
        // The archive lies in the very folder it is unpacked into. The second test catches an
        // entry that needs a folder of the archive's name.
        if (entries.at(i).filePath == archiveName ||
            entries.at(i).filePath.startsWith(archiveName + QLatin1Char('/')))
            return QStringLiteral("the entry %1 would replace the archive").arg(name);
    }
    return QString();
}
