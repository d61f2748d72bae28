// The chart object and its data as the vote results draw them: its size and place, the colours
// it makes for entries without one, the pie's sectors, the legend, and the stored "content"
// value, which also refuses damaged counts instead of allocating for them.
#include "objects/chart/chart.h"
#include "objects/chart/chartitem.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "files/sorvel/sorvelfile.h"
#include "isolatedfolders.h"

#include <QBuffer>
#include <QDataStream>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Sectors = QList<QPair<int, int>>;

namespace {
// Colours are left out on purpose: a Chart built from this record makes its own, while a ChartItem
// or a stream gets the record with an empty colour list.
ChartData pieOf(const QStringList &labels, const QList<double> &values)
{
    ChartData data;
    data.labels = labels;
    data.values = values;
    return data;
}

// Gives the stored form of a record that has not been through a Chart, so the colour list stays as
// the caller left it. The stream version is fixed to Qt_5_6 here and in the tests that read the
// bytes back; the byte offsets used in damagedContent_data() hold only for the encoding of that
// version.
QByteArray bytesOf(const ChartData &data)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    stream << data;
    return bytes;
}
} // namespace

// Tests with a _data() partner run once per row of its table, and QFETCH picks the columns by
// name, so a column name and its type must match in both places. The records mostly start from
// pieOf(); a test then changes the fields it cares about.
class TstChart : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void centredOnAPoint();
    void missingColoursAreMade();
    void ownColoursAreKept();
    void pieSectors_data();
    void pieSectors();
    void legendRows_data();
    void legendRows();
    void contentTravelsWhole();
    void contentWithoutAxisTitles();
    void opensFromANativeFile();
    void damagedContent_data();
    void damagedContent();
    void unusableValuesAreClamped_data();
    void unusableValuesAreClamped();
    void squareOnFirstPaint();
    void offersItsEditButton_data();
    void offersItsEditButton();
    void pieIsACircle_data();
    void pieIsACircle();
};

void TstChart::geometry_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QSizeF>("size");
    // A width of 0 or a negative height makes the rectangle unusable as a size, and then both
    // sides are replaced, including the one that was valid: 0 x 100 becomes 325 x 325.
    QTest::newRow("a rectangle without width gives the default square")
        << QRectF(10, 20, 0, 100) << QSizeF(325, 325);
    QTest::newRow("a rectangle with a negative height gives the default square")
        << QRectF(10, 20, 100, -5) << QSizeF(325, 325);
    QTest::newRow("a real rectangle keeps its size") << QRectF(10, 20, 400, 300) << QSizeF(400, 300);
}

void TstChart::geometry()
{
    QFETCH(QRectF, rect);
    QFETCH(QSizeF, size);
    Chart chart(rect, ChartData(), QStringLiteral("c1"));
    QCOMPARE(chart.size(), size);
    // The position lives in the transform. The corner (10, 20) is kept in all rows, even where the
    // size of the rectangle is replaced by the default.
    QCOMPARE(chart.transform(), QTransform::fromTranslate(10, 20));
    QCOMPARE(chart.objectType(), 1547);
    QCOMPARE(chart.objectId(), QStringLiteral("c1"));
}

void TstChart::centredOnAPoint()
{
    // Braces are needed: with parentheses the line would declare a function taking a function
    // pointer instead of creating a chart.
    Chart chart{QString()};
    chart.centerAt(400, 300);
    // The chart has the default size of 325, so its corner lies 162.5 left of and above the point:
    // 400 - 162.5 = 237.5 and 300 - 162.5 = 137.5.
    QCOMPARE(chart.transform(), QTransform::fromTranslate(237.5, 137.5));
    // An empty id is not kept: the chart gets a generated one of six characters.
    QCOMPARE(chart.objectId().size(), 6);
}

void TstChart::missingColoursAreMade()
{
    Chart chart(QRectF(), pieOf({"a", "b", "c"}, {1, 2, 3}), QString());
    const QVector<QColor> colors = chart.chartData().colors;
    QCOMPARE(colors.size(), 3);
    // QColor equality also compares the colour model, so the made colour must be held as RGB; the
    // same shade held as HSV would not be equal. The next two are compared by hue alone, 83
    // degrees apart.
    QCOMPARE(colors.at(0), QColor(232, 0, 0));
    QCOMPARE(colors.at(1).hsvHue(), 83);
    QCOMPARE(colors.at(2).hsvHue(), 166);
    for (const QColor &color : colors)
        QCOMPARE(color.alpha(), 255);
}

void TstChart::ownColoursAreKept()
{
    ChartData data = pieOf({"a", "b"}, {1, 2});
    data.colors = {Qt::blue, Qt::yellow};
    Chart chart(QRectF(), data, QString());
    QCOMPARE(chart.chartData().colors, data.colors);
}

