/*
 * Checks the notebook reader end to end: packages are built in memory from hand-written XML,
 * written to a temporary folder and loaded through SmartFile into a BDocument, whose pages and
 * objects are then compared with what is expected. The manifest and page helpers make the XML,
 * packageOf zips it, and load runs the reader while counting its loaded signals and collecting its
 * log. Tests that need only one page go through readPage. The message log travels through a
 * file-wide pointer that load sets and clears around the reading, so loads must not overlap.
 */
#include "files/smart/smartfile.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/btext.h"
#include "document/eventcontrol.h"
#include "document/toolselection.h"
#include "files/zip/zipfile.h"
#include "isolatedfolders.h"
#include "objects/pageactions.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

using Entries = QList<QPair<QString, QByteArray>>;

// Zips the entries in the order given and returns the archive's bytes. An entry's bytes may
// themselves be a package, which is how the gallery and nesting tests build packages within
// packages.
QByteArray packageOf(const Entries &entries)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes has to be declared first and outlive it.
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    ZipFile zip;
    zip.startWriting(&device);
    for (const auto &entry : entries)
        zip.addDataEntry(entry.first, entry.second);
    // Has to come before the return: whatever the zip writer still puts out on stopping must be in
    // the bytes handed back.
    zip.stopWriting();
    return bytes;
}

// A picture of 4 by 2 pixels in a single colour. PNG loses nothing, so a test may compare pixels
// exactly, and the uneven sides would show a swap of width and height.
QByteArray png(const QColor &color)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Both arguments go in as raw XML, without escaping, so they must be well-formed unless a test
// wants a fault. An empty organization leaves an empty organizations element, and the pages then
// come from the resources alone.
QByteArray manifest(const QByteArray &organization, const QByteArray &resources)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest identifier=\"id1\" "
           "xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"><metadata/><organizations>" +
           organization + "</organizations><resources>" + resources + "</resources></manifest>";
}

// A page document with the given content after its background.
QByteArray page(const QByteArray &id, const QByteArray &content, const QByteArray &background = QByteArray())
{
    // The id serves as both xml:id and title, so a test can recognise a page by its title. The
    // background goes between the title and the foreground group; left empty, nothing stands
    // there.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg xmlns:svg=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"800\" height=\"600\" xml:id=\"" +
           id + "\"><title>" + id + "</title>" + background + "<g class=\"foreground\">" + content +
           "</g></svg>";
}

// What one run of the reader gave: how often it said it was done, and what it logged meanwhile.
struct Loaded
{
    // Emissions of the loaded signal: 1 for a package that was read, even with faults in it, and 0
    // for one that was refused.
    int loaded = 0;
    QStringList log;
};

// A Qt message handler is a plain function without user data, so the list it fills has to be
// reachable from file scope. Null except while load is reading.
QStringList *captured = nullptr;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Without a list the message is dropped. load sets the pointer before it installs the handler
    // and clears it after taking the handler out, so the handler finds a list during a load.
    if (captured)
        captured->append(message);
}

// Reads the package at path into the document with a fresh SmartFile. With clear set to false the
// pages the document has already stay and the read ones follow them, which the tests on taken ids
// and galleries depend on.
Loaded load(BDocument &document, const QString &path, bool clear = true)
{
    SmartFile format;
    format.setDocument(&document);
    // The spy has to be connected before the reading starts, since the signal is sent during
    // format.load and would otherwise be missed.
    QSignalSpy loaded(&format, &IOPages::loaded);
    QStringList log;
    captured = &log;
    // The earlier handler is kept and put back right after the reading, so that the test
    // framework's own messages go their usual way again.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    format.load(path, QString(), clear);
    qInstallMessageHandler(previous);
    captured = nullptr;
    // The cast is needed because count can be wider than int, and a braced initialiser refuses a
    // narrowing conversion.
    return {int(loaded.count()), log};
}

// Returns the full path for passing on to load. The QFile is closed as it goes out of scope, so
// the bytes are on disk before the caller opens the path.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A file that cannot be opened gives an empty array, so comparing the result with non-empty
// content also proves that the file exists.
QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A one-page notebook whose page holds the content, read into a new document.
BDocument *readPage(const QTemporaryDir &folder, const QByteArray &content)
{
    // The manifest has no organization, so its one resource named pages serves as a flat list
    // holding the single page a.svg.
    const QString path = writeFile(
        folder, QStringLiteral("one.notebook"),
        packageOf(
            {{QStringLiteral("imsmanifest.xml"),
              manifest(QByteArray(), "<resource identifier=\"pages\"><file href=\"a.svg\"/></resource>")},
             {QStringLiteral("a.svg"), page("a", content)}}));
    // The caller owns the document; the tests put it in a unique_ptr at once. It must outlive the
    // pages, objects and actions they look at.
    auto *document = new BDocument(BDocument::Board);
    const Loaded result = load(*document, path);
    // load keeps the reader's messages away from the console, so setting SMART_TEST_LOG is the way
    // to see them when one of these tests fails.
    if (qEnvironmentVariableIsSet("SMART_TEST_LOG"))
        qInfo().noquote() << result.log.join(QLatin1Char('\n'));
    return document;
}

// One string per page in document order, as title@group: a page p2 in the group Later gives
// "p2@Later", and a page without a group ends in a bare @, as in "p0@".
QStringList pageSummary(BDocument &document)
{
    QStringList out;
    for (BPage *each : document.pages())
        out << each->pageTitle() + QLatin1Char('@') + each->pageGroup();
    return out;
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once for each row, so the two must be
// renamed together.
class TstSmartReader : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test, so what initProgramSettings sets up is there
    // for every load.
    void initTestCase() { initProgramSettings(); }
    void pageGroups_data();
    void pageGroups();
    void pageLinks();
    void pageHeader();
    void fileLinksShowTheirKind_data();
    void fileLinksShowTheirKind();
    void theFileSourceTellsTheMatrixOrder_data();
    void theFileSourceTellsTheMatrixOrder();
    void backgrounds_data();
    void backgrounds();
    void smartObjects();
    void paragraphsStandInTheStackAsTheyStand();
    void inkPictures();
    void tables();
    void cellTextsAreDrawnAtTheirSize();
    void toolPlacements_data();
    void toolPlacements();
    void effects_data();
    void effects();
    void galleriesAppendTheirItems();
    void aPackageNamingItselfEnds();
    void badInput_data();
    void badInput();
};

