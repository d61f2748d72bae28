#pragma once

#include <QString>

namespace Platform {
// Creates one folder readable only by the current user (mode 0700); the parent must exist.
// True when it was created, or already exists as such a folder of this user.
bool makePrivateFolder(const QString &path);
// True when the path is a real folder (not a link) owned by the current user.
bool isOwnFolder(const QString &path);
// A short text naming the current user, usable in a file name.
QString userTag();
} // namespace Platform
