/*
 * These tests drive the IWB format both ways: a BDocument is saved as a package and looked at from
 * outside, and packages or bare XML are read into a BDocument and compared with the expected
 * objects. On the writing side describe() hands the saved file to a Python script and strings()
 * flattens the JSON that comes back. On the reading side packageOf() makes packages in memory,
 * loadBytes() reads them while counting signals and catching log messages, and outline() turns a
 * page into rounded text that can be compared. The spies and the message capture have to exist
 * before a load starts, since they see nothing that happened earlier.
 */
#include "files/iwb/iwbfile.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "files/zip/zipfile.h"
#include "isolatedfolders.h"
#include "svgtesttools.h"
#include "ziptesttools.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using ZipTest::runPython;

namespace {

// The script gets the path as its argument and prints JSON. A failing script leaves just a warning
// here; output that is not a JSON object becomes an empty object, and every value() asked of it
// then reads as missing.
QJsonObject describe(const QString &path)
{
    const ZipTest::ToolResult result =
        runPython(QString::fromUtf8(readFile(QStringLiteral(TEST_DATA_DIR "/describe-package.py"))), {path});
    if (result.exitCode != 0)
        qWarning() << result.err;
    return QJsonDocument::fromJson(result.out).object();
}

// Flattens a JSON array so that a QCOMPARE can show it. A nested array becomes one entry joined by
// spaces, so [7, ["a", "b"]] gives "7" and "a b". A missing key or a value that is no array gives
// an empty list, and a number that is not whole prints as 0, because toInt() falls back to its
// default.
QStringList strings(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &item : value.toArray())
        out << (item.isArray()    ? strings(item).join(QLatin1Char(' '))
                : item.isDouble() ? QString::number(item.toInt())
                                  : item.toString());
    return out;
}

// Makes a zip in memory with the entries in the given order. The bytes are returned after
// stopWriting(), when the archive has been finished.
QByteArray packageOf(const QList<QPair<QString, QByteArray>> &entries)
{
    // QBuffer writes straight into this array and does not own it, so the array has to be declared
    // first and outlive the device.
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    ZipFile zip;
    zip.startWriting(&device);
    for (const auto &entry : entries)
        zip.addDataEntry(entry.first, entry.second);
    zip.stopWriting();
    return bytes;
}

// What one load did: how often each signal came and what was logged meanwhile. Both counts can be
// 0, as for input that is no zip, where the log is the one trace of the failure.
struct LoadResult
{
    int loaded = 0;
    int errors = 0;
    QStringList log;
};

// Reads the bytes into the document with loadFrom()'s default arguments, which put the pages read
// in place of those already there. The format still points at the document afterwards, so callers
// declare the document before the format and it is destroyed later.
LoadResult loadBytes(IwbFile &format, BDocument &document, const QByteArray &bytes)
{
    // QBuffer needs an array it may change, and the parameter is const.
    QByteArray copy = bytes;
    QBuffer input(&copy);
    input.open(QIODevice::ReadOnly);
    format.setDocument(&document);
    QSignalSpy loaded(&format, &IOPages::loaded);
    QSignalSpy errors(&format, &IOPages::loadError);
    // Catches what is logged from here until the return, so messages() has to be read before the
    // capture goes out of scope.
    MessageCapture capture;
    format.loadFrom(&input);
    return {int(loaded.count()), int(errors.count()), capture.messages()};
}

// Every object of a page, back to front: kind and its scene outline.
QStringList outline(BPage *page)
{
    QStringList out;
    for (BObject *object : page->allObjects(true, true)) {
        // A group adds its kind without a rectangle, so a misplaced group shows up through the
        // outlines of other objects, not through its own entry.
        if (dynamic_cast<BGroup *>(object)) {
            out << QStringLiteral("group");
            continue;
        }
        // a picture's outline is its content; its item bounds also hold the pen
        auto *image = dynamic_cast<BImage *>(object);
        const QRectF r = image ? image->sceneTransform().mapRect(image->imageBounds())
                               : SvgTest::scenePath(object).boundingRect();
        // Objects other than texts are named by their type number, so the rect in bareXmlOpens()
        // reads "1033 0,0 5x6".
        const QString kind = dynamic_cast<BText *>(object)
                                 ? QStringLiteral("text ") + dynamic_cast<BText *>(object)->toPlainText()
                                 : QString::number(object->objectType());
        if (auto *text = dynamic_cast<BText *>(object)) {
            // where the first line's baseline starts, as an SVG text's x and y give it
            const QTextBlock block = text->document()->begin();
            // The first line is enough, because the text's starting point is all that goes into
            // the outline.
            const QTextLine line = block.layout()->lineAt(0);
            const QPointF blockOrigin =
                text->document()->documentLayout()->blockBoundingRect(block).topLeft();
            // The line's position is relative to its block, so the block's origin is added before
            // mapping to the scene. naturalTextRect() begins where the glyphs begin, which differs
            // from the line's left edge when the text is centred or right-aligned.
            const QPointF start = text->sceneTransform().map(
                blockOrigin + QPointF(line.naturalTextRect().left(), line.y() + line.ascent()));
            // Rounding keeps small floating-point differences of a round trip from failing a
            // comparison; a shift well below one scene unit can therefore go unnoticed.
            out << kind + QStringLiteral(" from %1,%2").arg(qRound(start.x())).arg(qRound(start.y()));
        } else {
            out << kind + QStringLiteral(" %1,%2 %3x%4")
                              .arg(qRound(r.x()))
                              .arg(qRound(r.y()))
                              .arg(qRound(r.width()))
                              .arg(qRound(r.height()));
        }
    }
    return out;
}

} // namespace