// The rows differ only in the ending of the file name. The last ending has no picture of its own,
// yet its row must show an icon just as the others do.
void TstSmartReader::fileLinksShowTheirKind_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("a PDF") << "worksheet.pdf";
    QTest::newRow("a film") << "clip.mp4";
    QTest::newRow("a sound") << "bell.wav";
    QTest::newRow("a slide show of the newer kind") << "talk.pptx";
    QTest::newRow("a kind without a picture of its own") << "data.xyz";
}

void TstSmartReader::fileLinksShowTheirKind()
{
    QFETCH(QString, file);
    QTemporaryDir folder;
    // The attachment holds the same few bytes in every row, so only its name can tell the reader
    // what kind of file it is. The flash element refers to it by its path inside the package.
    const QString path = writeFile(
        folder, QStringLiteral("f.notebook"),
        packageOf(
            {{QStringLiteral("imsmanifest.xml"),
              manifest(QByteArray(), "<resource identifier=\"pages\"><file href=\"a.svg\"/></resource>")},
             {QStringLiteral("a.svg"),
              page("a", "<flash x=\"300\" y=\"100\" xlink:href=\"attachments/" + file.toUtf8() + "\"/>")},
             {QStringLiteral("attachments/") + file, QByteArray("content")}}));
    BDocument document(BDocument::Board);
    QCOMPARE(load(document, path).loaded, 1);
    // The one flash element becomes one object on the page: a group that carries the link and
    // holds the icon and the name as members.
    QCOMPARE(document.page(0)->objects().size(), 1);
    auto *group = dynamic_cast<BGroup *>(document.page(0)->objects().first());
    QVERIFY(group);
    // the link opens the file the package carried
    QVERIFY2(group->hyperlink().endsWith(QLatin1Char('/') + file), qPrintable(group->hyperlink()));
    // The hyperlink is a URL, so it is turned back into a local path before reading. Finding the
    // content there proves the entry was unpacked to disk and not merely named.
    QCOMPARE(readFileBytes(QUrl(group->hyperlink()).toLocalFile()), QByteArray("content"));
    // a picture of the file's kind above its name
    BImage *icon = nullptr;
    BText *name = nullptr;
    for (BObject *member : group->memberList()) {
        // The cast gives null for a member of another class, and a member found earlier is kept,
        // so the order of the two in the group does not matter.
        icon = icon ? icon : dynamic_cast<BImage *>(member);
        name = name ? name : dynamic_cast<BText *>(member);
    }
    QVERIFY(icon && name);
    QVERIFY(!icon->toImage().isNull());
    QCOMPARE(name->toPlainText(), file);
    // Scene y grows downwards, so the name must begin at or below the icon's lower edge, with one
    // unit of slack. With the icon ending at 140, a name starting at 139 still passes.
    QVERIFY(name->sceneBoundingRect().top() >= icon->sceneBoundingRect().bottom() - 1);
}

void TstSmartReader::theFileSourceTellsTheMatrixOrder_data()
{
    QTest::addColumn<QByteArray>("fileSource"); // empty: none given
    QTest::addColumn<QPointF>("corner");        // where the rectangle's corner (10,0) lands
    // its fill-opacity and opacity are both 0.5: the earlier writer repeated the fill's alpha
    QTest::addColumn<double>("opacity");
    // SVG reads matrix(a,b,c,d,e,f) as x' = ax + cy + e and y' = bx + dy + f. For
    // matrix(0,1,-1,0,0,0) the point (10,0) gives x' = 0 and y' = 10.
    QTest::newRow("another program's file: the matrix as SVG orders it, opacity the object's")
        << QByteArray("SMART Technologies inc.") << QPointF(0, 10) << 0.5;
    QTest::newRow("no file source: as SVG orders it") << QByteArray() << QPointF(0, 10) << 0.5;
    // Here the second and third numbers change places, so y' = -1 * 10 and the corner lands at
    // (0,-10). The opacity of 0.5 only repeats the fill's alpha; applying it to the object as well
    // would fade the fill twice, so 1.0 is expected.
    QTest::newRow("the program's own earlier file: its own order, opacity repeating the fill's alpha")
        << QByteArray("Kestrovi") << QPointF(0, -10) << 1.0;
}

void TstSmartReader::theFileSourceTellsTheMatrixOrder()
{
    QFETCH(QByteArray, fileSource);
    QFETCH(QPointF, corner);
    QFETCH(double, opacity);
    QTemporaryDir folder;
    // With no file source the whole attribute is left out, rather than written with an empty
    // value.
    const QByteArray source =
        fileSource.isEmpty() ? QByteArray() : " smartnotebook:filesource=\"" + fileSource + "\"";
    // Written out by hand because the manifest helper has no place for an attribute on the root
    // element. The variable hides that helper for the rest of this function.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest identifier=\"id1\"" + source +
        " xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\" "
        "xmlns:smartnotebook=\"http://www.smarttech.com/2006-01/notebook\"><metadata/><organizations/>"
        "<resources><resource identifier=\"pages\"><file href=\"a.svg\"/></resource></resources></manifest>";
    const QString path =
        writeFile(folder, QStringLiteral("m.notebook"),
                  packageOf({{QStringLiteral("imsmanifest.xml"), manifest},
                             {QStringLiteral("a.svg"),
                              page("a", "<rect id=\"r\" width=\"10\" height=\"10\" fill=\"#ff0000\" "
                                        "fill-opacity=\"0.5\" opacity=\"0.5\" "
                                        "transform=\"matrix(0,1,-1,0,0,0)\"/>")}}));
    BDocument document(BDocument::Board);
    QCOMPARE(load(document, path).loaded, 1);
    BObject *rect = document.findObject(QStringLiteral("r"));
    QVERIFY(rect);
    // The rectangle starts at its own origin and is 10 wide, so (10,0) is its upper right corner.
    // Mapping it through the scene transform shows the matrix as it is really applied.
    const QPointF landed = rect->graphicsItem()->sceneTransform().map(QPointF(10, 0));
    // Compares by distance, with a little room for rounding, and prints the point it got if the
    // two differ.
    QVERIFY2(QLineF(landed, corner).length() < 1e-3,
             qPrintable(QStringLiteral("(%1, %2)").arg(landed.x()).arg(landed.y())));
    // Half of 255 is 127.5, which rounds to 128. The fill keeps its alpha in every row; only the
    // opacity of the object depends on the file source.
    QCOMPARE(rect->brush().color().alpha(), 128);
    QVERIFY2(qAbs(rect->graphicsItem()->opacity() - opacity) < 1e-6,
             qPrintable(QString::number(rect->graphicsItem()->opacity())));
}

