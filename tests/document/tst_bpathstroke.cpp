/*
 * Feeds points to a BPath the way a pointer would and inspects the path, signals, cache pixmap and
 * flags that result. penStroke() leaves a stroke between its last move and its release, so each
 * test decides whether to call endStroke() and finishDrawing(), in that order. What the release
 * does depends on the kind: ink is captured into a pixmap, while lasso and recognition strokes
 * emit a signal and return false. init() restores the shared tool parameters and the cache
 * setting, which some tests change. The last tests send scene mouse events or ask for hits.
 */
#include "documentfixture.h"

#include "app/settings/settings.h"
#include "document/bpath.h"
#include "document/toolselection.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainterPathStroker>
#include <QPointer>
#include <QtMath>
#include <QtTest>

using T = ToolSelection;

// Stroke building while drawing: smoothing, the first point, the lasso, the hand-over to
// recognition at the release, mouse routing and hit tests.
class TstBPathStroke : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void smoothing_data();
    void smoothing();
    void longStrokeSameWithAndWithoutBuffers();
    void sharpCornersKeepTheirInk();
    void tapLeavesADot_data();
    void tapLeavesADot();
    void lassoReportsItsArea_data();
    void lassoReportsItsArea();
    void recognitionStrokesHandThemselvesOn();
    void brushStrokeStampsItsSegments();
    void textureStrokeKeepsItsCentreLine();
    void textureOutlineIsTheWholeLines_data();
    void textureOutlineIsTheWholeLines();
    void magicPressStampsOnce();
    void unknownKindIgnoresMoves();
    void sceneMovesReachTheStroke();
    void hitTestsWithTolerance();
    void hitTestsOfAMovedStroke();

private:
    BPath *penStroke(int type, const QList<QPointF> &points);
    ToolSelection *tools = nullptr;
};

namespace {

struct SmoothingFixture
{
    QList<QPointF> in;
    QList<QPointF> out;
};

SmoothingFixture readSmoothingFixture()
{
    SmoothingFixture fixture;
    const QStringList lines = QString::fromUtf8(readFile(QStringLiteral(TEST_DATA_DIR "/pen-smoothing.txt")))
                                  .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        // A data line has three fields: a word and two coordinates. Blank lines, comments and
        // lines of another length are skipped, and a first word other than "in" counts as expected
        // output.
        if (parts.size() != 3 || parts.first().startsWith(QLatin1Char('#')))
            continue;
        const QPointF p(parts.at(1).toDouble(), parts.at(2).toDouble());
        (parts.first() == QLatin1String("in") ? fixture.in : fixture.out).append(p);
    }
    return fixture;
}

QList<QPointF> pointsOf(const QPainterPath &path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points << QPointF(path.elementAt(i));
    return points;
}

void sendMouse(QGraphicsScene &scene, QEvent::Type type, const QPointF &at, const QPointF &last)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setLastScenePos(last);
    // Follows Qt's convention: a move has no button of its own but reports the left one as held,
    // while a release names the left button and reports none as held any more.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setButtonDownScenePos(Qt::LeftButton, at);
    QCoreApplication::sendEvent(&scene, &event);
}

} // namespace

void TstBPathStroke::initTestCase()
{
    initProgramSettings();
    tools = new ToolSelection(this);
}

void TstBPathStroke::init()
{
    // Runs before each test, because tests change the width, the fill colour or the cache setting
    // and would otherwise affect the next one.
    ToolSelection::ToolParams params;
    params.width = 4;
    params.color = Qt::darkBlue;
    QPixmap dot(10, 10);
    dot.fill(Qt::red);
    params.pixmap = dot;
    tools->setCurrentParams(params, false);
    Settings::instance()->setUsePenCache(true);
}

BPath *TstBPathStroke::penStroke(int type, const QList<QPointF> &points)
{
    // The constructor takes the current parameters and cache setting, so both must be in place
    // before this call. A single point means a press without moves. The stroke has no parent and
    // belongs to the caller.
    auto *path = new BPath(type, QString(), nullptr, tools);
    path->startStroke(points.first());
    for (int i = 1; i < points.size(); ++i)
        path->addPoint(points.at(i - 1), points.at(i));
    return path;
}

void TstBPathStroke::smoothing_data()
{
    QTest::addColumn<bool>("buffers");
    QTest::newRow("drawn live into the drawing buffers") << true;
    QTest::newRow("drawn without the pen cache") << false;
}

