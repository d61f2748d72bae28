// The main window on a real X server: what it builds, its title, its place in the settings store,
// its first show, its modes, zoom and page commands, and what its end leaves behind.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/logger.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QUndoStack>
#include <QtTest>

// Builds real main windows inside the test process and checks them through their public state, the
// messages they log and the files they leave. The cases share the process-wide Settings,
// ToolSelection and ViewController as well as one set of folders, so what a case changes there
// reaches those after it. Qt Test runs the slots in the order declared here, and initTestCase
// writes the settings file before the first window exists. Except in the first case, a window
// lives on the stack and ends with its case.
class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registersItselfAndShowsAnEmptyBoard();
    void buildsTheBoardIntoItsForm();
    void classicStartDoesItsFirstShowAfterConstruction();
    void changingToTheShownModeDoesNothing();
    void switchesBetweenTheTwoDocuments();
    void minimizingEntersDesktopModeAndBackRestoresTheTool();
    void wheelZoomsOnlyWithControl_data();
    void wheelZoomsOnlyWithControl();
    void sceneZoomFactorIsClampedOnEveryPage();
    void titleCarriesOneModifiedMarker();
    void addedPageIsOneUndoStep();
    void windowedStartComesBackOntoTheScreen();
    void savesThroughTheDocumentManager();
    void endWritesTheSettingsAndRemovesTheTemporaryFolder();

private:
    IsolatedFolders m_folders;
};

void TstMainWindow::initTestCase()
{
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
}

void TstMainWindow::registersItselfAndShowsAnEmptyBoard()
{
    MessageCapture capture;
    auto *window = new MainWindow;
    Settings *settings = Settings::instance();
    QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Teacher (2.1.0.1901) - Untitled.sorvel"));
    QCOMPARE(settings->mainWidget(), static_cast<QWidget *>(window));
    QVERIFY(settings->mainWindowHandle() != 0);
    QVERIFY(!capture.contains(QStringLiteral("_currentDpi is null")));
    QVERIFY(settings->screenDpi() > 0);
    QVERIFY(window->menuBar()->isHidden());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->boardView()->isVisible());
    QVERIFY(capture.contains(QStringLiteral("Application shown in ms:")));
    QCOMPARE(settings->currentScreen(), window->screen());
    window->hide();
    window->show();
    QCOMPARE(capture.count(QStringLiteral("Application shown in ms:")), 1);
    // The window outlives this case, so Settings is made to let go of it before other cases build
    // theirs. With WA_DeleteOnClose set, close() would delete it.
    settings->setMainWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Kept alive for the next cases; the last one destroys a window.
    window->close();
}

void TstMainWindow::buildsTheBoardIntoItsForm()
{
    MainWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("mainWindow"));
    QCOMPARE(window.size(), QSize(1300, 638));
    QVERIFY(window.menuBar()->isHidden());
    QVERIFY(window.statusBar()->isHidden());
    QVERIFY(window.findChild<QAction *>(QStringLiteral("action_Quit")));
    QVERIFY(window.findChild<QAction *>(QStringLiteral("actionEnglish"))->isCheckable());
    auto *viewLayout = window.findChild<QHBoxLayout *>(QStringLiteral("viewLayout"));
    QVERIFY(viewLayout);
    QCOMPARE(viewLayout->spacing(), 5);
    GraphicsView *view = window.boardView();
    QCOMPARE(view->objectName(), QStringLiteral("view"));
    QVERIFY(viewLayout->indexOf(view) >= 0);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The scene runs from -2147483648 to -2147483648 + 4294967295 = 2147483647, which is the range
    // of a signed 32-bit integer.
    QCOMPARE(view->sceneRect().left(), -2147483648.0);
    QCOMPARE(view->sceneRect().width(), 4294967295.0);
    // The board document is current and shown; the window is not shown by building it.
    QCOMPARE(window.currentDocument(), window.boardDocument());
    QCOMPARE(ViewController::instance()->page(), window.boardDocument()->currentPage());
    QVERIFY(!window.isVisible());
}

