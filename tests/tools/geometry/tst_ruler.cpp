// The ruler and the instrument base it shares: its place and size when shown, the millimetre
// scale, turning and lengthening by its handles, and the line drawn along its edge, handed on in
// global screen coordinates.
#include "instrumentinput.h"
#include "isolatedfolders.h"
#include "tools/geometry/disciplinecontrolicon.h"
#include "tools/geometry/ruler.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace InstrumentInput;

// QtTest passes table values as metatypes, and the numbers column of scaleMarks_data is a
// QVector<int>. The declaration has to stand at namespace scope, ahead of the first use of the
// type as a column.
Q_DECLARE_METATYPE(QVector<int>)

class TstRuler : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scaleMarks_data();
    void scaleMarks();
    void angleText_data();
    void angleText();
    void shownCentredAtTheBoardsMiddle();
    void shownAtAPointPutsTheTopLeftThere();
    void scaleOfTheShownRulerReadsZeroToSix();
    void turningByTheHandle_data();
    void turningByTheHandle();
    void clickOnTheRotateHandleTogglesTheNumbers();
    void lengthening_data();
    void lengthening();
    void lineAlongTheEdge_data();
    void lineAlongTheEdge();
    void lineOfATurnedRulerFollowsTheEdge();
    void pressBesideTheBodyIsPassedOn();
    void handleReleaseRestoresTheMask();
};

void TstRuler::initTestCase()
{
    initProgramSettings();
    // The figures below are those of a 96 dpi screen.
    QCOMPARE(QGuiApplication::screens().first()->logicalDotsPerInchX(), 96.0);
}

void TstRuler::scaleMarks_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<int>>("numbers");
    // Pixels per millimetre at 96 dpi, about 3.78. The expected counts follow from it: 260 / 3.78
    // is 68.8, so marks 0 to 68 fit, which makes 69, and the last one with a number is mark 60,
    // the 6.
    const double mm = 96 / 25.4;
    QTest::newRow("the 300 px ruler's strip has 69 marks and numbers 0 to 6")
        << 260.0 << 69 << QVector<int>{0, 1, 2, 3, 4, 5, 6};
    // A mark must lie strictly before the strip's end. Marks 0 to 9 do, while mark 10 would fall
    // exactly on the end and is left out, and the number 1 with it.
    QTest::newRow("exactly one centimetre has ten marks and only the zero")
        << 10 * mm << 10 << QVector<int>{0};
    QTest::newRow("a sliver over a centimetre reaches the 1") << 10 * mm + 0.01 << 11 << QVector<int>{0, 1};
    // Even the zero mark needs some width, since its place 0 is not less than a width of 0.
    QTest::newRow("an empty strip has none") << 0.0 << 0 << QVector<int>{};
}

void TstRuler::scaleMarks()
{
    QFETCH(double, width);
    QFETCH(int, count);
    QFETCH(QVector<int>, numbers);
    const double mm = 96 / 25.4;
    const QVector<Discipline::ScaleMark> marks = Discipline::scaleMarks(width, mm);
    QCOMPARE(marks.size(), count);
    QVector<int> written;
    for (int i = 0; i < marks.size(); ++i) {
        // The tight tolerance holds the marks to i times the millimetre, with no rounding to whole
        // pixels in the scale itself.
        QVERIFY(qAbs(marks[i].x - i * mm) < 1e-9);
        // Centimetres are 15 long, half centimetres 10 and the other millimetres 5. The test for
        // ten comes first because multiples of ten are multiples of five too.
        QCOMPARE(marks[i].length, i % 10 == 0 ? 15 : (i % 5 == 0 ? 10 : 5));
        // A mark without a number carries a negative one, so zero counts as a number and has to be
        // collected.
        if (marks[i].number >= 0)
            written.append(marks[i].number);
    }
    QCOMPARE(written, numbers);
}

