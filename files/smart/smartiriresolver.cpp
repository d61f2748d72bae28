/*
 * Connects media references with package entries in both directions. Reading extracts the
 * referenced entry from the zip; writing picks a folder by object type and collects the source
 * file in that folder's list, from which entries() later supplies the files to pack.
 */
#include "files/smart/smartiriresolver.h"

#include "document/toolselection.h"
#include "files/zip/zipfile.h"

#include <QFileInfo>

QString SmartIriResolver::resolve(const QString &reference, const QString &objectId)
{
    Q_UNUSED(objectId)
    return m_zip ? m_zip->extractEntry(reference) : QString();
}

QString SmartIriResolver::folderFor(int objectType)
{
    switch (objectType) {
    case ToolSelection::T_VIDEO_VLC:
        return QStringLiteral("videos");
    case ToolSelection::T_AUDIO_VLC:
        return QStringLiteral("sounds");
    case ToolSelection::T_IMAGE:
        return QStringLiteral("images");
    default:
        return QString();
    }
}

QString SmartIriResolver::entryFor(const QString &folder, const QString &sourcePath)
{
    // The first file of a folder creates its list.
    return m_media[folder].collect(sourcePath);
}

QString SmartIriResolver::targetPath(const QString &sourcePath, int objectType)
{
    const QString folder = folderFor(objectType);
    // A type without a folder is not collected: "/tmp/a.pdf" just gives "/a.pdf".
    if (folder.isEmpty())
        return QLatin1Char('/') + QFileInfo(sourcePath).fileName();
    return folder + QLatin1Char('/') + entryFor(folder, sourcePath);
}
