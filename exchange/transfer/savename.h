#pragma once

#include <QString>

// The name under which a file a peer sent is saved. The peer names its file; only the last
// component of that name is kept, so that nothing a peer says can place a file outside the save
// folder.
namespace SaveName {

// Longest name kept, in UTF-8 bytes; room is left for a number and the ".part" of a file being
// received within the 255 bytes a file system takes.
constexpr int MaximumBytes = 200;
// The name of a file whose own name is empty or only dots.
QString fallbackName();
// The last component of the peer's path, split on "/" and "\", without control characters and
// cut to MaximumBytes (its suffix kept).
QString cleanName(const QString &peerPath);
// The n-th candidate: n = -1 is the name itself, then name_0, name_1, ... before the first dot.
QString candidate(const QString &name, int n);
// The folder with one trailing separator.
QString folderPrefix(const QString &folder);

} // namespace SaveName
