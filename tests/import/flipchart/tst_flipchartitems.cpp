/*
 * Builds small record streams in memory, runs them through the import and compares the fields that
 * the items read with expected values. A stream-based test fills an ObjectStream with pP segments,
 * hands it to Conversion::runEntries under a file name such as 12.io, takes the vertex with that
 * number from the run's graph and constructs the item on it. Many streams repeat a segment with
 * differing values, so that a reader picking the wrong occurrence yields a visibly wrong result.
 * The fill brush and missing file tests skip the streams and set up an item or graph directly.
 */
#include "import/flipchart/background.h"
#include "import/flipchart/grid.h"
#include "import/flipchart/griddesigner.h"
#include "import/flipchart/imageitem.h"
#include "import/flipchart/linkaction.h"
#include "import/flipchart/medialink.h"
#include "import/flipchart/recordfile.h"
#include "import/flipchart/shapeitem.h"

#include "conversion.h"
#include "flipchartwriter.h"
#include "isolatedfolders.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtTest>

using namespace FlipchartWriter;
using namespace PrometheanImport;

namespace {

// A decoy colour, written into segments whose value should be passed over. Its four components all
// differ from the expected colours, so reading the wrong segment fails the comparison.
const QColor noise(1, 2, 3, 4);

// Reads the streams as a flipchart would hold them and returns the vertex of the first one.
FlipchartVertexPtr readStreams(Conversion &run, const QList<QPair<QString, ObjectStream>> &streams)
{
    QList<QPair<QString, QByteArray>> entries;
    for (const auto &stream : streams) {
        if (!stream.second.isUnambiguous())
            qWarning() << "fixture stream" << stream.first << "holds a marker it did not write";
        entries.append({stream.first, stream.second.data()});
    }
    // The streams have to be run before the lookup below, since findOrCreateVertex would otherwise
    // hand back a vertex that the run had not filled.
    if (!run.runEntries(entries))
        return {};
    return run.graph.findOrCreateVertex(streams.first().first, 0);
}

ObjectStream element(qint16 kind)
{
    return ObjectStream(kind);
}

} // namespace

// The items' own reading of their record files: the common properties, the fill, the shape and
// line properties and outline, the picture placement, the background, grid and its design, links
// and actions.
class TstFlipchartItems : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function, so the program settings are in place
    // for every conversion below.
    void initTestCase() { initProgramSettings(); }
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row. Renaming one of the two without the other breaks the pairing.
    void commonProperties_data();
    void commonProperties();
    void shapeWithoutFillStyleIsLogged();
    void missingRecordFileKeepsDefaults();
    void fillBrush_data();
    void fillBrush();
    void lineProperties_data();
    void lineProperties();
    void outline_data();
    void outline();
    void imagePlacement_data();
    void imagePlacement();
    void background();
    void gridAndDesign();
    void mediaLink_data();
    void mediaLink();
    void linkAction();
};

