/*
 * Checks what SmartFile writes by saving small documents built in code as notebook packages in
 * temporary folders and looking at each result from two sides. A Python script, run through
 * describe, lists the package's entries, manifest and page elements as JSON, independently of the
 * C++ reader. SmartFile then loads the same package into a fresh document, whose pages, objects
 * and actions are compared with the ones put in. Most of the document tests go through
 * saveAndReopen, which yields both views at once, while the text rewriting rules are tested on
 * plain strings without a package.
 */
#include "files/smart/smartfile.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/btext.h"
#include "document/eventcontrol.h"
#include "document/toolselection.h"
#include "files/smart/smartpagewriter.h"
#include "isolatedfolders.h"
#include "objects/pageactions.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"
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

#include <memory>

namespace {

// A file that cannot be opened reads as empty bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Hands the script's source to Python with the package's path as its argument and parses what it
// prints. A failing script leaves its error output in the test log. Output that is no JSON object
// gives an empty object, so a caller sees missing values and no crash.
QJsonObject describe(const QString &path)
{
    const ZipTest::ToolResult result = ZipTest::runPython(
        QString::fromUtf8(readAll(QStringLiteral(TEST_DATA_DIR "/describe-notebook.py"))), {path});
    if (result.exitCode != 0)
        qWarning() << result.err;
    return QJsonDocument::fromJson(result.out).object();
}

// Turns a JSON array into a list with one string per item, so that nested data can be compared in
// one go. An inner array is joined with spaces: ["group0", "group0_pages", "Default"] becomes
// "group0 group0_pages Default". Empty fields still get their separator, so a resource "sounds"
// with three empty fields ends in three spaces. An item that is neither string nor array becomes
// an empty string.
QStringList strings(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &item : value.toArray())
        out << (item.isArray() ? strings(item).join(QLatin1Char(' ')) : item.toString());
    return out;
}

// Makes the parent folder first, because QImage::save does not create one. The path is returned so
// that the call can stand as an argument of addImage. One colour fills the picture, so a single
// pixel tells later which file was read.
QString pictureFile(const QString &path, const QSize &size, const QColor &color)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
    return path;
}

// The size does not matter to the tests, only the colour: they read the pixel at 0, 0 to tell one
// background from another.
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
    // A new board document already has a page, so only the second and third are added. This one
    // keeps the group it was born with, which the tests expect to be "Default".
    BPage *first = document.page(0);
    first->setPageId(QStringLiteral("one"));
    first->setPageTitle(QStringLiteral("Start"));
    BObject *rect = first->addRectangle(QRectF(10, 20, 80, 40), QStringLiteral("rect"));
    // The lock and the link are there for writtenFileOpensWithTheSamePages, which looks for both
    // after reading.
    rect->setLocked(true);
    rect->setHyperlink(QStringLiteral("file:///home/t/notes.txt"));
    // This picture and the one on the third page are both called x.png but lie in different
    // folders and differ in colour and size. The package has one images folder, so the writer has
    // to rename one of them, and a mix-up shows as the wrong colour.
    first->addImage(QRectF(100, 100, 40, 20), pictureFile(folder + "/a/x.png", QSize(40, 20), Qt::red),
                    QStringLiteral("pic"));
    PageBackground background;
    background.pixmap = filled(Qt::green);
    first->setBackground(background);

    BPage *second = document.addPage(QStringLiteral("two"), QStringLiteral("Default"));
    PageBackground colour;
    colour.color = QColor(250, 240, 230);
    second->setBackground(colour);

    // The other group name makes the manifest hold two groups: pages 0 and 1 in the first, page 2
    // in the second.
    BPage *third = document.addPage(QStringLiteral("three"), QStringLiteral("Second"));
    third->addImage(QRectF(0, 0, 30, 30), pictureFile(folder + "/b/x.png", QSize(30, 30), Qt::blue),
                    QStringLiteral("other"));
    PageBackground own;
    own.pixmap = filled(Qt::magenta);
    third->setBackground(own);
    document.setCurrentPage(0);
}

