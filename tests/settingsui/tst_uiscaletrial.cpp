// A new UI scale on trial: the restore dialog's count-down on a clock the test drives, what
// accepting, refusing and running out do, and the settings dialog around it.
#include "settingsdialogfixture.h"

#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "manualticker.h"
#include "settingsui/applicationsettingswidget.h"
#include "settingsui/restoreuiscaledialog.h"
#include "widgets/customprogressbar.h"
#include "widgets/customsliderwidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace SettingsDialogFixture;

namespace {

// Checks the trial of a scale on two levels: the restore dialog alone, and the settings dialog
// that opens it on "OK". A ManualTicker takes the place of the real clock, and each advance()
// lowers the count by one, so fifteen seconds pass without waiting. Tests of the restore dialog
// alone store the new scale before showDialog(previous, current), because the settings dialog too
// has stored it by the time the trial is open. Results are read from Settings, from the stored
// file and from signal spies.
QString timeLeft(RestoreUiScaleDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("labelTimeLeft"))->text();
}

} // namespace

class TstUiScaleTrial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void theRealClockTicksEverySecond();
    void runningOutRestoresThePreviousScale();
    void acceptingKeepsTheNewScale();
    void refusingRestoresAtOnce();
    void aSecondTrialStartsAgain();
    void settingsDialogStaysOpenDuringTheTrial_data();
    void settingsDialogStaysOpenDuringTheTrial();
    void okWithTheSameScaleCloses();

private:
    void storeScale(double scale);
};

void TstUiScaleTrial::initTestCase()
{
    initProgramSettings();
}

// Qt Test runs this before every test function and every data row. Settings is shared, and the
// settings dialog's tests count on a start at 1.0, which the slider shows as 10.
void TstUiScaleTrial::init()
{
    storeScale(1.0);
}

void TstUiScaleTrial::storeScale(double scale)
{
    Settings *settings = Settings::instance();
    settings->setUiScale(scale);
    // Clears the ratio left by an earlier restore, so that a later check sees only what the trial
    // itself has set.
    settings->setScaleRatio(1.0);
    settings->writeSettings();
}

void TstUiScaleTrial::theRealClockTicksEverySecond()
{
    RestoreUiScaleDialog dialog;
    QCOMPARE(dialog.ticker()->interval(), 1000);
    // The clock must stand still until showDialog() starts the trial.
    QVERIFY(!dialog.ticker()->isActive());
}

void TstUiScaleTrial::runningOutRestoresThePreviousScale()
{
    storeScale(1.5);
    RestoreUiScaleDialog dialog;
    auto *clock = new ManualTicker;
    dialog.setTicker(clock);
    QSignalSpy rejected(&dialog, &RestoreUiScaleDialog::changesRejected);
    QSignalSpy accepted(&dialog, &RestoreUiScaleDialog::changesAccepted);
    // Created after storeScale(), so the single request counted below comes from the restore.
    QSignalSpy relaid(Settings::instance(), &Settings::scaleUpdateRequest);
    dialog.showDialog(1.0, 1.5);
    QVERIFY(dialog.isVisible());
    QVERIFY(clock->isActive());
    QCOMPARE(timeLeft(dialog), QStringLiteral(" 15 "));
    auto *bar = dialog.findChild<CustomProgressBar *>(QStringLiteral("progressBar"));
    QCOMPARE(bar->maximum(), 15);
    QCOMPARE(bar->value(), 15);
    QCOMPARE(dialog.size(), QSize(570, 390));
    // Fourteen ticks take the count from 15 down to 1, and none of them may end the trial.
    for (int left = 14; left >= 1; --left) {
        clock->advance();
        QCOMPARE(timeLeft(dialog), QStringLiteral(" %1 ").arg(left));
        QCOMPARE(bar->value(), left);
        QCOMPARE(rejected.count(), 0);
    }
    // The fifteenth tick reaches 0, which rejects, hides the dialog and stops the clock in one go.
    clock->advance();
    QCOMPARE(timeLeft(dialog), QStringLiteral(" 0 "));
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!clock->isActive());
    Settings *settings = Settings::instance();
    QCOMPARE(settings->uiScale(), 1.0);
    // The ratio is the restored scale over the tried one: 1.0 / 1.5 is about 0.667, the factor
    // that takes sizes laid out at 1.5 back to 1.0.
    QCOMPARE(settings->scaleRatio(), 1.0 / 1.5);
    QCOMPARE(stored(keyPath(QStringLiteral("uiScale"))).toDouble(), 1.0);
    QCOMPARE(relaid.count(), 1);
    // Nothing more happens after the end.
    clock->advance();
    QCOMPARE(rejected.count(), 1);
}

void TstUiScaleTrial::acceptingKeepsTheNewScale()
{
    storeScale(2.0);
    RestoreUiScaleDialog dialog;
    auto *clock = new ManualTicker;
    dialog.setTicker(clock);
    QSignalSpy accepted(&dialog, &RestoreUiScaleDialog::changesAccepted);
    QSignalSpy rejected(&dialog, &RestoreUiScaleDialog::changesRejected);
    dialog.showDialog(1.0, 2.0);
    // Ten of the fifteen ticks leave 5, so the click comes in the middle of the count-down.
    for (int i = 0; i < 10; ++i)
        clock->advance();
    QCOMPARE(timeLeft(dialog), QStringLiteral(" 5 "));
    click(dialog.findChild<CustomWidget *>(QStringLiteral("buttonAccept")));
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(rejected.count(), 0);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!clock->isActive());
    QCOMPARE(Settings::instance()->uiScale(), 2.0);
    // storeScale() had already written 2.0; accepting must leave that value in the file.
    QCOMPARE(stored(keyPath(QStringLiteral("uiScale"))).toDouble(), 2.0);
}

