/*
 * Builds strokes of many tool types from simulated input and checks what they take from the tool,
 * how they use the pen cache, and how their property maps are written and read back, damaged
 * values included. draw() feeds and finishes a stroke; the round-trip test then applies its map to
 * a second page and compares the two reports. properties() reports changes and updates the
 * stroke's own bookkeeping, so the order of reports matters and clearKnownProperties() comes
 * before a repeated full report. The strokes share one ToolSelection and the global Settings,
 * which init() sets before each test.
 */
#include "documentfixture.h"

#include "app/settings/settings.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QtTest>

using T = ToolSelection;

// Every pen kind, line kind, 2-D shape and flow shape: what construction takes from the tool,
// how it is built from its input, and that its property map rebuilds the same object.
class TstBPathKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void buildAndRoundTrip_data();
    void buildAndRoundTrip();
    void widthZeroTakesTheToolPen();
    void invalidColourGivesAnInvisiblePen();
    void highlighterKeepsItsAlpha();
    void cachedStrokeDrawsOpaqueAndKeepsItsAlpha();
    void notCacheableParamsTurnTheCacheOff();
    void copyIsFinishedAndLeavesDrawingState();
    void chineseBrushEndWidthIsWrittenThenSettled();
    void secondReportHoldsNoPathKeys();
    void newPatternIsReportedAgain();
    void penInksRoundTripInOrder();
    void damagedValues_data();
    void damagedValues();
    void damagedPenInks_data();
    void damagedPenInks();

private:
    ToolSelection *tools = nullptr;
    QPixmap texture;
};

namespace {

enum Input { Drag, PointsInput, FromRect, Arc };

QList<QPointF> bpathkindsZigzag()
{
    return {{40, 40}, {60, 70}, {80, 40}, {100, 70}, {120, 40}, {140, 70}};
}

// Returns a finished stroke allocated with new, which the caller has to place; buildAndRoundTrip()
// hands it to its page. endStroke() runs for all four inputs, also where startStroke() was not
// called.
BPath *draw(int type, Input input, const QRectF &rect, ToolSelection *tools)
{
    auto *path = new BPath(type, QString(), nullptr, tools);
    switch (input) {
    case Drag:
        path->startStroke(rect.topLeft());
        // A drag keeps its start as the first argument of both calls and only moves the end, first
        // to the middle and then to the far corner. The sizes are used with their signs, so
        // QRectF(170, 140, -120, -80) runs from (170, 140) over (110, 100) to (50, 60).
        path->addPoint(rect.topLeft(), rect.topLeft() + QPointF(rect.width() / 2, rect.height() / 2));
        path->addPoint(rect.topLeft(), rect.bottomRight());
        break;
    case PointsInput: {
        const QList<QPointF> points = bpathkindsZigzag();
        path->startStroke(points.first());
        for (int i = 1; i < points.size(); ++i)
            path->addPoint(points.at(i - 1), points.at(i));
        break;
    }
    case FromRect:
        path->setShapeFromRect(rect);
        break;
    case Arc:
        // Any type other than T_SHAPE_ARC becomes a pie, so an Arc row must be one of these two.
        if (type == T::T_SHAPE_ARC)
            path->setArc(rect, 30, 120);
        else
            path->setPie(rect, 30, 120);
        break;
    }
    path->endStroke();
    path->finishDrawing();
    return path;
}

} // namespace

void TstBPathKinds::initTestCase()
{
    initProgramSettings();
    tools = new ToolSelection(this);
    texture = QPixmap(20, 20);
    texture.fill(QColor(200, 40, 40));
}

// Puts back the pen, the texture and the cache setting, because several tests below replace the
// tool parameters and one turns the cache off.
void TstBPathKinds::init()
{
    ToolSelection::ToolParams params;
    params.width = 6;
    params.color = QColor(20, 90, 200);
    params.pixmap = texture;
    tools->setCurrentParams(params, false);
    Settings::instance()->setUsePenCache(true);
}

