// The half-circle and the full-circle protractor: where they are shown, the angle their arms read,
// the limits of the arms, the arms the ok button hands on in global screen coordinates, turning,
// and the mask that lets presses beside the face reach the board.
#include "instrumentinput.h"
#include "isolatedfolders.h"
#include "tools/geometry/geoprotractor.h"
#include "tools/geometry/protractor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace InstrumentInput;

namespace {

// One drag of an arm's node by a distance, in the protractor's own coordinates.
struct NodeMove
{
    // True picks the blue node, false the black one. The order inside a NodeMoves list matters,
    // because both nodes start on the same spot and a press there takes the blue one.
    bool blue;
    // Distance from the press point, not a target. The blue node is pressed at (77, 399), so
    // blue(321, -321) lets go at (398, 78), almost straight over the centre at (399, 399).
    QPoint by;
};
using NodeMoves = QVector<NodeMove>;

// Shorthand that keeps the data rows short. The same target needs a different distance for each
// colour: the black node is one pixel less high and is pressed at (77, 398), so blue(94, -228) and
// black(94, -227) both end at (171, 171).
NodeMove blue(int x, int y)
{
    return {true, QPoint(x, y)};
}

NodeMove black(int x, int y)
{
    return {false, QPoint(x, y)};
}

// Rectangles such as okRect() are given for the unturned face. Mapping them through the transform
// finds the spot where the part lies after a turn; the bounding box of a turned rectangle keeps
// its middle, so its centre is still a good place to press.
QPoint pressPoint(const Protractor &protractor, const QRect &rect)
{
    return protractor.transform().mapRect(rect).center();
}

void moveNodes(Protractor &protractor, const NodeMoves &moves)
{
    // The rectangle is read again before each drag, since an earlier move may have shifted the
    // same node, as in the rows that pull blue aside and back. The distance itself is not turned
    // with the face, so moves have to come before any turn.
    for (const NodeMove &move : moves) {
        const QPoint from =
            pressPoint(protractor, move.blue ? protractor.blueNodeRect() : protractor.blackNodeRect());
        drag(&protractor, from, from + move.by, 20);
    }
}

// The whole-pixel point a node is centred on.
QPointF nodePoint(const QRect &node)
{
    // QRect::center() would round down here: a node from 54 to 101 gives 77, while 54 + 48 / 2
    // gives 78, which is the left end of an arm 321 px from the centre.
    return QPointF(node.topLeft() + QPoint(node.width() / 2, node.height() / 2));
}

// Presses the rotate button and carries the pointer about the centre by the angle (clockwise on
// screen positive) in the given number of steps; released unless told otherwise. Returns where the
// pointer stopped.
QPoint turnFace(Protractor &protractor, double degrees, int steps, bool andRelease = true)
{
    // Both the centre and the start are taken once, before the press. Each step is then computed
    // from the start and not from the previous pixel, so rounding to whole pixels does not add up
    // over a long turn.
    const QPointF centre = protractor.centre();
    const QPoint start = pressPoint(protractor, protractor.rotateRect());
    press(&protractor, start);
    QPoint at = start;
    for (int i = 1; i <= steps; ++i) {
        // 90 degrees in 9 steps visits 10, 20 and so on up to 90. The rounded point can lie up to
        // 0.71 px off the true circle, which is why the tests compare the rotation with a
        // tolerance of 1.5 degrees.
        at = turned(start, centre, degrees * i / steps).toPoint();
        move(&protractor, at);
    }
    // Without the release the caller still holds the button and has to release at the returned
    // point itself; that allows a look at the state in the middle of a turn.
    if (andRelease)
        release(&protractor, at);
    return at;
}

// The result is owned by the pointer and is also a child of the parent. Declare the board before
// it, so that the protractor goes first and takes itself off the board; the other way round it
// would be deleted twice.
std::unique_ptr<Protractor> makeProtractor(bool geo, QWidget *parent)
{
    if (geo)
        return std::make_unique<GeoProtractor>(parent);
    return std::make_unique<Protractor>(parent);
}

// The rotation folded into [0, 360).
double folded(double rotation)
{
    // fmod keeps the sign of its input, so -30 stays -30 and needs the extra 360 to become 330,
    // while 360 becomes 0. This makes a turn asked for as -30 comparable with a rotation reported
    // as 330.
    double r = std::fmod(rotation, 360.0);
    return r < 0 ? r + 360 : r;
}

} // namespace

