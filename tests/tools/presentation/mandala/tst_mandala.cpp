// The mandala canvas: one stroke in each symmetry mode becomes the mode's copies at its angles
// and mirrors, the colour groups split the result, several fingers draw several strokes, and
// the canvas's buttons and a change of tool end the run.
#include "isolatedfolders.h"

#include "document/toolselection.h"
#include "tools/presentation/mandala/mandala.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTouchDevice>
#include <QtMath>

#include <algorithm>

namespace {

// The centre is the middle of this area. Points from turned() are right only for a canvas of this
// size.
const QRectF area(0, 0, 400, 300);
const QPointF centre(200, 150);

// The first point of every subpath of a painter path, in order.
QVector<QPointF> starts(const QPainterPath &path)
{
    QVector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isMoveTo())
            points.append(path.elementAt(i));
    }
    return points;
}

// A point turned clockwise on screen (y down) about the centre, after an optional mirror.
QPointF turned(const QPointF &point, double degrees, bool mirrorX, bool mirrorY)
{
    // With y pointing down, the usual rotation formula turns clockwise on screen, and the mirror
    // comes before the turn. For (120, 60) the offset is (-80, -90); a quarter turn makes it (90,
    // -80), which is the point (290, 70).
    QPointF d = point - centre;
    if (mirrorX)
        d.setX(-d.x());
    if (mirrorY)
        d.setY(-d.y());
    const double a = qDegreesToRadians(degrees);
    return centre +
           QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
}

bool samePoints(QVector<QPointF> a, QVector<QPointF> b)
{
    if (a.size() != b.size())
        return false;
    // Coordinates are rounded for sorting only. Turned points carry tiny floating-point errors,
    // and sorting by the raw values could order two points with equal x differently in the two
    // lists. The arguments are copies, so the callers' order is untouched.
    auto less = [](const QPointF &p, const QPointF &q) {
        return qRound(p.x()) != qRound(q.x()) ? qRound(p.x()) < qRound(q.x()) : qRound(p.y()) < qRound(q.y());
    };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    for (int i = 0; i < a.size(); ++i) {
        if (QLineF(a.at(i), b.at(i)).length() > 1e-6)
            return false;
    }
    return true;
}

struct Fixture
{
    // The scene owns the mandala once it is added and deletes it with itself, so each test starts
    // with an empty canvas.
    QGraphicsScene scene;
    Mandala *mandala = new Mandala;

    Fixture()
    {
        scene.addItem(mandala);
        mandala->setArea(area);
        mandala->show();
    }
    void mouse(QEvent::Type type, const QPointF &at)
    {
        QGraphicsSceneMouseEvent event(type);
        // Item and scene positions are set alike, which holds while the item's origin lies on the
        // scene's. The event goes straight to the item, without the scene looking for what is
        // under the pointer.
        event.setPos(at);
        event.setScenePos(at);
        event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        scene.sendEvent(mandala, &event);
    }
    void stroke(const QPointF &from, const QPointF &to)
    {
        // The press starts the path and the two moves add a line each; the release adds nothing. A
        // stroke therefore has three path elements, a number the copies test relies on.
        mouse(QEvent::GraphicsSceneMousePress, from);
        mouse(QEvent::GraphicsSceneMouseMove, (from + to) / 2);
        mouse(QEvent::GraphicsSceneMouseMove, to);
        mouse(QEvent::GraphicsSceneMouseRelease, to);
    }
    void press(Mandala::Button button)
    {
        // A press without a release is enough, because the buttons act on the press.
        mouse(QEvent::GraphicsSceneMousePress, mandala->buttonRect(button).center());
    }
    // One touch event whose points are (id, state, position).
    bool touch(QEvent::Type type, const QList<QTouchEvent::TouchPoint> &points)
    {
        // One touch device is made at the first call and shared by all later events. It is never
        // deleted, because events keep only a pointer to it.
        static QTouchDevice *device = [] {
            auto *made = new QTouchDevice;
            made->setType(QTouchDevice::TouchScreen);
            return made;
        }();
        // The event's state is the union of its points' states, so one event can report a lifted
        // finger and a moving one together.
        Qt::TouchPointStates states;
        for (const QTouchEvent::TouchPoint &point : points)
            states |= point.state();
        QTouchEvent event(type, device, Qt::NoModifier, states, points);
        return scene.sendEvent(mandala, &event);
    }
};

