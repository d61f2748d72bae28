#include "import/flipchart/flipchartinflate.h"

#include <QtEndian>

#include <zlib.h>

#include <limits>

namespace FlipchartData {

namespace {

constexpr qint64 FirstBufferCap = 16 << 20;
constexpr qint64 Chunk = 256 << 10;

} // namespace

InflateResult inflateBlock(const QByteArray &block, qint64 limit, QByteArray *out)
{
    out->clear();
    if (block.size() <= 4)
        return InflateResult::Invalid;
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    const qint64 hint = qFromBigEndian<quint32>(bytes);
    limit = qMin<qint64>(limit, std::numeric_limits<int>::max() - 64);

    z_stream zs = {};
    if (inflateInit(&zs) != Z_OK)
        return InflateResult::Invalid;
    zs.next_in = const_cast<Bytef *>(bytes + 4);
    zs.avail_in = uInt(block.size() - 4);

    QByteArray result;
    result.reserve(int(qBound<qint64>(0, qMin(hint, limit), FirstBufferCap)));
    QByteArray chunk(int(Chunk), Qt::Uninitialized);
    InflateResult outcome = InflateResult::Invalid;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk.data());
        zs.avail_out = uInt(chunk.size());
        const int ret = inflate(&zs, Z_NO_FLUSH);
        const qint64 have = chunk.size() - qint64(zs.avail_out);
        if (result.size() + have > limit) {
            outcome = InflateResult::TooLarge;
            break;
        }
        result.append(chunk.constData(), int(have));
        if (ret == Z_STREAM_END) {
            outcome = InflateResult::Done;
            break;
        }
        // Z_BUF_ERROR with no output means the input ended inside the stream.
        if (ret != Z_OK || (zs.avail_in == 0 && have == 0))
            break;
    }
    inflateEnd(&zs);
    if (outcome == InflateResult::Done)
        *out = result;
    return outcome;
}

} // namespace FlipchartData
