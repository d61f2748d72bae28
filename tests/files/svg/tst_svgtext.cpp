/*
 * Checks how SVG text is turned into board text and how board text is written as SVG. The reading
 * tests send markup through readPageContent, take the first text of page 0 and look both at the
 * html in its html-src property, where styles stand as names such as #t1, and at the laid-out
 * QTextDocument. Tests that need the declarations behind those names pass in a codec of their own
 * and ask its textStyles. The writing tests build texts with addText and examine the XML. The
 * round trips join both directions and compare runs, paragraphs and placement.
 */
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "files/svg/applytextstyles.h"
#include "files/svg/svgcodec.h"
#include "files/svg/svgtext.h"
#include "isolatedfolders.h"
#include "svgtesttools.h"

#include <QAbstractTextDocumentLayout>
#include <QDomDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QXmlStreamWriter>
#include <QtTest>

using SvgTest::readPageContent;

namespace {

// Walks the objects of page 0 and stops at the first one that casts to BText, or gives null when
// there is none. The pointer is borrowed from the document, so callers keep the document in a
// local variable for as long as they use the text.
BText *firstText(BDocument *document)
{
    for (BObject *object : document->page(0)->allObjects(true, true)) {
        if (auto *text = dynamic_cast<BText *>(object))
            return text;
    }
    return nullptr;
}

// A null text and a text without the property both give an empty string, so a comparison with
// expected html fails cleanly instead of dereferencing null.
QString htmlSource(BText *text)
{
    return text ? text->property("html-src").toString() : QString();
}

// What a reader sees of a text: one entry per block and run, "text|pixel size|bold|italic|underline|colour".
QStringList runs(QTextDocument *document)
{
    // The "/" entry after each block keeps paragraph ends visible: two runs in one paragraph and
    // the same runs in two paragraphs give different lists. A bold red 16 pixel "two" comes out as
    // "two|16|1|0|0|#ff0000".
    QStringList out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QFont font = format.font();
            // QFont::pixelSize() is -1 for a font whose size was set in points. QFontInfo gives
            // the pixel size of the font in use either way, so the entries stay comparable.
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(fragment.text())
                       .arg(QFontInfo(font).pixelSize())
                       .arg(font.bold())
                       .arg(font.italic())
                       .arg(font.underline())
                       .arg(format.foreground().color().name());
        }
        out << QStringLiteral("/");
    }
    return out;
}

// Where a point of the first line's baseline (its start, middle or end) stands on the page.
QPointF lineOnPage(BText *text, const QByteArray &anchor)
{
    // Line coordinates count from the block's own corner, so the block's origin is added before
    // the scene transform is applied. The baseline lies one ascent below the top of the line.
    const QTextBlock block = text->document()->begin();
    const QTextLine line = block.layout()->lineAt(0);
    // The natural rectangle covers just the laid-out text. The line's full rectangle may be wider,
    // which would put the middle and end points in the wrong place.
    const QRectF ink = line.naturalTextRect();
    const QPointF blockOrigin = text->document()->documentLayout()->blockBoundingRect(block).topLeft();
    const qreal x = anchor == "middle" ? ink.center().x() : anchor == "end" ? ink.right() : ink.left();
    return text->sceneTransform().map(blockOrigin + QPointF(x, line.y() + line.ascent()));
}

} // namespace

// Each private slot is a test that Qt Test runs in the order declared. A slot ending in _data
// fills the table for the test of the same name, which then runs once per row.
class TstSvgText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void textElementsBecomeStyledParagraphs();
    void textStandsOnItsBaseline_data();
    void textStandsOnItsBaseline();
    void styleNamesCountForTheCodecsLife();
    void contentIsEscaped();
    void breaksOpenParagraphsThatKeepTheTextsStyle();
    void alignments_data();
    void alignments();
    void fontSizes_data();
    void fontSizes();
    void spanColoursTakeTheTextsOpacity();
    void foreignObjectsKeepTheirMarkup();
    void aHashInTheContentIsNoStyle();
    void textsSkippedInASwitch();
    void paragraphsSplitIntoTexts();
    void textBlocksWritten();
    void listsWritten();
    void richTextRoundTrips_data();
    void richTextRoundTrips();
};