void TstBPathKinds::buildAndRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("input");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("cached");

    const QRectF drag(50, 60, 120, 80);
    // The type and input columns are int, and a QTest row must be fed the column's own type. The
    // int parameter converts the tool value, and the enum is cast.
    auto row = [](const char *name, int type, Input input, const QRectF &rect, bool cached) {
        QTest::newRow(name) << type << int(input) << rect << cached;
    };
    // The last value is whether the stroke uses the cache. In this table it is true only among the
    // freehand rows, and even there not for the dotted pen, highlighter and laser.
    row("pen", T::T_PEN_PEN, PointsInput, drag, true);
    row("dotted pen", T::T_PEN_DOTTED, PointsInput, drag, false);
    row("highlighter", T::T_PEN_HIGHTLIGHTER, PointsInput, drag, false);
    row("chinese brush", T::T_PEN_CHINESE_BRUSH, PointsInput, drag, true);
    row("paint brush", T::T_PEN_PAINT_BRUSH, PointsInput, drag, true);
    row("laser", T::T_PEN_LASER, PointsInput, drag, false);
    row("magic pen", T::T_PEN_MAGIC, PointsInput, drag, true);
    row("texture pen", T::T_PEN_TEXTURE, PointsInput, drag, true);
    row("free shape stroke", T::T_SHAPE_FREE, PointsInput, drag, true);
    row("pie chart stroke", T::T_ANNOSCRIPT_PIE_CHART, PointsInput, drag, true);
    row("mind map stroke", T::T_ANNOSCRIPT_MIND_MAP, PointsInput, drag, true);
    row("arc line", T::T_LINE_ARC, Drag, drag, false);
    row("arrow line", T::T_LINE_ARROW, Drag, drag, false);
    row("dot line", T::T_LINE_DOT, Drag, drag, false);
    row("line", T::T_LINE_LINE, Drag, drag, false);
    row("parallel lines", T::T_LINE_PARALLEL, Drag, drag, false);
    row("segment line", T::T_LINE_SEGMENT, Drag, drag, false);
    row("wave line", T::T_LINE_WAVE, Drag, drag, false);
    row("circle", T::T_SHAPE_CIRCLE, Drag, drag, false);
    row("ellipse", T::T_SHAPE_ELLIPSE, Drag, drag, false);
    row("hexagon", T::T_SHAPE_HEXAGON, Drag, drag, false);
    row("parallelogram", T::T_SHAPE_PARALLELOGRAM, Drag, drag, false);
    row("star", T::T_SHAPE_PENTACLE, Drag, drag, false);
    row("pentagon", T::T_SHAPE_PENTAGON, Drag, drag, false);
    row("rectangle dragged up and left", T::T_SHAPE_RECTANGLE, Drag, QRectF(170, 140, -120, -80), false);
    row("right triangle", T::T_SHAPE_RIGHT_TRIANGLE, Drag, drag, false);
    row("trapezoid", T::T_SHAPE_TRAPEZOIDAL, Drag, drag, false);
    row("triangle", T::T_SHAPE_TRIANGLE, Drag, drag, false);
    row("arc", T::T_SHAPE_ARC, Arc, drag, false);
    row("pie", T::T_SHAPE_PIE, Arc, drag, false);
    row("flow line", T::T_FLOWSHAPE_LINE, FromRect, drag, false);
    row("flow process", T::T_FLOWSHAPE_PROCESS, FromRect, drag, false);
    row("flow terminator", T::T_FLOWSHAPE_TERMINATOR, FromRect, drag, false);
    row("flow connector", T::T_FLOWSHAPE_CONNECTOR, FromRect, drag, false);
    row("flow manual loop", T::T_FLOWSHAPE_MANUAL_LOOP, FromRect, drag, false);
    row("flow manual input", T::T_FLOWSHAPE_MANUAL_INPUT, FromRect, drag, false);
    row("flow decision", T::T_FLOWSHAPE_DECISION, FromRect, drag, false);
    row("flow data", T::T_FLOWSHAPE_DATA, FromRect, drag, false);
    row("flow delay", T::T_FLOWSHAPE_DELAY, FromRect, drag, false);
    row("flow preparation", T::T_FLOWSHAPE_PREPARATION, FromRect, drag, false);
    row("flow stored data", T::T_FLOWSHAPE_STORED_DATA, FromRect, drag, false);
    row("flow document", T::T_FLOWSHAPE_DOCUMENT, FromRect, drag, false);
    row("flow loop start", T::T_FLOWSHAPE_LOOP_START, FromRect, drag, false);
    row("flow loop end", T::T_FLOWSHAPE_LOOP_END, FromRect, drag, false);
}

