// Handwritten formulas as pictures: the formula window typesets what the panel inserts (prefixes
// dropped, its point size fixed once, unreadable formulas logged and the panel kept open), places
// the panel on the main window's screen, and a formula written in the panel's ink with a
// single-stroke font reaches the page as a picture, one undo step each, laid out in a row.
#include "boardfixture.h"
#include "hersheytext.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "recognition/engine/tesseractinkengine.h"
#include "recognition/formula/mathmldocument.h"
#include "recognition/handwriting/handrecognitiontext.h"
#include "tools/math/formularecognition.h"
#include "tools/math/linearformula.h"
#include "tools/math/mathformulainput.h"
#include "tools/math/mathformulainputwin.h"
#include "tools/math/mathinkarea.h"
#include "tools/math/mathinputpanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

// The formula x+1 without namespace prefixes, used as the plain form that the prefixed one is
// compared with.
const QString Sum = QStringLiteral("<math><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow></math>");

// Draws the expected picture straight from MathMLDocument, without the formula window, so the
// tests can compare pixel by pixel. Unreadable MathML gives a null image, which equals no real
// picture.
QImage typeset(const QString &mathML, int pointSize)
{
    MathMLDocument document;
    document.setBaseFontPointSize(pointSize);
    if (!document.setContent(mathML))
        return QImage();
    QImage image(document.size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory. Without the fill, the untouched pixels would differ
    // at random and the comparisons would fail.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    document.paint(&painter, QPoint(0, 0));
    return image;
}

// Writes the text into the panel's ink with the mouse, stroke by stroke, letters about 50 px
// high. (Written 63 px high, "2x=4" is read as "2xXx=4" by the ink engine, which the teacher
// then corrects in the line.)
void write(MathInkArea *ink, const QString &text)
{
    // The text starts 60 px from the left, a little below the middle of the ink area. The font
    // gives a list of strokes, and each is written as one press, some moves and one release.
    const QList<QPainterPath> strokes = HersheyText::write(text, QPointF(60, ink->height() * 0.55), 2.5);
    QVERIFY(!strokes.isEmpty());
    for (const QPainterPath &stroke : strokes) {
        const QList<QPointF> points = HandRecognitionText::pointsOf(stroke);
        BoardFixture::press(ink, points.first().toPoint());
        // The moves go through all the points, the first included. Leaving out those between the
        // ends would turn a curve into a straight line and change what is read.
        for (const QPointF &point : points)
            BoardFixture::move(ink, point.toPoint());
        BoardFixture::release(ink, points.last().toPoint());
    }
}

} // namespace

// The tests climb from the formula window alone, through the FormulaRecognition facade that passes
// its pictures on, to the whole way from ink to page. Pictures are checked against typeset(),
// which renders the same MathML apart from the window.
class TstFormulaPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void prefixedFormulaRendersTheSame();
    void unreadableFormulaIsLoggedAndKeepsThePanel();
    void pointSizeIsFixedByTheFirstPicture();
    void textModeHandsOnTheMathMLAsDelivered();
    void twoInsertsGiveTwoPictures();
    void thePanelStandsOnTheMainWindowsScreen_data();
    void thePanelStandsOnTheMainWindowsScreen();
    void handwrittenFormulasReachThePage();

private:
    QWidget m_main;
};

void TstFormulaPictures::initTestCase()
{
    initProgramSettings();
    Settings::instance()->setUiScale(1.0);
    Settings::instance()->setHrLanguage(QString());
    m_main.setGeometry(20, 20, 1000, 700);
    Settings::instance()->setMainWindow(&m_main);
    ViewController::instanceWithParent(&m_main);
    m_main.show();
}

void TstFormulaPictures::prefixedFormulaRendersTheSame()
{
    MathFormulaInputWin window;
    window.setImageMode(true);
    QSignalSpy images(&window, &MathFormulaInputWin::detectedImges);
    window.onFormulaInserted(QStringLiteral("<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mrow>"
                                            "<m:mi>x</m:mi><m:mo>+</m:mo><m:mn>1</m:mn></m:mrow></m:math>"));
    window.onFormulaInserted(Sum);
    QCOMPARE(images.count(), 2);
    const QImage prefixed = images.at(0).first().value<QList<QImage>>().first();
    const QImage plain = images.at(1).first().value<QList<QImage>>().first();
    QCOMPARE(prefixed.format(), QImage::Format_ARGB32);
    QCOMPARE(prefixed, plain);
    // No size was set on the window, so this also pins 32 points as the default.
    QCOMPARE(plain, typeset(Sum, 32));
    // Transparent where there is no ink.
    QCOMPARE(qAlpha(plain.pixel(0, 0)), 0);
}