// QtTest runs the slots in the order declared here, initTestCase() first, and calls a slot ending
// in _data to fill the rows of the test it is named after. The class has no fields: each test
// builds its own format and documents, so it can also be run alone.
class TstIwbFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writtenPackageHasTheStandardStructure();
    void writtenFileOpensWithTheSamePages();
    void backgroundPostures_data();
    void backgroundPostures();
    void packageFromTheStandardOpens();
    void bareXmlOpens();
    void theNamespaceTellsTheFormsRead_data();
    void theNamespaceTellsTheFormsRead();
    void appendingKeepsTheTextsAlreadyThere();
    void badInput_data();
    void badInput();
    void mediaReferencesStayInsideThePackage();
    void mediaTargets();
    void mediaTravelInThePackage();
    void aPictureWithoutItsFileGoesInAsItCame();
};

// Prepares the settings shared by the whole program run. An empty string from
// requestedLocaleProblem() means there is nothing to report; a failure here makes QtTest skip the
// tests that follow.
void TstIwbFile::initTestCase()
{
    initProgramSettings();
    const QString problem = SvgTest::requestedLocaleProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

namespace {

// Two pages: a moved rectangle, a rotated ellipse, a scaled text and a group; a polyline.
void buildSample(BDocument &document)
{
    BPage *first = document.page(0);
    first->setPageId(QStringLiteral("page.one"));
    BObject *rect = first->addRectangle(QRectF(10, 20, 80, 40), QStringLiteral("rect"));
    rect->graphicsItem()->setTransform(QTransform::fromTranslate(100.5, 50.25));
    BObject *ellipse = first->addEllipse(QPointF(60, 40), 40, 20, QStringLiteral("ellipse"));
    // Qt applies the last call first: the point 60,40 given to addEllipse() goes to the origin, is
    // turned there by 30 degrees and then lands at 300,200. In another order the ellipse would
    // swing around a different point.
    QTransform turn;
    turn.translate(300, 200).rotate(30).translate(-60, -40);
    ellipse->graphicsItem()->setTransform(turn);
    BObject *text =
        first->addText(QRectF(0, 0, 200, 50), QStringLiteral("<p>Hallo <b>Welt</b></p><p>2,5 cm</p>"),
                       QStringLiteral("text"));
    text->graphicsItem()->setTransform(QTransform(1.5, 0, 0, 1.5, 40, 400));
    BObject *a = first->addRectangle(QRectF(0, 0, 30, 20), QStringLiteral("a"));
    BObject *b = first->addLine(QRectF(40, 10, 30, 30), QStringLiteral("b"));
    BGroup *group = first->groupObjects({a, b});
    // Mirrors the group: x becomes 500 - x and y becomes y + 300, so the point 30,20 lands at
    // 470,320. A reader that loses the sign of the scale puts the members on the wrong side.
    group->setTransform(QTransform(-1, 0, 0, 1, 500, 300));
    // This is a copy, so the page keeps its old background until setBackground() is called.
    PageBackground background = first->background();
    background.color = QColor(250, 240, 230);
    QPixmap picture(8, 6);
    // A new QPixmap has undefined content until it is filled.
    picture.fill(Qt::blue);
    background.pixmap = picture;
    background.placement = qint16(BgType::STRETCHED);
    first->setBackground(background);

    BPage *second = document.addPage(QStringLiteral("page.two"), QStringLiteral("Default"));
    second->addPolyline({{0, 0}, {50.5, 50}, {100, 0}}, QStringLiteral("poly"));
    // The sample ends on its first page, whichever page addPage() leaves current.
    document.setCurrentPage(0);
}

} // namespace

// Judges the saved sample by what the script finds in the package, without the program's own
// reader, so a mistake that writer and reader share would still show. The ids and kinds expected
// here come from buildSample() and have to change with it.
void TstIwbFile::writtenPackageHasTheStandardStructure()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    buildSample(document);
    IwbFile format;
    format.setDocument(&document);
    const QString path = folder.filePath(QStringLiteral("lesson.iwb"));
    QVERIFY(format.save(path));

    const QJsonObject package = describe(path);
    // Stops here when the script gave nothing usable; the comparisons below would otherwise fail
    // one after another with empty values.
    QVERIFY(!package.isEmpty());
    QCOMPARE(strings(package.value(QStringLiteral("entries"))),
             (QStringList{"content.xml", "background-image.png"}));
    // Method 8 is deflate in the zip format.
    QCOMPARE(strings(package.value(QStringLiteral("methods"))), QStringList{"8"});
    QCOMPARE(package.value(QStringLiteral("root")).toString(), QStringLiteral("iwb"));
    QCOMPARE(package.value(QStringLiteral("version")).toString(), QStringLiteral("1.0"));
    QCOMPARE(strings(package.value(QStringLiteral("declares"))), (QStringList{"iwb", "svg", "xlink"}));
    const QJsonObject namespaces = package.value(QStringLiteral("namespaces")).toObject();
    QCOMPARE(namespaces.value(QStringLiteral("iwb")).toString(),
             QStringLiteral("http://www.imsglobal.org/xsd/iwb_v1p0"));
    QCOMPARE(namespaces.value(QStringLiteral("svg")).toString(),
             QStringLiteral("http://www.w3.org/2000/svg"));
    // another reader finds every object's element in the SVG namespace
    QCOMPARE(strings(package.value(QStringLiteral("foreign"))), QStringList());
    // The size is cut to whole numbers, not rounded: a scene 1023.7 wide is expected as 1023. The
    // view box repeats the same two numbers after "0 0".
    const QString width = QString::number(int(document.page(0)->sceneWidth()));
    const QString height = QString::number(int(document.page(0)->sceneHeight()));
    QCOMPARE(strings(package.value(QStringLiteral("svg"))),
             (QStringList{width, height, QStringLiteral("0 0 %1 %2").arg(width, height)}));
    // The order matters: SVG paints later elements over earlier ones, so the colour has to come
    // first, the picture over it and the pages last.
    QCOMPARE(strings(package.value(QStringLiteral("svgChildren"))),
             (QStringList{"rect:background-color", "image:background-image", "pageset:"}));
    QCOMPARE(package.value(QStringLiteral("imageHref")).toString(), QStringLiteral("background-image.png"));
    // After the page's id come the kinds of its elements, not their ids: the polyline has the id
    // "poly". The group counts as one element, and its two members are not listed.
    QCOMPARE(strings(package.value(QStringLiteral("pages"))),
             (QStringList{"page.one rect ellipse text group", "page.two polyline"}));
    // The background elements are marked as locked, and the picture also gets a link as an
    // internal file. The sample's plain objects need neither and add no entry.
    QCOMPARE(strings(package.value(QStringLiteral("after"))),
             (QStringList{"element:true:background-color", "element:true:stretched-to-fill:background-image",
                          "link:internal:background-image"}));
}

