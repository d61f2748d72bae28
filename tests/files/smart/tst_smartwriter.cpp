#include "files/smart/smartfile.h"

#include "app/settings.h"
#include "board/toolselection.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "files/smart/smartpagewriter.h"
#include "isolatedfolders.h"
#include "ziptesttools.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QJsonObject describe(const QString &path)
{
    const ZipTest::ToolResult result = ZipTest::runPython(
        QString::fromUtf8(readAll(QStringLiteral(TEST_DATA_DIR "/describe-notebook.py"))), {path});
    if (result.exitCode != 0)
        qWarning() << result.err;
    return QJsonDocument::fromJson(result.out).object();
}

QStringList strings(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &item : value.toArray())
        out << (item.isArray() ? strings(item).join(QLatin1Char(' ')) : item.toString());
    return out;
}

QString pictureFile(const QString &path, const QSize &size, const QColor &color)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
    return path;
}

QPixmap filled(const QColor &color)
{
    QPixmap pixmap(6, 4);
    pixmap.fill(color);
    return pixmap;
}

// Pages in groups "Default", "Default", "Second": shapes and a picture, a coloured background, and
// two background pictures of their own.
void buildSample(BDocument &document, const QString &folder)
{
    BPage *first = document.page(0);
    first->setPageId(QStringLiteral("one"));
    first->setPageTitle(QStringLiteral("Start"));
    BObject *rect = first->addRectangle(QRectF(10, 20, 80, 40), QStringLiteral("rect"));
    rect->setLocked(true);
    rect->setHyperlink(QStringLiteral("file:///home/t/notes.txt"));
    first->addImage(QRectF(100, 100, 40, 20), pictureFile(folder + "/a/x.png", QSize(40, 20), Qt::red),
                    QStringLiteral("pic"));
    PageBackground background;
    background.pixmap = filled(Qt::green);
    first->setBackground(background);

    BPage *second = document.addPage(QStringLiteral("two"), QStringLiteral("Default"));
    PageBackground colour;
    colour.color = QColor(250, 240, 230);
    second->setBackground(colour);

    BPage *third = document.addPage(QStringLiteral("three"), QStringLiteral("Second"));
    third->addImage(QRectF(0, 0, 30, 30), pictureFile(folder + "/b/x.png", QSize(30, 30), Qt::blue),
                    QStringLiteral("other"));
    PageBackground own;
    own.pixmap = filled(Qt::magenta);
    third->setBackground(own);
    document.setCurrentPage(0);
}

} // namespace

class TstSmartWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void writtenPackageHasTheLayout();
    void writtenFileOpensWithTheSamePages();
    void pageText_data();
    void pageText();
};

void TstSmartWriter::writtenPackageHasTheLayout()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    buildSample(document, folder.path());
    SmartFile format;
    format.setDocument(&document);
    const QString path = folder.filePath(QStringLiteral("lesson.notebook"));
    QVERIFY(format.save(path));

    const QJsonObject package = describe(path);
    QVERIFY(!package.isEmpty());
    // every page's background picture is a file of its own; two pictures named x.png stay two
    QCOMPARE(
        strings(package.value("entries")),
        (QStringList{"page0.svg", "page1.svg", "page2.svg", "images/", "images/background.png",
                     "images/x.png", "images/background0.png", "images/x0.png", "sounds/", "attachments/",
                     "flash/", "videos/", "preview.png", "settings.xml", "imsmanifest.xml"}));
    QCOMPARE(package.value("settings").toString(),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                            "<AutoExport time=\"Off\" type=\"None\"/>"));
    QCOMPARE(package.value("manifestStart").toString(),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QCOMPARE(package.value("manifestLines").toInt(), 1); // the start-of-document line only
    QCOMPARE(strings(package.value("manifest")), (QStringList{"id1", "2006-01", "Kestrovi"}));
    QCOMPARE(strings(package.value("manifestChildren")),
             (QStringList{"metadata", "organizations", "resources"}));
    QCOMPARE(strings(package.value("items")),
             (QStringList{"group0 group0_pages Default", "group1 group1_pages Second"}));
    // the manifest names entries of the package, never the teacher's own folders
    QCOMPARE(strings(package.value("resources")),
             (QStringList{"group0_pages page0.svg webcontent asset page0.svg page1.svg",
                          "group1_pages page2.svg webcontent asset page2.svg",
                          "pages page0.svg webcontent asset page0.svg page1.svg page2.svg",
                          "images    images/background.png images/x.png images/background0.png images/x0.png",
                          "sounds   ", "attachments   ", "flash   ", "videos   ", "annotationmetadata   ",
                          "brush   "}));

    const QJsonObject pages = package.value("pages").toObject();
    const QJsonObject first = pages.value("page0.svg").toObject();
    QCOMPARE(strings(first.value("root")),
             (QStringList{"svg", "800", QString::number(int(document.page(0)->sceneHeight())), "one", "", "",
                          "", "", ""}));
    QVERIFY(first.value("declaresXlink").toBool());
    QCOMPARE(first.value("title").toString(), QStringLiteral("Start"));
    QCOMPARE(strings(first.value("children")),
             (QStringList{"title:", "defs:st_brush", "rect:fill:url(#1)", "g:foreground"}));
    QCOMPARE(strings(first.value("hrefs")), (QStringList{"images/background.png", "images/x.png"}));
    QCOMPARE(strings(pages.value("page1.svg").toObject().value("children")),
             (QStringList{"title:", "rect:#faf0e6"}));
    QCOMPARE(strings(pages.value("page2.svg").toObject().value("hrefs")),
             (QStringList{"images/background0.png", "images/x0.png"}));
}

