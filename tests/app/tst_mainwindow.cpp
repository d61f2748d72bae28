// The bare main window on a real X server: its title, its place in the settings store,
// its first show and what its end leaves behind.
#include "app/logger.h"
#include "app/mainwindow.h"
#include "app/settings.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QtTest>

class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registersItselfAndShowsAnEmptyBoard();
    void windowedStartComesBackOntoTheScreen();
    void savesThroughTheDocumentManager();
    void endWritesTheSettingsAndRemovesTheTemporaryFolder();

private:
    IsolatedFolders m_folders;
};

void TstMainWindow::initTestCase()
{
    m_folders.apply();
    // Written before the first Settings::instance(), which reads the file, so the whole program
    // begins with a windowed start.
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
}

void TstMainWindow::registersItselfAndShowsAnEmptyBoard()
{
    // Set up before the window is built, so that messages of the constructor are caught as well.
    MessageCapture capture;
    auto *window = new MainWindow;
    Settings *settings = Settings::instance();
    QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Teacher (2.1.0.1901) - Untitled.sorvel"));
    QCOMPARE(settings->mainWindow(), window);
    QVERIFY(settings->mainWindowHandle() != 0);
    QVERIFY(!capture.contains(QStringLiteral("_currentDpi is null")));
    QVERIFY(settings->screenDpi() > 0);
    QVERIFY(window->menuBar()->isHidden());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->boardArea()->isVisible());
    QVERIFY(capture.contains(QStringLiteral("Application shown in ms:")));
    QCOMPARE(settings->currentScreen(), window->screen());
    // A second show must not log the start time again; the count below stays at 1.
    window->hide();
    window->show();
    QCOMPARE(capture.count(QStringLiteral("Application shown in ms:")), 1);
    // The window lives on, so it is taken out of the store before other cases build windows of
    // their own.
    settings->setMainWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Kept alive for the next cases; the last one destroys a window.
    window->close();
}

void TstMainWindow::windowedStartComesBackOntoTheScreen()
{
    Settings *settings = Settings::instance();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // Never shown; it only serves to produce geometry bytes in the format of QWidget. On a
        // screen whose right() is 1919 its left edge would be 2119.
        QWidget probe;
        probe.setGeometry(available.right() + 200, 120, 400, 300);
        settings->setMainWindowGeometry(probe.saveGeometry());
    }
    settings->setStartWindowed(true);
    MainWindow window;
    // A stored place right of the screen never leaves the window out of sight.
    QVERIFY(window.geometry().left() >= available.left());
    QVERIFY(window.geometry().left() <= available.right());
    // Only the horizontal place was off the screen, so the vertical one must come back unchanged.
    QCOMPARE(window.geometry().top(), 120);
}

void TstMainWindow::savesThroughTheDocumentManager()
{
    MainWindow window;
    BDocumentManager *manager = window.documentManager();
    QVERIFY(manager);
    QCOMPARE(manager->boardDocument(), window.boardDocument());
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("lesson"), QStringLiteral("t1"));
    // Set by hand, so that the check after the save proves that saving clears the flag.
    manager->setModified(true);

    const QString saved = m_folders.path(QStringLiteral("lesson.sorvel"));
    window.saveFile(saved, QStringLiteral("pw"), false);
    QVERIFY(!manager->isModified());
    QVERIFY(window.windowTitle().endsWith(QStringLiteral(" - lesson.sorvel")));
    QCOMPARE(Settings::instance()->lastSavePath(), saved);

    // The autosaver asks without a password; a protected document stays protected.
    const QString autosaved = m_folders.path(QStringLiteral("~autosave-lesson.sorvel"));
    manager->setModified(true);
    // With true as the last argument the save is an automatic one: the document stays modified and
    // the last save path does not move to the autosave file.
    window.saveFile(autosaved, QString(), true);
    QVERIFY(manager->isModified());
    QCOMPARE(Settings::instance()->lastSavePath(), saved);

    // Each file must ask for the password exactly once, which shows that the autosaved one is
    // protected too although it was saved with an empty password.
    for (const QString &path : {saved, autosaved}) {
        // A separate manager knows nothing of the window's document, so "t1" can only come from
        // the file.
        BDocumentManager reader(nullptr);
        QStringList asked;
        reader.setPasswordPrompt([&](const QString &text) {
            asked << text;
            return QStringLiteral("pw");
        });
        // The spy exists before load() starts, and the comparison below waits for the signal, so
        // the load may finish later.
        QSignalSpy loaded(&reader, &BDocumentManager::fileLoaded);
        reader.load(path, BDocumentManager::formatForFileName(path), true);
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(asked.size(), 1);
        QVERIFY(reader.boardDocument()->findObject(QStringLiteral("t1")));
    }
}

void TstMainWindow::endWritesTheSettingsAndRemovesTheTemporaryFolder()
{
    Settings *settings = Settings::instance();
    const QString temp = settings->tempPath();
    QVERIFY(QFileInfo(temp).isDir());
    {
        MainWindow window;
        // Nothing here calls writeSettings(), so a stored 33 can only come from the end of the
        // window at the closing brace. The default would be 15.
        settings->setAutoSaveInterval(33);
    }
    QVERIFY(!QFileInfo::exists(temp));
    QSettings stored(settings->settingsFilePath(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("autoSaveInterval")).toInt(), 33);
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