void TstBPathKinds::buildAndRoundTrip()
{
    QFETCH(int, type);
    QFETCH(int, input);
    QFETCH(QRectF, rect);
    QFETCH(bool, cached);

    BPage page;
    BPath *built = draw(type, Input(input), rect, tools);
    page.addObject(built);
    QCOMPARE(built->usesCache(), cached);
    QVERIFY(!built->path().isEmpty());
    QCOMPARE(built->pen().width(), 6);
    // the highlighter keeps its own alpha; the texture pen's colour is its texture brush
    if (type != T::T_PEN_HIGHTLIGHTER && type != T::T_PEN_TEXTURE)
        QCOMPARE(built->pen().color().rgb(), QColor(20, 90, 200).rgb());

    // lines and shapes follow their builder and keep the drag rectangle
    const int category = ToolSelection::toolGroup(type);
    if (Input(input) == Drag) {
        // A reference built straight from the rectangle shows that only the drag's start and last
        // point count: the stop at the middle may leave nothing in the path.
        BPath reference(type, QString(), nullptr, tools);
        reference.setShapeFromRect(rect);
        QCOMPARE(built->path(), reference.path());
        // The rectangle must come back with its signs, not normalized, since QRectF compares
        // position and size as stored.
        QCOMPARE(built->shapeInitRect(), rect);
    } else if (Input(input) == PointsInput) {
        QVERIFY(category == T::T_PEN || category == T::T_SHAPE || category == T::T_ANNOSCRIPT);
        // The zigzag shrunk by one unit on each side, 41 to 139 by 41 to 69, has to lie inside the
        // stroke. The outline may be wider by the pen or nib, so exact bounds are not asked for.
        const QRectF bounds = built->strokePath().boundingRect();
        QVERIFY2(bounds.contains(QRectF(41, 41, 98, 28)), qPrintable(QString("%1 %2 %3 %4")
                                                                         .arg(bounds.x())
                                                                         .arg(bounds.y())
                                                                         .arg(bounds.width())
                                                                         .arg(bounds.height())));
    }
    if (cached)
        QVERIFY2(!built->cachePixmap().isNull(), "a finished cached stroke has its own pixmap");

    const BProperties map = withoutTimestamps(built->properties());
    QCOMPARE(map.value(Keys::ObjectType), ToolSelection::toolName(type));

    BPage other;
    BObject *rebuiltObject = other.applyObjectProperties(map);
    QVERIFY(rebuiltObject);
    auto *rebuilt = dynamic_cast<BPath *>(rebuiltObject);
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->objectId(), built->objectId());
    QCOMPARE(rebuilt->path(), built->path());
    QCOMPARE(rebuilt->usesCache(), cached);
    rebuilt->clearKnownProperties();
    BProperties again = withoutTimestamps(rebuilt->properties());
    BProperties expected = map;
    // the page ids differ; everything else must come back as it was
    again.remove(Keys::PageId);
    expected.remove(Keys::PageId);
    QCOMPARE(again, expected);
}

// Width 0 means the type's own stored pen: width and colour both come from Settings, and the red
// in the parameters is ignored.
void TstBPathKinds::widthZeroTakesTheToolPen()
{
    QPen pen(QColor(10, 200, 10), 9);
    Settings::instance()->setDefaultToolPen(T::T_PEN_LASER, pen);
    ToolSelection::ToolParams params;
    params.width = 0;
    params.color = Qt::red;
    tools->setCurrentParams(params, false);
    BPath laser(T::T_PEN_LASER, QString(), nullptr, tools);
    QCOMPARE(laser.pen().width(), 9);
    QCOMPARE(laser.pen().color(), QColor(10, 200, 10));
    // A QPen starts with a square cap and a bevel join, so the round ones do not come from the pen
    // passed in above.
    QCOMPARE(laser.pen().capStyle(), Qt::RoundCap);
    QCOMPARE(laser.pen().joinStyle(), Qt::RoundJoin);
}

