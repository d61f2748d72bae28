// The bytes a save writes stay those of earlier releases for the same document: pages.xml of a
// document built in code (strokes drawn and made from maps, shapes, a text, a picture, a group, a
// page background) is compared with the one kept in data/, as are the document saved again after
// being read back, and the package's entries. The values that follow the clock (save time,
// drawing time) and the picture's folder are masked.
//   LUMORA_RECORD_SAVES=<folder> writes the two texts into the folder instead of comparing.
#include "files/sorvel/sorvelfile.h"

#include "app/services/codecs.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/pagebackground.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/zip/zipfile.h"
#include "isolatedfolders.h"
#include "sorveltesttools.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Takes a stroke through the same calls as live drawing: start at the first point, add segments,
// end, finish, and only then join the page. The list must not be empty, since the first point is
// read unchecked; a single point adds no segment.
void drawStroke(BPage *page, int type, const QString &id, const QList<QPointF> &points)
{
    auto *path = new BPath(type, id);
    path->startStroke(points.first());
    // Each call takes the previous point and the new one, so three points give the segments 0-1
    // and 1-2.
    for (int i = 1; i < points.size(); ++i)
        path->addPoint(points.at(i - 1), points.at(i));
    path->endStroke();
    path->finishDrawing();
    page->addObject(path);
}

// The map form of a stroke, for applyObjectProperties instead of the drawing calls. Path and pen
// go in as encoded text, and all strokes made here share the z value 7.
BProperties strokeMap(const QString &id, int type, const QPainterPath &path, const QColor &colour,
                      double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return {{Keys::ObjectId, id},
            {Keys::ObjectType, ToolSelection::toolName(type)},
            {Keys::Path, painterPathToString(path)},
            {Keys::Pen, encodeStream([&](QDataStream &s) { s << pen; })},
            {Keys::ZValue, QStringLiteral("7")}};
}

// Values that differ between two saves of one document, and the folder of the picture.
QByteArray masked(QByteArray xml)
{
    const QString text = QString::fromUtf8(xml);
    QString out = text;
    // The name may carry repeated prefixes, which are kept: Sub0_Sub1_timestamp="123" becomes
    // Sub0_Sub1_timestamp="T". Group 1 is the whole name, group 2 only the last prefix.
    out.replace(QRegularExpression(QStringLiteral("((Sub[0-9]+_)*timestamp)=\"[0-9]+\"")),
                QStringLiteral("\\1=\"T\""));
    out.replace(QRegularExpression(QStringLiteral("((Sub[0-9]+_)*animationCreationTime)=\"[0-9]+\"")),
                QStringLiteral("\\1=\"D\""));
    // The match runs to the last slash, so fileSource="/a/b/chart.png" becomes
    // fileSource="chart.png". A value without a slash does not match and stays as it is.
    out.replace(QRegularExpression(QStringLiteral("((Sub[0-9]+_)*fileSource)=\"[^\"]*/([^\"/]*)\"")),
                QStringLiteral("\\1=\"\\3\""));
    return out.toUtf8();
}

} // namespace

class TstSorvelSaveBytes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void saveWritesTheBytesItAlwaysWrote_data();
    void saveWritesTheBytesItAlwaysWrote();
    void loneSurrogateLosesNothingAfterIt();

private:
    void buildDocument(BDocument &document);
    QString save(BDocument &document, const QString &name);

    // Holds the picture and every package saved here, and is deleted along with the test object.
    QTemporaryDir m_folder;
    // Empty until initTestCase has written the picture; buildDocument and the package check both
    // need it.
    QString m_picture;
};

void TstSorvelSaveBytes::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_folder.isValid());
    // The largest colour values are 29 * 8 = 232 and 19 * 12 = 228, so no channel passes 255.
    QImage picture(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 8, y * 12, 90));
    }
    m_picture = m_folder.filePath(QStringLiteral("chart.png"));
    QVERIFY(picture.save(m_picture, "PNG"));
}

