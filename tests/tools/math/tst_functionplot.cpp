// The plotter window: the scale slider, what every opening resets, the tools and their picker,
// the colour-dot cursor, the screenshot of the plot area and the keypad it opens.
#include "isolatedfolders.h"

#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "app/settings/settings.h"
#include "tools/math/colorpicker.h"
#include "tools/math/formulablockmode1.h"
#include "tools/math/formulablockmode2.h"
#include "tools/math/formulawidget.h"
#include "tools/math/functionplot.h"
#include "tools/math/functionplotgraphicsview.h"
#include "tools/math/functionplotgrid.h"
#include "widgets/customwidget.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

// Each test function drives one FunctionPlot from the outside, through its public methods or by
// emitting a button's clicked() signal, and then reads the result back from the view, grid,
// picker, keypad or tool bar. Qt Test calls init() and cleanup() around every data row, so no
// window state passes from one row to the next. Most tests call showPlot() first, because opening
// lays the window out over its parent. Settings and Notification are reached through instance()
// and outlive the single test, so checks on them must allow for what earlier tests left.
class TstFunctionPlot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sliderSetsTheScale_data();
    void sliderSetsTheScale();
    void openingCoversTheParentAndResets();
    void toolBarSitsAtTheBottomCentre();
    void toolsCheckTheirButton_data();
    void toolsCheckTheirButton();
    void penAndMarkerOpenThePickerAboveTheBar_data();
    void penAndMarkerOpenThePickerAboveTheBar();
    void cursorDotIsOutlinedAgainstItsColour_data();
    void cursorDotIsOutlinedAgainstItsColour();
    void widthIsSharedColourIsNot();
    void pickerClickChangesThePenAtOnce();
    void pickerHighlightsTheWidthOnlyWhenListed();
    void uiScaleChangeSelectsTheArrow();
    void screenshotHoldsThePlotAreaOnly();
    void formulaButtonOpensTheKeypadInTheMiddle();
    void keypadFormulaBecomesACurve();
    void failingFormulaTellsTheTeacherWhy();
    void closeHidesWindowAndKeypad();

private:
    // Has no parent, so cleanup() must delete it. Its position and size are the base of the
    // expected coordinates in the tests.
    QWidget *m_owner = nullptr;
    // A child of m_owner and deleted with it, so it must never be deleted separately.
    FunctionPlot *m_plot = nullptr;
};

void TstFunctionPlot::initTestCase()
{
    // Runs once, before the first init(), so that the settings are in place when the first
    // FunctionPlot is built.
    initProgramSettings();
}

void TstFunctionPlot::init()
{
    m_owner = new QWidget;
    // The numbers below depend on this rectangle: its middle is (550, 350) inside the window and
    // (590, 380) on the screen.
    m_owner->setGeometry(40, 30, 1100, 700);
    m_owner->show();
    m_plot = new FunctionPlot(m_owner);
}

void TstFunctionPlot::cleanup()
{
    // Takes the plot along as its child. init() gives both pointers new objects before the next
    // row runs.
    delete m_owner;
    m_owner = nullptr;
}

// All three rows fit 500 / (1 + value² / 800): 80 gives 500 / 9 = 55.56, 100 gives 500 / 13.5 =
// 37.04 and 1 gives 500 / 1.00125 = 499.38.
void TstFunctionPlot::sliderSetsTheScale_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("scale");
    QTest::newRow("at the bottom it zooms in most") << 1 << 499.38;
    QTest::newRow("the default") << 80 << 55.56;
    QTest::newRow("at the top it zooms out most") << 100 << 37.04;
}

void TstFunctionPlot::sliderSetsTheScale()
{
    QFETCH(int, value);
    QFETCH(double, scale);
    m_plot->showPlot();
    // QSlider sends no valueChanged when it is set to the value it already has. Starting from
    // another value, 79 for the row of 80 and 80 otherwise, makes the next call a real change.
    m_plot->scaleSlider()->setValue(value == 80 ? 79 : 80);
    m_plot->scaleSlider()->setValue(value);
    QCOMPARE(m_plot->sliderValue(), double(value));
    // The table holds two decimals, so the scale is rounded the same way: 499.376 becomes 49938 /
    // 100 = 499.38.
    QCOMPARE(qRound(m_plot->scale() * 100) / 100.0, scale);
    // The view and the grid each report a scale of their own. If one of them missed the slider's
    // change, curves and grid would no longer fit each other.
    QCOMPARE(m_plot->view()->plotScale(), m_plot->scale());
    QCOMPARE(m_plot->view()->grid()->plotScale(), m_plot->scale());
}

