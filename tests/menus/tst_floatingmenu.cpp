// The floating palette: its buttons pick their tools with the widths and colours they keep, a
// second click on the current button does nothing, it follows tools chosen elsewhere, the lock
// stops the tool buttons only, and default pen sizes reach the current tool.
#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/floatingmenu.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The two widths differ, so a button that takes the other tool's width is noticed. Tests that
// change the pen's values put these back.
const int kPenWidth = 7;
const int kHighlighterWidth = 12;
const QColor kPenColor(10, 20, 30);

// Clicks the palette button with this name. A failed check marks the test as failed but returns
// from this helper only, so the calling test goes on.
void click(const QString &name)
{
    CustomWidget *button = FloatingMenu::instance()->button(name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// QColor keeps 16 bits per channel, so 0.5 is stored as 32768. An 8-bit alpha of 127 becomes 127 *
// 257 = 32639 and compares as a different colour.
QColor halfTransparent(Qt::GlobalColor color)
{
    QColor c(color);
    c.setAlphaF(0.5);
    return c;
}

} // namespace

// The palette, the tool selection and the settings are single objects that live through the whole
// run, and Qt Test runs the slots in the order declared here. init() resets the mode, the lock and
// the tool, but not the widths and colours the palette remembers or its scale, so a test that
// changes those has to restore them itself.
class TstFloatingMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyButtonShowsItsPicture();
    void buttonsPickTheirTools_data();
    void buttonsPickTheirTools();
    void secondClickOnTheCurrentButtonDoesNothing();
    void toolChosenElsewhereResetsTheCurrentButton();
    void halfTransparentHighlighterElsewhereMatchesNoButton();
    void classicModeKeepsTheStrokeOfLineAndShapes();
    void lockStopsToolButtonsButNotPageButtons();
    void defaultPenSizeReachesTheCurrentPen();
    void sizesFollowTheScale();
};

void TstFloatingMenu::initTestCase()
{
    initProgramSettings();
    Settings *settings = Settings::instance();
    // Stored before the palette is first requested below, so the values are in place for anything
    // it reads when it is created.
    settings->setDefaultToolPen(ToolSelection::T_PEN_PEN, QPen(kPenColor, kPenWidth));
    // The tests see only the width of this pen: the highlighter buttons bring their own colours,
    // as the green row shows.
    settings->setDefaultToolPen(ToolSelection::T_PEN_HIGHTLIGHTER, QPen(Qt::yellow, kHighlighterWidth));
    settings->setFillColor(QColor(200, 100, 0));
    settings->setClassicMode(false);
    FloatingMenu::instance()->show();
    QVERIFY(QTest::qWaitForWindowExposed(FloatingMenu::instance()));
}

void TstFloatingMenu::init()
{
    Settings::instance()->setClassicMode(false);
    FloatingMenu::instance()->setUiLocked(false);
    // No palette button stands for this tool, so none is current when a test or data row starts.
    // Otherwise a test's first click could land on the button that is already current and be
    // ignored.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_SELECTION);
}

