#include "files/zip/bzipreader.h"
#include "files/zip/bzipwriter.h"
#include "isolatedfolders.h"
#include "ziptesttools.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace ZipTest;

namespace {

// A source device that fails after a number of bytes, as a file on a dying disk would.
class FailingDevice : public QIODevice
{
public:
    // The device reports size bytes but delivers only those before failAt. With 1000000 and
    // 600000, a reader expects a million bytes and meets the error after 600,000.
    FailingDevice(qint64 size, qint64 failAt) : m_size(size), m_failAt(failAt) {}
    qint64 size() const override { return m_size; }
    // Random access makes size() and pos() meaningful to callers; the failure point in readData()
    // is measured against pos().
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The error is -1 and not 0, since 0 would read as no data and not as a failure.
        if (pos() >= m_failAt)
            return -1;
        // Shortens the read so that it ends exactly at the failure point: at position 590,000 with
        // failAt 600,000 a request for 16,384 bytes gets 10,000, and the next read fails.
        const qint64 n = qMin(maxSize, m_failAt - pos());
        memset(data, 'x', size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_size;
    qint64 m_failAt;
};

// What Python's zipfile sees in an archive: its own CRC test and every entry's content hash.
const char pythonCheck[] = R"(
import hashlib, json, sys, zipfile
with open(sys.argv[1], 'rb') as f:
    f.seek(int(sys.argv[2]))
    z = zipfile.ZipFile(f)
    bad = z.testzip()
    entries = {i.filename: hashlib.sha256(z.read(i)).hexdigest() for i in z.infolist()}
    print(json.dumps({'bad': bad, 'entries': entries}))
)";

QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// The start argument is where Python places the file before opening the archive. A failed check
// returns from this helper only, so the calling test goes on, though it is still recorded as
// failed.
void checkWithPython(const QString &path, qint64 start, const EntryMap &expected)
{
    const ToolResult python = runPython(QString::fromLatin1(pythonCheck), {path, QString::number(start)});
    QVERIFY2(python.exitCode == 0, python.err.constData());
    const QJsonObject result = QJsonDocument::fromJson(python.out).object();
    // testzip() gives None when each CRC matches, which arrives here as JSON null; otherwise it
    // gives the name of the first bad entry.
    QVERIFY(result.value(QStringLiteral("bad")).isNull());
    QVariantMap hashes;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        hashes.insert(it.key(), sha256(it.value()));
    // Comparing whole maps catches missing and surplus entries as well as changed content, and it
    // compares the names as Python decoded them.
    QCOMPARE(result.value(QStringLiteral("entries")).toObject().toVariantMap(), hashes);
}

// An archive target that takes a number of bytes and then refuses, as a full disk does.
class FullDevice : public QBuffer
{
public:
    explicit FullDevice(qint64 room) : m_room(room) {}

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        // A write that would cross the limit is refused whole, so nothing of it is stored. With
        // room for 200,000 bytes, 10,000 more at position 195,000 fail, while 5,000 still fit.
        if (pos() + size > m_room)
            return -1;
        return QBuffer::writeData(data, size);
    }

private:
    qint64 m_room;
};

// The archive with the modification times of its records set to zero: two archives written a
// moment apart differ there only.
QByteArray withoutTimes(QByteArray archive)
{
    // The end record is 22 bytes when it has no archive comment, so it must be the last thing in
    // the data. Anything behind it would shift all the fields read below.
    const int end = archive.size() - 22;
    if (end < 0)
        return archive;
    // Bytes 10 and 16 of the end record hold the entry count and the offset of the central
    // directory. The offset counts from the start of the device, so a header before the archive
    // needs no correction.
    const int count = qFromLittleEndian<quint16>(archive.constData() + end + 10);
    int at = int(qFromLittleEndian<quint32>(archive.constData() + end + 16));
    // The 46 bytes are the fixed part of a central record; the bound keeps the fixed fields read
    // in the loop inside the array.
    for (int i = 0; i < count && at + 46 <= archive.size(); ++i) {
        const int local = int(qFromLittleEndian<quint32>(archive.constData() + at + 42));
        // Time and date are two adjacent 16-bit fields, at byte 12 of a central record and at byte
        // 10 of a local header. Both copies must be cleared, or the archives would still differ.
        memset(archive.data() + at + 12, 0, 4);
        if (local + 30 <= archive.size())
            memset(archive.data() + local + 10, 0, 4);
        // The next record follows the fixed part and three variable ones: name, extra field and
        // comment. A 9-byte name with neither of the others moves the position by 55.
        at += 46 + qFromLittleEndian<quint16>(archive.constData() + at + 28) +
              qFromLittleEndian<quint16>(archive.constData() + at + 30) +
              qFromLittleEndian<quint16>(archive.constData() + at + 32);
    }
    return archive;
}

