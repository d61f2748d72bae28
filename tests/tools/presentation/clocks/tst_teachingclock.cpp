// The teaching clock: the time in words after "What time is it?", the two clocks kept on one
// dial reading by the digital arrows, the step controls and the dragged hands, the eye buttons
// and the resize rule.
#include "isolatedfolders.h"

#include "tools/presentation/clocks/teachingclock.h"
#include "tools/presentation/clocks/teachingclockanalog.h"
#include "tools/presentation/clocks/teachingclockdigital.h"
#include "tools/presentation/clocks/teachingclockform.h"
#include "tools/presentation/clocks/teachingclocktimechanger.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

namespace {

// Each test builds its own window and clock, so no reading carries over from one test to the next.
// The clock is created as the window's child, so the window deletes it.
struct Fixture
{
    QWidget window;
    TeachingClock *clock;

    Fixture() : clock(new TeachingClock(&window))
    {
        // The window is shown first, because a child widget counts as visible only while its
        // parent does.
        window.resize(900, 700);
        window.show();
        clock->showWidget(false, true);
        clock->resize(500, 450);
    }
    const TeachingClockForm &ui() const { return *clock->form(); }
    QString digital() const { return ui().digitalClock->display()->text(); }
    QTime analog() const { return ui().analogClock->getTime(); }
    // Sets both clocks as a user would reach the time: by the digital clock's arrows.
    void setDigital(const QTime &time)
    {
        // Hours go first and minutes second. This holds because the fixture starts at 3:00:
        // counting up from minute 0 never passes 59, so no carry disturbs the hour already set. A
        // target minute below the present one would wrap and push the hour on. For 11:45 it is
        // eight hour clicks, then forty-five minute clicks.
        TeachingClockDigital *digitalClock = ui().digitalClock;
        // Both hours are taken modulo 12, so the half of the day is lost: 0:00 and 12:00 stop at
        // the same reading, and 15:00 asked of a clock at 3:00 clicks nothing.
        while (digitalClock->getTime().hour() % 12 != time.hour() % 12)
            QTest::mouseClick(digitalClock->hourUpButton(), Qt::LeftButton);
        while (digitalClock->getTime().minute() != time.minute())
            QTest::mouseClick(digitalClock->minuteUpButton(), Qt::LeftButton);
    }
};

// A point on the dial at that angle (clockwise from 12) and radius.
QPoint onDial(const QWidget *dial, double degrees, double radius = 80)
{
    // Angles start at the top, so the sine gives x and the cosine gives y, subtracted because
    // widget coordinates grow downwards. At 90 degrees and radius 80 the point is 80 pixels right
    // of the middle.
    const double a = qDegreesToRadians(degrees);
    return QPoint(dial->width() / 2 + qRound(radius * std::sin(a)),
                  dial->height() / 2 - qRound(radius * std::cos(a)));
}

void send(QWidget *target, QEvent::Type type, const QPoint &at)
{
    // Qt reports the buttons still held after the event, so a release carries none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A drag from one dial angle to another, through the angles between.
void drag(QWidget *dial, double from, double to)
{
    send(dial, QEvent::MouseButtonPress, onDial(dial, from));
    const int steps = 8;
    // The last move lands exactly on the target, so the release adds no travel. Angles are not
    // reduced to one turn: 350 to 370 crosses 12 clockwise in steps of 2.5 degrees, while 350 to
    // 10 would run back the long way round.
    for (int i = 1; i <= steps; ++i)
        send(dial, QEvent::MouseMove, onDial(dial, from + (to - from) * i / steps));
    send(dial, QEvent::MouseButtonRelease, onDial(dial, to));
}

} // namespace

class TstTeachingClock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void startsAtThreeWithBothClocksShown();
    void theAnswerIsTheTimeInWords_data();
    void theAnswerIsTheTimeInWords();
    void numbersHaveWordsUpToTwentyNine_data();
    void numbersHaveWordsUpToTwentyNine();
    void digitalArrowsMoveTheAnalogueClock_data();
    void digitalArrowsMoveTheAnalogueClock();
    void stepControlsMoveBothClocks_data();
    void stepControlsMoveBothClocks();
    void draggingAHandMovesBothClocks_data();
    void draggingAHandMovesBothClocks();
    void theMinuteHandWinsWhereTheHandsOverlap();
    void aHiddenDigitalClockIsStillRead();
    void sizesFollowTheWidth_data();
    void sizesFollowTheWidth();
};

