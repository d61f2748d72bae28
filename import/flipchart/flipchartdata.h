#pragma once

#include <QByteArray>
#include <QString>

class QDataStream;

// The conventions of every flipchart read: little-endian, the stream version of Qt 5.0 (a float
// read takes a double and narrows it; a text is a 32-bit byte count and UTF-16).
namespace FlipchartData {

void configure(QDataStream &stream);

// Checked conversions of the numbers a flipchart stores: a value beyond the target's range, or not
// a number, would make the plain cast undefined; it is clamped instead (not a number gives 0).
qint32 truncatedInt(double value);
quint32 truncatedUInt(double value);
qint32 roundedHalfUp(double value);

// An entry name the raw folder can hold as a plain file: not empty, no "..", no separator of
// either kind, no drive letter, not absolute, not "." alone.
bool isSafeEntryName(const QString &name);

} // namespace FlipchartData
