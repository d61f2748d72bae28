// The plotter's view: formulas become curves sampled 5 px apart at (px, −cy − f((cx + px)/S)·S),
// failing ones draw nothing and say why, and the pen, marker, eraser and pan act on the strokes.
#include "boardfixture.h"
#include "isolatedfolders.h"

#include "tools/math/functionplot.h"
#include "tools/math/functionplotdata.h"
#include "tools/math/functionplotgraphicsview.h"
#include "tools/math/functionplotgrid.h"
#include "tools/math/functionplotpath.h"
#include "tools/math/scriptwatchdog.h"

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

// QTest handles column values through their meta type, so addColumn() and QFETCH need this
// declaration, which must stand outside any namespace.
Q_DECLARE_METATYPE(std::function<double(double)>)

namespace {
// Half the width, 490, is a multiple of 5, so stepping 5 px from the left edge hits px = 0
// exactly. The logarithm and near-origin tests rest on that.
constexpr int ViewWidth = 980;
constexpr int ViewHeight = 520;
// The default scale: 500/(0.00125·80² + 1).
const double DefaultScale = 500.0 / 9.0;

// The curve's points, in the order the path joins them.
QVector<QPointF> pointsOf(const FunctionPlotPath *curve)
{
    QVector<QPointF> points;
    const QPainterPath path = curve->path();
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

// Where the curve of f lies for the sample px at scale S and pan (cx, cy).
QPointF expectedPoint(const std::function<double(double)> &f, double px, double S = DefaultScale,
                      QPointF pan = QPointF())
{
    // Scene y grows downwards, hence the minus signs. With f(x) = 2x, px = 5 and pan (20, −30), y
    // = 30 − 2·25 = −20: the scale cancels for a line through the origin, but not for a sine.
    return QPointF(px, -pan.y() - f((pan.x() + px) / S) * S);
}

// The tolerance is absolute, in pixels, so coordinates at zero compare like the others. A NaN in
// either point makes the result false.
bool near(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}
} // namespace

// Each test drives a new plotter through createPlot(), tool selection or mouse events, then reads
// the resulting scene items back. Slots ending in _data supply the rows for the test of the same
// name.
class TstFunctionPlotView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sineIsSampledAcrossTheView();
    void sineCrossesZeroAtTheHalfTurnMarks();
    void formulasPlotTheirFunction_data();
    void formulasPlotTheirFunction();
    void logarithmStartsAtTheFirstPositiveSample();
    void implicitProductsPlotNothing_data();
    void implicitProductsPlotNothing();
    void aFailingFormulaLeavesEarlierCurves();
    void eachCurveKeepsItsOwnFunction();
    void hostileFormulasPlotNothingAndSayWhy_data();
    void hostileFormulasPlotNothingAndSayWhy();
    void manyHostileFormulasAtOnceLeaveTheViewWorking();
    void watchdogStopsARunawayScript_data();
    void watchdogStopsARunawayScript();
    void panMovesCurvesAndStrokesTogether();
    void scaleChangeReshapesCurvesButNotStrokes();
    void penAndMarkerDrawStrokes_data();
    void penAndMarkerDrawStrokes();
    void eraserCutsAStrokeInTwo();
    void eraserLeavesCurvesAlone();
    void clearingKeepsOnlyTheGrid();

private:
    void createWindow();
    QPoint toViewport(const QPointF &scenePoint) const;
    FunctionPlotPath *drawStroke(int tool, const QPointF &from, const QPointF &to);

    QWidget *m_owner = nullptr;
    FunctionPlot *m_plot = nullptr;
    FunctionPlotGraphicsView *m_view = nullptr;
};

void TstFunctionPlotView::initTestCase()
{
    initProgramSettings();
}

// QTest calls this before each test function and again for each data row, so a row sees no curve,
// stroke or scale left by the one before.
void TstFunctionPlotView::init()
{
    m_owner = new QWidget;
    // Sized before the plotter is made and shown. The comparison at the end of init() stops a test
    // whose view has another size, since expected coordinates are computed from it.
    m_owner->setGeometry(0, 0, ViewWidth, ViewHeight);
    m_owner->show();
    m_plot = new FunctionPlot(m_owner);
    m_plot->showPlot();
    m_view = m_plot->view();
    QCOMPARE(m_view->size(), QSize(ViewWidth, ViewHeight));
}

