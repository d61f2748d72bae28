// The update page: what each state of the update check shows, the download's progress, and
// installing at once after a save that succeeded, never after a cancelled one.
#include "app/settings/settings.h"
#include "app/update/appupdate.h"
#include "isolatedfolders.h"
#include "settingsui/updatewidget.h"
#include "widgets/customprogressbar.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

// Plays the program around the update page: statuses and progress are pushed into its slots by
// name, its buttons are clicked, and the outcome is read from its child widgets and from the ready
// mark in Settings. Saving goes through a small main window that counts the requests and lets the
// test announce how the save ended. Choosing to install leads on to AppUpdate, whose quit function
// is replaced for the whole run. The window and Settings are shared by the tests, so these compare
// counts by difference and set the ready mark before they rely on it.
Q_DECLARE_METATYPE(AppUpdate::Status)

// The main window as the page sees it: a save dialog to open, and the end of the save it reports.
class SavingWindow : public QWidget
{
    Q_OBJECT
public:
    // Only ever grows, since one window serves all the tests; a test notes the value before a
    // click and expects one more, or the same.
    int dialogs = 0;
signals:
    void documentSaveFinished(bool saved);
public slots:
    // Opens nothing and reports nothing, so the save stays pending until the test emits
    // documentSaveFinished() itself.
    void saveFileDialog() { ++dialogs; }
};

namespace {

void updateWidgetClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Finds a child by object name and type together. The result is null when either does not match,
// and callers use it unchecked, so both must agree with the page.
template <typename T> T *part(UpdateWidget &page, const char *name)
{
    return page.findChild<T *>(QString::fromLatin1(name));
}

// Calls the slot through the meta-object system, so the argument types must be spelled as in the
// slot's signature. Page and test share a thread, so the call is direct and its effect can be
// checked on the next line.
void report(UpdateWidget &page, AppUpdate::Status status, const QString &text = QString())
{
    QMetaObject::invokeMethod(&page, "setStatusInfo", Q_ARG(AppUpdate::Status, status), Q_ARG(QString, text));
}

} // namespace

class TstUpdateWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void atFirstTheLatestVersion();
    void eachStatus_data();
    void eachStatus();
    void progressOfTheDownload();
    void detailsAndBack();
    void installLaterClosesThePanel();
    void saveThatSucceededInstalls_data();
    void saveThatSucceededInstalls();
    void discardInstallsAtOnce();

private:
    SavingWindow m_window;
};

void TstUpdateWidget::initTestCase()
{
    initProgramSettings();
    // Together with the declaration at the top, this makes the status known to Qt by name as an
    // argument type.
    qRegisterMetaType<AppUpdate::Status>();
    // The window is a member of the test object and so outlives every page made in the tests.
    Settings::instance()->setMainWindow(&m_window);
    // Without this, an install that asks the program to quit could end the test run.
    AppUpdate::instance()->setQuitFunction([](int) {});
}

void TstUpdateWidget::atFirstTheLatestVersion()
{
    UpdateWidget page;
    page.show();
    QCOMPARE(part<QLabel>(page, "description")->text(), QStringLiteral("You have the latest version"));
    QVERIFY(!part<CustomWidget>(page, "buttonUpdate")->isEnabled());
    QVERIFY(part<CustomWidget>(page, "buttonCheck")->isEnabled());
    QVERIFY(!part<CustomProgressBar>(page, "progressBar")->isVisible());
    QVERIFY(!part<QLabel>(page, "labelProgress")->isVisible());
    // isHidden() looks at the frame's own state; a failed isVisible() could also mean that just a
    // parent is not shown.
    QVERIFY(part<QWidget>(page, "frameSave")->isHidden());
    QCOMPARE(part<CustomWidget>(page, "buttonCheck")->text(), QStringLiteral("Check for update"));
    QCOMPARE(part<CustomWidget>(page, "buttonCheck")->size(), QSize(180, 38));
}

