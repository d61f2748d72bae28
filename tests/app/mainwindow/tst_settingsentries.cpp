// The settings dialog as the main window opens it: from the start menu and from the classic bar's
// maker menu, made once, loaded on every opening; with automatic update it exists from the start and
// comes up on its update page when the check finds a newer version.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "app/update/appupdate.h"
#include "isolatedfolders.h"
#include "menus/classic/classicmenu.h"
#include "menus/modern/moderndialoghome.h"
#include "menus/modern/modernmenubutton.h"
#include "menus/modern/modernmenunavigation.h"
#include "settingsui/applicationsettingswidget.h"
#include "settingsui/updatewidget.h"
#include "updateserver.h"
#include "widgets/customcheckbox.h"

#include <QMenu>
#include <QSpinBox>
#include <QtTest>

namespace {

// The click lands in the middle of the widget, in its own coordinates, and runs through its real
// mouse handlers. A target that is still hidden or moving would make the result unreliable, so
// callers wait for it first.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The search covers all descendants and gives null while no dialog exists, which the tests use as
// proof that none has been made yet.
ApplicationSettingsWidget *settingsDialog(MainWindow &window)
{
    return window.findChild<ApplicationSettingsWidget *>();
}

} // namespace

// Each test calls prepare() before it builds its MainWindow, because the window reads the shared
// Settings instance while it is being set up.
class TstSettingsEntries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startMenuOpensTheDialog();
    void classicBarOpensTheDialog();
    void classicModeOptionSwitchesTheMenus();
    void automaticUpdateBringsTheUpdatePage();

private:
    // The settings a window is built with.
    void prepare(bool classic, bool autoUpdate = false);
};

void TstSettingsEntries::initTestCase()
{
    initProgramSettings();
}

// All three values are written on every call, so a mode switched by one test does not reach the
// next. The auto-save interval and the version address are not reset here.
void TstSettingsEntries::prepare(bool classic, bool autoUpdate)
{
    Settings *settings = Settings::instance();
    settings->setStartWindowed(true);
    settings->setClassicMode(classic);
    settings->setAutoUpdate(autoUpdate);
}

void TstSettingsEntries::startMenuOpensTheDialog()
{
    prepare(false);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Without automatic update the dialog comes with its first opening.
    QVERIFY(!settingsDialog(window));
    auto *navigation = window.findChild<ModernMenuNavigation *>();
    QVERIFY(navigation);
    click(navigation->homeButton()->iconWidget());
    ModernDialogHome *home = navigation->homeDialog();
    // The home dialog opens with an animation, so its button is clicked only once that has ended.
    QTRY_VERIFY(home->isVisible() && !home->isAnimationRunning());
    click(home->findChild<CustomWidget *>(QStringLiteral("buttonSettings")));
    // The dialog is looked up again on every poll, and the null test comes first because it may
    // not exist yet.
    QTRY_VERIFY(settingsDialog(window) && settingsDialog(window)->isVisible());
    ApplicationSettingsWidget *dialog = settingsDialog(window);
    QCOMPARE(dialog->parentWidget(), static_cast<QWidget *>(&window));
    auto *interval = dialog->findChild<QSpinBox *>(QStringLiteral("sbAutoSaveInterval"));
    QCOMPARE(interval->value(), Settings::instance()->autoSaveInterval());
    click(dialog->cancelButton());
    QVERIFY(!dialog->isVisible());
    // Every opening shows the stored values; the same dialog comes back.
    Settings::instance()->setAutoSaveInterval(33);
    // The home dialog must be fully closed before it is opened again. Otherwise the next wait
    // could be met by the first opening.
    QTRY_VERIFY(!home->isVisible() && !home->isAnimationRunning());
    click(navigation->homeButton()->iconWidget());
    QTRY_VERIFY(home->isVisible() && !home->isAnimationRunning());
    click(home->findChild<CustomWidget *>(QStringLiteral("buttonSettings")));
    QTRY_VERIFY(dialog->isVisible());
    // The spin box pointer dates from the first opening, so reading 33 through it shows that the
    // same widget was loaded again.
    QCOMPARE(interval->value(), 33);
    QCOMPARE(window.findChildren<ApplicationSettingsWidget *>().size(), 1);
}

void TstSettingsEntries::classicBarOpensTheDialog()
{
    prepare(true);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *classic = window.findChild<ClassicMenu *>();
    QVERIFY(classic);
    QTRY_VERIFY(classic->isVisible());
    QAction *entry = nullptr;
    for (QAction *action : classic->makerMenu()->actions()) {
        if (action->text() == QLatin1String("System Settings"))
            entry = action;
    }
    // Without an entry of exactly this text the pointer stays null, and the test ends here instead
    // of triggering through it.
    QVERIFY(entry);
    entry->trigger();
    QTRY_VERIFY(settingsDialog(window) && settingsDialog(window)->isVisible());
}

void TstSettingsEntries::classicModeOptionSwitchesTheMenus()
{
    prepare(false);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.isClassic());
    // The dialog is used on the next line without a wait, so it has to exist when this call
    // returns.
    window.showSettings();
    ApplicationSettingsWidget *dialog = settingsDialog(window);
    // prepare(false) leaves the box unticked, so one click turns classic mode on.
    click(dialog->findChild<CustomCheckBox *>(QStringLiteral("checkClassicMode")));
    click(dialog->okButton());
    QTRY_VERIFY(window.isClassic());
    QTRY_VERIFY(window.findChild<ClassicMenu *>()->isVisible());
}

void TstSettingsEntries::automaticUpdateBringsTheUpdatePage()
{
    // Declared before the window, the server is destroyed after it and can answer for the window's
    // whole life.
    UpdateServer server;
    QVERIFY(server.start());
    server.answer(QStringLiteral("/updates.xml"),
                  "<PRODUCTS><PRODUCT NAME=\"Lumora Teacher\"><VERSIONS><VERSION NUMBER=\"99.0\" URL=\"" +
                      server.url(QStringLiteral("/lumora.exe")).toUtf8() +
                      "\"><![CDATA[<p>New</p>]]></VERSION></VERSIONS></PRODUCT></PRODUCTS>");
    // The option must be set before the window is built, since the dialog is expected right after
    // the first show.
    prepare(false, true);
    Settings::instance()->setAppVersionUrl(server.url(QStringLiteral("/updates.xml")));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The dialog exists, hidden, before the check reports.
    ApplicationSettingsWidget *dialog = settingsDialog(window);
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(server.requestsFor(QStringLiteral("/updates.xml")) == 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 30000);
    // isAncestorOf() is false for the widget itself, so the update widget has to sit inside the
    // current page.
    QVERIFY(dialog->currentPage()->isAncestorOf(dialog->updatePage()));
    QCOMPARE(dialog->updatePage()->status(), AppUpdate::UpdateAvailable);
    QVERIFY(dialog->pageButton(QStringLiteral("Update"))->isChecked());
}

QTEST_MAIN(TstSettingsEntries)
#include "tst_settingsentries.moc"
