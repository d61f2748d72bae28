// The tool pop-up framework through its pop-ups: the parameter store, the clicks, the
// sub-dialogs, focus, and the two mends (a close without a pick, a UI-scale change).
#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "panels/tooldialogs/customtexturedialog.h"
#include "panels/tooldialogs/customtoolcheckerbutton.h"
#include "panels/tooldialogs/customtoolsizewidget.h"
#include "panels/tooldialogs/moderndialogcolor.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogcolorline.h"
#include "panels/tooldialogs/moderndialogeraser.h"
#include "panels/tooldialogs/moderndialogmagnifier.h"
#include "panels/tooldialogs/moderndialogmultitool.h"
#include "panels/tooldialogs/moderndialogpen.h"
#include "panels/tooldialogs/moderndialogsize.h"
#include "panels/tooldialogs/moderndialogtext.h"
#include "panels/tooldialogs/moderndialogtransparency.h"
#include "widgets/customsliderwidget.h"

#include <QtTest>

namespace {

// Drives the tool pop-ups by raising the signals that their buttons, swatches, rows and sliders
// emit, then reads the outcome in three places: the pop-up's own parameter store, the tool
// selection it reports to, and its widgets. PopupFixture supplies window, selection and pop-up to
// the tests that need no special setup. Settings is one shared object, so init() and cleanup() put
// it back to known values around each test. Showing and hiding can take time, so the tests poll
// for them. A failed check in click() ends click() alone, and the calling test runs on.
void click(QWidget *widget)
{
    QVERIFY(widget);
    emit static_cast<CustomWidget *>(widget)->clicked();
}

// Switches the UI scale the way the pop-ups expect to hear of it: both values are stored first,
// and the signal follows, so a listener finds them up to date.
void changeScale(double scale)
{
    Settings *settings = Settings::instance();
    // The ratio is new scale over old, so it has to be worked out before setUiScale() overwrites
    // the old one. Going from 1.0 to 1.5 gives 1.5; with the two lines swapped it would come out
    // as 1.
    settings->setScaleRatio(scale / settings->uiScale());
    settings->setUiScale(scale);
    emit settings->scaleUpdateRequest();
}

// A parent window with one pop-up in it, reporting to a tool selection of its own.
template <typename Dialog> struct PopupFixture
{
    // The selection is attached before a test clicks anything, so the first pick already reaches
    // tools. The strip given to the pop-up runs from y 904 to 964 in a window 1024 high, which
    // leaves room above it for the sub-dialogs; tests that check positions count from that 904.
    PopupFixture()
    {
        window.resize(1280, 1024);
        dialog = new Dialog(&window, true);
        dialog->setToolSelection(&tools);
        dialog->setDialogGeometry(QRect(0, 904, 1280, 60));
        window.show();
    }
    QWidget window;
    ToolSelection tools;
    Dialog *dialog;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the test of the same name, and init() and cleanup() run around each row of it.
class TstCustomToolDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void seededParams_data();
    void seededParams();
    void pensKeepTheirOwnColour();
    void colourKeepsAlphaAndTransparencyPrefersFill();
    void widthNotifiesColourDoesNot();
    void presetReachesSliderAndStore();
    void clearPageKeepsTheEraser();
    void speechAndSearchDoNotBecomeCurrent();
    void magicPenSecondClickClosesChooser();
    void dottedLineReportsDots();
    void fillPressIsParkedWhileLineBoxIsOpen();
    void magnifierHasTwoZoomButtons();
    void focusLossCloses_data();
    void focusLossCloses();
    void closingWithoutPickChangesNothing();
    void scaleChangeLaysOutAgain();
    void cleanup();
};

// Runs once before everything else, the _data slots included, which already read pens and colours
// from Settings.
void TstCustomToolDialog::initTestCase()
{
    initProgramSettings();
}

void TstCustomToolDialog::init()
{
    // Lined colours give the pop-ups a colour line, which many tests click. Tests about the colour
    // boxes turn this off themselves before they build their pop-up.
    Settings::instance()->setLinedToolColors(true);
    Settings::instance()->setAutoHideModernToolDialogs(true);
}

// Runs after a failed test too, so a test that stops halfway leaves no scale of 1.5 behind; the
// pixel values in the other tests hold at scale 1.0.
void TstCustomToolDialog::cleanup()
{
    Settings::instance()->setUiScale(1.0);
    Settings::instance()->setScaleRatio(1.0);
    Settings::instance()->setLinedToolColors(true);
}

void TstCustomToolDialog::seededParams_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<int>("penStyle");
    // Expected pen values are read from the settings and not written out, so a change of the
    // default pens does not break these rows. Widths are cut to int because ToolParams compares
    // them as whole numbers.
    const QPen hard = Settings::instance()->toolPen(ToolSelection::T_PEN_PEN).pen;
    const QPen dotted = Settings::instance()->toolPen(ToolSelection::T_PEN_DOTTED).pen;
    QTest::newRow("the hard pen starts solid with the settings' pen")
        << int(ToolSelection::T_PEN_PEN) << int(hard.widthF()) << hard.color() << QColor()
        << int(Qt::SolidLine);
    QTest::newRow("the dotted pen starts with dots")
        << int(ToolSelection::T_PEN_DOTTED) << int(dotted.widthF()) << dotted.color() << QColor()
        << int(Qt::DotLine);
    // An eraser has no colour: the invalid QColor() is the expected value here, not a gap in the
    // row.
    QTest::newRow("the selection eraser shares the eraser group's entry")
        << int(ToolSelection::T_ERASER_SELECTDELETE) << 40 << QColor() << QColor() << 0;
    QTest::newRow("a line starts at width 2 in black")
        << int(ToolSelection::T_LINE_WAVE) << 2 << QColor(Qt::black) << QColor() << 0;
    QTest::newRow("a shape starts with the fill colour setting")
        << int(ToolSelection::T_SHAPE_HEXAGON) << 2 << QColor(Qt::black) << Settings::instance()->fillColor()
        << 0;
    QTest::newRow("the rubber band is no line: the default parameters")
        << int(ToolSelection::T_LINE_RUBBER_BAND) << 0 << QColor(Qt::black) << QColor() << 0;
}