void TstFunctionPlotView::cleanup()
{
    delete m_owner;
    m_owner = nullptr;
}

QPoint TstFunctionPlotView::toViewport(const QPointF &scenePoint) const
{
    return m_view->mapFromScene(scenePoint);
}

// Plays a complete drag and returns the stroke it made, or null unless the list grew by exactly
// one, so callers check the pointer first. A tool other than pen or marker leaves the current
// selection as it is.
FunctionPlotPath *TstFunctionPlotView::drawStroke(int tool, const QPointF &from, const QPointF &to)
{
    if (tool == FunctionPlot::PenTool)
        m_plot->selectPen();
    else if (tool == FunctionPlot::MarkerTool)
        m_plot->selectMarker();
    const int before = m_view->strokes().size();
    QWidget *viewport = m_view->viewport();
    BoardFixture::press(viewport, toViewport(from));
    for (int step = 1; step <= 4; ++step)
        BoardFixture::move(viewport, toViewport(from + (to - from) * step / 4.0));
    BoardFixture::release(viewport, toViewport(to));
    return m_view->strokes().size() == before + 1 ? m_view->strokes().last() : nullptr;
}

void TstFunctionPlotView::sineIsSampledAcrossTheView()
{
    m_view->createPlot(QStringLiteral("sin(x)"));
    QCOMPARE(m_view->plots().size(), 1);
    FunctionPlotPath *curve = m_view->plots().first()->curve();
    QCOMPARE(curve->scene(), m_view->scene());
    const QVector<QPointF> points = pointsOf(curve);
    // From −W/2 while below W/2 + 5, 5 px apart: W/5 + 2 samples.
    QCOMPARE(points.size(), ViewWidth / 5 + 2);
    // i = 0 stands for px = −490 and i = 197 for px = 495, one step beyond the right edge, so the
    // curve runs out of the view instead of stopping short.
    for (int i = 0; i < points.size(); ++i) {
        const QPointF expected =
            expectedPoint([](double x) { return std::sin(x); }, -ViewWidth / 2.0 + 5 * i);
        QVERIFY2(near(points.at(i), expected), qPrintable(QString::number(i)));
    }
    QCOMPARE(curve->color(), QColor(Qt::black));
    QCOMPARE(curve->width(), 2.0);
    QCOMPARE(curve->opacity(), 1.0);
}

void TstFunctionPlotView::sineCrossesZeroAtTheHalfTurnMarks()
{
    m_view->createPlot(QStringLiteral("sin(x)"));
    const QVector<QPointF> points = pointsOf(m_view->plots().first()->curve());
    QVector<double> crossings;
    for (int i = 1; i < points.size(); ++i) {
        // A sample at exactly 0 counts as not negative, so passing through it gives one sign
        // change, not two. The right-hand sample is recorded, at most 5 px past the true zero.
        if ((points.at(i - 1).y() < 0) != (points.at(i).y() < 0))
            crossings.append(points.at(i).x());
    }
    // The 180° mark stands at S·π − 1 (86.3 px per quarter turn); the crossing is the sample
    // right of it.
    const QVector<PlotGridMarks::Mark> marks =
        PlotGridMarks::marks(DefaultScale * M_PI / 2, 0, ViewWidth / 2.0);
    int matched = 0;
    for (const PlotGridMarks::Mark &mark : marks) {
        // Odd indices are 90°, 270° and so on, where the sine peaks instead of crossing. 540°
        // would lie at about 523.6 px, past the half width of 490.
        if (mark.index % 2 != 0 || std::abs(mark.position) >= ViewWidth / 2.0)
            continue;
        // At 180°: 173.53 + 1 = 174.53. The sample at 170 is still before the zero and 175 is the
        // first beyond it, 0.47 px further, so it matches.
        const double exact = mark.position + 1;
        bool found = false;
        for (double crossing : crossings)
            found = found || (crossing >= exact && crossing - exact < 5);
        QVERIFY2(found, qPrintable(QString::number(mark.index * 90)));
        ++matched;
    }
    // 180° and 360° on both sides of the origin fit a 980 px view.
    QCOMPARE(matched, 4);
}