QTouchEvent::TouchPoint finger(int id, Qt::TouchPointState state, const QPointF &at)
{
    QTouchEvent::TouchPoint point(id);
    point.setState(state);
    point.setPos(at);
    point.setScenePos(at);
    return point;
}

} // namespace

class TstMandala : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void oneStrokeBecomesTheModesCopies_data();
    void oneStrokeBecomesTheModesCopies();
    void theGuidesFollowTheMode_data();
    void theGuidesFollowTheMode();
    void strokesPaintTheCanvasInEveryCopy();
    void colourGroupsSplitTheResult_data();
    void colourGroupsSplitTheResult();
    void twoFingersInOneEventDrawTwoStrokes();
    void liftingOneFingerEndsOnlyItsStroke();
    void aMouseDuringTouchStartsNoStroke();
    void buttonsEndOrClearTheRun_data();
    void buttonsEndOrClearTheRun();
    void anotherToolEndsTheRunAndTheOldToolComesBack();
    void aNewAreaDropsTheDrawing();
};

void TstMandala::oneStrokeBecomesTheModesCopies_data()
{
    // Modes travel as int, a type the test tables know without registration. In each row copies
    // times step is a full circle, for example 16 * 22.5 = 360.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<int>("copies");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("mirrorX");
    QTest::addColumn<bool>("mirrorY");
    QTest::newRow("horizontal turns half way")
        << int(Modes::HORIZONTAL) << false << 2 << 180.0 << false << false;
    // The mirror is followed by the half turn, so the stroke's start at (120, 60) goes first to
    // (280, 60) and then to (120, 240), straight below the original. In the flipped vertical row
    // the mirror is top to bottom and the copy lands at (280, 60), straight beside it.
    QTest::newRow("horizontal flipped mirrors left to right")
        << int(Modes::HORIZONTAL) << true << 2 << 180.0 << true << false;
    QTest::newRow("vertical turns half way") << int(Modes::VERTICAL) << false << 2 << 180.0 << false << false;
    QTest::newRow("vertical flipped mirrors top to bottom")
        << int(Modes::VERTICAL) << true << 2 << 180.0 << false << true;
    QTest::newRow("quad turns by quarters") << int(Modes::QUAD) << false << 4 << 90.0 << false << false;
    QTest::newRow("quad flipped is the same") << int(Modes::QUAD) << true << 4 << 90.0 << false << false;
    QTest::newRow("quad diagonal turns by quarters")
        << int(Modes::QUAD_DIAGONAL) << false << 4 << 90.0 << false << false;
    QTest::newRow("quad star turns by eighths")
        << int(Modes::QUAD_STAR) << false << 8 << 45.0 << false << false;
    QTest::newRow("star turns by sixteenths") << int(Modes::STAR) << false << 16 << 22.5 << false << false;
    QTest::newRow("star flipped is the same") << int(Modes::STAR) << true << 16 << 22.5 << false << false;
}

