/*
 * Makes inputs that claim or unpack to far more than their own size, and reads how much memory the
 * process used. deflateRun does the central work: it packs one block of the run once and repeats
 * the packed bytes, while the checksums are combined by length instead of being computed over the
 * whole run. The ZIP entry and the PNG are built on it; the JPEG is a real small picture with
 * altered dimensions.
 */
#include "hostileinputs.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <zlib.h>

namespace Hostile {

namespace {

// One piece of raw deflate made by a fresh stream: it refers to nothing before it, so pieces
// can follow each other; only the last one ends the stream.
QByteArray deflatePiece(const QByteArray &data, bool last)
{
    z_stream zs = {};
    // Negative window bits give raw deflate without header or trailer, which lets pieces be joined
    // by appending.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&zs, uLong(data.size())) + 64), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    // A full flush ends the piece on a byte boundary without closing the stream, so the next piece
    // can follow directly.
    deflate(&zs, last ? Z_FINISH : Z_FULL_FLUSH);
    out.truncate(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

void add(Deflated &d, const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const Bytef *>(data.constData());
    // 0 and 1 are the starting values of CRC-32 and Adler-32. Combining needs the length of the
    // added part, not its bytes.
    d.crc = quint32(crc32_combine(d.crc, crc32(0, bytes, uInt(data.size())), data.size()));
    d.adler = quint32(adler32_combine(d.adler, adler32(1, bytes, uInt(data.size())), data.size()));
    d.size += data.size();
}

void putBig32(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

void putChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    putBig32(png, quint32(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    png += typed;
    // The checksum covers the type and the data but not the length before them.
    putBig32(png, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
}

} // namespace

Deflated deflateRun(const QByteArray &head, char fill, qint64 count, const QByteArray &tail, bool zlib)
{
    constexpr int Block = 4 << 20;
    Deflated d;
    if (zlib)
        d.bytes += QByteArray("\x78\xda", 2);
    d.bytes += deflatePiece(head, false);
    add(d, head);
    const QByteArray block(Block, fill);
    const QByteArray piece = deflatePiece(block, false);
    const auto *blockBytes = reinterpret_cast<const Bytef *>(block.constData());
    const uLong blockCrc = crc32(0, blockBytes, Block);
    const uLong blockAdler = adler32(1, blockBytes, Block);
    // For 10 MiB of fill, the ready piece is appended twice and the remaining 2 MiB are packed on
    // their own; a count of 0 adds nothing.
    for (qint64 left = count; left > 0;) {
        if (left >= Block) {
            d.bytes += piece;
            d.crc = quint32(crc32_combine(d.crc, blockCrc, Block));
            d.adler = quint32(adler32_combine(d.adler, blockAdler, Block));
            d.size += Block;
            left -= Block;
        } else {
            const QByteArray rest(int(left), fill);
            d.bytes += deflatePiece(rest, false);
            add(d, rest);
            left = 0;
        }
    }
    // Needed even for an empty tail, since only this piece marks the end of the stream.
    d.bytes += deflatePiece(tail, true);
    add(d, tail);
    if (zlib)
        putBig32(d.bytes, d.adler);
    return d;
}

ZipTest::CraftEntry runEntry(const QByteArray &name, const QByteArray &head, char fill, qint64 count,
                             const QByteArray &tail, qint64 declared)
{
    const Deflated d = deflateRun(head, fill, count, tail);
    ZipTest::CraftEntry e;
    e.name = name;
    e.data = d.bytes;
    e.crc = d.crc;
    e.compressedSize = quint32(d.bytes.size());
    // A negative declared writes the true size; 0 and above is written as given, so the entry can
    // state a size its data does not have.
    e.uncompressedSize = quint32(declared >= 0 ? declared : d.size);
    return e;
}

QByteArray transparentPng(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBig32(header, width);
    putBig32(header, height);
    header += QByteArray("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, no interlace
    putChunk(png, "IHDR", header);
    // every row is its filter byte 0 and zero pixels
    const qint64 raw = qint64(height) * (1 + 4 * qint64(width));
    // A picture of 2 by 3 takes 3 * (1 + 8) = 27 bytes; one of 50,000 by 50,000 takes
    // 10,000,050,000, more than 32 bits hold.
    putChunk(png, "IDAT", deflateRun(QByteArray(), '\0', raw, QByteArray(), true).bytes);
    putChunk(png, "IEND", QByteArray());
    return png;
}

QByteArray oversizedJpeg(quint16 width, quint16 height)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPEG");
    // the baseline frame header: FF C0, length, precision, height, width
    const int frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    if (frame < 0)
        return QByteArray();
    // High byte first: a height of 40000, 0x9C40, is written as 9C 40. The picture data still
    // holds 16 by 16 pixels.
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xff);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xff);
    return jpeg;
}

QByteArray nested(const QByteArray &open, const QByteArray &inner, const QByteArray &close, int depth)
{
    QByteArray text;
    text.reserve((open.size() + close.size()) * depth + inner.size());
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

namespace {
qint64 statusValue(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Anchored at a line start, so a key cannot match in the middle of a line; -1 stands for a
    // file that does not open or a missing key.
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+)").arg(QLatin1String(key)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}
} // namespace

void resetPeakMemory()
{
    // Writing 5 sets the peak back to the present use, so this belongs before the work to be
    // measured. If the file cannot be opened, the old peak stays.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

qint64 peakMemoryKiB()
{
    return statusValue("VmHWM");
}

qint64 currentMemoryKiB()
{
    return statusValue("VmRSS");
}

} // namespace Hostile
