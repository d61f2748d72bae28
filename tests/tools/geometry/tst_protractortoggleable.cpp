// The protractor that switches between the half-circle and the full-circle face: its button's
// place, switching (also when turned), turning in both faces and the unfolded angle it reads.
#include "instrumentinput.h"
#include "isolatedfolders.h"
#include "tools/geometry/protractortoggleable.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using namespace InstrumentInput;

namespace {

// mapRect gives the bounding box of the turned rect, and that box shares its centre with the rect,
// so the point stays on the button or node at whatever angle the face stands. Ask for it again
// after a turn, since the transform has changed by then.
QPoint protractortoggleablePressPoint(const Protractor &protractor, const QRect &rect)
{
    return protractor.transform().mapRect(rect).center();
}

void click(Protractor &protractor, const QPoint &at)
{
    press(&protractor, at);
    release(&protractor, at);
}

// The drag starts from the node's present place, read through the transform, and the offset is
// added in widget pixels. The angle reached therefore depends on where the node stood before the
// call.
void dragNode(Protractor &protractor, bool blue, const QPoint &by)
{
    const QPoint from = protractortoggleablePressPoint(protractor, blue ? protractor.blueNodeRect()
                                                                        : protractor.blackNodeRect());
    drag(&protractor, from, from + by, 20);
}

// Turns by the rotate button about the centre (clockwise on screen positive).
void turnToggleableFace(Protractor &protractor, double degrees, int steps)
{
    const QPoint start = protractortoggleablePressPoint(protractor, protractor.rotateRect());
    press(&protractor, start);
    QPoint at = start;
    for (int i = 1; i <= steps; ++i) {
        // The target is worked out from the start point and a share of the whole turn, not from
        // the previous target, so rounding to whole pixels does not add up. For 30 degrees in 3
        // steps the pointer goes to 10, 20 and 30 degrees from the start.
        at = turned(start, protractor.centre(), degrees * i / steps).toPoint();
        move(&protractor, at);
    }
    release(&protractor, at);
}

} // namespace

// QtTest runs the private slots in the order declared, initTestCase first, and runs a slot once
// per row of the slot with the same name ending in _data. Each test builds its own board and
// protractor, so no face or turn carries over to the next.
class TstProtractorToggleable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsAsAHalfCircle();
    void buttonBesideOk_data();
    void buttonBesideOk();
    void buttonSwitchesTheFace();
    void switchingWhileTurned();
    void turning_data();
    void turning();
    void angleIsNotFolded_data();
    void angleIsNotFolded();
    void faceSurvivesAShowWhichResetsTheTurn();
};

void TstProtractorToggleable::initTestCase()
{
    initProgramSettings();
    // A failure here makes QtTest skip the tests, so a screen of another density shows up as this
    // one failed line and not as a string of wrong pixel figures.
    QCOMPARE(QGuiApplication::screens().first()->logicalDotsPerInchX(), 96.0);
}

void TstProtractorToggleable::startsAsAHalfCircle()
{
    // The board is declared first and so destroyed last: the protractor leaves its parent before
    // the parent deletes its children. The other way round the board would delete an object that
    // lives on the stack.
    BoardParent board;
    ProtractorToggleable protractor(&board);
    protractor.showAt(QPoint());
    QVERIFY(!protractor.isFullCircle());
    QCOMPARE(protractor.faceKind(), 2);
    QVERIFY(protractor.startsAtLeft());
    // A null point means the middle of the board: 560 + 800 / 2 = 960 across and 140 + 800 / 2 =
    // 540 down.
    QCOMPARE(protractor.pos(), QPoint(560, 140));
    QCOMPARE(protractor.size(), QSize(800, 800));
    // This point lies 200 px below the widget's middle, outside the half circle's mask but inside
    // the full circle's, so later tests use it to tell the two faces apart.
    QVERIFY(!protractor.mask().contains(QPoint(399, 600)));
}

void TstProtractorToggleable::buttonBesideOk_data()
{
    QTest::addColumn<bool>("fullCircle");
    QTest::newRow("half circle") << false;
    QTest::newRow("full circle") << true;
}