void TstFunctionPlotView::formulasPlotTheirFunction_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<std::function<double(double)>>("function");
    using F = std::function<double(double)>;
    // F() turns each lambda into the column's type: QTest matches a row's values to the columns by
    // exact type, and a lambda has a type of its own.
    QTest::newRow("a product with an asterisk") << "2*x" << F([](double x) { return 2 * x; });
    QTest::newRow("twice pi") << "2*pi" << F([](double) { return 2 * M_PI; });
    QTest::newRow("the cotangent is the reciprocal of tan")
        << "cot(x)" << F([](double x) { return 1 / std::tan(x); });
    QTest::newRow("the secant is the reciprocal of cos")
        << "sec(x)" << F([](double x) { return 1 / std::cos(x); });
    QTest::newRow("the cosecant is the reciprocal of sin")
        << "csc(x)" << F([](double x) { return 1 / std::sin(x); });
    QTest::newRow("the inverse tangent") << "arctan(x)" << F([](double x) { return std::atan(x); });
    // At x = −1 this gives π/2 + π/4 = 3π/4. The other common definition, atan(1/x), would give
    // −π/4 there and jump at x = 0.
    QTest::newRow("the inverse cotangent, between 0 and pi")
        << "arccot(x)" << F([](double x) { return M_PI / 2 - std::atan(x); });
    QTest::newRow("a power of x") << "pow(x,2)" << F([](double x) { return x * x; });
    QTest::newRow("a power of a base") << "pow(2,x)" << F([](double x) { return std::pow(2, x); });
    QTest::newRow("spaces are ignored") << " x + 1 " << F([](double x) { return x + 1; });
}

// Checked near the origin, where every one of these is finite and within the view.
void TstFunctionPlotView::formulasPlotTheirFunction()
{
    QFETCH(QString, formula);
    QFETCH(std::function<double(double)>, function);
    QSignalSpy failed(m_view, &FunctionPlotGraphicsView::plotCreationError);
    m_view->createPlot(formula);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(m_view->plots().size(), 1);
    const QVector<QPointF> points = pointsOf(m_view->plots().first()->curve());
    int checked = 0;
    for (const QPointF &point : points) {
        // Leaves px = ±5, ±10, ±15 and ±20, the 8 samples counted below. px = 0 is left out
        // because cot and csc divide by zero there. The largest |x| is 20/55.56 = 0.36, far from
        // the poles of sec at ±π/2.
        if (std::abs(point.x()) > 20 || point.x() == 0)
            continue;
        QVERIFY2(near(point, expectedPoint(function, point.x())), qPrintable(QString::number(point.x())));
        ++checked;
    }
    QCOMPARE(checked, 8);
}

void TstFunctionPlotView::logarithmStartsAtTheFirstPositiveSample()
{
    m_view->createPlot(QStringLiteral("log(2,x)"));
    QCOMPARE(m_view->plots().size(), 1);
    const QVector<QPointF> points = pointsOf(m_view->plots().first()->curve());
    QVERIFY(!points.isEmpty());
    // px = 0 gives log(0): no point; left of the axis no value is a number.
    QCOMPARE(points.first().x(), 5.0);
    // (490 + 5) / 5 = 99 samples, from px = 5 to px = 495. The exact count shows that nothing at
    // or left of the axis became a point.
    QCOMPARE(points.size(), (ViewWidth / 2 + 5) / 5);
    const auto log2 = [](double x) { return std::log2(x); };
    for (const QPointF &point : points)
        QVERIFY(near(point, expectedPoint(log2, point.x())));
    // log2 of 2 is 1 at x = 2, whichever sample lies nearest.
    QVERIFY(near(expectedPoint(log2, 2 * DefaultScale), QPointF(2 * DefaultScale, -DefaultScale)));
}

void TstFunctionPlotView::implicitProductsPlotNothing_data()
{
    QTest::addColumn<QString>("formula");
    QTest::newRow("a number before x") << "2x";
    QTest::newRow("a number before pi") << "2pi";
    QTest::newRow("an unclosed bracket") << "sin(x";
}