void TstBPathKinds::invalidColourGivesAnInvisiblePen()
{
    ToolSelection::ToolParams params;
    params.width = 5;
    // A default QColor is invalid. The stroke then drops the requested width 5 as well and gets
    // width 0 with alpha 0.
    params.color = QColor();
    tools->setCurrentParams(params, false);
    BPath line(T::T_LINE_LINE, QString(), nullptr, tools);
    QCOMPARE(line.pen().widthF(), 0.0);
    QCOMPARE(line.pen().color().alpha(), 0);
    QCOMPARE(line.pen().joinStyle(), Qt::MiterJoin);
}

// The tool supplies the hue and Settings the alpha: the opaque blue passed in keeps blue at 255
// but takes the alpha of the default highlighter pen. The transparency stays in the pen, as this
// type does not use the cache.
void TstBPathKinds::highlighterKeepsItsAlpha()
{
    ToolSelection::ToolParams params;
    params.width = 16;
    params.color = QColor(0, 0, 255);
    tools->setCurrentParams(params, false);
    BPath highlighter(T::T_PEN_HIGHTLIGHTER, QString(), nullptr, tools);
    QCOMPARE(highlighter.pen().color().alpha(),
             Settings::instance()->defaultToolPen(T::T_PEN_HIGHTLIGHTER).pen.color().alpha());
    QCOMPARE(highlighter.pen().color().blue(), 255);
    QVERIFY(!highlighter.usesCache());
}

void TstBPathKinds::cachedStrokeDrawsOpaqueAndKeepsItsAlpha()
{
    ToolSelection::ToolParams params;
    params.width = 4;
    // 102 / 255 = 0.4. The pen itself is made opaque and the transparency moves to cacheOpacity().
    params.color = QColor(200, 0, 0, 102);
    tools->setCurrentParams(params, false);
    BPath pen(T::T_PEN_PEN, QString(), nullptr, tools);
    QVERIFY(pen.usesCache());
    QCOMPARE(pen.pen().color().alpha(), 255);
    QCOMPARE(pen.cacheOpacity(), 0.4);
    // A cached stroke holds a slot while it is being drawn; finishDrawing() sets it to -1. The
    // opacity must outlast that and still reach the map.
    QVERIFY(pen.cacheSlot() >= 0);
    pen.finishDrawing();
    QCOMPARE(pen.cacheSlot(), -1);
    QCOMPARE(pen.properties().value(Keys::Opacity), QStringLiteral("0.4"));

    // a fill colour's alpha wins over the pen's
    params.fillColor = QColor(0, 0, 0, 51);
    tools->setCurrentParams(params, false);
    BPath filled(T::T_SHAPE_RECTANGLE, QString(), nullptr, tools);
    // 51 / 255 = 0.2, although the pen colour still has alpha 102. The value is kept even though a
    // rectangle does not use the cache.
    QCOMPARE(filled.cacheOpacity(), 0.2);
    QCOMPARE(filled.brush().style(), Qt::SolidPattern);
}

// The cache can be refused in two ways, by the tool's parameters or by the setting, and each is
// tried with the other still allowing it.
void TstBPathKinds::notCacheableParamsTurnTheCacheOff()
{
    ToolSelection::ToolParams params = tools->currentParams();
    params.cacheable = false;
    tools->setCurrentParams(params, false);
    BPath pen(T::T_PEN_PEN, QString(), nullptr, tools);
    QVERIFY(!pen.usesCache());
    QCOMPARE(pen.cacheSlot(), -1);

    Settings::instance()->setUsePenCache(false);
    params.cacheable = true;
    tools->setCurrentParams(params, false);
    BPath uncached(T::T_PEN_PEN, QString(), nullptr, tools);
    QVERIFY(!uncached.usesCache());
    BPath brush(T::T_PEN_PAINT_BRUSH, QString(), nullptr, tools);
    // The paint brush does not follow the setting and is cached all the same.
    QVERIFY(brush.usesCache());
    brush.finishDrawing();
}