void TstSmartReader::pageGroups_data()
{
    QTest::addColumn<QByteArray>("organization");
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<QStringList>("pages");
    // The resources list g0 before g1, while the items below name g1 first. The two orders
    // disagree on purpose, so the expected pages show which of them the reader follows.
    const QByteArray groups = "<resource identifier=\"g0_pages\" href=\"p0.svg\"><file href=\"p0.svg\"/>"
                              "<file href=\"p1.svg\"/></resource><resource identifier=\"g1_pages\" "
                              "href=\"p2.svg\"><file href=\"p2.svg\"/><file href=\"p3.svg\"/></resource>";
    // The items give the groups their titles: identifierref leads to the resource whose pages the
    // title belongs to, so p0 and p1 get First although that item comes second.
    const QByteArray items =
        "<organization id=\"pagegroups\"><item identifier=\"g1\" identifierref=\"g1_pages\">"
        "<title>Later</title></item><item identifier=\"g0\" identifierref=\"g0_pages\">"
        "<title>First</title></item></organization>";
    const QByteArray flat = "<resource identifier=\"pages\" href=\"p0.svg\"><file href=\"p0.svg\"/>"
                            "<file href=\"p2.svg\"/></resource>";
    QTest::newRow("two groups of two pages, in resource order")
        << items << groups << QStringList{"p0@First", "p1@First", "p2@Later", "p3@Later"};
    // The flat list names p0 and p2 again; reading it too would give six pages instead of four.
    // The explicit QByteArray keeps the cell's type equal to the column's, even where + yields a
    // string builder.
    QTest::newRow("with groups the flat list is passed over")
        << items << QByteArray(groups + flat) << QStringList{"p0@First", "p1@First", "p2@Later", "p3@Later"};
    // The flat list leaves out p1 and p3, so they must not appear, and without items the group
    // part after the @ stays empty.
    QTest::newRow("without an organization the flat list gives the pages")
        << QByteArray() << flat << QStringList{"p0@", "p2@"};
}

void TstSmartReader::pageGroups()
{
    QFETCH(QByteArray, organization);
    QFETCH(QByteArray, resources);
    QFETCH(QStringList, pages);
    QTemporaryDir folder;
    Entries entries{{QStringLiteral("imsmanifest.xml"), manifest(organization, resources)}};
    // All four pages are packed in every row, whether or not the manifest lists them, so a reader
    // that took pages straight from the archive would be caught.
    for (const char *id : {"p0", "p1", "p2", "p3"})
        entries.append(
            {QStringLiteral("%1.svg").arg(id), page(id, "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>")});
    const QString path = writeFile(folder, QStringLiteral("g.notebook"), packageOf(entries));
    BDocument document(BDocument::Board);
    QCOMPARE(load(document, path).loaded, 1);
    QCOMPARE(pageSummary(document), pages);
    for (BPage *each : document.pages())
        QCOMPARE(each->objects().size(), 1);
}

// Two groups of one page each put p0 first and p1 second. The links stand on the second page, so
// the one to p0 points back to a page that has already been read.
void TstSmartReader::pageLinks()
{
    QTemporaryDir folder;
    const QByteArray resources = "<resource identifier=\"a_pages\"><file href=\"p0.svg\"/></resource>"
                                 "<resource identifier=\"b_pages\"><file href=\"p1.svg\"/></resource>";
    const QByteArray items =
        "<organization><item identifier=\"a\" identifierref=\"a_pages\"><title>A</title></item>"
        "<item identifier=\"b\" identifierref=\"b_pages\"><title>B</title></item></organization>";
    const QString path = writeFile(
        folder, QStringLiteral("l.notebook"),
        packageOf({{QStringLiteral("imsmanifest.xml"), manifest(items, resources)},
                   {QStringLiteral("p0.svg"), page("p0", "")},
                   {QStringLiteral("p1.svg"),
                    page("p1", "<rect id=\"back\" shortcut=\"page://p0.svg\" width=\"5\" height=\"5\"/>"
                               "<rect id=\"lost\" shortcut=\"page://nowhere.svg\" width=\"5\" height=\"5\"/>"
                               "<rect id=\"start\" shortcut=\"firstPage();\" width=\"5\" height=\"5\"/>")}}));
    BDocument document(BDocument::Board);
    const Loaded result = load(document, path);
    QCOMPARE(result.loaded, 1);
    BPage *second = document.page(1);
    QCOMPARE(second->findObject(QStringLiteral("back"))->hyperlink(), QStringLiteral("pidx://0"));
    // A link to a page the package does not have stays as it was written, and the reader logs it.
    QCOMPARE(second->findObject(QStringLiteral("lost"))->hyperlink(), QStringLiteral("page://nowhere.svg"));
    // contains compares whole entries of the list, so the message must match word for word;
    // rewording it in the reader breaks this check.
    QVERIFY(result.log.contains(QStringLiteral("Object contains link nowhere.svg to non-existent page!")));
    QCOMPARE(second->findObject(QStringLiteral("start"))->hyperlink(), QStringLiteral("pidx://1"));
}

void TstSmartReader::pageHeader()
{
    QTemporaryDir folder;
    // Written by hand because the page helper has no shade attributes and a fixed size.
    const QByteArray shaded =
        "<?xml version=\"1.0\"?><svg width=\"640\" height=\"480\" xml:id=\"taken\" shadetype=\"14\" "
        "shadeleft=\"10\" "
        "shadetop=\"20\" shaderight=\"110\" shadebottom=\"220\"><title>Shaded</title></svg>";
    const QString path = writeFile(
        folder, QStringLiteral("h.notebook"),
        packageOf(
            {{QStringLiteral("imsmanifest.xml"),
              manifest(QByteArray(), "<resource identifier=\"pages\"><file href=\"a.svg\"/></resource>")},
             {QStringLiteral("a.svg"), shaded}}));
    BDocument document(BDocument::Board);
    // Gives the document's own page the id of the page about to be read, to force a clash. The
    // load must not clear the document, or the clash would be gone before the page is read.
    document.page(0)->setPageId(QStringLiteral("taken"));
    QCOMPARE(load(document, path, false).loaded, 1);
    // The page that was there plus the one that was read, which is why the new one is page 1.
    QCOMPARE(document.pageCount(), 2);
    BPage *read = document.page(1);
    // the id the document has already goes to no second page
    QVERIFY(read->pageId().startsWith(QLatin1String("page.")));
    QCOMPARE(read->pageTitle(), QStringLiteral("Shaded"));
    QCOMPARE(read->pageSize(), QSize(640, 480));
    QVERIFY(read->hasShade());
    // The file gives the shade by its edges, the rectangle by its size: 110 - 10 is a width of 100
    // and 220 - 20 a height of 200.
    QCOMPARE(read->shadeRect(), QRect(10, 20, 100, 200));
}

