#include "files/sorvel/sorvelfile.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "files/crypto.h"
#include "sorveltesttools.h"
#include "ziptesttools.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace SorvelTest;

namespace {

QByteArray plainFile(const QByteArray &package)
{
    return QByteArray("MSORVEL0001") + char(0) + package;
}

QByteArray package(const QVector<ZipTest::CraftEntry> &entries)
{
    return ZipTest::craftZip(entries, {}, 12);
}

QByteArray encrypted(QByteArray bytes, const QString &password)
{
    crypto::encryptData(bytes, password);
    return bytes;
}

const QByteArray onePage = "<?xml version=\"1.0\"?><sorvel><storage internal=\"1\"/>"
                           "<page page=\"1\" pageId=\"page.d001\" pageGroup=\"Default\"/></sorvel>";

struct FileState
{
    bool exists = false;
    QByteArray bytes;
};

FileState stateOf(const QString &path)
{
    return {QFileInfo::exists(path), readFile(path)};
}

// The fuzz findings kept in the data folder, each with what loading it must give: a group whose
// pen announces more dashes than it holds keeps its place with the pen refused; a grouped stroke
// beyond the int range loads and paints; a table stored beyond it refuses the rectangle, and a chart
// whose sector colour is of no kind keeps what it read before it; a page background whose colour, or
// a gradient stop's, names an unknown colour model loads without it; a pen whose brush names no
// brush style is refused and its text keeps its place.
struct Finding
{
    const char *file;
    int loaded;
    int errors;
    int objects;
};
const QVector<Finding> &findings()
{
    static const QVector<Finding> kept = {
        {"fuzz-sorvel-pen-count-beyond-data.sorvel", 1, 0, 1},
        {"fuzz-sorvel-stroke-beyond-int-range.sorvel", 1, 0, 2},
        {"fuzz-sorvel-table-beyond-int-range.sorvel", 1, 0, 1},
        {"fuzz-sorvel-chart-colour-of-no-kind.sorvel", 1, 0, 1},
        {"fuzz-sorvel-background-colour-model-127.sorvel", 1, 0, 0},
        {"fuzz-sorvel-gradient-stop-colour-model-127.sorvel", 1, 0, 0},
        {"fuzz-sorvel-pen-brush-style-108.sorvel", 1, 0, 2},
    };
    return kept;
}

} // namespace

// Files from elsewhere: entries that try to leave the media folder, references to the reader's
// own files, damaged files and the inputs the fuzzer once found.
class TstSorvelSafety : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void escapingEntriesStayInsideTheMediaFolder();
    void fileProtectedElsewhereOpens();
    void damagedFiles_data();
    void damagedFiles();
    void replaysFuzzFindings_data();
    void replaysFuzzFindings();
    void everyKeptFindingHasARow();

private:
    QScopedPointer<QTemporaryDir> m_folder;
};

void TstSorvelSafety::initTestCase()
{
    initProgramSettings();
    m_folder.reset(new QTemporaryDir(isolatedRoot() + QStringLiteral("/safety-XXXXXX")));
    QVERIFY(m_folder->isValid());
}

