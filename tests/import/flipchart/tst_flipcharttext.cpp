/*
 * Feeds a text element and its data vertex through a conversion, builds a TextItem from the two
 * and checks its segments, style runs, line breaks and fitted HTML. TextFixture writes both
 * streams and converts them in its constructor; item() then reads the finished graph, so a test
 * checks ok before calling it. Building a TextItem also writes debug files beside the raw data and
 * fills bodyDefaults(), which is shared by all tests and outlives the item. StyleRun is tested on
 * its own as well, without any conversion.
 */
#include "import/flipchart/textitem.h"

#include "conversion.h"
#include "flipchartwriter.h"
#include "isolatedfolders.h"

#include <QtTest>

using namespace FlipchartWriter;
using namespace PrometheanImport;

namespace {

// The short form of a segment for tests that care only about words and height; segments() fills in
// the rest.
struct Segment
{
    QString text;
    double y;
};

// A text element 12 with its data vertex 13: the rich text and the laid-out segments.
struct TextFixture
{
    TextFixture(const QString &html, const QList<TextSegment> &segments, double naturalWidth = 400,
                double naturalHeight = 300)
    {
        ObjectStream element(qint16(11));
        element.pP(0x1a0004, real(1) + real(1));
        element.pP(0x7f0007, int16(0) + QByteArray(16, '\0') + real(naturalWidth) + real(naturalHeight));
        ObjectStream data(qint16(0));
        // Texts, rectangles and positions are written as three separate series. The reader pairs
        // them by their place in the series, so all three loops must run over the same list in the
        // same order.
        for (const TextSegment &segment : segments)
            data.pP(0xa0006, int16(0) + text(segment.text));
        for (const TextSegment &segment : segments)
            data.pP(0x7f0002, int16(0) + real(segment.rect.x()) + real(segment.rect.y()) +
                                  real(segment.rect.width()) + real(segment.rect.height()));
        for (const TextSegment &segment : segments)
            data.pP(0x1a0003, real(segment.x) + real(segment.y));
        // A null string leaves the record out altogether, which is how
        // withoutRichTextTheHtmlIsEmpty gets an element without rich text. An empty but non-null
        // string would still write one.
        if (!html.isNull())
            data.pP(0xa0005, int16(0) + text(html));
        // An ambiguous data stream stops the expression before the conversion runs, which leaves
        // the graph without vertices 12 and 13. The same false result reports a failed conversion.
        ok = data.isUnambiguous() && run.runEntries({{QStringLiteral("12.io"), element.data()},
                                                     {QStringLiteral("13.ir"), data.data()}});
    }
    // Builds a new item on each call, so work done in the constructor, such as writing the debug
    // files, is repeated. State such as bodyDefaults() must be prepared before the call.
    TextItem item() { return TextItem(run.graph.vertex(12), run.graph.vertex(13)); }

    Conversion run;
    bool ok = false;
};

// Every segment gets the same x of 5 and an empty rectangle, so that only y can tell one line from
// another.
QList<TextSegment> segments(const QList<Segment> &list)
{
    QList<TextSegment> result;
    for (const Segment &segment : list)
        result.append({segment.text, 5, segment.y, QRectF()});
    return result;
}

const QString paragraph =
    QStringLiteral("<html><body><p style=\"font-size:20pt\">The quick brown fox jumps</p></body></html>");

} // namespace

// QTest::addColumn and QFETCH carry values in a QVariant, which needs the list to be a known
// metatype. The macro specialises a template and so has to stand outside any namespace, hence the
// fully qualified name.
Q_DECLARE_METATYPE(QList<FlipchartWriter::TextSegment>)

// A text element: its segments, its style runs, the line breaks the segments mark and the fitting
// of the HTML into the element's box.
class TstFlipchartText : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the settings are ready for every item built
    // later.
    void initTestCase() { initProgramSettings(); }
    void segmentsAndTheirDebugFile();
    void styleDeclarations_data();
    void styleDeclarations();
    void runsOfTheRichText();
    void malformedRichTextKeepsTheRunsRead();
    void lineBreaks_data();
    void lineBreaks();
    void fitting_data();
    void fitting();
    void withoutRichTextTheHtmlIsEmpty();
};

