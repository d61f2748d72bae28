/*
 * Feeds BZipReader archives from Python's zipfile, from BZipWriter and from craftZip, whose
 * headers can state what the data does not bear out. Most tests put the bytes in a buffer and ask
 * for the index, for an entry in memory with entryData and for the same entry streamed with
 * saveFileData, because gathering and streaming must agree on what is refused. CountingDevice
 * takes the stream where only the amount matters. The last tests replay kept fuzz inputs and
 * demand a table row for each such file in the data folder.
 */
#include "files/zip/bzipreader.h"
#include "files/zip/bzipwriter.h"
#include "isolatedfolders.h"
#include "ziptesttools.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <zlib.h>

using namespace ZipTest;

namespace {

// Writes an archive with Python's zipfile: every entry as given, in one of its ways of writing.
const char pythonWriter[] = R"(
import io, sys, zipfile
mode, out, prefix = sys.argv[1], sys.argv[2], sys.argv[3].encode()
entries = [('pages.xml', b'<sorvel>' + b'<page/>' * 4000 + b'</sorvel>'),
           ('media/photo.png', bytes(range(256)) * 3000),
           ('notes.txt', b''),
           ('folder/', b'')]
class Unseekable(io.RawIOBase):
    def __init__(self): self.data = bytearray()
    def writable(self): return True
    def write(self, b): self.data += b; return len(b)
target = Unseekable() if mode == 'stream' else io.BytesIO()
method = zipfile.ZIP_STORED if mode == 'stored' else zipfile.ZIP_DEFLATED
with zipfile.ZipFile(target, 'w', compression=method) as z:
    for name, data in entries:
        z.writestr(name, data)
data = bytes(target.data) if mode == 'stream' else target.getvalue()
with open(out, 'wb') as f:
    f.write(prefix + data)
)";

// The same contents as the entries list in pythonWriter, and the two must be changed together. The
// folder entry is left out as it has no data to compare.
EntryMap pythonEntries()
{
    return {{QStringLiteral("pages.xml"),
             QByteArray("<sorvel>") + QByteArray("<page/>").repeated(4000) + "</sorvel>"},
            {QStringLiteral("media/photo.png"),
             [] {
                 // Every byte value occurs, zero included, so neither text handling nor a stop at
                 // a zero byte would go unnoticed. The 256 values repeated 3000 times make 768000
                 // bytes.
                 QByteArray b;
                 for (int i = 0; i < 256; ++i)
                     b.append(char(i));
                 return b.repeated(3000);
             }()},
            {QStringLiteral("notes.txt"), QByteArray()}};
}

// Counts what an entry would produce without keeping it.
class CountingDevice : public QIODevice
{
public:
    // Counts the bytes as they arrive, so output given before a failure is seen even when the call
    // then returns false.
    qint64 written = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        // The whole size is reported as taken, so the reader never meets a short write and any
        // failure is its own.
        written += size;
        return size;
    }
};

// A raw deflate stream of many zero bytes, produced chunk by chunk.
QByteArray deflatedZeros(qint64 count)
{
    z_stream zs = {};
    // The negative window size makes zlib write raw deflate, without the header and checksum of a
    // zlib stream, as zip entries hold it.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    // A count of zero still needs one round to finish the stream, hence >= and the break below.
    // One gibibyte takes 1024 rounds of 1 MiB, and the last brings left to 0 and passes Z_FINISH.
    for (qint64 left = count; left >= 0;) {
        const int n = int(qMin<qint64>(left, zeros.size()));
        left -= n;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        zs.avail_in = uInt(n);
        // A full output chunk means that deflate may hold more, so it is called again until it
        // leaves space. Stopping earlier would lose output at the end or input in between.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(chunk.data());
            zs.avail_out = uInt(chunk.size());
            deflate(&zs, flush);
            out.append(chunk.constData(), chunk.size() - int(zs.avail_out));
        } while (zs.avail_out == 0);
        // Without this the loop would not end, as left stays at 0 and still meets the condition.
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&zs);
    return out;
}

} // namespace