void TstFunctionPlotView::implicitProductsPlotNothing()
{
    QFETCH(QString, formula);
    QSignalSpy failed(m_view, &FunctionPlotGraphicsView::plotCreationError);
    // A rejected formula must leave no half-made item in the scene, which an empty plots() list
    // alone would not show.
    const int items = m_view->scene()->items().size();
    m_view->createPlot(formula);
    QCOMPARE(failed.count(), 1);
    QVERIFY(m_view->plots().isEmpty());
    QCOMPARE(m_view->scene()->items().size(), items);
    // The teacher is told to write the product out.
    QVERIFY2(m_view->lastError().contains(QLatin1String("*")), qPrintable(m_view->lastError()));
}

void TstFunctionPlotView::aFailingFormulaLeavesEarlierCurves()
{
    m_view->createPlot(QStringLiteral("sin(x)"));
    m_view->createPlot(QStringLiteral("cos(x)"));
    QCOMPARE(m_view->plots().size(), 2);
    // A copy of the pointers: comparing it later shows that the same objects remain in the same
    // order, not merely the same number.
    const QVector<FunctionPlotData *> plots = m_view->plots();
    m_view->createPlot(QStringLiteral("(x"));
    QCOMPARE(m_view->plots(), plots);
    for (FunctionPlotData *plot : plots) {
        QCOMPARE(plot->curve()->scene(), m_view->scene());
        QVERIFY(!plot->curve()->path().isEmpty());
    }
}

void TstFunctionPlotView::eachCurveKeepsItsOwnFunction()
{
    m_view->createPlot(QStringLiteral("sin(x)"));
    m_view->createPlot(QStringLiteral("2*x"));
    // A scale change samples both again, each with its own function.
    m_plot->setScale(100);
    // The default scale's formula at slider value 100: 0.00125 · 10000 + 1 = 13.5, so S is about
    // 37.04 px per unit.
    const double S = 500.0 / (0.00125 * 100 * 100 + 1);
    QCOMPARE(m_view->plotScale(), S);
    const QVector<QPointF> sine = pointsOf(m_view->plots().at(0)->curve());
    const QVector<QPointF> line = pointsOf(m_view->plots().at(1)->curve());
    // Sample 10 is px = −440, where the line lies at y = 880 while the sine stays within ±37.04,
    // so a curve sampled with the other one's function could not pass.
    QVERIFY(near(sine.at(10), expectedPoint([](double x) { return std::sin(x); }, sine.at(10).x(), S)));
    QVERIFY(near(line.at(10), expectedPoint([](double x) { return 2 * x; }, line.at(10).x(), S)));
}

void TstFunctionPlotView::hostileFormulasPlotNothingAndSayWhy_data()
{
    QTest::addColumn<QString>("formula");
    QTest::newRow("a loop after a closed body") << "x;}while(1){";
    QTest::newRow("a loop in a function expression") << "(function(){for(;;){}})()";
    QTest::newRow("a call to a name not listed") << "sqrt(x)";
    QTest::newRow("a call to a global function") << "eval(x)";
    QTest::newRow("an assignment to the function") << "f=0";
    QTest::newRow("an assignment to x") << "x=1";
    // The nested repeats can split a run of ones in exponentially many ways, and a match that
    // lacks the x would try them before failing.
    QTest::newRow("a regular expression") << "/(1+1+)+x/(111111111111111111111)";
    QTest::newRow("a comment that hides the end of the body") << "x//";
    QTest::newRow("an oversized formula") << QString(100000, QLatin1Char('1'));
    QTest::newRow("an empty formula") << "";
}