// Asks the store directly, with no selection attached and nothing clicked, so the values are those
// a pop-up starts with.
void TstCustomToolDialog::seededParams()
{
    QFETCH(int, tool);
    QFETCH(int, width);
    QFETCH(QColor, color);
    QFETCH(QColor, fill);
    QFETCH(int, penStyle);
    // The window is declared before the pop-ups so that it is destroyed after them. As their
    // parent it would otherwise delete objects that live on the stack.
    QWidget window;
    ModernDialogPen pen(&window, true);
    ModernDialogEraser eraser(&window, true);
    ModernDialogMultiTool multi(&window, true);
    CustomToolDialog *dialog = &pen;
    // The tool's group decides which pop-up is asked: erasers and pens have their own, and
    // whatever is left goes to the multi-tool pop-up. The rubber band row takes that last path and
    // gets default parameters back.
    if (ToolSelection::toolGroup(tool) == ToolSelection::T_ERASER)
        dialog = &eraser;
    else if (ToolSelection::toolGroup(tool) != ToolSelection::T_PEN)
        dialog = &multi;
    const ToolSelection::ToolParams p = dialog->getToolParams(ToolSelection::Tools(tool));
    QCOMPARE(p.width, width);
    QCOMPARE(p.color, color);
    QCOMPARE(p.fillColor, fill);
    QCOMPARE(p.penStyle, penStyle);
    QVERIFY(p.pixmap.isNull());
    QVERIFY(p.cacheable);
}

