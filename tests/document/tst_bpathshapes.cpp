/*
 * Checks path geometry as numbers, without painting: each test passes a drag rectangle or a
 * hand-made path to a builder and compares element counts, single points or bounds. A drag
 * rectangle starts at the press point and may have zero or negative width and height. Element
 * counts follow QPainterPath, where a move or a line is one element and a cubic curve is three, so
 * they also show how many pieces a builder made. The tests share no state and can run in any
 * order.
 */
#include "document/bpathcurves.h"
#include "document/bpathshapes.h"

#include <QtTest>

// Proportions of the line, shape and flow-shape builders, and curve flattening.
class TstBPathShapes : public QObject
{
    Q_OBJECT

private slots:
    void circleUsesHalfTheWidth();
    void pentagonAndStarMeasureFromThePressPoint();
    void parallelLinesGap_data();
    void parallelLinesGap();
    void shortWaveIsOneFullHalfWave();
    void waveWithoutWidthEnds();
    void negativeDragMirrorsIntoTheSameRectangle();
    void arrowHeadBarbs();
    void zeroLengthArrowHasNoHead();
    void flowShapesReachTheirRectangle_data();
    void flowShapesReachTheirRectangle();
    void flatten_data();
    void flatten();
    void appendSkipsOriginMoves();
    void strokeOutlineOfEmptyPath();
};

// Drops the element types, so a curve contributes its two control points as well as its end point.
static QList<QPointF> points(const QPainterPath &path)
{
    QList<QPointF> list;
    for (int i = 0; i < path.elementCount(); ++i)
        list << QPointF(path.elementAt(i));
    return list;
}

void TstBPathShapes::circleUsesHalfTheWidth()
{
    // Half of 101 is cut to a radius of 50, hence a diameter of 100 and not 101. The height of 40
    // only helps to place the centre, at (60.5, 30).
    const QRectF bounds = PathShapes::circle(QRectF(10, 10, 101, 40)).boundingRect();
    QCOMPARE(bounds.width(), 100.0);
    QCOMPARE(bounds.height(), 100.0);
    QCOMPARE(bounds.center(), QPointF(60.5, 30));
}

void TstBPathShapes::pentagonAndStarMeasureFromThePressPoint()
{
    // The press point (50, 50) is the centre and the drag's width of 30 the radius: the first
    // corner lies 30 above it, or 30 below when flipped. The star's outer points lie about 27 from
    // the centre and its inner ones 15, half the radius.
    const QRectF drag(50, 50, 30, 0);
    const QPainterPath pentagon = PathShapes::pentagon(drag, false);
    QCOMPARE(QPointF(pentagon.elementAt(0)), QPointF(50, 20));
    QCOMPARE(QPointF(PathShapes::pentagon(drag, true).elementAt(0)), QPointF(50, 80));

    const QPainterPath star = PathShapes::pentacle(drag, false);
    QCOMPARE(star.elementCount(), 11); // ten points, closed
    const QLineF outer(QPointF(50, 50), star.elementAt(0));
    const QLineF inner(QPointF(50, 50), star.elementAt(1));
    QCOMPARE(qRound(outer.length()), 27);
    QCOMPARE(qRound(inner.length() * 1000), 15000);
}

void TstBPathShapes::parallelLinesGap_data()
{
    QTest::addColumn<QRectF>("drag");
    QTest::addColumn<QPointF>("offset");
    // The shift is along one axis, not at right angles to the line: down for flat lines, to the
    // right for steep ones. At 30 degrees a shift of 14 therefore leaves only about 14 x cos 30 =
    // 12.1 between the lines.
    QTest::newRow("a horizontal pair lies 14 below") << QRectF(0, 0, 100, 0) << QPointF(0, 14);
    QTest::newRow("a vertical pair lies 14 to the right") << QRectF(0, 0, 0, 100) << QPointF(14, 0);
    QTest::newRow("a 30 degree line is offset downwards") << QRectF(0, 0, 100, -57.7) << QPointF(0, 14);
    QTest::newRow("a line dragged upwards to the left at 60 degrees is offset sideways")
        << QRectF(0, 0, -50, 86.6) << QPointF(14, 0);
}

void TstBPathShapes::parallelLinesGap()
{
    QFETCH(QRectF, drag);
    QFETCH(QPointF, offset);
    const QPainterPath path = PathShapes::parallelLines(drag, 3);
    QCOMPARE(path.elementCount(), 4);
    // The second line starts with its own move; without it the two lines would be joined by a
    // stroke across the gap.
    QVERIFY(path.elementAt(2).isMoveTo());
    QCOMPARE(QPointF(path.elementAt(2)) - QPointF(path.elementAt(0)), offset);
    QCOMPARE(QPointF(path.elementAt(3)) - QPointF(path.elementAt(1)), offset);
}