void TstChart::pieSectors_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<Sectors>("sectors");
    // Angles are in sixteenths of a degree, as QPainter::drawPie() takes them: a full turn is
    // 5760, 12 o'clock is 1440 and a negative span runs clockwise. Each sector starts where the
    // one before ended. The first 1 of a sum of 4 spans 5760 / 4 = 1440, so the second starts at
    // 1440 - 1440 = 0, and the third at -1440.
    QTest::newRow("a quarter, a quarter and a half, clockwise from 12 o'clock")
        << QList<double>{1, 1, 2} << Sectors{{1440, -1440}, {0, -1440}, {-1440, -2880}};
    // 3 of 4 spans 4320, which puts the next start at 1440 - 4320 = -2880; starts are not wrapped
    // back into the range of one turn.
    QTest::newRow("three answers to one and one to another")
        << QList<double>{3, 1} << Sectors{{1440, -4320}, {-2880, -1440}};
    QTest::newRow("one value is the whole turn") << QList<double>{5} << Sectors{{1440, -5760}};
    // A sum of 0 leaves no shares to divide by, so the result is an empty list and not sectors of
    // zero width.
    QTest::newRow("values summing to nothing have no sectors") << QList<double>{0, 0} << Sectors{};
}

void TstChart::pieSectors()
{
    QFETCH(QList<double>, values);
    QFETCH(Sectors, sectors);
    QCOMPARE(ChartItem::pieSectors(values), sectors);
}

void TstChart::legendRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("a pie has one row per label") << 0 << QStringList{"red", "blue", "green"};
    QTest::newRow("a bar chart has the one series row") << 1 << QStringList{"Series 1"};
    QTest::newRow("an unknown kind still has its series row") << 7 << QStringList{"Series 1"};
}

void TstChart::legendRows()
{
    QFETCH(int, type);
    QFETCH(QStringList, texts);
    QGraphicsScene scene;
    ChartData data = pieOf({"red", "blue", "green"}, {1, 2, 3});
    data.chartType = type;
    // The scene owns the chart from addItem() on and deletes it at the end of the test, so it must
    // be on the heap.
    auto *chart = new Chart(QRectF(0, 0, 300, 300), data, QString());
    scene.addItem(chart);
    chart->refresh();
    const QVector<QGraphicsProxyWidget *> legend = chart->legendItems();
    // Each legend row takes two neighbouring entries in the list, and the second one holds the
    // label. Row 2 therefore has its label at index 5.
    QCOMPARE(legend.size(), texts.size() * 2);
    for (int row = 0; row < texts.size(); ++row) {
        auto *label = qobject_cast<QLabel *>(legend.at(2 * row + 1)->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), texts.at(row));
        // Labels come from people: markup in them stays text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QVERIFY(chart->chartItem());
    // Rebuilding leaves one layout's worth of items.
    chart->refresh();
    QCOMPARE(chart->legendItems().size(), texts.size() * 2);
}

void TstChart::contentTravelsWhole()
{
    ChartData data = pieOf({"yes", "no"}, {3, 1});
    data.title = QStringLiteral("Votes");
    data.chartType = 2;
    data.color = QColor(10, 20, 30);
    data.transparency = 0.5;
    data.pieChartBorder = true;
    data.flatPieChart = true;
    data.axisTitles = QStringList{"up", "along"};
    Chart chart(QRectF(0, 0, 200, 200), data, QStringLiteral("c2"));
    // Stored and read through the property map, the way an object's state travels, and not through
    // the data stream directly. The receiving chart starts without any data, so whatever matches
    // afterwards came from the map.
    const BProperties map = chart.properties();
    QVERIFY(map.contains(Keys::Geometry));
    Chart read(QStringLiteral("c2"));
    read.setProperties(map);
    const ChartData back = read.chartData();
    QCOMPARE(back.labels, data.labels);
    QCOMPARE(back.values, data.values);
    // Compared with the chart's colours and not with data.colors, which is empty: the chart made
    // the two colours when it was built, and those are what gets stored.
    QCOMPARE(back.colors, chart.chartData().colors);
    QCOMPARE(back.title, data.title);
    QCOMPARE(back.chartType, data.chartType);
    QCOMPARE(back.color, data.color);
    QCOMPARE(back.transparency, data.transparency);
    QCOMPARE(back.pieChartBorder, true);
    QCOMPARE(back.flatPieChart, true);
    // The axis titles travel at the end of the stored form.
    QCOMPARE(back.axisTitles, data.axisTitles);

    // A map with a geometry but no content leaves the chart as it was.
    read.setProperties({{Keys::Geometry, map.value(Keys::Geometry)}});
    QCOMPARE(read.chartData().labels, data.labels);
}