void TstSorvelSafety::escapingEntriesStayInsideTheMediaFolder()
{
    const QString temp = Settings::instance()->tempPath();
    const QStringList outside = {QStringLiteral("/tmp/evil"),
                                 QFileInfo(temp).path() + QStringLiteral("/evil"),
                                 temp + QStringLiteral("/evil"), isolatedRoot() + QStringLiteral("/evil"),
                                 QDir::current().absoluteFilePath(QStringLiteral("../evil"))};
    QList<FileState> before;
    for (const QString &path : outside)
        before.append(stateOf(path));

    BDocument document(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&document);
    reader.load(QStringLiteral(TEST_DATA_DIR "/sorvel-entry-escapes-folder.sorvel"));
    QCOMPARE(document.pageCount(), 1);

    for (int i = 0; i < outside.size(); ++i) {
        const FileState after = stateOf(outside.at(i));
        QVERIFY2(after.exists == before.at(i).exists && after.bytes == before.at(i).bytes,
                 qPrintable(outside.at(i)));
    }
    const QString media = reader.mediaFolder();
    QVERIFY(media.startsWith(temp + QLatin1Char('/')));
    QCOMPARE(QFile::permissions(media) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    for (const char *id : {"evil1", "evil2", "evil3"}) {
        const QString source = document.findObject(QLatin1String(id))->properties().value(Keys::FileSource);
        QCOMPARE(source, media + QStringLiteral("/evil"));
    }
    QVERIFY(readFile(media + QStringLiteral("/evil")).startsWith("escaped to"));

    // References to the reader's own files that the package does not hold point nowhere.
    const QString missing =
        document.findObject(QStringLiteral("outside1"))->properties().value(Keys::FileSource);
    QCOMPARE(missing, media + QStringLiteral("/hostname"));
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(document.findObject(QStringLiteral("outside2"))->properties().value(Keys::Hyperlink),
             QStringLiteral("hostname"));
    // A name of dots names no file at all, not the folder above.
    QCOMPARE(document.findObject(QStringLiteral("dots"))->properties().value(Keys::FileSource), QString());

    // So saving the document again takes none of them along.
    const QString saved = m_folder->filePath(QStringLiteral("resaved.sorvel"));
    QVERIFY(reader.save(saved));
    const ZipTest::ToolResult listed = ZipTest::runPython(
        QStringLiteral(
            "import sys, zipfile\nprint(' '.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))"),
        {saved});
    QCOMPARE(listed.out, QByteArray("evil pages.xml\n"));
}

void TstSorvelSafety::fileProtectedElsewhereOpens()
{
    // Made by Python and the openssl program from the format's description alone.
    BDocument document(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&document);
    QSignalSpy asked(&reader, &IOPages::passwordNeeded);
    reader.load(QStringLiteral(TEST_DATA_DIR "/sorvel-encrypted-pw.sorvel"), QStringLiteral("wp"));
    QCOMPARE(asked.count(), 1);
    reader.load(QStringLiteral(TEST_DATA_DIR "/sorvel-encrypted-pw.sorvel"), QStringLiteral("pw"));
    QCOMPARE(asked.count(), 1);
    QVERIFY(document.findObject(QStringLiteral("locked1")));
}

void TstSorvelSafety::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("loaded"); // -1: only that nothing crashes
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("asked");

    const QByteArray good = plainFile(package({ZipTest::deflatedEntry("pages.xml", onePage)}));
    QTest::newRow("an empty file stops quietly") << QByteArray() << 0 << 0 << 0;
    QTest::newRow("another magic stops quietly") << QByteArray("MSORVAL0001") + good.mid(11) << 0 << 0 << 0;
    QTest::newRow("a header alone stops quietly") << good.left(12) << 0 << 0 << 0;
    QTest::newRow("a header cut inside the magic stops quietly") << good.left(5) << 0 << 0 << 0;
    QTest::newRow("another version is read as the current one")
        << QByteArray("MSORVEL0002") + good.mid(11) << 1 << 0 << 0;
    // no password opens a damaged encrypted file: it says so instead of asking again
    QTest::newRow("a cut check block says the file is damaged")
        << QByteArray("MSORVEL0001\x01\x10", 13) + crypto::checkBlock(QStringLiteral("pw")).left(7) << 0 << 1
        << 0;
    QTest::newRow("a check block of another length says the file is damaged")
        << QByteArray("MSORVEL0001\x01\x20", 13) + crypto::checkBlock(QStringLiteral("pw")) +
               crypto::checkBlock(QStringLiteral("pw"))
        << 0 << 1 << 0;
    QTest::newRow("a right password over a damaged package says the file is damaged")
        << QByteArray("MSORVEL0001\x01\x10", 13) + crypto::checkBlock(QStringLiteral("pw")) +
               QByteArray(100, '\x5a')
        << 0 << 1 << 0;
    QTest::newRow("a right password over a package of whole blocks that is no zip says it is damaged")
        << QByteArray("MSORVEL0001\x01\x10", 13) + crypto::checkBlock(QStringLiteral("pw")) +
               encrypted(QByteArray(100, 'z'), QStringLiteral("pw"))
        << 0 << 1 << 0;
    QTest::newRow("a wrong password asks for another")
        << QByteArray("MSORVEL0001\x01\x10", 13) + crypto::checkBlock(QStringLiteral("other")) << 0 << 0 << 1;
    QTest::newRow("a package without pages.xml stops quietly")
        << plainFile(package({ZipTest::deflatedEntry("content.xml", onePage)})) << 0 << 0 << 0;
    QTest::newRow("pages.xml that is not XML leaves no page and fails")
        << plainFile(package({ZipTest::deflatedEntry("pages.xml", QByteArray(300, '\x01'))})) << 0 << 1 << 0;
    QTest::newRow("pages.xml without its end keeps the pages read")
        << plainFile(package({ZipTest::deflatedEntry("pages.xml", onePage.left(onePage.size() - 9))})) << 1
        << 0 << 0;
    QTest::newRow("pages.xml cut inside its only page fails")
        << plainFile(package({ZipTest::deflatedEntry("pages.xml", onePage.left(onePage.size() - 12))})) << 0
        << 1 << 0;
    QTest::newRow("garbage behind the header stops quietly")
        << good.left(12) + QByteArray(500, 'x') << 0 << 0 << 0;
}

