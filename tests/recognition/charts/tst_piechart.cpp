// Pies drawn by hand on the board: the circle, the radii and diameters within their tolerances,
// the digits read by the program's own handwriting engine from a single-stroke font, the labels
// written beside the pie, and the pie chart object that takes the drawing's place.
#include "chartboard.h"
#include "hersheytext.h"
#include "sketch.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "objects/chart/chart.h"
#include "recognition/charts/annoscript.h"
#include "recognition/charts/annoscriptpiechart.h"

#include <QFile>
#include <QTest>
#include <QUndoStack>

#include <cmath>

namespace {

// The pie of the figures: a circle of radius 120 about (400, 300); its centre zone is 30 % of its
// 240-pixel box, 72 x 72 about the centre.
const QPointF Centre(400, 300);
constexpr double Radius = 120;

// A point at the distance from the centre in the direction (degrees, counter-clockwise on screen).
QPointF at(double degrees, double distance)
{
    const double a = degrees * M_PI / 180;
    return Centre + QPointF(distance * std::cos(a), -distance * std::sin(a));
}

QPainterPath circle()
{
    return Sketch::ellipse(Centre, Radius, Radius);
}

QPainterPath radius(double degrees, double length = Radius, double from = 0)
{
    return Sketch::line(at(degrees, from), at(degrees, from + length));
}

QPainterPath piechartDigit(const QString &text, const QPointF &centre)
{
    return Sketch::written(text, centre, 2.5).first();
}

// One figure drawn with the pie tool: strokes in number mode, then, optionally, a sector picked and
// a label written beside the pie in text-entry mode.
struct piechartFigure
{
    QList<QPainterPath> strokes;
    QPointF labelSector; // where the label's first stroke starts; none when null
    QString label;
};

// Radii up, to the lower right and to the lower left cut the pie into the sectors upper left,
// upper right and bottom, in the order the chart lists them.
QList<QPainterPath> threeRadii()
{
    return {circle(), radius(90), radius(330), radius(210)};
}

} // namespace

Q_DECLARE_METATYPE(piechartFigure)

class TstPieChart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void aDrawnPieBecomesAPieChart_data();
    void aDrawnPieBecomesAPieChart();
    void linesAreMeasuredAgainstThePie_data();
    void linesAreMeasuredAgainstThePie();
    void aLabelIsReadOnceThePenRests();
    void anIncompletePieStaysPendingBesideABuiltOne();
    void buildingReplacesTheStrokesInOneStepEach();
};

void TstPieChart::initTestCase()
{
    initProgramSettings();
    QVERIFY2(QFile::exists(HersheyText::fontFile()), "hershey-fonts-data is not installed");
}