void TstUiScaleTrial::refusingRestoresAtOnce()
{
    storeScale(0.8);
    RestoreUiScaleDialog dialog;
    dialog.setTicker(new ManualTicker);
    QSignalSpy rejected(&dialog, &RestoreUiScaleDialog::changesRejected);
    // The previous scale given here is 1.2 although init() stored 1.0, so the check below proves
    // that the dialog restores its argument and not an older stored value.
    dialog.showDialog(1.2, 0.8);
    click(dialog.findChild<CustomWidget *>(QStringLiteral("buttonCancel")));
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(Settings::instance()->uiScale(), 1.2);
    // Going back can also enlarge: 1.2 / 0.8 is 1.5.
    QCOMPARE(Settings::instance()->scaleRatio(), 1.2 / 0.8);
    QVERIFY(!dialog.isVisible());
}

void TstUiScaleTrial::aSecondTrialStartsAgain()
{
    RestoreUiScaleDialog dialog;
    auto *clock = new ManualTicker;
    dialog.setTicker(clock);
    storeScale(1.5);
    dialog.showDialog(1.0, 1.5);
    for (int i = 0; i < 6; ++i)
        clock->advance();
    QCOMPARE(timeLeft(dialog), QStringLiteral(" 9 "));
    storeScale(2.0);
    // The first trial is still running with 9 left. A new call has to replace both scales and
    // start again from 15.
    dialog.showDialog(1.5, 2.0);
    QCOMPARE(timeLeft(dialog), QStringLiteral(" 15 "));
    QVERIFY(clock->isActive());
    QCOMPARE(dialog.previousScale(), 1.5);
    QCOMPARE(dialog.currentScale(), 2.0);
}

void TstUiScaleTrial::settingsDialogStaysOpenDuringTheTrial_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted, the dialog closes in the new scale") << true;
    QTest::newRow("run out, the dialog is re-laid in the old scale") << false;
}

void TstUiScaleTrial::settingsDialogStaysOpenDuringTheTrial()
{
    QFETCH(bool, accept);
    Settings *settings = Settings::instance();
    ApplicationSettingsWidget dialog;
    dialog.loadSettings();
    dialog.show();
    QCOMPARE(dialog.width(), 720);
    // The slider counts in tenths of the scale: its range of 5 to 30 stands for 0.5 to 3.0, and 12
    // for 1.2.
    auto *slider = dialog.findChild<CustomSliderWidget *>(QStringLiteral("sliderUiScale"));
    QCOMPARE(slider->minimum(), 5);
    QCOMPARE(slider->maximum(), 30);
    QCOMPARE(slider->value(), 10);
    userMoves(slider, 12);
    QSignalSpy relaid(settings, &Settings::scaleUpdateRequest);
    click(dialog.okButton());
    // The new scale is in force and already written while the question is still open, which is why
    // running out has to restore it and not merely close.
    QCOMPARE(settings->uiScale(), 1.2);
    QCOMPARE(stored(keyPath(QStringLiteral("uiScale"))).toDouble(), 1.2);
    QCOMPARE(relaid.count(), 1);
    QVERIFY(dialog.isVisible());
    // Re-laid in the new scale: its buttons grew; the dialog itself no wider than the screen.
    QCOMPARE(dialog.okButton()->width(), int(105 * 1.2));
    // 864 is 720 * 1.2; on a screen with less room, the available width is expected instead.
    QCOMPARE(dialog.width(), qMin(864, settings->currentScreenAvailableGeometry().width()));
    RestoreUiScaleDialog *trial = dialog.restoreDialog();
    QVERIFY(trial && trial->isVisible());
    QCOMPARE(trial->previousScale(), 1.0);
    QCOMPARE(trial->currentScale(), 1.2);
    QVERIFY(!trial->parentWidget());
    auto *clock = new ManualTicker;
    // Here the trial is already running, so the dialog must start the new clock as it takes it
    // over; in the other tests showDialog() does that.
    trial->setTicker(clock);
    QVERIFY(clock->isActive());
    if (accept) {
        click(trial->findChild<CustomWidget *>(QStringLiteral("buttonAccept")));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(settings->uiScale(), 1.2);
        return;
    }
    // All fifteen ticks run the trial out: the settings dialog stays open, and its width and
    // slider return to the old scale.
    for (int i = 0; i < 15; ++i)
        clock->advance();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.width(), 720);
    QCOMPARE(settings->uiScale(), 1.0);
    QCOMPARE(slider->value(), 10);
}

void TstUiScaleTrial::okWithTheSameScaleCloses()
{
    ApplicationSettingsWidget dialog;
    dialog.loadSettings();
    dialog.show();
    QSignalSpy relaid(Settings::instance(), &Settings::scaleUpdateRequest);
    click(dialog.okButton());
    QVERIFY(!dialog.isVisible());
    // With the slider untouched the scale is unchanged, so no restore dialog may even have been
    // created.
    QVERIFY(!dialog.restoreDialog());
    QCOMPARE(relaid.count(), 0);
}

QTEST_MAIN(TstUiScaleTrial)
#include "tst_uiscaletrial.moc"