// Saves the sample and reads it back with a second document and a second format, so nothing the
// writer still holds can stand in for what the file lacks.
void TstIwbFile::writtenFileOpensWithTheSamePages()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    buildSample(document);
    IwbFile format;
    format.setDocument(&document);
    const QString path = folder.filePath(QStringLiteral("lesson.iwb"));
    QVERIFY(format.save(path));

    BDocument reopened(BDocument::Board);
    IwbFile reader;
    reader.setDocument(&reopened);
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(path);
    QCOMPARE(loaded.count(), 1);
    // A new document already has a page of its own, so 2 also shows that the load replaced that
    // page instead of adding to it.
    QCOMPARE(reopened.pageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(reopened.page(i)->pageId(), document.page(i)->pageId());
        // Compares kind, place and size after rounding; colours, pens and the background are not
        // part of the outline.
        QCOMPARE(outline(reopened.page(i)), outline(document.page(i)));
    }
    // the text keeps its paragraphs and its decimal comma
    auto *text = dynamic_cast<BText *>(reopened.findObject(QStringLiteral("text")));
    QVERIFY(text);
    // The paragraph break comes out as a newline and the bold markup disappears, so this checks
    // the characters, not the formatting.
    QCOMPARE(text->toPlainText(), QStringLiteral("Hallo Welt\n2,5 cm"));
}

// Each row gives a placement, whether there is a picture, and the entries expected after the SVG
// part. The colour's entry heads every list; the placement decides the middle word of the
// picture's own entry.
void TstIwbFile::backgroundPostures_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QStringList>("after");
    const QString color = QStringLiteral("element:true:background-color");
    QTest::newRow("stretched") << int(BgType::STRETCHED) << true
                               << QStringList{color, "element:true:stretched-to-fill:background-image",
                                              "link:internal:background-image"};
    QTest::newRow("tiled") << int(BgType::TILED) << true
                           << QStringList{color, "element:true:repeated:background-image",
                                          "link:internal:background-image"};
    QTest::newRow("centred") << int(BgType::CENTER) << true
                             << QStringList{color, "element:true:by-position:background-image",
                                            "link:internal:background-image"};
    // This placement has no word of its own in the file and is written like a centred picture; the
    // test also expects a debug message for it.
    QTest::newRow("stretched with its ratio forced")
        << int(BgType::STRETCHED_FORCED) << true
        << QStringList{color, "element:true:by-position:background-image", "link:internal:background-image"};
    // The placement is still set, but without a picture it must leave no trace in the package.
    QTest::newRow("no picture: neither image nor entry")
        << int(BgType::STRETCHED) << false << QStringList{color};
}