void TstPieChart::cleanup()
{
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

void TstPieChart::aDrawnPieBecomesAPieChart_data()
{
    QTest::addColumn<piechartFigure>("figure");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("labels");

    piechartFigure three{threeRadii() + QList<QPainterPath>{piechartDigit("2", at(150, 65)),
                                                            piechartDigit("3", at(30, 65)),
                                                            piechartDigit("5", at(270, 65))}};
    QTest::newRow("three radii and a digit in each sector")
        << three << QList<double>{2, 3, 5} << QStringList{"", "", ""};

    piechartFigure fifteen{threeRadii() + QList<QPainterPath>{piechartDigit("2", at(150, 65)),
                                                              piechartDigit("1", at(30, 70) - QPointF(20, 0)),
                                                              piechartDigit("5", at(30, 70) + QPointF(20, 0)),
                                                              piechartDigit("6", at(270, 65))}};
    QTest::newRow("a one left of a five reads 15")
        << fifteen << QList<double>{2, 15, 6} << QStringList{"", "", ""};

    piechartFigure fiftyOne{
        threeRadii() + QList<QPainterPath>{
                           piechartDigit("2", at(150, 65)), piechartDigit("5", at(30, 70) - QPointF(20, 0)),
                           piechartDigit("1", at(30, 70) + QPointF(20, 0)), piechartDigit("6", at(270, 65))}};
    QTest::newRow("a five left of a one reads 51")
        << fiftyOne << QList<double>{2, 51, 6} << QStringList{"", "", ""};

    // The diameter gives the angles of both its ends, right (0) and left (-pi); the radius up
    // (-pi/2) lies between them.
    piechartFigure diameter{{circle(), Sketch::line(at(180, Radius), at(0, Radius)), radius(90),
                             piechartDigit("8", at(135, 65)), piechartDigit("9", at(45, 65)),
                             piechartDigit("3", at(270, 65))}};
    QTest::newRow("a diameter and a radius") << diameter << QList<double>{8, 9, 3} << QStringList{"", "", ""};

    piechartFigure single{{circle(), radius(45), piechartDigit("8", at(200, 60))}};
    QTest::newRow("a single radius makes one sector") << single << QList<double>{8} << QStringList{""};

    // A circle over a pending pie is no new pie but a written zero.
    piechartFigure zero{threeRadii() + QList<QPainterPath>{piechartDigit("0", at(150, 65)),
                                                           piechartDigit("3", at(30, 65)),
                                                           piechartDigit("5", at(270, 65))}};
    QTest::newRow("a zero written in a sector") << zero << QList<double>{0, 3, 5} << QStringList{"", "", ""};

    piechartFigure labelled = three;
    labelled.labelSector = at(30, 90);
    labelled.label = QStringLiteral("Tea");
    QTest::newRow("a label written beside the pie for its upper right sector")
        << labelled << QList<double>{2, 3, 5} << QStringList{"", "Tea", ""};
}

void TstPieChart::aDrawnPieBecomesAPieChart()
{
    QFETCH(piechartFigure, figure);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, labels);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_PIE_CHART);
    for (const QPainterPath &stroke : qAsConst(figure.strokes))
        QVERIFY(Sketch::longestStep(stroke) <= Sketch::MaxStep + 1e-9);
    QCOMPARE(board.draw(figure.strokes), figure.strokes.size());
    if (!figure.labelSector.isNull()) {
        // Point at the sector, then write the label to the right of the pie.
        board.write({Sketch::line(figure.labelSector, QPointF(560, 200))});
        board.write(Sketch::written(figure.label, QPointF(660, 160), 2.0));
        auto *pie = qobject_cast<AnnoscriptPieChart *>(Annoscript::instance()->currentRecognizer());
        QVERIFY(pie);
        QTRY_VERIFY_WITH_TIMEOUT(!pie->isDescriptionActive(), 20000);
    }
    // The drawing stays on the page as strokes until it is built.
    QVERIFY(board.strokesShown() >= figure.strokes.size());
    QVERIFY(board.charts().isEmpty());
    board.build();
    const QList<Chart *> charts = board.charts();
    QCOMPARE(charts.size(), 1);
    const ChartData data = charts.first()->chartData();
    QCOMPARE(data.chartType, int(ChartData::Pie));
    QCOMPARE(data.values, values);
    QCOMPARE(data.labels, labels);
    QCOMPARE(data.title, QString());
    QCOMPARE(data.color, QColor(Qt::transparent));
    QCOMPARE(data.transparency, 0.7);
    QVERIFY(!data.pieChartBorder);
    QVERIFY(!data.flatPieChart);
    // A 325-pixel chart about the centre of the circle's box.
    QCOMPARE(charts.first()->transform().dx(), 400 - 325 / 2.0);
    QCOMPARE(charts.first()->transform().dy(), 300 - 325 / 2.0);
    QCOMPARE(board.strokesShown(), 0);
    QVERIFY(!ToolSelection::instance()->isAnnoscriptTextEditActive());
}

void TstPieChart::linesAreMeasuredAgainstThePie_data()
{
    QTest::addColumn<QPainterPath>("line");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("hint");
    const QString length = QStringLiteral("Line doesn't have proper length");
    // A radius may be 40 % shorter or longer than the circle's radius.
    QTest::newRow("a radius of 0.63 r") << radius(90, 0.63 * Radius) << true << QString();
    QTest::newRow("a radius of 0.57 r") << radius(90, 0.57 * Radius) << false << length;
    QTest::newRow("a radius of 1.37 r") << radius(90, 1.37 * Radius) << true << QString();
    QTest::newRow("a radius of 1.43 r") << radius(90, 1.43 * Radius) << false << length;
    // A diameter the same against twice the radius; its ends lie outside the centre zone.
    QTest::newRow("a diameter of 0.63 d")
        << Sketch::line(at(180, 0.63 * Radius), at(0, 0.63 * Radius)) << true << QString();
    QTest::newRow("a diameter of 0.57 d")
        << Sketch::line(at(180, 0.57 * Radius), at(0, 0.57 * Radius)) << false << length;
    QTest::newRow("a diameter of 1.37 d")
        << Sketch::line(at(180, 1.37 * Radius), at(0, 1.37 * Radius)) << true << QString();
    QTest::newRow("a diameter of 1.43 d")
        << Sketch::line(at(180, 1.43 * Radius), at(0, 1.43 * Radius)) << false << length;
    // The centre zone reaches 36 pixels either way from the centre.
    QTest::newRow("a radius from 34 pixels off the centre") << radius(0, 86, 34) << true << QString();
    QTest::newRow("a line from 38 pixels off the centre")
        << radius(0, 82, 38) << false << "Line endpoints should intersects center";
    QTest::newRow("a line beside every pie")
        << Sketch::line(QPointF(700, 100), QPointF(700, 220)) << false << "Failed to recognize drawn object";
}

