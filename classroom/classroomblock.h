#pragma once

#include <QByteArray>

// The compressed block that carries one classroom message in a frame or a datagram: the text's
// length as 4 bytes big-endian, then its zlib stream (the form of qCompress).
namespace ClassroomBlock {

QByteArray compress(const QByteArray &text);
// The length the block says its text has; -1 for a block shorter than its 4 length bytes.
qint64 declaredSize(const QByteArray &block);

enum class Result { Ok, Damaged, TooLarge };
// The text, inflated into no more than the declared length and never more than maxSize bytes.
// Empty when the block does not inflate (Damaged), says it is longer than maxSize or inflates
// past what it says (TooLarge).
QByteArray uncompress(const QByteArray &block, int maxSize, Result *result = nullptr);

} // namespace ClassroomBlock
