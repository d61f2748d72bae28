/*
 * Gives a stroke one piece of rarely used state at a time and checks what survives a clone and a
 * trip through its property map. giveExtra() sets the state and probe() turns it into text, so one
 * test body can compare source, copy and rebuilt stroke for each Extra. A plain stroke of the same
 * type, made from plainTools, supplies the values expected where the copy drops the state. Two
 * further tests cover what a stroke without such state reports and how strokes that share a
 * pattern stay independent.
 */
#include "documentfixture.h"

#include "app/services/codecs.h"
#include "app/settings/settings.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QtTest>

#include <memory>

using T = ToolSelection;

// The state only some strokes have (shapes, textures, brushes, lasers, end markers, pen inks,
// erasing): a stroke that has it keeps it through the class copy as far as the copy takes it, and
// through its property map read back on another page.
class TstBPathExtras : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void keptThroughCopyAndMap_data();
    void keptThroughCopyAndMap();
    void plainStrokeReadsTheDefaults();
    void sharedPatternIsNotChangedByAnotherStroke();

private:
    ToolSelection *tools = nullptr;
    // an opaque black pen of another width: a stroke with none of the state
    ToolSelection *plainTools = nullptr;
};

namespace {

// Each value needs a case in both giveExtra() and probe(), plus a row in the data function;
// without a probe() case both sides read as an empty string and the check against the plain stroke
// fails.
enum Extra {
    ShapeRect,
    CircleShown,
    InscribedCircle,
    MagicShape,
    TexturedLine,
    AnimationDuration,
    EndStrokeWidth,
    CacheOpacity,
    Pattern,
    Points,
    PenInks,
    EndMarkers,
    EraserParent
};

// One readable value for the extra state, to compare two strokes by.
QString probe(const BPath &path, Extra extra)
{
    switch (extra) {
    case ShapeRect:
        return writeStreamValue(path.shapeInitRect());
    case CircleShown:
        return QString("%1 %2").arg(path.circleShowCenter()).arg(path.circleShowRadius());
    case InscribedCircle:
        return QString::number(path.triangleShowInscribedCircle());
    case MagicShape:
        return painterPathToString(path.magicShape());
    case TexturedLine:
        return painterPathToString(path.texturedLine());
    case AnimationDuration:
        return QString::number(path.animationDuration());
    case EndStrokeWidth:
        return QString::number(path.endStrokeWidth());
    case CacheOpacity:
        return QString::number(path.cacheOpacity()); // as the map stores it
    case Pattern:
        return writeStreamValue(path.pattern().toImage());
    case Points:
        return pointListToString(path.points());
    case PenInks: {
        QStringList inks;
        // The inks are joined in list order, so a change of order changes the text as well.
        for (const InkStyle &ink : path.penInks())
            inks << (ink.isImageInk() ? writeStreamValue(ink.pixmap().toImage())
                                      : writeStreamValue(ink.pen()));
        return inks.join('|');
    }
    case EndMarkers:
        // The keys 0 and 2 are the two that giveExtra() fills; a marker under another key would go
        // unseen here.
        return painterPathToString(path.endMarker(0)) + '|' + painterPathToString(path.endMarker(2));
    case EraserParent:
        return path.animationEraserParent();
    }
    return QString();
}

QPainterPath zigzag()
{
    QPainterPath path(QPointF(40, 40));
    path.lineTo(60, 70);
    path.lineTo(80, 40);
    path.lineTo(100, 70);
    return path;
}

// Applies one extra to an unfinished stroke and finishes it at the end, so clone() and
// properties() later see a complete stroke.
void giveExtra(BPath &path, Extra extra)
{
    const QRectF rect(30, 40, 120, 90);
    switch (extra) {
    case ShapeRect:
    case CircleShown:
    case InscribedCircle:
        // The flags go on after the rectangle has given the stroke its shape; ShapeRect stops at
        // the rectangle.
        path.setShapeFromRect(rect);
        if (extra == CircleShown) {
            path.setCircleShowCenter(true);
            path.setCircleShowRadius(true);
        } else if (extra == InscribedCircle) {
            path.setTriangleShowInscribedCircle(true);
        }
        break;
    case MagicShape:
        path.setPath(zigzag(), true);
        path.setMagicShape(PathShapes::ellipse(rect));
        break;
    case TexturedLine:
        // The textured line is not set directly here: it grows from stroke input, each addPoint()
        // taking the previous point and the next one.
        path.startStroke(QPointF(40, 40));
        path.addPoint(QPointF(40, 40), QPointF(90, 70));
        path.addPoint(QPointF(90, 70), QPointF(140, 45));
        path.endStroke();
        break;
    case AnimationDuration:
        path.setPath(zigzag(), true);
        // 3500 differs from the 8000 a plain stroke reports, so a lost value shows.
        path.setAnimationDuration(3500);
        break;
    case EndStrokeWidth:
        // a finished brush renders its nibs down to the end width, as the one read back does
        path.finishDrawing();
        // The width is set after finishDrawing() and before setPath(), so 2.5 is in place when the
        // path arrives; the closing finishDrawing() below then runs a second time.
        path.setEndStrokeWidth(2.5);
        path.setPath(zigzag(), true);
        break;
    case CacheOpacity:
    case Pattern:
        // made with the tool's translucent colour and its nib
        path.setPath(zigzag(), true);
        break;
    case Points:
        path.setPath(zigzag(), true);
        path.setPoints({{1.5, 2}, {30, 40.25}, {-7, 8}});
        break;
    case PenInks: {
        path.setPath(zigzag(), true);
        QPixmap dot(5, 5);
        dot.fill(Qt::green);
        path.addPenInk(InkStyle(QPen(Qt::red, 7)));
        path.addPenInk(InkStyle(dot));
        break;
    }
    case EndMarkers:
        path.setPath(zigzag(), true);
        path.insertKeyedPath(0, PathShapes::ellipse(QRectF(-3, -3, 6, 6)));
        path.insertKeyedPath(2, PathShapes::triangle(QRectF(-4, -4, 8, 8), 0, false));
        break;
    case EraserParent:
        path.setPath(zigzag(), true);
        path.setAnimationEraserParent(QStringLiteral("a1b2c3"));
        break;
    }
    path.finishDrawing();
}

} // namespace

