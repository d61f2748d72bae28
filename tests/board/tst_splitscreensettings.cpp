// The split-screen settings form: its two modes, the entry it selects for the stored mode, Apply
// storing the chosen one, and the ways to leave it without a change.
#include "app/settings/settings.h"
#include "board/splitscreensettings.h"
#include "isolatedfolders.h"
#include "widgets/customdialogheader.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Stores a mode in the settings, opens the form, works its controls and reads the setting back. A
// form that is shown deletes itself after it closes, so those tests create it with new and follow
// it through a QPointer, whose turning null is the sign that the form has gone. The settings are
// shared by all tests, so each one that depends on the stored mode writes it before showing the
// form.
class TstSplitScreenSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formOffersTheTwoModes();
    void showsTheStoredMode_data();
    void showsTheStoredMode();
    void applyStoresTheChosenMode_data();
    void applyStoresTheChosenMode();
    void leavingWithoutApplyKeepsTheMode_data();
    void leavingWithoutApplyKeepsTheMode();
};

void TstSplitScreenSettings::initTestCase()
{
    initProgramSettings();
}

void TstSplitScreenSettings::formOffersTheTwoModes()
{
    // Never shown or closed, so this form can live on the stack.
    SplitScreenSettings form;
    QComboBox *modes = form.modeBox();
    QCOMPARE(modes->count(), 2);
    QCOMPARE(modes->itemText(0), QStringLiteral("Full Screen"));
    // The item's data, not its position, is the number matched with the stored mode.
    QCOMPARE(modes->itemData(0).toInt(), 0);
    QCOMPARE(modes->itemText(1), QStringLiteral("Window Mode"));
    QCOMPARE(modes->itemData(1).toInt(), 1);
    // The mask leaves out further flags the window may carry, so only these three are required.
    QCOMPARE(form.windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
             Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QCOMPARE(form.windowModality(), Qt::ApplicationModal);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("label_2"))->text(),
             QStringLiteral("Require application restart."));
}

void TstSplitScreenSettings::showsTheStoredMode_data()
{
    QTest::addColumn<uint>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("full screen") << 0u << 0;
    QTest::newRow("window mode") << 1u << 1;
    // No entry has 7 as its data; -1 is how a combo box says that nothing is selected.
    QTest::newRow("an unknown mode selects no entry") << 7u << -1;
}

void TstSplitScreenSettings::showsTheStoredMode()
{
    QFETCH(uint, stored);
    QFETCH(int, index);
    Settings::instance()->setSplitScreenViewMode(stored);
    auto *form = new SplitScreenSettings;
    QPointer<SplitScreenSettings> guard(form);
    // The stored mode is read by this call, so it must be set beforehand.
    form->showWithCurrentMode();
    QCOMPARE(form->modeBox()->currentIndex(), index);
    QVERIFY(form->isVisible());
    form->close();
    // The deletion may come through the event loop, so the test keeps it running until the form
    // has gone.
    QTRY_VERIFY(guard.isNull());
}

void TstSplitScreenSettings::applyStoresTheChosenMode_data()
{
    QTest::addColumn<uint>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<uint>("result");
    QTest::newRow("window mode chosen") << 0u << 1 << 1u;
    QTest::newRow("full screen chosen") << 1u << 0 << 0u;
    // With no entry selected, Apply must write 0 and not leave the unknown 7 in place.
    QTest::newRow("nothing chosen stores full screen") << 7u << -1 << 0u;
}

void TstSplitScreenSettings::applyStoresTheChosenMode()
{
    QFETCH(uint, stored);
    QFETCH(int, chosen);
    QFETCH(uint, result);
    Settings::instance()->setSplitScreenViewMode(stored);
    auto *form = new SplitScreenSettings;
    QPointer<SplitScreenSettings> guard(form);
    form->showWithCurrentMode();
    // Comes after showing the form, which sets the index itself.
    form->modeBox()->setCurrentIndex(chosen);
    QTest::mouseClick(form->applyButton(), Qt::LeftButton);
    // Read straight after the click: the mode is stored before the form goes.
    QCOMPARE(Settings::instance()->splitScreenViewMode(), result);
    QTRY_VERIFY(guard.isNull());
}

void TstSplitScreenSettings::leavingWithoutApplyKeepsTheMode_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("the header's close button") << QStringLiteral("header");
    QTest::newRow("Ctrl+W") << QStringLiteral("ctrlw");
}

void TstSplitScreenSettings::leavingWithoutApplyKeepsTheMode()
{
    QFETCH(QString, way);
    Settings::instance()->setSplitScreenViewMode(1);
    auto *form = new SplitScreenSettings;
    QPointer<SplitScreenSettings> guard(form);
    form->showWithCurrentMode();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The box now differs from the stored 1, so a way out that saved it would leave 0 behind.
    form->modeBox()->setCurrentIndex(0);
    // The header's case raises its signal directly, while the other two go through a real click or
    // key press.
    if (way == QLatin1String("cancel"))
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    else if (way == QLatin1String("header"))
        emit form->findChild<CustomDialogHeader *>(QStringLiteral("header"))->hideWidgetRequest();
    else
        QTest::keyClick(form, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(guard.isNull());
    // Checked once the form is gone, so anything stored while it closes counts too.
    QCOMPARE(Settings::instance()->splitScreenViewMode(), 1u);
}

QTEST_MAIN(TstSplitScreenSettings)
#include "tst_splitscreensettings.moc"