// Saves the document as a notebook in the folder and reads it back into a new document.
struct SavedNotebook
{
    // Set before saving, so it holds a path even when no file was written.
    QString path;
    // What describe found in the package; empty when saving failed.
    QJsonObject package;
    // Null when saving failed, which is why the tests check it before anything else. A document
    // here only tells that the package was saved; what reading made of it is for the test to
    // compare.
    std::unique_ptr<BDocument> reopened;
};

// The folder must outlive the result's path, since QTemporaryDir deletes its files when it goes
// out of scope. A second SmartFile does the reading, so nothing the writer kept in its own object
// can help the reader along.
SavedNotebook saveAndReopen(BDocument &document, const QTemporaryDir &folder)
{
    SavedNotebook saved;
    SmartFile format;
    format.setDocument(&document);
    saved.path = folder.filePath(QStringLiteral("saved.notebook"));
    // QVERIFY cannot be used in a function that returns a value, so failure is reported by leaving
    // the reopened document null.
    if (!format.save(saved.path))
        return saved;
    saved.package = describe(saved.path);
    saved.reopened.reset(new BDocument(BDocument::Board));
    SmartFile reader;
    reader.setDocument(saved.reopened.get());
    reader.load(saved.path);
    return saved;
}

// The elements of a page's foreground group, as the Python reader found them.
QJsonArray foregroundOf(const SavedNotebook &saved, const QString &page = QStringLiteral("page0.svg"))
{
    // A page or group that is not there gives an empty array, as Qt turns missing JSON values into
    // empty ones at each step. Callers that then ask for the first element get an undefined value,
    // and their comparison fails with a readable message.
    return saved.package.value("pages").toObject().value(page).toObject().value("elements").toArray();
}

// Builds the action that shows a tool with its corner at the given point. Any type not listed
// gives the compass, so a test row for a further tool needs a case here and in hideTool.
Action *showTool(int type, int x, int y)
{
    switch (type) {
    case ShowRulerType:
        return new ShowRulerTool(x, y);
    case ShowProtractorType:
        return new ShowProtractorTool(x, y);
    case ShowTriangleType:
        return new ShowTriangleTool(x, y);
    default:
        return new ShowCompassTool(x, y);
    }
}

// The counterpart of showTool, with the same cases and the same fallback; the two must stay in
// step, or a page would show one tool and hide another.
Action *hideTool(int type)
{
    switch (type) {
    case ShowRulerType:
        return new HideRulerTool;
    case ShowProtractorType:
        return new HideProtractorTool;
    case ShowTriangleType:
        return new HideTriangleTool;
    default:
        return new HideCompassTool;
    }
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Tests that save make their own folder and document, so none depends on what
// another left behind.
class TstSmartWriter : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test.
    void initTestCase() { initProgramSettings(); }
    void writtenPackageHasTheLayout();
    void writtenFileOpensWithTheSamePages();
    void pageText_data();
    void pageText();
    void toolsOpenWhereTheyWere_data();
    void toolsOpenWhereTheyWere();
    void aPageWithoutObjectsHasNoTools();
    void effectsTravelAsSmartCodes_data();
    void effectsTravelAsSmartCodes();
    void dottedStrokeStaysWhereItWas();
    void tablesAreGroupsOfCells();
};

