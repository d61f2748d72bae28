// The coordinate system under the plotter's curves: where its marks stand for a scale and a pan,
// and what it paints (black axes with arrow heads, a light grey unit grid, degree labels, a red
// dot at the origin).
#include "isolatedfolders.h"

#include "tools/math/functionplot.h"
#include "tools/math/functionplotgraphicsview.h"
#include "tools/math/functionplotgrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <cmath>

namespace {
const double DefaultScale = 500.0 / 9.0;

bool isDark(const QColor &color)
{
    return color.red() < 80 && color.green() < 80 && color.blue() < 80;
}

bool isLightGrey(const QColor &color)
{
    // Light grey, lighter or darker where the thin line falls between two pixel columns.
    return color.red() == color.green() && color.green() == color.blue() && color.red() >= 150 &&
           color.red() < 250;
}
} // namespace

class TstFunctionPlotGrid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void marksStandOnePixelBeforeTheirPlace_data();
    void marksStandOnePixelBeforeTheirPlace();
    void noMarkAtZero();
    void damagedValuesGiveNoMarks_data();
    void damagedValuesGiveNoMarks();
    void paintsAxesGridAndOrigin();
    void pannedAxesMoveAndAreNotClamped();
    void labelsTheEdgeWouldCutAreLeftOut();

private:
    QImage paintedGrid(QPointF pan = QPointF(), const QSize &size = QSize(980, 520));
};

void TstFunctionPlotGrid::initTestCase()
{
    initProgramSettings();
}

void TstFunctionPlotGrid::marksStandOnePixelBeforeTheirPlace_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("offset");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<double>("position");
    const double quarter = DefaultScale * M_PI / 2;
    QTest::newRow("the 90 degree mark is 86.3 px right of the axis") << quarter << 0.0 << qint64(1) << 86.27;
    QTest::newRow("the -90 degree mark is 88.3 px left of it") << quarter << 0.0 << qint64(-1) << -88.27;
    QTest::newRow("the unit 1") << DefaultScale << 0.0 << qint64(1) << 54.56;
    QTest::newRow("the unit 8 still fits a 980 px view") << DefaultScale << 0.0 << qint64(8) << 443.44;
    QTest::newRow("a pan moves the marks against it") << DefaultScale << 100.0 << qint64(2) << 10.11;
}

void TstFunctionPlotGrid::marksStandOnePixelBeforeTheirPlace()
{
    QFETCH(double, step);
    QFETCH(double, offset);
    QFETCH(qint64, index);
    QFETCH(double, position);
    bool found = false;
    for (const PlotGridMarks::Mark &mark : PlotGridMarks::marks(step, offset, 490)) {
        if (mark.index == index) {
            QCOMPARE(qRound(mark.position * 100) / 100.0, position);
            found = true;
        }
    }
    QVERIFY(found);
}

void TstFunctionPlotGrid::noMarkAtZero()
{
    const QVector<PlotGridMarks::Mark> marks = PlotGridMarks::marks(DefaultScale, 0, 490);
    QVector<qint64> indexes;
    for (const PlotGridMarks::Mark &mark : marks)
        indexes.append(mark.index);
    QVERIFY(!indexes.contains(0));
    // From the unit left of the edge to the first one at or beyond it.
    QCOMPARE(indexes.first(), qint64(-8));
    QCOMPARE(indexes.last(), qint64(9));
    QVERIFY(marks.last().position >= 491);
}

void TstFunctionPlotGrid::damagedValuesGiveNoMarks_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("offset");
    QTest::newRow("a zero step") << 0.0 << 0.0;
    QTest::newRow("a negative step") << -5.0 << 0.0;
    QTest::newRow("an infinite pan") << 5.0 << qInf();
    QTest::newRow("a pan that is no number") << 5.0 << qQNaN();
}

void TstFunctionPlotGrid::damagedValuesGiveNoMarks()
{
    QFETCH(double, step);
    QFETCH(double, offset);
    QVERIFY(PlotGridMarks::marks(step, offset, 490).isEmpty());
}

QImage TstFunctionPlotGrid::paintedGrid(QPointF pan, const QSize &size)
{
    QWidget owner;
    owner.setGeometry(QRect(QPoint(0, 0), size));
    owner.show();
    auto *plot = new FunctionPlot(&owner);
    plot->showPlot();
    if (!pan.isNull())
        plot->view()->moveCenterPoint(-pan);
    return plot->view()->grab().toImage();
}