void TstTeachingClock::startsAtThreeWithBothClocksShown()
{
    Fixture f;
    QCOMPARE(f.analog(), QTime(3, 0));
    QCOMPARE(f.digital(), QStringLiteral("03 : 00"));
    QVERIFY(f.ui().analogClock->isVisible());
    QVERIFY(f.ui().digitalClock->isVisible());
    QVERIFY(f.clock->analogEyeButton()->isChecked());
    QVERIFY(f.clock->digitalEyeButton()->isChecked());
    QVERIFY(f.ui().timeLineEdit->text().isEmpty());
    QVERIFY(f.ui().timeLineEdit->isReadOnly());
    QCOMPARE(f.ui().buttonCheck->text(), QStringLiteral("What time is it?"));
    const QStringList captions = {"5 Minutes", "10 Minutes", "15 Minutes", "30 Minutes", "1 Hour"};
    const QList<TeachingClockTimeChanger *> changers = {f.ui().changer5min, f.ui().changer10min,
                                                        f.ui().changer15min, f.ui().changer30min,
                                                        f.ui().changer1hour};
    for (int i = 0; i < changers.size(); ++i)
        QCOMPARE(changers.at(i)->text(), captions.at(i));
}

// Minutes up to 30 count past the present hour, later ones count towards the next: 3:39 is 60 - 39
// = 21 minutes to four, and 12:40 wraps to one. The quarters and the half have phrases of their
// own, and a single minute takes the singular.
void TstTeachingClock::theAnswerIsTheTimeInWords_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("words");
    QTest::newRow("noon") << QTime(12, 0) << "twelve o'clock";
    QTest::newRow("midnight") << QTime(0, 0) << "twelve o'clock";
    QTest::newRow("three o'clock") << QTime(3, 0) << "three o'clock";
    QTest::newRow("quarter to twelve") << QTime(11, 45) << "A quarter to twelve";
    QTest::newRow("quarter past") << QTime(7, 15) << "A quarter past seven";
    QTest::newRow("half past") << QTime(3, 30) << "Half past three";
    QTest::newRow("one minute past") << QTime(3, 1) << "one minute past three";
    QTest::newRow("one minute to") << QTime(3, 59) << "one minute to four";
    QTest::newRow("thirteen past") << QTime(3, 13) << "thirteen minutes past three";
    QTest::newRow("twenty-one to") << QTime(3, 39) << "twenty-one minutes to four";
    QTest::newRow("twenty-nine past") << QTime(10, 29) << "twenty-nine minutes past ten";
    QTest::newRow("twenty to one") << QTime(12, 40) << "twenty minutes to one";
    QTest::newRow("five to twelve") << QTime(11, 55) << "five minutes to twelve";
}

void TstTeachingClock::theAnswerIsTheTimeInWords()
{
    QFETCH(QTime, time);
    QFETCH(QString, words);
    Fixture f;
    f.setDigital(time);
    // The spy is made after the time is set, so its count covers the press of the check button
    // alone.
    QSignalSpy spoken(f.clock, &TeachingClock::readAloundRequest);
    QTest::mouseClick(f.ui().buttonCheck, Qt::LeftButton);
    const QString expected = QStringLiteral("   ") + words;
    QCOMPARE(f.ui().timeLineEdit->text(), expected);
    QCOMPARE(spoken.count(), 1);
    QCOMPARE(spoken.at(0).at(0).toString(), expected);
}

void TstTeachingClock::numbersHaveWordsUpToTwentyNine_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("word");
    QTest::newRow("zero is the twelve of the dial") << 0 << "twelve";
    QTest::newRow("nineteen") << 19 << "nineteen";
    QTest::newRow("twenty") << 20 << "twenty";
    QTest::newRow("twenty-five") << 25 << "twenty-five";
    // No phrase needs a larger number: minute 30 is worded as a half, and from 31 on the count
    // runs to the next hour, at most 60 - 31 = 29.
    QTest::newRow("thirty has none") << 30 << "";
    QTest::newRow("negative has none") << -1 << "";
}

void TstTeachingClock::numbersHaveWordsUpToTwentyNine()
{
    QFETCH(int, number);
    QFETCH(QString, word);
    QCOMPARE(TeachingClock::numberToWords(number), word);
}

void TstTeachingClock::digitalArrowsMoveTheAnalogueClock_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("digital");
    QTest::addColumn<int>("dialHour");
    QTest::addColumn<int>("dialMinute");
    // Every row passes between 12 and 1, where the display wraps. The minute arrows carry 12:59 on
    // to 01:00 and borrow 01:00 back to 12:59, while the hour arrows leave the minutes alone.
    QTest::newRow("a minute past 12:59") << QTime(12, 59) << "minuteUpButton"
                                         << "01 : 00" << 1 << 0;
    QTest::newRow("an hour back from 01:30") << QTime(1, 30) << "hourDownButton"
                                             << "12 : 30" << 12 << 30;
    QTest::newRow("a minute back from 01:00") << QTime(1, 0) << "minuteDownButton"
                                              << "12 : 59" << 12 << 59;
    QTest::newRow("an hour on from 12:10") << QTime(12, 10) << "hourUpButton"
                                           << "01 : 10" << 1 << 10;
}

