// The timer: counting down and up one step a tick, the bell in the last five seconds and the
// alarm at the end, pause and resume, stop, settings mode and the carries between numerals.
#include "isolatedfolders.h"
#include "manualticker.h"

#include "app/settings/settings.h"
#include "tools/presentation/timer/numberwidget.h"
#include "tools/presentation/timer/timer.h"
#include "tools/presentation/timer/timerform.h"
#include "tools/presentation/timer/timersounds.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

// Keeps what the timer rang, in order.
class RecordingSounds : public TimerSoundSink
{
public:
    // Records the sound and plays nothing, so the tests run silently and can count what rang.
    void play(Sound sound) override { played.append(sound); }
    QList<Sound> played;
};

// Reads the time off the six numeral labels, with a colon before the third and the fifth, so the
// tests compare what a user sees and not an inner counter.
QString shown(Timer &timer)
{
    QString text;
    const QList<NumberWidget *> numerals = timer.timeWidgets();
    for (int i = 0; i < numerals.size(); ++i) {
        if (i == 2 || i == 4)
            text += QLatin1Char(':');
        text += numerals.at(i)->label()->text();
    }
    return text;
}

// Sets "HH:MM:SS" numeral by numeral with the up arrows, as a user does in settings mode.
void setWithArrows(Timer &timer, const QString &time)
{
    // Without its colons the text has one digit per numeral: "00:00:10" becomes "000010", and the
    // fifth numeral gets one click. The clicks add to what is shown, so the numerals have to start
    // at zero.
    const QString digits = QString(time).remove(QLatin1Char(':'));
    const QList<NumberWidget *> numerals = timer.timeWidgets();
    for (int i = 0; i < numerals.size(); ++i)
        for (int step = 0; step < digits.at(i).digitValue(); ++step)
            QTest::mouseClick(numerals.at(i)->upButton(), Qt::LeftButton);
}

// A shown timer with its clock and its sounds replaced, driven through the form's buttons. Time
// passes only through tick().
struct Fixture
{
    QWidget window;
    // A child of the window, which deletes it.
    Timer *timer;
    ManualTicker *ticker;
    RecordingSounds sounds;

    Fixture() : timer(new Timer(&window)), ticker(new ManualTicker)
    {
        // Both replacements go in before the timer is shown, so neither real time nor real sound
        // takes part in a test.
        timer->setStepTicker(ticker);
        timer->setSoundSink(&sounds);
        window.resize(800, 600);
        // The timer can count as visible only when its parent window is shown too.
        window.show();
        timer->showTimer();
    }
    // Counting down (the "CountUp" button selects it) from a time set in settings mode.
    void countDownFrom(const QString &time)
    {
        // The mode is chosen first, then the settings are opened, the time set, the settings
        // closed and the count started.
        QTest::mouseClick(timer->form()->buttonCountUp, Qt::LeftButton);
        QTest::mouseClick(timer->form()->buttonSettings, Qt::LeftButton);
        setWithArrows(*timer, time);
        QTest::mouseClick(timer->form()->buttonSettings, Qt::LeftButton);
        QTest::mouseClick(timer->form()->buttonStart, Qt::LeftButton);
    }
    // Counting up from 00:00:00 to a target set in settings mode.
    void countUpTo(const QString &time)
    {
        // Needs no click for the mode, since the timer opens counting up. The time set here
        // becomes the target, and the display goes back to zero.
        QTest::mouseClick(timer->form()->buttonSettings, Qt::LeftButton);
        setWithArrows(*timer, time);
        QTest::mouseClick(timer->form()->buttonSettings, Qt::LeftButton);
        QTest::mouseClick(timer->form()->buttonStart, Qt::LeftButton);
    }
    // The time shown after each tick, and what rang on it ("" for nothing).
    QStringList tick(int times, QStringList *rang = nullptr)
    {
        QStringList seen;
        for (int i = 0; i < times; ++i) {
            // A growth in the list across the tick shows that something rang. If a tick rang
            // twice, the later sound would be the one reported.
            const int before = sounds.played.size();
            ticker->advance();
            seen.append(shown(*timer));
            if (rang) {
                QString sound;
                if (sounds.played.size() > before)
                    sound = sounds.played.last() == TimerSoundSink::Alarm ? QStringLiteral("alarm")
                                                                          : QStringLiteral("bell");
                rang->append(sound);
            }
        }
        return seen;
    }
};

} // namespace