// Recolours the highlighter and checks that the hard pen is untouched, both in the store and after
// switching back to it.
void TstCustomToolDialog::pensKeepTheirOwnColour()
{
    PopupFixture<ModernDialogPen> f;
    const QColor hardBefore = f.dialog->getToolParams(ToolSelection::T_PEN_PEN).color;
    click(f.dialog->buttonOf(ToolSelection::T_PEN_HIGHTLIGHTER));
    QCOMPARE(f.tools.currentTool(), ToolSelection::T_PEN_HIGHTLIGHTER);
    QVERIFY(f.dialog->colorLine());
    click(f.dialog->colorLine()->swatchOf(QColor(51, 111, 229)));
    // rgb() leaves the alpha out. A swatch changes the colour but keeps the pen's transparency, so
    // comparing whole colours would fail for a pen that is not opaque.
    QCOMPARE(f.tools.currentParams().color.rgb(), QColor(51, 111, 229).rgb());
    QCOMPARE(f.dialog->getToolParams(ToolSelection::T_PEN_HIGHTLIGHTER).color.rgb(),
             QColor(51, 111, 229).rgb());
    QCOMPARE(f.dialog->getToolParams(ToolSelection::T_PEN_PEN).color, hardBefore);
    click(f.dialog->buttonOf(ToolSelection::T_PEN_PEN));
    QCOMPARE(f.tools.currentParams().color, hardBefore);
    QVERIFY(f.dialog->buttonOf(ToolSelection::T_PEN_PEN)->isChecked());
    QVERIFY(!f.dialog->buttonOf(ToolSelection::T_PEN_HIGHTLIGHTER)->isChecked());
}

void TstCustomToolDialog::colourKeepsAlphaAndTransparencyPrefersFill()
{
    PopupFixture<ModernDialogPen> pen;
    click(pen.dialog->buttonOf(ToolSelection::T_PEN_PEN));
    // Transparency is set before the colour on purpose: the swatch is opaque, and the test is that
    // picking it keeps the alpha of 51 set here.
    click(pen.dialog->transparencyDialog()->rowOf(51));
    click(pen.dialog->colorLine()->swatchOf(QColor(255, 10, 10)));
    QCOMPARE(pen.tools.currentParams().color, QColor(255, 10, 10, 51));
    QCOMPARE(pen.dialog->transparencyWidget()->slider()->value(), 51);

    PopupFixture<ModernDialogMultiTool> multi;
    // A circle has both a line and a fill colour. The transparency row then acts on the fill,
    // whose alpha becomes 102, while the line stays at 255.
    click(multi.dialog->buttonOf(ToolSelection::T_SHAPE_CIRCLE));
    click(multi.dialog->transparencyDialog()->rowOf(102));
    QCOMPARE(multi.tools.currentParams().fillColor.alpha(), 102);
    QCOMPARE(multi.tools.currentParams().color.alpha(), 255);
}

void TstCustomToolDialog::widthNotifiesColourDoesNot()
{
    PopupFixture<ModernDialogPen> f;
    click(f.dialog->buttonOf(ToolSelection::T_PEN_PEN));
    // The spy is made after the pen is picked, so notices caused by the pick itself are not
    // counted.
    QSignalSpy notices(&f.tools, &ToolSelection::currentParamsChanged);
    click(f.dialog->colorLine()->swatchOf(QColor(255, 10, 10)));
    QCOMPARE(notices.count(), 0);
    // Raises the slider's signal by hand. One emission has to give one notice, reach the selection
    // and move the size dialog's current value along.
    emit f.dialog->sizeWidget()->slider()->valueChanged(12);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(f.tools.currentParams().width, 12);
    QCOMPARE(f.dialog->sizeDialog()->currentValue(), 12);
}

// The way opposite to the slider test: a preset row chosen in the size dialog has to arrive at the
// slider, the selection and the store, and stay marked in the list.
void TstCustomToolDialog::presetReachesSliderAndStore()
{
    PopupFixture<ModernDialogPen> f;
    click(f.dialog->buttonOf(ToolSelection::T_PEN_PAINT_BRUSH));
    emit f.dialog->sizeWidget()->iconButton()->clicked();
    QTRY_VERIFY(f.dialog->sizeDialog()->isVisible());
    click(f.dialog->sizeDialog()->rowOf(15));
    QCOMPARE(f.dialog->sizeWidget()->slider()->value(), 15);
    QCOMPARE(f.tools.currentParams().width, 15);
    QCOMPARE(f.dialog->getToolParams(ToolSelection::T_PEN_PAINT_BRUSH).width, 15);
    QVERIFY(f.dialog->sizeDialog()->rowOf(15)->isChecked());
}

