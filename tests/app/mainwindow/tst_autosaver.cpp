// The autosave timer: the name of the autosave file, the interval from the settings, pausing
// while a file loads, the save when the program is hidden, and removing the file.
#include "app/mainwindow/autosaver.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Drives an AutoSaver mostly by invoking its onTimeout slot by name, and records the
// autoSaveRequest signals it emits. init() and cleanup() run around each test, so the folders and
// the Settings singleton are made anew and a path stored by one test does not reach the next. The
// document path goes into Settings, onTimeout turns it into an autosave path, and that path comes
// back both as the signal's first argument and as autoSaveFilePath in Settings. Where timing
// matters, the saver's own QTimer is restarted with a short interval.
class TstAutoSaver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void autosaveFileIsNamedAfterTheDocument_data();
    void autosaveFileIsNamedAfterTheDocument();
    void pathOnceMadeIsReusedAndWrittenAtOnce();
    void timerFiresAtTheConfiguredInterval();
    void intervalBelowOneMinuteNeverRunsBackToBack();
    void pauseKeepsTheRemainingTime();
    void pausingAStoppedTimerKeepsItStopped();
    void hiddenProgramAutosavesAtOnce_data();
    void hiddenProgramAutosavesAtOnce();
    void popupShowsWhileTheSaveRuns();
    void folderThatCannotBeMadeGivesNoRequest();
    void folderThatCannotBeMadeIsToldOnce();
    void removingForgetsBothPathsAndDeletesTheFile();

private:
    // Looks the timer up by object name among the saver's children, so renaming it there makes
    // this return null. The saver keeps ownership.
    QTimer *timerOf(AutoSaver &saver) { return saver.findChild<QTimer *>(QStringLiteral("autoSaveTimer")); }
    // The folder name is appended directly, so this relies on settingsFolder() ending in a
    // separator.
    QString autoSaveFolder() const { return m_folders->settingsFolder() + QStringLiteral("autoSave/"); }

    // Held by pointer so that init() can make a new object for each test and cleanup() can decide
    // when it goes.
    std::unique_ptr<IsolatedFolders> m_folders;
};

void TstAutoSaver::init()
{
    m_folders = std::make_unique<IsolatedFolders>();
    // The folders are applied before Settings::instance() is called, so the singleton is created
    // with them already in place.
    m_folders->apply();
    Settings::instance();
}

void TstAutoSaver::cleanup()
{
    // Settings goes first, while the folders it was created under still exist.
    Settings::destroyInstance();
    m_folders.reset();
}

void TstAutoSaver::autosaveFileIsNamedAfterTheDocument_data()
{
    QTest::addColumn<QString>("documentPath");
    QTest::addColumn<QString>("autosaveName");
    QTest::newRow("a document never saved is unnamed") << QString() << "~autosave-unnamed.sorvel";
    QTest::newRow("a saved lesson") << "/lessons/lesson.sorvel"
                                    << "~autosave-lesson.sorvel";
    QTest::newRow("only the last suffix goes") << "/lessons/report.final.sorvel"
                                               << "~autosave-report.final.sorvel";
    // This document is itself an autosave file. Adding the prefix blindly would give
    // "~autosave-~autosave-lesson.sorvel", one prefix longer with each recovery.
    QTest::newRow("an opened autosave file keeps one prefix") << "/cfg/autoSave/~autosave-lesson.sorvel"
                                                              << "~autosave-lesson.sorvel";
    // The suffix is replaced, not kept: "board.iwb" loses ".iwb" and gets ".sorvel".
    QTest::newRow("a document of another format") << "/lessons/board.iwb"
                                                  << "~autosave-board.sorvel";
}