// Runs before the other slots. A failed check here keeps the rest from running, so a locale that
// could not be set up is reported once, with its reason, rather than as many odd number
// mismatches.
void TstSvgText::initTestCase()
{
    initProgramSettings();
    const QString problem = SvgTest::requestedLocaleProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TstSvgText::textElementsBecomeStyledParagraphs()
{
    SvgCodec codec;
    const auto document = readPageContent(
        QStringLiteral("<text id=\"t1\" x=\"10\" y=\"20\" font-size=\"16\" fill=\"#ff0000\">Hello</text>"),
        &codec);
    BText *text = firstText(document.get());
    QVERIFY(text);
    // The html holds the style by name, with the text's id as the name, while the declarations
    // stay in the codec's map. The expected string has no closing span before the paragraph ends;
    // the comparison is literal, so this form counts.
    QCOMPARE(htmlSource(text), SvgText::paragraphStart() + QStringLiteral("<span style=#t1>Hello</p>"));
    QCOMPARE(codec.textStyles().value(QStringLiteral("t1")),
             QStringLiteral(
                 "text-indent: 0; color:#ff0000; font-size:16px; position: fixed; left:10px; top:20px; "));
    // The second property holds the same html with the name #t1 replaced by the quoted
    // declarations. The trailing space that the map entry has is gone inside the quotes.
    QCOMPARE(
        text->property("styled-html-src").toString(),
        SvgText::paragraphStart() +
            QStringLiteral("<span style=\"text-indent: 0; color:#ff0000; font-size:16px; position: fixed; "
                           "left:10px; top:20px;\">Hello</p>"));
    QCOMPARE(text->toPlainText(), QStringLiteral("Hello"));
    const QTextCharFormat format = text->document()->begin().begin().fragment().charFormat();
    QCOMPARE(format.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(format.font().pixelSize(), 16);
    // the first line stands on its baseline at x and y
    const QPointF start = lineOnPage(text, "start");
    QVERIFY2(QLineF(start, QPointF(10, 20)).length() < 0.5,
             qPrintable(QStringLiteral("(%1, %2)").arg(start.x()).arg(start.y())));
}

void TstSvgText::textStandsOnItsBaseline_data()
{
    // The markup column is read as page content, and point is given in page coordinates, after all
    // group and text transforms.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("anchor"); // the point of the first line that stands at x, y
    QTest::addColumn<QPointF>("point");
    QTest::newRow("without an anchor the line starts there")
        << "<text x=\"40\" y=\"30\" font-size=\"20\">Hello</text>"
        << "start" << QPointF(40, 30);
    QTest::newRow("a middle anchor centres the line there")
        << "<text x=\"40\" y=\"30\" font-size=\"20\" text-anchor=\"middle\">Hello</text>"
        << "middle" << QPointF(40, 30);
    QTest::newRow("an end anchor ends the line there")
        << "<text x=\"40\" y=\"30\" font-size=\"20\" text-anchor=\"end\">Hello</text>"
        << "end" << QPointF(40, 30);
    QTest::newRow("the anchor given in a style")
        << "<text x=\"40\" y=\"30\" style=\"font-size:20px; text-anchor:end\">Hello</text>"
        << "end" << QPointF(40, 30);
    // The group's shift is added to the text's own position: 40 + 100 = 140 and 30 + 50 = 80.
    QTest::newRow("a text in a moved group moves with it")
        << "<g transform=\"translate(100,50)\"><text x=\"40\" y=\"30\" font-size=\"20\">Hello</text></g>"
        << "start" << QPointF(140, 80);
    // Scaling takes in the position as well as the letters: (40, 30) times 2 is (80, 60).
    QTest::newRow("a text in a scaled group")
        << "<g transform=\"scale(2)\"><text x=\"40\" y=\"30\" font-size=\"20\">Hello</text></g>"
        << "start" << QPointF(80, 60);
    // The text's own transform works on its x and y too: (40 + 5, 30 + 5) = (45, 35).
    QTest::newRow("a text with a transform of its own")
        << "<text transform=\"translate(5,5)\" x=\"40\" y=\"30\" font-size=\"20\">Hello</text>"
        << "start" << QPointF(45, 35);
    // Sixty wide letters at 20 pixels need far more room than the 40 units left of the anchor, so
    // the line has to run past the page's left edge in one piece.
    QTest::newRow("a long line is not wrapped")
        << "<text x=\"40\" y=\"30\" font-size=\"20\" text-anchor=\"end\">" + QString(60, QLatin1Char('w')) +
               "</text>"
        << "end" << QPointF(40, 30);
}

void TstSvgText::textStandsOnItsBaseline()
{
    QFETCH(QString, markup);
    QFETCH(QString, anchor);
    QFETCH(QPointF, point);
    const auto document = readPageContent(markup);
    BText *text = firstText(document.get());
    QVERIFY(text);
    QCOMPARE(text->document()->begin().layout()->lineCount(), 1);
    const QPointF read = lineOnPage(text, anchor.toLatin1());
    QVERIFY2(QLineF(read, point).length() < 0.5,
             qPrintable(QStringLiteral("(%1, %2)").arg(read.x()).arg(read.y())));
}

void TstSvgText::styleNamesCountForTheCodecsLife()
{
    SvgCodec codec;
    const auto document =
        readPageContent(QStringLiteral("<text>a<tspan>b</tspan></text><text>c</text>"), &codec);
    // One counter serves texts and spans alike in the order they are met: a gets txt0, the span
    // around b gets txt1, and the next text goes on with txt2 instead of starting again at txt0.
    QCOMPARE(codec.textStyles().keys(), (QStringList{"txt0", "txt1", "txt2"}));
    const QList<BObject *> texts = document->page(0)->objects(true);
    QCOMPARE(htmlSource(dynamic_cast<BText *>(texts.at(0))),
             SvgText::paragraphStart() + QStringLiteral("<span style=#txt0>a<span style=#txt1>b</span></p>"));
    QCOMPARE(htmlSource(dynamic_cast<BText *>(texts.at(1))),
             SvgText::paragraphStart() + QStringLiteral("<span style=#txt2>c</p>"));
}

void TstSvgText::contentIsEscaped()
{
    // Three kinds of content in one text: a tab becomes two em spaces, an escaped "<" stays
    // escaped in the html, and a CDATA section goes in as it is, so its b tags act as markup. That
    // is why the plain text ends in "cd", without tags.
    const auto document =
        readPageContent(QStringLiteral("<text id=\"e\">a\tb &lt; c<![CDATA[<b>d</b>]]></text>"));
    BText *text = firstText(document.get());
    QCOMPARE(htmlSource(text),
             SvgText::paragraphStart() + QStringLiteral("<span style=#e>a&emsp;&emsp;b &lt; c<b>d</b></p>"));
    QCOMPARE(text->toPlainText(), QStringLiteral("a\u2003\u2003b < cd"));
}

void TstSvgText::breaksOpenParagraphsThatKeepTheTextsStyle()
{
    // A tbreak inside a span has to close the span and the paragraph, then open both again with
    // the same style names. The second tbreak comes after the span has ended, so "four" gets the
    // text's style #a without #s.
    const auto document =
        readPageContent(QStringLiteral("<text id=\"a\" fill=\"#ff0000\" font-size=\"16\">one<tspan id=\"s\" "
                                       "font-weight=\"bold\">two<tbreak/>three</tspan>"
                                       "<tbreak/>four</text>"));
    BText *text = firstText(document.get());
    const QString p = SvgText::paragraphStart();
    QCOMPARE(htmlSource(text), p + QStringLiteral("<span style=#a>one<span style=#s>two</span></span></p>") +
                                   p +
                                   QStringLiteral("<span style=#a><span style=#s>three</span></span></p>") +
                                   p + QStringLiteral("<span style=#a>four</p>"));
    QTextDocument *content = text->document();
    QCOMPARE(content->blockCount(), 3);
    // Nested styles add up: "two" and "three" take the size and colour from #a and bold from #s,
    // while "four" is no longer bold.
    QCOMPARE(runs(content), (QStringList{"one|16|0|0|0|#ff0000", "two|16|1|0|0|#ff0000", "/",
                                         "three|16|1|0|0|#ff0000", "/", "four|16|0|0|0|#ff0000", "/"}));
}

void TstSvgText::alignments_data()
{
    QTest::addColumn<QString>("markup");
    // The expected beginning of the html. The test also works out the alignment of the laid-out
    // block from the word in it.
    QTest::addColumn<QString>("start");
    const QString p = SvgText::paragraphStart();
    QTest::newRow("end aligns right, before the paragraph's style")
        << "<text id=\"a\" text-align=\"end\">x</text>" << QStringLiteral("<p align=right style=");
    QTest::newRow("start aligns left")
        << "<text id=\"a\" text-align=\"start\">x</text>" << QStringLiteral("<p align=left style=");
    // The span comes after "x" is already in the paragraph, yet the align attribute stands at the
    // paragraph's start, so the tag has to be settled or changed once the span has been read.
    QTest::newRow("a span realigns its paragraph")
        << "<text id=\"a\">x<tspan text-align=\"center\">y</tspan></text>"
        << QStringLiteral("<p align=center style=");
}

void TstSvgText::alignments()
{
    QFETCH(QString, markup);
    QFETCH(QString, start);
    const auto document = readPageContent(markup);
    BText *text = firstText(document.get());
    QVERIFY2(htmlSource(text).startsWith(start), qPrintable(htmlSource(text)));
    const Qt::Alignment expected = start.contains(QLatin1String("right"))    ? Qt::AlignRight
                                   : start.contains(QLatin1String("center")) ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft;
    // The mask keeps the three horizontal flags under test, so other bits in the block's
    // alignment, such as vertical ones, cannot upset the comparison.
    QCOMPARE(text->document()->begin().blockFormat().alignment() &
                 (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter),
             expected);
}

void TstSvgText::fontSizes_data()
{
    QTest::addColumn<QString>("size");
    // What the style entry must hold for the size, with the trailing space that separates
    // declarations.
    QTest::addColumn<QString>("declaration");
    QTest::newRow("points stay as written") << "12pt"
                                            << "font-size:12pt; ";
    // Cut, not rounded: 12.9 gives 12, where rounding would give 13. A number without a unit
    // counts as pixels.
    QTest::newRow("a fraction is cut to pixels") << "12.9"
                                                 << "font-size:12px; ";
    QTest::newRow("a percentage stays") << "120%"
                                        << "font-size:120%; ";
    QTest::newRow("pixels written out are pixels") << "16px"
                                                   << "font-size:16px; ";
    // Converting 1e30 straight to int would be undefined in C++. The expected value is 2147483647,
    // the largest 32-bit int.
    QTest::newRow("a size beyond any number stays defined") << "1e30"
                                                            << "font-size:2147483647px; ";
}

void TstSvgText::fontSizes()
{
    QFETCH(QString, size);
    QFETCH(QString, declaration);
    SvgCodec codec;
    readPageContent(QStringLiteral("<text id=\"t\" font-size=\"%1\">x</text>").arg(size), &codec);
    // The markup gives neither x nor y, so the entry has no position declarations and consists of
    // the indent and the size alone.
    QCOMPARE(codec.textStyles().value(QStringLiteral("t")), QStringLiteral("text-indent: 0; ") + declaration);
}

void TstSvgText::spanColoursTakeTheTextsOpacity()
{
    SvgCodec codec;
    readPageContent(
        QStringLiteral("<text id=\"t\" opacity=\"0.5\">a<tspan id=\"s\" fill=\"blue\">b</tspan></text>"),
        &codec);
    // The span has no opacity of its own. The text's 0.5 becomes the alpha of the span's colour:
    // 0.5 * 255 = 127.5, rounded to 128.
    QCOMPARE(codec.textStyles().value(QStringLiteral("s")),
             QStringLiteral("text-indent: 0; color: rgba(0,0,255,128); "));
}

void TstSvgText::foreignObjectsKeepTheirMarkup()
{
    // The content is unescaped twice. XML turns it into "<b>bold</b> &amp; plain", and reading
    // that as html gives a bold "bold" followed by "& plain".
    const auto document =
        readPageContent(QStringLiteral("<foreignObject x=\"3\" y=\"4\" id=\"f\"><div>&lt;b&gt;bold&lt;/b&gt; "
                                       "&amp;amp; plain</div></foreignObject>"));
    BText *text = firstText(document.get());
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QStringLiteral("bold & plain"));
    QVERIFY(text->document()->begin().begin().fragment().charFormat().font().bold());
    QVERIFY(!text->property("html-src").isValid() || htmlSource(text).isEmpty());
    // Unlike a text element, whose x and y mark a baseline, a foreign object has its top left
    // corner at x and y, so the item's origin maps to (3, 4) directly.
    QCOMPARE(text->sceneTransform().map(QPointF(0, 0)), QPointF(3, 4));
}

void TstSvgText::aHashInTheContentIsNoStyle()
{
    // the name runs to the next ">", the end of the paragraph
    QTest::ignoreMessage(QtWarningMsg,
                         "BText object (id=h) contains style named #3 of 4</p but given styles map "
                         "does not have such style");
    // The warning has to be announced before this read causes it. Qt Test also fails the test if
    // an announced message does not turn up.
    const auto document = readPageContent(QStringLiteral("<text id=\"h\">Item #3 of 4</text>"));
    QCOMPARE(firstText(document.get())->toPlainText(), QStringLiteral("Item #3 of 4"));
}

void TstSvgText::textsSkippedInASwitch()
{
    // A switch takes one of its children. The rect comes first and can be drawn, so the text after
    // it must not reach the page.
    const auto document = readPageContent(
        QStringLiteral("<switch><rect width=\"4\" height=\"4\"/><text>skipped</text></switch>"));
    QCOMPARE(document->page(0)->objects().size(), 1);
}

void TstSvgText::paragraphsSplitIntoTexts()
{
    SvgCodec codec;
    const auto document = readPageContent(
        QStringLiteral(
            "<text id=\"src\" x=\"10\" y=\"20\" font-size=\"20\">first<tbreak/> <tbreak/>second</text>"
            "<group><text id=\"member\">a<tbreak/>b</text></group>"),
        &codec);
    BPage *page = document->page(0);
    BObject *source = page->findObject(QStringLiteral("src"));
    // Values that differ from a new item's defaults, so the checks below can tell whether the new
    // texts really took over the stacking and the lock.
    source->graphicsItem()->setZValue(7);
    source->setLocked(true);
    const QVector<BObject *> made = codec.splitTextIntoParagraphs(source, page, nullptr, nullptr);
    QCOMPARE(made.size(), 2); // the blank paragraph gives no text
    // the text is gone; its first paragraph goes on under its id
    QVERIFY(!page->objects().contains(source));
    QCOMPARE(page->findObject(QStringLiteral("src")), made.at(0));
    QVERIFY(made.at(1)->objectId() != QLatin1String("src"));
    QCOMPARE(dynamic_cast<BText *>(made.at(0))->toPlainText(), QStringLiteral("first"));
    QCOMPARE(dynamic_cast<BText *>(made.at(1))->toPlainText(), QStringLiteral("second"));
    for (BObject *text : made) {
        QVERIFY(page->objects().contains(text));
        QCOMPARE(text->graphicsItem()->zValue(), 7.0);
        QVERIFY(text->isLocked());
    }
    // a group's texts are split inside the group
    auto *group = dynamic_cast<BGroup *>(page->objects(true).value(0));
    QVERIFY(group);
    // For a group the returned list is empty even though texts were made. The effect shows in the
    // member count, which goes from one text to two.
    QVERIFY(codec.splitTextIntoParagraphs(group, page, nullptr, nullptr).isEmpty());
    QCOMPARE(group->memberList().size(), 2);
}

void TstSvgText::textBlocksWritten()
{
    BDocument document(BDocument::Board);
    auto *text = dynamic_cast<BText *>(document.page(0)->addText(
        QRectF(0, 0, 300, 80),
        QStringLiteral("<p align=\"right\">right</p><p align=\"center\">mid</p><p>left</p>"), QString()));
    // formats use an indenting writer; the text must come out without whitespace all the same
    QString markup;
    QXmlStreamWriter writer(&markup);
    writer.setAutoFormatting(true);
    SvgCodec codec;
    QVERIFY(codec.writeObject(text, &writer, QStringLiteral("path"), nullptr, {}, 1));
    QDomDocument dom;
    QVERIFY(dom.setContent(markup));
    const QDomElement element = dom.documentElement();
    QCOMPARE(element.attribute(QStringLiteral("forcewidth")), QStringLiteral("0"));
    QCOMPARE(element.attribute(QStringLiteral("textdirection")), QStringLiteral("0"));
    QCOMPARE(element.attribute(QStringLiteral("editwidth")),
             QString::number(text->document()->size().width(), 'f', 2));
    // Each child becomes "tag:justification". A tbreak has no such attribute and a missing
    // attribute reads as empty, hence the bare "tbreak:" between paragraphs.
    QStringList blocks;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        blocks << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("justification"));
    QCOMPARE(blocks, (QStringList{"tspan:right", "tbreak:", "tspan:center", "tbreak:", "tspan:left"}));
    // no whitespace between the spans: it would be read as text
    QVERIFY2(!markup.trimmed().contains(QLatin1String("\n")), qPrintable(markup));
    // the right-aligned line ends at the text width, the others start at 1 or in the middle
    const QDomElement right = element.firstChildElement().firstChildElement().firstChildElement();
    const double x = right.attribute(QStringLiteral("x")).toDouble();
    const double width = right.attribute(QStringLiteral("textLength")).toDouble();
    QVERIFY2(qAbs(x + width - 300) <= 1, qPrintable(markup));
}