// The rows show that the occurrence which counts depends on the kind: 7 and 3 take later segments
// of a repeated id, whereas 29 takes the first.
void TstFlipchartItems::commonProperties_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<int>("fillStyle");
    QTest::addColumn<int>("gradientDirection");
    QTest::addColumn<QColor>("fillColour");
    QTest::addColumn<QColor>("fillColour2");
    QTest::addColumn<int>("actionId");

    const QColor red(200, 10, 20, 255);
    const QColor blue(10, 20, 200, 128);
    const QColor white(255, 255, 255, 255);
    ObjectStream full = element(7);
    // The style is taken from the last segment, so 1 is expected and not 2. The direction below
    // comes from the third, so 3 is expected and 7 and 8 are passed over.
    full.pP(0x20008, int32(2)).pP(0x20008, int32(1));
    full.pP(0x2000e, int32(7)).pP(0x2000e, int32(8)).pP(0x2000e, int32(3));
    full.pP(0x430009, colour(noise)).pP(0x430009, colour(red));
    full.pP(0x43000d, colour(noise)).pP(0x43000d, colour(blue));
    // Two whole positions, four numbers in all; the second pair, 120.5 and 80.25, is the one
    // expected.
    full.pP(0x1a0002, real(1) + real(2)).pP(0x1a0002, real(120.5) + real(80.25));
    full.pP(0x1a0004, real(2) + real(0.5));
    // The stored size is multiplied by the scale above: 100 * 2 gives a width of 200 and 60 * 0.5
    // a height of 30. The 16 filler bytes stand between the leading int16 and the width, so a
    // wrong offset would not go unnoticed.
    full.pP(0x7f0007, int16(0) + QByteArray(16, '\x09') + real(100) + real(60));
    full.pP(0x60003, real(30));
    // The action id is the second number of the segment, after an int32 of 0, hence 77.
    full.pP(0x10002, int32(0) + int32(77) + int16(3));
    QTest::newRow("layered: last style, third direction, second colours and position")
        << 7 << full.data() << QPointF(120.5, 80.25) << QSizeF(2, 0.5) << QSizeF(200, 30) << 30.0 << 1 << 3
        << red << blue << 77;

    ObjectStream single = element(3);
    // Each id occurs once, which is too few for a layered kind: the position stays at the origin,
    // the direction at 0 and the colour white, although values are present.
    single.pP(0x1a0002, real(120) + real(80)).pP(0x2000e, int32(4)).pP(0x430009, colour(red));
    QTest::newRow("layered with single segments keeps the defaults")
        << 3 << single.data() << QPointF() << QSizeF(0, 0) << QSizeF(0, 0) << 0.0 << 0 << 0 << white << white
        << 0;

    // The stream ends inside the y of the second position: only whole numbers are read, so the
    // position is short of the four numbers it needs and keeps its default.
    ObjectStream cut = element(7);
    // The style and the second colour come before the cut and are still expected as 1 and red, so
    // a truncated number costs only the property it belongs to.
    cut.pP(0x20008, int32(1)).pP(0x430009, colour(noise)).pP(0x430009, colour(red));
    cut.pP(0x1a0002, real(1) + real(2)).pP(0x1a0002, real(120.5) + real(80.25).left(7));
    QTest::newRow("a number cut at the end of the stream is not read")
        << 7 << cut.data() << QPointF() << QSizeF(0, 0) << QSizeF(0, 0) << 0.0 << 1 << 0 << red << white << 0;

    ObjectStream plain = element(29);
    // For kind 29 the first style 1, direction 2 and colour red win over the later ones, and one
    // second colour is enough. The two positions and the scale are there to show that they are not
    // taken over.
    plain.pP(0x20008, int32(1)).pP(0x20008, int32(9));
    plain.pP(0x2000e, int32(2)).pP(0x2000e, int32(5));
    plain.pP(0x430009, colour(red)).pP(0x430009, colour(noise));
    plain.pP(0x43000d, colour(blue));
    plain.pP(0x1a0002, real(1) + real(2)).pP(0x1a0002, real(3) + real(4)).pP(0x1a0004, real(2) + real(2));
    QTest::newRow("another kind takes the first values and no geometry")
        << 29 << plain.data() << QPointF() << QSizeF(0, 0) << QSizeF(0, 0) << 0.0 << 1 << 2 << red << blue
        << 0;
}

void TstFlipchartItems::commonProperties()
{
    Conversion run;
    QFETCH(QByteArray, stream);
    // QVERIFY leaves the function on failure, so the item below is never built on a vertex from a
    // failed run. The 12 in the file name is the number used for the lookup.
    QVERIFY(run.runEntries({{QStringLiteral("12.io"), stream}}));
    const Item item(run.graph.vertex(12));
    QFETCH(int, kind);
    QCOMPARE(item.kind(), kind);
    QCOMPARE(item.vertexId(), 12u);
    QFETCH(QPointF, position);
    QCOMPARE(QPointF(item.x, item.y), position);
    QFETCH(QSizeF, scale);
    QCOMPARE(QSizeF(item.scaleX, item.scaleY), scale);
    QFETCH(QSizeF, size);
    QCOMPARE(QSizeF(item.width, item.height), size);
    QFETCH(double, rotation);
    // Converted because QCOMPARE needs the same type on both sides and the column holds a double.
    QCOMPARE(double(item.rotation), rotation);
    QFETCH(int, fillStyle);
    QCOMPARE(item.fillStyle, fillStyle);
    QFETCH(int, gradientDirection);
    QCOMPARE(item.gradientDirection, gradientDirection);
    QFETCH(QColor, fillColour);
    QCOMPARE(item.fillColour.toColor(), fillColour);
    QFETCH(QColor, fillColour2);
    QCOMPARE(item.fillColour2.toColor(), fillColour2);
    QFETCH(int, actionId);
    QCOMPARE(item.actionId, actionId);
}