class TstBZipReader : public QObject
{
    Q_OBJECT
private slots:
    void readsArchivesWrittenByPython_data();
    void readsArchivesWrittenByPython();
    void refusesDamagedEntries_data();
    void refusesDamagedEntries();
    void refusesZipBombsWithBoundedOutput_data();
    void refusesZipBombsWithBoundedOutput();
    void entriesAreJudgedByTheirSizes_data();
    void entriesAreJudgedByTheirSizes();
    void anArchiveInflatesWithinItsBudget();
    void entriesTheWriterStoresAreReadBack();
    void findsEndRecordBehindLongestComment_data();
    void findsEndRecordBehindLongestComment();
    void listsEntryPaths_data();
    void listsEntryPaths();
    void duplicateNamesFindTheFirst();
    void corruptDirectoryOffsetEndsScan();
    void reportsWhatIsNotAnArchive_data();
    void reportsWhatIsNotAnArchive();
    void replaysFuzzFindings_data();
    void replaysFuzzFindings();
    void everyKeptFindingHasARow();
};

void TstBZipReader::readsArchivesWrittenByPython_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("deflated entries") << QStringLiteral("deflated") << QByteArray();
    QTest::newRow("stored entries") << QStringLiteral("stored") << QByteArray();
    // This target cannot seek, so zipfile cannot go back to fill in the local header; CRC and
    // sizes follow the data instead.
    QTest::newRow("entries streamed with data descriptors") << QStringLiteral("stream") << QByteArray();
    // The prefix puts 11 bytes ahead of the zip, while the offsets in the archive count from the
    // zip's own start.
    QTest::newRow("offsets counting from a zip behind a header")
        << QStringLiteral("deflated") << QByteArray("MSORVEL0001");
}

void TstBZipReader::readsArchivesWrittenByPython()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, prefix);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("python.zip"));
    const ToolResult python =
        runPython(QString::fromLatin1(pythonWriter), {mode, path, QString::fromLatin1(prefix)});
    QVERIFY2(python.exitCode == 0, python.err.constData());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The reader must take the device's position as the start of the archive. Counting from the
    // start of the file, every offset would be 11 bytes short in the prefixed row.
    file.seek(prefix.size());
    BZipReader reader(&file);
    const QVector<BZipEntryInfo> list = reader.entryList();
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.at(1).filePath, QStringLiteral("media/photo.png"));
    QVERIFY(list.at(1).isFile);
    QCOMPARE(list.at(1).size, qint64(256 * 3000));
    // The stored name is folder/; the listed path comes without the slash, and the type is told
    // separately.
    QCOMPARE(list.at(3).filePath, QStringLiteral("folder"));
    QVERIFY(list.at(3).isDirectory);

    const EntryMap expected = pythonEntries();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(reader.entryData(it.key()), it.value());
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        // The result matters most for notes.txt: its empty data looks the same from entryData as a
        // refusal, and only true from here tells them apart.
        QVERIFY(reader.saveFileData(it.key(), &target));
        QCOMPARE(target.data(), it.value());
    }
    QCOMPARE(reader.status(), BZipReader::ZipNoError);
}

