#include "app/mainwindow/mainwindow.h"

#include "app/mainwindow/autosaver.h"
#include "app/mainwindow/crashhandler.h"
#include "app/mainwindow/devicenotificator.h"
#include "app/messages/messagehubform.h"
#include "app/messages/notification.h"
#include "app/platform/touchkeyboard.h"
#include "app/settings/logger.h"
#include "app/settings/screendetection.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "media/capture/recorder/screencamerarecorder.h"
#include "media/screenshare/screenshare.h"
#include "menus/modern/modernmenu.h"
#include "panels/savefiledialog.h"
#include "panels/tooldialogs/onetouchtool.h"
#include "panels/tooldialogs/pulloutwidget.h"
#include "settingsui/sessiontoolsdialog.h"
#include "widgets/keyboard/keyboard.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCodec>
#include <climits>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    CrashHandler::instance(this);
    ScreenCameraRecorder::setCrashNotifier(CrashHandler::instance(), SIGNAL(crashDetected()));
    ScreenShare::setCrashNotifier(CrashHandler::instance(), SIGNAL(crashDetected()));
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    m_startTimer.start();
    m_constructing = true;
    m_firstShow = true;

    setObjectName(QStringLiteral("mainWindow"));
    buildForm();
    setFocusPolicy(Qt::StrongFocus);

    Settings *settings = Settings::instance();
    m_titleBase = QStringLiteral("Lumora Teacher (") + settings->appVersion() + QLatin1Char(')');
    setWindowTitle(m_titleBase + QStringLiteral(" - Untitled.sorvel"));
    m_fileMenu->menuAction()->setVisible(false);
    menuBar()->hide();
    statusBar()->hide();
    Notification::instance(this);
    // The on-screen keyboard belongs to this window once a field or dialog first needs it.
    Keyboard::setHost(this);

    settings->setMainWindow(this);
    if (QScreen *screen = settings->currentScreen())
        settings->setCurrentScreenDpi(screen->logicalDotsPerInch());

    createCoreObjects();
    // The files that runs which did not end left behind are held for this copy before anything
    // of this run is autosaved or remembered (the settings name the run before until then).
    m_autoSaver->claimLeftBehind();
    wireCommands();
    // Everybody else reaches the hub through its instance; it shows itself when a message comes.
    m_messageHub = MessageHubForm::instanceWithParent(this);
    m_messageHub->hide();
    // The classroom tab is there from the start; the teacher's panel behind it, with its peer and
    // the file exchange, is built when it is first needed.
    createClassroomHandle();
    updateClassroomTab();
    wireTeacherFormOnDemand();
    prepareSettings();

    settings->setMainWindowHandle(winId());
    restoreWindowedGeometry();
    m_constructing = false;
}

// The settings are written after the autosave file is forgotten, so a clean end leaves no pending
// restore behind; the documents tell the controller when their pages go, so they go while the
// controller exists.
MainWindow::~MainWindow()
{
    // The menus and panels hidden while the window goes would place the handles, which go with
    // them: nothing asks for them any more.
    if (m_modernMenu)
        disconnect(m_modernMenu, nullptr, this, nullptr);
    m_pullOutHandles.clear();
    m_classroomHandle = nullptr;
    stopPeerThreads();
    // Questions still open stay unanswered: their answers would reach a window being destroyed.
    if (m_messageHub)
        m_messageHub->close();
    delete m_messageHub;
    Settings *settings = Settings::instance();
    if (m_saveDialog)
        settings->setSaveDialogState(m_saveDialog->saveState());
    // Only this copy's own autosave file goes; one still offered back stays for the next start.
    m_autoSaver->removeAutosaveFile();
    // An orderly end closed the class: only a crash leaves it to be opened again.
    settings->setOpenClassName(QString());
    settings->setOpenClassPassword(QString());
    settings->setOpenClassTeacherName(QString());
    settings->setOpenClassTeacherId(QString());
    settings->writeSettings();

    QPointer<ViewController> controller = ViewController::instance();
    if (controller)
        controller->setPage(nullptr);
    delete m_documentManager;
    m_documentManager = nullptr;
    delete m_view;
    m_view = nullptr;
    // In desktop mode the controller is the desktop view's child and goes with it.
    delete m_desktopView;
    m_desktopView = nullptr;
    if (controller)
        delete controller.data();

    settings->removeTempFolder();
    Logger::instance()->close();
}

