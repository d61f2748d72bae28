// Line charts drawn by hand on the board: the two axes and the area they span, the chart line
// whose corners are the points, the values read by the program's own handwriting engine from a
// single-stroke font, the axis titles and labels, and the line chart object made.
#include "chartboard.h"
#include "hersheytext.h"
#include "sketch.h"

#include "document/toolselection.h"
#include "objects/chart/chart.h"
#include "recognition/charts/annoscript.h"
#include "recognition/charts/annoscriptlinechart.h"

#include <QFile>
#include <QTest>

namespace {

// The axes of the figures, straight: the horizontal one from (100, 400) to (500, 402), the
// vertical one from (102, 100) to (100, 401). Together they span the area (100, 50, 450, 352).
QPainterPath horizontalAxis()
{
    // The end lies 2 pixels lower than the start, a slope of about 0.3 degrees, so the axis passes
    // as horizontal without being exactly level.
    return Sketch::polyline({QPointF(100, 400), QPointF(500, 402)});
}

// Drawn from the top down, ending at y 401, between the 400 and 402 of the horizontal axis. The
// two strokes together fill the box (100, 100) to (500, 402); the area expected in the tests is
// that box widened by 50 pixels at the top and at the right.
QPainterPath verticalAxis()
{
    return Sketch::polyline({QPointF(102, 100), QPointF(100, 401)});
}

// Points at x 150, 250, 350 and 450, joined at sharp corners.
QPainterPath chartLine()
{
    // The heights play no part in the values expected: the row where an o reads 0 keeps this same
    // line.
    return Sketch::polyline({QPointF(150, 350), QPointF(250, 200), QPointF(350, 300), QPointF(450, 120)});
}

// Only the first stroke of the written text is returned, so the text has to be a character the
// font draws in one stroke; the rest of a longer text would be lost. One call then stands for one
// stroke in the counts the tests compare.
QPainterPath linechartDigit(const QString &text, const QPointF &centre)
{
    return Sketch::written(text, centre, 2.5).first();
}

// The order is part of the figure: two axes make the base, and the stroke after a finished base is
// taken as the chart line. Digits appended to this list start at index 3, which the rows that
// replace a digit rely on.
QList<QPainterPath> axesAndLine()
{
    return {horizontalAxis(), verticalAxis(), chartLine()};
}

// The two lists take different ways through the board: strokes go to draw(), which counts those
// kept, and textStrokes go to write() afterwards, as titles and labels.
struct linechartFigure
{
    QList<QPainterPath> strokes;
    QList<QPainterPath> textStrokes;
};

// The cast gives null when another recogniser is current. Callers use the result at once, so they
// first create a ChartBoard with the line chart tool.
AnnoscriptLineChart *lineRecogniser()
{
    return qobject_cast<AnnoscriptLineChart *>(Annoscript::instance()->currentRecognizer());
}

} // namespace

// Lets the figure travel in a QVariant from addColumn() to QFETCH. The macro has to stand at
// global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(linechartFigure)

class TstLineChart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void aDrawnLineChartBecomesALineChart_data();
    void aDrawnLineChartBecomesALineChart();
    void theAxesSpanTheArea_data();
    void theAxesSpanTheArea();
    void aFirstBaseLineIsMeasured_data();
    void aFirstBaseLineIsMeasured();
    void theSecondStrokeFinishesTheBase_data();
    void theSecondStrokeFinishesTheBase();
    void aRefusedChartLineLeavesTheSketchAsItWas();
    void aSketchWithoutEveryValueWaits();
    void aDescriptionWithoutASketchGoes();
};

// Runs once before the other slots; when a check fails here, Qt Test runs none of them.
void TstLineChart::initTestCase()
{
    initProgramSettings();
    QVERIFY2(QFile::exists(HersheyText::fontFile()), "hershey-fonts-data is not installed");
}