void TstFlipchartItems::shapeWithoutFillStyleIsLogged()
{
    // Declared ahead of the run and the items so that it is already capturing when they write
    // their messages.
    MessageCapture log;
    Conversion run;
    const FlipchartVertexPtr vertex = readStreams(run, {{QStringLiteral("12.io"), element(7)}});
    const Item item(vertex);
    QCOMPARE(item.fillStyle, 0);
    QVERIFY(log.contains(QStringLiteral("Shape:12 has no fill colour")));
    const Item line(readStreams(run, {{QStringLiteral("13.io"), element(3)}}));
    // The log still holds the message of the first item, so a count of 1 means that kind 3 added
    // none, although it has no fill style either.
    QCOMPARE(log.count(QStringLiteral("has no fill colour")), 1);
}

void TstFlipchartItems::missingRecordFileKeepsDefaults()
{
    MessageCapture log;
    // The expected message contains the full path, made of this folder and the vertex name, so the
    // two must change together.
    setRecordFolder(QStringLiteral("/nonexistent-folder"));
    FlipchartGraph graph;
    const FlipchartVertexPtr vertex = graph.findOrCreateVertex(QStringLiteral("12.io"), 7);
    // Announces a scale segment at offset 20, so the item has something to read. As the file
    // cannot be opened, scaleX has to stay at 0 instead of taking a stray value.
    vertex->addSegment(0x1a0004, 20);
    const Item item(vertex);
    QCOMPARE(item.scaleX, 0.0f);
    QCOMPARE(item.fillColour.toColor(), QColor(Qt::white));
    QVERIFY(log.contains(QStringLiteral("Cannot access io/ir files: /nonexistent-folder/12.io")));
}

// Styles 0, 1 and 9 equal Qt's own brush style numbers and are passed through. 25 is no
// Qt::BrushStyle value; it stands for a gradient, whose course the direction column selects.
void TstFlipchartItems::fillBrush_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("brushStyle");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    // an item 200 wide and 100 high
    QTest::newRow("no fill") << 0 << 0 << int(Qt::NoBrush) << QPointF() << QPointF();
    QTest::newRow("solid") << 1 << 0 << int(Qt::SolidPattern) << QPointF() << QPointF();
    QTest::newRow("a hatch style as it stands") << 9 << 0 << int(Qt::HorPattern) << QPointF() << QPointF();
    // Start and end are in item coordinates. Top to bottom runs down the middle: x is 200 / 2 =
    // 100 at both ends and y goes from 0 to the height of 100.
    QTest::newRow("gradient top to bottom")
        << 25 << 1 << int(Qt::LinearGradientPattern) << QPointF(100, 0) << QPointF(100, 100);
    QTest::newRow("gradient left to right")
        << 25 << 2 << int(Qt::LinearGradientPattern) << QPointF(0, 50) << QPointF(200, 50);
    QTest::newRow("gradient diagonal down")
        << 25 << 3 << int(Qt::LinearGradientPattern) << QPointF(0, 0) << QPointF(200, 100);
    QTest::newRow("gradient diagonal up")
        << 25 << 4 << int(Qt::LinearGradientPattern) << QPointF(200, 0) << QPointF(0, 100);
    // Both ends fall on the same point, yet the brush still counts as a linear gradient and does
    // not turn into a solid one or none.
    QTest::newRow("gradient of another direction is degenerate")
        << 25 << 0 << int(Qt::LinearGradientPattern) << QPointF(100, 100) << QPointF(100, 100);
    // Direction 5 changes the type of gradient; its start column holds the centre, the middle of
    // the item at 200 / 2 and 100 / 2.
    QTest::newRow("radial gradient") << 25 << 5 << int(Qt::RadialGradientPattern) << QPointF(100, 50)
                                     << QPointF(100, 0);
    QTest::newRow("a style Qt does not have is no fill")
        << 300 << 0 << int(Qt::NoBrush) << QPointF() << QPointF();
}