// Each row begins with a valid entry and spoils one thing, so a refusal can be traced to that. The
// content is 12 bytes repeated 1000 times, 12000 in all, and never empty, which lets an empty
// answer stand for a refusal.
void TstBZipReader::refusesDamagedEntries_data()
{
    QTest::addColumn<QByteArray>("archive");
    const QByteArray content = QByteArray("stroke data ").repeated(1000);

    CraftEntry badCrc = deflatedEntry("entry", content);
    // One flipped bit leaves the data intact: it inflates fully and only the final comparison can
    // tell.
    badCrc.crc ^= 0x1;
    QTest::newRow("wrong CRC") << craftZip({badCrc});

    CraftEntry storedBadCrc = storedEntry("entry", content);
    storedBadCrc.crc ^= 0x80000000;
    QTest::newRow("wrong CRC of a stored entry") << craftZip({storedBadCrc});

    CraftEntry shortData = deflatedEntry("entry", content);
    shortData.data.chop(shortData.data.size() / 2);
    // The stored size follows the cut, so the headers agree with the data and only the unfinished
    // stream gives it away.
    shortData.compressedSize = quint32(shortData.data.size());
    QTest::newRow("deflate stream cut in half") << craftZip({shortData});

    CraftEntry garbage = deflatedEntry("entry", content);
    // The lowest bits of 0xff announce a block of type 3, which deflate reserves, so inflating
    // fails at the first byte.
    garbage.data.fill('\xff');
    QTest::newRow("data that is not deflate") << craftZip({garbage});

    CraftEntry sizeLie = deflatedEntry("entry", content);
    // States 11999 bytes for a stream that gives 12000. The CRC is still that of the full content,
    // so the size has to be enforced by itself.
    sizeLie.uncompressedSize -= 1;
    QTest::newRow("inflates one byte beyond its declared size") << craftZip({sizeLie});

    CraftEntry sizeShort = deflatedEntry("entry", content);
    // States 12001 bytes; the stream ends cleanly one byte early, and that must count as damage
    // too.
    sizeShort.uncompressedSize += 1;
    QTest::newRow("inflates to less than its declared size") << craftZip({sizeShort});

    CraftEntry storedSizes = storedEntry("entry", content);
    // A stored entry is copied as it is, so its two sizes must be equal; here they are 12000 and
    // 12010.
    storedSizes.uncompressedSize += 10;
    QTest::newRow("stored entry whose sizes differ") << craftZip({storedSizes});

    CraftEntry pastEnd = deflatedEntry("entry", content);
    pastEnd.compressedSize += 100000;
    QTest::newRow("compressed size runs past the end") << craftZip({pastEnd});

    CraftEntry newer = deflatedEntry("entry", content);
    newer.versionNeeded = 21;
    QTest::newRow("needs version 2.1 to extract") << craftZip({newer});

    CraftEntry encrypted = deflatedEntry("entry", content);
    // Bit 0 of the flags marks an encrypted entry. The data is plain deflate all the same, so the
    // flag alone has to lead to the refusal.
    encrypted.flags |= 0x1;
    QTest::newRow("flagged as encrypted") << craftZip({encrypted});

    CraftEntry bzip2 = deflatedEntry("entry", content);
    // Only the method number changes and the data stays deflate, so the reader must go by the
    // number and not try what would happen to work.
    bzip2.method = 12;
    QTest::newRow("bzip2 method") << craftZip({bzip2});
}

void TstBZipReader::refusesDamagedEntries()
{
    QFETCH(QByteArray, archive);
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    QCOMPARE(reader.entryCount(), 1); // listed, but its data is not given out
    QCOMPARE(reader.entryData(QStringLiteral("entry")), QByteArray());
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    QVERIFY(!reader.saveFileData(QStringLiteral("entry"), &target));

    QTemporaryDir dir;
    // Extraction is a third way to the same data. It must fail as well and leave no file, not even
    // a partial one.
    QVERIFY(!reader.extractTo(dir.path()));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("entry"))));
}

// maxWritten is the most that may reach the device before the refusal; a negative value means that
// only the reading into memory is tested.
void TstBZipReader::refusesZipBombsWithBoundedOutput_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<qint64>("maxWritten");

    CraftEntry declares = deflatedEntry("bomb", QByteArray(1024, 'a'));
    // Deflate cannot reach this size from what a kilobyte of one letter shrinks to, so the headers
    // alone are enough to refuse and no byte may be written.
    declares.uncompressedSize = 0x7fffffff;
    QTest::newRow("a kilobyte declaring two gigabytes") << craftZip({declares}) << qint64(0);

    CraftEntry beyondRange = deflatedEntry("bomb", QByteArray(1024, 'a'));
    // Held in a signed 32-bit number this size would be -1 and would pass any check for an upper
    // limit.
    beyondRange.uncompressedSize = 0xffffffff;
    QTest::newRow("declaring four gigabytes, beyond the signed range")
        << craftZip({beyondRange}) << qint64(0);

    const qint64 gigabyte = qint64(1) << 30;
    CraftEntry inflates;
    inflates.name = "bomb";
    inflates.data = deflatedZeros(gigabyte);
    // The CRC need not be right: the output passes the stated 1024 bytes long before there is a
    // whole content to sum up.
    inflates.crc = 0;
    inflates.compressedSize = quint32(inflates.data.size());
    inflates.uncompressedSize = 1024;
    QTest::newRow("declaring a kilobyte, inflating to a gigabyte") << craftZip({inflates}) << qint64(1024);

    CraftEntry inMemory;
    inMemory.name = "bomb";
    inMemory.data = QByteArray(1600000, '\0');
    inMemory.compressedSize = quint32(inMemory.data.size());
    // The stated ratio is 1000 to 1, which deflate can reach, and 1600000000 still fits the 32-bit
    // field, so the size is not impossible in itself.
    inMemory.uncompressedSize = quint32(1600000) * 1000;
    QTest::newRow("a plausible gigabyte and a half is not gathered in memory")
        << craftZip({inMemory}) << qint64(-1);
}