// Runs once. plainTools gets its pen here because no test changes it, while init() sets tools
// anew.
void TstBPathExtras::initTestCase()
{
    initProgramSettings();
    tools = new ToolSelection(this);
    plainTools = new ToolSelection(this);
    ToolSelection::ToolParams params;
    params.width = 3;
    params.color = Qt::black;
    plainTools->setCurrentParams(params, false);
}

// Runs before each data row and each plain test, undoing the black pen that
// plainStrokeReadsTheDefaults() leaves in tools.
void TstBPathExtras::init()
{
    ToolSelection::ToolParams params;
    params.width = 6;
    // Alpha 128 gives a cache opacity of about 0.5 (128 / 255), unlike the 1.0 of the opaque plain
    // pen.
    params.color = QColor(20, 90, 200, 128);
    tools->setCurrentParams(params, false);
    // A T_PEN_PEN uses the cache only while this setting is on.
    Settings::instance()->setUsePenCache(true);
}

void TstBPathExtras::keptThroughCopyAndMap_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("extra");
    // what the class copy takes: the shape rectangle, last width, animation duration, magic
    // shape, textured line, pattern, the show flags, opacity and end stroke width; not the pen
    // inks, the points, the end markers nor the eraser's parent
    QTest::addColumn<bool>("copied");

    QTest::newRow("shape rectangle") << int(T::T_SHAPE_RECTANGLE) << int(ShapeRect) << true;
    QTest::newRow("circle centre and radius") << int(T::T_SHAPE_CIRCLE) << int(CircleShown) << true;
    QTest::newRow("triangle inscribed circle") << int(T::T_SHAPE_TRIANGLE) << int(InscribedCircle) << true;
    QTest::newRow("magic shape") << int(T::T_PEN_PEN) << int(MagicShape) << true;
    QTest::newRow("textured line") << int(T::T_PEN_TEXTURE) << int(TexturedLine) << true;
    QTest::newRow("animation duration") << int(T::T_PEN_PEN) << int(AnimationDuration) << true;
    QTest::newRow("chinese brush end width") << int(T::T_PEN_CHINESE_BRUSH) << int(EndStrokeWidth) << true;
    QTest::newRow("translucent cached pen") << int(T::T_PEN_PEN) << int(CacheOpacity) << true;
    QTest::newRow("pen nib pattern") << int(T::T_PEN_PEN) << int(Pattern) << true;
    QTest::newRow("points") << int(T::T_LINE_LINE) << int(Points) << false;
    QTest::newRow("pen inks") << int(T::T_PEN_FANCY) << int(PenInks) << false;
    QTest::newRow("end markers") << int(T::T_LINE_ARROW) << int(EndMarkers) << false;
    QTest::newRow("eraser parent") << int(T::T_PEN_PEN) << int(EraserParent) << false;
}