// An invalid tile size marks a row that expects no picture; its two pixel colours are then not
// looked at.
void TstSmartReader::backgrounds_data()
{
    QTest::addColumn<QByteArray>("background");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<QColor>("firstPixel");
    QTest::addColumn<QColor>("lowerPixel");
    QTest::newRow("a fill colour")
        << QByteArray("<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#ff0000\"/>")
        << QColor(255, 0, 0) << QSize() << QColor() << QColor();
    // The 8 by 8 tile has the foreground colour in its top row and the background colour in the
    // row below. The page's plain colour stays invalid, as the hatch is carried by the tile alone.
    QTest::newRow("a horizontal hatch")
        << QByteArray(
               "<defs><pattern id=\"h\" st_hbstyle=\"1\" st_hbfgcolor=\"#000000\" st_hbbkcolor=\"#ffffff\"/>"
               "</defs><rect width=\"100%\" height=\"100%\" style=\"fill:url(#h)\"/>")
        << QColor() << QSize(8, 8) << QColor(0, 0, 0) << QColor(255, 255, 255);
    // The pattern refers to a picture in the package, so the tile must have that picture's own
    // size of 4 by 2 and its blue throughout.
    QTest::newRow("a picture tile")
        << QByteArray("<defs class=\"st_brush\"><pattern id=\"1\" x=\"0\" y=\"0\" width=\"4\" height=\"2\">"
                      "<image x=\"0\" y=\"0\" width=\"4\" height=\"2\" xlink:href=\"images/tile.png\"/>"
                      "</pattern></defs><rect width=\"100%\" height=\"100%\" style=\"fill:url(#1)\"/>")
        << QColor() << QSize(4, 2) << QColor(0, 0, 255) << QColor(0, 0, 255);
}

void TstSmartReader::backgrounds()
{
    QFETCH(QByteArray, background);
    QFETCH(QColor, color);
    QFETCH(QSize, tile);
    QFETCH(QColor, firstPixel);
    QFETCH(QColor, lowerPixel);
    QTemporaryDir folder;
    // The tile picture is packed in every row, though only the picture row refers to it.
    const QString path = writeFile(
        folder, QStringLiteral("b.notebook"),
        packageOf(
            {{QStringLiteral("imsmanifest.xml"),
              manifest(QByteArray(), "<resource identifier=\"pages\"><file href=\"a.svg\"/></resource>")},
             {QStringLiteral("a.svg"), page("a", "", background)},
             {QStringLiteral("images/tile.png"), png(Qt::blue)}}));
    BDocument document(BDocument::Board);
    QCOMPARE(load(document, path).loaded, 1);
    const PageBackground read = document.page(0)->background();
    QCOMPARE(read.color, color);
    // There is a picture exactly when the row gives a tile size, so a plain fill that also left a
    // pixmap behind would fail.
    QCOMPARE(read.pixmap.isNull(), !tile.isValid());
    if (tile.isValid()) {
        QCOMPARE(read.pixmap.size(), tile);
        // QCOMPARE needs the same type on both sides, so the enum value is cast to that of the
        // stored placement.
        QCOMPARE(read.placement, qint16(BgType::TILED));
        QCOMPARE(read.pixmap.toImage().pixelColor(0, 0), firstPixel);
        // The pixel below the first tells a horizontal hatch from a vertical one, where the whole
        // first column would have the line's colour.
        QCOMPARE(read.pixmap.toImage().pixelColor(0, 1), lowerPixel);
    }
}

void TstSmartReader::smartObjects()
{
    QTemporaryDir folder;
    // One page with one example of each feature. The rectangle with locked="29" must come out
    // unlocked, so merely testing the attribute for a non-zero value would be wrong.
    const QByteArray content =
        "<rect id=\"locked\" locked=\"30\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>"
        "<rect id=\"free\" locked=\"29\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>"
        "<g class=\"group\" shortcut=\"http://example.org/\" locked=\"30\">"
        "<rect id=\"m1\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/><rect id=\"m2\" x=\"9\" y=\"0\" "
        "width=\"5\" "
        "height=\"5\"/></g>"
        "<g class=\"fancypen\" pentype=\"2\" stroke=\"none\" stroke-width=\"6\" points=\"0,0 10,10 20,0\">"
        "<g class=\"penink\" order=\"0\" inkstyle=\"1\"><polyline stroke=\"#ff0000\" "
        "stroke-width=\"2\"/></g></g>"
        "<rect id=\"sound\" soundtoken=\"sounds/bell.wav\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>"
        "<rect id=\"sound2\" soundtoken=\"file://sounds/bell.wav\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>"
        "<polyline id=\"arrow\" points=\"0,0 50,0\" stroke=\"#000000\" marker-end=\"url(#ArrowEnd12)\"/>";
    const QString path = writeFile(
        folder, QStringLiteral("o.notebook"),
        packageOf(
            {{QStringLiteral("imsmanifest.xml"),
              manifest(QByteArray(), "<resource identifier=\"pages\"><file href=\"a.svg\"/></resource>")},
             {QStringLiteral("a.svg"), page("a", content)},
             {QStringLiteral("sounds/bell.wav"), QByteArray("RIFF bell")}}));
    BDocument document(BDocument::Board);
    QCOMPARE(load(document, path).loaded, 1);
    BPage *read = document.page(0);
    QVERIFY(read->findObject(QStringLiteral("locked"))->isLocked());
    QVERIFY(!read->findObject(QStringLiteral("free"))->isLocked());

    BGroup *group = nullptr;
    BPath *stroke = nullptr;
    // The group and the stroke have no id in the XML, so they are found by their class and their
    // object type.
    for (BObject *object : read->objects(true)) {
        if (!group)
            group = dynamic_cast<BGroup *>(object);
        if (object->objectType() == ToolSelection::T_PEN_FANCY)
            stroke = dynamic_cast<BPath *>(object);
    }
    QVERIFY(group);
    // The two rectangles become members of the group, while the link and the lock written on the g
    // element belong to the group itself.
    QCOMPARE(group->memberList().size(), 2);
    QCOMPARE(group->hyperlink(), QStringLiteral("http://example.org/"));
    QVERIFY(group->isLocked());

    QVERIFY(stroke);
    // Three points give three path elements, a move and two lines. A smoothed curve would have
    // more, since each cubic segment takes three.
    QCOMPARE(stroke->path().elementCount(), 3);
    QCOMPARE(stroke->penInks().size(), 1);
    // The ink takes its colour from the polyline inside the penink element, not from the
    // stroke="none" on the group around it.
    QCOMPARE(stroke->penInks().first().pen().color(), QColor(255, 0, 0));

    // a sound token names an entry of the package, resolved once whichever way it is written
    const QString sound = read->findObject(QStringLiteral("sound"))->hyperlink();
    QVERIFY2(sound.startsWith(QLatin1String("file:///")) && sound.endsWith(QLatin1String("/bell.wav")),
             qPrintable(sound));
    QCOMPARE(readFileBytes(QUrl(sound).toLocalFile()), QByteArray("RIFF bell"));
    QCOMPARE(read->findObject(QStringLiteral("sound2"))->hyperlink(), sound);

    auto *arrow = dynamic_cast<BPath *>(read->findObject(QStringLiteral("arrow")));
    QVERIFY(arrow);
    // The file writes the marker as ArrowEnd12; the shape is looked up under ArrowEnd, without the
    // digits. Only marker-end is given, so the marker at 0 has to stay empty.
    QCOMPARE(arrow->endMarker(2), SmartFile::smartMarkerShapes().value(QStringLiteral("ArrowEnd")));
    QVERIFY(arrow->endMarker(0).isEmpty());
}

