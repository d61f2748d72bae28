/*
 * Checks the native package format against unzip, Python's zipfile and the openssl program, so
 * that an error shared by the reader and the writer cannot hide. Two tests save a sample document
 * and let the tools read it, one of them after decrypting it with a key derived here
 * independently. The third goes the other way: Python writes the package and SorvelFile loads it.
 * All files lie in one temporary folder that initTestCase must create first.
 */
#include "files/sorvel/sorvelfile.h"

#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "sorveltesttools.h"
#include "ziptesttools.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

using namespace SorvelTest;
using ZipTest::runPython;
using ZipTest::runTool;

namespace {

// Key and iv as OpenSSL's EVP_BytesToKey derives them with MD5, one round and 8 bytes of salt,
// from the first n bytes of the password's UTF-16LE text (n = its length in code units).
void bytesToKey(const QString &password, QByteArray *key, QByteArray *iv)
{
    QByteArray data;
    for (const QChar c : password) {
        data.append(char(c.unicode() & 0xff));
        data.append(char(c.unicode() >> 8));
    }
    // Each code unit gave two bytes, so this keeps half of them: "Geheim-42" has 9 units and 18
    // bytes, of which the first 9 remain, ending with the low byte of "i". The key matches the
    // file only if the cut is the same.
    data.truncate(password.size());
    const QByteArray salt("5f0e92c4");
    QByteArray derived;
    QByteArray block;
    // A digest has 16 bytes, so three passes give the 48 needed: 32 for the key and 16 for the iv.
    // The block is empty in the first pass; later passes hash the digest before them as well.
    while (derived.size() < 48) {
        block = QCryptographicHash::hash(block + data + salt, QCryptographicHash::Md5);
        derived += block;
    }
    *key = derived.left(32);
    *iv = derived.mid(32, 16);
}

// Prints the sorted entry names on one line and the number of BObject elements on the next. A
// damaged entry trips the assertion, which shows as a non-zero exit code. Sorting is by character
// code, so PHOTO0.png comes before clip.mp4.
const char listEntries[] = "import sys, zipfile\n"
                           "z = zipfile.ZipFile(sys.argv[1])\n"
                           "assert z.testzip() is None\n"
                           "print(' '.join(sorted(z.namelist())))\n"
                           "print(z.read('pages.xml').decode().count('<BObject'))\n";

} // namespace

// What other tools see of a native document: the package is a zip whose offsets count from the
// file's start, the encrypted package is plain AES-256-CBC, and a zip made elsewhere opens.
class TstSorvelPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void unzipAndPythonReadThePackage();
    void opensslDecryptsTheEncryptedPackage();
    void packageMadeByPythonOpens_data();
    void packageMadeByPythonOpens();

private:
    // Returns the path of the saved file, or an empty string when the save fails; callers check
    // for that before they run a tool on it.
    QString saveSample(const QString &name, const QString &password);

    QScopedPointer<QTemporaryDir> m_folder;
};

void TstSorvelPackage::initTestCase()
{
    initProgramSettings();
    m_folder.reset(new QTemporaryDir(isolatedRoot() + QStringLiteral("/package-XXXXXX")));
    QVERIFY(m_folder->isValid());
    // A missing unzip fails the whole test program here instead of letting its test be skipped.
    if (runTool(QStringLiteral("unzip"), {QStringLiteral("-v")}).exitCode != 0)
        QFAIL("unzip is needed");
}

QString TstSorvelPackage::saveSample(const QString &name, const QString &password)
{
    const SampleFiles files = writeSampleFiles(m_folder->filePath(QStringLiteral("media")));
    BDocument document(BDocument::Board);
    buildSample(&document, files);
    SorvelFile writer;
    writer.setDocument(&document);
    const QString path = m_folder->filePath(name);
    return writer.save(path, password) ? path : QString();
}

void TstSorvelPackage::unzipAndPythonReadThePackage()
{
    const QString path = saveSample(QStringLiteral("tools.sorvel"), QString());
    QVERIFY(!path.isEmpty());
    const ZipTest::ToolResult tested = runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    QCOMPARE(tested.exitCode, 0);
    // unzip tells of prepended bytes only when offsets do not count from the file's start.
    QVERIFY2(!tested.out.contains("extra bytes") && !tested.err.contains("extra bytes"),
             tested.out.constData());
    const ZipTest::ToolResult listed = runPython(QString::fromLatin1(listEntries), {path});
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listed.out, QByteArray("PHOTO0.png clip.mp4 pages.xml photo.png worksheet.txt\n9\n"));
}

