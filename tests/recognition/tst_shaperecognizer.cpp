// The matching procedure itself: the ring search for ink, the score threshold, and the
// flow-chart classes.
#include "isolatedfolders.h"
#include "strokefixtures.h"

#include "document/bpath.h"
#include "document/toolselection.h"
#include "recognition/shapes/flowshapesrecognizer.h"
#include "recognition/shapes/shapetemplates.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTest>

#include <memory>

namespace {

// The picture starts without any ink, so the pixels a test sets black are the only ones a search
// can find.
QImage whiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(Qt::white);
    return image;
}

// The ring search as it reads: every ring pixel, clamped into the picture, in turn.
int ringSearch(const QImage &image, int x, int y)
{
    // Ink is a pixel whose grey value is exactly 0; anything lighter does not count. The
    // coordinates are clamped here, so a ring that leaves the picture reads its edge pixels again.
    const auto ink = [&image](int px, int py) {
        px = qBound(0, px, image.width() - 1);
        py = qBound(0, py, image.height() - 1);
        return qGray(image.pixel(px, py)) == 0;
    };
    // The comparison with 0 is strict, so a point in the first row or column never gets the answer
    // 0. Ink right on (20, 0) is found by ring 1 instead, where (20, -1) is clamped back onto it.
    if (x > 0 && x < image.width() && y > 0 && y < image.height() && ink(x, y))
        return 0;
    // Rings are tried from the inside out, so the first hit is the nearest. Distance is the larger
    // of the two offsets: ink 5 across and 5 down is 5 away, not 7.
    for (int i = 1; i <= 60; ++i) {
        for (int dy = -i; dy <= i; ++dy) {
            for (int dx = -i; dx <= i; ++dx) {
                // Of the whole square only its outline is read; the inside belonged to the smaller
                // rings.
                if (qMax(qAbs(dx), qAbs(dy)) == i && ink(x + dx, y + dy))
                    return i;
            }
        }
    }
    // Nothing within 60 rings counts as 120, twice the reach, which weighs on the score more than
    // any ink that was found.
    return 120;
}

// One class whose template points and picture are given, to set the score exactly.
class OneClass : public ShapeRecognizer
{
public:
    QVector<QPoint> points;
    QImage picture;

protected:
    // Both maps use the single class 0, so recognize() can answer only 0 or -1. The requested size
    // is ignored, so the test has to supply a picture that fits the box of its stroke.
    QHash<int, QVector<QPoint>> pointTemplates(QSize) override { return {{0, points}}; }
    QHash<int, QImage> imageTemplates(QSize) override { return {{0, picture}}; }
};

// The flow-chart templates, read from outside.
class FlowTemplates : public FlowShapesRecognizer
{
public:
    // Collects the picture of each class offered for this size, keyed by class index. Which
    // classes those are depends on the size, so a caller must expect that one may be absent.
    QHash<int, QImage> images(QSize size)
    {
        QHash<int, QImage> all;
        for (int index : templateClasses(size))
            all.insert(index, imageTemplate(index, size));
        return all;
    }
    QHash<int, QVector<QPoint>> points(QSize size)
    {
        QHash<int, QVector<QPoint>> all;
        for (int index : templateClasses(size))
            all.insert(index, pointTemplate(index, size));
        return all;
    }
};

} // namespace

// The tests build on one another: inkDistance() is checked on single pixels and then against the
// plain search above, and the score and connector tests rely on the distances it gives.
class TstShapeRecognizer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void templatesAreWhatAPixmapOfTheBoardShows_data();
    void templatesAreWhatAPixmapOfTheBoardShows();
    void inkDistance_data();
    void inkDistance();
    void inkDistanceIsTheRingSearchEverywhere_data();
    void inkDistanceIsTheRingSearchEverywhere();
    void aScoreOfExactlyTheLimitIsNoShape_data();
    void aScoreOfExactlyTheLimitIsNoShape();
    void flowSymbolsAreMadeInTheGivenRectangle_data();
    void flowSymbolsAreMadeInTheGivenRectangle();
    void flowRecognizerMakesNoShapeOfItsOwn();
    void flatFlowStrokesAreLines_data();
    void flatFlowStrokesAreLines();
    void anOvalConnectorIsComparedWithACircle_data();
    void anOvalConnectorIsComparedWithACircle();
};

