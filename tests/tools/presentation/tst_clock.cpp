// The presentation clock: where its hands stand for a time it is given, what its face paints,
// its sizes at a UI scale, and when it ticks.
#include "isolatedfolders.h"

#include "app/settings/settings.h"
#include "tools/presentation/clock.h"
#include "tools/presentation/clockwidget.h"

#include <QTest>
#include <QTimer>
#include <QtMath>

// The tests look at the clock on two levels. ClockWidget alone is asked for its hand angles and
// painted to an image with a fixed time, while Clock, the frame with its buttons, is shown inside
// a window to check its sizes, place, dragging and timer. The UI scale lives in the shared
// Settings object, so cases change it through setScale and cleanup puts it back after each one.
class TstClock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void handAngles_data();
    void handAngles();
    void faceDrawsTheHandsWhereTheyStand_data();
    void faceDrawsTheHandsWhereTheyStand();
    void sizesFollowTheScale_data();
    void sizesFollowTheScale();
    void scaleChangeCentresTheDraggedClock();
    void ticksOnlyWhileShown();
    void closeButtonHidesTheClock();
};

namespace {

// The ratio is the new scale over the current one, so it has to be worked out before setUiScale
// overwrites the current one. Going from 1.0 to 2.0 gives a ratio of 2, and going back gives 0.5.
void setScale(double scale)
{
    Settings::instance()->setScaleRatio(scale / Settings::instance()->uiScale());
    Settings::instance()->setUiScale(scale);
}

// Is the face's pixel at that angle (degrees clockwise from twelve) and distance from the centre
// one of a hand's, not the plain white dial?
bool handAt(const QImage &face, double angle, int radius)
{
    const QPointF centre(face.width() / 2, face.height() / 2);
    const double a = qDegreesToRadians(angle);
    // Angles start at twelve and run clockwise while y grows downwards, hence sine for x and minus
    // cosine for y. On a 240 pixel face, 90 degrees at radius 60 is the point (180, 120), and 180
    // degrees is (120, 180).
    const QPoint at = (centre + QPointF(radius * qSin(a), -radius * qCos(a))).toPoint();
    const QColor colour = face.pixelColor(at);
    return colour.lightness() < 200;
}

} // namespace

void TstClock::initTestCase()
{
    initProgramSettings();
}

// Runs after each data row too, and also when a check has failed, so a scale set in one case can't
// reach the next.
void TstClock::cleanup()
{
    setScale(1.0);
}

// The hour hand moves 30 degrees an hour plus half a degree a minute: 9:59 is 270 + 29.5 = 299.5.
// The other two move 6 degrees a step. Seconds don't push the minute hand on: at 15:30:45 it
// stands at exactly 180.
void TstClock::handAngles_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("hour");
    QTest::addColumn<double>("minute");
    QTest::addColumn<double>("second");
    QTest::newRow("half past three and 45 seconds") << QTime(15, 30, 45) << 105.0 << 180.0 << 270.0;
    QTest::newRow("midnight points every hand up") << QTime(0, 0, 0) << 0.0 << 0.0 << 0.0;
    QTest::newRow("noon points every hand up") << QTime(12, 0, 0) << 0.0 << 0.0 << 0.0;
    QTest::newRow("the hour hand creeps half a degree a minute") << QTime(9, 59, 1) << 299.5 << 354.0 << 6.0;
}

void TstClock::handAngles()
{
    QFETCH(QTime, time);
    QFETCH(double, hour);
    QFETCH(double, minute);
    QFETCH(double, second);
    ClockWidget face;
    const ClockWidget::HandAngles angles = face.anglesAt(time);
    QCOMPARE(angles.hour, hour);
    QCOMPARE(angles.minute, minute);
    QCOMPARE(angles.second, second);
}

// emptyAngle is a direction in which none of the hands lies at that time. In the first row the
// three hands point different ways, so each is found on its own; at noon they lie over each other.
void TstClock::faceDrawsTheHandsWhereTheyStand_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("hourAngle");
    QTest::addColumn<double>("minuteAngle");
    QTest::addColumn<double>("secondAngle");
    QTest::addColumn<double>("emptyAngle");
    QTest::newRow("half past three and 45 seconds") << QTime(15, 30, 45) << 105.0 << 180.0 << 270.0 << 0.0;
    QTest::newRow("noon") << QTime(12, 0, 0) << 0.0 << 0.0 << 0.0 << 180.0;
}

// The face is painted with the time the test gives it, never the wall clock.
void TstClock::faceDrawsTheHandsWhereTheyStand()
{
    QFETCH(QTime, time);
    QFETCH(double, hourAngle);
    QFETCH(double, minuteAngle);
    QFETCH(double, secondAngle);
    QFETCH(double, emptyAngle);
    ClockWidget face;
    // The lambda holds its own copy of the time, so the face gets the same answer however often it
    // asks while painting.
    face.setTimeSource([time] { return time; });
    face.setScale(1.0);
    const QImage picture = face.grab().toImage();
    // The image is measured in device pixels, so this also requires a device pixel ratio of 1,
    // which the radii below count on.
    QCOMPARE(picture.size(), QSize(240, 240));
    // Each hand is probed at its own distance from the centre: 35 for the hour, 60 for the minute,
    // 75 for the second.
    QVERIFY(handAt(picture, hourAngle, 35));
    QVERIFY(handAt(picture, minuteAngle, 60));
    QVERIFY(handAt(picture, secondAngle, 75));
    // Where no hand stands the dial is plain.
    QVERIFY(!handAt(picture, emptyAngle, 35));
    QVERIFY(!handAt(picture, emptyAngle, 60));
    QVERIFY(!handAt(picture, emptyAngle, 75));
}