void TstFloatingMenu::everyButtonShowsItsPicture()
{
    for (const char *name :
         {"buttonPenRed", "buttonPenBlue", "buttonPenGreen", "buttonPenBlack", "buttonRectangle",
          "buttonLine", "buttonEllipse", "buttonTriangle", "buttonHighlighterGreen", "buttonHighlighterRed",
          "buttonHighlighterYellow", "buttonEraser", "buttonHandWriting", "buttonPrevPage", "buttonNextPage",
          "buttonAddPage"}) {
        CustomWidget *button = FloatingMenu::instance()->button(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QVERIFY2(!button->property("icon").value<QPixmap>().isNull(), name);
    }
    QCOMPARE(FloatingMenu::instance()->windowTitle(), QStringLiteral("Form"));
}

void TstFloatingMenu::buttonsPickTheirTools_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("color");
    // An invalid QColor() means that no fill is expected; of the rows below, only the shapes carry
    // the default fill.
    QTest::addColumn<QColor>("fill");
    const QColor fill(200, 100, 0);
    QTest::newRow("the red pen draws red with the pen's width")
        << "buttonPenRed" << int(ToolSelection::T_PEN_PEN) << kPenWidth << QColor(Qt::red) << QColor();
    QTest::newRow("the black pen") << "buttonPenBlack" << int(ToolSelection::T_PEN_PEN) << kPenWidth
                                   << QColor(Qt::black) << QColor();
    QTest::newRow("the line starts from the pen's width and colour, not 0")
        << "buttonLine" << int(ToolSelection::T_LINE_LINE) << kPenWidth << kPenColor << QColor();
    QTest::newRow("the rectangle starts from the pen's width with the default fill")
        << "buttonRectangle" << int(ToolSelection::T_SHAPE_RECTANGLE) << kPenWidth << kPenColor << fill;
    QTest::newRow("the ellipse") << "buttonEllipse" << int(ToolSelection::T_SHAPE_ELLIPSE) << kPenWidth
                                 << kPenColor << fill;
    QTest::newRow("the triangle") << "buttonTriangle" << int(ToolSelection::T_SHAPE_TRIANGLE) << kPenWidth
                                  << kPenColor << fill;
    QTest::newRow("the green highlighter is half transparent with its own width")
        << "buttonHighlighterGreen" << int(ToolSelection::T_PEN_HIGHTLIGHTER) << kHighlighterWidth
        << halfTransparent(Qt::green) << QColor();
    QTest::newRow("the yellow highlighter")
        << "buttonHighlighterYellow" << int(ToolSelection::T_PEN_HIGHTLIGHTER) << kHighlighterWidth
        << halfTransparent(Qt::yellow) << QColor();
    QTest::newRow("the eraser is 40 wide")
        << "buttonEraser" << int(ToolSelection::T_ERASER_LINE) << 40 << QColor(Qt::black) << QColor();
}

void TstFloatingMenu::buttonsPickTheirTools()
{
    QFETCH(QString, button);
    QFETCH(int, tool);
    QFETCH(int, width);
    QFETCH(QColor, color);
    QFETCH(QColor, fill);
    ToolSelection *tools = ToolSelection::instance();
    // Both spies are created before the click, so they count what this one click causes and
    // nothing from init().
    QSignalSpy selected(FloatingMenu::instance(), &FloatingMenu::toolSelected);
    QSignalSpy params(tools, &ToolSelection::currentParamsChanged);
    click(button);
    QCOMPARE(int(tools->currentTool()), tool);
    QCOMPARE(tools->currentParams().width, width);
    QCOMPARE(tools->currentParams().color, color);
    QCOMPARE(tools->currentParams().fillColor, fill);
    QCOMPARE(selected.count(), 1);
    // The click replaces width and colour, yet currentParamsChanged must stay silent. A palette
    // that announced each pick this way would fail here.
    QCOMPARE(params.count(), 0);
    QCOMPARE(FloatingMenu::instance()->currentButton(), FloatingMenu::instance()->button(button));
}

void TstFloatingMenu::secondClickOnTheCurrentButtonDoesNothing()
{
    ToolSelection *tools = ToolSelection::instance();
    QSignalSpy changes(tools, &ToolSelection::currentToolChanged);
    click(QStringLiteral("buttonPenBlue"));
    click(QStringLiteral("buttonPenBlue"));
    // The first click moves from the selection tool to the pen and counts as the one change; the
    // second must add none.
    QCOMPARE(changes.count(), 1);

    // Handwriting keeps the parameters it finds.
    ToolSelection::ToolParams kept;
    // 33 matches neither the pen's 7, the highlighter's 12 nor the eraser's 40, so finding it
    // after the click shows that nothing was replaced.
    kept.width = 33;
    tools->setCurrentParams(kept, false);
    click(QStringLiteral("buttonHandWriting"));
    QCOMPARE(tools->currentTool(), ToolSelection::T_TEXT_WORD);
    QCOMPARE(tools->currentParams().width, 33);
}