// Rotations run from 0 down towards -360, and a quarter turn clockwise is kept as 90 - 360 = -270.
// The text gives the size of the turn the shorter way round, without its direction: -270 reads 360
// - 270 = 90, and -181.5 reads 360 - 181.5 = 178.5.
void TstRuler::angleText_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QString>("text");
    QTest::newRow("a quarter turn clockwise") << -270.0 << QStringLiteral("90.0°");
    QTest::newRow("a quarter turn counter-clockwise") << -90.0 << QStringLiteral("90.0°");
    QTest::newRow("half a turn") << -180.0 << QStringLiteral("180.0°");
    QTest::newRow("not turned") << 0.0 << QStringLiteral("0.0°");
    QTest::newRow("ten degrees clockwise") << -350.0 << QStringLiteral("10.0°");
    QTest::newRow("just past half a turn reads the smaller way") << -181.5 << QStringLiteral("178.5°");
}

void TstRuler::angleText()
{
    QFETCH(double, rotation);
    QFETCH(QString, text);
    QCOMPARE(Discipline::angleText(rotation), text);
}

void TstRuler::shownCentredAtTheBoardsMiddle()
{
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint());
    QVERIFY(ruler.isVisible());
    // The widget is a square of 2 x 300 + 100 = 700 px with the body's top left corner at its
    // middle. The body's far corner is about 304 px from the pivot, and the nearest side of the
    // square 330 px, so the body can turn fully without being cut off.
    QCOMPARE(ruler.geometry(), QRect(460, 130, 700, 700));
    QCOMPARE(ruler.bodyRect(), QRectF(350, 350, 300, 120));
    // The body's middle, not the widget's, lands on the board's middle: 460 + 500 = 960 and 130 +
    // 410 = 540.
    QCOMPARE(ruler.mapToParent(ruler.bodyRect().center().toPoint()), QPoint(960, 540));
    // It turns about the zero mark on its top edge.
    QCOMPARE(ruler.pivot(), QPointF(370, 351));
    QCOMPARE(ruler.rotation(), 0.0);
    QCOMPARE(QRegion(ruler.maskPolygon()), QRegion(350, 350, 300, 120));
    QCOMPARE(ruler.mask(), QRegion(350, 350, 300, 120));
}

void TstRuler::shownAtAPointPutsTheTopLeftThere()
{
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint(150, 50));
    QCOMPARE(ruler.pos(), QPoint(150, 50));
    // A second show resets what the first left.
    turnHandle(ruler.rotateHandle(), ruler.mapToGlobal(ruler.pivot().toPoint()), 40);
    QVERIFY(ruler.rotation() != 0.0);
    ruler.showAt(QPoint());
    QCOMPARE(ruler.rotation(), 0.0);
    QCOMPARE(ruler.geometry(), QRect(460, 130, 700, 700));
}

void TstRuler::scaleOfTheShownRulerReadsZeroToSix()
{
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint());
    // These are picture coordinates, with the body's corner at (0, 0). The strip leaves 20 px free
    // at both ends: 300 - 40 = 260.
    QCOMPARE(ruler.scaleRect(), QRectF(20, 1, 260, 36));
    // The picture carries a dark mark at each millimetre of the strip, hanging from its top edge.
    const QImage picture = ruler.image().toImage();
    const double mm = 96 / 25.4;
    const auto dark = [&picture](int x, int y) {
        // The alpha is checked too, because a fully transparent pixel can have black as its colour
        // and would otherwise pass for a mark.
        return qGray(picture.pixel(x, y)) < 128 && qAlpha(picture.pixel(x, y)) > 128;
    };
    int marks = 0;
    for (int i = 0; 20 + i * mm < 280; ++i) {
        const int x = qRound(20 + i * mm);
        // Row 4 crosses even the 5 px millimetre marks, which hang from row 1. The pixel on either
        // side is accepted as well, because a mark at a fractional place may be painted in the
        // neighbouring column.
        QVERIFY2(dark(x, 4) || dark(x - 1, 4) || dark(x + 1, 4), qPrintable(QString::number(i)));
        ++marks;
    }
    QCOMPARE(marks, 69);
    // Nothing is marked past the strip's end, 20 px before the ruler's end (where its corner
    // rounds off).
    for (int x = 283; x < 289; ++x)
        QVERIFY(!dark(x, 4));
}