// Looks at the package without SmartFile's reader, so a mistake that writer and reader share would
// still show here.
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
    // An empty object means the script failed or printed no JSON; stopping here keeps that apart
    // from a package with the wrong layout.
    QVERIFY(!package.isEmpty());
    // every page's background picture is a file of its own; two pictures named x.png stay two
    QCOMPARE(
        strings(package.value("entries")),
        (QStringList{"page0.svg", "page1.svg", "page2.svg", "images/", "images/background.png",
                     "images/x.png", "images/background0.png", "images/x0.png", "sounds/", "attachments/",
                     "flash/", "videos/", "preview.png", "settings.xml", "imsmanifest.xml"}));
    // Compared as whole text, so even a changed space or attribute order fails.
    QCOMPARE(package.value("settings").toString(),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                            "<AutoExport time=\"Off\" type=\"None\"/>"));
    QCOMPARE(package.value("manifestStart").toString(),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // written without auto-formatting: not a line break, not even after its last element
    QCOMPARE(package.value("manifestLines").toInt(), 0);
    QCOMPARE(package.value("manifestEnd").toString(), QStringLiteral("</manifest>"));
    QCOMPARE(strings(package.value("manifest")), (QStringList{"id1", "2006-01", "Kestrovi"}));
    QCOMPARE(strings(package.value("manifestChildren")),
             (QStringList{"metadata", "organizations", "resources"}));
    // Each group names the resource that lists its pages: group0 points to group0_pages, which
    // appears again among the resources below.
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
    // The height is the page's scene height cut to a whole number, taken from the document because
    // it is not fixed by the sample. The five empty strings are root fields that this page has no
    // value for.
    QCOMPARE(strings(first.value("root")),
             (QStringList{"svg", "800", QString::number(int(document.page(0)->sceneHeight())), "one", "", "",
                          "", "", ""}));
    QVERIFY(first.value("declaresXlink").toBool());
    QCOMPARE(first.value("title").toString(), QStringLiteral("Start"));
    // A background picture becomes a brush in defs and a rectangle filled from it, and both come
    // before the foreground group that holds the objects.
    QCOMPARE(strings(first.value("children")),
             (QStringList{"title:", "defs:st_brush", "rect:fill:url(#1)", "g:foreground"}));
    QCOMPARE(strings(first.value("hrefs")), (QStringList{"images/background.png", "images/x.png"}));
    // A coloured background needs no brush: 250, 240, 230 is written as #faf0e6. This page has no
    // objects, so there is no foreground group either.
    QCOMPARE(strings(pages.value("page1.svg").toObject().value("children")),
             (QStringList{"title:", "rect:#faf0e6"}));
    // The second page has no background picture and uses up no number, so the third page's picture
    // is background0.png.
    QCOMPARE(strings(pages.value("page2.svg").toObject().value("hrefs")),
             (QStringList{"images/background0.png", "images/x0.png"}));
}

// The same sample as in the layout test, now judged by what SmartFile's reader makes of it.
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
    // The spy counts only signals sent after it was made, so it has to stand before load.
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
    // Magenta and not green shows that the third page did not get the first page's background,
    // although both files start from the same name.
    QCOMPARE(reopened.page(2)->background().pixmap.toImage().pixelColor(0, 0), QColor(Qt::magenta));
    QCOMPARE(reopened.page(1)->background().color, QColor(250, 240, 230));

    BObject *rect = reopened.page(0)->findObject(QStringLiteral("rect"));
    QVERIFY(rect);
    QVERIFY(rect->isLocked());
    // stored with two slashes, read back as the link it was
    QCOMPARE(rect->hyperlink(), QStringLiteral("file:///home/t/notes.txt"));
    // The path is in the item's own coordinates, so it is mapped to the page before comparing.
    // Expected are x 10 and width 80 from buildSample, with a tolerance of 1.5 units.
    const QRectF bounds =
        rect->graphicsItem()->sceneTransform().mapRect(dynamic_cast<BPath *>(rect)->path().boundingRect());
    QVERIFY2(qAbs(bounds.x() - 10) < 1.5 && qAbs(bounds.width() - 80) < 1.5,
             qPrintable(QStringLiteral("%1 %2").arg(bounds.x()).arg(bounds.width())));
    // Red on the first page and blue on the third proves that the two files called x.png were not
    // swapped or merged.
    auto *picture = dynamic_cast<BImage *>(reopened.page(0)->findObject(QStringLiteral("pic")));
    auto *other = dynamic_cast<BImage *>(reopened.page(2)->findObject(QStringLiteral("other")));
    QVERIFY(picture && other);
    QCOMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(other->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(picture->sceneTransform().mapRect(picture->imageBounds()), QRectF(100, 100, 40, 20));
}

