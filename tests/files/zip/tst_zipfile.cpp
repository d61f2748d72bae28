/*
 * Tests ZipFile by writing packages, reading them back and extracting entries into a temp folder,
 * with QBuffer devices in memory as the packages. Before every test function and data row, init
 * makes a new folder and a small package put together by craftZip, so reading is checked against
 * bytes that ZipFile did not write itself. The extraction tests point ZipFile at that folder, or
 * at a missing path below it, except for the one about the default folder. The tests open each
 * package device themselves before they hand it to startReading or startWriting.
 */
#include "files/zip/zipfile.h"

#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "ziptesttools.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZipTest;

class TstZipFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void extractsIntoApplicationTempFolderByDefault();
    void writesAndReadsPackageBehindHeader();
    void extractToTempFlattensNames_data();
    void extractToTempFlattensNames();
    void extractToTempOfUnusableEntryCreatesNoFile_data();
    void extractToTempOfUnusableEntryCreatesNoFile();
    void extractToTempReportsUnwritableFolder();
    void restartingReaderLeavesWriterAlone();
    void callsWithoutReaderOrWriterOnlyWarn();

private:
    QScopedPointer<QTemporaryDir> m_tempDir; // a fresh folder per test
    // Rebuilt by init. The tests' QBuffers work directly on this array, so it must not change
    // while one of them is open.
    QByteArray m_package;
};

// Qt Test runs this once before the first test. If it fails, no test function runs at all, so
// nothing gets extracted without valid isolated folders.
void TstZipFile::initTestCase()
{
    QVERIFY(IsolatedFolders::forProgram().isValid());
}

// No setTempFolder call here: the target has to come from the settings. The file therefore lands
// outside m_tempDir, and the test has to remove it itself.
void TstZipFile::extractsIntoApplicationTempFolderByDefault()
{
    QBuffer device(&m_package);
    device.open(QIODevice::ReadOnly);
    ZipFile zip;
    QVERIFY(zip.startReading(&device));
    const QString temp = Settings::instance()->tempPath();
    QCOMPARE(zip.tempFolder(), temp);
    const QString extracted = zip.extractToTemp(QStringLiteral("images/a.png"));
    QCOMPARE(extracted, temp + QStringLiteral("/a.png"));
    QVERIFY(QFile::remove(extracted));
}

// Runs before each test function and again before each data row. Resetting the pointer deletes the
// previous QTemporaryDir and its folder, so no file from one row can satisfy or spoil the checks
// of the next.
void TstZipFile::init()
{
    m_tempDir.reset(new QTemporaryDir);
    CraftEntry bad = deflatedEntry("bad.png", QByteArray(500, 'b'));
    // Flipping the lowest bit makes the stored CRC differ from that of the 500 bytes, while the
    // sizes and the deflated data stay right. Only the checksum comparison can reject this entry.
    bad.crc ^= 1;
    m_package = craftZip({deflatedEntry("images/a.png", QByteArray(2000, 'a')),
                          deflatedEntry("../../x.png", QByteArray("x")),
                          deflatedEntry("empty.png", QByteArray()), bad});
}

void TstZipFile::writesAndReadsPackageBehindHeader()
{
    QTemporaryDir dir;
    QFile media(dir.filePath(QStringLiteral("photo.png")));
    QVERIFY(media.open(QIODevice::WriteOnly));
    media.write(QByteArray(100000, 'p'));
    media.close();

    // Eleven characters and a closing NUL. The length is passed explicitly because a QByteArray
    // built from the bare literal would stop at the NUL and be one byte short.
    QByteArray file("MSORVEL0001\x00", 12);
    QBuffer device(&file);
    device.open(QIODevice::ReadWrite);
    // The archive has to start behind the header. From position 0 the first entry would overwrite
    // it.
    device.seek(12);
    ZipFile zip;
    zip.startWriting(&device);
    QVERIFY(zip.addDataEntry(QStringLiteral("pages.xml"), QByteArray("<sorvel/>")));
    // The media file was closed above, so addDeviceEntry has to open it itself; the next check
    // expects it closed again afterwards.
    QVERIFY(zip.addDeviceEntry(QStringLiteral("photo.png"), &media));
    QVERIFY(!media.isOpen());
    QVERIFY(zip.addFolderEntry(QStringLiteral("folder")));
    zip.stopWriting();
    zip.stopWriting(); // does nothing
    QVERIFY(!device.isOpen());

    // stopWriting has closed the device. Opening it again puts the position back to 0, hence the
    // second seek past the header.
    QVERIFY(device.open(QIODevice::ReadOnly));
    device.seek(12);
    QVERIFY(zip.startReading(&device));
    QCOMPARE(zip.entryData(QStringLiteral("pages.xml")), QByteArray("<sorvel/>"));
    zip.setTempFolder(m_tempDir->path());
    const QString extracted = zip.extractToTemp(QStringLiteral("photo.png"));
    QCOMPARE(extracted, m_tempDir->filePath(QStringLiteral("photo.png")));
    QFile copy(extracted);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray(100000, 'p'));
    zip.stopReading();
    QVERIFY(device.isOpen()); // the reader never closes the format's device
}

// Each row gives the entry's name in the package, the bare file name expected in the temp folder
// and the uncompressed size in bytes.
void TstZipFile::extractToTempFlattensNames_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    QTest::newRow("folders inside the package are dropped") << "images/a.png"
                                                            << "a.png" << 2000;
    QTest::newRow("parent references cannot leave the folder") << "../../x.png"
                                                               << "x.png" << 1;
}

