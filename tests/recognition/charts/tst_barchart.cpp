// Bar charts drawn by hand on the board: the base line, the bars standing on it within their
// angles and lengths, the values read by the program's own handwriting engine from a
// single-stroke font, the title and labels of text-entry mode, and the bar chart object made.
#include "chartboard.h"
#include "hersheytext.h"
#include "sketch.h"

#include "document/toolselection.h"
#include "objects/chart/chart.h"
#include "recognition/charts/annoscript.h"
#include "recognition/charts/annoscriptbarchart.h"

#include <QFile>
#include <QTest>

namespace {

// The base of the figures runs from x 160 to 640 at y 400: its zone is 1.3 times as wide, 624
// pixels from x 88 to 712.
QPainterPath base()
{
    return Sketch::line(QPointF(160, 400), QPointF(640, 400));
}

// A bar standing on the base, its top at the height given.
QPainterPath bar(double x, double top)
{
    // Starts 3 below the base line at 400, so the stroke crosses it. Being drawn upwards, it bows
    // to the right, which moves the centre of its box by about 0.75.
    return Sketch::line(QPointF(x, 403), QPointF(x, top));
}

// Takes the first pen stroke alone, so it suits digits that the font writes without lifting the
// pen; further strokes would be dropped.
QPainterPath digit(const QString &text, const QPointF &centre)
{
    return Sketch::written(text, centre, 2.5).first();
}

struct Figure
{
    QList<QPainterPath> strokes;
    QList<QPainterPath> textStrokes; // written in text-entry mode after the strokes
};

// Bars at x 240, 400 and 560, their tops at 250, 300 and 200, each with a digit 30 above it.
Figure threeBars(const QString &first = QStringLiteral("3"))
{
    // The order counts: the base comes first because bars need one to stand on, and the digits
    // follow their bars. The data below relies on index 4 being the digit over the first bar.
    return {{base(), bar(240, 250), bar(400, 300), bar(560, 200), digit(first, QPointF(240, 220)),
             digit("5", QPointF(400, 270)), digit("2", QPointF(560, 170))},
            {}};
}

QList<QPainterPath> labelsUnderBars()
{
    return Sketch::written("Cat", QPointF(240, 450), 1.4) + Sketch::written("Dog", QPointF(400, 450), 1.4) +
           Sketch::written("Hen", QPointF(560, 450), 1.4);
}

// Null when the current recogniser is of another kind. Callers use the result unchecked, so a
// ChartBoard with the bar chart tool must be alive and have been given a stroke.
AnnoscriptBarChart *barRecogniser()
{
    return qobject_cast<AnnoscriptBarChart *>(Annoscript::instance()->currentRecognizer());
}

} // namespace

// Lets Figure travel through QVariant as a test data column; it has to stand at global scope,
// after the type is defined.
Q_DECLARE_METATYPE(Figure)

class TstBarChart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void aDrawnBarChartBecomesABarChart_data();
    void aDrawnBarChartBecomesABarChart();
    void linesAreBasesOrBarsByTheirAngle_data();
    void linesAreBasesOrBarsByTheirAngle();
    void barsStandApartByWholePixels_data();
    void barsStandApartByWholePixels();
    void eachBarRaisesTheChartBy50_data();
    void eachBarRaisesTheChartBy50();
    void theBaseZoneBoundsTheSlots_data();
    void theBaseZoneBoundsTheSlots();
    void aTitleEndsAboveTheBaseZone_data();
    void aTitleEndsAboveTheBaseZone();
    void aLabelWithoutAChartGoes();
};

void TstBarChart::initTestCase()
{
    initProgramSettings();
    // A failure in initTestCase skips all the tests, which would have no digits or words to draw
    // without the font.
    QVERIFY2(QFile::exists(HersheyText::fontFile()), "hershey-fonts-data is not installed");
}