void TstBPathExtras::keptThroughCopyAndMap()
{
    QFETCH(int, type);
    QFETCH(int, extra);
    QFETCH(bool, copied);
    const Extra which = Extra(extra);

    BPath plain(type, QString(), nullptr, plainTools);
    plain.finishDrawing();
    BPage page;
    auto *source = new BPath(type, QString(), nullptr, tools);
    page.addObject(source);
    giveExtra(*source, which);
    const QString given = probe(*source, which);
    // Without this guard a giveExtra() that changed nothing would let the comparisons below pass,
    // as source and plain would read alike.
    QVERIFY2(given != probe(plain, which), "the stroke has the state");

    std::unique_ptr<BObject> copyObject(source->clone());
    auto *copy = static_cast<BPath *>(copyObject.get());
    // A false in copied means the clone must read like the plain stroke, not merely differ from
    // the source.
    QCOMPARE(probe(*copy, which), copied ? given : probe(plain, which));

    const BProperties map = withoutTimestamps(source->properties());
    BPage other;
    auto *rebuilt = dynamic_cast<BPath *>(other.applyObjectProperties(map));
    QVERIFY(rebuilt);
    QCOMPARE(probe(*rebuilt, which), given);

    // and the map it reports is the map it was made from
    rebuilt->clearKnownProperties();
    BProperties again = withoutTimestamps(rebuilt->properties());
    BProperties expected = map;
    again.remove(Keys::PageId);
    expected.remove(Keys::PageId);
    // This loop names the first key that differs; the comparison after it also catches keys that
    // only the new map has.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(again.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(again, expected);
}

void TstBPathExtras::plainStrokeReadsTheDefaults()
{
    ToolSelection::ToolParams params;
    params.width = 4;
    params.color = Qt::black;
    tools->setCurrentParams(params, false);
    BPath stroke(T::T_PEN_PEN, QString(), nullptr, tools);
    stroke.setPath(zigzag(), true);
    stroke.finishDrawing();
    BPage page;
    auto *rebuilt = dynamic_cast<BPath *>(page.applyObjectProperties(withoutTimestamps(stroke.properties())));
    QVERIFY(rebuilt);
    // The stroke itself and the one rebuilt from its map must both read these values, so the trip
    // through the map may not invent any state.
    for (BPath *path : {&stroke, rebuilt}) {
        QCOMPARE(path->shapeInitRect(), QRectF());
        QVERIFY(!path->circleShowCenter());
        QVERIFY(!path->circleShowRadius());
        QVERIFY(!path->triangleShowInscribedCircle());
        QVERIFY(path->magicShape().isEmpty());
        QVERIFY(path->texturedLine().isEmpty());
        QVERIFY(path->points().isEmpty());
        QVERIFY(path->penInks().isEmpty());
        QVERIFY(path->endMarkers().isEmpty());
        QCOMPARE(path->animationDuration(), 8000);
        QCOMPARE(path->endStrokeWidth(), -1.0);
        QCOMPARE(path->cacheOpacity(), 1.0);
        QCOMPARE(path->animationValue(), 0.0);
        QVERIFY(path->animatedPath().isEmpty());
        QVERIFY(!path->laserAnimation());
        QVERIFY(path->animationEraserParent().isEmpty());
        QVERIFY(path->erasedFromId().isEmpty());
        QCOMPARE(path->cacheSlot(), -1);
    }
}

// Strokes read with one pattern share it; a stroke that takes another nib leaves the others'.
void TstBPathExtras::sharedPatternIsNotChangedByAnotherStroke()
{
    BPath source(T::T_PEN_PAINT_BRUSH, QString(), nullptr, tools);
    source.setPath(zigzag(), true);
    source.finishDrawing();
    const BProperties map = withoutTimestamps(source.properties());
    const QString patternText = map.value(Keys::Pattern);

    BPage page;
    BProperties second = map;
    // The maps differ in the object id alone, so the page ends up with two strokes made from one
    // pattern text.
    second.insert(Keys::ObjectId, QStringLiteral("b0b0b0"));
    auto *first = dynamic_cast<BPath *>(page.applyObjectProperties(map));
    auto *other = dynamic_cast<BPath *>(page.applyObjectProperties(second));
    QVERIFY(first && other && first != other);
    QCOMPARE(first->pattern().size(), source.pattern().size());

    // Width 20 gives a nib of 28 by 28, against 8 by 8 for the tool's width 6, so a change leaking
    // into first would show in its size.
    other->makeBrushNib(20, 0.3, -45);
    QCOMPARE(other->pattern().size(), QSize(28, 28));
    QCOMPARE(first->pattern().size(), source.pattern().size());
    // Clearing forces the pattern into the next report, which must equal the original text and not
    // just its size.
    first->clearKnownProperties();
    QCOMPARE(first->properties().value(Keys::Pattern), patternText);
    other->clearKnownProperties();
    QPixmap read;
    QVERIFY(readStreamValue(other->properties().value(Keys::Pattern), read));
    QCOMPARE(read.size(), QSize(28, 28));
}

QTEST_MAIN(TstBPathExtras)
#include "tst_bpathextras.moc"
