/*
 * Makes zip archives by hand and runs external programs for tests. The entry functions fill a
 * CraftEntry with a CRC and sizes that fit the content, and craftZip writes the fields exactly as
 * it finds them, first all local entries, then the directory and the end record. A test can
 * therefore spoil one field between the two steps and keep the rest valid. runTool and runPython
 * report a program's exit code and output in a ToolResult.
 */
#include "ziptesttools.h"

#include <QProcess>

#include <zlib.h>

namespace ZipTest {

ToolResult runTool(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    ToolResult result;
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started gives the default result with exit code -1.
    if (!process.waitForStarted(10000))
        return result;
    process.write(input);
    // Without this a tool that reads standard input to its end would not finish before the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        // The second wait lets the killed process end before the QProcess goes out of scope.
        process.waitForFinished();
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

ToolResult runPython(const QString &script, const QStringList &arguments)
{
    // Python sets argv[0] to "-c", so the extra arguments start at argv[1].
    return runTool(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
}

QByteArray rawDeflate(const QByteArray &data)
{
    z_stream zs = {};
    // The minus sign selects raw deflate, without zlib's header and trailer, as zip requires.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // The buffer was sized for the worst case; only total_out bytes of it were written.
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
    // Reuses the CRC and uncompressed size of the plain content, then replaces what depends on the
    // method.
    CraftEntry e = deflatedEntry(name, content);
    e.method = 0;
    e.data = content;
    e.compressedSize = quint32(content.size());
    return e;
}

// A link is stored as an ordinary entry whose content is the target path. Only the attributes,
// with the Unix mode in the upper sixteen bits, tell it from a regular file.
CraftEntry linkEntry(const QByteArray &name, const QByteArray &target)
{
    CraftEntry e = deflatedEntry(name, target);
    e.externalAttributes = 0xa1ff0000;
    return e;
}

// The name is used as given, with no slash added. The empty content still deflates to two bytes,
// so compressedSize is 2 while uncompressedSize is 0.
CraftEntry folderEntry(const QByteArray &name)
{
    CraftEntry e = deflatedEntry(name, QByteArray());
    e.externalAttributes = 0x41ed0000;
    return e;
}

namespace {
// Low byte first, as zip stores its numbers: 0x5821 becomes 21 58.
void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}
// The low half goes first, so 0x04034b50 is written as 50 4b 03 04, the letters PK followed by 3
// and 4.
void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}
// These 26 bytes are the same in both headers. The signature in front makes a local header 30
// bytes long before the name.
void putCommon(QByteArray &out, const CraftEntry &e)
{
    put16(out, e.versionNeeded);
    put16(out, e.flags);
    put16(out, e.method);
    put16(out, 0x6000); // 12:00
    put16(out, 0x5821); // 2024-01-01
    put32(out, e.crc);
    put32(out, e.compressedSize);
    put32(out, e.uncompressedSize);
    put16(out, quint16(e.name.size()));
    put16(out, 0);
}
} // namespace

QByteArray craftZip(const QVector<CraftEntry> &entries, const QByteArray &comment, quint32 offsetBase)
{
    QByteArray out;
    QVector<quint32> offsets;
    for (const CraftEntry &e : entries) {
        // Recorded before anything of the entry is written. After a first entry with a 5-byte name
        // and 10 bytes of data, the next offset is 30 + 5 + 10 = 45, plus offsetBase.
        offsets.append(quint32(out.size()) + offsetBase);
        put32(out, 0x04034b50);
        putCommon(out, e);
        out += e.name;
        out += e.data;
    }
    const quint32 directoryStart = quint32(out.size());
    for (int i = 0; i < entries.size(); ++i) {
        const CraftEntry &e = entries.at(i);
        put32(out, 0x02014b50);
        put16(out, e.versionMadeBy);
        putCommon(out, e);
        // Three fields that a local header lacks: comment length, disk number and internal
        // attributes.
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put32(out, e.externalAttributes);
        put32(out, offsets.at(i));
        out += e.name;
    }
    // Measured before the end record is added, so it covers the directory entries alone.
    const quint32 directorySize = quint32(out.size()) - directoryStart;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, directorySize);
    put32(out, directoryStart + offsetBase);
    put16(out, quint16(comment.size()));
    out += comment;
    return out;
}

// Returns -1 when the archive has fewer entries than index asks for. Names and data must not
// contain the signature, or the count shifts.
int centralEntryPosition(const QByteArray &archive, int index)
{
    int pos = archive.indexOf(QByteArray("PK\x01\x02", 4));
    for (int i = 0; i < index && pos >= 0; ++i)
        pos = archive.indexOf(QByteArray("PK\x01\x02", 4), pos + 4);
    return pos;
}

} // namespace ZipTest
