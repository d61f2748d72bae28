/*
 * Packs a message text with qCompress and unpacks it under a size bound that is settled before a
 * byte is inflated. uncompress reads the claimed length through declaredSize, measures it against
 * inflateLimit, and only then allocates the output and runs zlib once. Its exits all go through
 * finish, which sets the optional result and the returned text together.
 */
#include "classroom/classroomblock.h"

#include <QtEndian>

#include <zlib.h>

namespace ClassroomBlock {

QByteArray compress(const QByteArray &text)
{
    return qCompress(text);
}

qint64 declaredSize(const QByteArray &block)
{
    if (block.size() < 4)
        return -1;
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(block.constData()));
}

int inflateLimit(qint64 blockSize, int maxSize)
{
    // A block of 100 bytes may claim 65536, as 100 * 100 is less than SmallTextSize; one of 2000
    // bytes may claim 200000, or maxSize if that is smaller.
    const qint64 byRatio = qMax<qint64>(SmallTextSize, qMax<qint64>(blockSize, 0) * MaximumRatio);
    return int(qMin<qint64>(byRatio, maxSize));
}

namespace {
QByteArray finish(Result value, Result *result, QByteArray text = QByteArray())
{
    if (result)
        *result = value;
    return text;
}
} // namespace

QByteArray uncompress(const QByteArray &block, int maxSize, Result *result)
{
    const qint64 declared = declaredSize(block);
    if (declared < 0)
        return finish(Result::Damaged, result);
    if (declared > inflateLimit(block.size(), maxSize))
        return finish(Result::TooLarge, result);
    if (declared == 0)
        return finish(block.size() == 4 ? Result::Ok : Result::Damaged, result);

    // One byte more than declared, so that a stream that runs on past its length is seen.
    QByteArray text(int(declared) + 1, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return finish(Result::Damaged, result);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData() + 4));
    stream.avail_in = uInt(block.size() - 4);
    stream.next_out = reinterpret_cast<Bytef *>(text.data());
    stream.avail_out = uInt(text.size());
    const int status = inflate(&stream, Z_FINISH);
    const qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    // Tested before the status: a stream cut off by the full buffer has not reached its end either
    // and would otherwise be reported as Damaged.
    if (produced > declared)
        return finish(Result::TooLarge, result);
    if (status != Z_STREAM_END || produced != declared)
        return finish(Result::Damaged, result);
    text.truncate(int(declared));
    return finish(Result::Ok, result, text);
}

} // namespace ClassroomBlock