// The test tables keep their cells as QVariant, so a column of NodeMoves needs this registration.
// It has to stand at global scope, outside the unnamed namespace, and before the first
// addColumn<NodeMoves>.
Q_DECLARE_METATYPE(NodeMoves)

class TstProtractor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shown_data();
    void shown();
    void faceCarriesItsScale_data();
    void faceCarriesItsScale();
    void plainLabel_data();
    void plainLabel();
    void geoLabel_data();
    void geoLabel();
    void nodeLimits_data();
    void nodeLimits();
    void okHandsOnTheArmsOnTheScreen_data();
    void okHandsOnTheArmsOnTheScreen();
    void turning_data();
    void turning();
    void turnEndsWithTheMaskBack();
    void geoRotatePlaceOnlyHoldsStill();
    void labelDiscTogglesTheText();
    void faceDragsTheProtractor_data();
    void faceDragsTheProtractor();
    void closeHides();
    void showResetsTurnAndArms();
};

void TstProtractor::initTestCase()
{
    // A failure in this function keeps all the tests from running, so the fixed pixel figures
    // below are never compared at a scale other than 96 dpi.
    initProgramSettings();
    QCOMPARE(QGuiApplication::screens().first()->logicalDotsPerInchX(), 96.0);
}

void TstProtractor::shown_data()
{
    // A null point, the same value as (0, 0), asks for the centre. The expected (560, 140) fits a
    // board of 1920 by 1080: 560 + 800 + 560 and 140 + 800 + 140.
    QTest::addColumn<bool>("geo");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("faceKind");
    QTest::newRow("the plain one from the menu is centred") << false << QPoint() << QPoint(560, 140) << 0;
    QTest::newRow("the plain one from a page lies at the point")
        << false << QPoint(150, 50) << QPoint(150, 50) << 0;
    // In the next row 700 + 800 goes past a lower edge at 1080, and the position is still expected
    // as given: showAt does not pull the protractor back onto the board.
    QTest::newRow("the geo one from the menu is centred") << true << QPoint() << QPoint(560, 140) << 1;
    QTest::newRow("the geo one from a page lies at the point")
        << true << QPoint(30, 700) << QPoint(30, 700) << 1;
}

void TstProtractor::shown()
{
    QFETCH(bool, geo);
    QFETCH(QPoint, at);
    QFETCH(QPoint, pos);
    QFETCH(int, faceKind);
    BoardParent board;
    const auto protractor = makeProtractor(geo, &board);
    protractor->showAt(at);
    QVERIFY(protractor->isVisible());
    QCOMPARE(protractor->pos(), pos);
    QCOMPARE(protractor->size(), QSize(800, 800));
    QCOMPARE(protractor->faceKind(), faceKind);
    // The face runs from 54 to 745, and its whole-pixel middle is (54 + 745) / 2 = 399, the centre
    // checked next. Half of 692 is the rim radius of 346.
    QCOMPARE(protractor->faceRect(), QRect(54, 54, 692, 692));
    QCOMPARE(protractor->centre(), QPointF(399, 399));
    QCOMPARE(protractor->longestArm(), 320.8);
    QCOMPARE(protractor->blueNodeRect(), QRect(54, 375, 48, 49));
    QCOMPARE(protractor->blackNodeRect(), QRect(54, 375, 48, 48));
    QCOMPARE(protractor->okRect(), QRect(525, 329, 44, 43));
    QCOMPARE(protractor->labelNodeRect().topLeft(), QPoint(467, 329));
    // QRect::right() is the last pixel inside, one less than the edge, hence the 1. The rotate
    // button ends 56 px left of the centre.
    QCOMPARE(protractor->rotateRect().right() + 1, 399 - 56);
    QVERIFY(qAbs(QRectF(protractor->closeRect()).center().x() - 399) <= 0.5);
    QCOMPARE(protractor->angleText(), QStringLiteral("0°"));
    QVERIFY(protractor->showsAngle());
    // Presses beside the face reach the board; the face and the nodes take them.
    QVERIFY(!protractor->mask().isEmpty());
    // A widget without a mask reports an empty region, which contains no point either. The check
    // for a mask that isn't empty is therefore needed before this one means anything.
    QVERIFY(!protractor->mask().contains(QPoint(5, 5)));
    QVERIFY(protractor->mask().contains(QPoint(399, 200)));
    QVERIFY(protractor->mask().contains(QPoint(78, 399)));
    // The plain one reaches 30 px under its diameter; the geo one is a whole disc.
    QVERIFY(protractor->mask().contains(QPoint(399, 425)));
    // The point lies 201 px under the centre, far below the 30 px strip of the plain protractor
    // but well inside the disc of the geo one.
    QCOMPARE(protractor->mask().contains(QPoint(399, 600)), geo);
}