void TstAutoSaver::autosaveFileIsNamedAfterTheDocument()
{
    QFETCH(QString, documentPath);
    QFETCH(QString, autosaveName);
    // Has to come before the first timeout, because the name is made then and reused afterwards.
    Settings::instance()->setAutoSaveLastFilePath(documentPath);
    AutoSaver saver;
    QSignalSpy requests(&saver, &AutoSaver::autoSaveRequest);
    // The saver lives in this thread, so the call is direct and the signal is already counted on
    // the next line. invokeMethod() returns false if the slot can't be found by that name.
    QVERIFY(QMetaObject::invokeMethod(&saver, "onTimeout"));
    QCOMPARE(requests.count(), 1);
    const QString expected = autoSaveFolder() + autosaveName;
    QCOMPARE(requests.first().at(0).toString(), expected);
    QCOMPARE(requests.first().at(1).toString(), QString());
    QCOMPARE(requests.first().at(2).toBool(), true);
    QVERIFY(QFileInfo(autoSaveFolder()).isDir());
    QCOMPARE(Settings::instance()->autoSaveFilePath(), expected);
}

// Two timeouts with a change of document between them. The second request must still carry the
// path ending in "~autosave-lesson.sorvel", although the document is now other.sorvel: once made,
// the path holds until removeAutosaveFile() clears it.
void TstAutoSaver::pathOnceMadeIsReusedAndWrittenAtOnce()
{
    Settings *settings = Settings::instance();
    settings->setAutoSaveLastFilePath(QStringLiteral("/lessons/lesson.sorvel"));
    AutoSaver saver;
    QSignalSpy requests(&saver, &AutoSaver::autoSaveRequest);
    QMetaObject::invokeMethod(&saver, "onTimeout");
    const QString first = requests.first().at(0).toString();
    // A start after a crash must find the path in the file.
    QSettings stored(m_folders->settingsFolder() + QStringLiteral("settings.data"), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("autoSaveFilePath")).toString(), first);

    settings->setAutoSaveLastFilePath(QStringLiteral("/lessons/other.sorvel"));
    QMetaObject::invokeMethod(&saver, "onTimeout");
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(1).at(0).toString(), first);
}

void TstAutoSaver::timerFiresAtTheConfiguredInterval()
{
    Settings::instance()->setAutoSaveInterval(2);
    AutoSaver saver;
    QVERIFY(!saver.isActive());
    saver.startTimer();
    QVERIFY(saver.isActive());
    QTimer *timer = timerOf(saver);
    QVERIFY(timer);
    // The setting is in minutes and QTimer counts milliseconds, so 2 becomes 120000.
    QCOMPARE(timer->interval(), 2 * 60000);
    QCOMPARE(timer->timerType(), Qt::VeryCoarseTimer);

    // Minutes are too long for a test: the running timer is shortened, and the timeout puts
    // the configured interval back.
    QSignalSpy requests(&saver, &AutoSaver::autoSaveRequest);
    // start(1000) also overwrites interval(), so the 120000 checked below can only come from the
    // timeout having set it again.
    timer->start(1000);
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, 5000);
    QCOMPARE(requests.first().at(0).toString(),
             autoSaveFolder() + QStringLiteral("~autosave-unnamed.sorvel"));
    QCOMPARE(timer->interval(), 2 * 60000);
    QVERIFY(saver.isActive());

    saver.stopTimer();
    QVERIFY(!saver.isActive());
    Settings::instance()->setAutoSaveInterval(5);
    // The timer was stopped with the old interval; restartTimer() reads the setting again, so 5
    // gives 300000.
    saver.restartTimer();
    QCOMPARE(timer->interval(), 5 * 60000);
}

// A QTimer with interval 0 fires on each pass of the event loop, which would mean saving without a
// break. Both 0 and -3 are therefore raised to one minute, 60000 ms.
void TstAutoSaver::intervalBelowOneMinuteNeverRunsBackToBack()
{
    Settings::instance()->setAutoSaveInterval(0);
    // Created before startTimer(), since the warning is logged when the timer is started.
    MessageCapture log;
    AutoSaver saver;
    saver.startTimer();
    QCOMPARE(timerOf(saver)->interval(), 60000);
    QVERIFY(log.contains(QStringLiteral("AutoSaver: warning save interval set to 0")));
    Settings::instance()->setAutoSaveInterval(-3);
    saver.restartTimer();
    QCOMPARE(timerOf(saver)->interval(), 60000);
}