class TstTimer : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests, so the settings are ready when the first Timer is made.
    void initTestCase() { initProgramSettings(); }
    void opensIdleWithTheFormsControls();
    void countsDownRingingTheLastSeconds();
    void countsUpToTheTargetWhichIsNeverShown();
    void stepsBorrowAndCarryThroughClockTimes_data();
    void stepsBorrowAndCarryThroughClockTimes();
    void pauseKeepsTheTimeAndResumeGoesOn();
    void stopResetsAndFreesTheModeButtons();
    void startWithNothingToCountOpensSettings_data();
    void startWithNothingToCountOpensSettings();
    void playWhileTheArrowsShowStarts_data();
    void playWhileTheArrowsShowStarts();
    void numeralsWrapAloneInSettingsMode();
    void closeStopsAndHides();
    void theEmbeddedSoundsArePlayableWaves();
};

void TstTimer::opensIdleWithTheFormsControls()
{
    Fixture f;
    Timer &timer = *f.timer;
    QVERIFY(timer.isVisible());
    QCOMPARE(shown(timer), QStringLiteral("00:00:00"));
    QVERIFY(!timer.isRunning());
    // Idle counts as paused but not as running, so "running and paused" is left to mean a count
    // that was interrupted.
    QVERIFY(timer.isPaused());
    QVERIFY(!timer.isSettingsMode());
    QVERIFY(!timer.isCountingDown());
    // No target is set; a reset brings this value back.
    QCOMPARE(timer.target(), -1);
    QVERIFY(timer.form()->buttonCountDown->isChecked());
    QVERIFY(!timer.form()->buttonCountUp->isChecked());
    // Tens of minutes and seconds end at 5, the other numerals at 9, which makes 99:59:59 the
    // largest time.
    const int maxima[] = {9, 9, 5, 9, 5, 9};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(timer.timeWidgets().at(i)->maxValue(), maxima[i]);
        QVERIFY(!timer.timeWidgets().at(i)->upButton()->isVisible());
    }
    // Looks the controls up by object name, and a failure prints the name that was not found.
    for (const char *name :
         {"header", "buttonMove", "buttonSettings", "buttonClose", "hourTen", "secUnit", "dots1", "dots2",
          "widgetButtons", "buttonCountDown", "buttonStop", "buttonStart", "buttonCountUp"})
        QVERIFY2(timer.findChild<QWidget *>(QLatin1String(name)), name);
    // At scale 1 the numerals keep the form's size.
    QCOMPARE(timer.form()->secUnit->size(), QSize(50, 135));
}

void TstTimer::countsDownRingingTheLastSeconds()
{
    Fixture f;
    f.countDownFrom(QStringLiteral("00:00:10"));
    QVERIFY(f.timer->isCountingDown());
    QVERIFY(f.timer->isRunning());
    QVERIFY(!f.timer->form()->buttonCountDown->isEnabled());
    QStringList rang;
    const QStringList seen = f.tick(10, &rang);
    // The first tick already takes a second off; the starting time itself is not shown again.
    QCOMPARE(seen, QStringList({"00:00:09", "00:00:08", "00:00:07", "00:00:06", "00:00:05", "00:00:04",
                                "00:00:03", "00:00:02", "00:00:01", "00:00:00"}));
    // The bell rings as 5, 4, 3, 2 and 1 come up, and the alarm takes its place at zero.
    QCOMPARE(rang, QStringList({"", "", "", "", "bell", "bell", "bell", "bell", "bell", "alarm"}));
    // The end resets the timer: idle again.
    QVERIFY(!f.timer->isRunning());
    QVERIFY(f.timer->form()->buttonCountDown->isEnabled());
    QVERIFY(!f.ticker->isActive());
    // A tick after the end must stay silent: the count remains at five bells and one alarm.
    f.tick(1);
    QCOMPARE(f.sounds.played.size(), 6);
}

void TstTimer::countsUpToTheTargetWhichIsNeverShown()
{
    Fixture f;
    f.countUpTo(QStringLiteral("00:00:10"));
    // The target is kept in seconds, apart from the numerals.
    QCOMPARE(f.timer->target(), 10);
    QCOMPARE(shown(*f.timer), QStringLiteral("00:00:00"));
    QStringList rang;
    const QStringList seen = f.tick(10, &rang);
    // The tenth tick reaches the target and resets the timer at once, so zero is shown and not
    // 00:00:10.
    QCOMPARE(seen, QStringList({"00:00:01", "00:00:02", "00:00:03", "00:00:04", "00:00:05", "00:00:06",
                                "00:00:07", "00:00:08", "00:00:09", "00:00:00"}));
    // The bell goes by the seconds left: showing 5 with a target of 10 leaves five, showing 9
    // leaves one.
    QCOMPARE(rang, QStringList({"", "", "", "", "bell", "bell", "bell", "bell", "bell", "alarm"}));
    QCOMPARE(f.timer->target(), -1);
    QVERIFY(!f.timer->isRunning());
}