void TstFlipchartText::segmentsAndTheirDebugFile()
{
    // Both segments have a y of 20.5, so no line break is inserted and the debug HTML can be
    // compared with the unchanged paragraph.
    TextFixture fixture(paragraph, {{QStringLiteral("The quick"), 10, 20.5, QRectF(10.5, -2.5, 100.4, 30.6)},
                                    {QStringLiteral("brown"), 1.25, 20.5, QRectF(3.4, 4, 5, 6)}});
    QVERIFY(fixture.ok);
    const TextItem text = fixture.item();
    QCOMPARE(text.spanTextSegments.size(), 2);
    const SpanTextSegment &first = text.spanTextSegments.at(0);
    QCOMPARE(first.text, QStringLiteral("The quick"));
    QCOMPARE(first.x, 10.0);
    QCOMPARE(first.y, 20.5);
    // Round half up: 10.5 -> 11, -2.5 -> -2; right and bottom are the last pixel inside.
    QCOMPARE(first.left, 11);
    QCOMPARE(first.top, -2);
    // The width is rounded on its own: 100.4 gives 100, so right is 110. Likewise 30.6 gives 31
    // and bottom is 28.
    QCOMPARE(first.right, 11 + 100 - 1);
    QCOMPARE(first.bottom, -2 + 31 - 1);
    QCOMPARE(text.spanTextSegments.at(1).left, 3);
    // The debug files take their names from the data vertex 13, with the ending added after
    // "13.ir", while the image path below is named after the element 12.
    const QString prefix = fixture.run.rawPath(QStringLiteral("13.ir"));
    QCOMPARE(readFile(prefix + QStringLiteral("_debug.txt")),
             QByteArray("The quick (10, 20.5)\nbrown (1.25, 20.5)\n"));
    QCOMPARE(readFile(prefix + QStringLiteral("_debug.html")), paragraph.toLocal8Bit());
    QCOMPARE(text.imagePath, fixture.run.converter->rawDir() + QStringLiteral("/12_text.png"));
}

void TstFlipchartText::styleDeclarations_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("fontStyle");
    QTest::addColumn<QString>("decoration");
    QTest::addColumn<QString>("verticalAlign");
    QTest::newRow("no style keeps the run defaults") << ""
                                                     << "" << 0 << 0 << "#000000"
                                                     << "normal"
                                                     << ""
                                                     << "";
    QTest::newRow("spaces go before the unit does") << "font-size: 24 pt"
                                                    << "" << 24 << 0 << "#000000"
                                                    << "normal"
                                                    << ""
                                                    << "";
    // The whole value has to be a number once "pt" is gone. What remains of "1.5em" is not one, so
    // the size is 0, the same as when none is given.
    QTest::newRow("another unit reads as 0") << "font-size:1.5em"
                                             << "" << 0 << 0 << "#000000"
                                             << "normal"
                                             << ""
                                             << "";
    QTest::newRow("family loses quotes and spaces") << "font-family: 'Arial Black'; font-weight:600"
                                                    << "ArialBlack" << 0 << 600 << "#000000"
                                                    << "normal"
                                                    << ""
                                                    << "";
    QTest::newRow("all seven")
        << "color:#ff0000;font-style:italic;text-decoration:underline;vertical-align:super;font-size:12pt;"
           "font-weight:400;font-family:Verdana"
        << "Verdana" << 12 << 400 << "#ff0000"
        << "italic"
        << "underline"
        << "super";
    // Keys are compared as a whole, so "xfont-size" must not set the size. Unknown keys such as
    // margin are passed over, and so is "color" without a value, which leaves the default black.
    QTest::newRow("a key that only contains a known one") << "xfont-size:30pt;margin:0;color"
                                                          << "" << 0 << 0 << "#000000"
                                                          << "normal"
                                                          << ""
                                                          << "";
    QTest::newRow("a weight by name reads as 0") << "font-weight:bold"
                                                 << "" << 0 << 0 << "#000000"
                                                 << "normal"
                                                 << ""
                                                 << "";
}