// Neither endStroke() nor finishDrawing() is called on the source, so it is cloned in the middle
// of drawing. The copy takes the geometry and the transform but counts as finished.
void TstBPathKinds::copyIsFinishedAndLeavesDrawingState()
{
    BPath source(T::T_LINE_ARROW, QString(), nullptr, tools);
    source.startStroke(QPointF(10, 10));
    source.addPoint(QPointF(10, 10), QPointF(90, 50));
    source.setPoints({{1, 1}, {2, 2}});
    source.addPenInk(InkStyle(QPen(Qt::red)));
    source.insertKeyedPath(2, PathShapes::ellipse(QRectF(-2, -2, 4, 4)));
    source.setTransform(QTransform::fromTranslate(5, 7));
    QVERIFY(source.isCreating());

    std::unique_ptr<BObject> copyObject(source.clone());
    auto *copy = static_cast<BPath *>(copyObject.get());
    QVERIFY(!copy->isCreating());
    QCOMPARE(copy->objectId().size(), 8);
    QCOMPARE(copy->path(), source.path());
    QCOMPARE(copy->shapeInitRect(), source.shapeInitRect());
    QVERIFY(copy->penInks().isEmpty());
    QVERIFY(copy->points().isEmpty());
    QVERIFY(copy->endMarkers().isEmpty());
    QCOMPARE(copy->cacheSlot(), -1);
    QCOMPARE(copy->transform(), source.transform());
}

// The checks depend on their order, because properties() itself changes the stroke: the first
// report writes -1 and settles the end width to 0 afterwards. Reading the width after a report
// therefore gives another value than before.
void TstBPathKinds::chineseBrushEndWidthIsWrittenThenSettled()
{
    BPath brush(T::T_PEN_CHINESE_BRUSH, QString(), nullptr, tools);
    brush.finishDrawing();
    QCOMPARE(brush.endStrokeWidth(), -1.0);
    QCOMPARE(brush.properties().value(Keys::EndStrokeWidth), QStringLiteral("-1"));
    QCOMPARE(brush.endStrokeWidth(), 0.0);

    BPath line(T::T_LINE_LINE, QString(), nullptr, tools);
    QVERIFY(!line.properties().contains(Keys::EndStrokeWidth));
}

void TstBPathKinds::secondReportHoldsNoPathKeys()
{
    BPath pen(T::T_PEN_PEN, QString(), nullptr, tools);
    pen.startStroke(QPointF(5, 5));
    pen.addPoint(QPointF(5, 5), QPointF(50, 50));
    pen.endStroke();
    pen.finishDrawing();
    const BProperties first = pen.properties();
    QVERIFY(first.contains(Keys::Path));
    QVERIFY(!first.contains(Keys::PenInks));
    const BProperties second = pen.properties();
    // None of these has changed since the first report, so the second omits them. A caller that
    // wants them again has to call clearKnownProperties() first.
    for (QLatin1String key : {Keys::LastWidth, Keys::Path, Keys::Pattern, Keys::Opacity, Keys::ShapeInitRect,
                              Keys::Points, Keys::AnimationEraserParent})
        QVERIFY2(!second.contains(key), key.data());
}