void TstFormulaPictures::unreadableFormulaIsLoggedAndKeepsThePanel()
{
    MathFormulaInputWin window;
    window.setImageMode(true);
    window.show();
    // control() can still be null right after show(), so the pointer is tested before it is used,
    // and again on each retry.
    QTRY_VERIFY(window.control() && window.control()->isVisible());
    QSignalSpy images(&window, &MathFormulaInputWin::detectedImges);
    // Set up after the panel is open, so the log holds what the bad formula causes and not
    // messages from opening the window.
    MessageCapture log;
    window.onFormulaInserted(QStringLiteral("<math>\n<mi>x</mo></math>"));
    QCOMPARE(images.count(), 0);
    QVERIFY(window.control()->isVisible());
    bool logged = false;
    // The column is left open on purpose of the match: the text ends at "col ", so any column
    // number passes.
    for (const QString &line : log.messages())
        logged = logged || line.contains(QLatin1String("Parse error: line 2, col "));
    QVERIFY2(logged, qPrintable(log.messages().join('\n')));
    QVERIFY(window.control()->message()->isVisible());
    window.hide();
}

void TstFormulaPictures::pointSizeIsFixedByTheFirstPicture()
{
    MathFormulaInputWin window;
    window.setImageMode(true);
    window.setParameter(48);
    QSignalSpy images(&window, &MathFormulaInputWin::detectedImges);
    window.onFormulaInserted(Sum);
    // Comes after the first picture and so has no effect: both pictures are 48 points high in
    // type. Only a size set before the first insertion counts.
    window.setParameter(16);
    window.onFormulaInserted(Sum);
    QCOMPARE(images.count(), 2);
    const QImage first = images.at(0).first().value<QList<QImage>>().first();
    QCOMPARE(first, typeset(Sum, 48));
    QCOMPARE(images.at(1).first().value<QList<QImage>>().first(), first);
}

void TstFormulaPictures::textModeHandsOnTheMathMLAsDelivered()
{
    MathFormulaInputWin window;
    window.show();
    QTRY_VERIFY(window.control() && window.control()->isVisible());
    QSignalSpy images(&window, &MathFormulaInputWin::detectedImges);
    QSignalSpy formulas(&window, &MathFormulaInputWin::detectedFormula);
    const QString prefixed = QStringLiteral("<m:math xmlns:m=\"x\"><m:mi>y</m:mi></m:math>");
    // Image mode was not switched on, so the MathML goes out as a string. The prefix "m:" stays in
    // it, whereas for a picture it is dropped before typesetting.
    window.onFormulaInserted(prefixed);
    QCOMPARE(formulas.count(), 1);
    QCOMPARE(formulas.first().first().toString(), prefixed);
    QCOMPARE(images.count(), 0);
    QVERIFY(window.control()->isVisible());
    window.hide();
}

void TstFormulaPictures::twoInsertsGiveTwoPictures()
{
    FormulaRecognition facade;
    facade.showFormula();
    // The second call must reuse what the first one built; the counts below would be 2 if each
    // call made its own window.
    facade.showFormula();
    QCOMPARE(facade.findChildren<MathFormulaInput *>().size(), 1);
    QCOMPARE(facade.findChildren<MathFormulaInputWin *>().size(), 1);
    MathInputPanel *panel = facade.input()->window()->control();
    QVERIFY(panel);
    QCOMPARE(panel->windowTitle(), QStringLiteral("Math formula recognition"));
    QSignalSpy images(&facade, &FormulaRecognition::detectedImges);
    for (const QString &line : {QStringLiteral("x+1"), QStringLiteral("2x=4")}) {
        facade.showFormula();
        QTRY_VERIFY(panel->isVisible());
        panel->setFormulaText(line);
        panel->insertButton()->click();
        // In image mode a readable formula closes the panel, so the loop has to show it again for
        // the next line.
        QVERIFY(panel->isHidden());
    }
    QCOMPARE(images.count(), 2);
    // One picture for each signal: the second insertion must not send the first picture along
    // again.
    for (const QList<QVariant> &signal : qAsConst(images))
        QCOMPARE(signal.first().value<QList<QImage>>().size(), 1);
    QCOMPARE(images.at(1).first().value<QList<QImage>>().first(),
             typeset(LinearFormula::toMathML(QStringLiteral("2x=4")), 32));
}