void TstFloatingMenu::toolChosenElsewhereResetsTheCurrentButton()
{
    ToolSelection *tools = ToolSelection::instance();
    FloatingMenu *palette = FloatingMenu::instance();
    click(QStringLiteral("buttonPenRed"));
    QCOMPARE(palette->currentButton(), palette->button(QStringLiteral("buttonPenRed")));

    // A red pen chosen elsewhere is the red button again; its width is kept for the pens.
    ToolSelection::ToolParams red;
    red.width = 21;
    red.color = Qt::red;
    tools->setCurrentParams(red, false);
    // The pen is already the current tool here, and the palette still has to pick up the width of
    // 21. The parameters are set first so that they are in place when the tool is set.
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QCOMPARE(palette->currentButton(), palette->button(QStringLiteral("buttonPenRed")));
    QCOMPARE(palette->width(ToolSelection::T_PEN_PEN), 21);

    // A line chosen elsewhere gives the line button its width and colour.
    ToolSelection::ToolParams line;
    line.width = 5;
    line.color = QColor(1, 2, 3);
    tools->setCurrentParams(line, false);
    tools->setCurrentTool(ToolSelection::T_LINE_LINE);
    QCOMPARE(palette->currentButton(), palette->button(QStringLiteral("buttonLine")));
    // Clears the current button, which makes the click below a fresh pick. With the line button
    // still current, that click would do nothing.
    tools->setCurrentTool(ToolSelection::T_SELECTION);
    QVERIFY(!palette->currentButton());
    click(QStringLiteral("buttonLine"));
    QCOMPARE(tools->currentParams().width, 5);
    QCOMPARE(tools->currentParams().color, QColor(1, 2, 3));

    // Reset what the other cases read.
    line.width = kPenWidth;
    line.color = kPenColor;
    // The palette outlives this test, so its stored values are overwritten the same way they came
    // in: the line goes from 5 back to 7 and the pen from 21 back to 7.
    tools->setCurrentParams(line, false);
    tools->setCurrentTool(ToolSelection::T_LINE_LINE);
    red.width = kPenWidth;
    tools->setCurrentParams(red, false);
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
}

void TstFloatingMenu::halfTransparentHighlighterElsewhereMatchesNoButton()
{
    ToolSelection *tools = ToolSelection::instance();
    FloatingMenu *palette = FloatingMenu::instance();
    ToolSelection::ToolParams params;
    params.width = kHighlighterWidth;
    // Looks like the red highlighter, but alpha 127 is not exactly the 0.5 that the button uses,
    // so the palette must not mark that button as current.
    params.color = QColor(255, 0, 0, 127);
    tools->setCurrentParams(params, false);
    tools->setCurrentTool(ToolSelection::T_PEN_HIGHTLIGHTER);
    QVERIFY(!palette->currentButton());
    click(QStringLiteral("buttonHighlighterRed"));
    // The click must bring in the button's exact colour in place of the near match set above.
    QCOMPARE(tools->currentParams().color, halfTransparent(Qt::red));
}

void TstFloatingMenu::classicModeKeepsTheStrokeOfLineAndShapes()
{
    Settings::instance()->setClassicMode(true);
    ToolSelection *tools = ToolSelection::instance();
    ToolSelection::ToolParams current;
    // All three values differ from the defaults, so a fallback would show: without classic mode
    // the triangle starts with width 7, colour (10, 20, 30) and fill (200, 100, 0).
    current.width = 14;
    current.color = QColor(0, 128, 0);
    current.fillColor = QColor(0, 0, 200);
    tools->setCurrentParams(current, true);

    click(QStringLiteral("buttonTriangle"));
    QCOMPARE(tools->currentParams().width, 14);
    QCOMPARE(tools->currentParams().color, QColor(0, 128, 0));
    QCOMPARE(tools->currentParams().fillColor, QColor(0, 0, 200));
    click(QStringLiteral("buttonPenGreen"));
    QCOMPARE(tools->currentParams().width, 14);
    // Qt::green is (0, 255, 0), not the (0, 128, 0) set above. In classic mode a pen button
    // therefore keeps the current width but still applies its own colour.
    QCOMPARE(tools->currentParams().color, QColor(Qt::green));
}

