// Inputs kept from the notebook reader's fuzz runs: each opens with what it must give, paints,
// and is written and opened again.
#include "files/smart/smartfile.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/eventcontrol.h"
#include "files/zip/zipfile.h"
#include "isolatedfolders.h"
#include "ziptesttools.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

struct Finding
{
    const char *file;
    int pages;   // pages of the document once read
    int objects; // objects on its first page, group members not counted
    int tools;   // classroom tools shown on entering the first page
};

// Every kept input has its row, with the outcome it must give.
const Finding findings[] = {
    // a page of every kind the reader knows: a group, an ink stroke, a table, a sound link, a
    // text and a file link; a ruler and a compass
    {"seed-page-of-every-kind.svg", 1, 6, 2},
    // an object placed so far out that the page grew beyond what an int holds: written again, the
    // page's size was an undefined conversion
    {"fuzz-smart-page-beyond-whole-numbers.svg", 1, 2, 2},
};

// A page file goes into a package of its own, as the fuzz target packs it.
QByteArray packageOf(const QByteArray &bytes)
{
    if (!bytes.startsWith('<'))
        return bytes;
    using namespace ZipTest;
    return craftZip(
        {storedEntry("imsmanifest.xml", "<manifest><resources><resource identifier=\"pages\">"
                                        "<file href=\"page0.svg\"/></resource></resources></manifest>"),
         storedEntry("page0.svg", bytes)});
}

bool load(BDocument &document, QByteArray bytes)
{
    SmartFile format;
    format.setDocument(&document);
    QSignalSpy loaded(&format, &IOPages::loaded);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    format.loadFrom(&device);
    return loaded.count() == 1;
}

QByteArray written(BDocument &document)
{
    SmartFile format;
    format.setDocument(&document);
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    format.generateContent(QString(), &device);
    return bytes;
}

void paintEveryPage(BDocument &document)
{
    for (BPage *page : document.pages()) {
        QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        page->render(&painter, QRectF(image.rect()), page->itemsBoundingRect());
    }
}

} // namespace

class TstSmartSafety : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void keptInputs_data();
    void keptInputs();
    void everyKeptInputHasARow();
    void pageBeyondWholeNumbersIsWrittenWithTheLargestSize();
};

void TstSmartSafety::keptInputs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("objects");
    QTest::addColumn<int>("tools");
    for (const Finding &finding : findings)
        QTest::newRow(finding.file) << QString::fromLatin1(finding.file) << finding.pages << finding.objects
                                    << finding.tools;
}

void TstSmartSafety::keptInputs()
{
    QFETCH(QString, file);
    QFETCH(int, pages);
    QFETCH(int, objects);
    QFETCH(int, tools);
    QFile input(QStringLiteral(TEST_DATA_DIR "/") + file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    BDocument document(BDocument::Board);
    QVERIFY(load(document, packageOf(input.readAll())));
    QCOMPARE(document.pageCount(), pages);
    QCOMPARE(document.page(0)->objects().size(), objects);
    QCOMPARE(document.page(0)->eventControl().actions(EventControl::PageEnter).size(), tools);
    paintEveryPage(document);

    // what was read is written again and opens with the same pages, objects and tools
    BDocument again(BDocument::Board);
    QVERIFY(load(again, written(document)));
    QCOMPARE(again.pageCount(), pages);
    QCOMPARE(again.page(0)->objects().size(), objects);
    QCOMPARE(again.page(0)->eventControl().actions(EventControl::PageEnter).size(), tools);
    paintEveryPage(again);
}

void TstSmartSafety::everyKeptInputHasARow()
{
    const QStringList kept =
        QDir(QStringLiteral(TEST_DATA_DIR))
            .entryList({QStringLiteral("fuzz-*"), QStringLiteral("seed-*")}, QDir::Files);
    for (const QString &name : kept) {
        const bool replayed = std::any_of(std::begin(findings), std::end(findings),
                                          [&](const Finding &f) { return name == QLatin1String(f.file); });
        QVERIFY2(replayed, qPrintable(name + QStringLiteral(" is kept without the outcome it must give")));
    }
}

// A page that grew to an object far out has a size no int holds: it is written as the largest
// one, where its conversion was undefined (in the plain build a negative height).
void TstSmartSafety::pageBeyondWholeNumbersIsWrittenWithTheLargestSize()
{
    QFile input(QStringLiteral(TEST_DATA_DIR "/fuzz-smart-page-beyond-whole-numbers.svg"));
    QVERIFY(input.open(QIODevice::ReadOnly));
    BDocument document(BDocument::Board);
    QVERIFY(load(document, packageOf(input.readAll())));
    QVERIFY(document.page(0)->sceneHeight() > 2147483647.0);
    QByteArray package = written(document);
    QBuffer device(&package);
    device.open(QIODevice::ReadOnly);
    ZipFile zip;
    QVERIFY(zip.startReading(&device));
    const QByteArray page = zip.entryData(QStringLiteral("page0.svg"));
    QVERIFY2(page.contains(" height=\"2147483647\""), page.left(400).constData());
}

QTEST_MAIN(TstSmartSafety)
#include "tst_smartsafety.moc"
