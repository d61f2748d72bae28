/*
 * Checks how a text object is written to a property map and rebuilt from it, and how it then
 * differs from its source on purpose. Most tests build a source, take its map, alter one value
 * where needed and apply the map to a second object made with the same object id. The screen
 * density in the shared Settings takes part in both directions, so it has to be set before the
 * object that depends on it is built. The remaining tests cover the default box, the font size
 * rewriter, cloning and mouse presses in and out of edit mode.
 */
#include "documentfixture.h"

#include "app/settings/settings.h"
#include "document/btext.h"
#include "document/htmlparser.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

class TstBText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(96); }
    // Qt Test runs this after each test and each data row, so a row that leaves the density at 144
    // cannot shift the font sizes of the next one.
    void cleanup() { Settings::instance()->setCurrentScreenDpi(96); }

    void mapRoundTripGivesTheSameMap();
    void zeroSizeGetsTheDefaultBox_data();
    void zeroSizeGetsTheDefaultBox();
    void pointSizesFollowTheScreenDensity_data();
    void pointSizesFollowTheScreenDensity();
    void fontRewriter_data();
    void fontRewriter();
    void badDpiIsSkipped();
    void recognisedTextIsNotWrapped();
    void htmlStatesAreReportedOnce();
    void lineBreakCorrectionAimsAtTheStoredHeight();
    void copyKeepsContentAndDensity();
    void boardModeIgnoresPresses();
};

void TstBText::mapRoundTripGivesTheSameMap()
{
    BText source(10, 20, 200, 60, QStringLiteral("<p>Hello <b>board</b></p>"));
    source.setPageId(QStringLiteral("page.1"));
    source.setHyperlink(QStringLiteral("txt://note"));
    // The same filter is applied to both maps, as values that depend on the time of writing would
    // differ between two objects with equal content.
    const BProperties map = withoutTimestamps(source.properties());

    BText copy(map.value("objectId"));
    copy.setProperties(map);
    QCOMPARE(withoutTimestamps(copy.properties()), map);
}

void TstBText::zeroSizeGetsTheDefaultBox_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // One size that is not positive discards both: a width of 0 with a height of 50 gives 350 by
    // 100, not 350 by 50.
    QTest::newRow("zero width") << 0.0 << 50.0;
    QTest::newRow("zero height") << 120.0 << 0.0;
    QTest::newRow("negative both") << -1.0 << -1.0;
}

void TstBText::zeroSizeGetsTheDefaultBox()
{
    QFETCH(double, width);
    QFETCH(double, height);
    BText text(5, 6, width, height, QString());
    QCOMPARE(text.width(), 350.0);
    QCOMPARE(text.height(), 100.0);
    QCOMPARE(text.textWidth(), 350.0);
    // Only the size falls back to the default; the position passed in is kept as a plain
    // translation.
    QCOMPARE(text.transform(), QTransform::fromTranslate(5, 6));
}

void TstBText::pointSizesFollowTheScreenDensity_data()
{
    QTest::addColumn<double>("writerDpi");
    QTest::addColumn<double>("readerDpi");
    QTest::addColumn<QString>("size");
    // The stored size is multiplied by the writer's density over the reader's: 12 * 96 / 144 = 8,
    // and in the last row 12 * 144 / 96 = 18.
    QTest::newRow("made at 96, shown at 144") << 96.0 << 144.0 << "font-size:8pt";
    QTest::newRow("made at 96, shown at 96") << 96.0 << 96.0 << "font-size:12pt";
    QTest::newRow("made at 144, shown at 96") << 144.0 << 96.0 << "font-size:18pt";
}

void TstBText::pointSizesFollowTheScreenDensity()
{
    QFETCH(double, writerDpi);
    QFETCH(double, readerDpi);
    QFETCH(QString, size);
    // Set before the source exists, because its map records the current density under "dpi".
    Settings::instance()->setCurrentScreenDpi(writerDpi);
    BText source(0, 0, 300, 40, QStringLiteral("<p><span style=\"font-size:12pt;\">Size</span></p>"));
    const BProperties map = source.properties();
    QCOMPARE(map.value("dpi").toDouble(), writerDpi);

    // The switch has to come before setProperties, which scales the sizes for the density it finds
    // at that time.
    Settings::instance()->setCurrentScreenDpi(readerDpi);
    BText shown(map.value("objectId"));
    shown.setProperties(map);
    QVERIFY2(shown.toHtml().contains(size), qPrintable(shown.toHtml()));
    // The object still answers with the writer's density after its sizes were converted to the
    // reader's.
    QCOMPARE(shown.teacherDpi(), writerDpi);
}

