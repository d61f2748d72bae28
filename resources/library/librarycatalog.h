#pragma once

#include <QString>
#include <QStringList>

// The clip-art library's catalog, the version rule and the checks that keep the catalog's values,
// which become file and folder names, to names that stay inside the library's folders.
struct LibraryCatalog
{
    QString version;
    QString zipUrl;
    QString date;
    QString topFolder;
    QString comments;

    // Gathers the attributes of every ARCHIVE element, at any depth, the last one carrying an
    // attribute giving its value; reading stops at the end of the document or its first error.
    static LibraryCatalog parse(const QString &xml);
    // True when the candidate is newer than the installed version (an empty installed version
    // makes any candidate newer); components compare as numbers, a missing one is 0.
    static bool isNewerVersion(const QString &candidate, const QString &installed);
    // Digits and dots only: the version names the downloaded file.
    static bool isValidVersion(const QString &version);
    // Empty, or one folder name: the top folder names a folder of the user bank.
    static bool isValidTopFolder(const QString &topFolder);
    // Why an archive's entry names cannot be extracted into the work folder (an entry that climbs
    // out with "..", an absolute name, a link, or one that would overwrite the archive itself);
    // empty when they can.
    static QString refusedEntries(const QString &archivePath);
};