// Clearing the page is an action and not a tool. The click is reported through clearPage and
// toolClicked, once each, while the eraser picked before it stays current and checked, with its
// width of 40 and no colour.
void TstCustomToolDialog::clearPageKeepsTheEraser()
{
    PopupFixture<ModernDialogEraser> f;
    click(f.dialog->buttonOf(ToolSelection::T_ERASER_SELECTDELETE));
    QSignalSpy clears(&f.tools, &ToolSelection::clearPage);
    QSignalSpy clicked(f.dialog, &CustomToolDialog::toolClicked);
    click(f.dialog->buttonOf(ToolSelection::T_ERASER_PAGECLEAR));
    QCOMPARE(clears.count(), 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(f.tools.currentTool(), ToolSelection::T_ERASER_SELECTDELETE);
    QCOMPARE(f.dialog->currentTool(), int(ToolSelection::T_ERASER_SELECTDELETE));
    QVERIFY(f.dialog->buttonOf(ToolSelection::T_ERASER_SELECTDELETE)->isChecked());
    QVERIFY(!f.dialog->buttonOf(ToolSelection::T_ERASER_PAGECLEAR)->isChecked());
    QCOMPARE(f.tools.currentParams().width, 40);
    QVERIFY(!f.tools.currentParams().color.isValid());
}

// Speech and search are handled differently. Speech becomes the selection's tool while the pop-up
// still counts the word tool as its own current one; search changes neither and just raises
// showTextSearch.
void TstCustomToolDialog::speechAndSearchDoNotBecomeCurrent()
{
    QWidget window;
    ToolSelection tools;
    ModernDialogText text(&window, false, true);
    ModernDialogText reduced(&window, true, true);
    text.setToolSelection(&tools);
    // The first flag of the constructor decides the number of buttons: false gives four, true
    // leaves a single one.
    QCOMPARE(text.buttons().size(), 4);
    QCOMPARE(reduced.buttons().size(), 1);
    click(text.buttonOf(ToolSelection::T_TEXT_WORD));
    click(text.buttonOf(ToolSelection::T_TEXT_STT));
    QCOMPARE(tools.currentTool(), ToolSelection::T_TEXT_STT);
    QCOMPARE(text.currentTool(), int(ToolSelection::T_TEXT_WORD));
    QVERIFY(text.buttonOf(ToolSelection::T_TEXT_WORD)->isChecked());
    QSignalSpy search(&tools, &ToolSelection::showTextSearch);
    text.show();
    click(text.buttonOf(ToolSelection::T_TEXT_SEARCH));
    QCOMPARE(search.count(), 1);
    QTRY_VERIFY(!text.isVisible());
    QCOMPARE(text.currentTool(), int(ToolSelection::T_TEXT_WORD));
}

// The first click picks the magic pen and opens its chooser; the second closes the chooser but
// keeps the pen picked and checked.
void TstCustomToolDialog::magicPenSecondClickClosesChooser()
{
    PopupFixture<ModernDialogPen> f;
    f.window.show();
    f.dialog->show();
    CustomWidget *magic = f.dialog->buttonOf(ToolSelection::T_PEN_MAGIC);
    click(magic);
    QTRY_VERIFY(f.dialog->magicDialog()->isVisible());
    QCOMPARE(f.tools.currentTool(), ToolSelection::T_PEN_MAGIC);
    QVERIFY(!f.tools.currentParams().pixmap.isNull());
    QVERIFY(!f.dialog->colorLine()->isVisible());
    // The chooser is as wide as the pop-up's strip and sits directly on top of it: 50 high, from y
    // 854 to the strip's top at 904.
    QCOMPARE(f.dialog->magicDialog()->geometry(), QRect(0, 904 - 50, 1280, 50));
    // The second click has to meet a chooser that is fully open, so the opening animation is
    // waited out first.
    QTRY_VERIFY(!f.dialog->magicDialog()->isAnimationRunning());
    click(magic);
    QTRY_VERIFY(!f.dialog->magicDialog()->isVisible());
    QCOMPARE(f.tools.currentTool(), ToolSelection::T_PEN_MAGIC);
    QVERIFY(magic->isChecked());
}

void TstCustomToolDialog::dottedLineReportsDots()
{
    PopupFixture<ModernDialogMultiTool> f;
    // The multi-tool pop-up is switched to its line tools before the dotted line's button is used.
    f.dialog->changeType(ToolSelection::T_LINE);
    click(f.dialog->buttonOf(ToolSelection::T_LINE_DOT));
    QCOMPARE(f.tools.currentTool(), ToolSelection::T_LINE_DOT);
    QCOMPARE(f.tools.currentParams().penStyle, int(Qt::DotLine));
    // The dot style is added when the parameters go to the selection and is not written back: the
    // selection reports Qt::DotLine while the stored entry keeps 0.
    QCOMPARE(f.dialog->getToolParams(ToolSelection::T_LINE_DOT).penStyle, 0);
}

// One colour box is open at a time. A press on the fill button while the line box is up is
// remembered, and the fill box opens once the line box has been hidden.
void TstCustomToolDialog::fillPressIsParkedWhileLineBoxIsOpen()
{
    Settings::instance()->setLinedToolColors(false);
    PopupFixture<ModernDialogMultiTool> f;
    f.window.show();
    f.dialog->show();
    QVERIFY(f.dialog->colorBox());
    CustomWidget *line = f.dialog->paramButtonOf(CustomToolDialog::TP_LINE_COLOR);
    CustomWidget *fill = f.dialog->paramButtonOf(CustomToolDialog::TP_FILL_COLOR);
    QVERIFY(line && !line->isHidden() && fill && !fill->isHidden());
    emit line->pressed();
    QTRY_VERIFY(f.dialog->colorBox()->isVisible());
    // The fill press is meant to arrive while the line box stands open, not while it is still
    // moving.
    QTRY_VERIFY(!f.dialog->colorBox()->isAnimationRunning());
    emit fill->pressed();
    // The fill box may not exist yet at this point, so a null pointer counts as closed.
    QVERIFY(!f.dialog->fillColorBox() || !f.dialog->fillColorBox()->isVisible());
    f.dialog->colorBox()->hideWidget();
    QTRY_VERIFY(f.dialog->fillColorBox() && f.dialog->fillColorBox()->isVisible());
    QVERIFY(fill->isChecked());
    QVERIFY(!line->isChecked());
    // The box stands above its button, inside the window.
    const QRect box = f.dialog->fillColorBox()->geometry();
    // mapTo() gives the button's top edge in the window, the same coordinates as the box geometry.
    // QRect::bottom() is the last row inside the box, hence the extra 1: with a button top at 904
    // the box ends at row 893, leaving ten free rows.
    QCOMPARE(box.bottom(), fill->mapTo(&f.window, QPoint(0, 0)).y() - 10 - 1);
    QVERIFY(box.left() >= 0);
}

// The zoom buttons react to pressed(), not clicked(), and never stay checked. Zoom Out comes
// first, so the first button has to raise zoomOutRequest. Calling setTool() on this pop-up leaves
// the selection at T_NONE.
void TstCustomToolDialog::magnifierHasTwoZoomButtons()
{
    PopupFixture<ModernDialogMagnifier> f;
    QCOMPARE(f.dialog->buttons().size(), 2);
    QCOMPARE(f.dialog->buttons().first()->text(), QStringLiteral("Zoom Out"));
    QSignalSpy in(f.dialog, &CustomToolDialog::zoomInRequest);
    QSignalSpy out(f.dialog, &CustomToolDialog::zoomOutRequest);
    emit f.dialog->buttons().first()->pressed();
    emit f.dialog->buttons().last()->pressed();
    QCOMPARE(out.count(), 1);
    QCOMPARE(in.count(), 1);
    QVERIFY(!f.dialog->buttons().first()->isChecked());
    f.dialog->setTool();
    QCOMPARE(f.tools.currentTool(), ToolSelection::T_NONE);
}

void TstCustomToolDialog::focusLossCloses_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("staysOpen");
    // The target names are matched in focusLossCloses(). "nothing" matches neither branch there
    // and so stands for a null widget, which is what Qt passes when focus leaves the application.
    QTest::newRow("focus in its own size dialog keeps it open") << "size dialog" << true;
    QTest::newRow("focus leaving the application closes it") << "nothing" << false;
    QTest::newRow("focus in another widget closes it") << "other" << false;
}

