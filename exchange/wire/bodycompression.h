#pragma once

#include <QByteArray>

// The compressed form of a message body as the file exchange writes and reads it: the body's
// length as 4 bytes big-endian, then a zlib stream (the form of qCompress). Any zlib level makes
// a valid stream; the level is chosen per body for speed.
namespace BodyCompression {

// Bodies this small are control messages: they get zlib's default level.
constexpr int SmallBody = 4096;
// A larger body is tried on this many of its first bytes at zlib's fastest level. What does not
// shrink there (packed pictures, PDFs, archives, films: most of what a class exchanges) is stored
// (zlib level 0), which costs a copy and no time; what shrinks is compressed at the fastest
// level, unless the connection does better without (CompressionChoice).
constexpr int SampleSize = 4096;
// A sample that keeps more than this share of its size counts as not compressing.
constexpr double StoreAbove = 0.9;

// What became of a body.
enum class Outcome {
    Compressed,
    // Tried on its first bytes, which did not shrink: stored.
    Incompressible,
    // Not tried, as the caller asked: stored.
    Stored
};

// Whether the body's first bytes shrink at zlib's fastest level.
bool shrinks(const char *data, int size);
// The compressed form of the body, written after `prefix` bytes left for the caller. A large
// body is compressed only when mayCompress and it shrinks; *outcome tells which it was.
QByteArray compress(const QByteArray &body, int prefix = 0, bool mayCompress = true,
                    Outcome *outcome = nullptr);
// The body, inflated to no more than maxSize bytes whatever the ratio; empty when the data is
// damaged, runs on past the length it declares, or declares more than maxSize.
QByteArray inflate(const QByteArray &compressed, int maxSize);

} // namespace BodyCompression