void TstShapeRecognizer::templatesAreWhatAPixmapOfTheBoardShows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPainterPath>("path");
    const QRectF large(0, 0, 800, 480);
    QTest::newRow("an ellipse of 800 px") << large.size().toSize() << BPath::ellipsePath(large);
    // The star takes centre and radius: (400, 240) and 240, so its circle is as tall as the
    // picture.
    QTest::newRow("a star of 800 px")
        << large.size().toSize() << BPath::pentaclePath(QRectF(400, 240, 240, 240), false);
    const QRectF small(0, 0, 37, 21);
    QTest::newRow("a small trapezoid") << small.size().toSize() << BPath::trapezoidPath(small, true);
}

// Drawn on any thread, the template pictures hold the pixels a pixmap of the board's screen would.
void TstShapeRecognizer::templatesAreWhatAPixmapOfTheBoardShows()
{
    QFETCH(QSize, size);
    QFETCH(QPainterPath, path);
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // Without antialiasing each pixel is either plain black or plain white. Blended edge pixels
    // would have a grey above 0 and would not count as ink.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // The painter must be finished before the pixmap is turned into an image.
    painter.end();
    const QImage drawn = ShapeTemplates::pathImage(size, path);
    QCOMPARE(drawn.format(), QImage::Format_RGB32);
    // Images of different formats compare as unequal even when they look the same, so the pixmap's
    // image is converted first.
    QCOMPARE(drawn, pixmap.toImage().convertToFormat(QImage::Format_RGB32));
}

void TstShapeRecognizer::inkDistance_data()
{
    QTest::addColumn<QPoint>("ink");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("distance");
    QTest::newRow("ink on the point inside the picture") << QPoint(20, 20) << QPoint(20, 20) << 0;
    QTest::newRow("ink on the point in the first row is found by ring 1")
        << QPoint(20, 0) << QPoint(20, 0) << 1;
    QTest::newRow("ink on the point in the first column is found by ring 1")
        << QPoint(0, 20) << QPoint(0, 20) << 1;
    QTest::newRow("ink 5 below") << QPoint(20, 25) << QPoint(20, 20) << 5;
    QTest::newRow("ink 5 to the right") << QPoint(25, 20) << QPoint(20, 20) << 5;
    QTest::newRow("ink 5 above") << QPoint(20, 15) << QPoint(20, 20) << 5;
    QTest::newRow("ink 5 to the left") << QPoint(15, 20) << QPoint(20, 20) << 5;
    // From x 20 to x 80 is 60, the last ring. One column further the answer jumps from 60 to 120.
    QTest::newRow("ink 60 away is still in reach") << QPoint(80, 20) << QPoint(20, 20) << 60;
    QTest::newRow("ink 61 away is out of reach") << QPoint(81, 20) << QPoint(20, 20) << 120;
    // Every ring is clamped into the picture: from outside, ring 1 already reads the edge.
    QTest::newRow("a point past the right edge finds the last column at ring 1")
        << QPoint(99, 20) << QPoint(102, 20) << 1;
    QTest::newRow("a point far above finds the first row at ring 1") << QPoint(20, 0) << QPoint(20, -30) << 1;
    // Clamping pulls every row above the picture down to row 0 but does not move columns: ink at x
    // 30 needs an offset of 10 from x 20, however far above the point lies.
    QTest::newRow("a point far above still misses ink beside its column")
        << QPoint(30, 0) << QPoint(20, -30) << 10;
}

void TstShapeRecognizer::inkDistance()
{
    QFETCH(QPoint, ink);
    QFETCH(QPoint, point);
    QFETCH(int, distance);
    // The last column and row are 99, so the point at x 102 is outside, and its ring 1, columns
    // 101 to 103, is clamped to 99.
    QImage image = whiteImage(100, 100);
    image.setPixelColor(ink, Qt::black);
    QCOMPARE(ShapeRecognizer::inkDistance(image, point.x(), point.y()), distance);
}

void TstShapeRecognizer::inkDistanceIsTheRingSearchEverywhere_data()
{
    QTest::addColumn<int>("inkPixels");
    QTest::newRow("a picture without ink") << 0;
    QTest::newRow("one ink pixel") << 1;
    QTest::newRow("a few ink pixels") << 4;
    QTest::newRow("many ink pixels") << 60;
}