void TstBarChart::aDrawnBarChartBecomesABarChart_data()
{
    QTest::addColumn<Figure>("figure");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("three bars with a digit over each")
        << threeBars() << QList<double>{3, 5, 2} << QString() << QStringList{"", "", ""};

    Figure twelve = threeBars();
    // The 3 gives way to a 1 at x 222 and a 2 at x 258, each 18 from the bar at 240. Both belong
    // to the same bar and are read from left to right as one number, 12.
    twelve.strokes.replace(4, digit("1", QPointF(222, 220)));
    twelve.strokes.insert(5, digit("2", QPointF(258, 220)));
    QTest::newRow("a one left of a two over one bar reads 12")
        << twelve << QList<double>{12, 5, 2} << QString() << QStringList{"", "", ""};

    Figure described = threeBars();
    // The title is centred at y 120, above bars and digits, and the labels at y 450, below the
    // base at 400. That height is what tells them apart, since all are written in the same mode.
    described.textStrokes = Sketch::written("Pets", QPointF(400, 120), 2.0) + labelsUnderBars();
    QTest::newRow("a title above and a label under each bar")
        << described << QList<double>{3, 5, 2} << "Pets" << QStringList{"Cat", "Dog", "Hen"};

    // One bar: its slot is the whole base zone.
    Figure one{{base(), bar(300, 250), digit("9", QPointF(650.5, 380))}, {}};
    // The 9 is 350 pixels from the bar at x 300 but within the zone from 88 to 712, so it still
    // becomes that bar's value.
    QTest::newRow("a single bar takes every digit on the base zone")
        << one << QList<double>{9} << QString() << QStringList{""};
}

void TstBarChart::aDrawnBarChartBecomesABarChart()
{
    QFETCH(Figure, figure);
    QFETCH(QList<double>, values);
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_BAR_CHART);
    // Guards the test's own input: gaps wider than a pen reports would make the result
    // meaningless. The small allowance covers rounding.
    for (const QPainterPath &stroke : figure.strokes + figure.textStrokes)
        QVERIFY(Sketch::longestStep(stroke) <= Sketch::MaxStep + 1e-9);
    QCOMPARE(board.draw(figure.strokes), figure.strokes.size());
    if (!figure.textStrokes.isEmpty())
        board.write(figure.textStrokes);
    // Checked before the chart is built, so that a hint given while drawing is not mistaken for a
    // failure of the build.
    QCOMPARE(board.hints(), QStringList());
    board.build();
    const QList<Chart *> charts = board.charts();
    QCOMPARE(charts.size(), 1);
    const ChartData data = charts.first()->chartData();
    QCOMPARE(data.chartType, int(ChartData::Bar));
    QCOMPARE(data.values, values);
    QCOMPARE(data.title, title);
    QCOMPARE(data.labels, labels);
    QCOMPARE(data.color, QColor(Qt::transparent));
    QCOMPARE(data.transparency, 0.7);
    // Building uses up the drawing: its strokes leave the page, text-entry mode ends and the
    // recogniser holds no unfinished chart.
    QCOMPARE(board.strokesShown(), 0);
    QVERIFY(!ToolSelection::instance()->isAnnoscriptTextEditActive());
    QVERIFY(barRecogniser()->charts().empty());
}

