// Extraction of the zip reader's entries into a folder, refusing any that would leave it.
#include "files/zip/bzipreader.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

bool hasParentReference(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

// The path below folder where an entry may be written, or an empty string when the entry would
// leave the folder or pass through a link. The returned string is the one to write to.
QString safeTargetPath(const QString &folder, const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('/')) ||
        relative.contains(QLatin1Char('\\')) || hasParentReference(relative))
        return QString();
    QString current = folder;
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        current += QLatin1Char('/') + part;
        if (QFileInfo(current).isSymLink())
            return QString();
    }
    const QString target = folder + QDir::separator() + relative;
    const QString root = QDir::cleanPath(QDir(folder).absolutePath()) + QLatin1Char('/');
    if (!QDir::cleanPath(QFileInfo(target).absoluteFilePath()).startsWith(root))
        return QString();
    return target;
}

bool makeParent(const QString &folder, const QString &relative)
{
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return true;
    const QString parent = safeTargetPath(folder, relative.left(slash));
    return !parent.isEmpty() && QDir().mkpath(parent);
}

} // namespace

bool BZipReader::extractTo(const QString &folder)
{
    scanDirectory();
    if (m_status != ZipNoError)
        return false;
    // Like the folders of the entries, the destination is made when missing.
    if (!QDir().mkpath(folder))
        return false;
    const QVector<BZipEntryInfo> entries = entryList();

    for (const BZipEntryInfo &info : entries) {
        // "./" names the destination itself, which exists by now
        if (!info.isDirectory || info.filePath.isEmpty())
            continue;
        const QString target = safeTargetPath(folder, info.filePath);
        if (target.isEmpty()) {
            qWarning() << "BZip: refused to extract" << info.filePath << "outside" << folder;
            return false;
        }
        if (!QDir().mkpath(target))
            return false;
    }

    for (int i = 0; i < entries.size(); ++i) {
        const BZipEntryInfo &info = entries.at(i);
        if (!info.isLink)
            continue;
        const QString target = safeTargetPath(folder, info.filePath);
        const QString linkTarget = QFile::decodeName(dataAt(i));
        if (target.isEmpty() || linkTarget.isEmpty() || QDir::isAbsolutePath(linkTarget) ||
            hasParentReference(QString(linkTarget).replace(QLatin1Char('\\'), QLatin1Char('/')))) {
            qWarning() << "BZip: refused to extract link" << info.filePath << "to" << linkTarget;
            return false;
        }
        if (!makeParent(folder, info.filePath) || !QFile::link(linkTarget, target))
            return false;
    }

    for (int i = 0; i < entries.size(); ++i) {
        const BZipEntryInfo &info = entries.at(i);
        if (!info.isFile || info.filePath.isEmpty())
            continue;
        const QString target = safeTargetPath(folder, info.filePath);
        if (target.isEmpty()) {
            qWarning() << "BZip: refused to extract" << info.filePath << "outside" << folder;
            return false;
        }
        // Archives often list files without their folders.
        if (!makeParent(folder, info.filePath))
            return false;
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (!streamEntry(i, &file)) {
            // A corrupt or refused entry leaves no file that looks complete.
            file.remove();
            return false;
        }
        file.setPermissions(info.permissions);
        file.close();
    }

    // Folders get their permissions last, so that a read-only folder does not stop its own files.
    for (const BZipEntryInfo &info : entries) {
        if (info.isDirectory && !info.filePath.isEmpty() &&
            !QFile::setPermissions(folder + QDir::separator() + info.filePath, info.permissions))
            return false;
    }
    return true;
}
