/*
 * Tests archives whose entry count reaches or passes what the 16-bit field of the classic ZIP end
 * record can hold. Tiny numbered entries are written through the project's writer, then read back
 * by its reader and by Python. Further tests patch the counts in the finished bytes, to see that
 * the reader goes by the entries really present and refuses absurd numbers. The tests share one
 * temporary folder but use different file names.
 */
#include "files/zip/bzipreader.h"
#include "files/zip/bzipwriter.h"
#include "isolatedfolders.h"
#include "ziptesttools.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace ZipTest;

namespace {

QString entryName(int i)
{
    return QStringLiteral("p/%1.xml").arg(i);
}

// The content is the entry's own number, so reading the wrong entry gives a visibly different
// result.
QByteArray entryData(int i)
{
    return QByteArray::number(i);
}

bool writeArchive(const QString &path, int entries)
{
    BZipWriter writer(path, QIODevice::WriteOnly);
    for (int i = 0; i < entries; ++i) {
        if (!writer.addDataEntry(entryName(i), entryData(i)))
            return false;
    }
    writer.close();
    // The status is asked only after close(), because the directory and end records are written
    // there and can fail too.
    return writer.status() == BZipWriter::ZipNoError;
}

// Where the ZIP64 end record of the archive starts; -1 without one.
int zip64Record(const QByteArray &archive)
{
    // A ZIP64 archive has a 20-byte locator directly before the 22-byte end record. This holds
    // only without an archive comment.
    const int locator = archive.size() - 22 - 20;
    if (locator < 0 || qFromLittleEndian<quint32>(archive.constData() + locator) != 0x07064b50u)
        return -1;
    // Byte 8 of the locator holds the 64-bit offset of the ZIP64 end record, counted from the
    // start of the file.
    return int(qFromLittleEndian<quint64>(archive.constData() + locator + 8));
}

const char *const pythonCount = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    names = z.namelist()
    print(len(names), z.read(names[-1]).decode())
)";

} // namespace

class TstManyEntries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void everyEntryIsReadBack_data();
    void everyEntryIsReadBack();
    void aCountCutToSixteenBitsStillReadsEveryEntry();
    void hostileCounts_data();
    void hostileCounts();

private:
    // The folder and its archives last as long as the test object and are removed with it.
    QTemporaryDir m_folder;
};

void TstManyEntries::everyEntryIsReadBack_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("zip64");
    QTest::newRow("one short of the classic count") << 65534 << false;
    // 65,535 would fit in 16 bits, but as 0xffff it is the mark for "see the ZIP64 record", so the
    // writer must add one already here.
    QTest::newRow("the classic count itself") << 65535 << true;
    QTest::newRow("beyond the classic count") << 70001 << true;
}

void TstManyEntries::everyEntryIsReadBack()
{
    QFETCH(int, entries);
    QFETCH(bool, zip64);
    const QString path = m_folder.filePath(QStringLiteral("many-%1.zip").arg(entries));
    QVERIFY(writeArchive(path, entries));
    QCOMPARE(zip64Record(readFile(path)) >= 0, zip64);

    BZipReader reader(path);
    QCOMPARE(reader.entryCount(), entries);
    QCOMPARE(reader.status(), BZipReader::ZipNoError);
    QVERIFY(!reader.hasTooManyEntries());
    // First, middle and last entry: for 70,001 entries the numbers 0, 35,000 and 70,000, the last
    // lying beyond the 16-bit range.
    for (const int i : {0, entries / 2, entries - 1})
        QCOMPARE(reader.entryData(entryName(i)), entryData(i));

    // another program's reader
    const ToolResult python = runPython(QString::fromLatin1(pythonCount), {path});
    QVERIFY2(python.exitCode == 0, python.err.constData());
    // For 70,001 entries Python has to print "70001 70000": the count, then the content of the
    // last entry.
    QCOMPARE(python.out.trimmed(), QByteArray::number(entries) + ' ' + entryData(entries - 1));
}

// As an archive of more entries than the classic end record counts, written without a ZIP64
// record, holds them: the count modulo 65,536.
void TstManyEntries::aCountCutToSixteenBitsStillReadsEveryEntry()
{
    const int entries = 70001;
    const QString path = m_folder.filePath(QStringLiteral("cut.zip"));
    QVERIFY(writeArchive(path, entries));
    QByteArray archive = readFile(path);
    const int zip64 = zip64Record(archive);
    QVERIFY(zip64 > 0);
    QByteArray end = archive.right(22);
    // Bytes 8 and 10 are the entries on this disk and in total. 70,001 modulo 65,536 leaves 4,465
    // in both.
    qToLittleEndian<quint16>(quint16(entries & 0xffff), end.data() + 8);
    qToLittleEndian<quint16>(quint16(entries & 0xffff), end.data() + 10);
    // Cutting at the ZIP64 record drops it and its locator, so the patched end record follows the
    // central directory directly.
    archive = archive.left(zip64) + end;
    QVERIFY(writeFile(path, archive));

    BZipReader reader(path);
    // The reader must find all 70,001 entries and not stop after the declared 4,465.
    QCOMPARE(reader.entryCount(), entries);
    QCOMPARE(reader.entryData(entryName(entries - 1)), entryData(entries - 1));
}

void TstManyEntries::hostileCounts_data()
{
    QTest::addColumn<quint64>("declared");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("read");
    // the archive holds 65,540 entries
    QTest::newRow("ten million declared") << quint64(10000000) << true << 0;
    QTest::newRow("the largest count") << ~quint64(0) << true << 0;
    // Too small a count isn't refused: the reader still finds all 65,540 entries, even when none
    // are declared.
    QTest::newRow("fewer declared than held") << quint64(65535) << false << 65540;
    QTest::newRow("none declared") << quint64(0) << false << 65540;
}

void TstManyEntries::hostileCounts()
{
    QFETCH(quint64, declared);
    QFETCH(bool, refused);
    QFETCH(int, read);
    const int entries = 65540;
    const QString path = m_folder.filePath(QStringLiteral("hostile.zip"));
    // Writing the archive is the slow part, so it is done once and kept for all rows.
    static QByteArray written;
    if (written.isEmpty()) {
        QVERIFY(writeArchive(path, entries));
        written = readFile(path);
    }
    // The copy separates from the kept bytes at the first change, so one row's patch doesn't reach
    // the next.
    QByteArray archive = written;
    const int zip64 = zip64Record(archive);
    QVERIFY(zip64 > 0);
    // Bytes 24 and 32 of the ZIP64 record are the 64-bit counts for this disk and in total; both
    // get the same value, so they don't contradict each other.
    qToLittleEndian<quint64>(declared, archive.data() + zip64 + 24);
    qToLittleEndian<quint64>(declared, archive.data() + zip64 + 32);
    QVERIFY(writeFile(path, archive));

    BZipReader reader(path);
    QCOMPARE(reader.entryCount(), read);
    QCOMPARE(reader.hasTooManyEntries(), refused);
    // Refusal has to show in three ways at once: no entries, the flag for too many, and a file
    // error as status.
    QCOMPARE(reader.status() == BZipReader::ZipFileError, refused);
    if (!refused)
        QCOMPARE(reader.entryData(entryName(entries - 1)), entryData(entries - 1));
}

QTEST_MAIN(TstManyEntries)
#include "tst_manyentries.moc"