// An archive written by the writer with the content as its one entry, "pages.xml"; empty when
// the writer refused it.
QByteArray archiveOfPages(const QByteArray &content)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::WriteOnly);
    BZipWriter writer(&buffer);
    // An empty result can't be mistaken for an archive, since even one without entries has a
    // 22-byte end record.
    if (!writer.addDataEntry(QStringLiteral("pages.xml"), content))
        return QByteArray();
    writer.close();
    return archive;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending.
class TstBZipWriter : public QObject
{
    Q_OBJECT
private slots:
    void externalToolsAcceptArchive_data();
    void externalToolsAcceptArchive();
    void emptyEntriesAreTheTwoByteDeflateStream();
    void entryOfOneBlockIsOneDeflateStream();
    void entryOfManyBlocksShrinksAsOneStream();
    void offsetsBehindOtherDataCountFromTheDeviceStart();
    void brokenEntryLeavesArchiveReadable_data();
    void brokenEntryLeavesArchiveReadable();
    void longNameIsChopped();
    void closeWithoutEntriesKeepsEarlierData();
    void unopenableSourceAddsNothing();
    void archiveThatCannotBeCreatedIsAnOpenError();
    void entryWrittenAsProducedIsTheEntryAddedAtOnce_data();
    void entryWrittenAsProducedIsTheEntryAddedAtOnce();
    void entryWrittenAsProducedFailsWithItsDevice();
};

void TstBZipWriter::externalToolsAcceptArchive_data()
{
    QTest::addColumn<EntryMap>("entries");
    QTest::addColumn<QByteArray>("header");

    EntryMap small{{QStringLiteral("pages.xml"), QByteArray("<?xml version=\"1.0\"?><sorvel/>")}};
    QTest::newRow("one small entry") << small << QByteArray();

    // Random bytes hardly shrink, so their compressed output is also large, while the repeated
    // text takes in much input for little output.
    EntryMap large;
    large.insert(QStringLiteral("random.bin"), randomBytes(700000, 7));
    large.insert(QStringLiteral("strokes.txt"), QByteArray("M 10.5 20.25 L 11 21 ").repeated(60000));
    large.insert(QStringLiteral("media/photo.png"), randomBytes(300001, 7));
    QTest::newRow("entries larger than one zlib buffer") << large << QByteArray();

    // The names hold characters beyond ASCII, so they survive only if the entry is marked as UTF-8
    // and the other tools decode it that way.
    EntryMap names{{QStringLiteral("Übung ñ 漢字.txt"), QByteArray("utf-8 name")},
                   {QStringLiteral("empty.txt"), QByteArray()}};
    QTest::newRow("utf-8 names and an empty file") << names << QByteArray();

    // The length is given because the header ends in a zero byte, which would otherwise end the
    // string after 11 characters.
    QTest::newRow("behind a 12-byte header") << large << QByteArray("MSORVEL0001\x00", 12);

    // deflated a megabyte at a time on several threads, as one stream of their blocks
    const int block = 1 << 20;
    const QByteArray xml =
        QByteArray("    <BObject path=\"AAAABgAAAABASQAA\" pen=\"AKEAQAAAAAAAA\"/>\n").repeated(70000);
    // The sizes lie on and around the block border of 1,048,576 bytes: exactly two blocks, one
    // block and a last block of a single byte, and exactly one block. A wrong choice of the final
    // block would show up here.
    EntryMap blocks{{QStringLiteral("pages.xml"), xml},
                    {QStringLiteral("two-blocks.bin"), randomBytes(2 * block, 11)},
                    {QStringLiteral("one-byte-past.bin"), randomBytes(block + 1, 12)},
                    {QStringLiteral("one-block.bin"), randomBytes(block, 13)}};
    QTest::newRow("entries of several deflate blocks") << blocks << QByteArray("MSORVEL0001\x00", 12);
}