void TstFlipchartText::styleDeclarations()
{
    QFETCH(QString, style);
    // The style is parsed in the constructor. The last argument is the start of the text in the
    // HTML and must come back unchanged.
    const StyleRun run(style, QStringLiteral("text"), 3);
    QFETCH(QString, family);
    QCOMPARE(run.fontFamily, family);
    QFETCH(int, size);
    QCOMPARE(int(run.fontSize), size);
    QFETCH(int, weight);
    QCOMPARE(int(run.fontWeight), weight);
    QFETCH(QString, colour);
    QCOMPARE(run.color, colour);
    QFETCH(QString, fontStyle);
    QCOMPARE(run.fontStyle, fontStyle);
    QFETCH(QString, decoration);
    QCOMPARE(run.textDecoration, decoration);
    QFETCH(QString, verticalAlign);
    QCOMPARE(run.verticalAlign, verticalAlign);
    QCOMPARE(run.start, qint64(3));
}

// Runs are made per paragraph or list item, not per styled span: the span's words are joined into
// the text of the paragraph around it. The style of the body becomes no run either; it goes to
// bodyDefaults(), and its 18pt is not copied into the first run, whose size stays 0.
void TstFlipchartText::runsOfTheRichText()
{
    MessageCapture log;
    const QString html = QStringLiteral("<html><body style=\"font-size:18pt;font-weight:500\">"
                                        "<p align=\"center\" style=\"color:#00ff00\">Hello <span "
                                        "style=\"font-size:40pt\">bright</span> world</p>"
                                        "<ul><li style=\"font-weight:700\">Item</li></ul></body></html>");
    TextFixture fixture(html, {});
    QVERIFY(fixture.ok);
    const TextItem text = fixture.item();
    QCOMPARE(text.html, html);
    QCOMPARE(text.styleRuns.size(), 2);
    const StyleRun &first = text.styleRuns.at(0);
    QCOMPARE(first.text, QStringLiteral("Hello bright world"));
    QCOMPARE(first.color, QStringLiteral("#00ff00"));
    QCOMPARE(int(first.fontSize), 0); // the span's own style makes no run
    QCOMPARE(first.align, QStringLiteral("center"));
    QCOMPARE(first.start, qint64(-1)); // the text is not in the HTML as one piece
    const StyleRun &item = text.styleRuns.at(1);
    QCOMPARE(item.text, QStringLiteral("Item"));
    QCOMPARE(int(item.fontWeight), 700);
    // This text stands in the HTML in one piece, so its start is the index found by a plain
    // search.
    QCOMPARE(item.start, qint64(html.indexOf(QStringLiteral("Item"))));
    QCOMPARE(int(bodyDefaults().fontSize), 18);
    QCOMPARE(int(bodyDefaults().fontWeight), 500);
    QCOMPARE(bodyDefaults().style, QStringLiteral("font-size:18pt;font-weight:500"));
    QVERIFY(log.contains(QStringLiteral("XML found: body")));
    QVERIFY(log.contains(QStringLiteral("XML content found: Item")));
}

void TstFlipchartText::malformedRichTextKeepsTheRunsRead()
{
    MessageCapture log;
    // The rich text is read as XML, where an unclosed br makes the later closing body tag a
    // mismatch. The paragraph is complete by then, so its run survives the error.
    TextFixture fixture(QStringLiteral("<html><body><p>First</p><br></body></html>"), {});
    QVERIFY(fixture.ok);
    const TextItem text = fixture.item();
    QCOMPARE(text.styleRuns.size(), 1);
    QCOMPARE(text.styleRuns.at(0).text, QStringLiteral("First"));
    QVERIFY(log.contains(QStringLiteral("Cannot read the text within the flipchart file:")));
    QVERIFY(log.contains(QStringLiteral("(Error string:")));
}