void TstBZipReader::refusesZipBombsWithBoundedOutput()
{
    QFETCH(QByteArray, archive);
    QFETCH(qint64, maxWritten);
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    QCOMPARE(reader.entryData(QStringLiteral("bomb")), QByteArray());
    if (maxWritten < 0)
        return; // streamed to a file it would be read in full; only memory is at stake here
    CountingDevice counter;
    counter.open(QIODevice::WriteOnly);
    QVERIFY(!reader.saveFileData(QStringLiteral("bomb"), &counter));
    // The bound is the row's and not zero throughout: an entry that only shows its true size while
    // inflating may give up to what it declared, 1024 bytes here.
    QVERIFY2(counter.written <= maxWritten, QByteArray::number(counter.written));
}

void TstBZipReader::entriesAreJudgedByTheirSizes_data()
{
    QTest::addColumn<qint64>("compressed");
    QTest::addColumn<qint64>("declared");
    QTest::addColumn<bool>("readable");

    const qint64 MiB = 1 << 20;
    // 64 MiB inflate freely, beyond them at most 100 times what is stored, and deflate never
    // passes 1032 to 1
    QTest::newRow("64 MiB from 70 kB is read") << qint64(70000) << 64 * MiB << true;
    QTest::newRow("one byte more than 64 MiB from 70 kB is refused")
        << qint64(70000) << 64 * MiB + 1 << false;
    // Here the ratio decides: 100 MiB is beyond the free 64 MiB and exactly 100 times what is
    // stored.
    QTest::newRow("100 times 1 MiB is read") << MiB << 100 * MiB << true;
    QTest::newRow("one byte more than 100 times 1 MiB is refused") << MiB << 100 * MiB + 1 << false;
    // At 1033025 bytes this is far below 64 MiB, so nothing but the limit of deflate itself can
    // refuse it.
    QTest::newRow("more than deflate can give from 1 kB is refused")
        << qint64(1000) << qint64(1032 * 1000 + 1025) << false;
}

void TstBZipReader::entriesAreJudgedByTheirSizes()
{
    QFETCH(qint64, compressed);
    QFETCH(qint64, declared);
    QFETCH(bool, readable);
    CraftEntry entry;
    entry.name = "entry";
    // The filler never has to inflate: readable rows end after mayRead, and refused ones must be
    // turned down by their sizes before the data is touched.
    entry.data = QByteArray(int(compressed), '\x03');
    entry.compressedSize = quint32(compressed);
    entry.uncompressedSize = quint32(declared);
    QByteArray archive = craftZip({entry});
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    QString why;
    QCOMPARE(reader.mayRead(QStringLiteral("entry"), &why), readable);
    // A reason is given exactly when the entry is refused; for a readable one the text stays
    // empty.
    QCOMPARE(why.isEmpty(), readable);
    if (readable)
        return;
    // refused before a byte of it is written, and named for the user
    CountingDevice counter;
    counter.open(QIODevice::WriteOnly);
    QVERIFY(!reader.saveFileData(QStringLiteral("entry"), &counter));
    QCOMPARE(counter.written, qint64(0));
    // Both mayRead and saveFileData have turned the entry down by now, yet it counts as one
    // refusal.
    QCOMPARE(reader.refusedCount(), 1);
    QCOMPARE(reader.lastRefusal(), QStringLiteral("entry"));
}