void TstBZipWriter::externalToolsAcceptArchive()
{
    QFETCH(EntryMap, entries);
    QFETCH(QByteArray, header);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.zip"));
    {
        // The inner scope ends the writer and closes the file before another program opens it, so
        // no bytes are still waiting in a buffer.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header);
        // The writer takes the file at its current position, directly behind the header.
        BZipWriter writer(&file);
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            QVERIFY(writer.addDataEntry(it.key(), it.value()));
        writer.close();
        QCOMPARE(writer.status(), BZipWriter::ZipNoError);
    }

    const ToolResult unzip = runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), path});
    QVERIFY2(unzip.exitCode == 0, unzip.out + unzip.err);
    // Python starts at byte 0 even when there is a header, which fits offsets counted from the
    // start of the file.
    checkWithPython(path, 0, entries);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The project's reader is placed at the start of the archive instead, so it has to cope with
    // offsets that include the header.
    file.seek(header.size());
    BZipReader reader(&file);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        QCOMPARE(reader.entryData(it.key()), it.value());
}

// What a single deflate of the whole entry gives, as every earlier version wrote it.
void TstBZipWriter::entryOfOneBlockIsOneDeflateStream()
{
    // 24 bytes repeated 40,000 times make 960,000, just under one block of 1,048,576.
    const QByteArray content = QByteArray("<BObject points=\"AAAB\"/>").repeated(40000);
    const QByteArray archive = archiveOfPages(content);
    QVERIFY(!archive.isEmpty());
    const QByteArray deflated = rawDeflate(content);
    // Byte 18 of the local header holds the compressed size. The data starts at 30 plus the 9
    // bytes of "pages.xml", so a longer name or an extra field would move it.
    QCOMPARE(BZip::readUInt32(archive.constData() + 18), quint32(deflated.size()));
    QCOMPARE(archive.mid(30 + 9, deflated.size()), deflated);
}

// Each block reaches back into the one before it: the entry is hardly larger than one stream (without
// that, each block starting afresh, about a seventh of a percent larger).
void TstBZipWriter::entryOfManyBlocksShrinksAsOneStream()
{
    QByteArray content;
    // The ids repeat only every 977 lines, more than 40,000 bytes apart and so beyond deflate's 32
    // KB window. Six million bytes span six blocks, giving five borders at which lost history
    // would cost space.
    for (int i = 0; content.size() < 6000000; ++i)
        content += "<BObject id=\"" + QByteArray::number(i % 977) + "\" path=\"AAAABgAAAABASQAA\"/>\n";
    QByteArray archive = archiveOfPages(content);
    QVERIFY(!archive.isEmpty());
    const double blocks = BZip::readUInt32(archive.constData() + 18);
    const double whole = rawDeflate(content).size();
    // The limit of 0.05 percent lies between the small cost of joining blocks and the loss of
    // about 0.14 percent when each block starts afresh. For a whole stream of 1,000,000 bytes, the
    // blocks must stay below 1,000,500.
    QVERIFY2(blocks < whole * 1.0005, qPrintable(QStringLiteral("%1 against %2").arg(blocks).arg(whole)));
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    // A small size alone proves little, so the content is also read back across the block borders.
    QCOMPARE(BZipReader(&buffer).entryData(QStringLiteral("pages.xml")), content);
}