void TstFlipchartItems::fillBrush()
{
    QFETCH(int, brushStyle);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    const QColor first(200, 10, 20);
    const QColor second(10, 20, 200);
    // With a null vertex there is no record to read, so the size, style, direction and colours can
    // be set by hand and fillBrush is tested apart from the file reading.
    Item item(FlipchartVertexPtr{});
    item.width = 200;
    item.height = 100;
    QFETCH(int, style);
    item.fillStyle = style;
    QFETCH(int, direction);
    item.gradientDirection = direction;
    item.fillColour = FlipchartColour{200, 10, 20, 255};
    item.fillColour2 = FlipchartColour{10, 20, 200, 255};
    const QBrush brush = item.fillBrush();
    // This check has to come before the casts below. QCOMPARE returns on a mismatch, so the
    // gradient is cast to a type only once the brush style has confirmed it.
    QCOMPARE(int(brush.style()), brushStyle);
    if (brushStyle == Qt::SolidPattern || brushStyle == Qt::HorPattern)
        QCOMPARE(brush.color(), first);
    if (brushStyle == Qt::LinearGradientPattern) {
        const auto *gradient = static_cast<const QLinearGradient *>(brush.gradient());
        QCOMPARE(gradient->start(), start);
        QCOMPARE(gradient->finalStop(), end);
    }
    if (brushStyle == Qt::RadialGradientPattern) {
        const auto *gradient = static_cast<const QRadialGradient *>(brush.gradient());
        QCOMPARE(gradient->center(), start);
        QCOMPARE(gradient->radius(), 100.0);
    }
    // QBrush gives a null gradient for plain and hatched styles. For both gradient types the first
    // colour must sit at 0 and the second at 1, or the fill would run backwards.
    if (brush.gradient()) {
        QCOMPARE(brush.gradient()->stops(), (QGradientStops{{0, first}, {1, second}}));
    }
}

void TstFlipchartItems::lineProperties_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("join");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("startCode");
    QTest::addColumn<int>("endCode");
    QTest::addColumn<bool>("keepUnrotated");

    const QColor green(20, 180, 40, 255);
    ObjectStream full = element(7);
    // Line properties count occurrences too: the second width gives 6, and the third style gives
    // 2, which is Qt::DashLine.
    full.pP(0x30003, int8(9)).pP(0x30003, int8(6));
    full.pP(0x20004, int16(5)).pP(0x20004, int16(5)).pP(0x20004, int16(2));
    // A flat cap and a mitre join are both 0 in Qt, while the defaults are round, so the expected
    // result shows that a stored 0 is told apart from a missing segment.
    full.pP(0x20005, int16(Qt::FlatCap)).pP(0x20006, int16(Qt::MiterJoin));
    full.pP(0x10036, int8(1));
    full.pP(0x430007, colour(noise)).pP(0x430007, colour(green));
    full.pP(0x2003d, int32(1)).pP(0x2003e, int32(2));
    QTest::newRow("second width, third style, second colour")
        << full.data() << 6 << int(Qt::DashLine) << int(Qt::FlatCap) << int(Qt::MiterJoin) << green << 1 << 2
        << true;

    ObjectStream few = element(7);
    // One segment short in each case: one width where the second counts, two styles where the
    // third counts, one colour where the second counts. The results are width 0, no pen and white.
    few.pP(0x30003, int8(9)).pP(0x20004, int16(1)).pP(0x20004, int16(1)).pP(0x430007, colour(green));
    QTest::newRow("too few values keep no line, a round cap and join")
        << few.data() << 0 << int(Qt::NoPen) << int(Qt::RoundCap) << int(Qt::RoundJoin) << QColor(Qt::white)
        << 0 << 0 << false;
}