// The timer is set to 4000 ms and paused after about 1200, leaving roughly 2800. The second wait
// brings the total to 4700 ms, so a timer that had kept running would have fired by then. After
// resuming, the request must come from the remainder alone.
void TstAutoSaver::pauseKeepsTheRemainingTime()
{
    AutoSaver saver;
    QSignalSpy requests(&saver, &AutoSaver::autoSaveRequest);
    saver.startTimer();
    QTimer *timer = timerOf(saver);
    timer->start(4000);
    QTest::qWait(1200);
    saver.pauseTimer();
    QVERIFY(!saver.isActive());
    QTest::qWait(3500);
    QCOMPARE(requests.count(), 0);

    saver.resumeTimer();
    QVERIFY(saver.isActive());
    // Only a range is checked, because neither the wait nor a very coarse timer is exact.
    QVERIFY2(timer->interval() > 0 && timer->interval() < 4000,
             qPrintable(QString::number(timer->interval())));
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, 5000);
    // The one after it comes a full interval later.
    QCOMPARE(timer->interval(), 15 * 60000);
    saver.resumeTimer(); // nothing is remembered any more
    QCOMPARE(timer->interval(), 15 * 60000);
}

// A pause remembers a remainder only if the timer was running. Otherwise the pause and resume
// around loading a file would switch on an autosave that was off. Both a timer that was not
// started yet and one that was stopped are tried.
void TstAutoSaver::pausingAStoppedTimerKeepsItStopped()
{
    AutoSaver saver;
    QSignalSpy requests(&saver, &AutoSaver::autoSaveRequest);
    saver.pauseTimer();
    saver.resumeTimer();
    QVERIFY(!saver.isActive());
    saver.startTimer();
    saver.stopTimer();
    saver.pauseTimer();
    saver.resumeTimer();
    QVERIFY(!saver.isActive());
    QCOMPARE(requests.count(), 0);
}

void TstAutoSaver::hiddenProgramAutosavesAtOnce_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("requests");
    QTest::newRow("hidden saves") << int(Qt::ApplicationHidden) << 1;
    QTest::newRow("suspended saves") << int(Qt::ApplicationSuspended) << 1;
    QTest::newRow("inactive does not") << int(Qt::ApplicationInactive) << 0;
    QTest::newRow("active does not") << int(Qt::ApplicationActive) << 0;
}

void TstAutoSaver::hiddenProgramAutosavesAtOnce()
{
    QFETCH(int, state);
    QFETCH(int, requests);
    // Whether or not autosave is on and the timer runs.
    Settings::instance()->setAutoSaveFile(false);
    AutoSaver saver;
    QSignalSpy spy(&saver, &AutoSaver::autoSaveRequest);
    // Only the signal is raised; the application's real state does not change, so the saver has to
    // go by the signal's argument.
    emit qApp->applicationStateChanged(Qt::ApplicationState(state));
    QCOMPARE(spy.count(), requests);
}

void TstAutoSaver::popupShowsWhileTheSaveRuns()
{
    QWidget window;
    // The window is not shown, but its geometry gives a known centre: QRect rounds down, so 600 by
    // 400 at (100, 100) has its centre at (399, 299).
    window.setGeometry(100, 100, 600, 400);
    AutoSaver saver(&window);
    QWidget *popup = nullptr;
    // The popup has to be looked for inside the slot, which runs during the emit: this is the
    // moment when the receiver would be saving.
    connect(&saver, &AutoSaver::autoSaveRequest, this, [&]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("autoSavePopup") && widget->isVisible())
                popup = widget;
        }
    });
    QMetaObject::invokeMethod(&saver, "onTimeout");
    QVERIFY(popup);
    QVERIFY(popup->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(popup->pos(), QPoint(window.geometry().center().x() - int(popup->width() * 0.5),
                                  window.geometry().center().y() - int(popup->height() * 0.5)));
    const QLabel *label = popup->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Autosave\nPlease wait..."));
    // The popup stays until hidePopup() is called. The pointer is read again afterwards, so the
    // widget must be hidden there, not deleted.
    saver.hidePopup();
    QVERIFY(!popup->isVisible());
}