void TstBZipWriter::emptyEntriesAreTheTwoByteDeflateStream()
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::WriteOnly);
    BZipWriter writer(&buffer);
    writer.addDataEntry(QStringLiteral("empty"), QByteArray());
    writer.addFolderEntry(QStringLiteral("folder"));
    writer.addLinkEntry(QStringLiteral("link"), QStringLiteral("empty"));
    writer.close();

    // Local header of the empty file: method 8, CRC 0, sizes 2 and 0, then 03 00 behind the name.
    QCOMPARE(BZip::readUInt16(archive.constData() + 8), quint16(8));
    QCOMPARE(BZip::readUInt32(archive.constData() + 14), quint32(0));
    QCOMPARE(BZip::readUInt32(archive.constData() + 18), quint32(2));
    QCOMPARE(BZip::readUInt32(archive.constData() + 22), quint32(0));
    QCOMPARE(archive.mid(30 + 5, 2), QByteArray("\x03\x00", 2));

    // The upper 16 bits are the Unix mode: 0x8180 is a regular file, 0x4180 a folder and 0xA180 a
    // link, each with mode 0600, readable and writable by the owner.
    const quint32 expectedAttributes[] = {0x81800000, 0x41800000, 0xA1800000};
    const char *const expectedNames[] = {"empty", "folder/", "link"};
    for (int i = 0; i < 3; ++i) {
        // Entries stay in the order they were added, so index i matches both tables above.
        const int at = centralEntryPosition(archive, i);
        QVERIFY(at > 0);
        // The high byte 3 names Unix as the host system, which tells readers to take the mode from
        // the external attributes.
        QCOMPARE(BZip::readUInt16(archive.constData() + at + 4), quint16(0x0300));
        // Bit 11 of the flags marks the name as UTF-8; it is set for plain ASCII names too.
        QCOMPARE(BZip::readUInt16(archive.constData() + at + 8), quint16(0x0800));
        QCOMPARE(BZip::readUInt32(archive.constData() + at + 38), expectedAttributes[i]);
        QCOMPARE(archive.mid(at + 46, int(strlen(expectedNames[i]))), QByteArray(expectedNames[i]));
    }

    // Closing the writer also closed the buffer, so it can be opened again for reading.
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    const QVector<BZipEntryInfo> list = reader.entryList();
    QCOMPARE(list.size(), 3);
    QVERIFY(list.at(0).isFile);
    // The archive stores "folder/" with its slash, but the reader returns the path without it.
    QCOMPARE(list.at(1).filePath, QStringLiteral("folder"));
    QVERIFY(list.at(1).isDirectory);
    QVERIFY(list.at(2).isLink);
    QCOMPARE(list.at(0).permissions,
             QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser);
    // A link's target is stored as the content of its entry.
    QCOMPARE(reader.entryData(QStringLiteral("link")), QByteArray("empty"));
}

void TstBZipWriter::offsetsBehindOtherDataCountFromTheDeviceStart()
{
    const QByteArray header("MSORVEL0001\x00", 12);
    // Writes the same two entries behind whatever prefix it gets, so the two results can differ in
    // their offsets by exactly the prefix length.
    auto write = [](const QByteArray &prefix) {
        QByteArray archive = prefix;
        QBuffer buffer(&archive);
        buffer.open(QIODevice::ReadWrite);
        buffer.seek(prefix.size());
        BZipWriter writer(&buffer);
        writer.addDataEntry(QStringLiteral("pages.xml"), QByteArray("<sorvel/>"));
        writer.addDataEntry(QStringLiteral("photo.png"), QByteArray(5000, 'p'));
        writer.close();
        return archive;
    };
    const QByteArray plain = write(QByteArray());
    const QByteArray behind = write(header);
    QVERIFY(behind.startsWith(header));

    for (int i = 0; i < 2; ++i) {
        const int p = centralEntryPosition(plain, i);
        const int b = centralEntryPosition(behind, i);
        // Byte 42 of a central record is the offset of the local header. The first entry has 0 in
        // the plain archive and must have 12 behind the header.
        QCOMPARE(BZip::readUInt32(behind.constData() + b + 42),
                 BZip::readUInt32(plain.constData() + p + 42) + 12);
    }
    const int plainEnd = plain.size() - 22;
    const int behindEnd = behind.size() - 22;
    // The end record's offset of the central directory, at byte 16, must move by the same 12
    // bytes.
    QCOMPARE(BZip::readUInt32(behind.constData() + behindEnd + 16),
             BZip::readUInt32(plain.constData() + plainEnd + 16) + 12);

    QByteArray copy = behind;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(12);
    BZipReader reader(&buffer);
    QCOMPARE(reader.entryCount(), 2);
    QCOMPARE(reader.entryData(QStringLiteral("photo.png")), QByteArray(5000, 'p'));
}

void TstBZipWriter::brokenEntryLeavesArchiveReadable_data()
{
    QTest::addColumn<qint64>("failAt");
    QTest::addColumn<bool>("goodEntryAfter");
    // The first two rows leave the failed entry as the last thing written. The third adds a far
    // smaller entry over its remains, so the archive ends well before the bytes already written.
    QTest::newRow("last entry fails at its first byte") << qint64(0) << false;
    QTest::newRow("last entry fails after two zlib buffers") << qint64(600000) << false;
    QTest::newRow("failed entry is overwritten by a smaller one") << qint64(600000) << true;
}