// Segments are matched against the words of the paragraph in turn, and a break goes in where the
// next segment lies lower than the one before. The break stands after the space that ends the
// matched words, so that space is kept.
void TstFlipchartText::lineBreaks_data()
{
    QTest::addColumn<QList<TextSegment>>("segments");
    QTest::addColumn<QString>("body");
    QTest::newRow("segments on one line make no break")
        << segments({{"The quick", 10}, {"brown fox", 10}, {"jumps", 10}}) << "The quick brown fox jumps";
    QTest::newRow("a lower segment breaks after the matched words")
        << segments({{"The quick", 10}, {"brown fox", 10}, {"jumps", 40}})
        << "The quick brown fox <br/>jumps";
    // The blank segment at 20 adds no break of its own. Going from 10 to 40 gives a single break
    // before "brown fox", and going on to 60 gives the one before "jumps".
    QTest::newRow("a segment of white space is passed over")
        << segments({{"The quick", 10}, {"   ", 20}, {"brown fox", 40}, {"jumps", 60}})
        << "The quick <br/>brown fox <br/>jumps";
    // "lazy dog" lies lower, so the break after "The quick" is still made. Its words are not
    // found, matching stops there, and "jumps" gets no break although it lies at 60.
    QTest::newRow("a segment that matches nothing ends the run")
        << segments({{"The quick", 10}, {"lazy dog", 40}, {"jumps", 60}}) << "The quick <br/>brown fox jumps";
}

void TstFlipchartText::lineBreaks()
{
    QFETCH(QString, body);
    QFETCH(QList<TextSegment>, segments);
    TextFixture fixture(paragraph, segments);
    QVERIFY(fixture.ok);
    const TextItem text = fixture.item();
    QCOMPARE(text.html, QStringLiteral("<html><body><p style=\"font-size:20pt\">") + body +
                            QStringLiteral("</p></body></html>"));
    // The debug file holds the HTML with the breaks already in it, not the text as it was read.
    QCOMPARE(readFile(fixture.run.rawPath(QStringLiteral("13.ir")) + QStringLiteral("_debug.html")),
             text.html.toLocal8Bit());
}

// The boxes are extreme on purpose: 5000 is ample for one short line and 1 is too small for any,
// so the results do not depend on the fonts installed. Too little width lowers only the weight,
// and too little height only the size.
void TstFlipchartText::fitting_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("a text that fits is kept")
        << "font-size:20pt;font-weight:600" << QSizeF(5000, 5000) << "font-size:20pt;font-weight:600";
    QTest::newRow("too wide: the weight goes down to 0")
        << "font-size:20pt;font-weight:600" << QSizeF(1, 5000) << "font-size:20pt;font-weight:0";
    // 0.3 as a float is just below it: 100 x 0.3 truncates to 29
    QTest::newRow("too high: the size goes down to three tenths")
        << "font-size:100pt" << QSizeF(5000, 1) << "font-size:29pt";
    // Three tenths of 20 would be about 6, so the lower limit of 10 decides.
    QTest::newRow("never below 10") << "font-size:20pt" << QSizeF(5000, 1) << "font-size:10pt";
    QTest::newRow("a weight written with a space is not matched")
        << "font-weight: 600" << QSizeF(1, 5000) << "font-weight: 600";
}

void TstFlipchartText::fitting()
{
    QFETCH(QSizeF, box);
    const QString html = QStringLiteral("<html><body><p style=\"%1\">The quick brown fox</p></body></html>");
    // the body's own style would join in: give it none that counts
    QFETCH(QString, style);
    TextFixture fixture(html.arg(style), {}, box.width(), box.height());
    QVERIFY(fixture.ok);
    // A test such as runsOfTheRichText puts 18 and 500 in here. The reset has to come before
    // item(), because the item is built from what it finds.
    bodyDefaults() = BodyDefaults();
    const TextItem text = fixture.item();
    QFETCH(QString, fitted);
    QCOMPARE(text.fitHtml(), html.arg(fitted));
}

// The segments come from records of their own, so they are read even when the HTML is absent.
void TstFlipchartText::withoutRichTextTheHtmlIsEmpty()
{
    TextFixture fixture(QString(), segments({{"The quick", 10}}));
    QVERIFY(fixture.ok);
    const TextItem text = fixture.item();
    QVERIFY(text.html.isEmpty());
    QVERIFY(text.fitHtml().isEmpty());
    QCOMPARE(text.spanTextSegments.size(), 1);
}

// Font and text layout classes in Qt need a GUI application object, which the guiless macro would
// not create.
QTEST_MAIN(TstFlipchartText)
#include "tst_flipcharttext.moc"
