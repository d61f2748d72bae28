// The chart painter's value scale (the grid step and the values at the bottom and top lines), the
// place of zero, and what each kind paints: bars rising from zero or hanging below it, lines with
// their axis titles outside the plot, bubbles of equal values, and charts whose values give no range.
#include "objects/chart/chartdata.h"
#include "objects/chart/chartitem.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

const QColor SeriesColor(232, 0, 0);

ChartData dataOf(int kind, const QList<double> &values)
{
    ChartData data;
    for (int i = 0; i < values.size(); ++i)
        data.labels.append(QStringLiteral("entry %1").arg(i + 1));
    data.values = values;
    data.chartType = kind;
    return data;
}

// The item painted at the offset of a larger white picture, so what lands outside it shows too.
QImage painted(ChartItem &item, const QSize &size, const QPoint &offset = QPoint())
{
    item.setGeometry(QRectF(QPointF(0, 0), size));
    QImage image(size + QSize(2 * offset.x(), 2 * offset.y()), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(offset);
    item.paint(&painter, nullptr, nullptr);
    return image;
}

bool isSeries(const QColor &colour)
{
    return qAbs(colour.red() - 232) < 8 && colour.green() < 8 && colour.blue() < 8;
}

} // namespace

class TstChartItem : public QObject
{
    Q_OBJECT

private slots:
    void scale_data();
    void scale();
    void barsRiseFromZero_data();
    void barsRiseFromZero();
    void lineTitlesLieOutsideThePlot_data();
    void lineTitlesLieOutsideThePlot();
    void valuesWithoutARange_data();
    void valuesWithoutARange();
    void labelsFitTheirWholePixelRectangles_data();
    void labelsFitTheirWholePixelRectangles();
};

void TstChartItem::scale_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("top");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<double>("zeroShare");
    QTest::newRow("tens to thirty step by ten from zero at the bottom")
        << QList<double>{10, 20, 30} << 10.0 << 0.0 << 30.0 << QStringList{"0", "10", "20", "30"} << 1.0;
    QTest::newRow("minus five and twelve step by five with zero at three quarters")
        << QList<double>{-5, 12} << 5.0 << -5.0 << 15.0 << QStringList{"-5", "0", "5", "10", "15"} << 0.75;
    QTest::newRow("fractions step by a quarter")
        << QList<double>{0.3, 0.7} << 0.25 << 0.0 << 0.75 << QStringList{"0", "0.25", "0.5", "0.75"} << 1.0;
    QTest::newRow("negative values hang from zero at the top")
        << QList<double>{-3, -8} << 2.5 << -10.0 << 0.0 << QStringList{"-10", "-7.5", "-5", "-2.5", "0"}
        << 0.0;
    QTest::newRow("one to four step by two and a half")
        << QList<double>{1, 2, 3, 4} << 2.5 << 0.0 << 5.0 << QStringList{"0", "2.5", "5"} << 1.0;
}

void TstChartItem::scale()
{
    QFETCH(QList<double>, values);
    QFETCH(double, step);
    QFETCH(double, bottom);
    QFETCH(double, top);
    QFETCH(QStringList, labels);
    QFETCH(double, zeroShare);
    const ChartScale scale = ChartScale::of(values);
    QCOMPARE(scale.step, step);
    QCOMPARE(scale.scaleMinimum, bottom);
    QCOMPARE(scale.scaleMaximum, top);
    QCOMPARE(scale.labels(), labels);
    QCOMPARE(scale.zeroShare(), zeroShare);

    // the painted bar chart puts zero where the scale says
    ChartData data = dataOf(ChartData::Bar, values);
    ChartItem item(nullptr, &data);
    painted(item, QSize(300, 300));
    QVERIFY(qAbs(item.zeroY() - zeroShare * item.plotHeight()) < 1e-9);
}

void TstChartItem::barsRiseFromZero_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("hanging");
    QTest::newRow("positive bars stand on the bottom line") << QList<double>{10, 20, 30} << false;
    QTest::newRow("negative bars hang down from the top line") << QList<double>{-3, -8} << true;
}

void TstChartItem::barsRiseFromZero()
{
    QFETCH(QList<double>, values);
    QFETCH(bool, hanging);
    ChartData data = dataOf(ChartData::Bar, values);
    ChartItem item(nullptr, &data);
    const QImage image = painted(item, QSize(300, 300));
    const double slot = (300 - item.plotLeft()) / values.size();
    for (int i = 0; i < values.size(); ++i) {
        const int x = int(item.plotLeft() + i * slot + slot / 2);
        const double end = item.zeroY() - values.at(i) * item.pixelsPerUnit();
        // just inside the bar's two ends the series colour, just beyond its far end none
        const int nearZero = int(item.zeroY() + (hanging ? 2 : -2));
        const int nearEnd = int(end + (hanging ? -2 : 2));
        QVERIFY2(isSeries(image.pixelColor(x, nearZero)), qPrintable(QString::number(i)));
        QVERIFY2(isSeries(image.pixelColor(x, nearEnd)), qPrintable(QString::number(i)));
        const int beyond = int(end + (hanging ? 3 : -3));
        if (beyond >= 0 && beyond < int(item.plotHeight()))
            QVERIFY2(!isSeries(image.pixelColor(x, beyond)), qPrintable(QString::number(i)));
    }
}