void TstFlipchartItems::lineProperties()
{
    Conversion run;
    QFETCH(QByteArray, stream);
    // The shape takes two records: the properties from 12.io and the outline from 13.ir, which has
    // no segments here because only the pen and codes are checked.
    QVERIFY(
        run.runEntries({{QStringLiteral("12.io"), stream}, {QStringLiteral("13.ir"), element(0).data()}}));
    const ShapeItem shape(run.graph.vertex(12), run.graph.findOrCreateVertex(QStringLiteral("13.ir"), 0));
    QFETCH(int, width);
    QCOMPARE(int(shape.lineWidth), width);
    QFETCH(int, startCode);
    QCOMPARE(shape.startCode, startCode);
    QFETCH(int, endCode);
    QCOMPARE(shape.endCode, endCode);
    QFETCH(bool, keepUnrotated);
    QCOMPARE(shape.keepUnrotated, keepUnrotated);
    const QPen pen = shape.pen();
    QCOMPARE(pen.width(), width);
    QFETCH(int, penStyle);
    QCOMPARE(int(pen.style()), penStyle);
    QFETCH(int, cap);
    QCOMPARE(int(pen.capStyle()), cap);
    QFETCH(int, join);
    QCOMPARE(int(pen.joinStyle()), join);
    QFETCH(QColor, colour);
    QCOMPARE(pen.color(), colour);
    QCOMPARE(pen.brush().style(), Qt::SolidPattern);
}

void TstFlipchartItems::outline_data()
{
    QTest::addColumn<QByteArray>("points");
    QTest::addColumn<QList<QPointF>>("expected");
    QTest::addColumn<bool>("closed");
    // Packs each point as x followed by y, with no separator, which is the order expected after
    // the header of either format.
    auto points = [](const QList<QPointF> &list) {
        QByteArray bytes;
        for (const QPointF &p : list)
            bytes += real(p.x()) + real(p.y());
        return bytes;
    };
    // The last point lies 0.000001 from the first, near enough to close the outline. It is still
    // kept, so all four points are expected.
    const QList<QPointF> triangle{{0, 0}, {40, 0}, {20, 30}, {0, 0.000001}};
    QTest::newRow("format 1, last point within the threshold closes")
        << (int16(1) + int32(4) + int32(0) + points(triangle)) << triangle << true;
    const QList<QPointF> open{{0, 0}, {40, 0}, {20, 30}};
    // Format 2 has one more int32 ahead of the count. Reading it with the layout of format 1 would
    // take that 0 as the count and give no points.
    QTest::newRow("format 2") << (int16(2) + int32(0) + int32(3) + int32(0) + points(open)) << open << false;
    QTest::newRow("another format gives no points")
        << (int16(3) + int32(3) + int32(0) + points(open)) << QList<QPointF>() << false;
    // First and last point are the same here, so comparing the two ends alone would call the
    // outline closed; the number of points has to matter as well.
    QTest::newRow("a single point is never closed")
        << (int16(1) + int32(1) + int32(0) + points({{5, 5}})) << QList<QPointF>{{5, 5}} << false;
    // The header claims a million points but the data holds three. Reading must stop at the end of
    // the data and keep those three, without adding points for the rest.
    QTest::newRow("a count beyond the data stops at its end")
        << (int16(1) + int32(1000000) + int32(0) + points(open)) << open << false;
}

void TstFlipchartItems::outline()
{
    QFETCH(QList<QPointF>, expected);
    QFETCH(bool, closed);
    Conversion run;
    ObjectStream data = element(0);
    QFETCH(QByteArray, points);
    data.pP(0x7f0004, points);
    QVERIFY(run.runEntries(
        {{QStringLiteral("12.io"), element(7).data()}, {QStringLiteral("13.ir"), data.data()}}));
    const FlipchartVertexPtr dataVertex = run.graph.findOrCreateVertex(QStringLiteral("13.ir"), 0);
    const ShapeItem shape(run.graph.vertex(12), dataVertex);
    QCOMPARE(shape.points, expected);
    QCOMPARE(shape.closed, closed);
    // Built from the same two vertices as the shape. A line gets the same points but stays open,
    // even in the row whose ends meet.
    const LineItem line(run.graph.vertex(12), dataVertex);
    QCOMPARE(line.points, expected);
    QVERIFY(!line.closed);
}