void TstUpdateWidget::eachStatus_data()
{
    // The status travels as an int and is cast back in eachStatus().
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon"); // empty: the icon stays
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("updateEnabled");
    QTest::addColumn<bool>("progress");
    QTest::addColumn<bool>("details");
    QTest::addColumn<QString>("detailsText");
    QTest::addColumn<bool>("brought");
    const QString folder = QStringLiteral(":/icons/icons/Settings/");
    QTest::newRow("up to date") << int(AppUpdate::UpToDate) << QString() << folder + "Success.png"
                                << "You have the latest version" << false << false << false << QString()
                                << false;
    QTest::newRow("no connection") << int(AppUpdate::NoConnection) << QString() << folder + "Warning.png"
                                   << "No internet connection" << false << false << false << QString()
                                   << false;
    QTest::newRow("searching") << int(AppUpdate::Searching) << QString() << QString()
                               << "Searching for update" << false << false << false << QString() << false;
    QTest::newRow("downloading") << int(AppUpdate::Downloading) << QString() << QString()
                                 << "Downloading update" << false << true << false << QString() << false;
    // The notes are taken as rich text: the bold tags vanish, and simplified() turns the line
    // break into a space, which gives "9.0 New pens".
    QTest::newRow("update available")
        << int(AppUpdate::UpdateAvailable) << "9.0\n<b>New</b> pens" << folder + "Warning.png"
        << "Update available\nPlease start update\n"
        << true << false << true << "9.0 New pens" << true;
    // A reason, unlike the notes, keeps its tags as visible characters, so text in a refusal
    // cannot format the page.
    QTest::newRow("a refusal shows its reason as text")
        << int(AppUpdate::Failed) << "The update package is not signed <b>by</b> its publisher"
        << folder + "Failed.png"
        << "Server problem" << false << false << true
        << "The update package is not signed <b>by</b> its publisher" << false;
    // An empty text selects the other description; the details button is still offered, with
    // nothing behind it.
    QTest::newRow("a failure without reason")
        << int(AppUpdate::Failed) << QString() << folder + "Failed.png"
        << "URL problem." << false << false << true << QString() << false;
    // This and "update available" are the two states that ask for the panel to be brought to the
    // user.
    QTest::newRow("ready to install")
        << int(AppUpdate::ReadyToInstall) << QString() << folder + "Success.png"
        << "Ready to install\nPlease restart the application" << false << false << true << QString() << true;
}

void TstUpdateWidget::eachStatus()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(QString, description);
    QFETCH(bool, updateEnabled);
    QFETCH(bool, progress);
    QFETCH(bool, details);
    QFETCH(QString, detailsText);
    QFETCH(bool, brought);
    UpdateWidget page;
    page.show();
    // Two reports give every row the same start: the first sets the warning icon, and the second
    // leaves it. A row with an empty icon column must still find it afterwards.
    report(page, AppUpdate::NoConnection);
    report(page, AppUpdate::Searching);
    const QString iconBefore = part<CustomWidget>(page, "icon")->property("iconPath").toString();
    // Created after the preparing reports, so it counts only the request of the status under test.
    QSignalSpy bring(&page, &UpdateWidget::showUpdateWidgetRequest);
    report(page, AppUpdate::Status(status), text);
    QCOMPARE(part<QLabel>(page, "description")->text(), description);
    QCOMPARE(part<CustomWidget>(page, "icon")->property("iconPath").toString(),
             icon.isEmpty() ? iconBefore : icon);
    QCOMPARE(part<CustomWidget>(page, "buttonUpdate")->isEnabled(), updateEnabled);
    QVERIFY(part<CustomWidget>(page, "buttonCheck")->isEnabled());
    QCOMPARE(part<CustomProgressBar>(page, "progressBar")->isVisible(), progress);
    QCOMPARE(part<QLabel>(page, "labelProgress")->isVisible(), progress);
    QCOMPARE(part<CustomWidget>(page, "buttonShowDetails")->isVisible(), details);
    if (details)
        QCOMPARE(part<QTextEdit>(page, "textEditDescription")->toPlainText().simplified(), detailsText);
    // One of the two button frames is shown at a time; only the ready state swaps the update frame
    // for the install frame.
    const bool ready = status == AppUpdate::ReadyToInstall;
    QCOMPARE(part<QWidget>(page, "frameInstall")->isVisible(), ready);
    QCOMPARE(part<QWidget>(page, "frameUpdate")->isVisible(), !ready);
    QCOMPARE(bring.count(), brought ? 1 : 0);
}

void TstUpdateWidget::progressOfTheDownload()
{
    UpdateWidget page;
    page.show();
    report(page, AppUpdate::Downloading);
    // The bar takes the byte counts as they are, 250 of 1000, while the label turns them into a
    // percentage: 250 * 100 / 1000 is 25.
    QMetaObject::invokeMethod(&page, "updateProgress", Q_ARG(qint64, 250), Q_ARG(qint64, 1000));
    auto *bar = part<CustomProgressBar>(page, "progressBar");
    QCOMPARE(bar->maximum(), 1000);
    QCOMPARE(bar->value(), 250);
    QCOMPARE(part<QLabel>(page, "labelProgress")->text(), QStringLiteral("Progress...25%"));
}