// A text element with two paragraphs becomes two text objects on the page. Both must take the
// element's place in the stack, above the rectangle written before it and below the one written
// after it.
void TstSmartReader::paragraphsStandInTheStackAsTheyStand()
{
    QTemporaryDir folder;
    const QByteArray content =
        "<rect id=\"below\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>"
        "<text id=\"two\" transform=\"translate(10,10)\" editwidth=\"300\" editheight=\"60\">"
        "<tspan justification=\"left\" bullet=\"0\"><tspan x=\"1\" y=\"20\" font-size=\"20\">First</tspan>"
        "</tspan><tspan justification=\"left\" bullet=\"0\"><tspan x=\"1\" y=\"45\" font-size=\"20\">"
        "Second</tspan></tspan></text>"
        "<rect id=\"above\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>";
    std::unique_ptr<BDocument> document(readPage(folder, content));
    BPage *read = document->page(0);
    QStringList order;
    QList<double> zs;
    for (BObject *object : read->objects(true)) {
        auto *text = dynamic_cast<BText *>(object);
        // A text is recorded by its words and other objects by their id, because the two
        // paragraphs come from one element with a single id. Names and z values are appended
        // together, so an index means the same object in both lists.
        order << (text ? text->document()->toPlainText() : object->objectId());
        zs << object->graphicsItem()->zValue();
    }
    // The extra parentheses keep the commas of the braced list from being taken for separate macro
    // arguments.
    QCOMPARE(order, (QStringList{"below", "First", "Second", "above"}));
    // Strictly greater, since equal z values would leave the order of two objects undecided.
    for (int i = 1; i < zs.size(); ++i)
        QVERIFY2(zs.at(i) > zs.at(i - 1), qPrintable(order.at(i)));
    // the page knows its top, so that an object added next lands above them all
    QCOMPARE(read->maxZValue(), zs.last());
}

// The stroke has two inks of different kinds, and the metafile one contains a further empty group.
// Its end tag must not be taken for the end of the metafile or of the stroke, or the last
// rectangle would be lost.
void TstSmartReader::inkPictures()
{
    QTemporaryDir folder;
    // a path ink and a metafile ink, each a picture as wide as the pen
    const QByteArray content =
        "<g class=\"fancypen\" pentype=\"2\" stroke=\"#000000\" stroke-width=\"8\" points=\"0,0 40,0\">"
        "<g class=\"penink\" order=\"0\"><path d=\"M0,0 L8,0 L8,8 L0,8 Z\" fill=\"#ff0000\"/></g>"
        "<g class=\"metafile\"><rect x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"#0000ff\"/>"
        "<g class=\"inner\"/></g></g>"
        "<rect id=\"after\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>";
    std::unique_ptr<BDocument> document(readPage(folder, content));
    BPath *stroke = nullptr;
    for (BObject *object : document->page(0)->objects(true)) {
        if (object->objectType() == ToolSelection::T_PEN_FANCY)
            stroke = dynamic_cast<BPath *>(object);
    }
    QVERIFY(stroke);
    const QList<InkStyle> inks = stroke->penInks();
    // The inks come in the order of the file: the red path first, then the blue metafile.
    QCOMPARE(inks.size(), 2);
    QVERIFY(inks.at(0).isImageInk() && inks.at(1).isImageInk());
    QCOMPARE(inks.at(0).pixmap().size(), QSize(8, 8));
    // The drawing fills the whole 8 by 8 square, so the pixel in the middle has the ink's full
    // colour, away from any smoothing at the edges.
    QCOMPARE(inks.at(0).pixmap().toImage().pixelColor(4, 4), QColor(255, 0, 0));
    QCOMPARE(inks.at(1).pixmap().toImage().pixelColor(4, 4), QColor(0, 0, 255));
    // the stroke ends where its group does: what follows is an object of the page again
    QVERIFY(document->page(0)->findObject(QStringLiteral("after")));
}

// The text a cell shows, whether it holds one text or a group of paragraphs.
QString shownText(BObject *content)
{
    // A null content fails this cast and the one below, so a cell without text gives an empty
    // string.
    if (auto *text = dynamic_cast<BText *>(content))
        return text->toPlainText().trimmed();
    QStringList parts;
    if (auto *group = dynamic_cast<BGroup *>(content)) {
        // Calls itself for each member, so groups within groups work too; the parts are then
        // joined with a space between them.
        for (BObject *member : group->memberList(true))
            parts << shownText(member);
    }
    return parts.join(QLatin1Char(' '));
}