void TstFlipchartItems::imagePlacement_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("coversPage");
    // A missing segment gives -1, not 0, because 0 is a real mode that covers the page. Mixing the
    // two up would stretch pictures that have no placement.
    QTest::newRow("missing") << element(9).data() << -1 << false;
    QTest::newRow("mode 0") << element(9).pP(0x2002a, int32(0)).data() << 0 << true;
    QTest::newRow("mode 1") << element(9).pP(0x2002a, int32(1)).data() << 1 << false;
    QTest::newRow("mode 2") << element(9).pP(0x2002a, int32(2)).data() << 2 << true;
}

void TstFlipchartItems::imagePlacement()
{
    Conversion run;
    QFETCH(QByteArray, stream);
    QVERIFY(run.runEntries({{QStringLiteral("12.io"), stream}}));
    // The placement comes from the first vertex alone, so a null data vertex will do; the file
    // name is passed in and kept unchanged.
    const ImageItem image(run.graph.vertex(12), FlipchartVertexPtr(), QStringLiteral("13.png"));
    QFETCH(int, mode);
    QCOMPARE(image.placementMode, mode);
    QFETCH(bool, coversPage);
    QCOMPARE(image.coversPage(), coversPage);
    QCOMPARE(image.fileName, QStringLiteral("13.png"));
}

void TstFlipchartItems::background()
{
    Conversion run;
    ObjectStream fill = element(29);
    fill.pP(0x20008, int32(1)).pP(0x430009, colour(QColor(250, 240, 200)));
    ObjectStream picture = element(29);
    // The image id is the second int32, hence 300 and not 5. The fill record has no such segment,
    // and its id is expected to be 0.
    picture.pP(0x7f0004, int16(0) + int32(5) + int32(300));
    QVERIFY(
        run.runEntries({{QStringLiteral("12.io"), fill.data()}, {QStringLiteral("13.io"), picture.data()}}));
    const Background plain(run.graph.vertex(12));
    QCOMPARE(plain.imageId, 0);
    QCOMPARE(plain.fillStyle, 1);
    QCOMPARE(plain.fillColour.toColor(), QColor(250, 240, 200));
    const Background image(run.graph.vertex(13));
    QCOMPARE(image.imageId, 300);
}

void TstFlipchartItems::gridAndDesign()
{
    Conversion run;
    ObjectStream grid = element(13);
    grid.pP(0x10011, int8(1)).pP(0x6000e, real(12.5));
    ObjectStream design = element(14);
    // The two line flags get opposite values, so swapping them would fail. The offsets and factors
    // below differ within each pair for the same reason.
    design.pP(0x20002, int32(4)).pP(0x20003, int32(3)).pP(0x1000b, int8(1)).pP(0x1000c, int8(0));
    design.pP(0x1a0006, real(3) + real(4)).pP(0x60007, real(2)).pP(0x60008, real(1.5)).pP(0x6000a, real(-30));
    design.pP(0x430004, colour(QColor(10, 20, 30, 40)));
    QVERIFY(run.runEntries({{QStringLiteral("12.io"), grid.data()},
                            {QStringLiteral("13.io"), design.data()},
                            {QStringLiteral("14.io"), element(14).data()}}));
    const Grid lines(run.graph.vertex(12));
    QVERIFY(lines.onTop);
    QCOMPARE(lines.size, 12.5);
    const GridDesigner designer(run.graph.vertex(13));
    QCOMPARE(designer.pattern, 4);
    QCOMPARE(designer.angleMode, 3);
    QVERIFY(designer.verticalLines);
    QVERIFY(!designer.horizontalLines);
    QCOMPARE(QPointF(designer.offsetX, designer.offsetY), QPointF(3, 4));
    QCOMPARE(designer.factorX, 2.0);
    QCOMPARE(designer.factorY, 1.5);
    QCOMPARE(designer.customAngle, -30.0);
    QCOMPARE(designer.colour.toColor(), QColor(10, 20, 30, 40));
    // A design record without segments falls back to pattern 0 and white.
    const GridDesigner empty(run.graph.vertex(14));
    QCOMPARE(empty.pattern, 0);
    QCOMPARE(empty.colour.toColor(), QColor(Qt::white));
}

