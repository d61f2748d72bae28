// The shape-recognition pen's template matching: every class from strokes drawn cleanly and
// shaken, in both directions, and the strokes decided before scoring.
#include "isolatedfolders.h"
#include "strokefixtures.h"

#include "document/bpath.h"
#include "document/toolselection.h"
#include "recognition/shapes/generalshapesrecognizer.h"

#include <QTest>

#include <memory>

namespace {

using G = GeneralShapesRecognizer;
using T = ToolSelection;

// The box lies away from the origin and is wider than tall, so a shape made at (0, 0) or with its
// sides swapped cannot match it. Its centre is (160, 110).
const QRectF Box(40, 30, 240, 160);

// One expected answer: the name goes into the row title, index is what recognize() must return,
// type is the objectType() of the shape made from that index, and path is the ideal outline.
// figures() fills it by position, so the order of the fields matters.
struct Figure
{
    const char *name;
    int index;
    int type;
    QPainterPath path;
};

QPainterPath line(const QPointF &from, const QPointF &to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// The rectangle called round is no bounding box: x and y hold the centre (160, 110), width and
// height the radius 80. The pentagon and star paths take it in that form, the other shapes take
// the box itself.
QList<Figure> figures()
{
    // Pentagons and stars are drawn regular, of circumradius 80 about the box's centre.
    const QRectF round(Box.center().x(), Box.center().y(), 80, 80);
    return {
        {"rectangle", G::Rectangle, T::T_SHAPE_RECTANGLE, BPath::rectanglePath(Box)},
        {"ellipse", G::Ellipse, T::T_SHAPE_ELLIPSE, BPath::ellipsePath(Box)},
        {"falling line", G::LineFalling, T::T_LINE_LINE, line(Box.topLeft(), Box.bottomRight())},
        {"rising line", G::LineRising, T::T_LINE_LINE, line(Box.bottomLeft(), Box.topRight())},
        {"triangle apex up", G::TriangleUp, T::T_SHAPE_TRIANGLE, BPath::trianglePath(Box, 0, false)},
        {"triangle apex down", G::TriangleDown, T::T_SHAPE_TRIANGLE, BPath::trianglePath(Box, 180, false)},
        {"triangle apex left", G::TriangleLeft, T::T_SHAPE_TRIANGLE, BPath::trianglePath(Box, 0, true)},
        {"triangle apex right", G::TriangleRight, T::T_SHAPE_TRIANGLE, BPath::trianglePath(Box, 180, true)},
        {"right triangle top-left", G::RightTriangleTopLeft, T::T_SHAPE_RIGHT_TRIANGLE,
         BPath::rightTrianglePath(Box, false, true)},
        {"right triangle top-right", G::RightTriangleTopRight, T::T_SHAPE_RIGHT_TRIANGLE,
         BPath::rightTrianglePath(Box, true, true)},
        {"right triangle bottom-right", G::RightTriangleBottomRight, T::T_SHAPE_RIGHT_TRIANGLE,
         BPath::rightTrianglePath(Box, true, false)},
        {"right triangle bottom-left", G::RightTriangleBottomLeft, T::T_SHAPE_RIGHT_TRIANGLE,
         BPath::rightTrianglePath(Box, false, false)},
        {"hexagon", G::Hexagon, T::T_SHAPE_HEXAGON, BPath::hexagonPath(Box)},
        {"parallelogram", G::Parallelogram, T::T_SHAPE_PARALLELOGRAM, BPath::parallelogramPath(Box, false)},
        {"mirrored parallelogram", G::ParallelogramMirrored, T::T_SHAPE_PARALLELOGRAM,
         BPath::parallelogramPath(Box, true)},
        {"regular pentagon point up", G::PentagonUp, T::T_SHAPE_PENTAGON, BPath::pentagonPath(round, false)},
        {"regular pentagon point down", G::PentagonDown, T::T_SHAPE_PENTAGON,
         BPath::pentagonPath(round, true)},
        {"star point up", G::StarUp, T::T_SHAPE_PENTACLE, BPath::pentaclePath(round, false)},
        {"star point down", G::StarDown, T::T_SHAPE_PENTACLE, BPath::pentaclePath(round, true)},
        {"trapezoid", G::Trapezoid, T::T_SHAPE_TRAPEZOIDAL, BPath::trapezoidPath(Box, false)},
        {"upside-down trapezoid", G::TrapezoidUpsideDown, T::T_SHAPE_TRAPEZOIDAL,
         BPath::trapezoidPath(Box, true)},
    };
}

// The range test covers the two pentagons and the two stars, and holds only while these classes
// stay neighbours in the enum, with PentagonUp first and StarDown last.
bool isRound(int index)
{
    return index >= G::PentagonUp && index <= G::StarDown;
}

} // namespace

// createShape() gets only an index and places the shape on the box of the stroke last given to
// recognize(), so recognize() has to come first. Each row makes its own recognizer, and no box is
// carried from one row to the next.
class TstGeneralShapesRecognizer : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once, before the data functions and the rows, so the settings stand before
    // the first path or recognizer is built.
    void initTestCase() { initProgramSettings(); }

