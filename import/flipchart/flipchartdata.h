#pragma once

#include <QByteArray>
#include <QString>

class QDataStream;

// The conventions of every flipchart read: little-endian, the stream version of Qt 5.0 (a float
// read takes a double and narrows it; a text is a 32-bit byte count and UTF-16).
namespace FlipchartData {

void configure(QDataStream &stream);

// A text as the stream conventions have it. One whose byte count runs past the end reads as empty
// and leaves the stream at its end, as the stream's own reading does, but without first making
// room for the count it names.
QString readString(QDataStream &stream);

// Checked conversions of the numbers a flipchart stores: a value beyond the target's range, or not
// a number, would make the plain cast undefined; it is clamped instead (not a number gives 0).
qint32 truncatedInt(double value);
quint32 truncatedUInt(double value);
qint32 roundedHalfUp(double value);

// A number a flipchart stores for a position, a size, a scale, an angle or a step: finite and at
// most a million in size (a thousand page widths). Any other value is taken as missing.
constexpr double LargestNumber = 1e6;
bool isUsable(double value);
// The value when it is usable, else the fallback.
double usableOr(double value, double fallback);

// An entry name the raw folder can hold as a plain file: not empty, not "." or "..", no
// separator of either kind, no drive letter, no NUL. Dots inside a name ("photo..png") are
// allowed: only a ".." path component leaves the folder.
bool isSafeEntryName(const QString &name);

// A text from the file as a log line may show it: control and other invisible characters as
// escapes (a newline never starts a line of its own), and at most 200 characters of it.
QString loggedName(const QString &text);

} // namespace FlipchartData