// Each row pairs page text before the rewriting with the text that is to be stored.
void TstSmartWriter::pageText_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a group is a g of class group") << "<group id=\"a\"><rect/></group>"
                                                   << "<g class=\"group\" id=\"a\"><rect/></g>";
    // The break element itself disappears: the open span is closed before it and a new one opened
    // after it, so each line has its own span.
    QTest::newRow("a text break ends its span") << "<tspan>a<tbreak/>b</tspan>"
                                                << "<tspan>a</tspan><tspan>b</tspan>";
    QTest::newRow("a size loses its unit") << "<text font-size=\"12pt\"/>"
                                           << "<text font-size=\"12\"/>";
    // "Script" ends in the letters pt. Taking the unit off every attribute value would store
    // "Scri", so the rule must be bound to sizes.
    QTest::newRow("a font family ending in pt keeps it") << "<text font-family=\"Script\"/>"
                                                         << "<text font-family=\"Script\"/>";
}

// The rewriting is called directly on the string. The comparison is exact, so the place of an
// added attribute counts too, such as class before id.
void TstSmartWriter::pageText()
{
    QFETCH(QString, written);
    QFETCH(QString, stored);
    QCOMPARE(SmartFile_SavePage::rewritten(written), stored);
}

// Rows give the corner the program uses and the centre the file must hold. The distance between
// them belongs to the tool, not to the page.
void TstSmartWriter::toolsOpenWhereTheyWere_data()
{
    QTest::addColumn<int>("showType");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QPoint>("centre");
    // SMART files place a tool by its centre: the ruler 350 units right of and below its corner
    QTest::newRow("a ruler") << int(ShowRulerType) << QPoint(150, 50) << "ruler" << QPoint(500, 400);
    // A corner above the page's top edge must survive: with 200 units each way, 10, -20 gives the
    // centre 210, 180.
    QTest::newRow("a protractor") << int(ShowProtractorType) << QPoint(10, -20) << "protractor"
                                  << QPoint(210, 180);
    QTest::newRow("a set square") << int(ShowTriangleType) << QPoint(0, 0) << "geodreieck"
                                  << QPoint(200, 200);
    // The compass is the one tool here whose distances differ, 320 across and 240 down, so
    // exchanging them would show.
    QTest::newRow("a compass") << int(ShowCompassType) << QPoint(100, 100) << "compass" << QPoint(420, 340);
}

// Follows one tool from corner to centre in the file and back to the same corner.
void TstSmartWriter::toolsOpenWhereTheyWere()
{
    QFETCH(int, showType);
    QFETCH(QPoint, corner);
    QFETCH(QString, element);
    QFETCH(QPoint, centre);
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    BPage *page = document.page(0);
    // Needed for the tool to be written at all: aPageWithoutObjectsHasNoTools shows that an empty
    // page stores none.
    page->addRectangle(QRectF(10, 10, 20, 20), QStringLiteral("r"));
    page->eventControl().addAction(showTool(showType, corner.x(), corner.y()), EventControl::PageEnter);
    page->eventControl().addAction(hideTool(showType), EventControl::PageExit);
    // the other protractors have no SMART element
    page->eventControl().addAction(new ShowGeoProtractorTool(5, 5), EventControl::PageEnter);

    const SavedNotebook saved = saveAndReopen(document, folder);
    QVERIFY(saved.reopened);
    const QJsonArray foreground = foregroundOf(saved);
    QVERIFY(foreground.size() >= 2);
    // The tool comes before the page's objects in the foreground group, so it is element 0 and the
    // rectangle element 1.
    const QJsonObject tool = foreground.at(0).toObject();
    QCOMPARE(tool.value("tag").toString(), element);
    const QJsonObject attributes = tool.value("attrs").toObject();
    QCOMPARE(attributes.value("pointx").toString(), QString::number(centre.x()));
    QCOMPARE(attributes.value("pointy").toString(), QString::number(centre.y()));
    QCOMPARE(attributes.value("visible").toString(), QStringLiteral("1"));
    QCOMPARE(foreground.at(1).toObject().value("tag").toString(), QStringLiteral("rect"));

    EventControl &events = saved.reopened->page(0)->eventControl();
    // Two show actions went in and one comes back, since the geo protractor was not stored.
    QCOMPARE(events.actions(EventControl::PageEnter).size(), 1);
    auto *placed = dynamic_cast<PositionAction *>(events.actions(EventControl::PageEnter).first());
    QVERIFY(placed);
    QCOMPARE(placed->type(), showType);
    QCOMPARE(placed->position(), corner);
    QCOMPARE(events.actions(EventControl::PageExit).size(), 1);
    // Relies on the action types being numbered in pairs, each hide type directly after its show
    // type. Inserting a type between them would break this check.
    QCOMPARE(events.actions(EventControl::PageExit).first()->type(), showType + 1);
}