// Degrees are the handle's turn on screen, clockwise positive. The expected rotation is that turn
// brought into the range above -360 up to 0: 10 gives 10 - 360 = -350, and 450 gives 450 - 720 =
// -270.
void TstRuler::turningByTheHandle_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("shown");
    QTest::newRow("ten degrees clockwise from 0 gives -350") << 10.0 << -350.0 << 10.0;
    QTest::newRow("ten degrees counter-clockwise gives -10") << -10.0 << -10.0 << 10.0;
    QTest::newRow("a quarter turn clockwise reads 90") << 90.0 << -270.0 << 90.0;
    QTest::newRow("a quarter turn back reads 90") << -90.0 << -90.0 << 90.0;
    QTest::newRow("three quarters clockwise reads the smaller way, 90") << 270.0 << -90.0 << 90.0;
    QTest::newRow("a turn and a quarter stays within one turn") << 450.0 << -270.0 << 90.0;
}

void TstRuler::turningByTheHandle()
{
    QFETCH(double, degrees);
    QFETCH(double, rotation);
    QFETCH(double, shown);
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint());
    const QPointF pivot = ruler.mapToGlobal(ruler.pivot().toPoint());
    DisciplineControlIcon *handle = ruler.rotateHandle();
    QString shownWhileTurning;
    // The label has to be caught during the turn, because the release clears it. Each move
    // overwrites the string, so what remains is the label of the last move.
    connect(handle, &DisciplineControlIcon::iconMoved, this, [&] { shownWhileTurning = ruler.labelText(); });
    turnHandle(handle, pivot, degrees);
    QVERIFY2(qAbs(ruler.rotation() - rotation) < 0.3, qPrintable(QString::number(ruler.rotation())));
    // Zero belongs to the range and -360 does not, so an unturned ruler has a single value.
    QVERIFY(ruler.rotation() <= 0 && ruler.rotation() > -360);
    // One decimal and a degree sign; the quarter turns land on whole pixels and read exactly.
    QVERIFY2(shownWhileTurning.endsWith(QStringLiteral("°")), qPrintable(shownWhileTurning));
    // chopped(1) takes off the degree sign, which is one QChar, so that the rest converts to a
    // number.
    QVERIFY2(qAbs(shownWhileTurning.chopped(1).toDouble() - shown) < 0.25, qPrintable(shownWhileTurning));
    if (qFuzzyCompare(shown, 90.0))
        QCOMPARE(shownWhileTurning, QStringLiteral("90.0°"));
    // The label goes with the release; the handles turn with the body.
    QVERIFY(!ruler.isRotated());
    QVERIFY(ruler.labelText().isEmpty());
    QVERIFY(ruler.showsNumbers());
    // Drops the translation and keeps the turning part, since the handles sit in different places
    // and would differ there.
    const auto turnOf = [](const QTransform &t) {
        return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    };
    QCOMPARE(turnOf(ruler.closeHandle()->iconTransform()), turnOf(ruler.rotateHandle()->iconTransform()));
    QCOMPARE(turnOf(ruler.rotateHandle()->iconTransform()), QTransform().rotate(ruler.rotation()));
    // Unturned, the close handle's centre lies 5 px right of the pivot and 59 px below it, half
    // way down the 120 px body. The few pixels of tolerance allow for whole-pixel positions.
    const QPointF closeCentre = turned(pivot + QPointF(5, 59), pivot, degrees);
    QVERIFY(QLineF(QPointF(globalCentre(ruler.closeHandle())), closeCentre).length() < 3);
}

void TstRuler::clickOnTheRotateHandleTogglesTheNumbers()
{
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint());
    DisciplineControlIcon *handle = ruler.rotateHandle();
    press(handle, handle->rect().center());
    // A press and release on the same spot counts as a click and flips the numbers; the turn
    // further down, which moves in between, must not.
    release(handle, handle->rect().center());
    QVERIFY(!ruler.showsNumbers());
    press(handle, handle->rect().center());
    release(handle, handle->rect().center());
    QVERIFY(ruler.showsNumbers());
    // A turn leaves them as they are.
    turnHandle(handle, ruler.mapToGlobal(ruler.pivot().toPoint()), 30);
    QVERIFY(ruler.showsNumbers());
}