// Saves a document whose first page has the row's background, then checks three places that have
// to agree: the trailing entries, the files in the package and the image element.
void TstIwbFile::backgroundPostures()
{
    QFETCH(int, placement);
    QFETCH(bool, picture);
    QFETCH(QStringList, after);
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    PageBackground background;
    background.color = Qt::white;
    if (picture) {
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        background.pixmap = pixmap;
    }
    // The test column carries an int, while the field is a qint16.
    background.placement = qint16(placement);
    document.page(0)->setBackground(background);
    IwbFile format;
    format.setDocument(&document);
    const QString path = folder.filePath(QStringLiteral("b.iwb"));
    // Has to be announced before the save that logs it. QtTest fails a test whose announced
    // message never comes, so the other rows must not announce it.
    if (placement == int(BgType::STRETCHED_FORCED))
        QTest::ignoreMessage(QtDebugMsg, "Error, unhandled background fit type.");
    QVERIFY(format.save(path));
    const QJsonObject package = describe(path);
    QCOMPARE(strings(package.value(QStringLiteral("after"))), after);
    // Compared with the flag instead of merely verified, so a picture file that appears without a
    // picture fails too.
    QCOMPARE(
        strings(package.value(QStringLiteral("entries"))).contains(QStringLiteral("background-image.png")),
        picture);
    QCOMPARE(strings(package.value(QStringLiteral("svgChildren")))
                 .contains(QStringLiteral("image:background-image")),
             picture);
}

// Reads a package written by a Python script and not by this program's writer, so the reader meets
// markup it did not shape itself. The expected ids and coordinates belong to that script and have
// to change together with it.
void TstIwbFile::packageFromTheStandardOpens()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("standard.iwb"));
    const ZipTest::ToolResult python = runPython(
        QString::fromUtf8(readFile(QStringLiteral(TEST_DATA_DIR "/write-standard-package.py"))), {path});
    // Without the package everything below would fail for the wrong reason, so the script's error
    // output is shown here.
    QVERIFY2(python.exitCode == 0, python.err.constData());

    BDocument document(BDocument::Board);
    IwbFile format;
    format.setDocument(&document);
    QSignalSpy loaded(&format, &IOPages::loaded);
    format.load(path);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(document.pageCount(), 2);
    QCOMPARE(document.page(0)->pageId(), QStringLiteral("first"));
    QCOMPARE(outline(document.page(0)),
             (QStringList{"772 10,10 190x90", "1033 50,60 120x80", "1026 250,170 100x60", "772 0,0 100x50",
                          "text Hello IWB from 20,300"}));
    QCOMPARE(outline(document.page(1)), (QStringList{"1033 1,2 3x4", "1285 5,6 20x10"}));
    // the picture comes from the package's folder; one the package lacks is left out
    auto *picture = dynamic_cast<BImage *>(document.findObject(QStringLiteral("i1")));
    QVERIFY(picture);
    // The pixel shows that the picture's content was read, which an object of the right size alone
    // would not prove.
    QCOMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(0, 0, 255));
    QVERIFY(!document.findObject(QStringLiteral("i2")));

    BObject *line = document.findObject(QStringLiteral("l1"));
    QCOMPARE(line->pen().color(), QColor(255, 0, 0));
    QCOMPARE(line->pen().widthF(), 3.0);
    QCOMPARE(document.findObject(QStringLiteral("r1"))->brush().color(), QColor(0, 255, 0));
    QVERIFY(document.findObject(QStringLiteral("r1"))->isLocked());
    QVERIFY(!document.findObject(QStringLiteral("l1"))->isLocked());
    auto *text = dynamic_cast<BText *>(document.findObject(QStringLiteral("t1")));
    QVERIFY(!text->isEditable());
    // The size is read from the first fragment of the first block, since it is set on the
    // characters and need not match the document's default font.
    QCOMPARE(text->document()->begin().begin().fragment().charFormat().font().pixelSize(), 24);
    // "editable" means nothing to a shape; "replicate" does
    BObject *ellipse = document.findObject(QStringLiteral("e1"));
    QVERIFY(ellipse->isReplicate());
    QCOMPARE(format.metadata(QStringLiteral("author")).toString(), QStringLiteral("A teacher"));
}

// Three documents that differ in their IWB namespace, and in the lock entry, are expected to read
// differently. Each row says where a corner lands, whether an unfilled-looking polyline gets a
// fill, whether the lock counts and which opacity the item ends up with.
void TstIwbFile::theNamespaceTellsTheFormsRead_data()
{
    QTest::addColumn<QString>("iwbNamespace"); // empty: none declared
    QTest::addColumn<QPointF>("corner");       // where the rectangle's corner (10,0) lands
    QTest::addColumn<bool>("polylineFilled");
    QTest::addColumn<bool>("locked");
    // the rectangle's fill-opacity and opacity are both 0.5, as the older writer repeated a fill's alpha
    QTest::addColumn<double>("opacity");
    // For matrix(0,1,-1,0,0,0) SVG computes x = 0*10 - 1*0 = 0 and y = 1*10 + 0*0 = 10, so the
    // corner 10,0 lands at 0,10. The polyline names no fill, and SVG's default is a black one.
    QTest::newRow("the IMS namespace: the matrix as SVG orders it, polylines filled as SVG fills them")
        << "http://www.imsglobal.org/xsd/iwb_v1p0" << QPointF(0, 10) << true << true << 0.5;
    // Here the second and third numbers change places, so y = -1*10 = -10. The opacity of 0.5 is
    // taken as a repeat of the fill's alpha and is not applied to the item a second time.
    QTest::newRow("the program's older namespace: its matrix order, its unfilled polylines, its alphas")
        << "http://www.becta.org.uk/iwb" << QPointF(0, -10) << false << true << 1.0;
    // Without the namespace there is no lock entry in the content either, so the rectangle stays
    // unlocked.
    QTest::newRow("no IWB namespace: plain SVG") << "" << QPointF(0, 10) << true << false << 0.5;
}