void MainWindow::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    resize(1300, 638);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *horizontal = new QHBoxLayout(central);
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->setSpacing(0);
    horizontal->setContentsMargins(0, 0, 0, 0);
    m_viewLayout = new QHBoxLayout;
    m_viewLayout->setObjectName(QStringLiteral("viewLayout"));
    m_viewLayout->setSpacing(5);
    m_viewLayout->setContentsMargins(0, 0, 0, 0);
    horizontal->addLayout(m_viewLayout);
    setCentralWidget(central);

    menuBar()->setObjectName(QStringLiteral("menuBar"));
    menuBar()->setGeometry(0, 0, 1300, 26);
    m_fileMenu = menuBar()->addMenu(QString());
    m_fileMenu->setObjectName(QStringLiteral("menu_File"));
    m_quitAction = m_fileMenu->addAction(QString());
    m_quitAction->setObjectName(QStringLiteral("action_Quit"));
    connect(m_quitAction, &QAction::triggered, this, &MainWindow::quitApp);
    // Two language actions that no menu shows.
    m_englishAction = new QAction(this);
    m_englishAction->setObjectName(QStringLiteral("actionEnglish"));
    m_englishAction->setCheckable(true);
    m_polishAction = new QAction(this);
    m_polishAction->setObjectName(QStringLiteral("actionPolish"));
    m_polishAction->setCheckable(true);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    retranslateForm();
}

void MainWindow::retranslateForm()
{
    m_fileMenu->setTitle(QCoreApplication::translate("MainWindow", "&File"));
    m_quitAction->setText(QCoreApplication::translate("MainWindow", "&Quit"));
    m_englishAction->setText(QCoreApplication::translate("MainWindow", "English"));
    m_polishAction->setText(QCoreApplication::translate("MainWindow", "Polish"));
}

void MainWindow::createCoreObjects()
{
    ViewController *controller = ViewController::instanceWithParent(this);
    m_documentManager = new BDocumentManager(controller, this);
    controller->setDocumentPages(m_documentManager);
    controller->setDocumentManager(m_documentManager);
    onClearDocumentCache();

    ToolSelection *tools = ToolSelection::instance();
    m_view = new GraphicsView(this, tools);
    connect(tools, &ToolSelection::menuToTop, m_view, &GraphicsView::menuOnTop);
    // The classic bar moved between the edges: the tabs and their panels stand beside it.
    connect(tools, &ToolSelection::menuToTop, this, &MainWindow::updatePullOutButtonsPos,
            Qt::QueuedConnection);
    m_view->setObjectName(QStringLiteral("view"));

    buildMenus();

    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSceneRect(INT_MIN, INT_MIN, double(UINT_MAX), double(UINT_MAX));
    controller->updateViewScale(m_view);
    controller->setMenus(m_modernMenu, classicContextMenu() ? classicContextMenu()->parentWidget() : nullptr);

    changeMode(1);
    controller->applyDefaultBackground();
    m_viewLayout->addWidget(m_view);
    // After the board, so that they are stacked over it.
    createPullOutHandles();
    setClassicMode(Settings::instance()->classicMode());

    m_autoSaver = new AutoSaver(this);
    DeviceNotificator::instance();
    // Until the menus pick a tool, the board draws with the pen.
    if (tools->currentTool() == ToolSelection::T_NONE)
        tools->setCurrentTool(ToolSelection::T_PEN_PEN);
}