void TstPieChart::linesAreMeasuredAgainstThePie()
{
    QFETCH(QPainterPath, line);
    QFETCH(bool, kept);
    QFETCH(QString, hint);
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_PIE_CHART);
    QVERIFY(board.draw(circle()));
    QCOMPARE(board.draw(line), kept);
    QCOMPARE(board.hints(), hint.isEmpty() ? QStringList() : QStringList{hint});
    // A refused line leaves the page; a kept one stays with the pie.
    QCOMPARE(board.strokesShown(), kept ? 2 : 1);
    auto *pie = qobject_cast<AnnoscriptPieChart *>(Annoscript::instance()->currentRecognizer());
    QCOMPARE(pie->charts().size(), size_t(1));
    QCOMPARE(pie->charts().front()->strokes.size(), kept ? 2 : 1);
}

void TstPieChart::aLabelIsReadOnceThePenRests()
{
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_PIE_CHART);
    QCOMPARE(board.draw(threeRadii()), 4);
    auto *pie = qobject_cast<AnnoscriptPieChart *>(Annoscript::instance()->currentRecognizer());
    // Outside every pie while no label is open: the stroke goes, with a hint.
    board.write({Sketch::line(QPointF(600, 100), QPointF(640, 90))});
    QCOMPARE(board.hints(), QStringList{"Select cell for description"});
    QVERIFY(!pie->isDescriptionActive());
    board.write({Sketch::line(at(150, 80), QPointF(200, 150))});
    QVERIFY(pie->isDescriptionActive());
    QCOMPARE(board.hints().last(), QStringLiteral("Creating new description"));
    board.write(Sketch::written(QStringLiteral("Milk"), QPointF(160, 100), 2.0));
    const QTimer &timer = pie->descriptionTimer();
    QCOMPARE(timer.interval(), AnnoscriptPieChart::DescriptionTimeoutMs);
    QCOMPARE(timer.interval(), 1500);
    QVERIFY(timer.isSingleShot());
    QVERIFY(timer.isActive());
    QVERIFY(pie->isDescriptionActive());
    QTRY_VERIFY_WITH_TIMEOUT(!pie->isDescriptionActive(), 20000);
    QCOMPARE(pie->charts().front()->descriptions.values(), QStringList{"Milk"});
    QCOMPARE(board.draw({piechartDigit("2", at(150, 65)), piechartDigit("3", at(30, 65)),
                         piechartDigit("5", at(270, 65))}),
             3);
    board.build();
    QCOMPARE(board.charts().size(), 1);
    QCOMPARE(board.charts().first()->chartData().labels, (QStringList{"Milk", "", ""}));
}

void TstPieChart::anIncompletePieStaysPendingBesideABuiltOne()
{
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_PIE_CHART);
    QVERIFY(board.draw(circle()));
    QVERIFY(board.draw(radius(90)));
    QVERIFY(board.draw(radius(330)));
    QVERIFY(board.draw(piechartDigit("2", at(150, 65))));
    // A second pie to the right, complete.
    const QPointF second(750, 300);
    QVERIFY(board.draw(Sketch::ellipse(second, 80, 80)));
    QVERIFY(board.draw(Sketch::line(second, second + QPointF(0, -80))));
    QVERIFY(board.draw(Sketch::written("9", second + QPointF(0, 40), 2.5).first()));
    board.build();
    QCOMPARE(board.charts().size(), 1);
    QCOMPARE(board.charts().first()->chartData().values, QList<double>{9});
    auto *pie = qobject_cast<AnnoscriptPieChart *>(Annoscript::instance()->currentRecognizer());
    QCOMPARE(pie->charts().size(), size_t(1));
    QCOMPARE(board.strokesShown(), 4);
}

// The strokes named for removal each leave one step, the chart one step after them.
void TstPieChart::buildingReplacesTheStrokesInOneStepEach()
{
    ChartBoard board(ToolSelection::T_ANNOSCRIPT_PIE_CHART);
    QCOMPARE(board.draw({circle(), radius(90), piechartDigit("3", at(270, 60))}), 3);
    QCOMPARE(board.board.commandCount(), 0);
    board.build();
    QCOMPARE(board.board.commandCount(), 4);
    QUndoStack *undo = board.board.document->undoStack();
    QCOMPARE(undo->text(3), QStringLiteral("Object state has changed"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(undo->text(i), QStringLiteral("Object removed"));
    undo->undo();
    QVERIFY(board.charts().isEmpty());
}

QTEST_MAIN(TstPieChart)
#include "tst_piechart.moc"