void TstIwbFile::theNamespaceTellsTheFormsRead()
{
    QFETCH(QString, iwbNamespace);
    QFETCH(QPointF, corner);
    QFETCH(bool, polylineFilled);
    QFETCH(bool, locked);
    QFETCH(double, opacity);
    // An empty column leaves the attribute out altogether instead of declaring an empty namespace.
    const QByteArray declaration =
        iwbNamespace.isEmpty() ? QByteArray() : " xmlns:iwb=\"" + iwbNamespace.toUtf8() + "\"";
    // The closing iwb:element is added under the same condition as the declaration, because a
    // prefix that is not declared would make the XML malformed and end the load for another
    // reason.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><iwb" + declaration +
        " xmlns:svg=\"http://www.w3.org/2000/svg\"><svg:svg><svg:pageset><svg:page id=\"a\">"
        "<svg:rect id=\"r\" width=\"10\" height=\"10\" fill=\"#ff0000\" fill-opacity=\"0.5\" opacity=\"0.5\" "
        "transform=\"matrix(0,1,-1,0,0,0)\"/>"
        "<svg:polyline id=\"p\" points=\"0,0 10,0 10,10\" stroke=\"#000000\"/>"
        "</svg:page></svg:pageset></svg:svg>" +
        QByteArray(iwbNamespace.isEmpty() ? "" : "<iwb:element ref=\"r\" locked=\"true\"/>") + "</iwb>";
    BDocument document(BDocument::Board);
    IwbFile format;
    const LoadResult result =
        loadBytes(format, document, packageOf({{QStringLiteral("content.xml"), content}}));
    QCOMPARE(result.loaded, 1);
    BObject *rect = document.findObject(QStringLiteral("r"));
    BObject *polyline = document.findObject(QStringLiteral("p"));
    QVERIFY(rect && polyline);
    // Maps the local corner through the item's whole transform to the scene, which tells the two
    // matrix orders apart: they differ by 20 units in y.
    const QPointF landed = rect->graphicsItem()->sceneTransform().map(QPointF(10, 0));
    QVERIFY2(QLineF(landed, corner).length() < 1e-3,
             qPrintable(QStringLiteral("(%1, %2)").arg(landed.x()).arg(landed.y())));
    QCOMPARE(polyline->brush().style() != Qt::NoBrush, polylineFilled);
    QCOMPARE(rect->isLocked(), locked);
    // Half of 255 is 127.5, stored as 128. The fill's own alpha is the same in all three rows;
    // what changes is the item's opacity checked next.
    QCOMPARE(rect->brush().color().alpha(), 128);
    QVERIFY2(qAbs(rect->graphicsItem()->opacity() - opacity) < 1e-6,
             qPrintable(QString::number(rect->graphicsItem()->opacity())));
}

// Content that is not packed in a zip is read directly as XML. The rect has neither x nor y, and
// both count as 0.
void TstIwbFile::bareXmlOpens()
{
    BDocument document(BDocument::Board);
    IwbFile format;
    const LoadResult result = loadBytes(
        format, document,
        "<?xml version=\"1.0\"?><iwb xmlns:svg=\"http://www.w3.org/2000/svg\"><svg:svg><svg:pageset>"
        "<svg:page id=\"x\"><svg:rect id=\"r\" width=\"5\" "
        "height=\"6\"/></svg:page></svg:pageset></svg:svg></iwb>");
    QCOMPARE(result.loaded, 1);
    QCOMPARE(document.pageCount(), 1);
    QCOMPARE(outline(document.page(0)), QStringList{"1033 0,0 5x6"});
}

// Loads one page and then a second into the same document with the same format, and checks that
// the first text keeps its content and its size.
void TstIwbFile::appendingKeepsTheTextsAlreadyThere()
{
    // arg() replaces all the places marked %1, so "first" gives the page id "first", the text id
    // "firstt" and the text "first".
    const QByteArray file =
        "<?xml version=\"1.0\"?><iwb xmlns:svg=\"http://www.w3.org/2000/svg\"><svg:svg><svg:pageset>"
        "<svg:page id=\"%1\"><svg:text id=\"%1t\" font-size=\"30\">%1</svg:text></svg:page>"
        "</svg:pageset></svg:svg></iwb>";
    BDocument document(BDocument::Board);
    IwbFile format;
    QCOMPARE(
        loadBytes(format, document, QString::fromLatin1(file).arg(QStringLiteral("first")).toLatin1()).loaded,
        1);
    QByteArray second = QString::fromLatin1(file).arg(QStringLiteral("second")).toLatin1();
    QBuffer input(&second);
    input.open(QIODevice::ReadOnly);
    // Starts after the first load, so the messages checked below belong to the appending alone.
    MessageCapture capture;
    // The false keeps the pages already in the document, unlike the default that loadBytes() uses;
    // the count therefore rises to 2.
    format.loadFrom(&input, QString(), false);
    QCOMPARE(document.pageCount(), 2);
    QVERIFY2(!capture.contains(QStringLiteral("does not have such style")),
             qPrintable(capture.messages().join('\n')));
    for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")}) {
        auto *text = dynamic_cast<BText *>(document.findObject(name + QLatin1Char('t')));
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), name);
        QCOMPARE(text->document()->begin().begin().fragment().charFormat().font().pixelSize(), 30);
    }
}