// The first cell is an ordinary one with text. The second is hidden, has no fill and no text, and
// carries a fractional width and a height too large for a number.
void TstSmartReader::tables()
{
    QTemporaryDir folder;
    const QByteArray content =
        "<g class=\"table\"><st_tableset stroke=\"#ff0000\" stroke-width=\"2\"/>"
        "<svg class=\"cell\" st_cellshow=\"1\" x=\"100\" y=\"50\" width=\"80\" height=\"30\">"
        "<st_cellset st_cellfill=\"#00ff00\"/><text id=\"t\" x=\"100\" y=\"50\">Hi</text></svg>"
        "<svg class=\"cell\" st_cellshow=\"0\" x=\"180\" y=\"50\" width=\"80.7\" height=\"1e999\">"
        "<st_cellset st_cellfill=\"none\"/></svg></g>"
        "<rect id=\"after\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>";
    std::unique_ptr<BDocument> document(readPage(folder, content));
    BPage *read = document->page(0);
    Table *table = nullptr;
    for (BObject *object : read->objects())
        table = table ? table : dynamic_cast<Table *>(object);
    QVERIFY(table);
    // the table stands where its first cell did; its cells from (0, 0)
    QCOMPARE(table->transform(), QTransform::fromTranslate(100, 50));
    QCOMPARE(table->cells().size(), 2);
    // Cell places are taken relative to the first cell at (100, 50), so this one starts at the
    // table's origin.
    QCOMPARE(table->cells().at(0)->rect(), QRectF(0, 0, 80, 30));
    // 180 - 100 gives x = 80. The width 80.7 is cut to 80, not rounded up to 81, and the height
    // 1e999 is out of range and becomes 0.
    QCOMPARE(table->cells().at(1)->rect(), QRectF(80, 0, 80, 0));
    QVERIFY(!table->cells().at(0)->isShaded());
    // st_cellshow="0" turns into a shaded cell, and "1" into one that is not.
    QVERIFY(table->cells().at(1)->isShaded());
    QCOMPARE(table->cells().at(0)->brush().color(), QColor(0, 255, 0));
    QCOMPARE(table->cells().at(1)->brush().style(), Qt::NoBrush);
    QCOMPARE(table->pen().color(), QColor(255, 0, 0));
    QCOMPARE(shownText(table->cells().at(0)->textItem()), QStringLiteral("Hi"));
    QVERIFY(!table->cells().at(1)->textItem());
    // the cell's text is the cell's, and what follows the table is the page's again
    QVERIFY(!read->findObject(QStringLiteral("t"), true));
    QVERIFY(read->findObject(QStringLiteral("after")));
    // The table and the rectangle after it. Cells and their text must not show up as objects of
    // the page.
    QCOMPARE(read->objects().size(), 2);
}

void TstSmartReader::cellTextsAreDrawnAtTheirSize()
{
    QTemporaryDir folder;
    // One paragraph at the given baseline, with a fixed family and size. The words go in
    // unescaped, so they must not contain markup.
    const auto paragraph = [](const char *words, int y) {
        return QByteArray("<tspan justification=\"left\" bullet=\"0\"><tspan x=\"1\" y=\"") +
               QByteArray::number(y) + "\" font-family=\"DejaVu Sans\" font-size=\"16\">" + words +
               "</tspan></tspan>";
    };
    // a box lower than its text, as another program measures it
    const QByteArray content =
        "<g class=\"table\"><st_tableset stroke=\"#303030\" stroke-width=\"2\"/>"
        "<svg class=\"cell\" st_cellshow=\"1\" x=\"100\" y=\"100\" width=\"120\" height=\"40\">"
        "<st_cellset st_cellfill=\"none\"/><text id=\"one\" transform=\"translate(104,104)\" "
        "editwidth=\"110\" editheight=\"20\">" +
        paragraph("Cell", 16) +
        "</text></svg>"
        "<svg class=\"cell\" st_cellshow=\"1\" x=\"220\" y=\"100\" width=\"120\" height=\"40\">"
        "<st_cellset st_cellfill=\"none\"/><text id=\"two\" transform=\"translate(224,104)\" "
        "editwidth=\"110\" editheight=\"20\">" +
        paragraph("Up", 16) + paragraph("Down", 36) + "</text></svg></g>";
    std::unique_ptr<BDocument> document(readPage(folder, content));
    Table *table = nullptr;
    for (BObject *object : document->page(0)->objects())
        table = table ? table : dynamic_cast<Table *>(object);
    QVERIFY(table);
    QCOMPARE(table->cells().size(), 2);

    // each cell's text is a text of its own, laid out in the cell without a scale
    const QStringList shown{QStringLiteral("Cell"), QStringLiteral("Up\nDown")};
    const QStringList ids{QStringLiteral("one"), QStringLiteral("two")};
    for (int i = 0; i < 2; ++i) {
        auto *text = dynamic_cast<BText *>(table->cells().at(i)->textItem());
        QVERIFY2(text, qPrintable(ids.at(i)));
        QCOMPARE(text->objectId(), ids.at(i));
        QCOMPARE(shownText(text), shown.at(i));
        // The scene transform takes in the table and the cell as well, so a scale set on any of
        // them would show here. The boxes are only 20 high and the second text reaches down to 36,
        // so fitting the text to its box would need one.
        const QTransform drawn = text->graphicsItem()->sceneTransform();
        QCOMPARE(drawn.m11(), 1.0);
        QCOMPARE(drawn.m22(), 1.0);
    }
}

void TstSmartReader::toolPlacements_data()
{
    // The corner is the file's point less an offset that depends on the tool. For the ruler that
    // is 350 both ways: 500 - 350 = 150 and 400 - 350 = 50.
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("showType");
    QTest::addColumn<int>("hideType");
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("a ruler at 500, 400 shows at 150, 50")
        << QByteArray("<ruler pointx=\"500\" pointy=\"400\" visible=\"1\"/>") << int(ShowRulerType)
        << int(HideRulerType) << QPoint(150, 50);
    // The offset here is 200 both ways, and the fraction of 260.4 is lost: 300 - 200 = 100 and 260
    // - 200 = 60.
    QTest::newRow("a protractor is placed by its centre")
        << QByteArray("<protractor pointx=\"300\" pointy=\"260.4\"/>") << int(ShowProtractorType)
        << int(HideProtractorType) << QPoint(100, 60);
    QTest::newRow("a geodreieck is the set square")
        << QByteArray("<geodreieck pointx=\"200\" pointy=\"200\"/>") << int(ShowTriangleType)
        << int(HideTriangleType) << QPoint(0, 0);
    // This offset differs between the axes: 420 - 320 = 100 and 340 - 240 = 100.
    QTest::newRow("a compass has offsets of its own")
        << QByteArray("<compass pointx=\"420\" pointy=\"340\"/>") << int(ShowCompassType)
        << int(HideCompassType) << QPoint(100, 100);
    QTest::newRow("a tool after an object is still a tool")
        << QByteArray(
               "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/><ruler pointx=\"350\" pointy=\"351\"/>")
        << int(ShowRulerType) << int(HideRulerType) << QPoint(0, 1);
    // A word and a number out of range both count as 0, which leaves the bare offset: 0 - 320 and
    // 0 - 240.
    QTest::newRow("numbers that are no numbers place it at the offset")
        << QByteArray("<compass pointx=\"far\" pointy=\"1e999\"/>") << int(ShowCompassType)
        << int(HideCompassType) << QPoint(-320, -240);
}