void TstBZipReader::anArchiveInflatesWithinItsBudget()
{
    // each entry is small enough alone; together they pass what an archive of this size may give
    const qint64 each = qint64(40) << 20;
    CraftEntry first;
    first.name = "first";
    first.data = deflatedZeros(each);
    // This CRC has to be true, unlike in the rows above, because the first entry must be read
    // successfully. It is taken over the inflated zeros, not over the deflated data.
    first.crc = quint32(
        crc32_z(0, reinterpret_cast<const Bytef *>(QByteArray(int(each), '\0').constData()), size_t(each)));
    first.compressedSize = quint32(first.data.size());
    first.uncompressedSize = quint32(each);
    // The second entry has the same data, sizes and CRC, so what was read before it is the only
    // possible ground for refusing it.
    CraftEntry second = first;
    second.name = "second";
    QByteArray archive = craftZip({first, second});
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    CountingDevice one;
    one.open(QIODevice::WriteOnly);
    // The order matters: this read spends the budget that the second then lacks, and both must go
    // through the same reader.
    QVERIFY(reader.saveFileData(QStringLiteral("first"), &one));
    QCOMPARE(one.written, each);
    CountingDevice two;
    two.open(QIODevice::WriteOnly);
    QVERIFY(!reader.saveFileData(QStringLiteral("second"), &two));
    QCOMPARE(two.written, qint64(0));
    QCOMPARE(reader.lastRefusal(), QStringLiteral("second"));
}

void TstBZipReader::entriesTheWriterStoresAreReadBack()
{
    // zeros shrink a thousand times: written deflated, the reader would refuse them
    QByteArray zeros(70 << 20, '\0');
    QBuffer source(&zeros);
    QByteArray archive;
    QBuffer target(&archive);
    target.open(QIODevice::WriteOnly);
    {
        // The writer is closed and gone before the buffer is closed and its bytes are read.
        BZipWriter writer(&target);
        QVERIFY(writer.addDeviceEntry(QStringLiteral("zeros.bin"), &source));
        writer.close();
    }
    target.close();
    QBuffer input(&archive);
    input.open(QIODevice::ReadOnly);
    BZipReader reader(&input);
    QVERIFY(reader.mayRead(QStringLiteral("zeros.bin")));
    CountingDevice counter;
    counter.open(QIODevice::WriteOnly);
    QVERIFY(reader.saveFileData(QStringLiteral("zeros.bin"), &counter));
    QCOMPARE(counter.written, qint64(zeros.size()));
    QCOMPARE(reader.refusedCount(), 0);
}

// The comment's length is a 16-bit field, so 65535 is its maximum. With the 22 bytes of the end
// record, a search has to look back 65557 bytes; one trailing byte puts the record just beyond
// that.
void TstBZipReader::findsEndRecordBehindLongestComment_data()
{
    QTest::addColumn<int>("commentLength");
    QTest::addColumn<QByteArray>("trailing");
    QTest::addColumn<bool>("found");
    QTest::newRow("no comment") << 0 << QByteArray() << true;
    QTest::newRow("comment of 65535 bytes") << 65535 << QByteArray() << true;
    QTest::newRow("comment of 65535 bytes and one byte more") << 65535 << QByteArray("x") << false;
}

void TstBZipReader::findsEndRecordBehindLongestComment()
{
    QFETCH(int, commentLength);
    QFETCH(QByteArray, trailing);
    QFETCH(bool, found);
    QByteArray archive = craftZip({deflatedEntry("a", "alpha")}, QByteArray(commentLength, 'c')) + trailing;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    // Announced only for the row that expects it, since an announced message that does not come
    // fails the test.
    if (!found)
        QTest::ignoreMessage(QtWarningMsg, "BZip: EndOfDirectory not found");
    QCOMPARE(reader.entryCount(), found ? 1 : 0);
    QCOMPARE(reader.entryData(QStringLiteral("a")), found ? QByteArray("alpha") : QByteArray());
    QCOMPARE(reader.status(), found ? BZipReader::ZipNoError : BZipReader::ZipFileError);
}