// Each plots nothing, says why, and returns at once: a timer queued meanwhile fires.
void TstFunctionPlotView::hostileFormulasPlotNothingAndSayWhy()
{
    QFETCH(QString, formula);
    // A valid curve put there first: the count of 1 afterwards means that the rejected formula
    // neither added a curve nor removed this one.
    m_view->createPlot(QStringLiteral("sin(x)"));
    QSignalSpy failed(m_view, &FunctionPlotGraphicsView::plotCreationError);
    bool plotted = false;
    bool answered = false;
    // createPlot() runs from the event loop here. The inner timer is queued after the call
    // returns, so answered becomes true only when the loop goes on turning.
    QTimer::singleShot(0, this, [&] {
        m_view->createPlot(formula);
        plotted = true;
        QTimer::singleShot(0, this, [&] { answered = true; });
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
    QVERIFY(plotted);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(m_view->plots().size(), 1);
    QVERIFY(!m_view->lastError().isEmpty());
    // The engine still works for the next formula.
    m_view->createPlot(QStringLiteral("2*x"));
    QCOMPARE(m_view->plots().size(), 2);
}

void TstFunctionPlotView::manyHostileFormulasAtOnceLeaveTheViewWorking()
{
    QSignalSpy failed(m_view, &FunctionPlotGraphicsView::plotCreationError);
    const QStringList hostile{QStringLiteral("x;}while(1){"), QStringLiteral("sqrt(x)"),
                              QStringLiteral("x=1"), QStringLiteral("2x")};
    // 50 rounds of 4 formulas give the 200 errors awaited below. Queued calls wait until
    // QTRY_COMPARE runs the event loop, so they pile up before the first is handled.
    for (int round = 0; round < 50; ++round) {
        // invokeMethod() finds createPlot by name at run time: after a rename this would still
        // compile, and the wait would end with 0 errors.
        for (const QString &formula : hostile)
            QMetaObject::invokeMethod(m_view, "createPlot", Qt::QueuedConnection, Q_ARG(QString, formula));
    }
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 200, 60000);
    QVERIFY(m_view->plots().isEmpty());
    m_view->createPlot(QStringLiteral("sin(x)"));
    QCOMPARE(m_view->plots().size(), 1);
}

void TstFunctionPlotView::watchdogStopsARunawayScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("asCall");
    // With asCall false, evaluate() itself runs the script; with true, evaluating yields a
    // function that runs away once called. The outer brackets make the function an expression, so
    // evaluate() returns it.
    QTest::newRow("an endless loop evaluated") << "while (true) {}" << false;
    QTest::newRow("a function that never returns, called") << "(function(x) { for (;;) {} })" << true;
    QTest::newRow("endless recursion caught by the engine") << "(function g(x) { return g(x) + 1; })" << true;
}

void TstFunctionPlotView::watchdogStopsARunawayScript()
{
    QFETCH(QString, script);
    QFETCH(bool, asCall);
    ScriptWatchdog *watchdog = m_view->watchdog();
    QScriptEngine *engine = m_view->engine();
    bool timedOut = false;
    QElapsedTimer clock;
    clock.start();
    if (asCall) {
        const QScriptValue function = watchdog->evaluate(script);
        QVERIFY(function.isFunction());
        watchdog->call(function, 1.0, &timedOut);
    } else {
        watchdog->evaluate(script, &timedOut);
    }
    // Stopped by the limit or by the engine's own stack check: either way it ends and fails.
    QVERIFY(timedOut || engine->hasUncaughtException());
    // An exception left by the stopped script is cleared so that it is not mistaken for a failure
    // of the next one.
    engine->clearExceptions();
    QVERIFY(!watchdog->isRunning());
    QCOMPARE(watchdog->evaluate(QStringLiteral("6 * 7")).toInt32(), 42);
}