void TstBarChart::linesAreBasesOrBarsByTheirAngle_data()
{
    QTest::addColumn<bool>("onBase");
    QTest::addColumn<QPainterPath>("line");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("hint");
    const QString oblique = QStringLiteral("Only vertical or horizontal lines are accepted");
    // Horizontal is [180, 190] or [350, 360] degrees: within 10 degrees, falling or rising.
    QTest::newRow("a base falling by 9.5 degrees")
        << false << Sketch::lineAt(QPointF(400, 300), 200, -9.5, 0) << true << QString();
    // The angles come in pairs half a degree to either side of the limit, so no row depends on how
    // exactly 10 degrees is rounded. With a bow of 0 the stroke has no other slant than the one
    // given.
    QTest::newRow("a line falling by 10.5 degrees")
        << false << Sketch::lineAt(QPointF(400, 300), 200, -10.5, 0) << false << oblique;
    QTest::newRow("a base rising by 9.5 degrees")
        << false << Sketch::lineAt(QPointF(400, 300), 200, 9.5, 0) << true << QString();
    QTest::newRow("a line rising by 10.5 degrees")
        << false << Sketch::lineAt(QPointF(400, 300), 200, 10.5, 0) << false << oblique;
    // Vertical is [260, 280] degrees.
    QTest::newRow("a bar leaning 9.5 degrees right")
        << true << Sketch::lineAt(QPointF(300, 335), 140, 80.5, 0) << true << QString();
    // A length of 140 about y 335 puts the lower end near 404, just across the base at 400, so the
    // angle alone decides about the leaning lines.
    QTest::newRow("a bar leaning 9.5 degrees left")
        << true << Sketch::lineAt(QPointF(300, 335), 140, 99.5, 0) << true << QString();
    QTest::newRow("a line leaning 10.5 degrees right")
        << true << Sketch::lineAt(QPointF(300, 335), 140, 79.5, 0) << false << oblique;
    QTest::newRow("a line leaning 10.5 degrees left")
        << true << Sketch::lineAt(QPointF(300, 335), 140, 100.5, 0) << false << oblique;
    // Lines shorter than 20 are neither.
    QTest::newRow("a line of 19 pixels") << false << Sketch::line(QPointF(100, 100), QPointF(119, 100), 0)
                                         << false << "Line is too short - 19, min - 20 pixels";
    // The limit itself is accepted: 20 pixels make a base where 19 did not.
    QTest::newRow("a base of 20 pixels")
        << false << Sketch::line(QPointF(100, 100), QPointF(120, 100), 0) << true << QString();
    // x 700 lies beyond the end of the base line at 640, though still inside its wider zone, which
    // ends at 712. The zone alone is not enough for a bar.
    QTest::newRow("an upright line beside the base")
        << true << bar(700, 250) << false << "Can't find chart base";
    // Falls by 1 pixel over 200, well within the angles of a base. It is refused because a level
    // line on an existing base is not taken as a second one, and the hint is the same as for a
    // slanted line.
    QTest::newRow("a level line over the base")
        << true << Sketch::line(QPointF(300, 401), QPointF(500, 402)) << false << oblique;
}

void TstBarChart::linesAreBasesOrBarsByTheirAngle()
{
    QFETCH(bool, onBase);
    QFETCH(QPainterPath, line);
    QFETCH(bool, kept);
    QFETCH(QString, hint);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_BAR_CHART);
    if (onBase)
        QVERIFY(board.draw(base()));
    QCOMPARE(board.draw(line), kept);
    QCOMPARE(board.hints(), hint.isEmpty() ? QStringList() : QStringList{hint});
    // There is one chart whenever a base exists, whether it was drawn first or is the tested line
    // itself. QCOMPARE needs the same type on both sides, hence size_t.
    QCOMPARE(barRecogniser()->charts().size(), size_t(onBase || kept ? 1 : 0));
    if (onBase)
        QCOMPARE(barRecogniser()->charts().front()->barXs.size(), kept ? 1 : 0);
}

void TstBarChart::barsStandApartByWholePixels_data()
{
    QTest::addColumn<double>("second");
    QTest::addColumn<bool>("kept");
    // The first bar, bowed 1.5 to the right from x 240, stands at 240 truncated.
    QTest::newRow("a bar whose centre truncates to the same pixel") << 240.1 << false;
    // Bars from x 240, 240.1 and 241 have their box centres at about 240.75, 240.85 and 241.75.
    // Truncated, these are 240, 240 and 241, so only the last stands apart from the first.
    QTest::newRow("a bar one pixel to the side") << 241.0 << true;
}

void TstBarChart::barsStandApartByWholePixels()
{
    QFETCH(double, second);
    QFETCH(bool, kept);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_BAR_CHART);
    QVERIFY(board.draw(base()));
    QVERIFY(board.draw(bar(240, 250)));
    // The second bar ends at 260 instead of 250; the different height does not make up for sharing
    // a pixel column.
    QCOMPARE(board.draw(bar(second, 260)), kept);
    QCOMPARE(board.hints(),
             kept ? QStringList() : QStringList{"Please draw chart bar not so close to other"});
}

void TstBarChart::eachBarRaisesTheChartBy50_data()
{
    QTest::addColumn<double>("gap"); // from the digit's bottom to the bar's top
    QTest::addColumn<bool>("kept");
    // The rows lie on either side of 50 above the bar's top at 250: a digit whose bottom is at y
    // 205 is kept, one at 194 is not.
    QTest::newRow("a digit ending 45 above the bar") << 45.0 << true;
    QTest::newRow("a digit ending 56 above the bar") << 56.0 << false;
}