void TstFunctionPlot::openingCoversTheParentAndResets()
{
    // These values hold from construction on, before the first opening.
    QCOMPARE(m_plot->sliderValue(), 80.0);
    QCOMPARE(m_plot->scaleSlider()->value(), 80);
    QVERIFY(m_plot->isHidden());
    m_plot->showPlot();
    QVERIFY(m_plot->isVisible());
    QCOMPARE(m_plot->geometry(), m_owner->geometry());
    QCOMPARE(m_plot->view()->geometry(), QRect(QPoint(0, 0), m_owner->size()));
    QCOMPARE(m_plot->view()->grid()->scene(), m_plot->view()->scene());
    // The grid's coordinates have their origin in the middle of the view, so 1100 x 700 reaches
    // from -550 to 550 and from -350 to 350.
    QCOMPARE(m_plot->view()->grid()->boundingRect(), QRectF(-550, -350, 1100, 700));

    // From here the scale, the curves, the tool and the pen all differ from their defaults, so the
    // second opening shows which of them it resets.
    m_plot->scaleSlider()->setValue(20);
    m_plot->view()->createPlot(QStringLiteral("sin(x)"));
    m_plot->selectPen();
    m_plot->setPen(2, 8);
    m_plot->hide();
    // Resized while the plot is hidden: the new size can only be picked up by the next showPlot(),
    // which must give the grid -450 to 450 and -300 to 300.
    m_owner->resize(900, 600);
    m_plot->showPlot();
    QCOMPARE(m_plot->scaleSlider()->value(), 80);
    QCOMPARE(m_plot->sliderValue(), 80.0);
    QCOMPARE(qRound(m_plot->view()->plotScale() * 100), 5556);
    QVERIFY(m_plot->view()->plots().isEmpty());
    QCOMPARE(m_plot->view()->grid()->boundingRect(), QRectF(-450, -300, 900, 600));
    // The tool, its colour and the width carry over.
    QCOMPARE(m_plot->currentTool(), int(FunctionPlot::PenTool));
    QCOMPARE(m_plot->toolColor(FunctionPlot::PenTool), QColor(Qt::red));
    QCOMPARE(m_plot->penWidth(), 8.0);
}

void TstFunctionPlot::toolBarSitsAtTheBottomCentre()
{
    m_plot->showPlot();
    QWidget *bar = m_plot->toolBar();
    QCOMPARE(bar->size(), QSize(594, 70));
    // With the 1100 x 700 parent this is (253, 630): equal space left and right, and the bar's
    // lower edge on the window's.
    QCOMPARE(bar->pos(), QPoint((1100 - 594) / 2, 700 - 70));
    QCOMPARE(m_plot->scaleSlider()->geometry().topLeft(), QPoint(10, 20));
    QCOMPARE(m_plot->scaleSlider()->height(), 261);
    for (const char *name : {"arrowButton", "penButton", "markerButton", "eraserButton", "clearButton",
                             "formulaButton", "screenshotButton", "closeButton"}) {
        CustomWidget *button = m_plot->button(QLatin1String(name));
        QVERIFY2(button, name);
        QCOMPARE(button->size(), QSize(60, 60));
        QVERIFY2(bar->rect().contains(button->geometry()), name);
    }
}

void TstFunctionPlot::toolsCheckTheirButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tool");
    QTest::newRow("the arrow pans") << "arrowButton" << int(FunctionPlot::ArrowTool);
    QTest::newRow("the pen draws") << "penButton" << int(FunctionPlot::PenTool);
    QTest::newRow("the marker highlights") << "markerButton" << int(FunctionPlot::MarkerTool);
    QTest::newRow("the eraser cuts") << "eraserButton" << int(FunctionPlot::EraserTool);
}

