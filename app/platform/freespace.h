#pragma once

#include <QString>

namespace Platform {
// Bytes available to the calling user on the file system that holds the path; 0 on failure.
quint64 freeBytes(const QString &path);
} // namespace Platform