// The move is given in screen pixels, so for a ruler turned by 180 degrees its sign is reversed:
// 50 to the left lengthens. 300 is both the first length and the least one.
void TstRuler::lengthening_data()
{
    QTest::addColumn<double>("turn");
    QTest::addColumn<int>("dx");
    QTest::addColumn<double>("length");
    QTest::newRow("fifty to the right lengthens it by fifty") << 0.0 << 50 << 350.0;
    QTest::newRow("shrinking below 300 is refused") << 0.0 << -50 << 300.0;
    QTest::newRow("pointing left, fifty to the left lengthens it") << 180.0 << -50 << 350.0;
    QTest::newRow("pointing left, a move to the right would shrink it") << 180.0 << 50 << 300.0;
    QTest::newRow("there is no upper limit") << 0.0 << 1500 << 1800.0;
}

void TstRuler::lengthening()
{
    QFETCH(double, turn);
    QFETCH(int, dx);
    QFETCH(double, length);
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint());
    // Taken before the turn and the resizing, as the fixed point that both must leave in place.
    const QPoint pivot = ruler.mapToGlobal(ruler.pivot().toPoint());
    if (turn != 0.0)
        turnHandle(ruler.rotateHandle(), pivot, turn);
    DisciplineControlIcon *handle = ruler.resizeHandle();
    const QPoint start = globalCentre(handle);
    const auto send = [handle](QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons) {
        // The handle moves along as the ruler grows, so the local position is worked out from the
        // global one when the event is sent. A local point kept from the press would describe
        // another place by then.
        QMouseEvent event(type, handle->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The 7 px down run across the ruler and must not count: the expected length changes by dx
    // alone.
    send(QEvent::MouseMove, start + QPoint(dx, 7), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPoint(dx, 7), Qt::NoButton);
    QCOMPARE(ruler.imageRect().width(), length);
    // The square grows with the body to keep room for turning: 350 gives 2 x 350 + 100 = 800.
    QCOMPARE(ruler.width(), int(2 * length + 100));
    // The zero mark stays where it was on the board.
    QCOMPARE(ruler.mapToGlobal(ruler.pivot().toPoint()), pivot);
    QCOMPARE(ruler.scaleRect().width(), length - 40);
}

void TstRuler::lineAlongTheEdge_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("endX");
    QTest::addColumn<QString>("label");
    // Widget x: the strip runs from 370 (the zero mark) to 630, 20 px before the ruler's end.
    QTest::newRow("a press and release without moving gives two equal ends")
        << 450 << 450 << 450 << QStringLiteral("0.0 Cm");
    // A centimetre is 37.8 px. Here 76 / 37.8 gives 2.0; in the rows below the clamped ends give
    // (630 - 371) / 37.8 = 6.9 and (500 - 370) / 37.8 = 3.4.
    QTest::newRow("two centimetres along the scale") << 400 << 476 << 476 << QStringLiteral("2.0 Cm");
    QTest::newRow("past the right end it stops at the strip's end, the longest line")
        << 371 << 690 << 630 << QStringLiteral("6.9 Cm");
    QTest::newRow("past the left end it stops at the zero mark")
        << 500 << 300 << 370 << QStringLiteral("3.4 Cm");
}

void TstRuler::lineAlongTheEdge()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, endX);
    QFETCH(QString, label);
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint());
    QSignalSpy lines(&ruler, &Ruler::createLine);
    press(&ruler, QPoint(from, 360));
    QVERIFY(ruler.isDrawingLine());
    // An empty QWidget::mask() means that no mask is set, so the whole square is in play while
    // drawing. The line lies at y 349, which the usual mask, starting at 350, would cut off.
    QVERIFY(ruler.mask().isEmpty());
    move(&ruler, QPoint((from + to) / 2, 365));
    move(&ruler, QPoint(to, 370));
    // Read before the release. The height of the pointer changes from 360 to 370 on the way and
    // has no part in the length.
    QCOMPARE(ruler.labelText(), label);
    release(&ruler, QPoint(to, 370));
    QCOMPARE(lines.count(), 1);
    const QLineF line = lines.first().first().value<QLineF>();
    // One pixel above the top edge, in screen coordinates.
    QCOMPARE(line.p1(), QPointF(ruler.mapToGlobal(QPoint(from, 349))));
    QCOMPARE(line.p2(), QPointF(ruler.mapToGlobal(QPoint(endX, 349))));
    QVERIFY(!ruler.isDrawingLine());
    QCOMPARE(ruler.mask(), QRegion(350, 350, 300, 120));
    // A drawing press does not move the ruler.
    QCOMPARE(ruler.pos(), QPoint(460, 130));
}