// A tool becomes a pair of actions on its page, one that shows it on entering and one that hides
// it on leaving. Expecting exactly one of each also catches a tool that was read twice.
void TstSmartReader::toolPlacements()
{
    QFETCH(QByteArray, element);
    QFETCH(int, showType);
    QFETCH(int, hideType);
    QFETCH(QPoint, corner);
    QTemporaryDir folder;
    std::unique_ptr<BDocument> document(readPage(folder, element));
    EventControl &events = document->page(0)->eventControl();
    const QList<Action *> enter = events.actions(EventControl::PageEnter);
    const QList<Action *> exit = events.actions(EventControl::PageExit);
    QCOMPARE(enter.size(), 1);
    QCOMPARE(exit.size(), 1);
    QCOMPARE(enter.first()->type(), showType);
    QCOMPARE(exit.first()->type(), hideType);
    // Only the action that shows the tool is checked for a position, and the cast fails if its
    // class cannot hold one.
    auto *placed = dynamic_cast<PositionAction *>(enter.first());
    QVERIFY(placed);
    QCOMPARE(placed->position(), corner);
}

void TstSmartReader::effects_data()
{
    // The enum values are passed as int, so the table needs no registered types for them. An empty
    // objectId means that the effect is looked for on the page's group.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("objectId");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("trigger");
    using A = BSmartAnimation;
    // Shows the codes at work: option 3 is the top, speed 0 is fast, two repeats are Twice, and
    // animationOccurs 1 starts the effect on page entry.
    QTest::newRow("a fly-in from the top, fast, twice, on page entry")
        << QByteArray(
               "<rect id=\"r\" x=\"0\" y=\"0\" width=\"5\" height=\"5\" animationType=\"Fly In\" "
               "animationOptions=\"3\" animationSpeed=\"0\" animationRepeats=\"2\" animationOccurs=\"1\"/>")
        << "r" << int(A::FlyIn) << int(A::Top) << int(A::Fast) << int(A::Twice) << int(A::PageEntry);
    // An unknown direction code falls back to the top rather than dropping the effect. The
    // attributes left out give normal speed, no repeat and a start on click.
    QTest::newRow("a fly-in direction no table has comes from the top")
        << QByteArray(
               "<rect id=\"r\" width=\"5\" height=\"5\" animationType=\"Fly In\" animationOptions=\"9\"/>")
        << "r" << int(A::FlyIn) << int(A::Top) << int(A::Normal) << int(A::None) << int(A::Click);
    // A repeat count of -2 means until clicked and, in the next row, -1 means without end; neither
    // is used as a count.
    QTest::newRow("a flip about the right edge until clicked")
        << QByteArray("<rect id=\"r\" width=\"5\" height=\"5\" animationType=\"Flip around axis\" "
                      "animationOptions=\"4\" animationSpeed=\"2\" animationRepeats=\"-2\"/>")
        << "r" << int(A::AxisFlip) << int(A::RightEdge) << int(A::Slow) << int(A::UntilClicked)
        << int(A::Click);
    // The option is given but must be ignored, since this effect has no direction.
    QTest::newRow("a growing object has no direction")
        << QByteArray("<rect id=\"r\" width=\"5\" height=\"5\" animationType=\"Grow\" animationOptions=\"1\" "
                      "animationRepeats=\"-1\"/>")
        << "r" << int(A::Grow) << int(A::NoDirection) << int(A::Normal) << int(A::Indefinite)
        << int(A::Click);
    // The object still has an animation, of type NoType and with default values, so the test can
    // read it like the others.
    QTest::newRow("an effect no table names is no effect")
        << QByteArray("<rect id=\"r\" width=\"5\" height=\"5\" animationType=\"Wobble\"/>") << "r"
        << int(A::NoType) << int(A::NoDirection) << int(A::Normal) << int(A::None) << int(A::Click);
    QTest::newRow("a group's effect goes to the group")
        << QByteArray(
               "<g class=\"group\" animationType=\"Spin\" animationOptions=\"2\" animationOccurs=\"1\">"
               "<rect id=\"m1\" width=\"5\" height=\"5\"/><rect id=\"m2\" x=\"9\" width=\"5\" "
               "height=\"5\"/></g>")
        << "" << int(A::Spin) << int(A::CounterClockwise) << int(A::Normal) << int(A::None)
        << int(A::PageEntry);
}

void TstSmartReader::effects()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, objectId);
    QFETCH(int, type);
    QFETCH(int, direction);
    QFETCH(int, speed);
    QFETCH(int, repeat);
    QFETCH(int, trigger);
    QTemporaryDir folder;
    std::unique_ptr<BDocument> document(readPage(folder, content));
    BObject *object = nullptr;
    if (objectId.isEmpty()) {
        // Picks the object of group type and leaves the variable alone for others. If there is no
        // group it stays null and the check below fails.
        for (BObject *each : document->page(0)->objects())
            object = each->objectType() == ToolSelection::T_GROUP ? each : object;
    } else {
        object = document->page(0)->findObject(objectId);
    }
    QVERIFY(object);
    BSmartAnimation *animation = object->smartAnimation();
    QVERIFY(animation);
    QCOMPARE(int(animation->type()), type);
    QCOMPARE(int(animation->direction()), direction);
    QCOMPARE(int(animation->speed()), speed);
    QCOMPARE(int(animation->repeat()), repeat);
    QCOMPARE(int(animation->trigger()), trigger);
    if (objectId.isEmpty()) {
        // the members keep none of their own
        for (BObject *member : dynamic_cast<BGroup *>(object)->memberList())
            QVERIFY(!member->smartAnimation() || member->smartAnimation()->type() == BSmartAnimation::NoType);
    }
}