void TstBPathShapes::shortWaveIsOneFullHalfWave()
{
    // pen width 2: a half-wave is 12 long; a drag of 5 is lengthened to 12 along its direction
    const QPainterPath wave = PathShapes::waveLine(QRectF(0, 0, 5, 0), 2);
    QCOMPARE(wave.elementCount(), 4); // move, then one curve (three elements)
    QCOMPARE(QPointF(wave.elementAt(3)), QPointF(12, 0));
    // the first half-wave bulges to the side opposite (dy, -dx): downwards on screen, by 3 widths
    const QRectF bounds = wave.toFillPolygon().boundingRect();
    QVERIFY2(qAbs(bounds.bottom() - 6) < 0.01, qPrintable(QString::number(bounds.bottom())));
    QVERIFY(bounds.top() > -0.01);

    const QPainterPath longer = PathShapes::waveLine(QRectF(0, 0, 48, 0), 2);
    // A length of 48 holds four half-waves of 12, each one curve of three elements, after the
    // initial move: 13 in total.
    QCOMPARE(longer.elementCount(), 1 + 4 * 3);
    QCOMPARE(QPointF(longer.elementAt(longer.elementCount() - 1)), QPointF(48, 0));
}

void TstBPathShapes::waveWithoutWidthEnds()
{
    // A half-wave is six pen widths long, so at width 0 it has no length, and stepping along the
    // drag by it would never reach the end. The plain line is expected instead.
    const QPainterPath wave = PathShapes::waveLine(QRectF(0, 0, 40, 0), 0);
    QCOMPARE(points(wave), QList<QPointF>({{0, 0}, {40, 0}}));
}

void TstBPathShapes::negativeDragMirrorsIntoTheSameRectangle()
{
    const QPainterPath up = PathShapes::rectangle(QRectF(100, 100, -60, -40));
    const QPainterPath down = PathShapes::rectangle(QRectF(40, 60, 60, 40));
    QCOMPARE(up.boundingRect(), down.boundingRect());
    QCOMPARE(up.toFillPolygon().boundingRect(), down.toFillPolygon().boundingRect());
}

void TstBPathShapes::arrowHeadBarbs()
{
    const QPainterPath head = arrowHeadPath(QLineF(0, 0, 100, 0), 20);
    QCOMPARE(head.elementCount(), 4);
    const QLineF barb1(head.elementAt(0), head.elementAt(1));
    const QLineF barb2(head.elementAt(2), head.elementAt(3));
    QCOMPARE(qRound(barb1.length()), 20);
    QCOMPARE(qRound(barb2.length()), 20);
    // Both angles are measured against the line running back from the tip. Swapping the operands
    // for the second barb makes 30 the right answer only if the barbs lie on opposite sides.
    QCOMPARE(qRound(barb1.angleTo(QLineF(100, 0, 0, 0))) % 360, 30);
    QCOMPARE(qRound(QLineF(100, 0, 0, 0).angleTo(barb2)) % 360, 30);

    // the arrow line carries the head (pen width 5: size 20) and then the line itself
    const QPainterPath arrow = PathShapes::arrowLine(QRectF(0, 0, 100, 0), 5.5);
    // Four elements for the two barbs, then a move and a line for the shaft, so element 4 is the
    // shaft's start.
    QCOMPARE(arrow.elementCount(), 6);
    QCOMPARE(QPointF(arrow.elementAt(4)), QPointF(0, 0));
    QCOMPARE(qRound(QLineF(arrow.elementAt(0), arrow.elementAt(1)).length()), 20);
}

void TstBPathShapes::zeroLengthArrowHasNoHead()
{
    // Without a length there is no direction from which to turn the barbs.
    const QPainterPath arrow = PathShapes::arrowLine(QRectF(5, 5, 0, 0), 2);
    QCOMPARE(arrow.elementCount(), 1); // a line to the point it starts at adds nothing
    QCOMPARE(arrow.boundingRect().topLeft(), QPointF(5, 5));
}

void TstBPathShapes::flowShapesReachTheirRectangle_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QRectF>("bounds");
    // The right edge is at x = 130 and the bottom at y = 80. Mirrored and flipped variants have to
    // fill the same rectangle.
    const QRectF r(10, 20, 120, 60);
    QTest::newRow("terminator") << PathShapes::flowTerminator(r) << r;
    QTest::newRow("connector") << PathShapes::flowConnector(r) << r;
    QTest::newRow("manual loop") << PathShapes::flowManualLoop(r) << r;
    QTest::newRow("manual input corner a quarter of the width down") << PathShapes::flowManualInput(r) << r;
    QTest::newRow("decision") << PathShapes::flowDecision(r) << r;
    QTest::newRow("data") << PathShapes::flowData(r) << r;
    QTest::newRow("preparation") << PathShapes::flowPreparation(r) << r;
    QTest::newRow("loop start") << PathShapes::flowLoopStart(r) << r;
    QTest::newRow("loop end") << PathShapes::flowLoopEnd(r) << r;
    QTest::newRow("hexagon") << PathShapes::hexagon(r) << r;
    QTest::newRow("trapezoid") << PathShapes::trapezoid(r, true) << r;
    QTest::newRow("parallelogram mirrored") << PathShapes::parallelogram(r, true) << r;
    QTest::newRow("right triangle mirrored and flipped") << PathShapes::rightTriangle(r, true, true) << r;
    QTest::newRow("delay reaches x + w at mid-height") << PathShapes::flowDelay(r) << QRectF(10, 20, 120, 60);
    QTest::newRow("stored data is hollow on the right")
        << PathShapes::flowStoredData(r) << QRectF(10, 20, 120, 60);
    QTest::newRow("document dips to y + h") << PathShapes::flowDocument(r) << QRectF(10, 20, 120, 60);
}

