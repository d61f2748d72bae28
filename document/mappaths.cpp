/*
 * Keeps one current policy and media folder, which Scope objects replace and put back and mayOpen
 * consults.
 */
#include "document/mappaths.h"

#include <QFileInfo>

namespace MapPaths {

namespace {

// Maps are applied on the GUI thread only.
PathPolicy s_policy = PathPolicy::AnyPath;
QString s_folder;

} // namespace

Scope::Scope(PathPolicy policy, const QString &mediaFolder) : _outerPolicy(s_policy), _outerFolder(s_folder)
{
    // Compares the enum's numbers, so its values must run from loosest to strictest. At equal
    // strictness the outer folder stays as well.
    if (int(policy) > int(s_policy)) {
        s_policy = policy;
        s_folder = mediaFolder;
    }
}

Scope::~Scope()
{
    s_policy = _outerPolicy;
    s_folder = _outerFolder;
}

PathPolicy currentPolicy()
{
    return s_policy;
}

bool mayOpen(const QString &path)
{
    switch (s_policy) {
    case PathPolicy::AnyPath:
        return true;
    case PathPolicy::MediaFolder:
        return insideFolder(path, s_folder);
    case PathPolicy::NoPaths:
        break;
    }
    return false;
}

bool insideFolder(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // The canonical path of a file that does not exist is empty, so such a file counts as outside.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    // The added slash keeps /data/media2/a.png from passing as inside /data/media.
    return !file.isEmpty() && !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

} // namespace MapPaths