// The upper byte of madeBy names the host system, 3 for Unix and 0 for DOS, and decides how the
// attributes are read. Unix keeps its mode in their upper 16 bits: 0x41ed is a folder (040755),
// 0x81a4 a file (0100644) and 0xa1ff a link (0120777). DOS uses the low byte, where 0x10 is a
// folder.
void TstBZipReader::listsEntryPaths_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<quint16>("madeBy");
    QTest::addColumn<quint32>("attributes");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::newRow("leading ./ and trailing / are trimmed")
        << QByteArray("./a/b/") << quint16(0x0300) << 0x41ed0000u << QStringLiteral("a/b")
        << QStringLiteral("dir");
    QTest::newRow("leading ../ is trimmed") << QByteArray("../x") << quint16(0x0300) << 0x81a40000u
                                            << QStringLiteral("x") << QStringLiteral("file");
    // Listing a path does not judge it: only leading components are trimmed, and code that uses
    // filePath as a place on the disk has to deal with inner ones itself.
    QTest::newRow("inner .. is kept") << QByteArray("a/../../x") << quint16(0x0300) << 0x81a40000u
                                      << QStringLiteral("a/../../x") << QStringLiteral("file");
    QTest::newRow("backslashes become slashes") << QByteArray("win\\sub\\f.txt") << quint16(0x0014) << 0x20u
                                                << QStringLiteral("win/sub/f.txt") << QStringLiteral("file");
    QTest::newRow("FAT folder attribute")
        << QByteArray("dos/") << quint16(0x0014) << 0x10u << QStringLiteral("dos") << QStringLiteral("dir");
    QTest::newRow("unix link") << QByteArray("l") << quint16(0x0300) << 0xa1ff0000u << QStringLiteral("l")
                               << QStringLiteral("link");
    // Even this entry can still be read by its stored name, as the end of the test checks for
    // every row.
    QTest::newRow("unsupported host has no path and no type")
        << QByteArray("z/os") << quint16(0x1300) << 0u << QString() << QString();
}

void TstBZipReader::listsEntryPaths()
{
    QFETCH(QByteArray, stored);
    QFETCH(quint16, madeBy);
    QFETCH(quint32, attributes);
    QFETCH(QString, path);
    QFETCH(QString, type);
    CraftEntry entry = deflatedEntry(stored, "x");
    entry.versionMadeBy = madeBy;
    entry.externalAttributes = attributes;
    QByteArray archive = craftZip({entry});
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    const BZipEntryInfo info = reader.entryAt(0);
    QCOMPARE(info.filePath, path);
    const QString seen = info.isDirectory ? QStringLiteral("dir")
                         : info.isFile    ? QStringLiteral("file")
                         : info.isLink    ? QStringLiteral("link")
                                          : QString();
    QCOMPARE(seen, type);
    // An index one past the last entry gives an invalid entry rather than a failure.
    QVERIFY(!reader.entryAt(1).isValid());
    // Lookup goes by the stored name.
    QCOMPARE(reader.entryData(QString::fromLatin1(stored)), QByteArray("x"));
}

void TstBZipReader::duplicateNamesFindTheFirst()
{
    QByteArray archive = craftZip({deflatedEntry("same", "first"), deflatedEntry("same", "second")});
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    // Both entries stay in the index; the lookup by name merely stops at the first.
    QCOMPARE(reader.entryCount(), 2);
    QCOMPARE(reader.entryData(QStringLiteral("same")), QByteArray("first"));
}

void TstBZipReader::corruptDirectoryOffsetEndsScan()
{
    QByteArray archive = craftZip({deflatedEntry("a", "alpha"), deflatedEntry("b", "beta")});
    // Without a comment the end record is the last 22 bytes, and the offset of the central
    // directory starts at byte 16 of it, lowest byte first. Adding 3 sends the scan into the
    // middle of the first header, where the signature does not match.
    archive[archive.size() - 22 + 16] = char(archive.at(archive.size() - 22 + 16) + 3);
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    // Announced after the reader is made but before the first question to it, because that
    // question starts the scan.
    QTest::ignoreMessage(QtWarningMsg, "BZip: invalid header signature, index may be incomplete");
    QCOMPARE(reader.entryCount(), 0);
    QCOMPARE(reader.entryList().size(), 0); // scanned once, not again
}

void TstBZipReader::reportsWhatIsNotAnArchive_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::newRow("text file") << QByteArray("just some text, no archive at all")
                               << int(BZipReader::ZipFileError);
    QTest::newRow("empty device") << QByteArray() << int(BZipReader::ZipFileError);
    // The length takes in the string's final zero: 21 characters and that make 22 bytes, as long
    // as an end record, so being too short is no reason to refuse it.
    QTest::newRow("local header without end record")
        << QByteArray("PK\x03\x04 and nothing else", 22) << int(BZipReader::ZipFileError);
    // An end record alone is a valid archive; it has no entries, but its status is no error.
    QTest::newRow("archive without entries") << craftZip({}) << int(BZipReader::ZipNoError);
}