void MainWindow::wireCommands()
{
    Settings *settings = Settings::instance();
    ViewController *controller = ViewController::instance();
    ToolSelection *tools = ToolSelection::instance();
    connect(settings, &Settings::modernMenuButtonsDescriptionChanged, this,
            &MainWindow::updatePullOutButtonsPos);
    connect(settings, &Settings::switchToAppMode, this, &MainWindow::showAppMode);
    // A saved document puts the system's touch keyboard away.
    connect(this, &MainWindow::documentSaved, this, []() {
        if (Keyboard *keyboard = Keyboard::existing())
            keyboard->hideKeyboard();
        else
            Platform::closeTouchKeyboard();
    });
    connect(settings, &Settings::switchToDesktopMode, this, &MainWindow::showDesktopMode);
    // The file named before a student presents is written, and the promotion follows it.
    connect(this, &MainWindow::saveToSorvelForPromotedStudent, this, &MainWindow::saveToSorvel);
    connect(settings, &Settings::switchToFullscreenMode, this, &MainWindow::showFullscreenMode);
    connect(m_view, &GraphicsView::sceneTransformChanged, this, &MainWindow::onSceneTransformChanged);
    connect(m_autoSaver, &AutoSaver::autoSaveRequest, this, &MainWindow::saveFile);
    connect(settings, &Settings::autoSaveChanged, this, &MainWindow::onAutoSaveChanged);
    connect(m_documentManager, &BDocumentManager::documentModifiedChanged, this,
            &MainWindow::onDocumentModifiedChanged);
    connect(controller, &ViewController::pressEventTriggered, this, &MainWindow::onFocusIn);
    connect(tools, &ToolSelection::showStudentPanel, this, &MainWindow::showStudentForm);
    connect(tools, &ToolSelection::requestNextPage, this, &MainWindow::nextPage);
    connect(tools, &ToolSelection::requestPreviousPage, this, &MainWindow::previousPage);
    connect(OneTouchTool::instance(), &OneTouchTool::addPageRequest, this, &MainWindow::addPage);
    connect(settings, &Settings::scaleUpdateRequest, this, &MainWindow::updatePullOutButtonsScale);
    connect(settings, &Settings::sceneZoomFactoryChanged, this, &MainWindow::onSceneZoomFactorChanged);
    connect(settings, &Settings::settings, this, &MainWindow::showSettings);
    connect(settings, &Settings::newDocument, this, &MainWindow::newDocument);
    connect(settings, &Settings::open, this, &MainWindow::openFileDialog);
    connect(this, &MainWindow::requestOpenFile, this, [this](const QString &file) { openFile(file); });
    connect(settings, &Settings::insertFile, this, &MainWindow::openFile);
    connect(settings, &Settings::save, this, &MainWindow::saveFileDialog);
    connect(settings, &Settings::quickSave, this, &MainWindow::quickSave);
    connect(settings, &Settings::pageExportAsImage, this, &MainWindow::exportPageFileDialog);
    connect(settings, &Settings::saveAsPdf, this, [this] { savePdfFileDialog(); });
    connect(settings, &Settings::printCurrent, this, &MainWindow::printFileDialog);
    connect(settings, &Settings::print, this, [this] { printFileDialog(); });
    connect(settings, &Settings::saveAsPptx, this, [this] { savePptxPresentation(); });
    connect(settings, &Settings::saveAsPicture, this, &MainWindow::savePictureFileDialog);
    connect(m_documentManager, &BDocumentManager::fileLoaded, this, &MainWindow::fileLoaded);
    connect(m_documentManager, &BDocumentManager::loadError, this, &MainWindow::fileLoadError);
    connect(m_documentManager, &BDocumentManager::loadProgress, this, &MainWindow::showLoadStep);
    connect(m_documentManager, &BDocumentManager::fileLoadCancelled, this, &MainWindow::fileLoadCancelled);
    connect(controller, &ViewController::loadDocument, this, [this](const QString &file) { openFile(file); });
}

BDocument *MainWindow::boardDocument() const
{
    return m_documentManager ? m_documentManager->boardDocument() : nullptr;
}

BDocument *MainWindow::currentDocument() const
{
    return m_documentManager ? m_documentManager->currentDocument() : nullptr;
}

QWidget *MainWindow::boardArea() const
{
    return m_view;
}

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
    if (available.isValid() && geometry().left() > available.right())
        move(available.left(), y());
}

void MainWindow::doneProcessing(int slotNumber)
{
    qDebug() << "Done processing incoming message!" << slotNumber;
    emit doneProcessingIncomingMessage();
}

// changeMode and setClassicMode run during construction; they are specified with it.

void MainWindow::changeMode(int mode)
{
    if (mode == m_mode || !m_documentManager)
        return;
    ViewController *controller = ViewController::instance();
    if (BDocument *old = currentDocument()) {
        if (m_mode != -1) {
            disconnect(old, &BDocument::previewUpdateRequest, controller, &ViewController::updatePagePreview);
            disconnect(old, &BDocument::previewsUpdateRequest, controller,
                       &ViewController::updatePagePreviews);
            disconnect(old, &BDocument::pageChanged, this, &MainWindow::updatePage);
        }
    }
    m_documentManager->setCurrentDocument(mode);
    m_mode = mode;
    BDocument *document = currentDocument();
    controller->setBoardDocument(document);
    connect(document, &BDocument::previewUpdateRequest, controller, &ViewController::updatePagePreview);
    connect(document, &BDocument::previewsUpdateRequest, controller, &ViewController::updatePagePreviews);
    connect(document, &BDocument::pageChanged, this, &MainWindow::updatePage);
    giveMenusDocument(document);
    updatePage();
    doneProcessing(7);
}

void MainWindow::setClassicMode(bool isClassic)
{
    m_classic = isClassic;
    if (isClassic && m_sessionTools)
        m_sessionTools->hideQuickPen();
    showMenuStyle(isClassic);
    if (isClassic) {
        emit ToolSelection::instance()->menuToTop(classicMenuHeight());
        showMaximizedOnScreen();
    } else if (!m_constructing) {
        if (Settings::instance()->startWindowed())
            show();
        else
            showFullScreen();
    }
    if (PullOutWidget *sessionTools = pullOutHandle(PullOutWidget::SessionTools))
        sessionTools->setVisible(!isClassic);
    doneProcessing(8);
    updatePullOutButtonsPos();
}