// A classic start shows the window maximized while it is built; what the first show runs (the
// screen report, the checks) waits until the window is whole.
void TstMainWindow::classicStartDoesItsFirstShowAfterConstruction()
{
    Settings *settings = Settings::instance();
    // Classic mode is set before the construction, which has to see it, and is taken back right
    // after so that the later cases do not start that way.
    settings->setClassicMode(true);
    MessageCapture capture;
    MainWindow window;
    settings->setClassicMode(false);
    QVERIFY(window.isVisible());
    // The report must be missing when the constructor returns and then come once, after
    // QTRY_COMPARE has let the event loop run.
    QVERIFY(!capture.contains(QStringLiteral("===== Screen log info     =====")));
    QTRY_COMPARE(capture.count(QStringLiteral("===== Screen log info     =====")), 1);
    const QStringList lines = capture.messages();
    QVERIFY(lines.indexOf(QStringLiteral("===== Screen log info     =====")) >
            lines.lastIndexOf(QRegularExpression(QStringLiteral("^Done processing incoming message! 8"))));
}

void TstMainWindow::changingToTheShownModeDoesNothing()
{
    MainWindow window;
    // Mode 1 is what a new window shows, so asking for it again must process nothing, while mode 0
    // is a real change and gives exactly one message. The capture starts after the construction,
    // whose own messages could spoil the counts.
    MessageCapture capture;
    window.changeMode(1);
    QCOMPARE(capture.count(QStringLiteral("Done processing incoming message! 7")), 0);
    window.changeMode(0);
    QCOMPARE(capture.count(QStringLiteral("Done processing incoming message! 7")), 1);
}

// The page is added to the board document while the desktop one is current, so the page on view
// must not change. Back in mode 1 the board's current page is taken up again.
void TstMainWindow::switchesBetweenTheTwoDocuments()
{
    MainWindow window;
    BDocumentManager *manager = window.documentManager();
    window.changeMode(0);
    QCOMPARE(window.currentDocument(), manager->desktopDocument());
    QCOMPARE(ViewController::instance()->page(), manager->desktopDocument()->currentPage());
    // Only the current document's page changes reach the board.
    manager->boardDocument()->addPage(QString(), QStringLiteral("Default"));
    QCOMPARE(ViewController::instance()->page(), manager->desktopDocument()->currentPage());
    window.changeMode(1);
    QCOMPARE(ViewController::instance()->page(), manager->boardDocument()->currentPage());
}

// The highlighter is put aside on minimizing, which leaves T_NONE, and comes back with
// showAppMode. The saved tool is not used up by that: after T_PEN_PEN is chosen, another
// showAppMode selects the highlighter again.
void TstMainWindow::minimizingEntersDesktopModeAndBackRestoresTheTool()
{
    MainWindow window;
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentTool(ToolSelection::T_PEN_HIGHTLIGHTER);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    // The window system reports the minimized state later, through an event, so desktop mode is
    // waited for. showAppMode has to take effect before it returns and is checked at once.
    QTRY_VERIFY(window.isDesktop());
    QVERIFY(Settings::instance()->isDesktopMode());
    QCOMPARE(tools->currentTool(), ToolSelection::T_NONE);
    QVERIFY(window.desktopView());
    QCOMPARE(window.desktopView()->objectName(), QStringLiteral("desktopView"));
    QTRY_VERIFY(window.desktopView()->isVisible());
    QCOMPARE(window.currentDocument(), window.documentManager()->desktopDocument());

    window.showAppMode();
    QVERIFY(!window.isDesktop());
    QVERIFY(!Settings::instance()->isDesktopMode());
    QVERIFY(!window.desktopView()->isVisible());
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_HIGHTLIGHTER);
    QCOMPARE(window.currentDocument(), window.boardDocument());
    // Again in board mode: the tool saved last is selected again.
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    window.showAppMode();
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_HIGHTLIGHTER);
}

void TstMainWindow::wheelZoomsOnlyWithControl_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("zoom");
    // From a zoom of 1.0, one wheel step of 120 gives 1.1 and one of -120 gives 0.9. The row with
    // Shift shows that Control has to be the sole modifier, not merely one of those held.
    QTest::newRow("control and wheel up zooms in") << int(Qt::ControlModifier) << 120 << 1.1;
    QTest::newRow("control and wheel down zooms out") << int(Qt::ControlModifier) << -120 << 0.9;
    QTest::newRow("control with shift leaves the zoom")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << 120 << 1.0;
    QTest::newRow("no modifier leaves the zoom") << int(Qt::NoModifier) << 120 << 1.0;
}

void TstMainWindow::wheelZoomsOnlyWithControl()
{
    QFETCH(int, modifiers);
    QFETCH(int, delta);
    QFETCH(double, zoom);
    MainWindow window;
    // The event is built by hand and sent straight to the window, so the real pointer plays no
    // part. The delta goes in as the angle delta, and the pixel delta stays empty.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &wheel);
    QVERIFY(qAbs(window.boardView()->zoom() - zoom) < 1e-9);
}