// The rows show three outcomes. Input without usable content sends no signal and leaves the
// original page. XML that breaks off after a page still counts as loaded, with the pages read so
// far. XML that yields no page sends loadError and leaves the document without pages.
void TstIwbFile::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QStringList>("pages"); // outline of each page left in the document
    // Opens the root, the svg element and the page set; each row closes them or breaks off on
    // purpose.
    const QByteArray head = "<iwb xmlns:svg=\"http://www.w3.org/2000/svg\"><svg:svg><svg:pageset>";
    QTest::newRow("a file that is not a zip") << QByteArray("just some words, no package") << 0 << 0
                                              << "BZip: not a zip file!" << QStringList{"original"};
    QTest::newRow("a zip without content.xml")
        << packageOf({{QStringLiteral("other.xml"), QByteArray("<iwb/>")}}) << 0 << 0
        << "IwbFile: no content.xml" << QStringList{"original"};
    // The second page breaks off inside its rect, so it stays as an empty page and its outline is
    // an empty string.
    QTest::newRow("malformed XML keeps the pages before the fault")
        << packageOf({{QStringLiteral("content.xml"),
                       head + "<svg:page id=\"a\"><svg:rect width=\"5\" height=\"5\"/></svg:page><svg:page "
                              "id=\"b\"><svg:rect"}})
        << 1 << 0 << "IwbFile: " << QStringList{"1033 0,0 5x5", ""};
    QTest::newRow("malformed XML before any page")
        << packageOf({{QStringLiteral("content.xml"), head + "<svg:page id=\"a\" <"}}) << 0 << 1
        << "IwbFile: " << QStringList();
    // Text, a number too large for a double, a unit and "nan" all end as 0, and the objects are
    // kept. The polyline's outline is a single point at 1,2, and the path with its broken commands
    // has no extent.
    QTest::newRow("bad numbers read as 0")
        << packageOf(
               {{QStringLiteral("content.xml"),
                 head + "<svg:page id=\"a\"><svg:rect x=\"abc\" y=\"1e999\" width=\"7em\" height=\"nan\"/>"
                        "<svg:polyline points=\"1,2 x 3,4,5\"/><svg:path d=\"M0 0 L10 Q\"/></svg:page>"
                        "</svg:pageset></svg:svg></iwb>"}})
        << 1 << 0 << "Wrong data for putPointsFromString"
        << QStringList{"1033 0,0 0x0 | 772 1,2 0x0 | 1024 0,0 0x0"};
    QTest::newRow("an object element outside any page is skipped")
        << packageOf({{QStringLiteral("content.xml"),
                       head + "</svg:pageset><svg:ellipse rx=\"5\" ry=\"5\"/></svg:svg></iwb>"}})
        << 0 << 1 << "could not be loaded" << QStringList();
}

void TstIwbFile::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, loaded);
    QFETCH(int, errors);
    QFETCH(QString, logLine);
    QFETCH(QStringList, pages);
    BDocument document(BDocument::Board);
    // Gives the page a name to be known by. A page read from the file but left empty has an
    // outline of "", as an untouched one would.
    document.page(0)->setPageId(QStringLiteral("original"));
    IwbFile format;
    const LoadResult result = loadBytes(format, document, bytes);
    QCOMPARE(result.loaded, loaded);
    QCOMPARE(result.errors, errors);
    // Looks for a part of the log, so a row can name just the stable beginning of a message and
    // leave out the parser's own wording.
    QVERIFY2(result.log.join(QLatin1Char('\n')).contains(logLine),
             qPrintable(result.log.join(QLatin1Char('\n'))));
    // One entry for each page left, so the comparison below checks the number of pages as well as
    // their content.
    QStringList left;
    for (BPage *page : document.pages())
        left << (page->pageId() == QLatin1String("original") ? QStringLiteral("original")
                                                             : outline(page).join(QStringLiteral(" | ")));
    QCOMPARE(left, pages);
}

