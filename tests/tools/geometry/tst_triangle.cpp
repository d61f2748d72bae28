// The set squares: their sizes for 45 and 30 degrees, the scales along both legs, lines drawn along
// either leg, widening with the angles kept, and the bubble's text.
#include "instrumentinput.h"
#include "isolatedfolders.h"
#include "tools/geometry/disciplinecontrolicon.h"
#include "tools/geometry/triangle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtMath>
#include <QtTest>

using namespace InstrumentInput;

// QtTest runs the private slots as declared, with a _data slot supplying the rows for its
// namesake. The tests place their points from the right-angled corner, the body's top left, and
// map them to the screen where lines or handles are compared. Each test builds its own board and
// set square, with the board first so that it is destroyed last.
class TstTriangle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void pressWhereTheStripsMeetDrawsAlongTheTop();
    void lineAlongTheSideStaysLeftOfTheEdge();
    void widening_data();
    void widening();
    void bubbleShowsTheTurnOrTheLength();
    void pressOutsideTheTriangleIsPassedOn();
};

void TstTriangle::initTestCase()
{
    initProgramSettings();
    QCOMPARE(QGuiApplication::screens().first()->logicalDotsPerInchX(), 96.0);
}

void TstTriangle::sizes_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSizeF>("body");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("topStrip");
    QTest::addColumn<QString>("sideStrip");
    // The strips agree with the triangle's extent at the strip's depth of 35 px, less 10: 400 - 35
    // - 10 = 355. For 30 degrees the side strip is 400 x (1 - 35 / 692) - 10 = 369.8.
    QTest::newRow("45 degrees is 400 x 400 in a 704 x 704 widget")
        << 45.0 << QSizeF(400, 400) << 704 << QStringLiteral("355.0") << QStringLiteral("355.0");
    // The body's width is 400 / tan 30 = 692.8, kept as the whole number 692.
    QTest::newRow("30 degrees is 692 x 400 with strips 621.4 and 369.8")
        << 30.0 << QSizeF(692, 400) << 1208 << QStringLiteral("621.4") << QStringLiteral("369.8");
}

void TstTriangle::sizes()
{
    QFETCH(double, angle);
    QFETCH(QSizeF, body);
    QFETCH(int, side);
    QFETCH(QString, topStrip);
    QFETCH(QString, sideStrip);
    BoardParent board;
    Triangle square(angle, &board);
    square.showAt(QPoint());
    QCOMPARE(square.imageRect().size(), body);
    QCOMPARE(square.size(), QSize(side, side));
    // Compared as text with one decimal, since the strips of the 30 degree square are not whole
    // pixels long.
    QCOMPARE(QString::number(square.topScaleRect().width(), 'f', 1), topStrip);
    QCOMPARE(QString::number(square.sideScaleRect().height(), 'f', 1), sideStrip);
    QCOMPARE(square.topScaleRect().height(), 35.0);
    QCOMPARE(square.sideScaleRect().width(), 35.0);
    // It turns about a point 133.3 px right of and below the right angle, shown in the board's middle.
    QCOMPARE(square.pivot(), QPointF(side / 2, side / 2));
    // The 133.3 px do not depend on the angle. For 45 degrees the farthest tip is about 298 px
    // from the pivot, less than the 352 px to the widget's sides, so the body can turn fully
    // inside.
    QCOMPARE(square.bodyRect().topLeft(), square.pivot() - QPointF(400.0 / 3, 400.0 / 3));
    QCOMPARE(square.mapToParent(square.pivot().toPoint()), QPoint(960, 540));
    QCOMPARE(square.bubbleRect().center(), square.pivot());
    // The mask is the triangle.
    const QPoint corner = square.bodyRect().topLeft().toPoint();
    QVERIFY(square.mask().contains(corner + QPoint(5, 5)));
    // Close to the right-hand tip but still inside: 2 px down, the 45 degree triangle is 398 px
    // wide and the point lies at 392.
    QVERIFY(square.mask().contains(corner + QPoint(int(body.width()) - 8, 2)));
    // The corner opposite the right angle, which a mask of the whole rectangle would take in.
    QVERIFY(!square.mask().contains(corner + QPoint(int(body.width()) - 8, int(body.height()) - 8)));
}

void TstTriangle::pressWhereTheStripsMeetDrawsAlongTheTop()
{
    BoardParent board;
    Triangle square(45, &board);
    square.showAt(QPoint());
    const QPoint corner = square.bodyRect().topLeft().toPoint();
    QSignalSpy lines(&square, &Triangle::createLine);
    // 20 px in from both legs lies in both 35 px strips, and the top one must win.
    press(&square, corner + QPoint(20, 20));
    QVERIFY(square.isDrawingAlongTop());
    QVERIFY(!square.isDrawingAlongSide());
    move(&square, corner + QPoint(120, 25));
    // 100 px at 37.8 px to the centimetre is 2.6. The pointer's drift from 20 to 25 px down does
    // not count.
    QCOMPARE(square.bubbleText(), QStringLiteral("2.6 Cm"));
    release(&square, corner + QPoint(120, 25));
    QCOMPARE(lines.count(), 1);
    const QLineF line = lines.first().first().value<QLineF>();
    QCOMPARE(line.p1(), QPointF(square.mapToGlobal(corner + QPoint(20, -1))));
    QCOMPARE(line.p2(), QPointF(square.mapToGlobal(corner + QPoint(120, -1))));
}