void TstChart::contentWithoutAxisTitles()
{
    // content written before the axis titles travelled ends after the pie flags
    ChartData data = pieOf({"a", "b"}, {1, 2});
    // The record has no axis titles, so its stored form ends with their count alone, 4 bytes.
    // Taking these off leaves the shorter form.
    QByteArray bytes = bytesOf(data);
    // without the count of the (no) titles
    bytes.chop(4);
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_6);
    ChartData read;
    stream >> read;
    // Reading past the end would set the status to ReadPastEnd. The end of the data right after
    // the pie flags must count as a complete record, whereas a cut anywhere earlier is an error,
    // as damagedContent() checks.
    QCOMPARE(stream.status(), QDataStream::Ok);
    QCOMPARE(read.labels, data.labels);
    QCOMPARE(read.values, data.values);
    QVERIFY(read.axisTitles.isEmpty());
}

void TstChart::opensFromANativeFile()
{
    initProgramSettings();
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    ChartData data = pieOf({"up", "down"}, {2, 5});
    data.chartType = ChartData::Lines;
    data.axisTitles = QStringList{"metres", "days"};
    auto *chart = new Chart(QRectF(20, 30, 300, 300), data, QStringLiteral("saved"));
    document.page(0)->addObject(chart);
    const QString path = folder.filePath(QStringLiteral("chart.sorvel"));
    SorvelFile writer;
    writer.setDocument(&document);
    QVERIFY(writer.save(path));

    BDocument reopened(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&reopened);
    // The spy has to exist before load() is called. Its count is checked right afterwards without
    // running an event loop, so loaded() must be emitted before load() returns.
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(path);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(reopened.page(0)->objects().size(), 1);
    // The cast shows that the reader rebuilt a Chart and not just some object with the same
    // geometry.
    auto *read = dynamic_cast<Chart *>(reopened.page(0)->objects().first());
    QVERIFY(read);
    QCOMPARE(read->chartData().values, data.values);
    QCOMPARE(read->chartData().colors, chart->chartData().colors);
    QCOMPARE(read->chartData().axisTitles, data.axisTitles);
    QCOMPARE(read->transform(), chart->transform());
}

void TstChart::damagedContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    ChartData data = pieOf({"a"}, {1});
    const QByteArray whole = bytesOf(data);
    // The label count sits after the colour (11 bytes), the transparency (8) and the title.
    const int titleBytes = 4 + data.title.size() * 2;
    QByteArray hugeLabels = whole;
    // 19 is the colour (11) plus the transparency (8). The four bytes of the label count become
    // 2147483647, while only one label follows, so a reader that reserved memory by the count
    // would ask for gigabytes.
    hugeLabels.replace(19 + titleBytes, 4, QByteArray::fromHex("7fffffff"));
    QTest::newRow("a label count far beyond the data") << hugeLabels;
    // The last 10 bytes are the empty colour count (4), the two pie flags (2) and the title count
    // (4). Cutting 12 therefore also takes 2 of the 8 bytes of the only value.
    QTest::newRow("a value cut off in the middle") << whole.left(whole.size() - 12);
    QTest::newRow("no data at all") << QByteArray();
    QByteArray hugeTitles = bytesOf(data);
    hugeTitles.chop(4);
    hugeTitles.append(QByteArray::fromHex("7fffffff"));
    QTest::newRow("an axis title count far beyond the data") << hugeTitles;
    QByteArray strangeColor = whole;
    // QColor writes its colour model as the first byte, and the chart colour comes first in the
    // record, so index 0 is that byte. 0x7f names no model.
    strangeColor[0] = char(0x7f);
    QTest::newRow("a chart colour of a kind no colour has") << strangeColor;
    // The sector colours end before the two pie flags (1 byte each) and the empty title count (4).
    ChartData coloured = data;
    coloured.colors = {QColor(Qt::red)};
    QByteArray strangeSector = bytesOf(coloured);
    // Counted from the end: 6 bytes of flags and title count, then the 11 bytes of the one sector
    // colour, which lands on its first byte, the colour model.
    strangeSector[strangeSector.size() - 6 - 11] = char(0xff);
    QTest::newRow("a sector colour of a kind no colour has") << strangeSector;
}

void TstChart::damagedContent()
{
    QFETCH(QByteArray, bytes);
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_6);
    ChartData data;
    stream >> data;
    // Every damaged record must leave the stream in an error state, since that is how a caller
    // learns of it. At most the one real label may have been read by then.
    QVERIFY(stream.status() != QDataStream::Ok);
    QVERIFY(data.labels.size() <= 1);
}