void TstSmartWriter::writtenFileOpensWithTheSamePages()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    buildSample(document, folder.path());
    SmartFile format;
    format.setDocument(&document);
    const QString path = folder.filePath(QStringLiteral("lesson.notebook"));
    QVERIFY(format.save(path));

    BDocument reopened(BDocument::Board);
    SmartFile reader;
    reader.setDocument(&reopened);
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(path);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(reopened.pageCount(), 3);
    QStringList ids, groups;
    for (BPage *page : reopened.pages()) {
        ids << page->pageId();
        groups << page->pageGroup();
    }
    QCOMPARE(ids, (QStringList{"one", "two", "three"}));
    QCOMPARE(groups, (QStringList{"Default", "Default", "Second"}));
    QCOMPARE(reopened.page(0)->pageTitle(), QStringLiteral("Start"));

    // each page shows its own background picture
    QCOMPARE(reopened.page(0)->background().pixmap.toImage().pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(reopened.page(2)->background().pixmap.toImage().pixelColor(0, 0), QColor(Qt::magenta));
    QCOMPARE(reopened.page(1)->background().color, QColor(250, 240, 230));

    BObject *rect = reopened.page(0)->findObject(QStringLiteral("rect"));
    QVERIFY(rect);
    QVERIFY(rect->isLocked());
    // stored with two slashes, read back as the link it was
    QCOMPARE(rect->hyperlink(), QStringLiteral("file:///home/t/notes.txt"));
    const QRectF bounds =
        rect->graphicsItem()->sceneTransform().mapRect(dynamic_cast<BPath *>(rect)->path().boundingRect());
    QVERIFY2(qAbs(bounds.x() - 10) < 1.5 && qAbs(bounds.width() - 80) < 1.5,
             qPrintable(QStringLiteral("%1 %2").arg(bounds.x()).arg(bounds.width())));
    auto *picture = dynamic_cast<BImage *>(reopened.page(0)->findObject(QStringLiteral("pic")));
    auto *other = dynamic_cast<BImage *>(reopened.page(2)->findObject(QStringLiteral("other")));
    QVERIFY(picture && other);
    QCOMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(other->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(picture->sceneTransform().mapRect(picture->imageBounds()), QRectF(100, 100, 40, 20));
}

void TstSmartWriter::pageText_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a group is a g of class group") << "<group id=\"a\"><rect/></group>"
                                                   << "<g class=\"group\" id=\"a\"><rect/></g>";
    QTest::newRow("a text break ends its span") << "<tspan>a<tbreak/>b</tspan>"
                                                << "<tspan>a</tspan><tspan>b</tspan>";
    QTest::newRow("a size loses its unit") << "<text font-size=\"12pt\"/>"
                                           << "<text font-size=\"12\"/>";
    QTest::newRow("a font family ending in pt keeps it") << "<text font-family=\"Script\"/>"
                                                         << "<text font-family=\"Script\"/>";
}

void TstSmartWriter::pageText()
{
    QFETCH(QString, written);
    QFETCH(QString, stored);
    QCOMPARE(SmartFile_SavePage::rewritten(written), stored);
}

QTEST_MAIN(TstSmartWriter)
#include "tst_smartwriter.moc"