void TstFloatingMenu::lockStopsToolButtonsButNotPageButtons()
{
    FloatingMenu *palette = FloatingMenu::instance();
    ToolSelection *tools = ToolSelection::instance();
    QSignalSpy previous(palette, &FloatingMenu::prevPageRequest);
    QSignalSpy next(palette, &FloatingMenu::nextPageRequest);
    QSignalSpy add(palette, &FloatingMenu::addPageRequest);
    palette->setUiLocked(true);
    click(QStringLiteral("buttonPenBlack"));
    click(QStringLiteral("buttonEraser"));
    // Still the tool set by init(), so neither locked click got through.
    QCOMPARE(tools->currentTool(), ToolSelection::T_SELECTION);
    click(QStringLiteral("buttonPrevPage"));
    click(QStringLiteral("buttonNextPage"));
    click(QStringLiteral("buttonAddPage"));
    // Repeated on purpose: a page button has to send its request on each click, unlike a tool
    // button, which ignores the second one.
    click(QStringLiteral("buttonAddPage"));
    QCOMPARE(previous.count(), 1);
    QCOMPARE(next.count(), 1);
    QCOMPARE(add.count(), 2);
    palette->setUiLocked(false);
    // Also shows that the locked click did not make the eraser the current button, since this
    // click would then be ignored.
    click(QStringLiteral("buttonEraser"));
    QCOMPARE(tools->currentTool(), ToolSelection::T_ERASER_LINE);
}

void TstFloatingMenu::defaultPenSizeReachesTheCurrentPen()
{
    Settings *settings = Settings::instance();
    ToolSelection *tools = ToolSelection::instance();
    // The pen has to be the current tool, because the new default is expected to show up in the
    // current parameters.
    click(QStringLiteral("buttonPenBlack"));
    QSignalSpy params(tools, &ToolSelection::currentParamsChanged);
    settings->setDefaultToolPen(ToolSelection::T_PEN_PEN, QPen(kPenColor, 19));
    // The signal carries only the tool's number, not the size, so the new pen must be in the
    // settings before it is emitted.
    emit settings->defaultPenSizeChanged(int(ToolSelection::T_PEN_PEN));
    QCOMPARE(tools->currentParams().width, 19);
    QCOMPARE(params.count(), 0);
    // The settings outlive this test, so the default goes from 19 back to 7, and the signal passes
    // it on to the current pen as well.
    settings->setDefaultToolPen(ToolSelection::T_PEN_PEN, QPen(kPenColor, kPenWidth));
    emit settings->defaultPenSizeChanged(int(ToolSelection::T_PEN_PEN));
    QCOMPARE(tools->currentParams().width, kPenWidth);
}

void TstFloatingMenu::sizesFollowTheScale()
{
    FloatingMenu *palette = FloatingMenu::instance();
    palette->setScale(1.5);
    QCOMPARE(palette->button(QStringLiteral("buttonLine"))->size(), QSize(75, 75));
    // Equal minimum and maximum fix the palette's size: 300 * 1.5 = 450. The line button follows
    // the same factor, from 50 to 75.
    QCOMPARE(palette->minimumSize(), QSize(450, 450));
    QCOMPARE(palette->maximumSize(), QSize(450, 450));
    // The factor applies to the base size, not to the current one, so 1.0 leads from 450 back to
    // 300. init() does not reset the scale, so this also restores it.
    palette->setScale(1.0);
    QCOMPARE(palette->size(), QSize(300, 300));
}

QTEST_MAIN(TstFloatingMenu)
#include "tst_floatingmenu.moc"