    void everyClassFromADrawnStroke_data();
    void everyClassFromADrawnStroke();
    void aRegularPentagonIsAPentagonAtEverySize_data();
    void aRegularPentagonIsAPentagonAtEverySize();
    void flatStrokesAreLinesWithoutScoring_data();
    void flatStrokesAreLinesWithoutScoring();
    void aTapIsNoShape_data();
    void aTapIsNoShape();
    void indexesOutsideTheTableMakeNothing_data();
    void indexesOutsideTheTableMakeNothing();
};

// Makes 84 rows: 21 figures, each clean and shaken, each in both directions.
void TstGeneralShapesRecognizer::everyClassFromADrawnStroke_data()
{
    QTest::addColumn<QPainterPath>("stroke");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    // The seed goes up with every call of shaken(), the clean ones included: the rectangle is
    // shaken with seed 2, the ellipse with seed 4. A figure inserted in the middle of the list
    // therefore changes the shaking of those after it.
    unsigned seed = 1;
    for (const Figure &figure : figures()) {
        const QList<QPointF> clean = StrokeFixtures::along(figure.path);
        for (const double sigma : {0.0, 2.0}) {
            const QList<QPointF> drawn = StrokeFixtures::shaken(clean, sigma, seed++);
            const char *how = sigma > 0 ? "shaken by 2 px" : "clean";
            // Both directions use the same shaken points, so a row that fails in one direction
            // only points to the order of the points and not to the noise.
            QTest::addRow("%s, %s, drawn forwards", figure.name, how)
                << StrokeFixtures::polyline(drawn) << figure.index << figure.type;
            QTest::addRow("%s, %s, drawn backwards", figure.name, how)
                << StrokeFixtures::polyline(StrokeFixtures::reversed(drawn)) << figure.index << figure.type;
        }
    }
}

void TstGeneralShapesRecognizer::everyClassFromADrawnStroke()
{
    QFETCH(QPainterPath, stroke);
    QFETCH(int, index);
    QFETCH(int, type);
    G recognizer;
    QCOMPARE(recognizer.recognize(stroke), index);
    // The expected box comes from the stroke and not from the figure's box, because shaking moves
    // the outermost points.
    const QRectF box = stroke.controlPointRect().normalized();
    QCOMPARE(recognizer.boundingBox(), box);

    // The caller owns the shape that createShape() returns, so it goes straight into a unique_ptr.
    std::unique_ptr<BPath> shape(recognizer.createShape(index));
    QVERIFY(shape);
    QCOMPARE(shape->objectType(), type);
    // Lines are checked by their end points, since a box alone cannot tell the two diagonals
    // apart. The made line runs from left to right even for the strokes drawn backwards, so the
    // expected ends depend on the class and not on the drawing order.
    if (index == G::LineFalling || index == G::LineRising) {
        const QPainterPath &path = shape->path();
        const QPointF from = index == G::LineFalling ? box.topLeft() : box.bottomLeft();
        const QPointF to = index == G::LineFalling ? box.bottomRight() : box.topRight();
        QCOMPARE(QPointF(path.elementAt(0)), from);
        QCOMPARE(QPointF(path.elementAt(path.elementCount() - 1)), to);
    } else if (isRound(index)) {
        // Centre and radius: the box's centre and half its smaller side, truncated.
        const int radius = int(qMin(box.width(), box.height()) / 2);
        // A clean pentagon of radius 80 with its point up has a box about 152 wide and 144.7 tall,
        // so the made one gets radius int(72.36) = 72. Its centre is the middle of that box, about
        // 7.6 above the centre it was drawn around.
        QCOMPARE(shape->shapeInitRect(), QRectF(box.center().x(), box.center().y(), radius, radius));
    } else {
        QCOMPARE(shape->shapeInitRect(), box);
        // The outline itself has to fill the box too, not only the rectangle stored with the
        // shape.
        QCOMPARE(shape->path().controlPointRect(), box);
    }
}

void TstGeneralShapesRecognizer::aRegularPentagonIsAPentagonAtEverySize_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("flipped");
    // The radii lie on both sides of the 80 used in figures(), so an answer that depends on the
    // size of the stroke shows up here.
    for (const int radius : {25, 40, 80, 160, 300}) {
        QTest::addRow("radius %d, point up", radius) << radius << false;
        QTest::addRow("radius %d, point down", radius) << radius << true;
    }
}

// Its template once had the radius of half the box's smaller side, which never fills the box:
// a pentagon drawn to fill it scored as a hexagon.
void TstGeneralShapesRecognizer::aRegularPentagonIsAPentagonAtEverySize()
{
    QFETCH(int, radius);
    QFETCH(bool, flipped);
    // Again centre and radius: at radius 300 the pentagon stays within 100 to 700 on both axes,
    // clear of negative coordinates.
    const QPainterPath pentagon = BPath::pentagonPath(QRectF(400, 400, radius, radius), flipped);
    G recognizer;
    // The enumerators are cast because QCOMPARE wants the same type on both sides, and recognize()
    // is compared as an int.
    QCOMPARE(recognizer.recognize(StrokeFixtures::polyline(StrokeFixtures::along(pentagon))),
             flipped ? int(G::PentagonDown) : int(G::PentagonUp));
}