void TstLineChart::aDrawnLineChartBecomesALineChart_data()
{
    QTest::addColumn<linechartFigure>("figure");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("axisTitles");
    QTest::addColumn<QStringList>("labels");
    // Indices 3 to 6 are the digits. Three stand 40 pixels above their points, the last one 50
    // pixels below its point at (450, 120), so both sides of the line are covered.
    linechartFigure plain{axesAndLine() + QList<QPainterPath>{linechartDigit("3", QPointF(150, 310)),
                                                              linechartDigit("8", QPointF(250, 160)),
                                                              linechartDigit("5", QPointF(350, 260)),
                                                              linechartDigit("9", QPointF(450, 170))},
                          {}};
    // No titles gives an empty list, but no labels gives one empty string for each of the four
    // points.
    QTest::newRow("four points and a digit near each")
        << plain << QList<double>{3, 8, 5, 9} << QStringList() << QStringList{"", "", "", ""};

    // Index 4 is the 8. Its place is taken by a 1 and a 2 written 18 pixels left and right of the
    // point at x 250, so the figure has eight strokes but still four values.
    linechartFigure twelve = plain;
    twelve.strokes.replace(4, linechartDigit("1", QPointF(232, 160)));
    twelve.strokes.insert(5, linechartDigit("2", QPointF(268, 160)));
    QTest::newRow("a one and then a two under one point read 12")
        << twelve << QList<double>{3, 12, 5, 9} << QStringList() << QStringList{"", "", "", ""};

    // Copied from plain, not from twelve, so index 5 is still the digit 5 of the third point.
    linechartFigure zero = plain;
    zero.strokes.replace(5, Sketch::written("o", QPointF(350, 260), 2.5).first());
    QTest::newRow("an o reads 0") << zero << QList<double>{3, 8, 0, 9} << QStringList()
                                  << QStringList{"", "", "", ""};

    // Above the axis: a title near the top of what is written and one near the axis; below it,
    // one label under each point.
    linechartFigure described = plain;
    // Sales at y 40 and Year at y 370 lie above the axis at about 400, the months at y 450 below
    // it. Each month is centred on the x of its point, which is what ties label to value.
    described.textStrokes =
        Sketch::written("Sales", QPointF(300, 40), 2.0) + Sketch::written("Year", QPointF(420, 370), 1.6) +
        Sketch::written("Jan", QPointF(150, 450), 1.4) + Sketch::written("Feb", QPointF(250, 450), 1.4) +
        Sketch::written("Mar", QPointF(350, 450), 1.4) + Sketch::written("Apr", QPointF(450, 450), 1.4);
    QTest::newRow("axis titles above and labels below the axis")
        << described << QList<double>{3, 8, 5, 9} << QStringList{"Sales", "Year"}
        << QStringList{"Jan", "Feb", "Mar", "Apr"};
}

// Takes a figure the whole way: draw the strokes, write the texts, build, then read the values
// back from the chart object. The sketch is looked at before build(), because afterwards it is
// gone.
void TstLineChart::aDrawnLineChartBecomesALineChart()
{
    QFETCH(linechartFigure, figure);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, axisTitles);
    QFETCH(QStringList, labels);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_LINE_CHART);
    // Checks the input rather than the program: consecutive points of a stroke may not lie further
    // apart than MaxStep. The 1e-9 allows for rounding.
    for (const QPainterPath &stroke : figure.strokes + figure.textStrokes)
        QVERIFY(Sketch::longestStep(stroke) <= Sketch::MaxStep + 1e-9);
    // draw() returns how many strokes were kept, so equality means that none was refused.
    QCOMPARE(board.draw(figure.strokes), figure.strokes.size());
    QCOMPARE(lineRecogniser()->sketches().front()->pointXs.size(), 4);
    if (!figure.textStrokes.isEmpty())
        board.write(figure.textStrokes);
    board.build();
    const QList<Chart *> charts = board.charts();
    QCOMPARE(charts.size(), 1);
    const ChartData data = charts.first()->chartData();
    QCOMPARE(data.chartType, int(ChartData::Lines));
    QCOMPARE(data.values, values);
    QCOMPARE(data.axisTitles, axisTitles);
    QCOMPARE(data.labels, labels);
    // The texts above the axis become axis titles; the chart's own title stays empty even in the
    // row that has them.
    QCOMPARE(data.title, QString());
    QCOMPARE(data.color, QColor(Qt::transparent));
    // Placed at the centre of the area, (325, 226).
    QCOMPARE(charts.first()->transform().dx(), 325 - 325 / 2.0);
    // The transform holds the top left corner of a chart 325 pixels square: 226 - 162.5 = 63.5. In
    // the line before, the other 325 is the x of the centre and equals the side only by chance.
    QCOMPARE(charts.first()->transform().dy(), 226 - 325 / 2.0);
    QCOMPARE(board.strokesShown(), 0);
    QVERIFY(lineRecogniser()->sketches().empty());
    if (!axisTitles.isEmpty())
        QVERIFY(board.hints().contains(QStringLiteral("Sales : Year")));
}