void TstBPathStroke::smoothing()
{
    QFETCH(bool, buffers);
    Settings::instance()->setUsePenCache(buffers);
    const SmoothingFixture fixture = readSmoothingFixture();
    // Stops here if the data file gave too few points; two empty lists must not pass as a match.
    QVERIFY(fixture.in.size() >= 2);
    std::unique_ptr<BPath> path(penStroke(T::T_PEN_PEN, fixture.in));
    QCOMPARE(path->usesCache(), buffers);
    QCOMPARE(pointsOf(path->path()), fixture.out);
}

void TstBPathStroke::longStrokeSameWithAndWithoutBuffers()
{
    QList<QPointF> points;
    for (int i = 0; i < 40; ++i)
        points << QPointF(20 + 7 * i, 100 + 30 * qSin(i / 3.0));
    std::unique_ptr<BPath> live(penStroke(T::T_PEN_PEN, points));
    // Switched off only after the first stroke exists, so that one keeps its buffers and the
    // second goes without.
    Settings::instance()->setUsePenCache(false);
    std::unique_ptr<BPath> plain(penStroke(T::T_PEN_PEN, points));
    QCOMPARE(live->path(), plain->path());
    // The press leaves two elements, the point and its dot, and each of the 39 moves adds one.
    QCOMPARE(live->path().elementCount(), 41);

    // the finished stroke's pixmap holds ink along the stroke and nothing far from it
    live->endStroke();
    live->finishDrawing();
    const QImage image = live->cachePixmap().toImage();
    const QPoint offset = live->cacheOffset();
    const QPointF middle = live->path().pointAtPercent(0.5);
    QVERIFY(qAlpha(image.pixel((middle - offset).toPoint())) > 200);
    // The wave starts at mid-height and reaches its lowest point only about 33 units further on,
    // so the bottom left corner has to be empty.
    QCOMPARE(qAlpha(image.pixel(QPoint(2, image.height() - 2))), 0);
}

void TstBPathStroke::sharpCornersKeepTheirInk()
{
    // A zigzag whose sharp reversals come after the first flush into the back buffer: the pixmap
    // a finished stroke keeps is taken from the drawing buffers, so they must show the smoothed
    // stroke, not the corners as they were before smoothing.
    QList<QPointF> points;
    // The line climbs 72 over ten points and then drops back within a single step of 10, four
    // times over.
    for (int i = 0; i <= 40; ++i)
        points << QPointF(100 + 10 * i, 100 + (i % 10) * 8);
    std::unique_ptr<BPath> live(penStroke(T::T_PEN_PEN, points));
    QVERIFY(live->usesCache());
    live->endStroke();
    live->finishDrawing();
    const QImage cache = live->cachePixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint offset = live->cacheOffset();

    // The reference is the final path drawn in one go with the same pen. It has the pixmap's size
    // and is shifted by its offset, so equal pixel positions mean the same scene point.
    QImage drawn(cache.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(live->pen());
    painter.translate(-offset);
    painter.drawPath(live->path());
    painter.end();

    int lost = 0, stray = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const int expected = qAlpha(drawn.pixel(x, y));
            const int kept = qAlpha(cache.pixel(x, y));
            // Lost means nearly solid in the reference but weak in the cache; stray means ink
            // where the reference has none at all. The gap between the limits keeps differences in
            // edge smoothing out of both counts.
            lost += expected > 200 && kept < 100;
            stray += expected == 0 && kept > 100;
        }
    }
    QCOMPARE(lost, 0);
    QCOMPARE(stray, 0);
}

void TstBPathStroke::tapLeavesADot_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPointF>("second");
    QTest::newRow("pen") << int(T::T_PEN_PEN) << QPointF(49, 49);
    QTest::newRow("highlighter") << int(T::T_PEN_HIGHTLIGHTER) << QPointF(49, 49);
    QTest::newRow("laser") << int(T::T_PEN_LASER) << QPointF(49, 49);
    QTest::newRow("brush") << int(T::T_PEN_PAINT_BRUSH) << QPointF(49, 49);
    QTest::newRow("lasso goes the other way") << int(T::T_SELECTION) << QPointF(51, 51);
}

void TstBPathStroke::tapLeavesADot()
{
    QFETCH(int, type);
    QFETCH(QPointF, second);
    // With one point penStroke() makes no addPoint call, so the second element comes from the
    // press itself. Without it the path would be a bare move, which has no length to paint.
    std::unique_ptr<BPath> path(penStroke(type, {{50, 50}}));
    QCOMPARE(pointsOf(path->path()), QList<QPointF>({{50, 50}, second}));
}