// Tools are stored inside the foreground group, and a page without objects has no such group, so
// the ruler is dropped on saving.
void TstSmartWriter::aPageWithoutObjectsHasNoTools()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    document.page(0)->eventControl().addAction(new ShowRulerTool(1, 2), EventControl::PageEnter);
    const SavedNotebook saved = saveAndReopen(document, folder);
    QVERIFY(saved.reopened);
    const QStringList children =
        strings(saved.package.value("pages").toObject().value("page0.svg").toObject().value("children"));
    QCOMPARE(children.first(), QStringLiteral("title:"));
    QVERIFY2(children.filter(QStringLiteral("foreground")).isEmpty(), qPrintable(children.join(' ')));
    QVERIFY(saved.reopened->page(0)->eventControl().actions(EventControl::PageEnter).isEmpty());
}

// The five settings stand in the order setParameters takes them. The codes are the exact set of
// animation attributes expected in the file, so an attribute missing from a row must be missing
// from the file as well.
void TstSmartWriter::effectsTravelAsSmartCodes_data()
{
    using A = BSmartAnimation;
    QTest::addColumn<QList<int>>("settings"); // type, direction, speed, repeat, trigger
    QTest::addColumn<QJsonObject>("codes");
    QTest::newRow("a fly-in from the left, slow, twice, on page entry")
        << QList<int>{A::FlyIn, A::Left, A::Slow, A::Twice, A::PageEntry}
        << QJsonObject{{"animationType", "Fly In"},
                       {"animationSpeed", "2"},
                       {"animationOptions", "1"},
                       {"animationOccurs", "1"},
                       {"animationRepeats", "2"}};
    // Without a direction animationOptions is left out, not written as 0.
    QTest::newRow("a fade-in once on click has no direction")
        << QList<int>{A::FadeIn, A::NoDirection, A::Normal, A::Once, A::Click}
        << QJsonObject{{"animationType", "Fade In"},
                       {"animationSpeed", "1"},
                       {"animationOccurs", "0"},
                       {"animationRepeats", "1"}};
    QTest::newRow("a spin until clicked")
        << QList<int>{A::Spin, A::CounterClockwise, A::Fast, A::UntilClicked, A::Click}
        << QJsonObject{{"animationType", "Spin"},
                       {"animationSpeed", "0"},
                       {"animationOptions", "2"},
                       {"animationOccurs", "0"},
                       {"animationRepeats", "-2"}};
    QTest::newRow("a fade-out without repeats leaves the count out")
        << QList<int>{A::FadeOut, A::NoDirection, A::Normal, A::None, A::Click}
        << QJsonObject{{"animationType", "Fade Out"}, {"animationSpeed", "1"}, {"animationOccurs", "0"}};
    // Empty codes tell the test that neither the file nor the reopened object may carry an effect.
    QTest::newRow("a random spin has no code")
        << QList<int>{A::Random, A::NoDirection, A::Normal, A::Once, A::Click} << QJsonObject();
}