void TstProtractor::faceCarriesItsScale_data()
{
    // The points sit 336 px from the centre, 10 px in from the rim at 346, so they fall well
    // within a tick that reaches from 316 to 346: 399 - 336 = 63 and 399 + 336 = 735.
    QTest::addColumn<bool>("geo");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("inked");
    // The face picture is rendered at 800 px: its rim has radius 346 about (399, 399), the long
    // tick of each tenth degree runs 30 px in from it.
    QTest::newRow("the plain face has the long tick at 90") << false << QPoint(399, 63) << true;
    QTest::newRow("the plain face has the long tick at 0") << false << QPoint(735, 399) << true;
    QTest::newRow("the plain face has nothing at 270") << false << QPoint(399, 735) << false;
    QTest::newRow("the geo face has the long tick at 90") << true << QPoint(399, 63) << true;
    QTest::newRow("the geo face has the long tick at 270") << true << QPoint(399, 735) << true;
    QTest::newRow("no face has ink beside the rim") << true << QPoint(20, 20) << false;
}

void TstProtractor::faceCarriesItsScale()
{
    QFETCH(bool, geo);
    QFETCH(QPoint, at);
    QFETCH(bool, inked);
    BoardParent board;
    const auto protractor = makeProtractor(geo, &board);
    protractor->showAt(QPoint());
    const QImage face = protractor->faceImage().toImage();
    QCOMPARE(face.size(), QSize(800, 800));
    // This holds the highest opacity, not a colour: transparent background counts as 0. Searching
    // the 3 by 3 pixels around the point lets a thin tick lie one pixel aside, and the threshold
    // of 60 ignores faint smoothing.
    int darkest = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            darkest = qMax(darkest, qAlpha(face.pixel(at + QPoint(dx, dy))));
    QCOMPARE(darkest > 60, inked);
}

void TstProtractor::plainLabel_data()
{
    QTest::addColumn<NodeMoves>("moves");
    QTest::addColumn<QString>("text");
    QTest::newRow("straight after a show") << NodeMoves{} << QStringLiteral("0°");
    QTest::newRow("the blue node at the right end") << NodeMoves{blue(642, 0)} << QStringLiteral("180°");
    QTest::newRow("the blue node straight up") << NodeMoves{blue(321, -321)} << QStringLiteral("90°");
    QTest::newRow("blue at 45 and black at 135")
        << NodeMoves{blue(548, -228), black(94, -227)} << QStringLiteral("90°");
    // This has the two arms of the row before swapped. The plain label still reads 90, while the
    // geo table expects 270 for the same moves.
    QTest::newRow("blue at 135 and black at 45 folds to the smaller angle")
        << NodeMoves{blue(94, -228), black(548, -227)} << QStringLiteral("90°");
    QTest::newRow("pulled under the diameter the node runs along it")
        << NodeMoves{blue(548, 227)} << QStringLiteral("180°");
}

