#pragma once

#include <QByteArray>

// The compressed block that carries one classroom message in a frame or a datagram: the text's
// length as 4 bytes big-endian, then its zlib stream (the form of qCompress).
namespace ClassroomBlock {

QByteArray compress(const QByteArray &text);
// The length the block says its text has; -1 for a block shorter than its 4 length bytes.
qint64 declaredSize(const QByteArray &block);

// Real messages are XML with base64 payloads: they shrink to a half or a tenth, never to a
// hundredth. A block that claims more is a compression bomb; small ones may claim a little more.
constexpr int MaximumRatio = 100;
constexpr int SmallTextSize = 64 * 1024;
// The most text a block of this size may inflate to, and never more than maxSize.
int inflateLimit(qint64 blockSize, int maxSize);

enum class Result { Ok, Damaged, TooLarge };
// The text, inflated into no more than the declared length and never more than maxSize bytes
// (nor more than inflateLimit allows a block of its size). Empty when the block does not
// inflate (Damaged), says it is longer than that or inflates past what it says (TooLarge).
QByteArray uncompress(const QByteArray &block, int maxSize, Result *result = nullptr);

} // namespace ClassroomBlock