void TstZipFile::extractToTempFlattensNames()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(int, size);
    QBuffer device(&m_package);
    device.open(QIODevice::ReadOnly);
    ZipFile zip;
    zip.setTempFolder(m_tempDir->path());
    QVERIFY(zip.startReading(&device));
    QCOMPARE(zip.extractToTemp(entry), m_tempDir->filePath(file));
    QCOMPARE(QFileInfo(m_tempDir->filePath(file)).size(), qint64(size));
    // The folder directly above the temp folder must hold no x.png, whichever row is running.
    QCOMPARE(QDir(m_tempDir->path() + QStringLiteral("/..")).entryList({QStringLiteral("x.png")}),
             QStringList());
}

void TstZipFile::extractToTempOfUnusableEntryCreatesNoFile_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("entry missing from the package") << "missing.png";
    QTest::newRow("entry without data") << "empty.png";
    QTest::newRow("entry failing its CRC") << "bad.png";
}

// An entry that cannot be extracted gives back its own name instead of an empty string, and
// nothing may stay on disk, not even a partly written file from the entry whose CRC fails at the
// end.
void TstZipFile::extractToTempOfUnusableEntryCreatesNoFile()
{
    QFETCH(QString, entry);
    QBuffer device(&m_package);
    device.open(QIODevice::ReadOnly);
    ZipFile zip;
    zip.setTempFolder(m_tempDir->path());
    QVERIFY(zip.startReading(&device));
    // The caller can still try the reference as it was written.
    QCOMPARE(zip.extractToTemp(entry), entry);
    QVERIFY(!QFile::exists(m_tempDir->filePath(entry)));
    // Hidden files are listed too, so a leftover working file with a leading dot would also fail
    // the test.
    QCOMPARE(QDir(m_tempDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Here the entry itself is good and the folder is the problem. The result is then an empty string,
// which lets a caller tell this case from an unusable entry, where the name comes back.
void TstZipFile::extractToTempReportsUnwritableFolder()
{
    QBuffer device(&m_package);
    device.open(QIODevice::ReadOnly);
    ZipFile zip;
    zip.setTempFolder(m_tempDir->filePath(QStringLiteral("does/not/exist")));
    QVERIFY(zip.startReading(&device));
    QCOMPARE(zip.extractToTemp(QStringLiteral("images/a.png")), QString());
}

// Reader and writer live in the same ZipFile but must not share state. An entry is added before
// and after the reader is replaced, and both have to be in the finished archive.
void TstZipFile::restartingReaderLeavesWriterAlone()
{
    QByteArray output;
    QBuffer out(&output);
    out.open(QIODevice::WriteOnly);
    QBuffer first(&m_package);
    first.open(QIODevice::ReadOnly);
    QByteArray other = craftZip({deflatedEntry("pages.xml", "<other/>")});
    QBuffer second(&other);
    second.open(QIODevice::ReadOnly);

    ZipFile zip;
    zip.startWriting(&out);
    QVERIFY(zip.addDataEntry(QStringLiteral("before"), QByteArray("1")));
    QVERIFY(zip.startReading(&first));
    // Has to be registered before the call that warns. The expression may match a part of the
    // message, and the test fails if no such warning arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reader already started"));
    QVERIFY(zip.startReading(&second));
    // Only the second package has a pages.xml, so this content proves that the new device replaced
    // the first one.
    QCOMPARE(zip.entryData(QStringLiteral("pages.xml")), QByteArray("<other/>"));
    QVERIFY(zip.addDataEntry(QStringLiteral("after"), QByteArray("2")));
    zip.stopWriting();

    QBuffer check(&output);
    check.open(QIODevice::ReadOnly);
    // The output is read only after stopWriting, because a zip archive ends with the directory
    // that lists its entries.
    QVERIFY(zip.startReading(&check));
    QCOMPARE(zip.entryData(QStringLiteral("before")), QByteArray("1"));
    QCOMPARE(zip.entryData(QStringLiteral("after")), QByteArray("2"));
}

// Calls made before startReading or startWriting give an empty or false result and one warning
// each. Every expected warning needs its own ignoreMessage, since one registration covers a single
// message.
void TstZipFile::callsWithoutReaderOrWriterOnlyWarn()
{
    ZipFile zip;
    zip.setTempFolder(m_tempDir->path());
    QTest::ignoreMessage(QtWarningMsg, "Cannot read from zip file.");
    QCOMPARE(zip.entryData(QStringLiteral("pages.xml")), QByteArray());
    QTest::ignoreMessage(QtWarningMsg, "Cannot write to zip file.");
    QVERIFY(!zip.addDataEntry(QStringLiteral("pages.xml"), QByteArray("x")));
    QTest::ignoreMessage(QtWarningMsg, "Cannot read from zip file.");
    // Without a reader the name comes back unchanged, just as for an entry missing from a package.
    QCOMPARE(zip.extractToTemp(QStringLiteral("a.png")), QStringLiteral("a.png"));
    QVERIFY(!QFile::exists(m_tempDir->filePath(QStringLiteral("a.png"))));
    zip.stopReading();
    zip.stopWriting();
}

// The generated moc code is included below because the Q_OBJECT class is defined in this source
// file and the moc code needs its full definition.
QTEST_MAIN(TstZipFile)
#include "tst_zipfile.moc"