void TstLineChart::theAxesSpanTheArea_data()
{
    QTest::addColumn<bool>("horizontalFirst");
    QTest::newRow("the horizontal axis first") << true;
    QTest::newRow("the vertical axis first") << false;
}

// Draws the axes in either order and expects the same geometry, so which axis is which must follow
// from the direction of the stroke, not from its turn.
void TstLineChart::theAxesSpanTheArea()
{
    QFETCH(bool, horizontalFirst);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_LINE_CHART);
    QVERIFY(board.draw(horizontalFirst ? horizontalAxis() : verticalAxis()));
    // The reference is kept across the next stroke on purpose: the second axis has to complete
    // this very sketch instead of starting another.
    const LineChartSketch &sketch = *lineRecogniser()->sketches().front();
    QVERIFY(!sketch.isComplete());
    QVERIFY(board.draw(horizontalFirst ? verticalAxis() : horizontalAxis()));
    QVERIFY(sketch.isComplete());
    // Left 100 and bottom 402 come from the axes; top 100 - 50 = 50 and right 500 + 50 = 550 give
    // the width 450 and the height 352.
    QCOMPARE(sketch.area, QRectF(100, 50, 450, 352));
    QCOMPARE(sketch.area.center(), QPointF(325, 226));
    QCOMPARE(sketch.horizontalAxisRect, QRectF(100, 400, 400, 2));
    QCOMPARE(lineRecogniser()->sketches().size(), size_t(1));
}

// Rows come in pairs on either side of a limit: 50 pixels of length, and a lean of 10 degrees from
// level or upright. An empty hint means that no message may appear.
void TstLineChart::aFirstBaseLineIsMeasured_data()
{
    QTest::addColumn<QPainterPath>("line");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("hint");
    const QString oblique = QStringLiteral("Lines for chart base should be only horizontal or vertical");
    QTest::newRow("a base of 49") << Sketch::polyline({QPointF(100, 300), QPointF(149, 300)}) << false
                                  << "Line for chart base is too short";
    QTest::newRow("a base of 50") << Sketch::polyline({QPointF(100, 300), QPointF(150, 300)}) << true
                                  << QString();
    QTest::newRow("a base falling by 9 degrees")
        << Sketch::lineAt(QPointF(300, 300), 200, -9, 0) << true << QString();
    QTest::newRow("a line falling by 11 degrees")
        << Sketch::lineAt(QPointF(300, 300), 200, -11, 0) << false << oblique;
    QTest::newRow("a base rising by 9 degrees")
        << Sketch::lineAt(QPointF(300, 300), 200, 9, 0) << true << QString();
    QTest::newRow("a line rising by 11 degrees")
        << Sketch::lineAt(QPointF(300, 300), 200, 11, 0) << false << oblique;
    // 81 degrees is 9 short of upright and passes; the 79 of the next row is 11 short and does
    // not.
    QTest::newRow("an upright base leaning 9 degrees")
        << Sketch::lineAt(QPointF(300, 300), 200, 81, 0) << true << QString();
    QTest::newRow("a line leaning 11 degrees")
        << Sketch::lineAt(QPointF(300, 300), 200, 79, 0) << false << oblique;
    QTest::newRow("a circle") << Sketch::ellipse(QPointF(300, 300), 60, 60) << false
                              << "Failed to recognize drawn object";
}

// A refused first line must leave no sketch behind, otherwise the next stroke would be taken as
// the second half of a base.
void TstLineChart::aFirstBaseLineIsMeasured()
{
    QFETCH(QPainterPath, line);
    QFETCH(bool, kept);
    QFETCH(QString, hint);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_LINE_CHART);
    QCOMPARE(board.draw(line), kept);
    QCOMPARE(board.hints(), hint.isEmpty() ? QStringList() : QStringList{hint});
    QCOMPARE(lineRecogniser()->sketches().size(), size_t(kept ? 1 : 0));
}