void TstFunctionPlot::toolsCheckTheirButton()
{
    QFETCH(QString, button);
    QFETCH(int, tool);
    m_plot->showPlot();
    QCOMPARE(m_plot->currentTool(), int(FunctionPlot::ArrowTool));
    QVERIFY(m_plot->button(QStringLiteral("arrowButton"))->isChecked());
    // Leaves the arrow first, so that the arrow's row has something to change. In the eraser's row
    // the click hits the tool already chosen, which must stay checked.
    m_plot->selectEraser();
    // Emitting the signal runs the connected slots directly, without depending on mouse position
    // or window focus.
    emit m_plot->button(button)->clicked();
    QCOMPARE(m_plot->currentTool(), tool);
    for (const QString &name : {QStringLiteral("arrowButton"), QStringLiteral("penButton"),
                                QStringLiteral("markerButton"), QStringLiteral("eraserButton")})
        QCOMPARE(m_plot->button(name)->isChecked(), name == button);
    if (tool == FunctionPlot::EraserTool) {
        // The eraser's picture, from its top-left corner.
        const QCursor cursor = m_plot->view()->cursor();
        QCOMPARE(cursor.pixmap().size(), QSize(50, 50));
        QCOMPARE(cursor.hotSpot(), QPoint(0, 0));
    } else if (tool == FunctionPlot::ArrowTool) {
        QCOMPARE(m_plot->view()->cursor().shape(), Qt::ArrowCursor);
    }
}

void TstFunctionPlot::penAndMarkerOpenThePickerAboveTheBar_data()
{
    QTest::addColumn<bool>("marker");
    QTest::newRow("for the pen") << false;
    QTest::newRow("for the marker") << true;
}

void TstFunctionPlot::penAndMarkerOpenThePickerAboveTheBar()
{
    QFETCH(bool, marker);
    m_plot->showPlot();
    ColorPicker *picker = m_plot->colorPicker();
    QVERIFY(picker->isHidden());
    if (marker)
        m_plot->selectMarker();
    else
        m_plot->selectPen();
    QVERIFY(picker->isVisible());
    const QRect bar = m_plot->toolBar()->geometry();
    // For this window the picker lies at (253, 520), as wide as the bar and touching its upper
    // edge.
    QCOMPARE(picker->geometry(), QRect(bar.x(), bar.y() - 110, bar.width(), 110));
    // Both rows expect the same start: colour index 1 and width 4, for the pen as for the marker.
    QCOMPARE(picker->colorIndex(), 1);
    QCOMPARE(picker->penWidth(), 4.0);
    // A press anywhere on the plot hides it.
    QTest::mousePress(m_plot->view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    // The press goes to the viewport because that is the widget of a QGraphicsView which receives
    // the mouse.
    QVERIFY(picker->isHidden());
    // Choosing the arrow must not bring the picker back.
    m_plot->selectArrow();
    QVERIFY(picker->isHidden());
}

void TstFunctionPlot::cursorDotIsOutlinedAgainstItsColour_data()
{
    QTest::addColumn<int>("colorIndex");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("outline");
    QTest::newRow("black is outlined in white") << 1 << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("red is outlined in black") << 2 << QColor(Qt::red) << QColor(Qt::black);
    QTest::newRow("white is outlined in black") << 0 << QColor(Qt::white) << QColor(Qt::black);
}

void TstFunctionPlot::cursorDotIsOutlinedAgainstItsColour()
{
    QFETCH(int, colorIndex);
    QFETCH(QColor, fill);
    QFETCH(QColor, outline);
    m_plot->showPlot();
    m_plot->selectPen();
    // The width is also the dot's diameter: 20 gives a 20 x 20 picture with the hot spot in its
    // centre, so strokes start under the middle of the dot.
    m_plot->setPen(colorIndex, 20);
    const QCursor cursor = m_plot->view()->cursor();
    const QImage dot = cursor.pixmap().toImage();
    QCOMPARE(dot.size(), QSize(20, 20));
    QCOMPARE(cursor.hotSpot(), QPoint(10, 10));
    QCOMPARE(dot.pixelColor(10, 10), fill);
    // The middle of the top row lies on the circle's rim, while the corner checked next lies
    // outside the circle and must be transparent.
    QCOMPARE(dot.pixelColor(10, 0), outline);
    QCOMPARE(dot.pixelColor(0, 0).alpha(), 0);
}

void TstFunctionPlot::widthIsSharedColourIsNot()
{
    m_plot->showPlot();
    m_plot->selectMarker();
    m_plot->setPen(4, 16);
    QCOMPARE(m_plot->penWidth(), 16.0);
    // Index 4 is this green. The pen keeps its own black, and the eraser has no colour, which
    // shows as an invalid QColor.
    QCOMPARE(m_plot->toolColor(FunctionPlot::MarkerTool), QColor("#33cc33"));
    QCOMPARE(m_plot->toolColor(FunctionPlot::PenTool), QColor(Qt::black));
    QVERIFY(!m_plot->toolColor(FunctionPlot::EraserTool).isValid());
    m_plot->selectPen();
    // Choosing the pen loads the picker with the pen's own colour but with the width just set for
    // the marker.
    QCOMPARE(m_plot->colorPicker()->colorIndex(), 1);
    QCOMPARE(m_plot->colorPicker()->penWidth(), 16.0);
}

void TstFunctionPlot::pickerClickChangesThePenAtOnce()
{
    m_plot->showPlot();
    m_plot->selectPen();
    ColorPicker *picker = m_plot->colorPicker();
    QSignalSpy changed(picker, &ColorPicker::penChanged);
    emit picker->colorButton(6)->clicked();
    // One click sends one signal that carries both values, colour index and width. A colour click
    // therefore passes on the current width, here 4.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 6);
    QCOMPARE(changed.at(0).at(1).toReal(), 4.0);
    QCOMPARE(m_plot->toolColor(FunctionPlot::PenTool), QColor("#9900ff"));
    emit picker->sizeButton(7)->clicked();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(1).toReal(), 20.0);
    QCOMPARE(m_plot->penWidth(), 20.0);
    // The index of a size button is the position in this list: button 7 stands for 20, button 5
    // for 12.
    QCOMPARE(picker->sizes(), QList<int>({1, 2, 4, 8, 10, 12, 16, 20}));
}