void TstBarChart::eachBarRaisesTheChartBy50()
{
    QFETCH(double, gap);
    QFETCH(bool, kept);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_BAR_CHART);
    QVERIFY(board.draw(base()));
    QVERIFY(board.draw(bar(300, 250)));
    // Written once just to learn its height. The digit is placed by the centre of its ink box, so
    // half the height is taken off to put its bottom exactly gap pixels above the bar.
    const QRectF box = Sketch::boxOf({digit("6", QPointF(300, 0))});
    const QPainterPath written = digit("6", QPointF(300, 250 - gap - box.height() / 2));
    QCOMPARE(board.draw(written), kept);
    QCOMPARE(board.hints(), kept ? QStringList() : QStringList{"Failed to recognize drawn object"});
}

void TstBarChart::theBaseZoneBoundsTheSlots_data()
{
    QTest::addColumn<double>("centre"); // of the written zero
    QTest::addColumn<bool>("built");
    // A base of 40 from x 300 to 340: its zone is int(40 * 1.3) = 52 wide, from 294 to 346.
    QTest::newRow("a digit left of the zone") << 293.5 << false;
    QTest::newRow("a digit on the zone's left edge") << 294.5 << true;
    QTest::newRow("a digit just inside the zone's right edge") << 345.5 << true;
    // In whole pixels the 52 columns of the zone are 294 to 345. A centre at 345.5 falls in the
    // last of them, one at 346.5 in the first column outside.
    QTest::newRow("a digit on the zone's right edge") << 346.5 << false;
}

void TstBarChart::theBaseZoneBoundsTheSlots()
{
    QFETCH(double, centre);
    QFETCH(bool, built);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_BAR_CHART);
    QVERIFY(board.draw(Sketch::line(QPointF(300, 400), QPointF(340, 400))));
    QVERIFY(board.draw(bar(320, 300)));
    // Wide enough to reach over the base from either side of its zone.
    QVERIFY(board.draw(digit("0", QPointF(centre, 330))));
    // The digit was kept on the page in every row, so the zone makes its difference here: a digit
    // outside it gives the bar no value, and no chart is made.
    board.build();
    QCOMPARE(board.charts().size(), built ? 1 : 0);
    if (built)
        QCOMPARE(board.charts().first()->chartData().values, QList<double>{0});
}

void TstBarChart::aTitleEndsAboveTheBaseZone_data()
{
    QTest::addColumn<double>("bottom"); // of the text stroke, above the base line at 400
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    // The zone is the base line's height plus 5, about the line: it starts some 3 above it.
    QTest::newRow("a word ending 10 above the base is the title") << 390.0 << "Sun"
                                                                  << "";
    // The bowed base covers about y 400 to 401.5, so its zone is some 6.5 high and starts near
    // 397.5. A bottom at 399 reaches into it, one at 390 does not.
    QTest::newRow("a word reaching into the base zone is a label") << 399.0 << ""
                                                                   << "Sun";
}

void TstBarChart::aTitleEndsAboveTheBaseZone()
{
    QFETCH(double, bottom);
    QFETCH(QString, title);
    QFETCH(QString, label);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_BAR_CHART);
    QCOMPARE(board.draw({base(), bar(300, 250), digit("8", QPointF(300, 220))}), 3);
    const QRectF box = Sketch::boxOf(Sketch::written("Sun", QPointF(0, 0), 1.6));
    // x 500 is 200 pixels from the bar at 300, but a single bar's slot spans the whole zone, so
    // the word can still be its label.
    board.write(Sketch::written("Sun", QPointF(500, bottom - box.height() / 2), 1.6));
    board.build();
    QCOMPARE(board.charts().size(), 1);
    const ChartData data = board.charts().first()->chartData();
    QCOMPARE(data.title, title);
    // The list has one entry per bar even without a label, so an expected empty label is a list of
    // one empty string, not an empty list.
    QCOMPARE(data.labels, QStringList{label});
}

void TstBarChart::aLabelWithoutAChartGoes()
{
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_BAR_CHART);
    board.write(Sketch::written("x", QPointF(300, 300), 2.0));
    // Looks for the hint among the others instead of comparing the whole list, since the letter
    // may be written in several strokes that each leave one.
    QVERIFY(board.hints().contains(QStringLiteral("Can't find chart base for description")));
    // Polls while events are processed, so the stroke may also go some time after write has
    // returned.
    QTRY_COMPARE(board.strokesShown(), 0);
}

QTEST_MAIN(TstBarChart)
#include "tst_barchart.moc"