void TstFunctionPlotGrid::paintsAxesGridAndOrigin()
{
    const QImage image = paintedGrid();
    QCOMPARE(image.size(), QSize(980, 520));
    // The view's middle is the origin: a red dot on black axes.
    const QColor origin = image.pixelColor(490, 260);
    QVERIFY2(origin.red() > 200 && origin.green() < 60 && origin.blue() < 60, qPrintable(origin.name()));
    QVERIFY(isDark(image.pixelColor(490, 100)));
    QVERIFY(isDark(image.pixelColor(700, 260)));
    // The arrow heads at the top of the y axis and the right of the x axis.
    QVERIFY(isDark(image.pixelColor(487, 6)));
    QVERIFY(isDark(image.pixelColor(975, 257)));
    // A light grey line at every unit, one pixel before it: the column of x = 1 lies at 544.6.
    bool grey = false;
    for (int x = 543; x <= 546; ++x)
        grey = grey || isLightGrey(image.pixelColor(x, 150));
    QVERIFY(grey);
    QVERIFY(!isLightGrey(image.pixelColor(520, 150)));
    // The 90° label stands centred over its mark at the top edge, 86.3 px right of the axis.
    int darkInLabel = 0;
    for (int x = 490 + 86 - 20; x <= 490 + 86 + 20; ++x) {
        for (int y = 12; y < 26; ++y)
            darkInLabel += isDark(image.pixelColor(x, y)) ? 1 : 0;
    }
    QVERIFY(darkInLabel > 10);
    // The tick of the mark at the top edge.
    bool tick = false;
    for (int x = 575; x <= 577; ++x)
        tick = tick || isDark(image.pixelColor(x, 2));
    QVERIFY(tick);
}

void TstFunctionPlotGrid::pannedAxesMoveAndAreNotClamped()
{
    // Panned 200 right and 100 down: the origin follows.
    const QImage panned = paintedGrid(QPointF(-200, -100));
    const QColor origin = panned.pixelColor(690, 360);
    QVERIFY2(origin.red() > 200 && origin.green() < 60, qPrintable(origin.name()));
    QVERIFY(!isDark(panned.pixelColor(490, 100)));
    // Panned far right: no y axis at the left edge.
    const QImage away = paintedGrid(QPointF(-2000, 0));
    for (int x = 0; x < 4; ++x)
        QVERIFY(!isDark(away.pixelColor(x, 100)));
    QVERIFY(isDark(away.pixelColor(100, 260)));
}

// On a 1390 px wide plot the ±720° marks stand 2 and 3 px beyond the edges: their labels would show
// half their width there, a "7" or a "0°" of a number that is not there. The bands of the degree
// labels (under the top ticks, over the bottom ones) stay clear at both edges.
void TstFunctionPlotGrid::labelsTheEdgeWouldCutAreLeftOut()
{
    const QSize size(1390, 768);
    const QImage image = paintedGrid(QPointF(), size);
    QCOMPARE(image.size(), size);
    const int lineHeight = QFontMetrics(QFont(QApplication::font().family(), 10)).height();
    int dark = 0;
    for (int x = 0; x < 8; ++x) {
        for (int column : {x, size.width() - 1 - x}) {
            for (int y = 10; y < 10 + lineHeight; ++y)
                dark += isDark(image.pixelColor(column, y)) ? 1 : 0;
            for (int y = size.height() - lineHeight - 10; y < size.height() - 10; ++y)
                dark += isDark(image.pixelColor(column, y)) ? 1 : 0;
        }
    }
    QCOMPARE(dark, 0);
    // The labels within reach are all there: 630° near the right edge.
    int inLabel = 0;
    for (int x = 695 + 610 - 20; x <= 695 + 610 + 20; ++x) {
        for (int y = 10; y < 10 + lineHeight; ++y)
            inLabel += isDark(image.pixelColor(x, y)) ? 1 : 0;
    }
    QVERIFY(inLabel > 10);
}

QTEST_MAIN(TstFunctionPlotGrid)
#include "tst_functionplotgrid.moc"