void TstTriangle::lineAlongTheSideStaysLeftOfTheEdge()
{
    BoardParent board;
    Triangle square(30, &board);
    square.showAt(QPoint());
    const QPoint corner = square.bodyRect().topLeft().toPoint();
    QSignalSpy lines(&square, &Triangle::createLine);
    // Far below the strip's end: the line stops there, 369.8 px down the leg.
    drag(&square, corner + QPoint(10, 100), corner + QPoint(30, 700));
    QCOMPARE(lines.count(), 1);
    const QLineF line = lines.first().first().value<QLineF>();
    QCOMPARE(line.p1(), QPointF(square.mapToGlobal(corner + QPoint(-1, 100))));
    // The end is added to the unrounded corner and rounded once: 470.67 + 369.77 = 840.44 gives
    // 840. Starting from the rounded corner, 471, would give 841 and miss by a pixel.
    const QPointF stripEnd = square.bodyRect().topLeft() + QPointF(-1, square.sideScaleRect().height());
    QCOMPARE(line.p2(), QPointF(square.mapToGlobal(stripEnd.toPoint())));
    // Above the top it stops at the corner.
    drag(&square, corner + QPoint(10, 100), corner + QPoint(5, -300));
    // The spy still holds the first line, so the second is taken from the end of its list.
    QCOMPARE(lines.last().first().value<QLineF>().p2(), QPointF(square.mapToGlobal(corner + QPoint(-1, 0))));
}

void TstTriangle::widening_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("dx");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("45 degrees, sixty wider") << 45.0 << 60 << 460.0 << 460.0;
    // 732 x tan 30 is 422.6, expected as the whole number 422. Scaling the first height by 732 /
    // 692 would give 423 instead.
    QTest::newRow("30 degrees, forty wider") << 30.0 << 40 << 732.0 << 422.0;
    QTest::newRow("narrower than at first is refused") << 45.0 << -30 << 400.0 << 400.0;
}

void TstTriangle::widening()
{
    QFETCH(double, angle);
    QFETCH(int, dx);
    QFETCH(double, width);
    QFETCH(double, height);
    BoardParent board;
    Triangle square(angle, &board);
    square.showAt(QPoint());
    const QPoint pivot = square.mapToGlobal(square.pivot().toPoint());
    DisciplineControlIcon *handle = square.resizeHandle();
    const QPoint start = globalCentre(handle);
    const auto send = [handle](QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons) {
        // The local position is derived at sending time, because the handle shifts as the triangle
        // widens.
        QMouseEvent event(type, handle->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The 3 px down are there to show that movement across the top leg does not affect the width.
    send(QEvent::MouseMove, start + QPoint(dx, 3), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPoint(dx, 3), Qt::NoButton);
    QCOMPARE(square.imageRect().width(), width);
    // The height follows the width, so the angles stay; the pivot keeps its place on the board.
    QCOMPARE(square.imageRect().height(), height);
    // Growing the widget must be matched by a shift of its place, or the pivot would wander on the
    // board.
    QCOMPARE(square.mapToGlobal(square.pivot().toPoint()), pivot);
    QCOMPARE(square.mask(), QRegion(square.maskPolygon()));
}

void TstTriangle::bubbleShowsTheTurnOrTheLength()
{
    BoardParent board;
    Triangle square(45, &board);
    square.showAt(QPoint());
    QCOMPARE(square.bubbleText(), QStringLiteral("0.0°"));
    const QPoint pivot = square.mapToGlobal(square.pivot().toPoint());
    turnHandle(square.rotateHandle(), pivot, 90);
    QCOMPARE(square.rotation(), -270.0);
    // Unlike the ruler's label, the bubble keeps its text after the release. The rotation of -270
    // reads as the shorter way round, 90.
    QCOMPARE(square.bubbleText(), QStringLiteral("90.0°"));
    // A click on the rotate handle switches the numbers off: the bubble is empty.
    DisciplineControlIcon *handle = square.rotateHandle();
    press(handle, handle->rect().center());
    release(handle, handle->rect().center());
    QVERIFY(!square.showsNumbers());
    QVERIFY(square.bubbleText().isEmpty());
}

void TstTriangle::pressOutsideTheTriangleIsPassedOn()
{
    BoardParent board;
    Triangle square(45, &board);
    square.showAt(QPoint());
    const QPoint corner = square.bodyRect().topLeft().toPoint();
    // Beyond the hypotenuse.
    const QPoint outside = corner + QPoint(350, 350);
    QMouseEvent event(QEvent::MouseButtonPress, outside, square.mapToGlobal(outside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&square, &event);
    QVERIFY(!event.isAccepted());
    QCOMPARE(board.childAt(square.mapToParent(outside)), nullptr);
    // Inside, away from the strips, a press drags it.
    const QPoint pos = square.pos();
    // The points are global because the widget travels under the pointer. Both are mapped before
    // the drag begins, so the shift is 130 - 80 = 50 across and 100 - 80 = 20 down. At 80 px from
    // both legs the press is clear of the 35 px strips.
    dragGlobal(&square, square.mapToGlobal(corner + QPoint(80, 80)),
               square.mapToGlobal(corner + QPoint(130, 100)));
    QCOMPARE(square.pos(), pos + QPoint(50, 20));
}

INSTRUMENT_TEST_MAIN(TstTriangle)
#include "tst_triangle.moc"