void TstBZipReader::reportsWhatIsNotAnArchive()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    QCOMPARE(reader.entryCount(), 0);
    QCOMPARE(int(reader.status()), status);
    QTemporaryDir dir;
    // Extracting an empty archive succeeds with nothing to do, while extracting what is no archive
    // must fail, though both list zero entries.
    QCOMPARE(reader.extractTo(dir.path()), status == BZipReader::ZipNoError);

    // A file that cannot be opened has a status of its own, apart from one that opens but holds no
    // archive.
    BZipReader missing(QStringLiteral("/nonexistent/archive.zip"));
    QCOMPARE(missing.status(), BZipReader::ZipOpenError);
    QVERIFY(!missing.canRead());
    QVERIFY(!missing.archiveExists());
}

namespace {

// The fuzz findings kept in the data folder, each with what reading it must give.
struct Finding
{
    // The file's name within the data folder, used as the row's name too. everyKeptFindingHasARow
    // compares it exactly with the names on the disk.
    const char *file;
    BZipReader::Status status;
    int entries;
};
// The one list behind both the replay rows and the check for complete rows. A new fuzz-* file
// needs an entry here with the status and number of entries that reading it must give.
const QVector<Finding> &findings()
{
    static const QVector<Finding> kept = {};
    return kept;
}

} // namespace

void TstBZipReader::replaysFuzzFindings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("entries");
    for (const Finding &finding : findings())
        QTest::newRow(finding.file) << QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(finding.file)
                                    << int(finding.status) << finding.entries;
    // With an empty list this row gives the test something to fetch, and its empty path makes it
    // skip visibly.
    if (findings().isEmpty())
        QTest::newRow("no findings kept") << QString() << 0 << 0;
}

void TstBZipReader::replaysFuzzFindings()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(int, entries);
    if (path.isEmpty())
        QSKIP("no fuzz findings kept in the data folder");
    // A finding is an input of the fuzz target, read as it reads it: the first byte says how many
    // of the bytes behind it stand ahead of the archive.
    QByteArray bytes = readFile(path);
    QVERIFY(!bytes.isEmpty());
    // The header length is 0 to 15: a first byte of 0x23 is 35 and leaves 3, so the archive starts
    // three bytes into the rest.
    const int header = quint8(bytes.at(0)) % 16;
    bytes.remove(0, 1);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The input may be shorter than the header it announces; the reader then starts at the end and
    // sees no bytes.
    buffer.seek(qMin(header, bytes.size()));
    BZipReader reader(&buffer);
    // Asked for ahead of the status, since the index is scanned on first use and only then is the
    // outcome known.
    const QVector<BZipEntryInfo> list = reader.entryList();
    QCOMPARE(int(reader.status()), status);
    QCOMPARE(reader.entryCount(), entries);
    for (int i = 0; i < reader.entryCount(); ++i) {
        CountingDevice counter;
        counter.open(QIODevice::WriteOnly);
        reader.saveFileData(list.at(i).filePath, &counter);
        // Whether an entry can be read is left open, but it must never give more than its stated
        // size. A negative size counts as zero.
        QVERIFY(counter.written <= qMax<qint64>(list.at(i).size, 0));
    }
    QTemporaryDir dir;
    // The result is not compared: any outcome will do as long as extraction returns.
    reader.extractTo(dir.filePath(QStringLiteral("out")));
}

// Covers the other direction of the table: a fuzz-* file put into the folder without an entry in
// findings() would otherwise never be replayed, and nobody would notice.
void TstBZipReader::everyKeptFindingHasARow()
{
    const QStringList kept =
        QDir(QStringLiteral(TEST_DATA_DIR)).entryList({QStringLiteral("fuzz-*")}, QDir::Files);
    for (const QString &name : kept) {
        const bool replayed = std::any_of(findings().cbegin(), findings().cend(),
                                          [&](const Finding &f) { return name == QLatin1String(f.file); });
        QVERIFY2(replayed, qPrintable(name + QStringLiteral(" is kept without the outcome it must give")));
    }
}

QTEST_MAIN(TstBZipReader)
#include "tst_bzipreader.moc"