void TstBZipWriter::brokenEntryLeavesArchiveReadable()
{
    QFETCH(qint64, failAt);
    QFETCH(bool, goodEntryAfter);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.zip"));
    // Random content keeps the first entry large, so damage to it by the failed entry that follows
    // would show in its CRC and hash.
    const QByteArray noise = randomBytes(400000, 7);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Nothing calls close() here: the writer finishes the archive when it goes out of scope.
        // It is declared after the file, so it is destroyed while the file still exists.
        BZipWriter writer(&file);
        QVERIFY(writer.addDataEntry(QStringLiteral("first"), noise));
        FailingDevice failing(1000000, failAt);
        failing.open(QIODevice::ReadOnly);
        QVERIFY(!writer.addDeviceEntry(QStringLiteral("broken"), &failing));
        // The writer closes the source on failure too, so the caller isn't left with an open
        // device.
        QVERIFY(!failing.isOpen());
        if (goodEntryAfter)
            QVERIFY(writer.addDataEntry(QStringLiteral("after"), QByteArray("small")));
    }

    EntryMap expected{{QStringLiteral("first"), noise}};
    if (goodEntryAfter)
        expected.insert(QStringLiteral("after"), QByteArray("small"));
    const ToolResult unzip = runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), path});
    QVERIFY2(unzip.exitCode == 0, unzip.out + unzip.err);
    checkWithPython(path, 0, expected);

    // Nothing of the broken entry is left behind the end record.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The last end record signature must begin exactly 22 bytes before the end of the file;
    // leftovers of the failed entry would put more bytes behind it.
    QCOMPARE(bytes.lastIndexOf(QByteArray("PK\x05\x06", 4)), bytes.size() - 22);
    QVERIFY(!bytes.contains(QByteArray("broken")));
}

void TstBZipWriter::longNameIsChopped()
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::WriteOnly);
    BZipWriter writer(&buffer);
    // The message has to be announced before the call that causes it, and the test fails if it
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, "BZip: Filename is too long, chopping it to 65535 bytes");
    // ZIP stores the name length in 16 bits, so 65,535 bytes is the maximum. Each "n" is one byte
    // in UTF-8, so 70,000 characters lose exactly 4,465.
    writer.addDataEntry(QString(70000, QLatin1Char('n')), QByteArray("data"));
    writer.close();

    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    QCOMPARE(reader.entryList().value(0).filePath, QString(65535, QLatin1Char('n')));
    QCOMPARE(reader.entryData(QString(65535, QLatin1Char('n'))), QByteArray("data"));
}

void TstBZipWriter::closeWithoutEntriesKeepsEarlierData()
{
    QByteArray archive("MSORVEL0001\x00", 12);
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(12);
    BZipWriter writer(&buffer);
    writer.close();
    writer.close(); // a second close only closes a closed device
    // An archive without entries is just its 22-byte end record, written here at position 12
    // behind the kept header.
    QCOMPARE(archive.size(), 12 + 22);
    QVERIFY(archive.startsWith("MSORVEL0001"));
    QCOMPARE(BZip::readUInt32(archive.constData() + 12), BZip::EndOfDirectorySignature);
}

void TstBZipWriter::unopenableSourceAddsNothing()
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::WriteOnly);
    BZipWriter writer(&buffer);
    // The source is passed unopened, so opening it is left to the writer.
    QFile missing(QStringLiteral("/nonexistent/folder/file.png"));
    QVERIFY(!writer.addDeviceEntry(QStringLiteral("file.png"), &missing));
    QCOMPARE(writer.status(), BZipWriter::ZipOpenError);
    writer.close();

    buffer.open(QIODevice::ReadOnly);
    // The failed source doesn't stop the archive from being closed properly: it is still readable,
    // with no entries.
    QCOMPARE(BZipReader(&buffer).entryCount(), 0);
}

void TstBZipWriter::archiveThatCannotBeCreatedIsAnOpenError()
{
    // The constructor can't return a failure, so it shows in status() and canWrite(), and later
    // additions are refused.
    BZipWriter writer(QStringLiteral("/nonexistent/folder/archive.zip"));
    QCOMPARE(writer.status(), BZipWriter::ZipOpenError);
    QVERIFY(!writer.canWrite());
    QVERIFY(!writer.addDataEntry(QStringLiteral("pages.xml"), QByteArray("x")));
}