void TstBPathStroke::lassoReportsItsArea_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("areaElements");
    QTest::newRow("a tapped lasso reports its two points") << int(T::T_SELECTION) << 1 << 2;
    QTest::newRow("a drawn lasso reports a 50-point polygon") << int(T::T_SELECTION) << 30 << 51;
    QTest::newRow("the select-delete eraser does the same") << int(T::T_ERASER_SELECTDELETE) << 30 << 51;
}

void TstBPathStroke::lassoReportsItsArea()
{
    QFETCH(int, type);
    QFETCH(int, points);
    QFETCH(int, areaElements);
    QList<QPointF> input;
    // Steps of a quarter radian: 30 points cover 7.25 radians, a little more than a full turn, so
    // the lasso overlaps its own start.
    for (int i = 0; i < points; ++i)
        input << QPointF(100 + 60 * qCos(i / 4.0), 100 + 60 * qSin(i / 4.0));
    // The lasso disposes of itself after the release. A QPointer turns null when that happens,
    // where a unique_ptr would delete the object a second time.
    QPointer<BPath> lasso = penStroke(type, input);
    QCOMPARE(lasso->pen().widthF(), 100.0);
    QVERIFY(lasso->usesCache());
    QSignalSpy spy(lasso.data(), &BPath::selectionArea);
    QVERIFY(!lasso->endStroke());
    QCOMPARE(spy.count(), 1);
    const QPainterPath area = spy.first().first().value<QPainterPath>();
    QCOMPARE(area.elementCount(), areaElements);
    // The reported area has whole-number coordinates, although the input points had fractions.
    for (const QPointF &p : pointsOf(area)) {
        QCOMPARE(p.x(), double(qRound(p.x())));
        QCOMPARE(p.y(), double(qRound(p.y())));
    }
    QVERIFY(!lasso->isVisible());
    QCOMPARE(lasso->data(T::ID_TODELETE).toBool(), false);
    // Deferred deletion waits for an event loop, and none runs inside a test function, so the
    // pending events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(lasso.isNull());
}

void TstBPathStroke::recognitionStrokesHandThemselvesOn()
{
    const QList<QPointF> input{{10, 10}, {60, 20}, {90, 80}};
    std::unique_ptr<BPath> shape(penStroke(T::T_SHAPE_FREE, input));
    QCOMPARE(shape->brush().style(), Qt::NoBrush);
    QSignalSpy shapeSpy(shape.get(), &BPath::detectShape);
    QVERIFY(!shape->endStroke());
    QCOMPARE(shapeSpy.count(), 1);
    QCOMPARE(shapeSpy.first().at(1).toInt(), 500); // no drawing duration yet
    // The signal carries the stroke itself, which is hidden but still alive; unlike the lasso it
    // has to outlast its release here.
    QCOMPARE(shapeSpy.first().at(2).value<BPath *>(), shape.get());
    QCOMPARE(shapeSpy.first().at(0).value<QPainterPath>(), shape->path());
    QVERIFY(!shape->isVisible());

    std::unique_ptr<BPath> chart(penStroke(T::T_ANNOSCRIPT_BAR_CHART, input));
    chart->setDrawingDuration(1234);
    QSignalSpy chartSpy(chart.get(), &BPath::detectAnnoscript);
    QVERIFY(!chart->endStroke());
    QCOMPARE(chartSpy.count(), 1);
    QCOMPARE(chartSpy.first().at(1).toInt(), 1234);
    // A chart stroke stays visible after the hand-over, while the free shape above is hidden.
    QVERIFY(chart->isVisible());

    // a released ink stroke carries on to the base handling and is finished by the controller
    std::unique_ptr<BPath> pen(penStroke(T::T_PEN_PEN, input));
    QVERIFY(pen->endStroke());
    QVERIFY(!pen->isCreating());
    QVERIFY(pen->isCacheValid());
    // The buffer slot is already returned at the release, without waiting for finishDrawing().
    QCOMPARE(pen->cacheSlot(), -1);
}

void TstBPathStroke::brushStrokeStampsItsSegments()
{
    // Each move starts with a move element of its own, so the path is a row of separate segments,
    // not one joined line. The first begins at (9, 9), where the press dot ended, and the point
    // (40, 10) appears twice as the end of one segment and the start of the next.
    std::unique_ptr<BPath> brush(penStroke(T::T_PEN_PAINT_BRUSH, {{10, 10}, {40, 10}, {40, 40}}));
    // the press dot and one separate segment per move
    QCOMPARE(pointsOf(brush->path()),
             QList<QPointF>({{10, 10}, {9, 9}, {9, 9}, {40, 10}, {40, 10}, {40, 40}}));
    QCOMPARE(brush->pattern().size(), QSize(5, 5)); // the nib of width 4: 1.4 x 4
    brush->endStroke();
    brush->finishDrawing();
    QVERIFY(!brush->cachePixmap().isNull());
    const QImage image = brush->cachePixmap().toImage();
    const QPoint onStroke = QPoint(25, 10) - brush->cacheOffset();
    QVERIFY(qAlpha(image.pixel(onStroke)) > 0);
}