void TstSvgText::listsWritten()
{
    BDocument document(BDocument::Board);
    auto *text = dynamic_cast<BText *>(document.page(0)->addText(
        QRectF(0, 0, 300, 80), QStringLiteral("<ul><li>dot</li></ul><ol><li>one</li><li>two</li></ol>"),
        QString()));
    QDomDocument dom;
    QVERIFY(dom.setContent(SvgTest::writeSvg(text)));
    QStringList markers;
    QStringList bullets;
    // Asking for tspan siblings steps over the tbreak elements between the blocks. Each block's
    // marker is ordinary text in the first innermost span.
    for (QDomElement block = dom.documentElement().firstChildElement(QStringLiteral("tspan"));
         !block.isNull(); block = block.nextSiblingElement(QStringLiteral("tspan"))) {
        bullets << block.attribute(QStringLiteral("bullet"));
        markers << block.firstChildElement().firstChildElement().text();
    }
    // The bullet attribute is 1 for the dotted item and 0 for the numbered ones. Numbering starts
    // within its own list, so "one" is item 1 although it is the second block.
    QCOMPARE(bullets, (QStringList{"1", "0", "0"}));
    QCOMPARE(markers, (QStringList{"\u00b7 ", "1. ", "2. "}));
}

void TstSvgText::richTextRoundTrips_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("styles in one paragraph")
        << "<p>plain <b>bold</b> <i>italic</i> <u>under</u> <span style=\"color:#00a000\">green</span></p>";
    QTest::newRow("several paragraphs")
        << "<p><span style=\"font-size:20px\">Title</span></p><p>first <b>line</b></p><p>second line</p>";
    // Long enough to wrap in the 200 wide box the test uses, so one paragraph is written as
    // several lines and has to be joined again on reading.
    QTest::newRow("a paragraph that wraps")
        << "<p>a long paragraph that runs over more than one line of the narrow text box</p><p>after</p>";
}