void TstFunctionPlot::pickerHighlightsTheWidthOnlyWhenListed()
{
    ColorPicker *picker = m_plot->colorPicker();
    picker->setSelection(3, 12);
    QCOMPARE(picker->colorIndex(), 3);
    QCOMPARE(picker->penWidth(), 12.0);
    QCOMPARE(picker->highlightedSize(), picker->sizeButton(5));
    QCOMPARE(picker->highlightedColor(), picker->colorButton(3));
    picker->setSelection(0, 7);
    // 7 is not among the sizes, so no size button is highlighted, and the highlight on 12 from the
    // call before must be gone. The colour is highlighted all the same.
    QCOMPARE(picker->highlightedSize(), nullptr);
    QCOMPARE(picker->highlightedColor(), picker->colorButton(0));
}

void TstFunctionPlot::uiScaleChangeSelectsTheArrow()
{
    m_plot->showPlot();
    m_plot->selectPen();
    QVERIFY(m_plot->colorPicker()->isVisible());
    // A ratio of 1.0 keeps the bar at 594 x 70 after the update, so its size can be checked
    // against the same numbers.
    Settings::instance()->setScaleRatio(1.0);
    emit Settings::instance()->scaleUpdateRequest();
    QCOMPARE(m_plot->currentTool(), int(FunctionPlot::ArrowTool));
    QVERIFY(m_plot->colorPicker()->isHidden());
    QCOMPARE(m_plot->toolBar()->size(), QSize(594, 70));
}

void TstFunctionPlot::screenshotHoldsThePlotAreaOnly()
{
    m_plot->showPlot();
    m_plot->selectPen();
    QSignalSpy images(m_plot, &FunctionPlot::createImage);
    QPixmap taken;
    // The signal hands the pixmap over by reference. The slot runs during the emit below, so the
    // copy in taken is ready as soon as that returns.
    connect(m_plot, &FunctionPlot::createImage, this, [&](QPixmap &image) { taken = image; });
    emit m_plot->button(QStringLiteral("screenshotButton"))->clicked();
    QCOMPARE(images.count(), 1);
    // The open picker must be put away for the picture, while the plot window itself is still
    // showing afterwards.
    QVERIFY(m_plot->colorPicker()->isHidden());
    QVERIFY(m_plot->isVisible());
    QCOMPARE(taken.size(), m_plot->view()->size());
    const QImage picture = taken.toImage();
    // No tool bar at the bottom centre, no slider at the left: the plot's own background.
    // Points clear of the axes, the grid lines and the labels.
    const QPoint underBar = m_plot->toolBar()->geometry().center() + QPoint(30, 0);
    // The point is (579, 664). The bar's own centre at x = 549 would lie next to the vertical axis
    // at 550, hence the 30 pixels to the right.
    QVERIFY(m_plot->toolBar()->geometry().contains(underBar));
    QVERIFY(picture.pixelColor(underBar) != QColor(30, 32, 37));
    // The second point, (779, 664), is also within the bar's width, so equal colours there mean
    // plain background in both places.
    QCOMPARE(picture.pixelColor(underBar), picture.pixelColor(underBar.x() + 200, underBar.y()));
    const QPoint underSlider = m_plot->scaleSlider()->geometry().center();
    QCOMPARE(picture.pixelColor(underSlider), picture.pixelColor(underBar));
    // The red origin dot in the middle.
    const QColor origin = picture.pixelColor(550, 350);
    // Limits instead of an exact red leave room for smoothed edges of the dot.
    QVERIFY2(origin.red() > 200 && origin.green() < 60, qPrintable(origin.name()));
}