void TstBPathStroke::textureStrokeKeepsItsCentreLine()
{
    std::unique_ptr<BPath> texture(penStroke(T::T_PEN_TEXTURE, {{10, 10}, {60, 10}}));
    // For a texture pen path() is the filled outline and not the line that was drawn; the line is
    // kept apart, and strokePath() returns it.
    QCOMPARE(texture->strokePath(), texture->texturedLine());
    QVERIFY(texture->path().boundingRect().height() >= 4); // the outline at the pen width
    QCOMPARE(texture->pen().brush().style(), Qt::TexturePattern);
}

void TstBPathStroke::textureOutlineIsTheWholeLines_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QList<QPointF> zigzag, loop;
    // The direction reverses at each point, 7 up or down for every 2 across, while the loop's last
    // point returns to its first. Both make the outline overlap itself.
    for (int i = 0; i < 300; ++i)
        zigzag << QPointF(20 + i * 2, 50 + (i % 2) * 7);
    for (int i = 0; i <= 120; ++i)
        loop << QPointF(200 + 80 * qCos(i * M_PI / 60), 200 + 80 * qSin(i * M_PI / 60));
    QTest::newRow("a press") << QList<QPointF>({{30, 30}});
    QTest::newRow("one segment") << QList<QPointF>({{10, 10}, {60, 10}});
    QTest::newRow("a zigzag of 300 points") << zigzag;
    QTest::newRow("a closed loop") << loop;
}

// However many points came in, the outline is the whole centre line's at the pen width, and the
// finished stroke's picture covers every point of it.
void TstBPathStroke::textureOutlineIsTheWholeLines()
{
    QFETCH(QList<QPointF>, points);
    std::unique_ptr<BPath> texture(penStroke(T::T_PEN_TEXTURE, points));
    // The expected outline comes from stroking the complete centre line once, and the comparison
    // is exact, so an outline pieced together from separately stroked parts would not match.
    QPainterPathStroker stroker;
    stroker.setWidth(texture->pen().width());
    QCOMPARE(texture->path(), stroker.createStroke(texture->texturedLine()));
    // Holds for a lone press as well: the centre line ends at the press point, not at a dot beside
    // it as with the plain pen.
    QCOMPARE(texture->texturedLine().currentPosition(), points.last());
    texture->endStroke();
    texture->finishDrawing();
    const QImage image = texture->cachePixmap().toImage();
    QVERIFY(!image.isNull());
    for (const QPointF &point : qAsConst(points)) {
        const QPoint at = point.toPoint() - texture->cacheOffset();
        // The bounds are checked first because reading a pixel outside the image gives no valid
        // colour.
        QVERIFY2(image.rect().contains(at) && qAlpha(image.pixel(at)) > 0,
                 qPrintable(QStringLiteral("no ink at %1,%2").arg(point.x()).arg(point.y())));
    }
}

void TstBPathStroke::magicPressStampsOnce()
{
    ToolSelection::ToolParams params = tools->currentParams();
    params.width = 50;
    tools->setCurrentParams(params, false);
    std::unique_ptr<BPath> magic(penStroke(T::T_PEN_MAGIC, {{30, 30}}));
    // the 10 x 10 pattern at pen width 50 is a 5 x 5 stamp, centred on the press point
    QCOMPARE(magic->texturePixmap().size(), QSize(5, 5));
    // Half of 5 is cut to 2, so the stamp's corner is at 30 - 2 = 28 and not at 27.5.
    QCOMPARE(magic->boundingRect(), QRectF(28, 28, 5, 5));
    magic->endStroke();
    magic->finishDrawing();
    const QImage image = magic->cachePixmap().toImage();
    QVERIFY(!image.isNull());
    const QPoint centre = QPoint(30, 30) - magic->cacheOffset();
    QCOMPARE(image.pixelColor(centre), QColor(Qt::red));
}

