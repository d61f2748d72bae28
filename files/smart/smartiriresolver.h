#pragma once

#include "files/sorvel/sorvelmedialist.h"
#include "files/svg/iriresolver.h"

#include <QMap>

class ZipFile;

// Media of a SMART Notebook package: references are entries of the package, and each media file
// written goes into the folder of its kind under a name no other file of that folder has.
class SmartIriResolver : public IriResolver
{
public:
    explicit SmartIriResolver(ZipFile *zip) : m_zip(zip) {}

    // The temporary copy of the entry, or an empty string when the package holds no such entry:
    // a reference never falls back to a file outside the package.
    QString resolve(const QString &reference, const QString &objectId) override;
    QString targetPath(const QString &sourcePath, int objectType) override;

    // The package folder of a kind: "videos", "sounds", "images", or empty for any other.
    static QString folderFor(int objectType);
    // The entry name under which a file goes into a folder; the same file always gets the same.
    QString entryFor(const QString &folder, const QString &sourcePath);
    // The files collected for a folder, in the order they were first named.
    QList<SorvelMediaList::Entry> entries(const QString &folder) const
    {
        return m_media.value(folder).entries();
    }

private:
    ZipFile *m_zip;
    QMap<QString, SorvelMediaList> m_media;
};