void TstProtractor::plainLabel()
{
    QFETCH(NodeMoves, moves);
    QFETCH(QString, text);
    BoardParent board;
    Protractor protractor(&board);
    protractor.showAt(QPoint());
    moveNodes(protractor, moves);
    QCOMPARE(protractor.angleText(), text);
}

void TstProtractor::geoLabel_data()
{
    // The expected values are the angle from the blue arm to the black arm, counted against the
    // clock from 0 to 360. With blue at 135 and black at 45, 45 - 135 = -90 reads as 270; with
    // blue down right at 315 and black at 180, -135 reads as 225.
    QTest::addColumn<NodeMoves>("moves");
    QTest::addColumn<QString>("text");
    QTest::newRow("straight after a show") << NodeMoves{} << QStringLiteral("0°");
    QTest::newRow("the blue node at the right end") << NodeMoves{blue(642, 0)} << QStringLiteral("180°");
    QTest::newRow("the blue node straight up") << NodeMoves{blue(321, -321)} << QStringLiteral("90°");
    QTest::newRow("blue at 45 and black at 135")
        << NodeMoves{blue(548, -228), black(94, -227)} << QStringLiteral("90°");
    QTest::newRow("blue at 135 and black at 45 reads the whole way round")
        << NodeMoves{blue(94, -228), black(548, -227)} << QStringLiteral("270°");
    QTest::newRow("the blue node down to the right") << NodeMoves{blue(548, 227)} << QStringLiteral("225°");
    // The black node lies under the blue one until that moves aside; the black arm starts 2 px
    // right of the centre, so six and twelve o'clock lie straight under and over that start.
    QTest::newRow("the black node at six o'clock")
        << NodeMoves{blue(100, 0), black(323, 321), blue(-100, 0)} << QStringLiteral("90°");
    QTest::newRow("the black node at twelve o'clock")
        << NodeMoves{blue(100, 0), black(323, -321), blue(-100, 0)} << QStringLiteral("270°");
}

void TstProtractor::geoLabel()
{
    QFETCH(NodeMoves, moves);
    QFETCH(QString, text);
    BoardParent board;
    GeoProtractor protractor(&board);
    protractor.showAt(QPoint());
    moveNodes(protractor, moves);
    QCOMPARE(protractor.angleText(), text);
}

void TstProtractor::nodeLimits_data()
{
    QTest::addColumn<bool>("geo");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<bool>("onTheRim");
    // True also covers an end lying exactly on the diameter, as in the rows that pull along it or,
    // on the plain one, under it.
    QTest::addColumn<bool>("aboveTheDiameter");
    QTest::newRow("plain: far up and left") << false << QPoint(-300, -600) << true << true;
    QTest::newRow("plain: far right along the diameter") << false << QPoint(1000, 0) << true << true;
    // The node is let go at x = 277 and slides along the diameter, about 122 px from the centre.
    // That is why it is not expected on the rim although the pull was longer than an arm.
    QTest::newRow("plain: far down stays on the diameter") << false << QPoint(200, 500) << false << true;
    QTest::newRow("geo: far down") << true << QPoint(0, 1000) << true << false;
    QTest::newRow("geo: far up and right") << true << QPoint(900, -700) << true << true;
    QTest::newRow("geo: halfway to the centre") << true << QPoint(160, 0) << false << true;
}

void TstProtractor::nodeLimits()
{
    QFETCH(bool, geo);
    QFETCH(QPoint, by);
    QFETCH(bool, onTheRim);
    QFETCH(bool, aboveTheDiameter);
    BoardParent board;
    const auto protractor = makeProtractor(geo, &board);
    protractor->showAt(QPoint());
    moveNodes(*protractor, {blue(by.x(), by.y())});
    const QPointF end = nodePoint(protractor->blueNodeRect());
    // The tolerance of 0.71 is the diagonal of half a pixel each way, the root of 0.5² + 0.5².
    const double length = QLineF(protractor->centre(), end).length();
    // Whole pixels: the end may lie up to half a pixel either way of the limit.
    QVERIFY2(length <= 320.8 + 0.71, qPrintable(QString::number(length)));
    if (onTheRim)
        QVERIFY2(length >= 320.8 - 0.71, qPrintable(QString::number(length)));
    if (aboveTheDiameter)
        QVERIFY(end.y() <= protractor->centre().y());
    else
        QVERIFY(end.y() > protractor->centre().y());
    // The mask follows the node.
    QVERIFY(protractor->mask().contains(end.toPoint()));
}