void TstChart::unusableValuesAreClamped_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<double>>("kept");
    QTest::newRow("a value that is no number becomes 0") << QList<double>{qQNaN(), 2} << QList<double>{0, 2};
    QTest::newRow("values beyond any scale become the largest allowed")
        << QList<double>{1e300, -qInf()} << QList<double>{ChartData::MaxMagnitude, -ChartData::MaxMagnitude};
}

void TstChart::unusableValuesAreClamped()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, kept);
    // Must come before the chart is built, because the warning is raised while the chart takes the
    // values. QtTest also fails the test if the expected message never arrives.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("values that were no numbers or too large")));
    ChartData data = pieOf({"a", "b"}, values);
    data.chartType = ChartData::Bar;
    Chart chart(QRectF(0, 0, 300, 300), data, QString());
    QCOMPARE(chart.chartData().values, kept);
    // the chart still paints
    QGraphicsScene scene;
    scene.addItem(&chart);
    QImage image(300, 300, QImage::Format_ARGB32);
    QPainter painter(&image);
    scene.render(&painter);
    painter.end();
    // The chart is on the stack and the scene is destroyed before it. A scene deletes the items it
    // still holds, so without this line the chart would be destroyed twice.
    scene.removeItem(&chart);
}

void TstChart::squareOnFirstPaint()
{
    ChartData data = pieOf({"a"}, {1});
    ChartItem item(nullptr, &data);
    item.setMinimumChartSize(QSizeF(200, 200));
    item.setGeometry(QRectF(0, 0, 200, 260));
    QImage image(300, 300, QImage::Format_ARGB32);
    QPainter painter(&image);
    item.paint(&painter, nullptr, nullptr);
    // The first paint raises the minimum size to a square with the longer side of the geometry:
    // 200 x 260 gives 260 x 260. The item is painted directly, with no option or widget, so
    // paint() must manage without both.
    QCOMPARE(item.minimumChartSize(), QSizeF(260, 260));
}

void TstChart::offersItsEditButton_data()
{
    QTest::addColumn<int>("made");
    QTest::newRow("a chart made for a rectangle") << 0;
    QTest::newRow("a chart made for an id, as a page builds it") << 1;
    QTest::newRow("a copy of a chart") << 2;
}

void TstChart::offersItsEditButton()
{
    QFETCH(int, made);
    Chart original(QRectF(0, 0, 200, 200), pieOf({"a"}, {1}), QStringLiteral("c1"));
    // Held through the base class, so hasEditAction() is asked the way a caller that knows only
    // BObject asks it. The copy from clone() belongs to the caller, and the pointer deletes it.
    std::unique_ptr<BObject> chart;
    if (made == 0)
        chart.reset(new Chart(QRectF(0, 0, 200, 200), ChartData(), QString()));
    else if (made == 1)
        chart.reset(new Chart(QStringLiteral("c2")));
    else
        chart.reset(original.clone());
    QVERIFY(chart->hasEditAction());
}

void TstChart::pieIsACircle_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("area");
    // The circle's square has the shorter side and is centred along the longer one: for 200 x 260
    // the side is 200 and the top is (260 - 200) / 2 = 30.
    QTest::newRow("a tall item centres it vertically") << QSizeF(200, 260) << QRectF(0, 30, 200, 200);
    QTest::newRow("a wide item centres it horizontally") << QSizeF(300, 100) << QRectF(100, 0, 100, 100);
    QTest::newRow("a square item is filled") << QSizeF(120, 120) << QRectF(0, 0, 120, 120);
}

void TstChart::pieIsACircle()
{
    QFETCH(QSizeF, size);
    QFETCH(QRectF, area);
    QCOMPARE(ChartItem::pieArea(size), area);
    ChartData data = pieOf({"a"}, {1});
    // The item reads the record directly, and no Chart is there to make up colours, so the slice's
    // colour is set by hand.
    data.colors = {QColor(Qt::blue)};
    data.flatPieChart = true;
    ChartItem item(nullptr, &data);
    item.setGeometry(QRectF(QPointF(0, 0), size));
    QImage image(size.toSize(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory; without the fill the alpha checks on the corners
    // would read arbitrary values.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter, nullptr, nullptr);
    painter.end();
    // Inside the circle the slice's colour, in the corners of the item nothing.
    QCOMPARE(QColor(image.pixel(area.center().toPoint())), QColor(Qt::blue));
    // Even on the 120 x 120 item, which the circle fills, this pixel is outside: it lies about 83
    // from the centre and the radius is 60.
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
    QCOMPARE(qAlpha(image.pixel(int(size.width()) - 2, int(size.height()) - 2)), 0);
}

QTEST_MAIN(TstChart)
#include "tst_chart.moc"
