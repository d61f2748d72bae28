#pragma once

#include <QByteArray>

// The compressed form of a message body as the file exchange writes and reads it: the body's
// length as 4 bytes big-endian, then a zlib stream (the form of qCompress). Any zlib level makes
// a valid stream; the level is chosen per body for speed.
namespace BodyCompression {

// Bodies this small are control messages: they get zlib's default level.
constexpr int SmallBody = 4096;
// A larger body is tried on this many of its first bytes at zlib's fastest level: what shrinks
// there is compressed at that level, what does not is stored (zlib level 0), since packed
// pictures, PDFs and archives gain nothing and would cost most of a transfer's time.
constexpr int SampleSize = 4096;
// A sample that keeps more than this share of its size counts as not compressing.
constexpr double StoreAbove = 0.9;

// The zlib level the body is compressed at.
int levelFor(const char *data, int size);
// The compressed form of the body, written after `prefix` bytes left for the caller.
QByteArray compress(const QByteArray &body, int prefix = 0);
// The body, inflated to no more than maxSize bytes whatever the ratio; empty when the data is
// damaged, runs on past the length it declares, or declares more than maxSize.
QByteArray inflate(const QByteArray &compressed, int maxSize);

} // namespace BodyCompression