void TstFunctionPlot::formulaButtonOpensTheKeypadInTheMiddle()
{
    m_plot->showPlot();
    FormulaWidget *keypad = m_plot->keypad();
    QVERIFY(keypad->isHidden());
    // Text and mode are changed before opening, so the checks below show that the button sets up
    // the keypad anew each time.
    keypad->addFormulaElement(QStringLiteral("cos("));
    keypad->setMode(false);
    emit m_plot->button(QStringLiteral("formulaButton"))->clicked();
    QVERIFY(keypad->isVisible());
    QCOMPARE(keypad->formula(), QString());
    QVERIFY(keypad->functionBlock()->isVisibleTo(keypad));
    QVERIFY(!keypad->presetBlock()->isVisibleTo(keypad));
    QCOMPARE(keypad->size(), QSize(1000, 480));
    // The keypad is placed in screen coordinates: the owner's corner plus half its size minus half
    // the keypad's gives (90, 140).
    QCOMPARE(keypad->pos(), QPoint(40 + 550 - 500, 30 + 350 - 240));
}

void TstFunctionPlot::keypadFormulaBecomesACurve()
{
    m_plot->showPlot();
    // Has to come before the formula is entered, since opening the keypad empties it.
    m_plot->createFormula();
    FormulaWidget *keypad = m_plot->keypad();
    keypad->addFormulaElement(QStringLiteral("sin(x)"));
    keypad->applyFormula();
    QVERIFY(keypad->isHidden());
    // The curve is expected as soon as applyFormula() returns, without waiting for the event loop.
    QCOMPARE(m_plot->view()->plots().size(), 1);
}

void TstFunctionPlot::failingFormulaTellsTheTeacherWhy()
{
    m_plot->showPlot();
    // Popups of earlier tests may still be open, so the test counts from here instead of from
    // zero.
    const int shown = Notification::instance()->popups().size();
    m_plot->view()->createPlot(QStringLiteral("x;}while(1){"));
    // The notice may arrive later through the event loop, so this retries until the count fits or
    // the time runs out.
    QTRY_COMPARE(Notification::instance()->popups().size(), shown + 1);
    NotificationWidget *popup = Notification::instance()->popups().last();
    // The reason, short enough for the notice's two lines.
    QCOMPARE(popup->message(), QStringLiteral("\";\" is not part of a formula of x."));
    m_plot->view()->createPlot(QStringLiteral("2x"));
    // Expects two more than at the start, so the first notice must still be open when the second
    // one appears.
    QTRY_COMPARE(Notification::instance()->popups().size(), shown + 2);
    const QString syntax = Notification::instance()->popups().last()->message();
    QCOMPARE(syntax, QStringLiteral("Write 2*x, not 2x, and close brackets."));
    // Neither of the two rejected formulas may leave a curve behind.
    QVERIFY(m_plot->view()->plots().isEmpty());
}

void TstFunctionPlot::closeHidesWindowAndKeypad()
{
    m_plot->showPlot();
    m_plot->createFormula();
    QVERIFY(m_plot->keypad()->isVisible());
    // The keypad was opened from the plot and is still up, so closing the plot has to hide it too.
    emit m_plot->button(QStringLiteral("closeButton"))->clicked();
    QVERIFY(m_plot->isHidden());
    QVERIFY(m_plot->keypad()->isHidden());
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstFunctionPlot)
#include "tst_functionplot.moc"