void TstProtractorToggleable::buttonBesideOk()
{
    QFETCH(bool, fullCircle);
    BoardParent board;
    ProtractorToggleable protractor(&board);
    protractor.showAt(QPoint());
    // The face is switched by a direct call, so the button's place is checked without relying on a
    // press at that place.
    if (fullCircle)
        protractor.toggleMode();
    QCOMPARE(protractor.isFullCircle(), fullCircle);
    // The ok button is 44 x 43 at (525, 329): its centre (546, 350), plus 22 and 20 across, less 20
    // up.
    QCOMPARE(protractor.okRect(), QRect(525, 329, 44, 43));
    QCOMPARE(protractor.toggleRect().size(), QSize(40, 40));
    QCOMPARE(protractor.toggleRect().center(), QPoint(588, 330));
    // QRect::right() is left + width - 1, here 525 + 44 - 1 = 568, so the button starts at 569
    // with neither gap nor overlap. Its rows run from 311 to 350, which is the ok button's middle
    // row.
    QCOMPARE(protractor.toggleRect().left(), protractor.okRect().right() + 1);
    QCOMPARE(protractor.toggleRect().bottom(), protractor.okRect().center().y());
    // The face's shape covers the button, so that it shows and takes presses.
    const QRect button = protractor.toggleRect();
    for (const QPoint &corner :
         {button.topLeft(), button.topRight(), button.bottomLeft(), button.bottomRight()})
        QVERIFY(protractor.mask().contains(corner));
}

void TstProtractorToggleable::buttonSwitchesTheFace()
{
    BoardParent board;
    ProtractorToggleable protractor(&board);
    protractor.showAt(QPoint());
    for (const bool full : {true, false, true}) {
        click(protractor, protractor.toggleRect().center());
        QCOMPARE(protractor.isFullCircle(), full);
        QCOMPARE(protractor.mask().contains(QPoint(399, 600)), full);
        QCOMPARE(protractor.pos(), QPoint(560, 140));
    }
}

void TstProtractorToggleable::switchingWhileTurned()
{
    BoardParent board;
    ProtractorToggleable protractor(&board);
    protractor.showAt(QPoint(200, 100));
    turnToggleableFace(protractor, 30, 3);
    // The pointer moves in whole pixels, so the angle reached is close to 30 but need not equal
    // it.
    QVERIFY(qAbs(protractor.rotation() - 30) < 1.5);
    // A corner of the turned button's bounding box, outside the turned button itself.
    const QRect box = protractor.transform().mapRect(protractor.toggleRect());
    const QPoint corner = box.topLeft() + QPoint(1, 1);
    const QPolygonF drawn = protractor.transform().map(QPolygonF(QRectF(protractor.toggleRect())));
    // This guards the premise of the click below: if the corner lay on the drawn button, the test
    // would pass without showing that the whole bounding box takes the press.
    QVERIFY(!drawn.containsPoint(corner, Qt::OddEvenFill));
    click(protractor, corner);
    QVERIFY(protractor.isFullCircle());
    // Switching also drops the turn, while the place given to showAt and the size stay.
    QCOMPARE(protractor.rotation(), 0.0);
    QVERIFY(protractor.transform().isIdentity());
    QCOMPARE(protractor.pos(), QPoint(200, 100));
    QCOMPARE(protractor.size(), QSize(800, 800));
    QCOMPARE(protractor.toggleRect().center(), QPoint(588, 330));
    QVERIFY(protractor.mask().contains(QPoint(399, 600)));
}

void TstProtractorToggleable::turning_data()
{
    QTest::addColumn<bool>("fullCircle");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("rotation");
    QTest::newRow("half circle, 40 clockwise") << false << 40.0 << 4 << 40.0;
    QTest::newRow("full circle, 40 clockwise") << true << 40.0 << 4 << 40.0;
    // The expected rotation is not negative: 5 degrees against the clock read as 360 - 5 = 355.
    QTest::newRow("full circle, a little against the clock adds almost a turn") << true << -5.0 << 1 << 355.0;
}