// Asks the resolver for references of several forms after a real package has been read. The second
// argument is the id of the element that makes the reference; "x" has no link in the content,
// "near" has an internal one and "far" an external one.
void TstIwbFile::mediaReferencesStayInsideThePackage()
{
    const QByteArray content =
        "<?xml version=\"1.0\"?><iwb xmlns:iwb=\"http://www.becta.org.uk/iwb\">"
        "<iwb:link id=\"far\" file=\"external\"/><iwb:link id=\"near\" file=\"internal\"/></iwb>";
    QByteArray bytes = packageOf({{QStringLiteral("content.xml"), content},
                                  {QStringLiteral("pic.png"), QByteArray("picture bytes")},
                                  {QStringLiteral("images/deep.png"), QByteArray("deep bytes")}});
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    IwbFile format;
    BDocument document(BDocument::Board);
    format.setDocument(&document);
    // Has to come before the resolver is used, since reading the content is what gives the format
    // the package to take media from. The bytes must come back unchanged.
    QCOMPARE(format.readContent(QString(), &input), content);

    // The resolver is given pointers, so the content and the format have to stay alive as long as
    // it is used.
    IwbIriResolver resolver(&content, &format);
    const QString copy = resolver.resolve(QStringLiteral("pic.png"), QStringLiteral("near"));
    QVERIFY(!copy.isEmpty());
    // The path returned is that of a readable file holding the entry's bytes, not the name used
    // inside the package.
    QCOMPARE(readFile(copy), QByteArray("picture bytes"));
    QCOMPARE(readFile(resolver.resolve(QStringLiteral("images/deep.png"), QStringLiteral("x"))),
             QByteArray("deep bytes"));
    // a reference the package does not hold names no file, whatever it points at
    QCOMPARE(resolver.resolve(QStringLiteral("missing.png"), QStringLiteral("x")), QString());
    QCOMPARE(resolver.resolve(QStringLiteral("/etc/hostname"), QStringLiteral("x")), QString());
    QCOMPARE(resolver.resolve(QStringLiteral("../../../etc/hostname"), QStringLiteral("x")), QString());
    // An internal link does not help a reference that names no entry of the package.
    QCOMPARE(resolver.resolve(QStringLiteral("file:///etc/hostname"), QStringLiteral("near")), QString());
    // only a link of the file itself makes a reference external
    QCOMPARE(resolver.resolve(QStringLiteral("https://example.org/a.png"), QStringLiteral("far")),
             QStringLiteral("https://example.org/a.png"));

    // a bare XML document has no package to take media from
    QByteArray bare = "<?xml version=\"1.0\"?><iwb/>";
    QBuffer bareInput(&bare);
    bareInput.open(QIODevice::ReadOnly);
    IwbFile bareFormat;
    bareFormat.readContent(QString(), &bareInput);
    IwbIriResolver bareResolver(&bare, &bareFormat);
    QCOMPARE(bareResolver.resolve(QStringLiteral("/etc/hostname"), QStringLiteral("x")), QString());
}

// Checks which name a media file gets in the written content. No content is needed for that, so
// the resolver gets a null pointer.
void TstIwbFile::mediaTargets()
{
    IwbFile format;
    IwbIriResolver resolver(nullptr, &format);
    QCOMPARE(resolver.targetPath(QStringLiteral("/home/t/pictures/a.png"), ToolSelection::T_IMAGE),
             QStringLiteral("a.png"));
    // The resolver was made before this change and still follows it, so the setting is taken from
    // the format at each call. Stored outside the package, a file keeps its full path.
    format.setStoreInternally(false);
    QCOMPARE(resolver.targetPath(QStringLiteral("/home/t/pictures/a.png"), ToolSelection::T_IMAGE),
             QStringLiteral("/home/t/pictures/a.png"));
}

namespace {

// Writes a picture of one colour and returns its path, so the call can stand directly in an
// argument list. The file type follows the suffix of the path.
QString pictureFile(const QString &path, const QSize &size, const QColor &color)
{
    // QImage::save() does not create missing folders.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
    return path;
}

// The same rectangle as outline() uses for pictures, but not rounded.
QRectF sceneRect(BImage *image)
{
    return image->sceneTransform().mapRect(image->imageBounds());
}

} // namespace