void TstProtractor::okHandsOnTheArmsOnTheScreen_data()
{
    QTest::addColumn<bool>("geo");
    QTest::addColumn<double>("turn");
    QTest::addColumn<NodeMoves>("moves");
    QTest::newRow("plain, unturned") << false << 0.0 << NodeMoves{};
    QTest::newRow("plain, an arm moved") << false << 0.0 << NodeMoves{blue(321, -321)};
    QTest::newRow("plain, turned a quarter clockwise") << false << 90.0 << NodeMoves{};
    QTest::newRow("plain, turned 30 against the clock") << false << -30.0 << NodeMoves{};
    QTest::newRow("geo, an arm moved below") << true << 0.0 << NodeMoves{blue(548, 227)};
}

void TstProtractor::okHandsOnTheArmsOnTheScreen()
{
    QFETCH(bool, geo);
    QFETCH(double, turn);
    QFETCH(NodeMoves, moves);
    BoardParent board;
    const auto protractor = makeProtractor(geo, &board);
    protractor->showAt(QPoint());
    // The arms are moved first, while the face is unturned, because the distances in the table are
    // not turned with it.
    moveNodes(*protractor, moves);
    if (turn != 0)
        turnFace(*protractor, turn, qMax(1, int(qAbs(turn) / 10)));
    // The arm ends, unturned, each taken as a whole pixel, turned about the centre, then on the
    // screen.
    QCOMPARE(protractor->pos(), QPoint(560, 140));
    // The signal carries global coordinates, so the expected centre and arm ends are shifted by
    // the position of the widget's top left corner on the screen.
    const QPointF offset(protractor->mapToGlobal(QPoint(0, 0)));
    const QPointF centre = protractor->centre() + offset;
    // The middle of the blue node is (78, 399.5) and rounds to (78, 400). Such half pixels, and
    // the rounding after a turn, are what the 1.5 px allowed below make room for.
    const QPointF blueEnd = turned(QRectF(protractor->blueNodeRect()).center().toPoint() + offset, centre,
                                   folded(protractor->rotation()));
    const QPointF blackEnd = turned(QRectF(protractor->blackNodeRect()).center().toPoint() + offset, centre,
                                    folded(protractor->rotation()));
    if (turn != 0)
        QVERIFY2(qAbs(folded(protractor->rotation()) - folded(turn)) < 1.5,
                 qPrintable(QString::number(protractor->rotation())));
    // The spy has to be connected before the press, or the signal would be missed. The press goes
    // through pressPoint because the ok button turns with the face.
    QSignalSpy spy(protractor.get(), &Protractor::createAngle);
    press(protractor.get(), pressPoint(*protractor, protractor->okRect()));
    release(protractor.get(), pressPoint(*protractor, protractor->okRect()));
    QCOMPARE(spy.count(), 1);
    // The first line is the blue arm and the second the black one, each running from the centre to
    // its end.
    const auto lines = spy.at(0).at(0).value<QList<QLineF>>();
    QCOMPARE(lines.size(), 2);
    for (const QLineF &line : lines)
        QVERIFY2(QLineF(line.p1(), centre).length() <= 1,
                 qPrintable(QString("%1,%2").arg(line.x1()).arg(line.y1())));
    QVERIFY2(QLineF(lines[0].p2(), blueEnd).length() <= 1.5,
             qPrintable(QString("%1,%2").arg(lines[0].x2()).arg(lines[0].y2())));
    QVERIFY2(QLineF(lines[1].p2(), blackEnd).length() <= 1.5,
             qPrintable(QString("%1,%2").arg(lines[1].x2()).arg(lines[1].y2())));
    // Unmoved arms point to the left end of the diameter, turned with the face.
    if (moves.isEmpty()) {
        // This end is computed from the turn that was asked for, not from rotation(), so an error
        // in rotation() can't hide in both sides of the comparison. At 321 px from the centre, 3
        // px is about half a degree.
        const QPointF leftEnd = turned(QPointF(54 + 24, 399) + offset, centre, turn);
        QVERIFY(QLineF(lines[1].p2(), leftEnd).length() <= 3);
    }
}