void TstSorvelPackage::opensslDecryptsTheEncryptedPackage()
{
    const QString password = QStringLiteral("Geheim-42");
    const QString path = saveSample(QStringLiteral("locked.sorvel"), password);
    QVERIFY(!path.isEmpty());
    const QByteArray bytes = readFile(path);
    // Byte 12 follows the 12-byte header and holds 16. The check block fills the 16 bytes from 13
    // to 28, so the encrypted zip starts at 29.
    QCOMPARE(bytes.at(12), char(16));
    const QString cipherFile = m_folder->filePath(QStringLiteral("package.enc"));
    const QString plainFile = m_folder->filePath(QStringLiteral("package.zip"));
    QVERIFY(writeFile(cipherFile, bytes.mid(29)));
    QByteArray key, iv;
    bytesToKey(password, &key, &iv);
    // The first eight arguments hold the cipher, key and iv and are used again for the check block
    // below; the file names must stay behind them. The key is passed as hex, so openssl derives
    // nothing from a password itself.
    const QStringList decrypt = {QStringLiteral("enc"),          QStringLiteral("-d"),
                                 QStringLiteral("-aes-256-cbc"), QStringLiteral("-nosalt"),
                                 QStringLiteral("-K"),           QString::fromLatin1(key.toHex()),
                                 QStringLiteral("-iv"),          QString::fromLatin1(iv.toHex()),
                                 QStringLiteral("-in"),          cipherFile,
                                 QStringLiteral("-out"),         plainFile};
    const ZipTest::ToolResult openssl = runTool(QStringLiteral("openssl"), decrypt);
    QVERIFY2(openssl.exitCode == 0, openssl.err.constData());
    const ZipTest::ToolResult listed = runPython(QString::fromLatin1(listEntries), {plainFile});
    QCOMPARE(listed.exitCode, 0);
    // The same listing as for the plain package: encryption changes neither the entries nor the
    // object count.
    QCOMPARE(listed.out, QByteArray("PHOTO0.png clip.mp4 pages.xml photo.png worksheet.txt\n9\n"));

    // The check block is the check phrase under the same key.
    QVERIFY(writeFile(cipherFile, bytes.mid(13, 16)));
    // Without -out the plain text goes to standard output. The phrase has 15 characters, which
    // padding fills up to one 16-byte block. It decrypts with the original iv, so the zip after it
    // is a separate encryption and not a continuation of this block.
    const ZipTest::ToolResult phrase = runTool(
        QStringLiteral("openssl"), decrypt.mid(0, 8) + QStringList{QStringLiteral("-in"), cipherFile});
    QCOMPARE(phrase.exitCode, 0);
    QCOMPARE(phrase.out, QByteArray("LumoraSorvel001"));
}

void TstSorvelPackage::packageMadeByPythonOpens_data()
{
    // The value is the name of a zipfile constant, put into the script in place of %1 and into the
    // file name, so the two rows do not overwrite each other's package.
    QTest::addColumn<QString>("compression");
    QTest::newRow("deflated entries") << QStringLiteral("ZIP_DEFLATED");
    QTest::newRow("stored entries") << QStringLiteral("ZIP_STORED");
}

void TstSorvelPackage::packageMadeByPythonOpens()
{
    QFETCH(QString, compression);
    const QString path =
        m_folder->filePath(QStringLiteral("python-") + compression + QStringLiteral(".sorvel"));
    // The header is written first and the zip is appended to the same open file. The image names a
    // full path from another machine while the entry is just pic.png, so the reader has to match
    // them by the last part of the path.
    const QString script = QStringLiteral("import sys, zipfile\n"
                                          "xml = '''<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<sorvel xmlns:sorvel=\"urn:lumora:sorvel\"><metadata title=\"From "
                                          "Python\"/><storage internal=\"1\"/>\n"
                                          "<page page=\"1\" pageId=\"page.py01\" pageTitle=\"Made "
                                          "elsewhere\" pageGroup=\"Default\"/><actions/>\n"
                                          "<BObject objectType=\"T_IMAGE\" objectId=\"pic1\" zValue=\"1\" "
                                          "fileSource=\"C:/Users/t/pic.png\"/>\n"
                                          "</sorvel>'''\n"
                                          "with open(sys.argv[1], 'wb') as f:\n"
                                          "    f.write(b'MSORVEL0001\\x00')\n"
                                          "    with zipfile.ZipFile(f, 'w', zipfile.%1) as z:\n"
                                          "        z.writestr('pages.xml', xml)\n"
                                          "        z.writestr('pic.png', b'not really a picture' * 50)\n")
                               .arg(compression);
    const ZipTest::ToolResult made = runPython(script, {path});
    QVERIFY2(made.exitCode == 0, made.err.constData());

    BDocument document(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&document);
    // The spy has to exist before the load, or the signal would go uncounted.
    QSignalSpy done(&reader, &IOPages::loaded);
    reader.load(path);
    QCOMPARE(done.count(), 1);
    QCOMPARE(document.pageCount(), 1);
    QCOMPARE(document.page(0)->pageTitle(), QStringLiteral("Made elsewhere"));
    QCOMPARE(reader.metadata(QStringLiteral("title")).toString(), QStringLiteral("From Python"));
    BObject *picture = document.findObject(QStringLiteral("pic1"));
    QVERIFY(picture);
    const QString source = picture->properties().value(Keys::FileSource);
    // The foreign path must have been replaced by that of the unpacked copy in the reader's media
    // folder.
    QCOMPARE(source, reader.mediaFolder() + QStringLiteral("/pic.png"));
    // The content is no image at all, so equal bytes show that the medium was copied as it is,
    // without being decoded.
    QCOMPARE(readFile(source), QByteArray("not really a picture").repeated(50));
}

QTEST_MAIN(TstSorvelPackage)
#include "tst_sorvelpackage.moc"
