/*
 * Builds the form, the board and the menus in that order, since the board view goes into an area
 * of the form and the menu works on the board's document and view. After that the window reacts to
 * settings signals, autosave requests and its own events. Checks that can wait, such as free space
 * and a left-behind autosave file, are started by timers from the first show event. Autosaves and
 * other saves share saveFile, which tells them apart by a flag.
 */
#include "app/mainwindow.h"

#include "app/autosaver.h"
#include "app/crashhandler.h"
#include "app/devicenotificator.h"
#include "app/logger.h"
#include "app/notification.h"
#include "app/screendetection.h"
#include "app/settings.h"
#include "app/theme.h"
#include "app/usermessage.h"
#include "board/graphicsview.h"
#include "board/toolselection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "files/bdocumentmanager.h"
#include "menus/modern/modernmenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextCodec>
#include <QTimer>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    CrashHandler::instance(this);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // onFirstShow reads this to log how long the window took from here to its first show.
    m_startTimer.start();
    setObjectName(QStringLiteral("mainWindow"));
    buildForm();
    buildBoard();
    buildMenus();
    setFocusPolicy(Qt::StrongFocus);

    Settings *settings = Settings::instance();
    m_titleBase = QStringLiteral("Lumora Teacher (") + settings->appVersion() + QLatin1Char(')');
    setWindowTitle(m_titleBase + QStringLiteral(" - Untitled.sorvel"));
    menuBar()->hide();
    statusBar()->hide();
    Notification::instance(this);

    settings->setMainWindow(this);
    if (QScreen *screen = settings->currentScreen())
        settings->setCurrentScreenDpi(screen->logicalDotsPerInch());

    connect(settings, &Settings::switchToAppMode, this, &MainWindow::showAppMode);
    connect(settings, &Settings::switchToDesktopMode, this, &MainWindow::showDesktopMode);
    connect(settings, &Settings::switchToFullscreenMode, this, &MainWindow::showFullscreenMode);

    m_autoSaver = new AutoSaver(this);
    DeviceNotificator::instance();
    connect(m_autoSaver, &AutoSaver::autoSaveRequest, this, &MainWindow::saveFile);
    connect(settings, &Settings::autoSaveChanged, this, &MainWindow::onAutoSaveChanged);

    // winId() makes the native window exist now, although nothing has been shown yet.
    settings->setMainWindowHandle(winId());
    restoreWindowedGeometry();
}

MainWindow::~MainWindow()
{
    // The documents tell the controller when their pages go, so they go while the controller exists.
    delete m_documentManager;
    m_documentManager = nullptr;
    // m_autoSaver is a child of this window and still alive here; children are deleted by the base
    // class destructors, after this body has ended.
    if (!m_restorePending)
        m_autoSaver->removeAutosaveFile();
    Settings *settings = Settings::instance();
    settings->writeSettings();
    settings->removeTempFolder();
    Logger::instance()->close();
}

void MainWindow::buildForm()
{
    // A starting size only; restoreWindowedGeometry() may replace it at the end of the
    // constructor.
    resize(1300, 638);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *horizontal = new QHBoxLayout(central);
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->setSpacing(0);
    horizontal->setContentsMargins(0, 0, 0, 0);
    auto *viewLayout = new QHBoxLayout;
    viewLayout->setObjectName(QStringLiteral("viewLayout"));
    viewLayout->setSpacing(5);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    horizontal->addLayout(viewLayout);

    // The board area, empty until the board view takes its place.
    m_boardArea = new QWidget(central);
    m_boardArea->setObjectName(QStringLiteral("boardArea"));
    // A plain child widget does not fill its background by itself, so without this the white set
    // below would not be painted.
    m_boardArea->setAutoFillBackground(true);
    QPalette palette = m_boardArea->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_boardArea->setPalette(palette);
    viewLayout->addWidget(m_boardArea);
    setCentralWidget(central);

    menuBar()->setObjectName(QStringLiteral("menuBar"));
    menuBar()->setGeometry(0, 0, 1300, 26);
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menu_File"));
    QAction *quit = file->addAction(tr("&Quit"));
    quit->setObjectName(QStringLiteral("action_Quit"));
    connect(quit, &QAction::triggered, this, &MainWindow::quitApp);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
}