// Ids, titles, coordinates and colours are all given as constants, because whatever varied between
// runs and is not masked would change the compared text. Any change here, even of order, calls for
// new kept texts.
void TstSorvelSaveBytes::buildDocument(BDocument &document)
{
    // The two pages added below must be the whole document: the row that reads it back expects a
    // page count of exactly 2.
    document.clear();
    BPage *first = document.addPage(QStringLiteral("page.f001"), QStringLiteral("Default"));
    first->setPageTitle(QStringLiteral("Year plan"));
    drawStroke(first, ToolSelection::T_PEN_PEN, QStringLiteral("s00001"),
               {{50, 200}, {80, 230}, {120, 210}, {160, 260}, {200, 240}});
    drawStroke(first, ToolSelection::T_PEN_HIGHTLIGHTER, QStringLiteral("s00002"),
               {{40, 300}, {140, 305}, {240, 300}});
    drawStroke(first, ToolSelection::T_PEN_PAINT_BRUSH, QStringLiteral("s00003"),
               {{300, 100}, {320, 140}, {360, 150}});
    first->addRectangle(QRectF(400, 60, 120, 80), QStringLiteral("r00001"));
    first->addCircle(QPointF(600, 300), 40, QStringLiteral("c00001"));
    first->addLine(QRectF(100, 500, 300, 40), QStringLiteral("l00001"));
    BObject *caption = first->addText(QRectF(40, 30, 300, 60), QStringLiteral("<p>Term <b>one</b></p>"),
                                      QStringLiteral("t00001"));
    QVERIFY(first->addImage(QRectF(700, 40, 60, 40), m_picture, QStringLiteral("i00001")));
    BObject *underline = first->findObject(QStringLiteral("l00001"));
    BGroup *group = first->groupObjects({caption, underline});
    // Set after grouping, so the saved text does not depend on the id groupObjects gave.
    group->setObjectId(QStringLiteral("g00001"));

    BPage *second = document.addPage(QStringLiteral("page.f002"), QStringLiteral("Lesson"));
    // This is a local copy; the new colour reaches the page through setBackground.
    PageBackground background = second->background();
    background.color = QColor(250, 245, 220);
    second->setBackground(background);
    // For i = 2 the stroke m00002 runs from (180, 100) over (200, 160) to (230, 120), with blue
    // 100 and width 5.
    for (int i = 0; i < 3; ++i) {
        QPainterPath path(QPointF(100 + 40 * i, 100));
        path.lineTo(120 + 40 * i, 160);
        path.lineTo(150 + 40 * i, 120);
        second->applyObjectProperties(strokeMap(QStringLiteral("m0000%1").arg(i), ToolSelection::T_PEN_PEN,
                                                path, QColor(20, 60, 200 - 50 * i), 3 + i));
    }
    document.setCurrentPage(0);
}

// A new writer for each call, so no state passes from one save to the next. Failure comes back as
// an empty path, which callers must check.
QString TstSorvelSaveBytes::save(BDocument &document, const QString &name)
{
    SorvelFile writer;
    writer.setDocument(&document);
    const QString path = m_folder.filePath(name);
    return writer.save(path) ? path : QString();
}

// Each row has its own kept text, so a document read back is not required to save the same text as
// the one built in code.
void TstSorvelSaveBytes::saveWritesTheBytesItAlwaysWrote_data()
{
    QTest::addColumn<bool>("readBackFirst");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a document built in code") << false << QStringLiteral("saved-document.xml");
    QTest::newRow("the same document read back and saved again") << true << QStringLiteral("saved-again.xml");
}