void TstSmartWriter::effectsTravelAsSmartCodes()
{
    QFETCH(QList<int>, settings);
    QFETCH(QJsonObject, codes);
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    BObject *rect = document.page(0)->addRectangle(QRectF(10, 10, 20, 20), QStringLiteral("r"));
    // The animation object is made on demand, so this has to come before the settings are applied.
    rect->ensureSmartAnimation();
    QVERIFY(rect->smartAnimation());
    rect->smartAnimation()->setParameters(settings[0], settings[1], settings[2], settings[3], settings[4]);

    const SavedNotebook saved = saveAndReopen(document, folder);
    QVERIFY(saved.reopened);
    const QJsonObject attributes = foregroundOf(saved).at(0).toObject().value("attrs").toObject();
    QJsonObject written;
    // Collects only the attributes whose names begin with "animation", leaving out the rectangle's
    // own. Comparing the whole set also catches an attribute that should not be there.
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1String("animation")))
            written.insert(it.key(), it.value());
    }
    QCOMPARE(written, codes);

    BObject *read = saved.reopened->page(0)->findObject(QStringLiteral("r"));
    QVERIFY(read);
    BSmartAnimation *animation = read->smartAnimation();
    // For an effect without a code, both no animation object and one of no type count as nothing
    // read.
    if (codes.isEmpty()) {
        QVERIFY(!animation || animation->type() == BSmartAnimation::NoType);
        return;
    }
    QVERIFY(animation);
    QCOMPARE((QList<int>{animation->type(), animation->direction(), animation->speed(), animation->repeat(),
                         animation->trigger()}),
             settings);
}

// Dotted strokes are written as a polyline like other pens, so their position has to be worked
// into the points.
void TstSmartWriter::dottedStrokeStaysWhereItWas()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    auto *stroke = new BPath(ToolSelection::T_PEN_DOTTED, QStringLiteral("dots"));
    stroke->setPolyline({{0, 0}, {50, 0}, {50, 30}});
    stroke->finishDrawing();
    document.page(0)->addObject(stroke);
    // Moves the finished stroke by its transform alone, leaving the path untouched. If the writer
    // stored the bare points, the stroke would come back 100 units too far left and 40 too high.
    stroke->setTransform(QTransform::fromTranslate(100, 40));
    // Measured from the finished path, not assumed from the points given above, and taken before
    // saving as the measure for the reopened stroke.
    const QRectF placed = stroke->sceneTransform().map(stroke->path()).boundingRect();

    const SavedNotebook saved = saveAndReopen(document, folder);
    QVERIFY(saved.reopened);
    const QJsonObject element = foregroundOf(saved).at(0).toObject();
    QCOMPARE(element.value("tag").toString(), QStringLiteral("polyline"));
    // like every pen: points on the page and no transform besides
    QVERIFY(!element.value("attrs").toObject().contains("transform"));
    auto *read = dynamic_cast<BPath *>(saved.reopened->page(0)->findObject(QStringLiteral("dots")));
    QVERIFY(read);
    const QRectF reopened = read->sceneTransform().map(read->path()).boundingRect();
    QVERIFY2(qAbs(reopened.x() - placed.x()) < 1 && qAbs(reopened.y() - placed.y()) < 1 &&
                 qAbs(reopened.width() - placed.width()) < 1 && qAbs(reopened.height() - placed.height()) < 1,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(reopened.x())
                            .arg(reopened.y())
                            .arg(reopened.width())
                            .arg(reopened.height())));
}