void TstTimer::stepsBorrowAndCarryThroughClockTimes_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("reached");
    // The units borrow through every zero numeral to their left; in the rows below the borrow has
    // further to go, up to the tens of hours.
    QTest::newRow("down across a minute") << true << "00:01:00" << 1 << "00:00:59";
    QTest::newRow("down across an hour") << true << "01:00:00" << 1 << "00:59:59";
    QTest::newRow("down across ten hours") << true << "10:00:00" << 1 << "09:59:59";
    QTest::newRow("down from the largest time") << true << "99:59:59" << 1 << "99:59:58";
    // Counting up starts at zero: the target is far, the ticks reach the time to check.
    QTest::newRow("up across a minute") << false << "99:00:00" << 60 << "00:01:00";
    // Ten hours are 10 * 3600 = 36000 ticks, still far short of the target of 99 hours.
    QTest::newRow("up across ten hours") << false << "99:00:00" << 36000 << "10:00:00";
}

void TstTimer::stepsBorrowAndCarryThroughClockTimes()
{
    QFETCH(bool, down);
    QFETCH(QString, from);
    QFETCH(int, ticks);
    QFETCH(QString, reached);
    Fixture f;
    if (down)
        f.countDownFrom(from);
    else
        f.countUpTo(from);
    QCOMPARE(f.timer->isCountingDown(), down);
    QCOMPARE(f.tick(ticks).last(), reached);
    // No row comes within five seconds of its end, the nearest having 59 left, so neither bell nor
    // alarm may sound.
    QVERIFY(f.sounds.played.isEmpty());
    QVERIFY(f.timer->isRunning());
}

void TstTimer::pauseKeepsTheTimeAndResumeGoesOn()
{
    Fixture f;
    f.countDownFrom(QStringLiteral("00:00:30"));
    f.tick(3);
    // While the timer counts, the start button pauses it; the next click on it resumes.
    QTest::mouseClick(f.timer->form()->buttonStart, Qt::LeftButton);
    // A paused count is still a running one, which is what keeps the modes locked.
    QVERIFY(f.timer->isRunning());
    QVERIFY(f.timer->isPaused());
    QVERIFY(!f.ticker->isActive());
    // The mode buttons stay locked while paused.
    QVERIFY(!f.timer->form()->buttonCountUp->isEnabled());
    QCOMPARE(shown(*f.timer), QStringLiteral("00:00:27"));
    QTest::mouseClick(f.timer->form()->buttonStart, Qt::LeftButton);
    QVERIFY(!f.timer->isPaused());
    // Goes on from 27 with the next tick; the pause neither loses nor adds a second.
    QCOMPARE(f.tick(1), QStringList{"00:00:26"});
}

void TstTimer::stopResetsAndFreesTheModeButtons()
{
    Fixture f;
    f.countUpTo(QStringLiteral("00:10:00"));
    f.tick(4);
    QCOMPARE(shown(*f.timer), QStringLiteral("00:00:04"));
    QTest::mouseClick(f.timer->form()->buttonStop, Qt::LeftButton);
    QCOMPARE(shown(*f.timer), QStringLiteral("00:00:00"));
    QVERIFY(!f.timer->isRunning());
    // Stopping drops the target as well as the time, so a new count needs a new time set.
    QCOMPARE(f.timer->target(), -1);
    QCOMPARE(f.timer->current(), 0);
    QVERIFY(f.timer->form()->buttonCountUp->isEnabled());
    QVERIFY(!f.ticker->isActive());
    // Ticks after the stop must change nothing, since the ticker is no longer active.
    f.tick(2);
    QCOMPARE(shown(*f.timer), QStringLiteral("00:00:00"));
}

void TstTimer::startWithNothingToCountOpensSettings_data()
{
    QTest::addColumn<bool>("down");
    QTest::newRow("count down from zero") << true;
    QTest::newRow("count up without a target") << false;
}