void TstSorvelSaveBytes::saveWritesTheBytesItAlwaysWrote()
{
    QFETCH(bool, readBackFirst);
    QFETCH(QString, kept);
    BDocument built(BDocument::Board);
    buildDocument(built);
    QString path = save(built, QStringLiteral("built.sorvel"));
    QVERIFY(!path.isEmpty());
    BDocument loaded(BDocument::Board);
    // From here on path names the second package, so the checks below look at what was saved after
    // reading.
    if (readBackFirst) {
        SorvelFile reader;
        reader.setDocument(&loaded);
        reader.load(path);
        QCOMPARE(loaded.pageCount(), 2);
        path = save(loaded, QStringLiteral("again.sorvel"));
        QVERIFY(!path.isEmpty());
    }

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Eleven bytes of magic and one zero byte. Reading them also leaves the file at the start of
    // the zip package, where startReading takes over.
    QCOMPARE(file.read(12), QByteArray("MSORVEL0001") + QByteArray(1, '\0'));
    ZipFile zip;
    QVERIFY(zip.startReading(&file));
    // The picture lies in the package under its bare file name and must match the source file byte
    // for byte, also after the round through a loaded document.
    QCOMPARE(zip.entryData(QStringLiteral("chart.png")), readFile(m_picture));
    zip.stopReading();

    const QByteArray xml = masked(SorvelTest::pagesXml(path));
    QVERIFY(!xml.isEmpty());
    const QByteArray record = qgetenv("LUMORA_RECORD_SAVES");
    // An unset variable reads as empty and leads to the comparison. When recording, the row ends
    // here without comparing anything.
    if (!record.isEmpty()) {
        QVERIFY(writeFile(QString::fromLocal8Bit(record) + QLatin1Char('/') + kept, xml));
        return;
    }
    const QByteArray expected = readFile(QStringLiteral(TEST_DATA_DIR "/") + kept);
    QVERIFY(!expected.isEmpty());
    if (xml != expected) {
        const QList<QByteArray> now = xml.split('\n');
        const QList<QByteArray> then = expected.split('\n');
        // Runs to the end of the longer text; value() gives an empty line past the end of the
        // shorter one.
        for (int i = 0; i < qMax(now.size(), then.size()); ++i) {
            const QByteArray a = now.value(i), b = then.value(i);
            // Stops at the first differing line, counted from 1 and cut to 300 bytes. Both texts
            // go into one arg() call, so a percent sign in the first is not taken for a place
            // marker.
            if (a != b)
                QFAIL(qPrintable(QStringLiteral("line %1 differs:\nnow:  %2\nkept: %3")
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(a.left(300)), QString::fromUtf8(b.left(300)))));
        }
    }
}

// A text cut in the middle of a surrogate pair once made the XML writer drop every later name and
// value, so that the file could not be read back from that object on.
void TstSorvelSaveBytes::loneSurrogateLosesNothingAfterIt()
{
    // 0xd83d is the first half of a surrogate pair, here with no second half after it.
    const QString cut = QStringLiteral("Smile ") + QChar(0xd83d);
    BDocument built(BDocument::Board);
    built.clear();
    BPage *first = built.addPage(QStringLiteral("page.f001"), QStringLiteral("Default"));
    first->setPageTitle(cut);
    QVERIFY(first->addText(QRectF(40, 30, 300, 60), cut, QStringLiteral("t00001")));
    // This stroke and the second page exist to be written after the damaged title and text; their
    // ids show whether anything later was lost.
    drawStroke(first, ToolSelection::T_PEN_PEN, QStringLiteral("s00001"), {{50, 200}, {80, 230}, {120, 210}});
    BPage *second = built.addPage(QStringLiteral("page.f002"), QStringLiteral("Default"));
    drawStroke(second, ToolSelection::T_PEN_PEN, QStringLiteral("s00002"), {{60, 200}, {90, 230}});
    const QString path = save(built, QStringLiteral("cut.sorvel"));
    QVERIFY(!path.isEmpty());

    // Parsed with Qt's own reader first, so the XML is checked apart from what SorvelFile accepts.
    QXmlStreamReader reader(SorvelTest::pagesXml(path));
    QStringList ids;
    QString title;
    while (!reader.atEnd()) {
        // On malformed XML readNext returns Invalid and atEnd turns true, so the loop ends and
        // hasError reports it below.
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("BObject"))
            ids << attributes.value(QStringLiteral("objectId")).toString();
        else if (reader.name() == QLatin1String("page") && title.isEmpty())
            title = attributes.value(QStringLiteral("pageTitle")).toString();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(ids,
             (QStringList{QStringLiteral("t00001"), QStringLiteral("s00001"), QStringLiteral("s00002")}));
    // The lone half is written as one question mark, and the text before it stays.
    QCOMPARE(title, QStringLiteral("Smile ?"));

    BDocument loaded(BDocument::Board);
    SorvelFile format;
    format.setDocument(&loaded);
    format.load(path);
    QCOMPARE(loaded.pageCount(), 2);
}

// The order of a map's attributes follows the hash of its keys: with a fixed seed it is the same in
// every run.
LUMORA_TEST_ENTRY(sorvelsavebytesTestMain)
{
    // Must come before the application object and the documents, which may already fill hashes.
    qSetGlobalQHashSeed(0);
    QApplication app(argc, argv);
    // Font sizes are then worked out at 96 dpi, not at the resolution of the screen the test runs
    // on.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstSorvelSaveBytes test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sorvelsavebytes.moc"
