#pragma once

#include <QString>

#include <functional>

class BObject;

// The media kind plays files through a library the document model does not link: it registers
// how a media object is made and opened, so that the page, the readers and the board make them
// without knowing the kind. Without a registration nothing is made and the callers say so.
namespace MediaFactory {

// A new media object, not yet on a page, with the given id (empty: a new one) and the file
// opened; null when the file cannot be opened.
using Maker = std::function<BObject *(const QString &id, const QString &path, bool autoPlay)>;
// Opens a file in an existing media object; false when it is none or the file does not open.
using Opener = std::function<bool(BObject *object, const QString &path, bool autoPlay)>;

// Why a media object that opened its file will play nothing of it (a file cut short, whose
// player finds neither sound nor picture); empty when it plays or cannot tell.
using Problem = std::function<QString(const BObject *object)>;

void registerMedia(const Maker &maker, const Opener &opener, const Problem &problem = Problem());
bool isRegistered();
BObject *make(const QString &id, const QString &path, bool autoPlay);
bool open(BObject *object, const QString &path, bool autoPlay);
QString playProblem(const BObject *object);

} // namespace MediaFactory