void TstBPathStroke::unknownKindIgnoresMoves()
{
    BPath arc(T::T_SHAPE_ARC, QString(), nullptr, tools);
    // The message is required, not just tolerated: it shows that addPoint() reached the branch for
    // kinds it does not know.
    QTest::ignoreMessage(QtDebugMsg, "Unknown shape object type");
    arc.addPoint(QPointF(0, 0), QPointF(10, 10));
    QVERIFY(arc.path().isEmpty());

    BPath line(T::T_LINE_LINE, QString(), nullptr, tools);
    // A line starts out marked for deletion. The mark goes when the drawing is finished or, as
    // sceneMovesReachTheStroke shows, with the first move.
    QCOMPARE(line.data(T::ID_TODELETE).toBool(), true);
    line.finishDrawing();
    QCOMPARE(line.data(T::ID_TODELETE).toInt(), 0);
}

void TstBPathStroke::sceneMovesReachTheStroke()
{
    QGraphicsScene scene(0, 0, 400, 400);
    auto *line = new BPath(T::T_LINE_LINE, QString(), nullptr, tools);
    scene.addItem(line);
    line->startStroke(QPointF(20, 30));
    // startStroke() was called directly, so no press has made the line the scene's mouse grabber.
    // Without the grab the following moves would not be delivered to it. The line has to be in the
    // scene first.
    line->grabMouse();
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(120, 80), QPointF(20, 30));
    QCOMPARE(line->data(T::ID_TODELETE).toBool(), false);
    QCOMPARE(pointsOf(line->path()), QList<QPointF>({{20, 30}, {120, 80}}));
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(20, 130), QPointF(120, 80));
    // The second move replaces the end point instead of adding one: the rectangle runs from the
    // press point to (20, 130), with no width and a height of 100.
    QCOMPARE(line->shapeInitRect(), QRectF(20, 30, 0, 100));
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, QPointF(20, 130), QPointF(20, 130));
    QVERIFY(!line->isCreating());

    // once finished, a press and a drag on the line no longer change its geometry
    const QPainterPath kept = line->path();
    // The press hits the line, which now runs along x = 20 from y = 30 to 130, so a missed target
    // cannot explain the unchanged path.
    sendMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(20, 80), QPointF(20, 80));
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(200, 200), QPointF(20, 80));
    QCOMPARE(line->path(), kept);
}

void TstBPathStroke::hitTestsWithTolerance()
{
    std::unique_ptr<BPath> pen(penStroke(T::T_PEN_PEN, {{0, 0}, {100, 0}}));
    pen->endStroke();
    pen->finishDrawing();
    BObject *object = pen.get();
    // The reach on each side is (4 + 10) / 2 = 7, so a point 6 away hits and one 8 away misses.
    // The rectangles behave alike, with top edges at 5 and 8.
    QVERIFY(object->contains(QPointF(50, 6))); // half of width 4 + 10
    QVERIFY(!object->contains(QPointF(50, 8)));
    QVERIFY(object->intersects(PathShapes::rectangle(QRectF(45, 5, 10, 10))));
    QVERIFY(!object->intersects(PathShapes::rectangle(QRectF(45, 8, 10, 10))));

    ToolSelection::ToolParams params = tools->currentParams();
    params.fillColor = Qt::yellow;
    tools->setCurrentParams(params, false);
    BPath filled(T::T_SHAPE_RECTANGLE, QString(), nullptr, tools);
    filled.setRectangle(QRectF(0, 0, 50, 50));
    filled.finishDrawing();
    // The centre is 25 from each edge, far beyond the tolerance, so only the fill can make it a
    // hit.
    QVERIFY(static_cast<BObject &>(filled).contains(QPointF(25, 25))); // filled: the whole area
}

void TstBPathStroke::hitTestsOfAMovedStroke()
{
    QGraphicsScene scene(-500, -500, 1000, 1000);
    auto *pen = penStroke(T::T_PEN_HIGHTLIGHTER, {{0, 0}, {100, 0}});
    pen->endStroke();
    pen->finishDrawing();
    scene.addItem(pen);
    // Moves the item, not its path: the path's own points stay at y = 0. Asked through BObject,
    // contains() takes scene coordinates, so the hit has to follow the transform to y = 200.
    pen->setTransform(QTransform::fromTranslate(0, 200));
    BObject *object = pen;
    QVERIFY(object->contains(QPointF(50, 200)));
    QVERIFY(!object->contains(QPointF(50, 0)));
    // the scene asks the item side in item coordinates: the moved stroke is found where it is
    QVERIFY(scene.items(QPointF(50, 200)).contains(pen));
    QVERIFY(!scene.items(QPointF(50, 0)).contains(pen));
}

QTEST_MAIN(TstBPathStroke)
#include "tst_bpathstroke.moc"