void TstBZipWriter::entryWrittenAsProducedIsTheEntryAddedAtOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("piece");
    // The piece must be above zero, as the writing loop advances by it. An empty entry never
    // enters the loop and so tests starting and finishing without a single write.
    QTest::newRow("an empty entry") << QByteArray() << 1;
    QTest::newRow("a small entry byte by byte") << QByteArray("<?xml version=\"1.0\"?><sorvel/>") << 1;
    const QByteArray xml =
        QByteArray("    <BObject path=\"AAAABgAAAABASQAA\" pen=\"AKEAQAAAAAAAA\"/>\n").repeated(90000);
    QTest::newRow("several megabytes in small writes") << xml << 61;
    QTest::newRow("several megabytes in writes larger than a handed chunk") << xml << 1500000;
    // 9,500,000 isn't a multiple of 65,536, so the last write is shorter: 144 full pieces and one
    // of 62,816 bytes.
    QTest::newRow("random bytes beyond the waiting limit") << randomBytes(9500000, 3) << 65536;
}

void TstBZipWriter::entryWrittenAsProducedIsTheEntryAddedAtOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(int, piece);
    QByteArray atOnce;
    {
        QBuffer target(&atOnce);
        target.open(QIODevice::WriteOnly);
        target.write("MSORVEL0001\x00", 12);
        BZipWriter writer(&target);
        QVERIFY(writer.addDataEntry(QStringLiteral("pages.xml"), content));
        // The second entry shows that the writer stands at the right place after the first; a
        // wrong position would alter its offset or the directory.
        QVERIFY(writer.addDataEntry(QStringLiteral("photo.png"), randomBytes(5000, 9)));
        writer.close();
    }
    QByteArray produced;
    {
        QBuffer target(&produced);
        target.open(QIODevice::WriteOnly);
        target.write("MSORVEL0001\x00", 12);
        BZipWriter writer(&target);
        QIODevice *entry = writer.startEntry(QStringLiteral("pages.xml"));
        QVERIFY(entry);
        QTest::ignoreMessage(QtWarningMsg, "BZip: \"other.xml\" waits: another entry is being written");
        // The refusal must leave the open entry untouched, since the writes below go on with it.
        QVERIFY(!writer.startEntry(QStringLiteral("other.xml"))); // one at a time
        for (int at = 0; at < content.size(); at += piece)
            QCOMPARE(entry->write(content.constData() + at, qMin(piece, content.size() - at)),
                     qint64(qMin(piece, content.size() - at)));
        // The entry has to be finished before the next is added, as the writer handles one at a
        // time.
        QVERIFY(writer.finishEntry());
        QVERIFY(writer.addDataEntry(QStringLiteral("photo.png"), randomBytes(5000, 9)));
        writer.close();
        QCOMPARE(writer.status(), BZipWriter::ZipNoError);
    }
    // Apart from the times the archives must match in each byte, so sizes, CRCs, offsets and
    // compressed data don't depend on how the content was cut into writes.
    QCOMPARE(withoutTimes(produced), withoutTimes(atOnce));
}

void TstBZipWriter::entryWrittenAsProducedFailsWithItsDevice()
{
    FullDevice target(200000);
    target.open(QIODevice::WriteOnly);
    BZipWriter writer(&target);
    QIODevice *entry = writer.startEntry(QStringLiteral("random.bin"));
    QVERIFY(entry);
    // Random bytes don't compress, so four million of them can't fit in the 200,000 bytes of room
    // and the failure is certain.
    const QByteArray content = randomBytes(4000000, 5);
    QTest::ignoreMessage(QtWarningMsg, "BZipEntryStream: error writing data to device");
    for (int at = 0; at < content.size(); at += 100000) {
        if (entry->write(content.constData() + at, 100000) < 0)
            break; // the producer hears of the failure at a later write
    }
    // The loop may also run to its end without an error, so the result of finishEntry() is what
    // decides whether the entry was stored.
    QVERIFY(!writer.finishEntry());
    QCOMPARE(writer.status(), BZipWriter::ZipWriteError);
}

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// here, behind the class.
QTEST_MAIN(TstBZipWriter)
#include "tst_bzipwriter.moc"