void TstProtractorToggleable::turning()
{
    QFETCH(bool, fullCircle);
    QFETCH(double, degrees);
    QFETCH(int, steps);
    QFETCH(double, rotation);
    BoardParent board;
    ProtractorToggleable protractor(&board);
    protractor.showAt(QPoint());
    if (fullCircle)
        click(protractor, protractor.toggleRect().center());
    turnToggleableFace(protractor, degrees, steps);
    QVERIFY2(qAbs(protractor.rotation() - rotation) < 1.5,
             qPrintable(QString::number(protractor.rotation())));
    QCOMPARE(protractor.pos(), QPoint(560, 140));
    // The widget itself stays put; the turn lives in the transform, which must map the centre onto
    // itself.
    QVERIFY(QLineF(protractor.transform().map(protractor.centre()), protractor.centre()).length() < 1e-6);
    // The button turns with the face and still switches it.
    QVERIFY(!protractor.mask().isEmpty());
    click(protractor, protractortoggleablePressPoint(protractor, protractor.toggleRect()));
    QCOMPARE(protractor.isFullCircle(), !fullCircle);
}

void TstProtractorToggleable::angleIsNotFolded_data()
{
    QTest::addColumn<bool>("fullCircle");
    QTest::addColumn<QPoint>("blueBy");
    QTest::addColumn<QPoint>("blackBy");
    QTest::addColumn<QString>("text");
    // The offsets fit nodes that start at the left end of the diameter, 321 px from the centre.
    // 321 x cos 45 is 227, so 135 degrees lies 321 - 227 = 94 px across and 45 degrees 321 + 227 =
    // 548 px across.
    QTest::newRow("half circle, blue at 135 and black at 45")
        << false << QPoint(94, -228) << QPoint(548, -227) << QStringLiteral("270°");
    QTest::newRow("half circle, blue at 45 and black at 135")
        << false << QPoint(548, -228) << QPoint(94, -227) << QStringLiteral("90°");
    QTest::newRow("full circle, blue at 135 and black at 45")
        << true << QPoint(94, -228) << QPoint(548, -227) << QStringLiteral("270°");
    // The rows agree with black minus blue, taken modulo 360: 315 - 45 = 270 here, and 45 - 135 =
    // -90 gives 270 above. Folding to the smaller angle would read 90 in both.
    QTest::newRow("full circle, blue at 45 and black under the diameter at 315")
        << true << QPoint(548, -228) << QPoint(548, 227) << QStringLiteral("270°");
}

void TstProtractorToggleable::angleIsNotFolded()
{
    QFETCH(bool, fullCircle);
    QFETCH(QPoint, blueBy);
    QFETCH(QPoint, blackBy);
    QFETCH(QString, text);
    BoardParent board;
    ProtractorToggleable protractor(&board);
    protractor.showAt(QPoint());
    if (fullCircle)
        click(protractor, protractor.toggleRect().center());
    dragNode(protractor, true, blueBy);
    dragNode(protractor, false, blackBy);
    QCOMPARE(protractor.angleText(), text);
}

void TstProtractorToggleable::faceSurvivesAShowWhichResetsTheTurn()
{
    BoardParent board;
    ProtractorToggleable protractor(&board);
    protractor.showAt(QPoint());
    click(protractor, protractor.toggleRect().center());
    turnToggleableFace(protractor, 50, 5);
    protractor.hide();
    protractor.showAt(QPoint(10, 20));
    // The face outlives hide and showAt, but the turn of 50 degrees does not.
    QVERIFY(protractor.isFullCircle());
    QCOMPARE(protractor.rotation(), 0.0);
    QCOMPARE(protractor.pos(), QPoint(10, 20));
    QVERIFY(protractor.mask().contains(QPoint(399, 600)));
}

INSTRUMENT_TEST_MAIN(TstProtractorToggleable)
#include "tst_protractortoggleable.moc"