void TstCustomToolDialog::focusLossCloses()
{
    QFETCH(QString, target);
    QFETCH(bool, staysOpen);
    PopupFixture<ModernDialogPen> f;
    // Declared after the fixture, so it is destroyed first and has left the window before the
    // window deletes its children.
    QWidget other(&f.window);
    f.window.show();
    f.dialog->show();
    QSignalSpy byFocus(f.dialog, &CustomToolDialog::hiddenByFocusOut);
    QWidget *now = nullptr;
    if (target == "size dialog")
        now = f.dialog->sizeDialog();
    else if (target == "other")
        now = &other;
    // The slot is called by its name with a made-up focus change, so the result does not depend on
    // a window manager granting focus. The name is a string: when the slot is renamed, the
    // compiler will not point here.
    QMetaObject::invokeMethod(f.dialog, "onFocusChanged", Q_ARG(QWidget *, nullptr), Q_ARG(QWidget *, now));
    if (staysOpen) {
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(byFocus.count(), 0);
    } else {
        // The signal must already have been raised when the slot returns; the hiding itself may
        // take longer and is polled.
        QCOMPARE(byFocus.count(), 1);
        QTRY_VERIFY(!f.dialog->isVisible());
    }
}

// Opening the sub-dialogs and closing everything without choosing leaves the tool, its
// parameters and the parameter store as they were, and tells nobody.
void TstCustomToolDialog::closingWithoutPickChangesNothing()
{
    Settings::instance()->setLinedToolColors(false);
    PopupFixture<ModernDialogPen> f;
    f.window.show();
    // setTool() hands the pop-up's tool to the selection without a click. The state to compare
    // with is read after that, and the spies come last, so opening the pop-up is not counted as a
    // change.
    f.dialog->setTool();
    f.dialog->showWidget(false, true);
    QTRY_VERIFY(!f.dialog->isAnimationRunning());
    const ToolSelection::Tools tool = f.tools.currentTool();
    const ToolSelection::ToolParams before = f.tools.currentParams();
    QSignalSpy toolChanges(&f.tools, &ToolSelection::currentToolChanged);
    QSignalSpy paramChanges(&f.tools, &ToolSelection::currentParamsChanged);
    QSignalSpy clicks(f.dialog, &CustomToolDialog::toolClicked);

    emit f.dialog->paramButtonOf(CustomToolDialog::TP_LINE_COLOR)->pressed();
    QTRY_VERIFY(f.dialog->colorBox()->isVisible());
    QTRY_VERIFY(!f.dialog->colorBox()->isAnimationRunning());
    // Closed through hideWidget() with no swatch touched, which is the case under test. The size
    // and transparency dialogs go through the same steps below.
    f.dialog->colorBox()->hideWidget();
    QTRY_VERIFY(!f.dialog->colorBox()->isVisible());
    emit f.dialog->sizeWidget()->iconButton()->clicked();
    QTRY_VERIFY(f.dialog->sizeDialog()->isVisible());
    QTRY_VERIFY(!f.dialog->sizeDialog()->isAnimationRunning());
    f.dialog->sizeDialog()->hideWidget();
    emit f.dialog->transparencyWidget()->iconButton()->clicked();
    QTRY_VERIFY(f.dialog->transparencyDialog()->isVisible());
    QTRY_VERIFY(!f.dialog->transparencyDialog()->isAnimationRunning());
    f.dialog->transparencyDialog()->hideWidget();
    // The pop-up is closed right after its transparency dialog, without waiting in between; both
    // still have to end up hidden.
    f.dialog->hideWidget();
    QTRY_VERIFY(!f.dialog->isVisible());
    QTRY_VERIFY(!f.dialog->transparencyDialog()->isVisible());

    QCOMPARE(toolChanges.count(), 0);
    QCOMPARE(paramChanges.count(), 0);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(f.tools.currentTool(), tool);
    const ToolSelection::ToolParams after = f.tools.currentParams();
    QCOMPARE(after.width, before.width);
    QCOMPARE(after.color, before.color);
    QCOMPARE(after.fillColor, before.fillColor);
    QCOMPARE(f.dialog->getToolParams(tool).color, before.color);
    QVERIFY(!f.dialog->paramButtonOf(CustomToolDialog::TP_LINE_COLOR)->isChecked());
}