void TstRuler::lineOfATurnedRulerFollowsTheEdge()
{
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint());
    const QPoint pivot = ruler.mapToGlobal(ruler.pivot().toPoint());
    turnHandle(ruler.rotateHandle(), pivot, -90);
    // Exact, because a quarter turn about a whole-pixel pivot lands on whole pixels again.
    QCOMPARE(ruler.rotation(), -90.0);
    // Turned up: the scale runs from the zero mark upwards, its edge one pixel left of the pivot.
    QSignalSpy lines(&ruler, &Ruler::createLine);
    const QPoint localPivot = ruler.pivot().toPoint();
    drag(&ruler, localPivot + QPoint(10, -30), localPivot + QPoint(14, -130));
    QCOMPARE(lines.count(), 1);
    const QLineF line = lines.first().first().value<QLineF>();
    // Unturned, the line lies at y 349, two pixels above the pivot at 351. A quarter turn against
    // the clock carries up to left, hence -2 across, and the 30 and 130 px along the scale now run
    // upwards.
    QCOMPARE(line.p1(), QPointF(pivot + QPoint(-2, -30)));
    QCOMPARE(line.p2(), QPointF(pivot + QPoint(-2, -130)));
}

void TstRuler::pressBesideTheBodyIsPassedOn()
{
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint());
    QSignalSpy lines(&ruler, &Ruler::createLine);
    QMouseEvent event(QEvent::MouseButtonPress, QPoint(100, 100), ruler.mapToGlobal(QPoint(100, 100)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers straight to the ruler, past the hit test that would heed the mask, so the
    // ruler's own check of the point is reached. A new QMouseEvent starts out accepted, so it must
    // have been ignored to read otherwise.
    QApplication::sendEvent(&ruler, &event);
    QVERIFY(!event.isAccepted());
    QVERIFY(!ruler.isDragging());
    // With the mask in place the board, not the ruler, lies under that point.
    QCOMPARE(board.childAt(ruler.mapToParent(QPoint(100, 100))), nullptr);
    // This point is on the body but below the strip, which ends at y 387.
    QCOMPARE(board.childAt(ruler.mapToParent(QPoint(500, 440))), &ruler);
}

void TstRuler::handleReleaseRestoresTheMask()
{
    BoardParent board;
    Ruler ruler(&board);
    ruler.showAt(QPoint());
    const QPoint pivot = ruler.mapToGlobal(ruler.pivot().toPoint());
    DisciplineControlIcon *rotate = ruler.rotateHandle();
    // While the handle is held the whole square takes the pointer.
    QMouseEvent pressed(QEvent::MouseButtonPress, rotate->rect().center(), globalCentre(rotate),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rotate, &pressed);
    QVERIFY(ruler.mask().isEmpty());
    QMouseEvent released(QEvent::MouseButtonRelease, rotate->rect().center(), globalCentre(rotate),
                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rotate, &released);
    turnHandle(rotate, pivot, 90);
    // The mask must follow the turned outline, not return to the upright rectangle it had before
    // the press.
    QCOMPARE(ruler.mask(), QRegion(ruler.maskPolygon()));
    QCOMPARE(board.childAt(ruler.mapToParent(QPoint(100, 100))), nullptr);
    // With no degrees to turn, the resize handle is let go where it was taken, which tests its
    // press and release without a change of length.
    turnHandle(ruler.resizeHandle(), pivot, 0);
    QCOMPARE(ruler.mask(), QRegion(ruler.maskPolygon()));
}

INSTRUMENT_TEST_MAIN(TstRuler)
#include "tst_ruler.moc"
