// The compass: its size at the opening it is shown with, the opening's limits, the arcs and pies a
// sweep of the pencil leg hands on, the sweep's wrap, the modes and the pencil's colour.
#include "document/toolselection.h"
#include "instrumentinput.h"
#include "isolatedfolders.h"
#include "tools/geometry/compass.h"
#include "tools/geometry/disciplinecontrolicon.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace InstrumentInput;

namespace {

// The left button is named as the button of the moves too; what tells a held pointer from a
// released one is the buttons argument.
void sendGlobal(QWidget *widget, QEvent::Type type, const QPointF &global, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, widget->mapFromGlobal(global.toPoint()), global.toPoint(), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A point well inside a polygon: the middle of its first two corners' mid and the opposite corner's.
QPointF inside(const QPolygonF &polygon)
{
    // Needs a polygon of at least four corners; further points, such as a repeated closing one,
    // are left out of the average.
    return (polygon.at(0) + polygon.at(1) + polygon.at(2) + polygon.at(3)) / 4;
}

// Presses the pencil leg and carries the pointer about the needle by the angle (counter-clockwise
// on screen positive), in steps of at most 10 degrees.
void sweep(Compass &compass, double degrees)
{
    // The turn is worked out about the needle's place on the screen before the press, rounded to a
    // whole pixel as the events are.
    const QPointF needle = compass.mapToGlobal(compass.pivot().toPoint());
    const QPointF start =
        compass.mapToGlobal(compass.transform().map(inside(compass.rightLegPolygon())).toPoint());
    sendGlobal(&compass, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // 800 degrees become 80 moves of 10. A sweep of 0 still sends one move, which stays at the
    // start. Small steps matter because a pointer position alone cannot tell a turn of 270 from
    // one of -90.
    const int steps = qMax(1, int(qCeil(qAbs(degrees) / 10)));
    QPointF at = start;
    for (int i = 1; i <= steps; ++i) {
        // turned counts clockwise as positive and sweep the other way round, hence the minus: a
        // sweep of 90 from the right of the needle ends above it.
        at = turned(start, needle, -degrees * i / steps);
        sendGlobal(&compass, QEvent::MouseMove, at, Qt::LeftButton);
    }
    sendGlobal(&compass, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace

class TstCompass : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shownAtSixtyDegrees();
    void sweeps_data();
    void sweeps();
    void labelWhileSweeping();
    void openingStopsAtItsLimits_data();
    void openingStopsAtItsLimits();
    void modeHandlesSwitchEachOther();
    void pencilTakesTheColourOfANewTool();
    void needleLegDragsTheCompass();
};

void TstCompass::initTestCase()
{
    initProgramSettings();
    // The centimetre labels checked below hold only at this density: 340 pixels / 37.8 is 8.99,
    // shown as 9.0 cm.
    QCOMPARE(QGuiApplication::screens().first()->logicalDotsPerInchX(), 96.0);
}

void TstCompass::shownAtSixtyDegrees()
{
    // The board is declared before the compass in each test, so the compass is destroyed first and
    // has left its parent by the time the parent deletes its children.
    BoardParent board;
    Compass compass(&board);
    compass.showAt(QPoint());
    QCOMPARE(compass.openingAngle(), 60.0);
    // Two legs of 340 opened by 60 degrees form an equilateral triangle: 2 * 340 * sin(30) = 340.
    QVERIFY(qAbs(compass.tipDistance() - 340) < 1e-9);
    QCOMPARE(compass.labelText(), QStringLiteral("9.0 cm"));
    QCOMPARE(compass.size(), QSize(1078, 1078));
    // The pencil tip lies the radius right of the needle; the hinge is shown at the board's middle.
    QCOMPARE(compass.pencilTip(), compass.pivot() + QPointF(340, 0));
    // The position is in whole pixels, so the hinge may miss the middle by a fraction.
    QVERIFY(QLineF(QPointF(compass.pos()) + compass.toolCentre(), QPointF(960, 540)).length() < 1);
    QVERIFY(compass.isArcMode());
    QVERIFY(!compass.mask().isEmpty());
    // The mask is in widget coordinates while the leg polygon is in the compass's own, so the
    // point goes through the transform first.
    QVERIFY(compass.mask().contains(compass.transform().map(inside(compass.rightLegPolygon())).toPoint()));
    // Beside the legs the board lies under the compass's square.
    QVERIFY(!compass.mask().contains(QPoint(20, 20)));
}

void TstCompass::sweeps_data()
{
    QTest::addColumn<bool>("pieMode");
    QTest::addColumn<double>("turnFirst");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<bool>("arc");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("span");
    QTest::newRow("a quarter counter-clockwise is an arc of 90")
        << false << 0.0 << 90.0 << true << 0.0 << 90.0;
    QTest::newRow("a quarter clockwise is an arc of -90") << false << 0.0 << -90.0 << true << 0.0 << -90.0;
    QTest::newRow("in pie mode three quarters is a pie") << true << 0.0 << 270.0 << false << 0.0 << 270.0;
    QTest::newRow("in pie mode a full turn is an arc") << true << 0.0 << 360.0 << true << 0.0 << 360.0;
    QTest::newRow("a press released without moving sweeps nothing")
        << false << 0.0 << 0.0 << true << 0.0 << 0.0;
    // On reaching 720 the sweep drops by 360 and then runs on for the remaining 80, which gives
    // 440. As that is over a full turn, an arc is expected even in pie mode.
    QTest::newRow("the sweep wraps by a turn when it reaches two")
        << true << 0.0 << 800.0 << true << 0.0 << 440.0;
    // turnFirst goes to turnHandle, where negative is counter-clockwise, so -90 points the pencil
    // up. The arc's angles count counter-clockwise from the right, and it starts at 90.
    QTest::newRow("from a compass turned a quarter up the arc starts at 90")
        << false << -90.0 << 45.0 << true << 90.0 << 45.0;
}

void TstCompass::sweeps()
{
    QFETCH(bool, pieMode);
    QFETCH(double, turnFirst);
    QFETCH(double, degrees);
    QFETCH(bool, arc);
    QFETCH(double, start);
    QFETCH(double, span);
    BoardParent board;
    Compass compass(&board);
    compass.showAt(QPoint());
    if (pieMode)
        compass.changeMode();
    const QPointF needle = compass.mapToGlobal(compass.pivot().toPoint());
    if (turnFirst != 0.0)
        turnHandle(compass.rotateHandle(), needle, turnFirst);
    // The spies are set up after the first turn, so they count only what the sweep hands on.
    QSignalSpy arcs(&compass, &Compass::createArc);
    QSignalSpy pies(&compass, &Compass::createPie);
    sweep(compass, degrees);
    QCOMPARE(arcs.count(), arc ? 1 : 0);
    QCOMPARE(pies.count(), arc ? 0 : 1);
    // first() has an entry to return here, because the count checks above leave the test when they
    // fail.
    const QList<QVariant> result = arc ? arcs.first() : pies.first();
    const double r = 340;
    // The circle's square has sides of 2 * 340 = 680. Its corners are rounded to whole pixels
    // before they are mapped, as the comparison below is exact.
    const QRectF expected(QPointF(compass.mapToGlobal((compass.pivot() - QPointF(r, r)).toPoint())),
                          QPointF(compass.mapToGlobal((compass.pivot() + QPointF(r, r)).toPoint())));
    QCOMPARE(result.at(0).toRectF(), expected);
    // The angles get a tolerance because the pointer positions they come from are rounded to whole
    // pixels.
    QVERIFY2(qAbs(result.at(1).toDouble() - start) < 0.3,
             qPrintable(QString::number(result.at(1).toDouble())));
    QVERIFY2(qAbs(result.at(2).toDouble() - span) < 0.5,
             qPrintable(QString::number(result.at(2).toDouble())));
    QVERIFY(!compass.isDrawingArc());
    // After the release the mask has to be the one of the compass alone again.
    QCOMPARE(compass.mask(), QRegion(compass.maskPolygon()));
}

void TstCompass::labelWhileSweeping()
{
    BoardParent board;
    Compass compass(&board);
    compass.showAt(QPoint());
    QStringList labels;
    connect(&compass, &Compass::createArc, this, [&] { labels.append(compass.labelText()); });
    const QPointF needle = compass.mapToGlobal(compass.pivot().toPoint());
    const QPointF start =
        compass.mapToGlobal(compass.transform().map(inside(compass.rightLegPolygon())).toPoint());
    // The events are sent one by one instead of through sweep, because the label has to be read
    // while the button is still held.
    sendGlobal(&compass, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int i = 1; i <= 9; ++i)
        sendGlobal(&compass, QEvent::MouseMove, turned(start, needle, -10.0 * i), Qt::LeftButton);
    const QString label = compass.labelText();
    QVERIFY2(label.startsWith(QStringLiteral("9.0 cm ")) && label.endsWith(QStringLiteral("°")),
             qPrintable(label));
    // For a label such as "9.0 cm 90.0°", mid(7) drops "9.0 cm " and chopped(1) the degree sign,
    // which leaves the number.
    QVERIFY2(qAbs(label.mid(7).chopped(1).toDouble() - 90) < 0.5, qPrintable(label));
    // A full turn and more shows the radius only.
    for (int i = 10; i <= 37; ++i)
        sendGlobal(&compass, QEvent::MouseMove, turned(start, needle, -10.0 * i), Qt::LeftButton);
    QCOMPARE(compass.labelText(), QStringLiteral("9.0 cm"));
    sendGlobal(&compass, QEvent::MouseButtonRelease, turned(start, needle, -370), Qt::NoButton);
}

void TstCompass::openingStopsAtItsLimits_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<double>("opening");
    QTest::addColumn<double>("radius");
    // The handle's distance would be 170 + 300 = 470, but a leg reaches only 340, so the tips end
    // 2 * 340 = 680 apart.
    QTest::newRow("far out it opens to 180 degrees, the tips 680 apart") << 300 << 180.0 << 680.0;
    // 170 - 400 is below zero, and the opening stops at 0 instead of turning over.
    QTest::newRow("far in it closes to 0") << -400 << 0.0 << 0.0;
    // Half the distance between the tips follows the handle: 170 + 30 = 200 of 340.
    QTest::newRow("thirty out moves the tip sixty") << 30 << 72.0 << 400.0;
}

void TstCompass::openingStopsAtItsLimits()
{
    QFETCH(int, dx);
    QFETCH(double, opening);
    QFETCH(double, radius);
    BoardParent board;
    Compass compass(&board);
    compass.showAt(QPoint());
    const QPoint needle = compass.mapToGlobal(compass.pivot().toPoint());
    DisciplineControlIcon *handle = compass.resizeHandle();
    const QPoint start = globalCentre(handle);
    sendGlobal(handle, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // One move carries the whole distance, so the limits are also met by a jump past them. The
    // check between move and release is why drag is not used.
    sendGlobal(handle, QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
    QVERIFY(compass.isResizing());
    sendGlobal(handle, QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::NoButton);
    QVERIFY(!compass.isResizing());
    // For the row of thirty out, 2 * asin(200 / 340) is 72.05 degrees, which the tolerance lets
    // pass as 72.
    QVERIFY2(qAbs(compass.openingAngle() - opening) < 0.6,
             qPrintable(QString::number(compass.openingAngle())));
    QVERIFY(qAbs(compass.tipDistance() - radius) < 1);
    // The needle stays where it was; the mask is back.
    QCOMPARE(compass.mapToGlobal(compass.pivot().toPoint()), needle);
    QCOMPARE(compass.mask(), QRegion(compass.maskPolygon()));
}

void TstCompass::modeHandlesSwitchEachOther()
{
    BoardParent board;
    Compass compass(&board);
    compass.showAt(QPoint());
    QVERIFY(compass.arcModeHandle()->isVisible());
    QVERIFY(!compass.pieModeHandle()->isVisible());
    // Only a press is sent, with no release, so the switch has to happen on the press itself. The
    // position is in the handle's own coordinates.
    press(compass.arcModeHandle(), QPoint(20, 20));
    QVERIFY(!compass.isArcMode());
    QVERIFY(compass.pieModeHandle()->isVisible());
    QVERIFY(!compass.arcModeHandle()->isVisible());
    press(compass.pieModeHandle(), QPoint(20, 20));
    QVERIFY(compass.isArcMode());
    // A new show keeps the mode.
    compass.changeMode();
    compass.showAt(QPoint());
    QVERIFY(!compass.isArcMode());
}

void TstCompass::pencilTakesTheColourOfANewTool()
{
    BoardParent board;
    Compass compass(&board);
    compass.showAt(QPoint());
    ToolSelection *tools = ToolSelection::instance();
    // The sleeve's middle in the picture: the hinge at (230, 185), the pencil leg turned by 60 degrees.
    QTransform leg;
    leg.translate(230, 185);
    leg.rotate(60);
    // The point is first turned by 60 degrees and then moved by the hinge: (206.25, -78) becomes
    // about (170.7, 139.6), and the pixel read is (401, 325).
    const QPoint sleeve = leg.map(QPointF(206.25, -78)).toPoint();
    // The picture is fetched anew on each call, so a colour change between two calls is seen.
    const auto colour = [&] { return compass.image().toImage().pixelColor(sleeve); };
    ToolSelection::ToolParams params;
    params.color = QColor(200, 0, 0);
    tools->setCurrentParams(params);
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    QCOMPARE(colour(), QColor(200, 0, 0));
    params.color = QColor(0, 0, 200);
    tools->setCurrentParams(params);
    // New parameters alone leave the pencil red; it takes up the blue only with the change of tool
    // that follows.
    QCOMPARE(colour(), QColor(200, 0, 0));
    tools->setCurrentTool(ToolSelection::T_PEN_HIGHTLIGHTER);
    QCOMPARE(colour(), QColor(0, 0, 200));
}

void TstCompass::needleLegDragsTheCompass()
{
    BoardParent board;
    Compass compass(&board);
    compass.showAt(QPoint());
    const QPoint pos = compass.pos();
    const QPoint from =
        compass.mapToGlobal(compass.transform().map(inside(compass.leftLegPolygon())).toPoint());
    // The compass moves along with the pointer, so the path is given on the screen; fixed widget
    // coordinates would shift with each step.
    dragGlobal(&compass, from, from + QPoint(-40, 25));
    QCOMPARE(compass.pos(), pos + QPoint(-40, 25));
    QCOMPARE(compass.mask(), QRegion(compass.maskPolygon()));
}

INSTRUMENT_TEST_MAIN(TstCompass)
#include "tst_compass.moc"