void TstBPathShapes::flowShapesReachTheirRectangle()
{
    QFETCH(QPainterPath, path);
    QFETCH(QRectF, bounds);
    // the outline's tight bounds, rounded so that curve extremes count
    const QRectF tight = path.toFillPolygon().boundingRect();
    QCOMPARE(QRectF(qRound(tight.x()), qRound(tight.y()), qRound(tight.width()), qRound(tight.height())),
             bounds);
}

void TstBPathShapes::flatten_data()
{
    QTest::addColumn<QPainterPath>("curve");
    QTest::addColumn<int>("elements");
    QTest::addColumn<QPointF>("last");

    QPainterPath tiny(QPointF(10, 10));
    // The end is 1.9 away on each axis, though about 2.7 in a straight line, so the limit of 2
    // applies per axis. One step per 2 units leaves no step here, and only the start remains.
    tiny.cubicTo(11, 12, 11.5, 11, 11.9, 11.9);
    QTest::newRow("a curve ending within 2 units flattens to its start point")
        << tiny << 1 << QPointF(10, 10);

    QPainterPath cubic(QPointF(0, 0));
    cubic.cubicTo(0, 20, 20, 20, 20, 0); // k = 10: eleven samples, the first one is the start
    QTest::newRow("a cubic 20 wide gives eleven samples") << cubic << 11 << QPointF(20, 0);

    QPainterPath toOrigin(QPointF(40, 0));
    // An end at (0, 0) must not be taken for a missing point. A width of 40 gives 20 steps and so
    // 21 samples.
    toOrigin.cubicTo(40, 20, 0, 20, 0, 0);
    QTest::newRow("a cubic ending at the origin is still a cubic") << toOrigin << 21 << QPointF(0, 0);

    QPainterPath lines(QPointF(1, 1));
    lines.lineTo(5, 5);
    lines.moveTo(7, 7);
    lines.lineTo(9, 9);
    QTest::newRow("moves and lines are kept") << lines << 4 << QPointF(9, 9);
}

void TstBPathShapes::flatten()
{
    QFETCH(QPainterPath, curve);
    QFETCH(int, elements);
    QFETCH(QPointF, last);
    const QPainterPath flat = flattenPath(curve);
    QCOMPARE(flat.elementCount(), elements);
    for (int i = 0; i < flat.elementCount(); ++i)
        QVERIFY(!flat.elementAt(i).isCurveTo());
    QCOMPARE(QPointF(flat.elementAt(flat.elementCount() - 1)), last);
}

void TstBPathShapes::appendSkipsOriginMoves()
{
    QPainterPath base(QPointF(3, 3));
    base.lineTo(4, 4);
    QPainterPath added;
    added.lineTo(8, 8); // starts with an implicit move to the origin
    // Two elements plus two make four. When the origin move is skipped, three are left and the
    // added line continues from (4, 4) to (8, 8).
    QCOMPARE(appendFlattenedPath(base, added, true).elementCount(), 3);
    QCOMPARE(appendFlattenedPath(base, added, false).elementCount(), 4);
}

void TstBPathShapes::strokeOutlineOfEmptyPath()
{
    QVERIFY(strokeOutline(QPainterPath(), QPen(Qt::black, 4)).isEmpty());
    QPainterPath line(QPointF(0, 0));
    line.lineTo(10, 0);
    // A pen of width 0 still yields an outline, one that adds practically nothing to the line's
    // length of 10.
    QVERIFY(qAbs(strokeOutline(line, QPen(Qt::black, 0)).boundingRect().width() - 10.0) < 1e-6);
    const QRectF wide =
        strokeOutline(line, QPen(QBrush(Qt::black), 4, Qt::SolidLine, Qt::FlatCap)).boundingRect();
    // Flat caps add nothing at the ends, and half the width lies on each side of the line: y from
    // -2 to 2.
    QCOMPARE(wide, QRectF(0, -2, 10, 4));
}

QTEST_MAIN(TstBPathShapes)
#include "tst_bpathshapes.moc"
