#pragma once

#include <QString>

namespace DiskUtils {
// Free bytes available to the user on the drive of the path; 0 (with a log line) for a
// path too short to name a drive or when the query fails.
quint64 freeSpace(const QString &path);
} // namespace DiskUtils