void TstSmartReader::galleriesAppendTheirItems()
{
    QTemporaryDir folder;
    // Each gallery item is a complete package with its own manifest and one page, stored as a
    // single entry of the outer package.
    const auto item = [](const QByteArray &id) {
        return packageOf(
            {{QStringLiteral("imsmanifest.xml"),
              manifest(QByteArray(), "<resource identifier=\"pages\"><file href=\"x.svg\"/></resource>")},
             {QStringLiteral("x.svg"), page(id, "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>")}});
    };
    const QString path = writeFile(
        folder, QStringLiteral("shapes.gallery"),
        packageOf({{QStringLiteral("imsmanifest.xml"),
                    manifest(QByteArray(), "<resource identifier=\"i1\" href=\"one.galleryitem\"/>"
                                           "<resource identifier=\"i2\" href=\"two.galleryitem\"/>")},
                   {QStringLiteral("one.galleryitem"), item("one")},
                   {QStringLiteral("two.galleryitem"), item("two")}}));
    BDocument document(BDocument::Board);
    // Together with clear set to false this shows that the document's own page is left untouched
    // while the items are added behind it.
    document.page(0)->setPageId(QStringLiteral("mine"));
    // Three packages are opened, the gallery and its two items, but the signal must come only
    // once, for the outer load.
    QCOMPARE(load(document, path, false).loaded, 1);
    QCOMPARE(document.pageCount(), 3);
    QCOMPARE(document.page(0)->pageId(), QStringLiteral("mine"));
    // gallery items are read without page header: their pages keep fresh ids and no title
    for (int i = 1; i < 3; ++i) {
        // The item pages do have titles in their XML, one and two, so an empty title shows that
        // the header was passed over.
        QVERIFY(document.page(i)->pageTitle().isEmpty());
        QCOMPARE(document.page(i)->objects().size(), 1);
    }
}

void TstSmartReader::aPackageNamingItselfEnds()
{
    QTemporaryDir folder;
    // each level holds a page of its own and the next level; deeper than the limit nothing is read
    const int levels = SmartFile::maxNestingDepth + 3;
    QByteArray inner;
    // Built from the innermost level outwards, because a package needs the finished bytes of the
    // next one before it can store them.
    for (int level = levels - 1; level >= 0; --level) {
        const QString title = QStringLiteral("level%1").arg(level);
        QByteArray resources = "<resource identifier=\"pages\"><file href=\"p.svg\"/></resource>";
        Entries entries{{QStringLiteral("p.svg"), page(title.toUtf8(), "")}};
        // Empty only on the first pass, so the deepest level names no further package.
        if (!inner.isEmpty()) {
            const QString next = QStringLiteral("level%1.notebook").arg(level + 1);
            // Listed after the level's own page, so the pages come out from the outermost level to
            // the innermost.
            resources += "<resource identifier=\"n\" href=\"" + next.toUtf8() + "\"/>";
            entries.append({next, inner});
        }
        // The manifest is made last, when its resources are complete, and is put in front to be
        // the first entry of the archive.
        entries.prepend({QStringLiteral("imsmanifest.xml"), manifest(QByteArray(), resources)});
        inner = packageOf(entries);
    }
    BDocument document(BDocument::Board);
    const Loaded result = load(document, writeFile(folder, QStringLiteral("level0.notebook"), inner));
    QCOMPARE(result.loaded, 1);
    QStringList titles;
    for (BPage *each : document.pages())
        titles << each->pageTitle();
    QStringList expected;
    for (int level = 0; level <= SmartFile::maxNestingDepth; ++level)
        expected << QStringLiteral("level%1").arg(level);
    QCOMPARE(titles, expected);
    // Stopping at the limit must leave a message in the log, not pass in silence.
    QVERIFY(!result.log.filter(QStringLiteral("is nested too deep")).isEmpty());
}

void TstSmartReader::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<int>("pages");
    // The reader refuses the file without sending its signal, and the document still has the one
    // page it started with.
    QTest::newRow("a file that is not a zip")
        << QByteArray("plain words") << 0 << "Could not read from file" << 1;
    QTest::newRow("a package without a manifest")
        << packageOf({{QStringLiteral("page0.svg"), page("a", "")}}) << 0 << "has no imsmanifest.xml" << 1;
    // The first page breaks off in the middle of a tag, yet it still counts as a page, so two are
    // expected. The second has an x that is no number, which must not stop it from being read.
    QTest::newRow("a broken page keeps the pages that read")
        << packageOf(
               {{QStringLiteral("imsmanifest.xml"),
                 manifest(QByteArray(), "<resource identifier=\"pages\"><file href=\"a.svg\"/>"
                                        "<file href=\"b.svg\"/></resource>")},
                {QStringLiteral("a.svg"), QByteArray("<svg><g class=\"foreground\"><rect width=\"5\"")},
                {QStringLiteral("b.svg"), page("b", "<rect x=\"zz\" y=\"1\" width=\"5\" height=\"5\"/>")}})
        << 1 << "SMARTFile: " << 2;
    // The fault comes after the resource is closed, so the page it lists is known by then and must
    // be read. The signal is sent even though an error is logged.
    QTest::newRow("a broken manifest keeps the pages before the fault")
        << packageOf({{QStringLiteral("imsmanifest.xml"),
                       "<manifest><resources><resource identifier=\"pages\"><file "
                       "href=\"b.svg\"/></resource><oops"},
                      {QStringLiteral("b.svg"), page("b", "")}})
        << 1 << "SMARTFile: " << 1;
}

void TstSmartReader::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, loaded);
    QFETCH(QString, logLine);
    QFETCH(int, pages);
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    const Loaded result = load(document, writeFile(folder, QStringLiteral("bad.notebook"), bytes));
    QCOMPARE(result.loaded, loaded);
    // filter looks for the text anywhere in a message, so the rows need only give a telling part
    // of it. If nothing matches, the whole log is printed.
    QVERIFY2(!result.log.filter(logLine).isEmpty(), qPrintable(result.log.join(QLatin1Char('\n'))));
    QCOMPARE(document.pageCount(), pages);
}

// Supplies main with an application object, which the pixmaps and text need. The moc file has to
// be included here because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstSmartReader)
#include "tst_smartreader.moc"