// Both pop-ups are built at scale 1.0 and have to take up the new sizes by themselves, including
// multi, which is never shown. The visible one is hidden by the change.
void TstCustomToolDialog::scaleChangeLaysOutAgain()
{
    Settings::instance()->setLinedToolColors(false);
    QWidget window;
    window.resize(1280, 1024);
    ModernDialogPen pen(&window, true);
    ModernDialogMultiTool multi(&window, true);
    window.show();
    pen.show();
    changeScale(1.5);
    QVERIFY(!pen.isVisible());
    // A caption wider than the button widens it, as the kit does for every text.
    for (CustomWidget *button : pen.buttons()) {
        QCOMPARE(button->height(), 75);
        QVERIFY(button->width() >= 109);
    }
    QCOMPARE(pen.buttonOf(ToolSelection::T_PEN_PEN)->size(), QSize(109, 75));
    // Sizes are the unscaled ones times 1.5, so 225 by 75 stands for 150 by 50, and the size
    // dialog's 180 by 360 for 120 by 240.
    QCOMPARE(pen.sizeWidget()->size(), QSize(225, 75));
    QCOMPARE(pen.transparencyWidget()->size(), QSize(225, 75));
    QCOMPARE(pen.sizeDialog()->size(), QSize(180, 360));
    QCOMPARE(pen.transparencyDialog()->size(), QSize(150, 315));
    // Factor 0.6 of the scale: int(400 * 0.9) and int(340 * 0.9) in floating point.
    QCOMPARE(pen.colorBox()->picker()->size(), QSize(int(400 * (0.6 * 1.5)), int(340 * (0.6 * 1.5))));
    QCOMPARE(multi.checkerButton()->size(), QSize(213, 72));
    // int(75 * 0.22), one less for a caption as wide as the button.
    QVERIFY(qAbs(multi.buttons().first()->textPixelSize() - 16) <= 1);
    // After a scale change the strip is given anew, now 90 high, the fixture's 60 times 1.5. The
    // chooser follows it: 50 times 1.5 is 75, so it starts at 725.
    pen.setDialogGeometry(QRect(0, 800, 1280, 90));
    QCOMPARE(pen.magicDialog()->geometry(), QRect(0, 800 - 75, 1280, 75));
    Settings::instance()->setLinedToolColors(true);
    // Changing the setting does not announce itself here, so the signal is raised by hand to make
    // the pop-up switch styles. The strip is then set again to place the colour line.
    emit Settings::instance()->menuColorToolTypeChanged();
    pen.setDialogGeometry(QRect(0, 800, 1280, 90));
    // 35 times 1.5 is 52.5. The top is int(747.5), so 747, and the height is cut to 52; the line
    // thus ends at 799, one pixel short of the strip at 800.
    QCOMPARE(pen.colorLine()->geometry(), QRect(0, int(800 - 35 * 1.5), 1280, 52));
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this .cpp and not in a header.
QTEST_MAIN(TstCustomToolDialog)
#include "tst_customtooldialog.moc"