void TstProtractor::turning_data()
{
    // The third column is the raw value of rotation(), not folded: it may reach 360, and a turn of
    // -5 is counted as 355.
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("rotation");
    QTest::newRow("a quarter clockwise") << 90.0 << 9 << 90.0;
    QTest::newRow("a little against the clock adds almost a turn") << -5.0 << 1 << 355.0;
    QTest::newRow("a whole turn is not folded back") << 360.0 << 36 << 360.0;
}

void TstProtractor::turning()
{
    QFETCH(double, degrees);
    QFETCH(int, steps);
    QFETCH(double, rotation);
    BoardParent board;
    Protractor protractor(&board);
    protractor.showAt(QPoint());
    const QPoint pos = protractor.pos();
    // The button stays down here, so that the state during the turn can be checked before the
    // release.
    const QPoint stop = turnFace(protractor, degrees, steps, false);
    // While turning the mask is off, so that the pointer stays on the protractor.
    QVERIFY(protractor.isRotatingFace());
    QVERIFY(protractor.mask().isEmpty());
    release(&protractor, stop);
    QVERIFY2(qAbs(protractor.rotation() - rotation) < 1.5,
             qPrintable(QString::number(protractor.rotation())));
    QCOMPARE(protractor.pos(), pos);
    // Turning has to leave the centre where it is. The small tolerance only absorbs floating-point
    // error in the transform.
    QVERIFY(QLineF(protractor.transform().map(protractor.centre()), protractor.centre()).length() < 1e-6);
}

void TstProtractor::turnEndsWithTheMaskBack()
{
    BoardParent board;
    Protractor protractor(&board);
    protractor.showAt(QPoint());
    turnFace(protractor, 45, 5);
    QVERIFY(!protractor.isRotatingFace());
    // After the turn the corners of the square let presses through to the board again.
    QVERIFY(!protractor.mask().isEmpty());
    QVERIFY(!protractor.mask().contains(QPoint(5, 5)));
    QVERIFY(!protractor.mask().contains(QPoint(795, 795)));
    // The face turned 45 degrees clockwise: its top now points up and to the right.
    const QPoint rim = turned(QPointF(399, 120), QPointF(399, 399), 45).toPoint();
    // (399, 120) lies 279 px over the centre and inside the face; turned by 45 degrees it comes to
    // about (596, 202). The mask must follow the turned face and not the upright one.
    QVERIFY(protractor.mask().contains(rim));
    // Beneath the turned diameter there is no face.
    QVERIFY(!protractor.mask().contains(turned(QPointF(399, 600), QPointF(399, 399), 45).toPoint()));
}

void TstProtractor::geoRotatePlaceOnlyHoldsStill()
{
    BoardParent board;
    GeoProtractor protractor(&board);
    protractor.showAt(QPoint());
    const QPoint pos = protractor.pos();
    const QPoint start = pressPoint(protractor, protractor.rotateRect());
    press(&protractor, start);
    // The mask goes with the press itself, before any movement, and has to come back on release
    // although nothing was turned.
    QVERIFY(protractor.mask().isEmpty());
    for (int i = 1; i <= 10; ++i)
        move(&protractor, start + QPoint(-10 * i, 15 * i));
    QCOMPARE(protractor.pos(), pos);
    QCOMPARE(protractor.rotation(), 0.0);
    release(&protractor, start + QPoint(-100, 150));
    QVERIFY(!protractor.mask().isEmpty());
    QVERIFY(!protractor.mask().contains(QPoint(5, 5)));
    // The next drag on the face moves it again.
    dragGlobal(&protractor, protractor.mapToGlobal(QPoint(399, 200)),
               protractor.mapToGlobal(QPoint(499, 250)));
    QCOMPARE(protractor.pos(), pos + QPoint(100, 50));
}