void TstTimer::startWithNothingToCountOpensSettings()
{
    QFETCH(bool, down);
    Fixture f;
    // Puts the timer in counting down while its numerals are still at zero.
    if (down)
        QTest::mouseClick(f.timer->form()->buttonCountUp, Qt::LeftButton);
    QCOMPARE(f.timer->isCountingDown(), down);
    QTest::mouseClick(f.timer->form()->buttonStart, Qt::LeftButton);
    // With nothing to count, start shows the arrows for setting a time and begins no count.
    QVERIFY(f.timer->isSettingsMode());
    QVERIFY(!f.timer->isRunning());
    QVERIFY(f.timer->form()->buttonSettings->isChecked());
    QVERIFY(f.timer->form()->secUnit->upButton()->isVisible());
    // With still nothing set, start leaves the arrows up.
    QTest::mouseClick(f.timer->form()->buttonStart, Qt::LeftButton);
    QVERIFY(!f.timer->isRunning());
    QVERIFY(f.timer->isSettingsMode());
}

void TstTimer::playWhileTheArrowsShowStarts_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<QString>("afterOneTick");
    // From 00:00:05 one tick down gives 4; counting up begins at zero, so one tick gives 1.
    QTest::newRow("counting down from the time set") << true << "00:00:04";
    QTest::newRow("counting up to the time set") << false << "00:00:01";
}

// The time set with the arrows counts at once: Play does what leaving the settings and Play did.
void TstTimer::playWhileTheArrowsShowStarts()
{
    QFETCH(bool, down);
    QFETCH(QString, afterOneTick);
    Fixture f;
    if (down)
        QTest::mouseClick(f.timer->form()->buttonCountUp, Qt::LeftButton);
    QTest::mouseClick(f.timer->form()->buttonSettings, Qt::LeftButton);
    setWithArrows(*f.timer, QStringLiteral("00:00:05"));
    // Pressed with the settings still open, which is the difference from the fixture's own
    // helpers.
    QTest::mouseClick(f.timer->form()->buttonStart, Qt::LeftButton);
    QVERIFY(f.timer->isRunning());
    QVERIFY(!f.timer->isSettingsMode());
    QVERIFY(!f.timer->form()->buttonSettings->isChecked());
    QVERIFY(!f.timer->form()->secUnit->upButton()->isVisible());
    QCOMPARE(f.tick(1), QStringList{afterOneTick});
    // The time set was taken over as the target before the numerals went back to zero.
    if (!down)
        QCOMPARE(f.timer->target(), 5);
}

void TstTimer::numeralsWrapAloneInSettingsMode()
{
    Fixture f;
    QTest::mouseClick(f.timer->form()->buttonSettings, Qt::LeftButton);
    // Below zero the seconds units wrap to 9 without borrowing from the tens.
    QTest::mouseClick(f.timer->form()->secUnit->downButton(), Qt::LeftButton);
    // The tens stay at 0. A borrow, as in counting down, would have changed them.
    QCOMPARE(shown(*f.timer), QStringLiteral("00:00:09"));
    // The minutes tens wrap past 5 to 0.
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(f.timer->form()->minTen->upButton(), Qt::LeftButton);
    // Six clicks go 1, 2, 3, 4, 5, 0. The hours stay at 0 too, so the wrap carries nothing to the
    // left.
    QCOMPARE(shown(*f.timer), QStringLiteral("00:00:09"));
    // The numerals read as seconds: 00:00:09 is 9.
    QCOMPARE(f.timer->getCurrentTime(), 9);
}

void TstTimer::closeStopsAndHides()
{
    Fixture f;
    f.countDownFrom(QStringLiteral("00:00:20"));
    // Leaves 18 seconds on the clock, so closing meets a count in progress.
    f.tick(2);
    QTest::mouseClick(f.timer->form()->buttonClose, Qt::LeftButton);
    QVERIFY(!f.timer->isVisible());
    QVERIFY(!f.timer->isRunning());
    QVERIFY(!f.ticker->isActive());
    // Shown again: idle, counting up, at zero.
    f.timer->showTimer();
    QVERIFY(f.timer->isVisible());
    QCOMPARE(shown(*f.timer), QStringLiteral("00:00:00"));
    // The count before closing ran down, so this shows that closing and showing again do not keep
    // the mode.
    QVERIFY(!f.timer->isCountingDown());
}

void TstTimer::theEmbeddedSoundsArePlayableWaves()
{
    for (const QString &path : {EmbeddedTimerSounds::bellPath(), EmbeddedTimerSounds::alarmPath()}) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        // 44 bytes are the usual header of a plain wave file: RIFF at the start, a four-byte size,
        // then WAVE at offset 8.
        const QByteArray head = file.read(44);
        QCOMPARE(head.left(4), QByteArray("RIFF"));
        QCOMPARE(head.mid(8, 4), QByteArray("WAVE"));
        // Longer than the header: there is a sound in it.
        QVERIFY(file.size() > 1000);
    }
}

// Makes a QApplication, which the widgets need.
QTEST_MAIN(TstTimer)
#include "tst_timer.moc"
