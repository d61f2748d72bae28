/*
 * Packs message bodies with zlib and unpacks them again. compress settles the level first, for a
 * large body with the help of a sample deflated by shrinks, and then has deflateInto write the
 * stream straight behind the length. inflate holds the declared length against the caller's limit
 * before it allocates the body. The zlib states are kept per thread and reset between bodies, so
 * calls on different threads share no state.
 */
#include "exchange/wire/bodycompression.h"

#include <QtEndian>

#include <zlib.h>

namespace BodyCompression {

namespace {
constexpr int LengthSize = 4;

// One deflate state per thread, reset for every body: setting one up anew costs more than
// compressing a small body.
struct DeflateState
{
    ~DeflateState()
    {
        if (ready)
            deflateEnd(&stream);
    }
    // The first call initialises the stream, later ones reset it. After a failed initialisation
    // ready stays false, so the next body tries again.
    bool start(int wanted)
    {
        if (!ready) {
            ready = deflateInit(&stream, wanted) == Z_OK;
            level = wanted;
            return ready;
        }
        if (deflateReset(&stream) != Z_OK)
            return false;
        // A reset keeps the level of the body before, so a different one has to be set here.
        if (wanted != level && deflateParams(&stream, wanted, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        level = wanted;
        return true;
    }
    z_stream stream{};
    bool ready = false;
    int level = Z_DEFAULT_COMPRESSION;
};

struct InflateState
{
    ~InflateState()
    {
        if (ready)
            inflateEnd(&stream);
    }
    bool start()
    {
        if (!ready)
            return ready = inflateInit(&stream) == Z_OK;
        return inflateReset(&stream) == Z_OK;
    }
    z_stream stream{};
    bool ready = false;
};

thread_local DeflateState bodyDeflater;
// Samples have a state of their own because they stay at the fastest level, while the level for
// bodies varies.
thread_local DeflateState sampleDeflater;
thread_local InflateState bodyInflater;

// Deflates the bytes whole into out; the count written, -1 on failure.
qint64 deflateInto(DeflateState &state, int level, const char *data, int size, char *out, int room)
{
    if (!state.start(level))
        return -1;
    state.stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    state.stream.avail_in = uInt(size);
    state.stream.next_out = reinterpret_cast<Bytef *>(out);
    state.stream.avail_out = uInt(room);
    // The whole input goes through in one call, so output that does not fit in room ends as a
    // failure and not as a cut-off stream.
    if (deflate(&state.stream, Z_FINISH) != Z_STREAM_END)
        return -1;
    return qint64(state.stream.total_out);
}
} // namespace

bool shrinks(const char *data, int size)
{
    if (size < SampleSize)
        return true;
    // Data that does not compress comes out slightly larger than it went in, hence the spare
    // bytes.
    char sample[SampleSize + 64];
    const qint64 packed = deflateInto(sampleDeflater, Z_BEST_SPEED, data, SampleSize, sample, sizeof(sample));
    // The limit is 3686 of 4096 bytes: 3685 counts as shrinking, 3686 does not, and neither does a
    // failed attempt.
    return packed >= 0 && packed < qint64(SampleSize * StoreAbove);
}

QByteArray compress(const QByteArray &body, int prefix, bool mayCompress, Outcome *outcome)
{
    const int room = int(compressBound(uLong(body.size())));
    // The first prefix bytes are left uninitialised for the caller to fill.
    QByteArray out(prefix + LengthSize + room, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), out.data() + prefix);
    Outcome result = Outcome::Compressed;
    int level = Z_DEFAULT_COMPRESSION;
    // A body of 4095 bytes is compressed even when mayCompress is false. From 4096 on, mayCompress
    // is asked first, which spares the sample when the answer is already no.
    if (body.size() >= SmallBody) {
        if (!mayCompress)
            result = Outcome::Stored;
        else if (!shrinks(body.constData(), body.size()))
            result = Outcome::Incompressible;
        level = result == Outcome::Compressed ? Z_BEST_SPEED : Z_NO_COMPRESSION;
    }
    if (outcome)
        *outcome = result;
    if (body.isEmpty()) {
        // As qCompress writes it: the length alone.
        out.truncate(prefix + LengthSize);
        return out;
    }
    const qint64 written = deflateInto(bodyDeflater, level, body.constData(), body.size(),
                                       out.data() + prefix + LengthSize, room);
    if (written < 0)
        return QByteArray();
    out.truncate(prefix + LengthSize + int(written));
    return out;
}

QByteArray inflate(const QByteArray &compressed, int maxSize)
{
    if (compressed.size() < LengthSize)
        return QByteArray();
    const quint32 declared = qFromBigEndian<quint32>(compressed.constData());
    // A declared length of 0 gives an empty result, so the caller cannot tell an empty body from a
    // damaged one.
    if (declared == 0 || declared > quint32(maxSize))
        return QByteArray();
    if (!bodyInflater.start())
        return QByteArray();
    // Exactly the declared length: a stream that runs on past it never reaches its end here.
    QByteArray body(int(declared), Qt::Uninitialized);
    z_stream &stream = bodyInflater.stream;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData() + LengthSize));
    stream.avail_in = uInt(compressed.size() - LengthSize);
    stream.next_out = reinterpret_cast<Bytef *>(body.data());
    stream.avail_out = uInt(body.size());
    // A stream that ends early also reports its end, so the count is compared too; otherwise the
    // rest of body would be uninitialised memory. The leading :: selects zlib's function over this
    // one.
    if (::inflate(&stream, Z_FINISH) != Z_STREAM_END || stream.total_out != declared)
        return QByteArray();
    return body;
}

} // namespace BodyCompression