void TstTeachingClock::digitalArrowsMoveTheAnalogueClock()
{
    QFETCH(QTime, start);
    QFETCH(QString, button);
    QFETCH(QString, digital);
    QFETCH(int, dialHour);
    QFETCH(int, dialMinute);
    Fixture f;
    f.setDigital(start);
    // The button is looked up by its object name, so the strings in the rows must match those
    // names exactly; findChild returns null for an unknown one.
    QTest::mouseClick(f.ui().digitalClock->findChild<CustomWidget *>(button), Qt::LeftButton);
    QCOMPARE(f.digital(), digital);
    // The analogue clock reads the same on the dial.
    QCOMPARE(f.analog().hour() % 12, dialHour % 12);
    QCOMPARE(f.analog().minute(), dialMinute);
}

void TstTeachingClock::stepControlsMoveBothClocks_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("changer");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("digital");
    // The hour hand turns 30 degrees an hour and half a degree a minute, so 2:55 stands at 60 +
    // 27.5 = 87.5.
    QTest::addColumn<double>("hourHandAngle");
    // The clock starts at 3:00: that many steps of the hour control and one of 10 minutes back
    // reach the start.
    QTest::newRow("15 minutes on from 11:50") << 9 << 2 << true << "12 : 05" << 2.5;
    QTest::newRow("5 minutes back from 3:00") << 0 << 0 << false << "02 : 55" << 87.5;
    QTest::newRow("10 minutes on from 3:00") << 0 << 1 << true << "03 : 10" << 95.0;
    QTest::newRow("1 hour back from 3:00") << 0 << 4 << false << "02 : 00" << 60.0;
    // Twenty-one hours on from 3:00 is midnight, ten minutes back is 23:50, and thirty on is 0:20:
    // displayed as 12 : 20, with the hour hand at 10 degrees.
    QTest::newRow("30 minutes on from 23:50") << 21 << 3 << true << "12 : 20" << 10.0;
}

void TstTeachingClock::stepControlsMoveBothClocks()
{
    QFETCH(int, hours);
    QFETCH(int, changer);
    QFETCH(bool, forward);
    QFETCH(QString, digital);
    QFETCH(double, hourHandAngle);
    Fixture f;
    const QList<TeachingClockTimeChanger *> changers = {f.ui().changer5min, f.ui().changer10min,
                                                        f.ui().changer15min, f.ui().changer30min,
                                                        f.ui().changer1hour};
    if (hours) {
        for (int i = 0; i < hours; ++i)
            QTest::mouseClick(f.ui().changer1hour->nextButton(), Qt::LeftButton);
        QTest::mouseClick(f.ui().changer10min->prevButton(), Qt::LeftButton);
    }
    TeachingClockTimeChanger *control = changers.at(changer);
    QTest::mouseClick(forward ? control->nextButton() : control->prevButton(), Qt::LeftButton);
    QCOMPARE(f.digital(), digital);
    QCOMPARE(f.ui().analogClock->hourHandAngle(), hourHandAngle);
}

void TstTeachingClock::draggingAHandMovesBothClocks_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QTime>("dragged");
    QTest::addColumn<QString>("digital");
    // Dragging the hour hand gives an hour of the dial, so the afternoon is dropped: 15:00 moved
    // on by 30 degrees reads 4:00, not 16:00.
    QTest::newRow("the hour hand of 15:00 one hour on")
        << QTime(15, 0) << 90.0 << 120.0 << QTime(4, 0) << "04 : 00";
    // A minute is 6 degrees, so minute 59 stands at 354. Crossing the top with the minute hand
    // changes only the minutes: the result is 3:00, not 4:00 as the arrows would give.
    QTest::newRow("the minute hand from 59 to 0 keeps the hour")
        << QTime(3, 59) << 354.0 << 360.0 << QTime(3, 0) << "03 : 00";
    // A press need not hit the hand exactly: 2 degrees beside it still takes hold, and 90 degrees
    // then reads as minute 15.
    QTest::newRow("the minute hand pressed 2 degrees left of 12")
        << QTime(3, 0) << 358.0 << 90.0 << QTime(3, 15) << "03 : 15";
    // Just past 12 the hour hand's angle falls below zero: it is wrapped round the circle.
    QTest::newRow("the hour hand of 11:40 past twelve")
        << QTime(11, 40) << 350.0 << 370.0 << QTime(0, 40) << "12 : 40";
    // Dragging the hour hand keeps the minutes, and the expected hour is the one whose hand
    // position lies nearest the pointer. The drag ends at 345 degrees: 11:50 puts the hand at 355,
    // 10 away, while 10:50 puts it at 325, 20 away.
    QTest::newRow("the hour hand of 0:50 back past twelve")
        << QTime(0, 50) << 25.0 << -15.0 << QTime(11, 50) << "11 : 50";
}

