#include "import/flipchart/flipchartinflate.h"

#include <QtEndian>

#include <zlib.h>

#include <limits>

namespace FlipchartData {

namespace {

// The first buffer follows the hint, which a damaged entry may overstate: never beyond what deflate
// can make of the compressed bytes (about 1032 to 1) or 16 MiB; it grows by doubling.
constexpr qint64 FirstBufferCap = 16 << 20;
constexpr qint64 FirstBufferMin = 4096;
constexpr qint64 MaxDeflateRatio = 1032;

} // namespace

InflateResult inflateBlock(const QByteArray &block, qint64 limit, QByteArray *out)
{
    out->clear();
    if (block.size() <= 4)
        return InflateResult::Invalid;
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    const qint64 hint = qFromBigEndian<quint32>(bytes);
    limit = qBound<qint64>(0, limit, std::numeric_limits<int>::max() - 64);

    z_stream zs = {};
    if (inflateInit(&zs) != Z_OK)
        return InflateResult::Invalid;
    zs.next_in = const_cast<Bytef *>(bytes + 4);
    zs.avail_in = uInt(block.size() - 4);

    // One byte beyond the limit tells an entry of exactly the limit from a larger one.
    const qint64 ceiling = limit + 1;
    const qint64 possible = qint64(block.size()) * MaxDeflateRatio;
    const qint64 first = qBound(FirstBufferMin, qMin(hint, possible), FirstBufferCap);
    QByteArray result(int(qMin(ceiling, first)), Qt::Uninitialized);
    qint64 produced = 0;
    InflateResult outcome = InflateResult::Invalid;
    for (;;) {
        if (produced == result.size()) {
            if (result.size() >= ceiling) {
                outcome = InflateResult::TooLarge;
                break;
            }
            result.resize(int(qMin(ceiling, qint64(result.size()) * 2)));
        }
        zs.next_out = reinterpret_cast<Bytef *>(result.data() + produced);
        zs.avail_out = uInt(result.size() - produced);
        const int ret = inflate(&zs, Z_NO_FLUSH);
        const qint64 before = produced;
        produced = result.size() - qint64(zs.avail_out);
        if (produced > limit) {
            outcome = InflateResult::TooLarge;
            break;
        }
        if (ret == Z_STREAM_END) {
            outcome = InflateResult::Done;
            break;
        }
        // Z_BUF_ERROR with no progress means the input ended inside the stream.
        if (ret != Z_OK && !(ret == Z_BUF_ERROR && produced > before))
            break;
        if (zs.avail_in == 0 && produced == before)
            break;
    }
    inflateEnd(&zs);
    if (outcome == InflateResult::Done) {
        result.resize(int(produced));
        // the import holds its records for a while: no room beyond them
        result.squeeze();
        *out = result;
    }
    return outcome;
}

} // namespace FlipchartData