// The second row is the first times 1.5. The hand pictures are as tall as the face and only their
// width differs: 10 for the second hand and 28 for the other two at 100 %.
void TstClock::sizesFollowTheScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("face");
    QTest::addColumn<QSize>("secondHand");
    QTest::addColumn<QSize>("minuteHand");
    QTest::newRow("at 100 %") << 1.0 << QSize(240, 300) << 240 << QSize(10, 240) << QSize(28, 240);
    QTest::newRow("at 150 %") << 1.5 << QSize(360, 450) << 360 << QSize(15, 360) << QSize(42, 360);
}

void TstClock::sizesFollowTheScale()
{
    QFETCH(double, scale);
    QFETCH(QSize, frame);
    QFETCH(int, face);
    QFETCH(QSize, secondHand);
    QFETCH(QSize, minuteHand);
    QWidget window;
    window.resize(1600, 1000);
    // The scale is set before the clock is built, so this case checks the sizes a new clock starts
    // with; scaleChangeCentresTheDraggedClock covers a change while it is open.
    setScale(scale);
    Clock clock(&window);
    window.show();
    clock.showClock();
    QTRY_COMPARE(clock.face()->size(), QSize(face, face));
    QCOMPARE(clock.size(), frame);
    QCOMPARE(clock.face()->secondHand().size(), secondHand);
    QCOMPARE(clock.face()->minuteHand().size(), minuteHand);
    QCOMPARE(clock.face()->hourHand().size(), minuteHand);
    // Products are cut to whole pixels, not rounded: at 1.5 the move button is at (105, 22) and 67
    // wide, from 22.5 and 67.5.
    QCOMPARE(clock.moveButton()->geometry(),
             QRect(int(70 * scale), int(15 * scale), int(45 * scale), int(45 * scale)));
    QCOMPARE(clock.closeButton()->geometry(),
             QRect(int(130 * scale), int(15 * scale), int(45 * scale), int(45 * scale)));
}

void TstClock::scaleChangeCentresTheDraggedClock()
{
    QWidget window;
    window.resize(1600, 1000);
    Clock clock(&window);
    window.show();
    clock.showClock();
    // The starting place is counted from the middle of the window, 200 to the left and 150 up,
    // which gives (600, 350) here.
    QCOMPARE(clock.pos(), QPoint(800 - 200, 500 - 150));
    // Dragged by its face.
    QTest::mousePress(clock.face(), Qt::LeftButton, {}, QPoint(100, 100));
    // The move is built by hand so that it surely carries the left button as held down. As usual
    // for a move, no button is named as its cause.
    QMouseEvent move(QEvent::MouseMove, QPoint(150, 130), clock.face()->mapToGlobal(QPoint(150, 130)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(clock.face(), &move);
    QTest::mouseRelease(clock.face(), Qt::LeftButton, {}, QPoint(150, 130));
    // The pointer went 50 right and 30 down from where it pressed, so the clock goes from (600,
    // 350) to (650, 380).
    QCOMPARE(clock.pos(), QPoint(650, 380));

    // The new scale has to be in Settings before the request is sent, because the signal carries
    // no value of its own.
    setScale(2.0);
    emit Settings::instance()->scaleUpdateRequest();
    // The dragged place is given up: the clock is again placed from the middle of the window, with
    // the offsets doubled to 400 and 300 like its size.
    QCOMPARE(clock.geometry(), QRect(800 - 400, 500 - 300, 480, 600));
}

// A built clock has its timer set to one second but not started. Showing starts it and hiding
// stops it, so a hidden clock causes no wake-ups.
void TstClock::ticksOnlyWhileShown()
{
    QWidget window;
    window.resize(800, 600);
    Clock clock(&window);
    QVERIFY(!clock.face()->isRunning());
    QCOMPARE(clock.face()->timer()->interval(), 1000);
    window.show();
    clock.showClock();
    QVERIFY(clock.isVisible());
    QVERIFY(clock.face()->isRunning());
    clock.hideClock();
    QVERIFY(!clock.isVisible());
    QVERIFY(!clock.face()->isRunning());
}

void TstClock::closeButtonHidesTheClock()
{
    QWidget window;
    window.resize(800, 600);
    Clock clock(&window);
    window.show();
    clock.showClock();
    QTest::mouseClick(clock.closeButton(), Qt::LeftButton);
    QVERIFY(!clock.isVisible());
    QVERIFY(!clock.face()->isRunning());
    // The same clock comes back where it was.
    clock.showClock();
    QVERIFY(clock.isVisible());
    // This clock was never dragged, so the place it returns to is the starting one, (200, 150) in
    // a window of 800 x 600.
    QCOMPARE(clock.pos(), QPoint(400 - 200, 300 - 150));
}

QTEST_MAIN(TstClock)
#include "tst_clock.moc"