void TstSvgText::richTextRoundTrips()
{
    QFETCH(QString, html);
    BDocument source(BDocument::Board);
    auto *text = dynamic_cast<BText *>(source.page(0)->addText(QRectF(0, 0, 200, 80), html, QString()));
    QTextCursor all(text->document());
    all.select(QTextCursor::Document);
    QTextCharFormat family;
    family.setFontFamily(QStringLiteral("DejaVu Sans"));
    // Merging sets the family and leaves the runs' bold, colour and size alone. Both sides then
    // use one named family, which keeps the measured pixel sizes comparable.
    all.mergeCharFormat(family);
    QTransform turn;
    turn.translate(40, 30).rotate(-20);
    text->setTransform(turn);

    const QString markup = SvgTest::writeSvg(text);
    const auto read = readPageContent(markup);
    BText *back = firstText(read.get());
    QVERIFY(back);
    // wrapped lines come back as one paragraph each; the runs may be cut where the lines were
    QCOMPARE(back->toPlainText(), text->toPlainText());
    QCOMPARE(back->document()->blockCount(), text->document()->blockCount());
    // Joins neighbouring runs of equal format: "ab|16|0|0|0|#000000" and "cd|16|0|0|0|#000000"
    // become "abcd|16|0|0|0|#000000". A "/" has no bar and is kept as it is, so nothing joins
    // across a paragraph end. The first bar ends the text part, so the sample texts must not
    // contain one.
    const auto merged = [](const QStringList &list) {
        QStringList out;
        for (const QString &run : list) {
            const int bar = run.indexOf(QLatin1Char('|'));
            if (!out.isEmpty() && bar >= 0 &&
                out.last().mid(out.last().indexOf(QLatin1Char('|'))) == run.mid(bar))
                out.last().insert(out.last().indexOf(QLatin1Char('|')), run.left(bar));
            else
                out << run;
        }
        return out;
    };
    QCOMPARE(merged(runs(back->document())), merged(runs(text->document())));
    // A point away from the origin shows a lost rotation as well as a lost shift; (0, 0) would
    // show the shift alone.
    const QPointF moved =
        back->sceneTransform().map(QPointF(50, 50)) - text->sceneTransform().map(QPointF(50, 50));
    QVERIFY(qAbs(moved.x()) < 0.01 && qAbs(moved.y()) < 0.01);
}

// Generates main() with an application object, which fonts and text layout need. The class is
// declared in a source file, so its moc output is included below.
QTEST_MAIN(TstSvgText)
#include "tst_svgtext.moc"