void TstBText::fontRewriter_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<double>("source");
    QTest::addColumn<double>("screen");
    QTest::addColumn<QString>("expected");
    // The columns follow the argument order of scaleFontSizes: source density first, then screen
    // density. Here 12 * 144 / 96 = 18, and the colour after the size is left as it was.
    QTest::newRow("points scale up") << "<span style=\"font-size:12pt; color:#ff0000\">" << 144.0 << 96.0
                                     << "<span style=\"font-size:18pt; color:#ff0000\">";
    QTest::newRow("equal densities keep the value")
        << "<p style=\"font-size:12pt\">" << 96.0 << 96.0 << "<p style=\"font-size:12pt\">";
    QTest::newRow("pixels stay") << "<p style=\"font-size:16px\">" << 144.0 << 96.0
                                 << "<p style=\"font-size:16px\">";
    // 11 * 96 / 120 = 8.8, written without trailing digits from the floating point product.
    QTest::newRow("fractions keep six figures")
        << "<p style=\"font-size:11pt\">" << 96.0 << 120.0 << "<p style=\"font-size:8.8pt\">";
    QTest::newRow("leading blank is lost")
        << "<p style=\"a:b; font-size:12pt\">" << 96.0 << 96.0 << "<p style=\"a:b;font-size:12pt\">";
    QTest::newRow("other unit reads as zero")
        << "<p style=\"font-size:1.5em\">" << 96.0 << 96.0 << "<p style=\"font-size:0pt\">";
    QTest::newRow("no sizes unchanged") << "<p>plain</p>" << 144.0 << 96.0 << "<p>plain</p>";
    QTest::newRow("empty stays empty") << "" << 144.0 << 96.0 << "";
}

void TstBText::fontRewriter()
{
    QFETCH(QString, html);
    QFETCH(double, source);
    QFETCH(double, screen);
    QFETCH(QString, expected);
    QCOMPARE(HtmlParser::scaleFontSizes(html, source, screen), expected);
}

void TstBText::badDpiIsSkipped()
{
    BText source(0, 0, 300, 40, QStringLiteral("<p><span style=\"font-size:12pt;\">Size</span></p>"));
    BProperties map = source.properties();
    // A density of zero cannot give a usable scale, so the sizes have to stay as stored and a
    // warning is logged.
    map.insert("dpi", "0");
    BText shown(map.value("objectId"));
    // This has to be registered before the call that logs. It also makes the warning mandatory,
    // since Qt Test fails a test whose announced message does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^BText: dpi of .* skipped"));
    shown.setProperties(map);
    QVERIFY(shown.toHtml().contains("font-size:12pt"));
}

void TstBText::recognisedTextIsNotWrapped()
{
    BText source(0, 0, 80, 40, QStringLiteral("a long line of recognised handwriting"));
    BProperties map = source.properties();
    map.insert("fromReco", "1");
    BText shown(map.value("objectId"));
    shown.setProperties(map);
    // A text width of -1 is Qt's value for no wrapping, so the stored width of 80 is not used to
    // break the line.
    QCOMPARE(shown.textWidth(), -1.0);
    QVERIFY(shown.isFromRecognition());
}

void TstBText::htmlStatesAreReportedOnce()
{
    BText text(0, 0, 200, 40, QStringLiteral("first"));
    text.recordHtmlState();
    text.recordHtmlState(); // same state, recorded once
    const BProperties first = text.properties();
    // An empty string also splits into one part, so the count only rules out a second state. The
    // decoded content checked below shows that there is one.
    QCOMPARE(first.value("animationHtmlStates").split('#').size(), 1);
    // Each state is compressed with qCompress and then written as base64, whose alphabet has no
    // "#", so that character can separate the states.
    const QByteArray state =
        qUncompress(QByteArray::fromBase64(first.value("animationHtmlStates").toLatin1()));
    QVERIFY(state.startsWith("<body"));
    QVERIFY(state.contains("first"));
    text.clearKnownProperties();
    // The state handed out above does not come back when the map is asked for again. value() gives
    // an empty string for a missing key too, so the key may be absent or empty.
    QCOMPARE(text.properties().value("animationHtmlStates"), QString());
}

