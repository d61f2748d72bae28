/*
 * Sets up the resource bank's folders and fills new collections from files built into the program
 * as Qt resources. createBankFolders calls install for each starter name; install copies the
 * files, then writes the SQL script with the real folder put in, and last a time stamp. An
 * existing collections folder ends the work early, so its content is left untouched.
 */
#include "resources/collections/startercollections.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace StarterCollections {

QString sqlText(QString text)
{
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

void createBankFolders(const QString &resourcePath)
{
    // Names are appended directly, so resourcePath has to end with a slash.
    QDir().mkpath(resourcePath + QStringLiteral("ResourceBank/UserBank"));
    const QString collections = resourcePath + QStringLiteral("Collections");
    if (QFileInfo::exists(collections))
        return;
    QDir().mkpath(collections);
    for (const QString &name : {QStringLiteral("TeachingPrimary"), QStringLiteral("TeachingSecondary")}) {
        const QString folder = collections + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        if (!install(name, folder))
            qWarning() << "StarterCollections: could not write the collection" << folder;
    }
}

bool install(const QString &name, const QString &folder)
{
    const QString source = QStringLiteral(":/collections/") + name;
    if (!QFileInfo(source).isDir())
        return false;
    bool ok = true;
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = from.mid(source.size() + 1);
        const QString to = folder + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(to).absolutePath());
        // Skipped here because the script is written below with its placeholder filled in.
        if (relative == QLatin1String("collection.sql"))
            continue;
        // QFile::copy does not overwrite, and copies of built-in resources come out read-only,
        // hence the removal before and the permissions after.
        QFile::remove(to);
        ok = QFile::copy(from, to) && ok;
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // The script names its pictures by where this collection lies on this computer.
    QFile templ(source + QStringLiteral("/collection.sql"));
    if (!templ.open(QIODevice::ReadOnly))
        return false;
    QString script = QString::fromUtf8(templ.readAll());
    // A folder "C:/Bob's" goes in as "C:/Bob''s", so the quote does not end the SQL literal.
    script.replace(QStringLiteral("@COLLECTION@"), sqlText(QDir::fromNativeSeparators(folder)));
    QSaveFile out(folder + QStringLiteral("/collection.sql"));
    if (!out.open(QIODevice::WriteOnly) || out.write(script.toUtf8()) < 0 || !out.commit())
        return false;
    QSaveFile stamp(folder + QStringLiteral("/collection.sql.lastModified"));
    if (!stamp.open(QIODevice::WriteOnly) ||
        stamp.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n') < 0 ||
        !stamp.commit())
        return false;
    // A failed copy does not stop the script from being written; it is reported only here.
    return ok;
}

} // namespace StarterCollections