void TstFunctionPlotView::panMovesCurvesAndStrokesTogether()
{
    m_view->createPlot(QStringLiteral("sin(x)"));
    FunctionPlotPath *stroke = drawStroke(FunctionPlot::PenTool, QPointF(-100, -50), QPointF(100, 50));
    QVERIFY(stroke);
    const QRectF before = stroke->sceneBoundingRect();

    // drawStroke() left the pen selected, and a drag with it would draw instead of pan.
    m_plot->selectArrow();
    // A drag of (30, 20) pans by that much.
    QWidget *viewport = m_view->viewport();
    // The moves are (10, 5) and then (20, 15) more, so adding up positions instead of differences
    // would give (40, 25). The centre offset gets the opposite sign because the content follows
    // the pointer.
    BoardFixture::press(viewport, toViewport(QPointF(0, 0)));
    BoardFixture::move(viewport, toViewport(QPointF(10, 5)));
    BoardFixture::move(viewport, toViewport(QPointF(30, 20)));
    BoardFixture::release(viewport, toViewport(QPointF(30, 20)));
    QCOMPARE(m_view->centerOffset(), QPointF(-30, -20));
    QCOMPARE(stroke->sceneBoundingRect(), before.translated(30, 20));

    // A stroke drawn after the pan stays on what it was drawn over through the next one.
    FunctionPlotPath *second = drawStroke(FunctionPlot::PenTool, QPointF(0, 0), QPointF(40, 0));
    QVERIFY(second);
    const QRectF drawn = second->sceneBoundingRect();
    // The offset becomes −30 + 50 = 20 and −20 − 10 = −30. The first stroke has now moved by (30,
    // 20) + (−50, 10) = (−20, 30), the second by (−50, 10) alone.
    m_view->moveCenterPoint(QPointF(-50, 10));
    QCOMPARE(m_view->centerOffset(), QPointF(20, -30));
    QCOMPARE(second->sceneBoundingRect(), drawn.translated(-50, 10));
    QCOMPARE(stroke->sceneBoundingRect(), before.translated(-20, 30));

    const QVector<QPointF> points = pointsOf(m_view->plots().first()->curve());
    const auto sine = [](double x) { return std::sin(x); };
    // The pan enters the function's argument as well as the height: x = (20 + px)/S and y = 30 −
    // sin(x)·S.
    QVERIFY(near(points.at(7), expectedPoint(sine, points.at(7).x(), DefaultScale, QPointF(20, -30))));
}

void TstFunctionPlotView::scaleChangeReshapesCurvesButNotStrokes()
{
    m_view->createPlot(QStringLiteral("pow(x,2)"));
    FunctionPlotPath *stroke = drawStroke(FunctionPlot::PenTool, QPointF(-60, 0), QPointF(60, 0));
    QVERIFY(stroke);
    const QRectF strokeBefore = stroke->sceneBoundingRect();
    const QRectF curveBefore = m_view->plots().first()->curve()->sceneBoundingRect();
    // S grows from 55.6 to about 499.4. The parabola lies at y = −px²/S, so at px = 490 it goes
    // from about −4322 to −481, while a stroke keeps its pixels.
    m_plot->setScale(1);
    QCOMPARE(m_view->grid()->plotScale(), 500.0 / 1.00125);
    QCOMPARE(stroke->sceneBoundingRect(), strokeBefore);
    QVERIFY(m_view->plots().first()->curve()->sceneBoundingRect() != curveBefore);
}

void TstFunctionPlotView::penAndMarkerDrawStrokes_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("colorIndex");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<qreal>("opacity");
    QTest::newRow("the pen draws opaque strokes")
        << int(FunctionPlot::PenTool) << 2 << qreal(8) << QColor(Qt::red) << qreal(1.0);
    QTest::newRow("the marker draws half-transparent strokes")
        << int(FunctionPlot::MarkerTool) << 4 << qreal(20) << QColor("#33cc33") << qreal(0.5);
}

void TstFunctionPlotView::penAndMarkerDrawStrokes()
{
    QFETCH(int, tool);
    QFETCH(int, colorIndex);
    QFETCH(qreal, width);
    QFETCH(QColor, color);
    QFETCH(qreal, opacity);
    if (tool == FunctionPlot::PenTool)
        m_plot->selectPen();
    else
        m_plot->selectMarker();
    // Set after the tool is selected. drawStroke() then selects the tool again, so colour and
    // width must outlast a repeated selection.
    m_plot->setPen(colorIndex, width);
    FunctionPlotPath *stroke = drawStroke(tool, QPointF(-40, 10), QPointF(40, 10));
    QVERIFY(stroke);
    QCOMPARE(stroke->color(), color);
    QCOMPARE(stroke->width(), width);
    QCOMPARE(stroke->opacity(), opacity);
    QCOMPARE(stroke->scene(), m_view->scene());
    // Grown by the width on every side, so that a thick stroke repaints fully.
    QCOMPARE(stroke->boundingRect(), stroke->path().boundingRect().adjusted(-width, -width, width, width));
    // The press gives the first point and the four moves the others, at x = −20, 0, 20 and 40; the
    // release at the last point adds none.
    QCOMPARE(stroke->path().elementCount(), 5);
    QVERIFY(near(stroke->path().elementAt(0), QPointF(-40, 10)));
    QVERIFY(near(stroke->path().elementAt(4), QPointF(40, 10)));
}

