#pragma once

#include "document/pagebackground.h"

#include <QString>

// Which local files applying an object map may open. A map from a classroom peer names files of
// the peer's machine and may only use embedded data; a document's map only files of its media
// folder. The program's own maps (undo, the clipboard) may open any path.
namespace MapPaths {

// For the lifetime of a scope, maps are applied under the policy. Scopes nest and only tighten:
// a map from a peer stays refused whatever an inner scope asks.
class Scope
{
public:
    explicit Scope(PathPolicy policy, const QString &mediaFolder = QString());
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    PathPolicy _outerPolicy;
    QString _outerFolder;
};

PathPolicy currentPolicy();
// Whether the map being applied may make the program open this file.
bool mayOpen(const QString &path);
// Whether path names a file inside folder, after resolving links and "..".
bool insideFolder(const QString &path, const QString &folder);

} // namespace MapPaths