// Points inside, on the edges and far outside a small picture with ink scattered by a fixed seed.
void TstShapeRecognizer::inkDistanceIsTheRingSearchEverywhere()
{
    QFETCH(int, inkPixels);
    QImage image = whiteImage(41, 29);
    unsigned seed = 12345;
    for (int i = 0; i < inkPixels; ++i) {
        // Unsigned arithmetic wraps around without undefined behaviour, so the scatter repeats in
        // every run. Column and row are taken from different bits, and two pixels may coincide,
        // which makes inkPixels an upper bound.
        seed = seed * 1103515245u + 12345u;
        image.setPixelColor(int((seed >> 8) % 41), int((seed >> 20) % 29), Qt::black);
    }
    // Every fifth point from far outside to far outside, and the edges themselves.
    QVector<int> xs{-1, 0, 1, 39, 40, 41, 42}, ys{-1, 0, 1, 27, 28, 29, 30};
    // The range goes 75 beyond the first and the last column, further than the search reaches.
    // From x -75 ring 1 already reads column 0 by clamping, while column 1 would need an offset of
    // 76 and is never seen.
    for (int v = -75; v <= 115; v += 5)
        xs << v;
    for (int v = -75; v <= 105; v += 5)
        ys << v;
    for (const int y : qAsConst(ys)) {
        for (const int x : qAsConst(xs)) {
            const int expected = ringSearch(image, x, y);
            const int found = ShapeRecognizer::inkDistance(image, x, y);
            // Compared by hand so that the message can name the point. QFAIL leaves the function,
            // so only the first mismatch is reported.
            if (found != expected)
                QFAIL(qPrintable(QStringLiteral("at (%1, %2): %3, the ring search %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(found)
                                     .arg(expected)));
        }
    }
}

void TstShapeRecognizer::aScoreOfExactlyTheLimitIsNoShape_data()
{
    QTest::addColumn<QPoint>("templateInk");
    QTest::addColumn<int>("answer");
    // The stroke runs (0, 0) to (100, 100); its one template point lies on the stroke's ink, so
    // d1 = 0. The template's one ink pixel is out of reach of (0, 0) (120) and at ring 48 or 47
    // from (100, 100): d2 = (120 + 48) / 2 = 84, the score 42.0; or 83.5 and 41.75.
    QTest::newRow("score 42.0 is not below the limit") << QPoint(52, 99) << -1;
    // One column less changes the ring by 1, the mean over the two stroke points by 0.5 and the
    // score by 0.25. The two rows are thus neighbouring scores on either side of the limit.
    QTest::newRow("score 41.75 is") << QPoint(53, 99) << 0;
}

void TstShapeRecognizer::aScoreOfExactlyTheLimitIsNoShape()
{
    QFETCH(QPoint, templateInk);
    QFETCH(int, answer);
    OneClass recognizer;
    recognizer.points = {QPoint(50, 50)};
    // The size equals the box of the stroke, 100 by 100, so template and stroke share their
    // coordinates.
    recognizer.picture = whiteImage(100, 100);
    recognizer.picture.setPixelColor(templateInk, Qt::black);
    QPainterPath stroke(QPointF(0, 0));
    stroke.lineTo(100, 100);
    QCOMPARE(recognizer.recognize(stroke), answer);
    // Confirms what the numbers rest on: the drawn diagonal passes through (50, 50), so the
    // template point lies on ink and d1 is 0.
    QVERIFY(ShapeRecognizer::isInk(recognizer.strokeImage(), 50, 50));
}

void TstShapeRecognizer::flowSymbolsAreMadeInTheGivenRectangle_data()
{
    // The indexes are written as numbers on purpose of the check: reordering the classes would
    // make these rows fail, where names would follow the change.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    using T = ToolSelection;
    QTest::newRow("class 0 is a flow line") << 0 << int(T::T_FLOWSHAPE_LINE);
    QTest::newRow("class 1 is a flow line too") << 1 << int(T::T_FLOWSHAPE_LINE);
    QTest::newRow("class 2 is the process box") << 2 << int(T::T_FLOWSHAPE_PROCESS);
    QTest::newRow("class 4 is the connector") << 4 << int(T::T_FLOWSHAPE_CONNECTOR);
    QTest::newRow("class 7 is the decision") << 7 << int(T::T_FLOWSHAPE_DECISION);
    QTest::newRow("class 14 is the loop end") << 14 << int(T::T_FLOWSHAPE_LOOP_END);
}

void TstShapeRecognizer::flowSymbolsAreMadeInTheGivenRectangle()
{
    QFETCH(int, index);
    QFETCH(int, type);
    FlowShapesRecognizer recognizer;
    const QRectF rect(10, 20, 120, 60);
    // No stroke is recognized first: unlike createShape(), createFlowShape() takes its rectangle
    // from the caller.
    std::unique_ptr<BPath> shape(recognizer.createFlowShape(index, rect));
    QVERIFY(shape);
    QCOMPARE(shape->objectType(), type);
    QCOMPARE(shape->shapeInitRect(), rect);
    // Classes 0 and 1 share one type, so only the path tells them apart. Class 1 rises from (10,
    // 80) to (130, 20) in this rectangle.
    if (index == 1) {
        QCOMPARE(QPointF(shape->path().elementAt(0)), rect.bottomLeft());
        QCOMPARE(QPointF(shape->path().elementAt(1)), rect.topRight());
    }
}

void TstShapeRecognizer::flowRecognizerMakesNoShapeOfItsOwn()
{
    FlowShapesRecognizer recognizer;
    const int index = recognizer.recognize(BPath::rectanglePath(QRectF(10, 10, 200, 100)));
    QCOMPARE(index, int(FlowShapesRecognizer::Process));
    // Even a class that was just recognized gives null here; flow symbols come only from
    // createFlowShape(), which in turn gives null for an index outside 0 to 14.
    QVERIFY(!recognizer.createShape(index));
    QVERIFY(!recognizer.createFlowShape(15, QRectF(0, 0, 10, 10)));
    QVERIFY(!recognizer.createFlowShape(-1, QRectF(0, 0, 10, 10)));
}

void TstShapeRecognizer::flatFlowStrokesAreLines_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("index");
    QTest::newRow("a level stroke is class 0") << QPointF(10, 50) << QPointF(300, 50) << 0;
    QTest::newRow("a flat falling stroke is class 0") << QPointF(10, 50) << QPointF(300, 54) << 0;
    // Both flat strokes go 4 pixels up or down over 290. Only the side of the higher end decides
    // between class 0 and class 1.
    QTest::newRow("a flat rising stroke is class 1") << QPointF(10, 54) << QPointF(300, 50) << 1;
}