void TstSorvelSafety::replaysFuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("objects"); // on every page, with the members of groups
    for (const Finding &finding : findings())
        QTest::newRow(finding.file) << QString::fromLatin1(finding.file) << finding.loaded << finding.errors
                                    << finding.objects;
}

void TstSorvelSafety::replaysFuzzFindings()
{
    QFETCH(QString, file);
    QFETCH(int, loaded);
    QFETCH(int, errors);
    QFETCH(int, objects);
    QByteArray bytes = readFile(QStringLiteral(TEST_DATA_DIR "/") + file);
    BDocument document(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&document);
    QSignalSpy loadedSpy(&reader, &IOPages::loaded);
    QSignalSpy errorSpy(&reader, &IOPages::loadError);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    reader.loadFrom(&device, QString());
    QCOMPARE(loadedSpy.count(), loaded);
    QCOMPARE(errorSpy.count(), errors);
    int count = 0;
    for (BPage *page : document.pages()) {
        count += page->allObjects(false, true).size();
        // Painting is where a finding once overflowed: every page is drawn.
        QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        page->render(&painter, QRectF(image.rect()), page->itemsBoundingRect());
    }
    QCOMPARE(count, objects);
}

void TstSorvelSafety::everyKeptFindingHasARow()
{
    const QStringList kept =
        QDir(QStringLiteral(TEST_DATA_DIR)).entryList({QStringLiteral("fuzz-*")}, QDir::Files);
    for (const QString &name : kept) {
        const bool replayed = std::any_of(findings().cbegin(), findings().cend(),
                                          [&](const Finding &f) { return name == QLatin1String(f.file); });
        QVERIFY2(replayed, qPrintable(name + QStringLiteral(" is kept without the outcome it must give")));
    }
}

void TstSorvelSafety::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, loaded);
    QFETCH(int, errors);
    QFETCH(int, asked);
    BDocument document(BDocument::Board);
    document.page(0)->addText(QRectF(0, 0, 10, 10), QStringLiteral("<p>before</p>"),
                              QStringLiteral("before"));
    SorvelFile reader;
    reader.setDocument(&document);
    QSignalSpy loadedSpy(&reader, &IOPages::loaded);
    QSignalSpy errorSpy(&reader, &IOPages::loadError);
    QSignalSpy askedSpy(&reader, &IOPages::passwordNeeded);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    reader.loadFrom(&device, QStringLiteral("pw"));
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(loadedSpy.count(), loaded);
    QCOMPARE(errorSpy.count(), errors);
    QCOMPARE(askedSpy.count(), asked);
    // A load that stops before parsing leaves the document as it was.
    if (loaded == 0 && errors == 0)
        QVERIFY(document.findObject(QStringLiteral("before")));
}

QTEST_MAIN(TstSorvelSafety)
#include "tst_sorvelsafety.moc"
