#pragma once

#include <QString>

// Names that servers give (file names, ids, extensions) checked or made safe before they take part
// in a local path.
namespace CloudNames {
// One file-name component: separators, control characters and the names "." and ".." cannot
// survive; an empty result gives the fallback. At most 200 characters.
QString safeComponent(const QString &name, const QString &fallback = QStringLiteral("file"));
// An id that may name a file as it is: [A-Za-z0-9_-]+, at most 200 characters.
bool isSafeId(const QString &id);
// A file extension: [a-z0-9]{1,5}.
bool isSafeExtension(const QString &extension);
} // namespace CloudNames