void TstAutoSaver::folderThatCannotBeMadeGivesNoRequest()
{
    // A plain file with the folder's name makes creating the folder fail whatever rights the user
    // has.
    writeFile(m_folders->settingsFolder() + QStringLiteral("autoSave"), "a file in the way");
    MessageCapture log;
    AutoSaver saver;
    QSignalSpy requests(&saver, &AutoSaver::autoSaveRequest);
    QMetaObject::invokeMethod(&saver, "onTimeout");
    QCOMPARE(requests.count(), 0);
    QVERIFY(log.contains(QStringLiteral("Error: unable to create autosave directory: ") + autoSaveFolder()));
    // A stored path would be reused by the next timeout without being made again, so a failed one
    // must not be kept.
    QVERIFY(Settings::instance()->autoSaveFilePath().isEmpty());
    // Without a request no save follows that could end with hidePopup(), so a popup shown here
    // would stay up.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!(widget->objectName() == QLatin1String("autoSavePopup") && widget->isVisible()));
}

void TstAutoSaver::folderThatCannotBeMadeIsToldOnce()
{
    writeFile(m_folders->settingsFolder() + QStringLiteral("autoSave"), "a file in the way");
    QStringList told;
    UserMessage::setHandler([&told](const QString &text, bool) { told.append(text); });
    AutoSaver saver;
    // every interval fails the same way; the user hears of it once
    QMetaObject::invokeMethod(&saver, "onTimeout");
    QMetaObject::invokeMethod(&saver, "onTimeout");
    QMetaObject::invokeMethod(&saver, "onTimeout");
    // The handler refers to the local list, so it is taken out before the checks, which return
    // from the function when they fail.
    UserMessage::setHandler({});
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QStringLiteral("Autosave is not possible")), qPrintable(told.first()));
    QVERIFY2(told.first().contains(QDir::toNativeSeparators(autoSaveFolder())), qPrintable(told.first()));
}

void TstAutoSaver::removingForgetsBothPathsAndDeletesTheFile()
{
    Settings *settings = Settings::instance();
    settings->setAutoSaveLastFilePath(QStringLiteral("/lessons/lesson.sorvel"));
    AutoSaver saver;
    QSignalSpy requests(&saver, &AutoSaver::autoSaveRequest);
    QMetaObject::invokeMethod(&saver, "onTimeout");
    const QString file = requests.first().at(0).toString();
    // The saver only asks for a save and nothing here answers, so the test writes the file itself.
    writeFile(file, "saved board");

    saver.removeAutosaveFile();
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(settings->autoSaveFilePath().isEmpty());
    QVERIFY(settings->autoSaveLastFilePath().isEmpty());

    // A normal save records its file; the next autosave is named after it.
    settings->setAutoSaveLastFilePath(QStringLiteral("/lessons/saved.sorvel"));
    QMetaObject::invokeMethod(&saver, "onTimeout");
    // Had the old path survived the removal, this second request would repeat it; had only the
    // last document path been lost, the name would be "unnamed".
    QCOMPARE(requests.at(1).at(0).toString(), autoSaveFolder() + QStringLiteral("~autosave-saved.sorvel"));

    // Nothing to delete is no error.
    MessageCapture log;
    // The first call has a stored path but no file behind it, the second has no path at all.
    saver.removeAutosaveFile();
    saver.removeAutosaveFile();
    QVERIFY(!log.contains(QStringLiteral("Error: unable to remove auto save file.")));
}

QTEST_MAIN(TstAutoSaver)
#include "tst_autosaver.moc"