void TstLineChart::theSecondStrokeFinishesTheBase_data()
{
    QTest::addColumn<QPainterPath>("second");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("hint");
    // Only 31 pixels long, which would be too short for a first base line; the minimum of 50 is
    // not asked of the second.
    QTest::newRow("a short upright line")
        << Sketch::polyline({QPointF(102, 370), QPointF(100, 401)}) << true << QString();
    QTest::newRow("a second level line") << Sketch::polyline({QPointF(120, 400.5), QPointF(480, 401.5)})
                                         << false << "Failed to recognize drawn object";
    QTest::newRow("a circle on the axis") << Sketch::ellipse(QPointF(300, 380), 30, 30) << false
                                          << "Please finish chart base with horizontal or vertical line";
}

void TstLineChart::theSecondStrokeFinishesTheBase()
{
    QFETCH(QPainterPath, second);
    QFETCH(bool, kept);
    QFETCH(QString, hint);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_LINE_CHART);
    QVERIFY(board.draw(horizontalAxis()));
    QCOMPARE(board.draw(second), kept);
    QCOMPARE(board.hints(), hint.isEmpty() ? QStringList() : QStringList{hint});
    // After a refusal the first axis is still there and still waits for its partner.
    QCOMPARE(lineRecogniser()->sketches().front()->isComplete(), kept);
}

// A chart line with a single point was once half taken: its point stayed, and the next stroke
// was read as a value.
void TstLineChart::aRefusedChartLineLeavesTheSketchAsItWas()
{
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_LINE_CHART);
    QCOMPARE(board.draw({horizontalAxis(), verticalAxis()}), 2);
    // The stroke runs 6 pixels across and 3 down, too little for a second point.
    QVERIFY(!board.draw(Sketch::polyline({QPointF(200, 300), QPointF(206, 303)})));
    QCOMPARE(board.hints(), QStringList{"Can't recognize line chart with more than 1 edge"});
    const LineChartSketch &sketch = *lineRecogniser()->sketches().front();
    // Nothing of the refused stroke may stay: no points, and only the two axes among the strokes.
    QVERIFY(sketch.pointXs.isEmpty());
    QCOMPARE(sketch.strokes.size(), 2);
    QVERIFY(board.draw(chartLine()));
    QCOMPARE(sketch.pointXs.size(), 4);
    // Shows that the stroke drawn after the refusal was read as the chart line and not as a value.
    QVERIFY(sketch.valueKeys.isEmpty());
}

// Building with three values for four points makes no chart and must keep the sketch, so that the
// fourth digit can still be added and a second build succeeds.
void TstLineChart::aSketchWithoutEveryValueWaits()
{
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_LINE_CHART);
    QCOMPARE(board.draw(axesAndLine()), 3);
    QCOMPARE(board.draw({linechartDigit("3", QPointF(150, 310)), linechartDigit("8", QPointF(250, 160)),
                         linechartDigit("5", QPointF(350, 260))}),
             3);
    board.build();
    QVERIFY(board.charts().isEmpty());
    QVERIFY(board.draw(linechartDigit("6", QPointF(450, 170))));
    board.build();
    QCOMPARE(board.charts().size(), 1);
    // The outer parentheses are needed: the preprocessor would otherwise split the braced list at
    // its commas into extra macro arguments.
    QCOMPARE(board.charts().first()->chartData().values, (QList<double>{3, 8, 5, 6}));
}

// Text written where no chart base exists has nothing to belong to: it is taken off the board
// again and a hint says why.
void TstLineChart::aDescriptionWithoutASketchGoes()
{
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_LINE_CHART);
    board.write({Sketch::written("c", QPointF(300, 300), 2.0)});
    QCOMPARE(board.hints(), QStringList{"Can't find chart base for description"});
    QCOMPARE(board.strokesShown(), 0);
}

// QTEST_MAIN supplies main(). The moc file is included below it because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(TstLineChart)
#include "tst_linechart.moc"