void TstTeachingClock::draggingAHandMovesBothClocks()
{
    QFETCH(QTime, start);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QTime, dragged);
    QFETCH(QString, digital);
    Fixture f;
    TeachingClockAnalog *dial = f.ui().analogClock;
    // The start is set on the dial itself, since setDigital cannot tell 15:00 from 3:00. The
    // digital reading checked below then has to follow from the drag.
    dial->setTime(start);
    drag(dial, from, to);
    QCOMPARE(f.analog(), dragged);
    QCOMPARE(f.digital(), digital);
}

void TstTeachingClock::theMinuteHandWinsWhereTheHandsOverlap()
{
    Fixture f;
    TeachingClockAnalog *dial = f.ui().analogClock;
    // At 12:00 both hands point up.
    dial->setTime(QTime(12, 0));
    // The press is 1 degree from both hands. Taken as the minute hand, 60 degrees is minute 10
    // with the hour kept; the hour hand would have given two o'clock.
    drag(dial, 1.0, 60.0);
    QCOMPARE(f.analog(), QTime(12, 10));
}

void TstTeachingClock::aHiddenDigitalClockIsStillRead()
{
    Fixture f;
    QTest::mouseClick(f.clock->digitalEyeButton(), Qt::LeftButton);
    QVERIFY(!f.clock->digitalEyeButton()->isChecked());
    QVERIFY(!f.ui().digitalClock->isVisible());
    QVERIFY(f.ui().analogClock->isVisible());
    // The step is made while the digital clock is hidden, so the answer below proves that hiding a
    // clock does not stop it from following the time.
    QTest::mouseClick(f.ui().changer15min->nextButton(), Qt::LeftButton);
    QTest::mouseClick(f.ui().buttonCheck, Qt::LeftButton);
    QCOMPARE(f.ui().timeLineEdit->text(), QStringLiteral("   A quarter past three"));
    QTest::mouseClick(f.clock->analogEyeButton(), Qt::LeftButton);
    QVERIFY(!f.ui().analogClock->isVisible());
    QTest::mouseClick(f.clock->digitalEyeButton(), Qt::LeftButton);
    QVERIFY(f.ui().digitalClock->isVisible());
}

void TstTeachingClock::sizesFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("analog");
    QTest::addColumn<QSize>("check");
    QTest::addColumn<QSize>("changer");
    // Each size is a fixed share of the width, heights included: the dial is 0.51 of it, so 500
    // gives 255 and 300 gives 153.
    QTest::newRow("the designer's width") << 500 << QSize(255, 255) << QSize(175, 40) << QSize(90, 50);
    QTest::newRow("the smallest width") << 300 << QSize(153, 153) << QSize(105, 24) << QSize(54, 30);
}

void TstTeachingClock::sizesFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(QSize, analog);
    QFETCH(QSize, check);
    QFETCH(QSize, changer);
    Fixture f;
    // Multiplying before dividing keeps the integer arithmetic exact: 300 * 450 / 500 is 270,
    // whereas 450 / 500 alone would be 0.
    f.clock->resize(width, width * 450 / 500);
    QCOMPARE(f.ui().analogClock->size(), analog);
    QCOMPARE(f.ui().buttonCheck->size(), check);
    QCOMPARE(f.ui().changer5min->size(), changer);
    // The caption fits between its margins, clear of the tick.
    const CustomWidget *button = f.ui().buttonCheck;
    const int room = button->width() - button->textMargins().left() - button->textMargins().right();
    QVERIFY(QFontMetrics(button->textFont()).horizontalAdvance(button->text()) <= room);
    const QWidget *eye = f.clock->digitalEyeButton();
    // QRect::right() is the last column inside the rectangle, hence the extra 1: a 5 pixel margin
    // at width 500 means 494.
    QCOMPARE(eye->geometry().right(), width - 5 - 1);
}

// The macro supplies main() with the QApplication that widgets need. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TstTeachingClock)
#include "tst_teachingclock.moc"