void TstMandala::oneStrokeBecomesTheModesCopies()
{
    QFETCH(int, mode);
    QFETCH(bool, flip);
    QFETCH(int, copies);
    QFETCH(double, step);
    QFETCH(bool, mirrorX);
    QFETCH(bool, mirrorY);
    Fixture f;
    f.mandala->setMode(Modes(mode));
    f.mandala->setFlip(flip);
    // In the top-left quarter.
    const QPointF from(120, 60);
    f.stroke(from, QPointF(160, 90));
    const QVector<MandalaStroke> result = f.mandala->resultPaths();
    // The stroke and its copies share one colour group, so they come back as subpaths of a single
    // path, and starts() finds one start for each copy.
    QCOMPARE(result.size(), 1);
    const QVector<QPointF> got = starts(result.first().path);
    QCOMPARE(got.size(), copies);
    QVector<QPointF> expected;
    for (int k = 0; k < copies; ++k) {
        // The last copy is the stroke itself, never mirrored.
        const bool last = k == copies - 1;
        // Counting from k + 1 makes the last turn 360 degrees, the stroke's own place. The order
        // of the copies does not matter, as samePoints sorts both lists.
        expected.append(turned(from, step * (k + 1), mirrorX && !last, mirrorY && !last));
    }
    QVERIFY(samePoints(got, expected));
    QVERIFY(got.contains(from));
    // Every copy has the whole stroke: a start and two lines.
    QCOMPARE(result.first().path.elementCount(), copies * 3);
}

void TstMandala::theGuidesFollowTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<double>>("rays");
    QTest::newRow("horizontal") << int(Modes::HORIZONTAL) << QVector<double>{0, 180};
    QTest::newRow("vertical") << int(Modes::VERTICAL) << QVector<double>{270, 90};
    QTest::newRow("quad, a plus") << int(Modes::QUAD) << QVector<double>{270, 0, 90, 180};
    QTest::newRow("quad diagonal, a cross")
        << int(Modes::QUAD_DIAGONAL) << QVector<double>{45, 135, 225, 315};
}

// The rays are painted: at the end of each ray, the guide colour; between them the background.
void TstMandala::theGuidesFollowTheMode()
{
    QFETCH(int, mode);
    QFETCH(QVector<double>, rays);
    Fixture f;
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The guides are drawn into a rectangle of the test's own, independent of the canvas area, so
    // their centre is (60, 60).
    f.mandala->drawGuides(&painter, Modes(mode), QRectF(0, 0, 120, 120), QPen(Qt::darkGray, 2));
    painter.end();
    auto at = [&](double degrees) {
        // Counter-clockwise from the positive x axis, as the rays are set.
        const double a = qDegreesToRadians(degrees);
        return image.pixelColor(qRound(60 + 50 * std::cos(a)), qRound(60 - 50 * std::sin(a)));
    };
    for (double ray : rays)
        QVERIFY2(at(ray) != QColor(Qt::white), qPrintable(QString::number(ray)));
    // No row has a ray near 20 degrees; the closest are at 0 and 45. At radius 50 the sample lies
    // about 17 pixels off the ray at 0, well clear of a pen 2 wide.
    QCOMPARE(at(20), QColor(Qt::white));
}