void TstUpdateWidget::detailsAndBack()
{
    UpdateWidget page;
    page.show();
    report(page, AppUpdate::UpdateAvailable, QStringLiteral("9.0\nnotes"));
    auto *stack = part<QStackedWidget>(page, "stackedWidget");
    // Page 0 of the stack holds the status and page 1 the details; page 2, met in the install
    // tests, asks about saving.
    QCOMPARE(stack->currentIndex(), 0);
    updateWidgetClick(part<CustomWidget>(page, "buttonShowDetails"));
    QCOMPARE(stack->currentIndex(), 1);
    updateWidgetClick(part<CustomWidget>(page, "buttonHideDetails"));
    QCOMPARE(stack->currentIndex(), 0);
}

void TstUpdateWidget::installLaterClosesThePanel()
{
    Settings::instance()->setReadyToUpdate(true);
    UpdateWidget page;
    page.show();
    report(page, AppUpdate::ReadyToInstall);
    QSignalSpy closing(&page, &UpdateWidget::closeUpdateWidgetRequest);
    updateWidgetClick(part<CustomWidget>(page, "buttonInstallLater"));
    QCOMPARE(closing.count(), 1);
    // Postponing closes the panel but keeps the mark, so the update remains due.
    QVERIFY(Settings::instance()->readyToUpdate());
}

void TstUpdateWidget::saveThatSucceededInstalls_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("a saved document installs") << true;
    QTest::newRow("a cancelled save installs nothing") << false;
}

void TstUpdateWidget::saveThatSucceededInstalls()
{
    QFETCH(bool, saved);
    Settings *settings = Settings::instance();
    settings->setReadyToUpdate(true);
    UpdateWidget page;
    page.show();
    report(page, AppUpdate::ReadyToInstall);
    // Install now does not install yet; it first turns to the question about saving.
    updateWidgetClick(part<CustomWidget>(page, "buttonInstallNow"));
    auto *stack = part<QStackedWidget>(page, "stackedWidget");
    QCOMPARE(stack->currentIndex(), 2);
    QCOMPARE(part<QLabel>(page, "label")->text(),
             QStringLiteral("The application will be closed.\nDo you want save the changes?"));
    QVERIFY(part<QWidget>(page, "frameSave")->isVisible());
    QVERIFY(!part<QWidget>(page, "frameInstall")->isVisible());
    const int dialogs = m_window.dialogs;
    // The click only asks the main window for its save dialog. Whether to install is decided when
    // the window reports the end of the save.
    updateWidgetClick(part<CustomWidget>(page, "buttonSave"));
    QCOMPARE(m_window.dialogs, dialogs + 1);
    emit m_window.documentSaveFinished(saved);
    // Installing clears the ready mark (no package waits here, so nothing starts).
    QCOMPARE(settings->readyToUpdate(), !saved);
    if (!saved) {
        // The question stays open after a cancelled save, so the user can still choose again.
        QCOMPARE(stack->currentIndex(), 2);
        // A later save of the document installs nothing either.
        emit m_window.documentSaveFinished(true);
        QVERIFY(settings->readyToUpdate());
    } else {
        // With no package the start fails, and the page shows this as a failure with its reason.
        // The mark was cleared all the same.
        QCOMPARE(part<QLabel>(page, "description")->text(), QStringLiteral("Server problem"));
        QCOMPARE(part<QTextEdit>(page, "textEditDescription")->toPlainText(),
                 QStringLiteral("The installer could not be started."));
    }
    // Needed after the cancelled row, which leaves the mark set in the shared settings.
    settings->setReadyToUpdate(false);
}

void TstUpdateWidget::discardInstallsAtOnce()
{
    Settings *settings = Settings::instance();
    settings->setReadyToUpdate(true);
    UpdateWidget page;
    page.show();
    report(page, AppUpdate::ReadyToInstall);
    updateWidgetClick(part<CustomWidget>(page, "buttonInstallNow"));
    const int dialogs = m_window.dialogs;
    updateWidgetClick(part<CustomWidget>(page, "buttonDiscard"));
    // Discarding skips the save dialog, so there is no signal to wait for, and the mark is cleared
    // within the click.
    QCOMPARE(m_window.dialogs, dialogs);
    QVERIFY(!settings->readyToUpdate());
}

QTEST_MAIN(TstUpdateWidget)
#include "tst_updatewidget.moc"
