#pragma once

#include <QByteArray>

namespace FlipchartData {

enum class InflateResult { Done, Invalid, TooLarge };

// Uncompresses a block of the layout of qCompress (a 4-byte big-endian size hint, then a zlib
// stream) into out, producing at most limit bytes. The hint only sizes the first buffer, and never
// beyond the limit. A block of 4 bytes or less, or one zlib rejects or that ends early, is Invalid
// and leaves out empty; so does TooLarge.
InflateResult inflateBlock(const QByteArray &block, qint64 limit, QByteArray *out);

} // namespace FlipchartData