// Two cells of 100 by 30 side by side, one filled with text in it and one shaded, go through the
// file and must come back as one table.
void TstSmartWriter::tablesAreGroupsOfCells()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    QVector<TableCell *> cells{new TableCell(nullptr, QRectF(0, 0, 100, 30), nullptr, QString()),
                               new TableCell(nullptr, QRectF(100, 0, 100, 30), nullptr, QString())};
    cells[0]->setBrush(QBrush(QColor(255, 0, 0)));
    cells[0]->setTextItem(new BText(0, 0, 100, 30, QStringLiteral("hello")), false);
    cells[1]->shadeCell();
    auto *table = new Table(cells, QStringLiteral("tbl"));
    table->setTransform(QTransform::fromTranslate(50, 60));
    table->setPen(QPen(QColor(0, 0, 255), 2));
    document.page(0)->addObject(table);

    const SavedNotebook saved = saveAndReopen(document, folder);
    QVERIFY(saved.reopened);
    const QJsonObject group = foregroundOf(saved).at(0).toObject();
    QCOMPARE(group.value("tag").toString(), QStringLiteral("g"));
    QCOMPARE(group.value("attrs").toObject().value("class").toString(), QStringLiteral("table"));
    const QJsonArray parts = group.value("children").toArray();
    // One element for the table's common settings, then one for each of the two cells.
    QCOMPARE(parts.size(), 3);
    const QJsonObject set = parts.at(0).toObject();
    QCOMPARE(set.value("tag").toString(), QStringLiteral("st_tableset"));
    QCOMPARE(set.value("attrs").toObject().value("stroke").toString(), QStringLiteral("#0000ff"));
    QCOMPARE(set.value("attrs").toObject().value("stroke-linecap").toString(), QStringLiteral("butt"));
    // Numbering starts with the table's own settings at 0, and the first cell's fill follows with
    // 1.
    QCOMPARE(set.value("attrs").toObject().value("st_id").toString(), QStringLiteral("0"));
    const QJsonObject first = parts.at(1).toObject();
    QCOMPARE(first.value("tag").toString(), QStringLiteral("svg"));
    // cells stand where they show on the page
    const QJsonObject place = first.value("attrs").toObject();
    QCOMPARE((QStringList{place.value("class").toString(), place.value("st_cellshow").toString(),
                          place.value("x").toString(), place.value("y").toString(),
                          place.value("width").toString(), place.value("height").toString()}),
             (QStringList{"cell", "1", "50", "60", "100", "30"}));
    // Within a cell the fill comes first and the text after it.
    const QJsonArray inFirst = first.value("children").toArray();
    QCOMPARE(inFirst.at(0).toObject().value("attrs").toObject().value("st_cellfill").toString(),
             QStringLiteral("#ff0000"));
    QCOMPARE(inFirst.at(0).toObject().value("attrs").toObject().value("st_id").toString(),
             QStringLiteral("1"));
    QCOMPARE(inFirst.at(1).toObject().value("tag").toString(), QStringLiteral("text"));
    const QJsonObject second = parts.at(2).toObject();
    // A shaded cell is marked as not shown, and its fill is written as none.
    QCOMPARE(second.value("attrs").toObject().value("st_cellshow").toString(), QStringLiteral("0"));
    QCOMPARE(second.value("children")
                 .toArray()
                 .at(0)
                 .toObject()
                 .value("attrs")
                 .toObject()
                 .value("st_cellfill")
                 .toString(),
             QStringLiteral("none"));

    Table *read = nullptr;
    // Keeps the first table found. The table is looked up by type here, not by its id.
    for (BObject *object : saved.reopened->page(0)->objects())
        read = read ? read : dynamic_cast<Table *>(object);
    QVERIFY(read);
    // The file holds page positions, the first cell at 50, 60, yet the table gets its shift back
    // as a transform and its cells keep positions relative to the table, the second at 100, 0.
    QCOMPARE(read->transform(), QTransform::fromTranslate(50, 60));
    QCOMPARE(read->cells().size(), 2);
    QCOMPARE(read->cells().at(1)->rect(), QRectF(100, 0, 100, 30));
    QCOMPARE(read->cells().at(0)->brush().color(), QColor(255, 0, 0));
    QVERIFY(read->cells().at(1)->isShaded());
    QCOMPARE(read->pen().color(), QColor(0, 0, 255));
    QVERIFY(read->cells().at(0)->textItem());
    // The cells and the text belong to the table and must not turn up as objects of their own on
    // the page.
    QCOMPARE(saved.reopened->page(0)->objects().size(), 1);
}

// Supplies main with the Qt application object that pixmaps need. The moc file is included after
// it because the test class is declared in this source and not in a header.
QTEST_MAIN(TstSmartWriter)
#include "tst_smartwriter.moc"
