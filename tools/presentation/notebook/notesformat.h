#pragma once

#include "document/bproperties.h"

#include <QByteArray>
#include <QString>

// The notebook bytes: the content of a .notes file and of the notes a document carries. The output
// of qCompress (the payload's length as 4 bytes big-endian, then its zlib stream) of a data stream
// at version 17: a signed 32-bit count of objects, then one string hash per object.
namespace NotesFormat {

// A notebook of a lesson's notes inflates to a few megabytes; its pictures are never stored.
// Bytes that claim more are refused before anything is inflated.
constexpr int MaximumPayload = 64 << 20;
// What the notebook shows costs far more than its bytes (a text about 23 KB, an anchor with its
// picture 44 KB, a stroke 14 KB; a character of text about 60 bytes once laid out): a few hundred
// kilobytes of notes could take gigabytes. Notes of more objects, or of more text in all, are
// refused before anything is built: at the bounds a notebook takes about 300 MB at most.
constexpr int MaximumObjects = 5000;
constexpr int MaximumTextCharacters = 1 << 20;

QByteArray write(const BPropertiesList &maps);

// The maps of the bytes, in their order. False, with the reason in words for the user, when the
// bytes are empty, do not inflate, claim more than MaximumPayload, hold more than MaximumObjects
// maps or more than MaximumTextCharacters of text, or do not parse; maps is then left as it was.
bool read(const QByteArray &bytes, BPropertiesList &maps, QString *why = nullptr);

// The bytes of a .notes file, read no further than the most a notebook can take; false, with the
// reason in words for the user, when it cannot be opened or is larger than that.
bool readFile(const QString &path, QByteArray &bytes, QString *why = nullptr);

} // namespace NotesFormat