void TstMainWindow::sceneZoomFactorIsClampedOnEveryPage()
{
    MainWindow window;
    BDocumentManager *manager = window.documentManager();
    manager->boardDocument()->addPage(QString(), QStringLiteral("Default"));
    // The factor of 20 is above the limit, so the pages end up at 10. The added page makes sure
    // that a page which is not current is scaled as well.
    emit Settings::instance()->sceneZoomFactoryChanged(20);
    for (BDocument *document : {manager->desktopDocument(), manager->boardDocument()}) {
        for (BPage *page : document->pages())
            QCOMPARE(page->viewTransform(), QTransform::fromScale(10, 10));
    }
    QCOMPARE(window.boardView()->transform().m11(), 10.0);
}

void TstMainWindow::titleCarriesOneModifiedMarker()
{
    MainWindow window;
    const QString clean = window.windowTitle();
    window.documentManager()->setModified(true);
    QCOMPARE(window.windowTitle(), clean + QLatin1Char('*'));
    window.documentManager()->setModified(true);
    QCOMPARE(window.windowTitle(), clean + QLatin1Char('*'));
    window.documentManager()->setModified(false);
    QCOMPARE(window.windowTitle(), clean);
}

void TstMainWindow::addedPageIsOneUndoStep()
{
    MainWindow window;
    BDocument *board = window.boardDocument();
    const int pages = board->pageCount();
    window.addPage();
    QCOMPARE(board->pageCount(), pages + 1);
    QCOMPARE(board->currentPageIndex(), pages);
    QUndoStack *stack = board->undoStack();
    // The newest command is at count - 1. One undo has to bring back the old page count, so adding
    // a page may not be spread over several commands.
    QCOMPARE(stack->text(stack->count() - 1), QStringLiteral("Adding a new page"));
    stack->undo();
    QCOMPARE(board->pageCount(), pages);
}

void TstMainWindow::windowedStartComesBackOntoTheScreen()
{
    Settings *settings = Settings::instance();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QWidget probe;
        // The place starts 200 pixels past the right edge: on a screen 1920 wide that begins at 0,
        // right() is 1919 and the probe lies at x 2119. The window must be brought back sideways
        // while its top stays at 120.
        probe.setGeometry(available.right() + 200, 120, 400, 300);
        settings->setMainWindowGeometry(probe.saveGeometry());
    }
    settings->setStartWindowed(true);
    MainWindow window;
    // A stored place right of the screen never leaves the window out of sight.
    QVERIFY(window.geometry().left() >= available.left());
    QVERIFY(window.geometry().left() <= available.right());
    QCOMPARE(window.geometry().top(), 120);
}

void TstMainWindow::savesThroughTheDocumentManager()
{
    MainWindow window;
    BDocumentManager *manager = window.documentManager();
    QVERIFY(manager);
    QCOMPARE(manager->boardDocument(), window.boardDocument());
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("lesson"), QStringLiteral("t1"));
    manager->setModified(true);

    const QString saved = m_folders.path(QStringLiteral("lesson.sorvel"));
    window.saveFile(saved, QStringLiteral("pw"), false);
    QVERIFY(!manager->isModified());
    QVERIFY(window.windowTitle().endsWith(QStringLiteral(" - lesson.sorvel")));
    QCOMPARE(Settings::instance()->lastSavePath(), saved);

    // The autosaver asks without a password; a protected document stays protected.
    const QString autosaved = m_folders.path(QStringLiteral("~autosave-lesson.sorvel"));
    // The flag is set again because an autosave must leave it set: the teacher's own file still
    // lacks the changes. lastSavePath keeps naming that file for the same reason.
    manager->setModified(true);
    window.saveFile(autosaved, QString(), true);
    QVERIFY(manager->isModified());
    QCOMPARE(Settings::instance()->lastSavePath(), saved);

    for (const QString &path : {saved, autosaved}) {
        BDocumentManager reader(nullptr);
        QStringList asked;
        // Both files must ask for the password once. An autosave written without protection would
        // not call the prompt, leaving asked empty.
        reader.setPasswordPrompt([&](const QString &text) {
            asked << text;
            return QStringLiteral("pw");
        });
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
        // The value is changed while the window exists and read back from the file with a separate
        // QSettings, so what counts is what was written by the window's end, not what Settings
        // holds in memory.
        settings->setAutoSaveInterval(33);
    }
    QVERIFY(!QFileInfo::exists(temp));
    QSettings stored(settings->settingsFilePath(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("autoSaveInterval")).toInt(), 33);
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