void TstFlipchartItems::mediaLink_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("localFile");
    // The local file is named after the data record, 57, with the extension of the resource; the
    // resource's own folder and base name do not appear in it.
    QTest::newRow("video") << "C:\\films\\volcano.mp4"
                           << "video/mp4"
                           << "57.mp4";
    QTest::newRow("audio") << "song.mp3"
                           << "audio/mpeg"
                           << "57.mp3";
    QTest::newRow("text") << "notes.txt"
                          << "text/plain"
                          << "57.txt";
    // For a web address nothing is stored locally, so the name is empty. The next row gets the
    // same result from one capital letter in the type, despite the .mp3 extension.
    QTest::newRow("web address") << "http://example.org/lesson"
                                 << "url"
                                 << "";
    QTest::newRow("type compared with case") << "song.mp3"
                                             << "Audio/mpeg"
                                             << "";
}

void TstFlipchartItems::mediaLink()
{
    Conversion run;
    ObjectStream link = element(26);
    // The target id follows an int16 and an int32, both 0, so 300 is expected; the trailing 2 must
    // not be mistaken for it.
    link.pP(0x7f0004, int16(0) + int32(0) + int32(300) + int16(2));
    ObjectStream data = element(0);
    QFETCH(QString, resource);
    QFETCH(QString, type);
    data.pP(0xa0003, int16(0) + text(resource)).pP(0xa0004, int16(0) + text(type));
    QVERIFY(run.runEntries({{QStringLiteral("12.io"), link.data()}, {QStringLiteral("57.ir"), data.data()}}));
    const MediaLink media(run.graph.vertex(12), run.graph.vertex(57));
    QCOMPARE(media.targetId, 300);
    QCOMPARE(media.resource, resource);
    QCOMPARE(media.mediaType, type);
    QFETCH(QString, localFile);
    QCOMPARE(media.localFile, localFile);
}

void TstFlipchartItems::linkAction()
{
    MessageCapture log;
    Conversion run;
    ObjectStream action = element(23);
    // The action carries its own target, 300, while the data record below has 301 at the same
    // place in its segment. The differing ids show which record was used.
    action.pP(0x7f0002, int16(0) + int32(0) + int32(300) + int16(0))
        .pP(0x20003, int32(5))
        .pP(0x20004, int32(91));
    ObjectStream data = element(0);
    data.pP(0x7f0004, int16(0) + int32(0) + int32(301) + int16(0));
    QVERIFY(
        run.runEntries({{QStringLiteral("12.io"), action.data()}, {QStringLiteral("57.ir"), data.data()}}));
    // Without a data vertex the action's own target holds.
    const LinkAction own(run.graph.vertex(12), FlipchartVertexPtr());
    QVERIFY(own.hasTarget);
    QCOMPARE(own.targetId, 300);
    QCOMPARE(own.effectCode, 5);
    QCOMPARE(own.actionCode, 91);
    // Must stay ahead of the second LinkAction: the log accumulates, and building that one writes
    // the very message that is ruled out here.
    QVERIFY(!log.contains(QStringLiteral("Action ir_file (")));
    // With a data vertex its target replaces the action's own, 301 for 300, and the old id is
    // logged. The text is matched literally, so a change to the message has to be made here too.
    const LinkAction redirected(run.graph.vertex(12), run.graph.vertex(57));
    QCOMPARE(redirected.targetId, 301);
    QVERIFY(log.contains(QStringLiteral("Action ir_file (57) is restting the link (was:300)")));
}

QTEST_MAIN(TstFlipchartItems)
#include "tst_flipchartitems.moc"
