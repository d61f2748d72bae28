/*
 * Runs external programs for the zip tests and builds zip archives byte by byte. deflatedEntry and
 * storedEntry turn content into a CraftEntry with matching CRC and sizes, a test may then change
 * single fields, and craftZip writes them out unchecked. That way an archive can be wrong in
 * exactly one place. centralEntryPosition finds a directory entry in the finished bytes for later
 * patching.
 */
#include "ziptesttools.h"

#include "files/zip/bzipformat.h"

#include <QProcess>

#include <zlib.h>

namespace ZipTest {

// Waits up to 10 seconds for the start and 120 seconds for the end. On either failure the result
// keeps its defaults: exit code -1 and no output.
ToolResult runTool(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    ToolResult result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return result;
    process.write(input);
    // Signals end of input. A program that reads its standard input to the end would otherwise
    // wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // A crash also counts as -1, but the output read so far is kept.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

ToolResult runPython(const QString &script, const QStringList &arguments)
{
    return runTool(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
}

QByteArray rawDeflate(const QByteArray &data)
{
    z_stream zs = {};
    // Negative window bits make zlib write a bare deflate stream without its header and checksum,
    // which is the form zip entries hold.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH is
    // enough. The array is cut to the real length afterwards.
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

quint32 crc32Of(const QByteArray &data)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

CraftEntry deflatedEntry(const QByteArray &name, const QByteArray &content)
{
    CraftEntry e;
    e.name = name;
    e.data = rawDeflate(content);
    e.crc = crc32Of(content);
    e.compressedSize = quint32(e.data.size());
    e.uncompressedSize = quint32(content.size());
    return e;
}

CraftEntry storedEntry(const QByteArray &name, const QByteArray &content)
{
    // CRC and uncompressed size describe the plain content and stay as they are. Only method, data
    // and compressed size change, and both sizes become equal.
    CraftEntry e = deflatedEntry(name, content);
    e.method = 0;
    e.data = content;
    e.compressedSize = quint32(content.size());
    return e;
}

namespace {
using BZip::appendUInt16;
using BZip::appendUInt32;

// Writes the 26 bytes that local header and directory entry have in common. The closing zero is
// the length of the extra field.
void putCommon(QByteArray &out, const CraftEntry &e)
{
    appendUInt16(out, e.versionNeeded);
    appendUInt16(out, e.flags);
    appendUInt16(out, e.method);
    appendUInt16(out, 0x6000); // 12:00
    appendUInt16(out, 0x5821); // 2024-01-01
    appendUInt32(out, e.crc);
    appendUInt32(out, e.compressedSize);
    appendUInt32(out, e.uncompressedSize);
    appendUInt16(out, quint16(e.name.size()));
    appendUInt16(out, 0);
}
} // namespace

QByteArray craftZip(const QVector<CraftEntry> &entries, const QByteArray &comment, quint32 offsetBase)
{
    QByteArray out;
    QVector<quint32> offsets;
    for (const CraftEntry &e : entries) {
        // Taken before the header is appended, so it points at the entry's signature. With
        // offsetBase 12, the first entry gets offset 12.
        offsets.append(quint32(out.size()) + offsetBase);
        appendUInt32(out, 0x04034b50);
        putCommon(out, e);
        out += e.name;
        out += e.data;
    }
    const quint32 directoryStart = quint32(out.size());
    for (int i = 0; i < entries.size(); ++i) {
        const CraftEntry &e = entries.at(i);
        appendUInt32(out, 0x02014b50);
        appendUInt16(out, e.versionMadeBy);
        putCommon(out, e);
        // Comment length, disk number and internal attributes of the directory entry.
        appendUInt16(out, 0);
        appendUInt16(out, 0);
        appendUInt16(out, 0);
        appendUInt32(out, e.externalAttributes);
        appendUInt32(out, offsets.at(i));
        out += e.name;
    }
    const quint32 directorySize = quint32(out.size()) - directoryStart;
    appendUInt32(out, 0x06054b50);
    appendUInt16(out, 0);
    appendUInt16(out, 0);
    // The count for this disk and the total, equal because there is only one disk.
    appendUInt16(out, quint16(entries.size()));
    appendUInt16(out, quint16(entries.size()));
    appendUInt32(out, directorySize);
    // The base shifts the directory's position but not its size.
    appendUInt32(out, directoryStart + offsetBase);
    appendUInt16(out, quint16(comment.size()));
    out += comment;
    return out;
}

// Walks from signature to signature and returns -1 if there are too few. The count is right as
// long as no entry's name or data holds the same four bytes.
int centralEntryPosition(const QByteArray &archive, int index)
{
    int pos = archive.indexOf(QByteArray("PK\x01\x02", 4));
    for (int i = 0; i < index && pos >= 0; ++i)
        pos = archive.indexOf(QByteArray("PK\x01\x02", 4), pos + 4);
    return pos;
}

} // namespace ZipTest