void TstProtractor::labelDiscTogglesTheText()
{
    BoardParent board;
    Protractor protractor(&board);
    protractor.showAt(QPoint());
    const QPoint label = pressPoint(protractor, protractor.labelNodeRect());
    // The text is shown after a show, so the first click hides it. Three clicks prove that it
    // switches back and forth instead of only going off.
    for (const bool shown : {false, true, false}) {
        press(&protractor, label);
        release(&protractor, label);
        QCOMPARE(protractor.showsAngle(), shown);
    }
    // The label disc does not move the protractor.
    QCOMPARE(protractor.pos(), QPoint(560, 140));
}

void TstProtractor::faceDragsTheProtractor_data()
{
    QTest::addColumn<bool>("geo");
    QTest::addColumn<QPoint>("on");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("pos");
    // Expected positions are the centred start plus the distance: 560 + 100 = 660 and 140 + 50 =
    // 190.
    QTest::newRow("plain, by the face") << false << QPoint(399, 200) << QPoint(100, 50) << QPoint(660, 190);
    // (300, 410) is 11 px under the diameter, inside the 30 px strip that belongs to the plain
    // face.
    QTest::newRow("plain, by the strip under the diameter")
        << false << QPoint(300, 410) << QPoint(-60, 0) << QPoint(500, 140);
    QTest::newRow("geo, by the lower half") << true << QPoint(399, 650) << QPoint(0, -100) << QPoint(560, 40);
}

void TstProtractor::faceDragsTheProtractor()
{
    QFETCH(bool, geo);
    QFETCH(QPoint, on);
    QFETCH(QPoint, by);
    QFETCH(QPoint, pos);
    BoardParent board;
    const auto protractor = makeProtractor(geo, &board);
    protractor->showAt(QPoint());
    // The drag is given in global coordinates because the widget moves along with the pointer;
    // local points would shift under it during the drag.
    const QPoint from = protractor->mapToGlobal(on);
    dragGlobal(protractor.get(), from, from + by);
    QCOMPARE(protractor->pos(), pos);
    // The angle is unchanged, so the drag carried the whole face and did not catch an arm.
    QCOMPARE(protractor->angleText(), QStringLiteral("0°"));
}

void TstProtractor::closeHides()
{
    BoardParent board;
    // A QPointer turns null when its object is deleted, so the last check tells a hidden
    // protractor from a destroyed one. The board owns it and deletes it at the end.
    QPointer<Protractor> protractor = new Protractor(&board);
    protractor->showAt(QPoint());
    // Only a press is sent: closing does not wait for the release. The next check polls, which
    // also allows for hiding that happens a little later.
    press(protractor, pressPoint(*protractor, protractor->closeRect()));
    QTRY_VERIFY(!protractor->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(protractor);
}

void TstProtractor::showResetsTurnAndArms()
{
    BoardParent board;
    Protractor protractor(&board);
    protractor.showAt(QPoint());
    // Both an arm and the turn are changed before hiding, so that the checks after the second
    // showAt would notice either one being kept. The arm comes first, since its distance is meant
    // for the unturned face.
    moveNodes(protractor, {blue(321, -321)});
    turnFace(protractor, 60, 6);
    protractor.hide();
    protractor.showAt(QPoint(100, 100));
    QCOMPARE(protractor.pos(), QPoint(100, 100));
    QCOMPARE(protractor.rotation(), 0.0);
    QVERIFY(protractor.transform().isIdentity());
    QCOMPARE(protractor.blueNodeRect(), QRect(54, 375, 48, 49));
    QCOMPARE(protractor.angleText(), QStringLiteral("0°"));
}

INSTRUMENT_TEST_MAIN(TstProtractor)
#include "tst_protractor.moc"