void TstFunctionPlotView::eraserCutsAStrokeInTwo()
{
    m_plot->selectMarker();
    m_plot->setPen(3, 12);
    FunctionPlotPath *stroke = drawStroke(FunctionPlot::MarkerTool, QPointF(-200, 0), QPointF(200, 0));
    QVERIFY(stroke);
    FunctionPlotPath *other = drawStroke(FunctionPlot::MarkerTool, QPointF(-200, 150), QPointF(200, 150));
    QVERIFY(other);
    QCOMPARE(m_view->strokes().size(), 2);

    // The strokes are 12 wide, at y = 0 and y = 150, so a square from −25 to 25 cuts the first at
    // x = −25 and x = 25 and stays clear of the second.
    m_plot->selectEraser();
    // The 50 px square from its top-left corner at the press.
    BoardFixture::press(m_view->viewport(), toViewport(QPointF(-25, -25)));
    BoardFixture::release(m_view->viewport(), toViewport(QPointF(-25, -25)));
    const QVector<FunctionPlotPath *> strokes = m_view->strokes();
    QCOMPARE(strokes.size(), 3);
    // The old stroke may be deleted by now, so its pointer is compared but not dereferenced.
    QVERIFY(!strokes.contains(stroke));
    // List order and stacking order differ here: the pieces come after the untouched stroke in
    // strokes(), yet must lie beneath it in the scene.
    QCOMPARE(strokes.first(), other);
    const QList<QGraphicsItem *> stack = m_view->scene()->items(Qt::AscendingOrder);
    for (FunctionPlotPath *piece : {strokes.at(1), strokes.at(2)}) {
        QCOMPARE(piece->color(), QColor("#003399"));
        QCOMPARE(piece->width(), 12.0);
        QCOMPARE(piece->opacity(), 0.5);
        // Stacked where the old stroke was: below the later one.
        QVERIFY(stack.indexOf(piece) < stack.indexOf(other));
        const QRectF bounds = piece->path().boundingRect();
        QVERIFY(bounds.right() <= -25 + 1e-6 || bounds.left() >= 25 - 1e-6);
    }
}

void TstFunctionPlotView::eraserLeavesCurvesAlone()
{
    // The curve is the diagonal through (−5, 5), (0, 0) and (5, −5), inside the eraser's square,
    // so an eraser that touched curves would change the path.
    m_view->createPlot(QStringLiteral("x"));
    const QPainterPath curve = m_view->plots().first()->curve()->path();
    m_plot->selectEraser();
    BoardFixture::press(m_view->viewport(), toViewport(QPointF(-25, -25)));
    BoardFixture::move(m_view->viewport(), toViewport(QPointF(0, 0)));
    BoardFixture::release(m_view->viewport(), toViewport(QPointF(0, 0)));
    QCOMPARE(m_view->plots().first()->curve()->path(), curve);
    QCOMPARE(m_view->grid()->scene(), m_view->scene());
}

void TstFunctionPlotView::clearingKeepsOnlyTheGrid()
{
    m_view->createPlot(QStringLiteral("sin(x)"));
    QVERIFY(drawStroke(FunctionPlot::PenTool, QPointF(0, 0), QPointF(10, 10)));
    m_plot->clearPlot();
    QVERIFY(m_view->plots().isEmpty());
    QVERIFY(m_view->strokes().isEmpty());
    // Compares the scene itself, so an item dropped from plots() or strokes() but left in the
    // scene would show.
    QCOMPARE(m_view->scene()->items(), QList<QGraphicsItem *>({m_view->grid()}));
}

QTEST_MAIN(TstFunctionPlotView)
#include "tst_functionplotview.moc"