// Follows pictures and a video through a save and a load: each file has to get an entry of its
// own, and each object has to find its own file again in the same place.
void TstIwbFile::mediaTravelInThePackage()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    BPage *page = document.page(0);
    // two files of one bare name, the second inside a group; a picture whose file is gone before
    // the save; a video
    BImage *moved =
        page->addImage(QRectF(0, 0, 40, 20), pictureFile(folder.filePath("a/x.png"), QSize(40, 20), Qt::red),
                       QStringLiteral("moved"));
    // Scales by 2 and 1.5 and then moves, so the point 40,20 lands at 380,150. The unequal factors
    // expose a reader that keeps a single scale.
    moved->setTransform(QTransform(2, 0, 0, 1.5, 300, 120));
    BImage *member = page->addImage(QRectF(10, 10, 30, 30),
                                    pictureFile(folder.filePath("b/x.png"), QSize(30, 30), Qt::blue),
                                    QStringLiteral("member"));
    BObject *rect = page->addRectangle(QRectF(0, 0, 20, 20), QStringLiteral("rect"));
    BGroup *group = page->groupObjects({member, rect});
    // Moves the member along with its group, so its scene rectangle is right after the load just
    // when the group's transform is read too.
    group->setTransform(QTransform::fromTranslate(50, 400));
    // The file has to exist while addImage() reads it and be gone before the save.
    const QString gonePath = pictureFile(folder.filePath("gone.png"), QSize(5, 5), Qt::green);
    page->addImage(QRectF(0, 0, 5, 5), gonePath, QStringLiteral("gone"));
    QVERIFY(QFile::remove(gonePath));
    // The video starts as a picture object and then gets its type and the clip as its source. The
    // picture it started from adds no entry of its own to the package.
    BImage *video = page->addImage(QRectF(0, 0, 40, 20), folder.filePath("a/x.png"), QStringLiteral("video"));
    video->setObjectType(ToolSelection::T_VIDEO_VLC);
    const QString clip = folder.filePath(QStringLiteral("c/clip.ogv"));
    QDir().mkpath(folder.filePath(QStringLiteral("c")));
    QFile clipFile(clip);
    QVERIFY(clipFile.open(QIODevice::WriteOnly));
    clipFile.write("not really a film");
    // Closing flushes the 17 bytes to disk, where the save reads them.
    clipFile.close();
    video->setSourcePath(clip);
    // Taken before the save, as the values the reopened objects are compared with.
    const QRectF movedRect = sceneRect(moved);
    const QRectF memberRect = sceneRect(member);

    IwbFile format;
    format.setDocument(&document);
    const QString path = folder.filePath(QStringLiteral("media.iwb"));
    QVERIFY(format.save(path));
    // after the save the objects name their own files again
    QCOMPARE(moved->fileSource(), folder.filePath("a/x.png"));
    QCOMPARE(member->fileSource(), folder.filePath("b/x.png"));
    QCOMPARE(video->fileSource(), clip);

    const QJsonObject package = describe(path);
    // the picture whose file is gone goes in as the page shows it
    QCOMPARE(strings(package.value(QStringLiteral("entries"))),
             (QStringList{"content.xml", "x.png", "x0.png", "gone.png", "clip.ogv"}));
    // Two files named x.png cannot share one entry, so the second becomes x0.png, and its element
    // must name it that way.
    QCOMPARE(strings(package.value(QStringLiteral("media"))),
             (QStringList{"image moved x.png", "image member x0.png", "image gone gone.png",
                          "video video clip.ogv"}));
    // The entries follow the order of the page, with the group's member in its place. The rect has
    // no file and so no link.
    QCOMPARE(strings(package.value(QStringLiteral("after"))),
             (QStringList{"element:true:background-color", "link:internal:moved", "link:internal:member",
                          "link:internal:gone", "link:internal:video"}));
    QCOMPARE(package.value(QStringLiteral("sizes")).toObject().value(QStringLiteral("clip.ogv")).toInt(), 17);

    BDocument reopened(BDocument::Board);
    IwbFile reader;
    reader.setDocument(&reopened);
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(path);
    QCOMPARE(loaded.count(), 1);
    // the video comes back as a video, its file from the package
    BObject *videoAgain = reopened.findObject(QStringLiteral("video"));
    QVERIFY(videoAgain);
    QCOMPARE(videoAgain->objectType(), int(ToolSelection::T_VIDEO_VLC));
    auto *videoImage = dynamic_cast<BImage *>(videoAgain);
    // The source has to be a copy taken from the package; the original clip still exists and would
    // hide a reader that kept the old path.
    QVERIFY(videoImage && videoImage->fileSource() != clip);
    QCOMPARE(QFileInfo(videoImage->fileSource()).size(), qint64(17));
    auto *movedAgain = dynamic_cast<BImage *>(reopened.findObject(QStringLiteral("moved")));
    // The true makes the search look inside groups; the same search without it has to find nothing
    // at the end of this test.
    auto *memberAgain = dynamic_cast<BImage *>(reopened.page(0)->findObject(QStringLiteral("member"), true));
    QVERIFY(movedAgain && memberAgain);
    auto *goneAgain = dynamic_cast<BImage *>(reopened.findObject(QStringLiteral("gone")));
    QVERIFY(goneAgain);
    QCOMPARE(goneAgain->pixmap().toImage().pixelColor(0, 0), QColor(Qt::green));
    // each picture keeps its own content, and reads back where it was
    QCOMPARE(movedAgain->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(memberAgain->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(sceneRect(movedAgain), movedRect);
    QCOMPARE(sceneRect(memberAgain), memberRect);
    // still a member of its group, not a page object of its own
    QVERIFY(!reopened.page(0)->findObject(QStringLiteral("member")));
}

// The main() made here sets up the application object, which pixmaps need, and then runs the
// slots. It relies on the class declaration, so a slot can still be defined below it.
QTEST_MAIN(TstIwbFile)
// A picture whose file is gone (or that came from a map) goes into the package as the bytes it
// came in, not decoded and encoded again.
void TstIwbFile::aPictureWithoutItsFileGoesInAsItCame()
{
    QTemporaryDir folder;
    const QString photo =
        pictureFile(folder.filePath(QStringLiteral("photo.jpg")), QSize(40, 30), Qt::darkCyan);
    QFile source(photo);
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The bytes are kept before the file is removed, for the comparison with the entry at the end.
    const QByteArray jpeg = source.readAll();
    source.close();
    BDocument document(BDocument::Board);
    QVERIFY(document.page(0)->addImage(QRectF(10, 10, 40, 30), photo, QStringLiteral("photo")));
    // The document has read the picture by now; with the file gone the save has to use what the
    // document kept.
    QVERIFY(QFile::remove(photo));

    IwbFile format;
    format.setDocument(&document);
    const QString path = folder.filePath(QStringLiteral("photo.iwb"));
    QVERIFY(format.save(path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    ZipFile zip;
    QVERIFY(zip.startReading(&written));
    // JPEG loses detail whenever it is encoded, so equal bytes show that the picture was not
    // decoded and encoded again. The entry keeps the bare name of the lost file.
    QCOMPARE(zip.entryData(QStringLiteral("photo.jpg")), jpeg);
    zip.stopReading();
}

#include "tst_iwbfile.moc"