// The controller first, then the document manager with its documents, and the view that shows
// the board document's current page.
void MainWindow::buildBoard()
{
    ViewController *controller = ViewController::instanceWithParent(this);
    m_documentManager = new BDocumentManager(controller, this);
    ToolSelection *tools = ToolSelection::instance();
    m_view = new GraphicsView(m_boardArea, tools);
    m_view->setObjectName(QStringLiteral("view"));
    // Passing the widget to the layout installs it there, so the view fills the whole board area
    // and follows its size.
    auto *layout = new QHBoxLayout(m_boardArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    BDocument *board = m_documentManager->boardDocument();
    controller->setBoardDocument(board);
    controller->updateViewScale(m_view);
    controller->setPage(board->currentPage());
    controller->applyDefaultBackground();
    connect(tools, &ToolSelection::menuToTop, m_view, &GraphicsView::menuOnTop);
    // Until the menus pick a tool, the board draws with the pen.
    if (tools->currentTool() == ToolSelection::T_NONE)
        tools->setCurrentTool(ToolSelection::T_PEN_PEN);
}

void MainWindow::buildMenus()
{
    Settings *settings = Settings::instance();
    // m_modernMenu stays null in classic mode, and code that uses it has to test for that, as
    // resizeEvent() does.
    if (settings->classicMode())
        return;
    // The stored number is clamped before the cast, so the enum gets 0 to 3: a stored 7 becomes 3,
    // a stored -1 becomes 0.
    const auto position = ModernMenuPos(qBound(0, settings->modernMenuPos(), 3));
    m_modernMenu = new ModernMenu(centralWidget(), 0, position, ToolSelection::instance());
    m_modernMenu->setDocument(boardDocument());
    // With m_view as the context object, the lambda is no longer called once the view is
    // destroyed.
    connect(m_modernMenu, &ModernMenu::zoomInRequest, m_view, [this] { m_view->setZoom(0.1, true); });
    connect(m_modernMenu, &ModernMenu::zoomOutRequest, m_view, [this] { m_view->setZoom(-0.1, true); });
    connect(m_modernMenu, &ModernMenu::resetPageTransform, m_view, &GraphicsView::resetView);
    m_modernMenu->show();
    // Puts the menu on top of its sibling widgets, so that the board does not cover it.
    m_modernMenu->raise();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_modernMenu) {
        // The central widget takes its new size with the window's layout, which may come later.
        if (QLayout *layout = this->layout())
            layout->activate();
        m_modernMenu->updateMenu();
    }
}

BDocument *MainWindow::boardDocument() const
{
    // The manager is null until buildBoard() has made it and again once the destructor has deleted
    // it, so callers must expect null at both ends.
    return m_documentManager ? m_documentManager->boardDocument() : nullptr;
}

// Applies the stored geometry for a windowed start outside classic mode; in other cases, or with
// nothing stored, the window keeps the size from buildForm(). A window that would open to the
// right of the default screen, for example on a monitor no longer connected, is brought back to
// that screen.
void MainWindow::restoreWindowedGeometry()
{
    Settings *settings = Settings::instance();
    if (!settings->startWindowed() || settings->classicMode() || settings->mainWindowGeometry().isEmpty())
        return;
    restoreGeometry(settings->mainWindowGeometry());
    QScreen *screen = ScreenDetection::instance()->screen(settings->defaultScreen());
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // On a screen that starts at 0 and is 1920 wide, right() is 1919: a left edge of 2400 moves to
    // 0, one of 1900 stays. The vertical position is kept.
    if (available.isValid() && geometry().left() > available.right())
        move(available.left(), y());
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever a hidden window is shown; the flag lets the start-up work
    // run once.
    if (m_firstShow) {
        m_firstShow = false;
        onFirstShow();
    }
}

void MainWindow::onFirstShow()
{
    if (m_startTimer.isValid()) {
        const qint64 ms = m_startTimer.elapsed();
        // The division drops the fraction: 1850 ms is logged with 1 second.
        qDebug() << "Application shown in ms:" << ms << "sec:" << ms / 1000;
        m_startTimer.invalidate();
    }
    // The timers give control back to the event loop first, so the window can be painted before
    // the checks run.
    QTimer::singleShot(100, this, &MainWindow::checkTempFreeSpace);
    // A string-based connection: the slot name is looked up at run time, so renaming
    // checkThemeValidation() would not stop the build, only the check.
    QTimer::singleShot(100, Theme::instance(), SLOT(checkThemeValidation()));
    // At start-up the autosave timer waits for this check, which starts it when there is nothing
    // to restore.
    QTimer::singleShot(500, this, &MainWindow::checkRestoreFile);
    // The message hub shows these once it exists; until then they stay in the log.
    QStringList &messages = Settings::instance()->startupMessages();
    // The list is held by reference, so taking messages out empties the one in the settings and
    // each is logged once.
    while (!messages.isEmpty())
        qDebug().noquote() << "MainWindow: start-up message:" << messages.takeFirst();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    Settings *settings = Settings::instance();
    // A full-screen geometry is not stored, so the next windowed start gets back the last windowed
    // one. Classic mode is left out here just as in restoreWindowedGeometry().
    if (!isFullScreen() && !settings->classicMode())
        settings->setMainWindowGeometry(saveGeometry());
    Notification::instance()->disable();
    Notification::instance()->removeAll();
    event->accept();
}