void TstMandala::strokesPaintTheCanvasInEveryCopy()
{
    Fixture f;
    // Square, so that the buttons in the bottom right stand clear of the copies.
    const QRectF square(0, 0, 400, 400);
    f.mandala->setArea(square);
    f.mandala->setMode(Modes::QUAD);
    // Beside the guides, which are painted over the canvas.
    f.mouse(QEvent::GraphicsSceneMousePress, QPointF(170, 60));
    // There is no release, so the picture must show a stroke still being drawn. Its middle (170,
    // 75) is (-30, -125) from the centre (200, 200); quarter turns make that (125, -30), (30, 125)
    // and (-125, 30), which are the other three points checked below.
    f.mouse(QEvent::GraphicsSceneMouseMove, QPointF(170, 90));
    QImage picture(square.size().toSize(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    f.scene.render(&painter, square, square);
    painter.end();
    // The stroke above the centre, and its turns to the right, below and to the left.
    for (const QPoint &point : {QPoint(170, 75), QPoint(325, 170), QPoint(230, 325), QPoint(75, 230)})
        QVERIFY2(picture.pixelColor(point) == QColor(Qt::black),
                 qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    // Nothing between the copies.
    QCOMPARE(picture.pixelColor(QPoint(300, 60)), QColor(Qt::white));
}

void TstMandala::colourGroupsSplitTheResult_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QVector<int>>("groups");
    QTest::addColumn<QStringList>("colours");
    // "on"/"off" multiple colours, a colour name chooses it, "draw" draws a stroke.
    QTest::newRow("two colours, two groups: the last one takes the pen's colour")
        << QStringList{"on", "red", "draw", "blue", "draw"} << QVector<int>{1, 2}
        << QStringList{"red", "blue"};
    // Strokes drawn with the option off belong to group 0. A new result begins wherever the group
    // changes from one stroke to the next, so the two runs of group 0 stay apart. Group 0 takes
    // the pen's present colour, hence red even for the stroke drawn before red was chosen.
    QTest::newRow("off, on, off: three results") << QStringList{"draw", "on", "red", "draw", "off", "draw"}
                                                 << QVector<int>{0, 1, 0} << QStringList{"red", "red", "red"};
    // With the option off a choice of colour opens no group, so the strokes form one result in the
    // colour chosen last.
    QTest::newRow("one colour throughout: the pen's last colour")
        << QStringList{"red", "draw", "green", "draw", "blue", "draw"} << QVector<int>{0}
        << QStringList{"blue"};
    // Switching the option on does not open a group by itself; the first colour chosen afterwards
    // does. The two strokes after red share group 1 and make one result.
    QTest::newRow("strokes before the first choice are group 0")
        << QStringList{"on", "draw", "red", "draw", "draw"} << QVector<int>{0, 1}
        << QStringList{"red", "red"};
}

void TstMandala::colourGroupsSplitTheResult()
{
    QFETCH(QStringList, steps);
    QFETCH(QVector<int>, groups);
    QFETCH(QStringList, colours);
    Fixture f;
    int drawn = 0;
    for (const QString &step : steps) {
        if (step == QLatin1String("on") || step == QLatin1String("off")) {
            f.mandala->setKeepColours(step == QLatin1String("on"));
        } else if (step == QLatin1String("draw")) {
            // Each stroke is shifted by 10 pixels, so that no two coincide.
            f.stroke(QPointF(50 + 10 * drawn, 40), QPointF(60 + 10 * drawn, 70));
            ++drawn;
        } else {
            f.mandala->setPenColor(QColor(step));
        }
    }
    const QVector<MandalaStroke> result = f.mandala->resultPaths();
    QVector<int> gotGroups;
    QStringList gotColours;
    for (const MandalaStroke &path : result) {
        gotGroups.append(path.colourGroup);
        // Both sides are compared as hex names, which makes "green" and its colour value the same
        // text.
        gotColours.append(f.mandala->pathColor(path.colourGroup).name());
    }
    QCOMPARE(gotGroups, groups);
    QStringList expected;
    for (const QString &name : colours)
        expected.append(QColor(name).name());
    QCOMPARE(gotColours, expected);
}

void TstMandala::twoFingersInOneEventDrawTwoStrokes()
{
    Fixture f;
    f.touch(QEvent::TouchBegin, {finger(1, Qt::TouchPointPressed, QPointF(50, 50)),
                                 finger(2, Qt::TouchPointPressed, QPointF(300, 50))});
    // One event with two pressed points starts two strokes, listed in the order of the points and
    // told apart by their touch ids.
    QCOMPARE(f.mandala->strokes().size(), 2);
    f.touch(QEvent::TouchUpdate, {finger(1, Qt::TouchPointMoved, QPointF(60, 80)),
                                  finger(2, Qt::TouchPointMoved, QPointF(310, 80))});
    const QVector<MandalaStroke> strokes = f.mandala->strokes();
    QCOMPARE(strokes.at(0).touchId, 1);
    QCOMPARE(strokes.at(1).touchId, 2);
    QCOMPARE(strokes.at(0).path.currentPosition(), QPointF(60, 80));
    QCOMPARE(strokes.at(1).path.currentPosition(), QPointF(310, 80));
    // Each stroke is replicated: two results of one group, each stroke in both copies.
    QCOMPARE(starts(f.mandala->resultPaths().first().path).size(), 4);
}

void TstMandala::liftingOneFingerEndsOnlyItsStroke()
{
    Fixture f;
    f.touch(QEvent::TouchBegin, {finger(1, Qt::TouchPointPressed, QPointF(50, 50)),
                                 finger(2, Qt::TouchPointPressed, QPointF(300, 50))});
    // A single update lifts finger 1 and moves finger 2, so the state of each point must be looked
    // at, not that of the whole event.
    f.touch(QEvent::TouchUpdate, {finger(1, Qt::TouchPointReleased, QPointF(50, 50)),
                                  finger(2, Qt::TouchPointMoved, QPointF(310, 90))});
    f.touch(QEvent::TouchUpdate, {finger(2, Qt::TouchPointMoved, QPointF(320, 100))});
    QVector<MandalaStroke> strokes = f.mandala->strokes();
    QVERIFY(!strokes.at(0).active);
    QVERIFY(strokes.at(1).active);
    // The release adds no point: the stroke keeps only its start.
    QCOMPARE(strokes.at(0).path.elementCount(), 1);
    QCOMPARE(strokes.at(1).path.currentPosition(), QPointF(320, 100));
    // A new finger with the lifted one's id starts a stroke of its own.
    f.touch(QEvent::TouchUpdate, {finger(1, Qt::TouchPointPressed, QPointF(100, 200)),
                                  finger(2, Qt::TouchPointStationary, QPointF(320, 100))});
    f.touch(QEvent::TouchUpdate, {finger(1, Qt::TouchPointMoved, QPointF(120, 220))});
    strokes = f.mandala->strokes();
    // Touch ids are used again, so a move has to be matched to the active stroke with its id.
    // Matching the id alone would find the ended stroke 0 and lengthen it; instead it keeps its
    // one element and stroke 2 grows.
    QCOMPARE(strokes.size(), 3);
    QCOMPARE(strokes.at(0).path.elementCount(), 1);
    QCOMPARE(strokes.at(2).path.currentPosition(), QPointF(120, 220));
    f.touch(QEvent::TouchEnd, {finger(1, Qt::TouchPointReleased, QPointF(120, 220)),
                               finger(2, Qt::TouchPointReleased, QPointF(320, 100))});
    QVERIFY(!f.mandala->isDrawing());
    QVERIFY(!f.mandala->isTouchActive());
    for (const MandalaStroke &stroke : f.mandala->strokes())
        QVERIFY(!stroke.active);
}

void TstMandala::aMouseDuringTouchStartsNoStroke()
{
    Fixture f;
    f.touch(QEvent::TouchBegin, {finger(3, Qt::TouchPointPressed, QPointF(50, 50))});
    // Qt can make mouse events out of touches, so one finger may arrive both ways. While a touch
    // is active the press must start no second stroke, and the move must not lengthen the finger's
    // own.
    f.mouse(QEvent::GraphicsSceneMousePress, QPointF(50, 50));
    f.mouse(QEvent::GraphicsSceneMouseMove, QPointF(90, 90));
    QCOMPARE(f.mandala->strokes().size(), 1);
    QCOMPARE(f.mandala->strokes().first().path.elementCount(), 1);
}

void TstMandala::buttonsEndOrClearTheRun_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("keepsStrokes");
    QTest::addColumn<bool>("asksForSettings");
    // Apply and close both hide the canvas and emit finished once. What tells them apart
    // afterwards is the strokes: apply keeps them for the receiver to fetch, close drops them.
    QTest::newRow("apply ends with the drawing") << int(Mandala::ApplyButton) << true << true << false;
    QTest::newRow("close ends without it") << int(Mandala::CloseButton) << true << false << false;
    QTest::newRow("clear starts again") << int(Mandala::ClearButton) << false << false << false;
    QTest::newRow("settings opens the settings") << int(Mandala::SettingsButton) << false << true << true;
}

void TstMandala::buttonsEndOrClearTheRun()
{
    QFETCH(int, button);
    QFETCH(bool, ends);
    QFETCH(bool, keepsStrokes);
    QFETCH(bool, asksForSettings);
    Fixture f;
    // The row stands 146 above the bottom, from 313 left of the right edge.
    QCOMPARE(f.mandala->buttonRect(Mandala::ClearButton), QRectF(400 - 313, 300 - 146, 48, 48));
    // With a 400 by 300 area this is (306, 154), and 154 is also the top of the row. The stroke
    // drawn next stays above y = 60, so it cannot hit a button.
    QCOMPARE(f.mandala->buttonRect(Mandala::ApplyButton), QRectF(400 - 94, 300 - 146, 48, 48));
    f.stroke(QPointF(40, 40), QPointF(80, 60));
    QSignalSpy finished(f.mandala, &Mandala::finished);
    QSignalSpy settings(f.mandala, &Mandala::showSettings);
    f.press(Mandala::Button(button));
    QCOMPARE(finished.count(), ends ? 1 : 0);
    QCOMPARE(f.mandala->isVisible(), !ends);
    QCOMPARE(f.mandala->hasStrokes(), keepsStrokes);
    QCOMPARE(settings.count(), asksForSettings ? 1 : 0);
    // A button press draws nothing.
    QCOMPARE(f.mandala->strokes().size(), keepsStrokes ? 1 : 0);
}

void TstMandala::anotherToolEndsTheRunAndTheOldToolComesBack()
{
    Fixture f;
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    // With false the mandala becomes the current tool and the one before it is remembered; with
    // true, further down, the remembered tool comes back. Tracking starts only after the
    // selection, so the mandala's own change of tool is not taken for another tool's.
    f.mandala->selectMandalaTool(false);
    f.mandala->trackToolChanges(false);
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_MANDALA));
    f.stroke(QPointF(40, 40), QPointF(80, 60));
    QSignalSpy finished(f.mandala, &Mandala::finished);
    tools->setCurrentTool(ToolSelection::T_ERASER);
    QCOMPARE(finished.count(), 1);
    // Ending through another tool drops the strokes, as close does, and unlike apply.
    QVERIFY(!f.mandala->hasStrokes());
    f.mandala->trackToolChanges(true);
    f.mandala->selectMandalaTool(true);
    // The tool from before the mandala returns, not the eraser that ended the run.
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_PEN_PEN));
    // Nothing remembered: the tool stays.
    f.mandala->selectMandalaTool(true);
    QCOMPARE(int(tools->currentTool()), int(ToolSelection::T_PEN_PEN));
}

void TstMandala::aNewAreaDropsTheDrawing()
{
    Fixture f;
    // The option has to be on before the colour is chosen, or the choice would open no group and
    // the group checked at the end would be 0.
    f.mandala->setKeepColours(true);
    f.mandala->setPenColor(Qt::red);
    f.stroke(QPointF(40, 40), QPointF(80, 60));
    f.mandala->setArea(QRectF(0, 0, 640, 480));
    QVERIFY(!f.mandala->hasStrokes());
    QCOMPARE(f.mandala->canvas().size(), QSize(640, 480));
    // This is where the stroke began, so white proves that the canvas was cleared and not merely
    // enlarged.
    QCOMPARE(f.mandala->canvas().toImage().pixelColor(40, 40), QColor(Qt::white));
    // The settings carry over.
    QCOMPARE(f.mandala->colourGroup(), 1);
    QVERIFY(f.mandala->keepColours());
}

QTEST_MAIN(TstMandala)
#include "tst_mandala.moc"