void TstFormulaPictures::thePanelStandsOnTheMainWindowsScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("box");
    // The box is a centred square of 800: (1920 - 800) / 2 = 560 and (1080 - 800) / 2 = 140. The
    // later rows add the screen's own corner, such as 1080 + 140 = 1220 for the screen below.
    QTest::newRow("the first screen") << QRect(0, 0, 1920, 1080) << QRect(560, 140, 800, 800);
    QTest::newRow("a screen below the first") << QRect(0, 1080, 1920, 1080) << QRect(560, 1220, 800, 800);
    // A negative corner works the same way: -1280 + (1280 - 800) / 2 = -1040, and (1024 - 800) / 2
    // = 112.
    QTest::newRow("a screen left of the first") << QRect(-1280, 0, 1280, 1024) << QRect(-1040, 112, 800, 800);
    // The side shrinks to the shorter edge of the screen, 600, and the square is then centred: 100
    // + (700 - 600) / 2 = 150 across, and 50 down, with no room left over.
    QTest::newRow("a screen smaller than the box") << QRect(100, 50, 700, 600) << QRect(150, 50, 600, 600);
}

void TstFormulaPictures::thePanelStandsOnTheMainWindowsScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, box);
    // panelBox works from a rectangle alone, so screens that are not attached to the machine can
    // be tested.
    QCOMPARE(MathFormulaInputWin::panelBox(screen), box);
}

void TstFormulaPictures::handwrittenFormulasReachThePage()
{
    // The test reads real ink, so without the English data it fails here with a plain reason
    // instead of timing out later.
    QVERIFY2(TesseractInkEngine().recognizers().contains(QStringLiteral("eng")),
             "tesseract-ocr-eng is not installed");
    Board board;
    BPage *page = board.page();
    const int objects = page->objects().size();
    QList<QImage> expected;
    for (const QString &formula : {QStringLiteral("x+1"), QStringLiteral("2x=4")}) {
        ToolSelection::instance()->selectMathTool(ToolSelection::MMT_FORMULA_RECOGNITION);
        auto *facade = board.controller->findChild<FormulaRecognition *>();
        QVERIFY(facade && facade->input());
        MathInputPanel *panel = facade->input()->window()->control();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        // The second round meets the panel of the first one, so its ink and formula line must have
        // been emptied in between.
        QVERIFY(panel->inkArea()->isEmpty());
        QVERIFY(panel->formulaText().isEmpty());
        // Set up before the writing starts. The wait below lasts until the panel reports a
        // reading, at most 30 seconds.
        QSignalSpy read(panel, &MathInputPanel::inkRecognized);
        write(panel->inkArea(), formula);
        // Read after a pause in the writing.
        QVERIFY(read.wait(30000));
        QCOMPARE(panel->formulaText(), formula);
        const int steps = board.commandCount();
        panel->insertButton()->click();
        QCOMPARE(board.commandCount(), steps + 1);
        QVERIFY(panel->isHidden());
        expected << typeset(LinearFormula::toMathML(formula), 32);
    }
    QCOMPARE(board.controller->findChildren<FormulaRecognition *>().size(), 1);
    QCOMPARE(page->objects().size(), objects + 2);
    // Both pictures are compared with this one corner: each insertion starts its own row there, so
    // the second is not placed beside the first.
    const QPointF start = board.view->mapToScene(board.view->viewport()->rect().topLeft());
    for (int i = 0; i < 2; ++i) {
        auto *picture = dynamic_cast<BImage *>(page->objects().at(objects + i));
        QVERIFY(picture);
        QCOMPARE(picture->objectType(), int(ToolSelection::T_IMAGE));
        // QImage comparison also looks at the pixel format, and a pixmap may hand back another one
        // than the ARGB32 that typeset() draws in.
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), expected.at(i));
        // One row from the visible board's top-left corner.
        const QPointF at = picture->graphicsItem()->sceneTransform().map(picture->imageBounds().topLeft());
        QCOMPARE(at, start);
    }
    // Two insertions are two undo steps, so a single undo takes away one picture and leaves the
    // other.
    board.document->undoStack()->undo();
    QCOMPARE(page->objects().size(), objects + 1);
}

QTEST_MAIN(TstFormulaPictures)
#include "tst_formulapictures.moc"