void MainWindow::showDesktopMode()
{
    // Set before the window changes, so that handlers of the resulting events already see the new
    // mode.
    Settings::instance()->setDesktopMode(true);
    showFullScreen();
}

void MainWindow::showAppMode()
{
    Settings::instance()->setDesktopMode(false);
    show();
}

void MainWindow::showFullscreenMode()
{
    showFullScreen();
}

void MainWindow::quitApp()
{
    // Goes through closeEvent(), so the geometry is stored and the notifications are removed on
    // this way out too.
    close();
}

// A folder without write access ends the call before the title, the paths or the document are
// touched, and documentSaved is not emitted. The modified mark is cleared only by a successful
// save that is no autosave; after an autosave the document still counts as unsaved.
void MainWindow::saveFile(QString fileName, QString password, bool autosave)
{
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isWritable()) {
        qDebug() << "Directory is not writable" << folder;
        UserMessage::post(tr("Warning! No write access to path:\n%1").arg(folder));
        // This early exit needs its own call, as the one at the end of the method is not reached
        // and the pop-up would stay on screen.
        if (autosave)
            m_autoSaver->hidePopup();
        return;
    }
    Settings *settings = Settings::instance();
    if (!autosave) {
        setWindowTitle(m_titleBase + QStringLiteral(" - ") + target.completeBaseName() + QLatin1Char('.') +
                       target.completeSuffix());
        settings->setLastSavePath(fileName);
        // Must come before the next line: AutoSaver::removeAutosaveFile() also clears the stored
        // autosave paths, and would wipe the last path if that were set first.
        m_autoSaver->removeAutosaveFile();
        settings->setAutoSaveLastFilePath(fileName);
    }
    // A protected document stays protected in its autosave file.
    const QString usedPassword =
        autosave && password.isEmpty() ? m_documentManager->documentPassword() : password;
    const bool saved =
        m_documentManager->save(fileName, m_documentManager->formatForFileName(fileName), usedPassword);
    emit documentSaved();
    if (!autosave && saved)
        m_documentManager->setModified(false);
    if (autosave)
        m_autoSaver->hidePopup();
}

// Switching off stops the timer as well as deleting the file, so no later tick writes it again.
// Switching on while the timer already runs begins a fresh interval.
void MainWindow::onAutoSaveChanged(bool autoSave)
{
    if (!autoSave) {
        m_autoSaver->stopTimer();
        m_autoSaver->removeAutosaveFile();
    } else if (m_autoSaver->isActive()) {
        m_autoSaver->restartTimer();
    } else {
        m_autoSaver->startTimer();
    }
}

void MainWindow::checkTempFreeSpace()
{
    Settings *settings = Settings::instance();
    const quint64 free = settings->freeSpaceMB(settings->tempPath());
    // In whole megabytes: 50 free passes silently, 49 brings the warning.
    if (free > 49)
        return;
    UserMessage::post(tr("Current temp location is low on space.Some feature may not work.\nConsider freeing "
                         "additional space.\nCurrent available free space %1 MB")
                          .arg(free));
}

// A stored path whose file exists ends the check without starting the autosave timer. A stored
// path whose file is gone is cleaned up, and then, as with no path at all, the timer starts if
// autosave is switched on.
void MainWindow::checkRestoreFile()
{
    Settings *settings = Settings::instance();
    const QString path = settings->autoSaveFilePath();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // Offering it back needs the message hub's question; until then it stays untouched, and no
        // autosave of this run may overwrite it.
        m_restorePending = true;
        qDebug().noquote() << "MainWindow: a document to restore was found:" << path;
        return;
    }
    if (!path.isEmpty()) {
        m_autoSaver->removeAutosaveFile();
        qDebug() << "Info: auto save file don't exists";
    }
    if (settings->autoSaveFile())
        m_autoSaver->startTimer();
}