void TstBPathKinds::newPatternIsReportedAgain()
{
    BPath brush(T::T_PEN_PAINT_BRUSH, QString(), nullptr, tools);
    brush.finishDrawing();
    const BProperties first = brush.properties();
    QPixmap pattern;
    QVERIFY(readStreamValue(first.value(Keys::Pattern), pattern));
    QCOMPARE(pattern.size(), QSize(8, 8)); // the nib of width 6

    // A new nib makes the pattern count as changed, so the second report carries it and the third
    // does not.
    brush.makeBrushNib(20, 0.3, -45);
    const BProperties second = brush.properties();
    QVERIFY(readStreamValue(second.value(Keys::Pattern), pattern));
    QCOMPARE(pattern.size(), QSize(28, 28));
    QVERIFY(!brush.properties().contains(Keys::Pattern));

    // a map's pattern is reported back as it came
    BPath copy(T::T_PEN_PAINT_BRUSH, brush.objectId(), nullptr, tools);
    copy.finishDrawing();
    copy.setProperties(second);
    copy.clearKnownProperties();
    // Compared as text: the pattern must come back unaltered, not merely decode to the same
    // picture.
    QCOMPARE(copy.properties().value(Keys::Pattern), second.value(Keys::Pattern));
}

void TstBPathKinds::penInksRoundTripInOrder()
{
    BPath fancy(T::T_PEN_FANCY, QString(), nullptr, tools);
    fancy.setPath(PathShapes::dotLine(QRectF(0, 0, 100, 20)), true);
    QPixmap dot(6, 6);
    dot.fill(Qt::green);
    fancy.addPenInk(InkStyle(QPen(Qt::red, 7)));
    fancy.addPenInk(InkStyle(dot));
    fancy.addPenInk(InkStyle(QPen(Qt::blue, 2)));
    fancy.finishDrawing();
    const BProperties map = fancy.properties();
    QVERIFY(map.value(Keys::PenInks).startsWith(QLatin1String("PEN")));

    BPath rebuilt(T::T_PEN_FANCY, QString(), nullptr, tools);
    // This ink is here before the map is applied. setProperties() appends, so the count is 1 + 3 =
    // 4 and the map's inks sit at 1 to 3; a caller that wants replacement must begin without inks.
    rebuilt.addPenInk(InkStyle(QPen(Qt::black)));
    rebuilt.setProperties(map);
    const QList<InkStyle> inks = rebuilt.penInks();
    QCOMPARE(inks.size(), 4); // appended after the ink it had
    QCOMPARE(inks.at(1).pen().color(), QColor(Qt::red));
    QCOMPARE(inks.at(1).pen().width(), 7);
    QVERIFY(inks.at(2).isImageInk());
    QCOMPARE(inks.at(2).pixmap().size(), QSize(6, 6));
    QCOMPARE(inks.at(3).pen().color(), QColor(Qt::blue));

    BPath empty(T::T_PEN_FANCY, QString(), nullptr, tools);
    empty.setProperties({{Keys::PenInks, QString()}});
    QVERIFY(empty.penInks().isEmpty());
}

void TstBPathKinds::damagedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    QPainterPath good(QPointF(1, 1));
    good.lineTo(30, 30);
    const QString goodText = writeStreamValue(good);
    // Writes raw values as base64 text, with the stream version fixed so that the layout does not
    // follow the Qt in use.
    auto encoded = [](std::function<void(QDataStream &)> write) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_6);
        write(stream);
        return QString::fromLatin1(bytes.toBase64());
    };

    QTest::newRow("an empty path text gives an empty stroke") << QString(Keys::Path) << QString();
    QTest::newRow("a truncated path text") << QString(Keys::Path) << goodText.left(goodText.size() / 2);
    QTest::newRow("a path text that is not base64") << QString(Keys::Path) << QStringLiteral("#!not*base64!");
    // A QPainterPath stream is a count, then type, x and y for each element, then the start index
    // and the fill rule. This one promises 2000000000 elements and holds one.
    QTest::newRow("a path that claims two billion elements")
        << QString(Keys::Path)
        << encoded([](QDataStream &s) { s << qint32(2000000000) << qint32(0) << 1.0 << 1.0; });
    QTest::newRow("a path element of an unknown type") << QString(Keys::Path) << encoded([](QDataStream &s) {
        s << qint32(2) << qint32(0) << 1.0 << 1.0 << qint32(9) << 2.0 << 2.0 << qint32(0) << qint32(1);
    });
    QTest::newRow("a path that starts with a curve") << QString(Keys::Path) << encoded([](QDataStream &s) {
        // Type 2 opens a curve and 3 carries its data, but no move element (0) comes first.
        s << qint32(3) << qint32(2) << 1.0 << 1.0 << qint32(3) << 2.0 << 2.0 << qint32(3) << 3.0 << 3.0
          << qint32(0) << qint32(1);
    });
    QTest::newRow("a point list that claims more points than it holds")
        << QString(Keys::Points) << encoded([](QDataStream &s) { s << qint32(1 << 30) << 1.0 << 2.0; });
    QTest::newRow("a point list that is not base64") << QString(Keys::Points) << QStringLiteral("***");
    QTest::newRow("a truncated textured line") << QString(Keys::TexturedLine) << goodText.left(10);
}

