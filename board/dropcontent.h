#pragma once

#include <QString>

// What a dropped file's bytes are, whatever its name says: a file is opened only as the kind its
// contents show.
namespace DropContent {
// Audio or video data (including Ogg containers).
bool isMedium(const QString &path);
// Text that holds no binary data; HTML counts as text, an empty file does not.
bool isText(const QString &path);
// A Flash film: it starts with "FWS", "CWS" or "ZWS".
bool isFlash(const QString &path);
} // namespace DropContent