void TstShapeRecognizer::flatFlowStrokesAreLines()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, index);
    FlowShapesRecognizer recognizer;
    QPainterPath stroke(from);
    stroke.lineTo(to);
    QCOMPARE(recognizer.recognize(stroke), index);
}

// A wide oval scores d2 against a circle of its smaller side and d1 against the oval's own
// points; a nearly round one against an ellipse of its box.
void TstShapeRecognizer::anOvalConnectorIsComparedWithACircle_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("a wide oval (1.5) is compared with a circle of its height")
        << QSize(150, 100) << QSize(100, 100);
    QTest::newRow("a tall oval is compared with a circle of its width") << QSize(60, 120) << QSize(60, 60);
    // The switch to a circle lies somewhere between the aspects 1.2 and 1.5; these rows do not fix
    // the exact limit.
    QTest::newRow("an aspect of 1.2 keeps the box") << QSize(120, 100) << QSize(120, 100);
}

void TstShapeRecognizer::anOvalConnectorIsComparedWithACircle()
{
    QFETCH(QSize, box);
    QFETCH(QSize, picture);
    FlowTemplates recognizer;
    // If the connector were absent for this size, value() would give a null image, and the size
    // check below would fail.
    const QImage image = recognizer.images(box).value(FlowShapesRecognizer::Connector);
    QCOMPARE(image.size(), picture);
    // The circle touches the picture's edges: ink in its top and left middles.
    QVERIFY(ShapeRecognizer::inkDistance(image, picture.width() / 2, 1) <= 2);
    // Two rings around column 1 cover columns 0 to 3 after clamping, so the outline has to run
    // along the very edge of the picture.
    QVERIFY(ShapeRecognizer::inkDistance(image, 1, picture.height() / 2) <= 2);
    // The points follow the ellipse of the whole box.
    const QVector<QPoint> points = recognizer.points(box).value(FlowShapesRecognizer::Connector);
    QCOMPARE(points.size(), 30);
    int right = 0, bottom = 0;
    for (const QPoint &p : points) {
        right = qMax(right, p.x());
        bottom = qMax(bottom, p.y());
    }
    // For the box of 150 by 100 the points must reach x 148 and y 98. Points taken from the circle
    // would end near x 100 and fail, which shows that points and picture come from different
    // outlines.
    QVERIFY2(right >= box.width() - 2 && bottom >= box.height() - 2,
             qPrintable(QStringLiteral("%1 %2").arg(right).arg(bottom)));
}

QTEST_MAIN(TstShapeRecognizer)
#include "tst_shaperecognizer.moc"