// Screen y grows downwards, so a stroke falls when its right end has the larger y: (10, 10) to
// (110, 14) falls, (10, 14) to (110, 10) rises.
void TstGeneralShapesRecognizer::flatStrokesAreLinesWithoutScoring_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("index");
    QTest::newRow("a 100 x 4 stroke falling to the right is the falling line")
        << QPointF(10, 10) << QPointF(110, 14) << int(G::LineFalling);
    QTest::newRow("a 100 x 4 stroke rising to the right is the rising line")
        << QPointF(10, 14) << QPointF(110, 10) << int(G::LineRising);
    QTest::newRow("the same stroke drawn back to the left is still the rising line")
        << QPointF(110, 10) << QPointF(10, 14) << int(G::LineRising);
    // The upper end is the right one, x 14 against 10, which makes this a rising line however
    // steep it is.
    QTest::newRow("a thin 4 x 100 stroke leaning right is the rising line")
        << QPointF(14, 10) << QPointF(10, 110) << int(G::LineRising);
    // In a box without height or width both diagonals are the same segment, so either class would
    // draw it correctly. The rows pin the choice to the falling line.
    QTest::newRow("a perfectly level stroke is the falling line of its flat box")
        << QPointF(10, 50) << QPointF(200, 50) << int(G::LineFalling);
    QTest::newRow("a perfectly upright stroke is the falling line of its thin box")
        << QPointF(50, 10) << QPointF(50, 200) << int(G::LineFalling);
}

// A flat rising stroke once always became a line from the top-left to the bottom-right.
void TstGeneralShapesRecognizer::flatStrokesAreLinesWithoutScoring()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, index);
    G recognizer;
    QPainterPath stroke(from);
    stroke.lineTo(to);
    QCOMPARE(recognizer.recognize(stroke), index);
    std::unique_ptr<BPath> shape(recognizer.createShape(index));
    QVERIFY(shape);
    QCOMPARE(shape->objectType(), int(T::T_LINE_LINE));
    // The created line runs along the stroke.
    const QPainterPath &path = shape->path();
    const QLineF made(path.elementAt(0), path.elementAt(path.elementCount() - 1));
    const QLineF drawn(from, to);
    // The made line need not keep the direction of drawing: the stroke from (110, 10) back to (10,
    // 14) yields a line from (10, 14) to (110, 10). Both orders of the ends are accepted, but no
    // other diagonal.
    const bool sameWay = made.p1() == drawn.p1() && made.p2() == drawn.p2();
    const bool otherWay = made.p1() == drawn.p2() && made.p2() == drawn.p1();
    QVERIFY2(sameWay || otherWay, qPrintable(QStringLiteral("made %1,%2 - %3,%4")
                                                 .arg(made.x1())
                                                 .arg(made.y1())
                                                 .arg(made.x2())
                                                 .arg(made.y2())));
}

void TstGeneralShapesRecognizer::aTapIsNoShape_data()
{
    QTest::addColumn<QPainterPath>("stroke");
    // This path has one element, the move-to, and a box of no size. It differs from the default
    // path in the last row, which has no element at all.
    QPainterPath point(QPointF(50, 50));
    QTest::newRow("a single point") << point;
    QPainterPath twitch(QPointF(50, 50));
    // The box is 0.3 by 0.4 and rounds to 0 by 0, although the path does hold a line.
    twitch.lineTo(50.3, 50.4);
    QTest::newRow("a twitch rounding to an empty box") << twitch;
    QTest::newRow("no stroke at all") << QPainterPath();
}

void TstGeneralShapesRecognizer::aTapIsNoShape()
{
    QFETCH(QPainterPath, stroke);
    G recognizer;
    QCOMPARE(recognizer.recognize(stroke), -1);
    // The answer -1 can be handed on to createShape() unchecked: it yields a null pointer, not a
    // shape.
    QVERIFY(!recognizer.createShape(-1));
}

void TstGeneralShapesRecognizer::indexesOutsideTheTableMakeNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("minus one") << -1;
    // The classes run from 0 to 20, one for each of the 21 figures. A class added at the end makes
    // 21 a valid index, and this row has to move with it.
    QTest::newRow("one past the last class") << 21;
    QTest::newRow("far beyond") << 1000;
}

void TstGeneralShapesRecognizer::indexesOutsideTheTableMakeNothing()
{
    QFETCH(int, index);
    G recognizer;
    // A real stroke is recognized first, so that a box is there and the null result can only come
    // from the index.
    recognizer.recognize(BPath::rectanglePath(Box));
    QVERIFY(!recognizer.createShape(index));
}

// The moc include below has to stay at the end of the file: the Q_OBJECT class is declared in this
// .cpp, and the generated code needs its full declaration.
QTEST_MAIN(TstGeneralShapesRecognizer)
#include "tst_generalshapesrecognizer.moc"