void TstBPathKinds::damagedValues()
{
    QFETCH(QString, key);
    QFETCH(QString, text);

    BPage page;
    BPath source(T::T_PEN_PEN, QString(), nullptr, tools);
    source.startStroke(QPointF(3, 3));
    source.addPoint(QPointF(3, 3), QPointF(40, 40));
    source.finishDrawing();
    BProperties map = source.properties();
    // For the other keys the path is taken out, so that a good path cannot hide the effect of the
    // damaged value.
    if (key != QLatin1String(Keys::Path))
        map.remove(Keys::Path);
    map.insert(key, text);
    // every damaged value is named in the log
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^BPath: (damaged|empty) ")));
    auto *rebuilt = dynamic_cast<BPath *>(page.applyObjectProperties(map));
    QVERIFY(rebuilt);
    if (key == QLatin1String(Keys::Path) || key == QLatin1String(Keys::TexturedLine))
        QVERIFY(rebuilt->path().isEmpty());
    QVERIFY(rebuilt->points().isEmpty());
    // an empty stroke is harmless everywhere it is used
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.render(&painter);
    painter.end();
    // The cast makes the call resolve against BObject's contains() instead of one declared in
    // BPath.
    QVERIFY(!static_cast<BObject *>(rebuilt)->contains(QPointF(3, 3)));
    QVERIFY(!rebuilt->intersects(PathShapes::rectangle(QRectF(0, 0, 50, 50))));
    rebuilt->bakeTransform();
    QVERIFY(rebuilt->splitIntoStrokes().isEmpty());
}

void TstBPathKinds::damagedPenInks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("inks");

    const QString pen = writeStreamValue(QPen(Qt::red, 3));
    // An entry is a prefix, the length of its text in decimal, a semicolon and then that text,
    // with nothing between entries.
    const QString entry = QStringLiteral("PEN") + QString::number(pen.size()) + QLatin1Char(';') + pen;

    QTest::newRow("two pen entries in a row read as two inks") << entry + entry << 2;
    // The length lets the reader step over an entry it does not know and go on to the good pen,
    // hence 1.
    QTest::newRow("an unknown prefix is skipped by its length")
        << QStringLiteral("XYZ") + QString::number(pen.size()) + QLatin1Char(';') + pen + entry << 1;
    QTest::newRow("an entry without a separator ends the reading") << entry + QStringLiteral("PEN12") << 1;
    QTest::newRow("a length beyond the text ends the reading") << entry + QStringLiteral("PEN999;abc") << 1;
    // Without a length the start of the next entry is unknown, so the good pen after it is not
    // reached.
    QTest::newRow("a length that is no number ends the reading") << QStringLiteral("PENxx;") + entry << 0;
    // Here the length is valid, so four characters are consumed, no ink is added, and the good pen
    // still counts.
    QTest::newRow("a pen entry of garbage adds nothing") << QStringLiteral("PEN4;@@@@") + entry << 1;
    QTest::newRow("a lone prefix") << QStringLiteral("PE") << 0;
}

void TstBPathKinds::damagedPenInks()
{
    QFETCH(QString, text);
    QFETCH(int, inks);
    BPath fancy(T::T_PEN_FANCY, QString(), nullptr, tools);
    fancy.setProperties({{Keys::PenInks, text}});
    QCOMPARE(fancy.penInks().size(), inks);
}

QTEST_MAIN(TstBPathKinds)
#include "tst_bpathkinds.moc"