void TstChartItem::lineTitlesLieOutsideThePlot_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a line chart draws its two axis titles")
        << int(ChartData::Lines) << QStringList{"up", "along"} << true;
    QTest::newRow("a line chart with one title draws none")
        << int(ChartData::Lines) << QStringList{"up"} << false;
    QTest::newRow("a bar chart draws no axis titles")
        << int(ChartData::Bar) << QStringList{"up", "along"} << false;
}

void TstChartItem::lineTitlesLieOutsideThePlot()
{
    QFETCH(int, kind);
    QFETCH(QStringList, titles);
    QFETCH(bool, shown);
    ChartData data = dataOf(kind, {1, 3, 2});
    data.axisTitles = titles;
    ChartItem item(nullptr, &data);
    const QPoint offset(100, 100);
    const QImage image = painted(item, QSize(300, 300), offset);
    // right of the item, at the height of the category axis, is where the second title goes
    int ink = 0;
    for (int y = offset.y(); y < offset.y() + 300; ++y)
        for (int x = offset.x() + 302; x < image.width(); ++x)
            ink += image.pixelColor(x, y) != QColor(Qt::white);
    QCOMPARE(ink > 0, shown);
}

void TstChartItem::valuesWithoutARange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("bars of nothing but zeros") << int(ChartData::Bar) << QList<double>{0, 0, 0};
    QTest::newRow("lines of nothing but zeros") << int(ChartData::Lines) << QList<double>{0, 0};
    QTest::newRow("bubbles of equal values") << int(ChartData::Bubbles) << QList<double>{4, 4, 4};
    QTest::newRow("an area of one value") << int(ChartData::Area) << QList<double>{7};
}

void TstChartItem::valuesWithoutARange()
{
    QFETCH(int, kind);
    QFETCH(QList<double>, values);
    ChartData data = dataOf(kind, values);
    ChartItem item(nullptr, &data);
    const QImage image = painted(item, QSize(300, 300));
    QVERIFY(std::isfinite(item.pixelsPerUnit()));
    QVERIFY(std::isfinite(item.zeroY()));
    QVERIFY(item.scale().step > 0);
    // the grid and the labels are drawn
    int ink = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            ink += image.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(ink > 0);
    if (kind == ChartData::Bubbles) {
        // equal values: every bubble of one size, in the series colour
        const double slot = (300 - item.plotLeft()) / values.size();
        const int y = int(item.zeroY() - 4 * item.pixelsPerUnit());
        for (int i = 0; i < values.size(); ++i)
            QVERIFY(isSeries(image.pixelColor(int(item.plotLeft() + i * slot + slot / 2), y)));
    }
}

void TstChartItem::labelsFitTheirWholePixelRectangles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("bars of pets with labels in steps of two and a half")
        << int(ChartData::Bar) << QStringList{"Dogs", "Cats", "Fish", "Rabbits"} << QList<double>{9, 7, 3, 2};
    QTest::newRow("lines of fractions labelled in quarters")
        << int(ChartData::Lines) << QStringList{"Mon", "Tue"} << QList<double>{0.3, 0.7};
}

// Labels are drawn in rectangles of whole pixels with wrapping allowed anywhere: a measure cut
// down to whole pixels would break "7.5" or "Dogs" over two lines.
void TstChartItem::labelsFitTheirWholePixelRectangles()
{
    QFETCH(int, kind);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, values);
    ChartData data = dataOf(kind, values);
    data.labels = labels;
    ChartItem item(nullptr, &data);
    painted(item, QSize(300, 300));
    QImage image(1, 1, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QFontMetricsF metrics(painter.font());
    for (const QString &label : item.scale().labels())
        QVERIFY2(int(item.valueLabelWidth()) >= metrics.horizontalAdvance(label), qPrintable(label));
    // a category label wider than the 60 pixels a label line has is broken over lines on purpose
    int checked = 0;
    for (const QString &label : labels) {
        if (metrics.horizontalAdvance(label) > 59)
            continue;
        QVERIFY2(int(item.categoryLabelExtent()) >= metrics.horizontalAdvance(label), qPrintable(label));
        ++checked;
    }
    QVERIFY(checked > 0);
}

QTEST_MAIN(TstChartItem)
#include "tst_chartitem.moc"