void TstBText::lineBreakCorrectionAimsAtTheStoredHeight()
{
    const QString html =
        QStringLiteral("aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx");
    // Line breaks depend on the fonts of the machine, so the heights are measured with a probe
    // instead of being written down as numbers.
    auto heightAt = [&](double width) {
        BText probe(0, 0, width, 40, html);
        return probe.document()->size().height();
    };
    // The writer's screen broke the lines as this text breaks them 30 pixels wider.
    const double target = heightAt(150);
    // The stored height has to be more than 8 away from the height at 120, or there would be
    // nothing to correct.
    QVERIFY(qAbs(heightAt(120) - target) > 8);
    // Repeats the expected search: widen by 2 until the height is within 8 of the target. It ends
    // at 30 at the latest, because 120 + 30 is the width the target was measured at.
    int expected = 2;
    while (qAbs(heightAt(120 + expected) - target) > 8)
        expected += 2;
    QVERIFY(expected < 40);

    BText source(0, 0, 120, 40, html);
    BProperties map = source.properties();
    // Only the height is replaced. The map still says 120 wide, as if another screen had broken
    // the lines differently.
    map.insert("height", QString::number(target));
    BText shown(map.value("objectId"));
    shown.setProperties(map);
    // The first width that fits is taken, which may be less than 150: if 126 already comes within
    // 8 of the target, the result is 126.
    QCOMPARE(shown.textWidth(), 120.0 + expected);

    // Out of reach: back to the width it had.
    map.insert("height", QString::number(target * 10));
    BText unreachable(map.value("objectId"));
    unreachable.setProperties(map);
    QCOMPARE(unreachable.textWidth(), 120.0);
}

void TstBText::copyKeepsContentAndDensity()
{
    BText source(0, 0, 150, 40, QStringLiteral("<i>copy me</i>"));
    // A dynamic property is not a member of the class, so the clone has to carry it over
    // explicitly.
    source.setProperty("styled-html-src", QStringLiteral("<svg/>"));
    source.setEditable(false);
    // The caller owns the clone, and the scoped pointer deletes it even when a check below returns
    // early.
    QScopedPointer<BObject> copy(source.clone());
    auto *text = static_cast<BText *>(copy.data());
    QCOMPARE(text->toPlainText(), QStringLiteral("copy me"));
    QCOMPARE(text->textWidth(), source.textWidth());
    QVERIFY(!text->isEditable());
    QCOMPARE(text->property("styled-html-src").toString(), QStringLiteral("<svg/>"));
    QCOMPARE(text->objectId().size(), 8);
}

void TstBText::boardModeIgnoresPresses()
{
    QGraphicsScene scene;
    // The scene takes ownership in addItem and deletes the text, so it is not deleted here.
    auto *text = new BText(0, 0, 150, 40, QStringLiteral("press here"));
    scene.addItem(text);
    // The flags already allow editing, so the refused press below comes from the missing edit mode
    // and not from the flags.
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    auto pressInTheMiddle = [&] {
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        press.setPos(QPointF(60, 10));
        press.setScenePos(QPointF(60, 10));
        // The event goes in as accepted, so a false result means that its handling turned it down.
        // The item sits at (0, 0), which is why the item and scene positions are equal.
        press.accept();
        scene.sendEvent(text, &press);
        return press.isAccepted();
    };
    QVERIFY(!pressInTheMiddle());
    QCOMPARE(text->textCursor().position(), 0); // the board keeps the press
    text->startEditMode();
    QVERIFY(pressInTheMiddle());
    QVERIFY(text->textCursor().position() > 0); // the press places the cursor
    text->endEditMode();
    // Leaving edit mode has to bring the object's own width in line with what Qt lays out, in case
    // the two parted during editing.
    QCOMPARE(text->width(), text->boundingRect().width());
}

QTEST_MAIN(TstBText)
#include "tst_btext.moc"
