#include "app/mainwindow.h"

#include "app/logger.h"
#include "app/screendetection.h"
#include "app/settings.h"
#include "board/graphicsview.h"
#include "board/toolselection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"

#include <QAction>
#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextCodec>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    m_startTimer.start();
    setObjectName(QStringLiteral("mainWindow"));
    buildForm();
    buildBoard();
    setFocusPolicy(Qt::StrongFocus);

    Settings *settings = Settings::instance();
    m_titleBase = QStringLiteral("Lumora Teacher (") + settings->appVersion() + QLatin1Char(')');
    setWindowTitle(m_titleBase + QStringLiteral(" - Untitled.sorvel"));
    menuBar()->hide();
    statusBar()->hide();

    settings->setMainWindow(this);
    if (QScreen *screen = settings->currentScreen())
        settings->setCurrentScreenDpi(screen->logicalDotsPerInch());

    connect(settings, &Settings::switchToAppMode, this, &MainWindow::showAppMode);
    connect(settings, &Settings::switchToDesktopMode, this, &MainWindow::showDesktopMode);
    connect(settings, &Settings::switchToFullscreenMode, this, &MainWindow::showFullscreenMode);

    settings->setMainWindowHandle(winId());
    restoreWindowedGeometry();
}

MainWindow::~MainWindow()
{
    // The document tells the controller when its pages go, so it goes while the controller exists.
    delete m_boardDocument;
    m_boardDocument = nullptr;
    Settings *settings = Settings::instance();
    settings->writeSettings();
    settings->removeTempFolder();
    Logger::instance()->close();
}

void MainWindow::buildForm()
{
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
    m_quitAction = file->addAction(tr("&Quit"));
    m_quitAction->setObjectName(QStringLiteral("action_Quit"));
    connect(m_quitAction, &QAction::triggered, this, &MainWindow::quitApp);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
}

// The controller first, then the board document (held here until the document manager holds it)
// and the view that shows its current page.
void MainWindow::buildBoard()
{
    m_controller = ViewController::instanceWithParent(this);
    m_boardDocument = new BDocument(BDocument::Board, m_controller, this);
    ToolSelection *tools = ToolSelection::instance();
    m_view = new GraphicsView(m_boardArea, tools);
    m_view->setObjectName(QStringLiteral("view"));
    auto *layout = new QHBoxLayout(m_boardArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_controller->setBoardDocument(m_boardDocument);
    m_controller->updateViewScale(m_view);
    m_controller->setPage(m_boardDocument->currentPage());
    m_controller->applyDefaultBackground();
    connect(tools, &ToolSelection::menuToTop, m_view, &GraphicsView::menuOnTop);
    // Until the menus pick a tool, the board draws with the pen.
    if (tools->currentTool() == ToolSelection::T_NONE)
        tools->setCurrentTool(ToolSelection::T_PEN_PEN);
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

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        onFirstShow();
    }
}

void MainWindow::onFirstShow()
{
    if (m_startTimer.isValid()) {
        const qint64 ms = m_startTimer.elapsed();
        qDebug() << "Application shown in ms:" << ms << "sec:" << ms / 1000;
        m_startTimer.invalidate();
    }
    // The message hub shows these once it exists; until then they stay in the log.
    QStringList &messages = Settings::instance()->startupMessages();
    while (!messages.isEmpty())
        qDebug().noquote() << "MainWindow: start-up message:" << messages.takeFirst();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    Settings *settings = Settings::instance();
    if (!isFullScreen() && !settings->classicMode())
        settings->setMainWindowGeometry(saveGeometry());
    event->accept();
}

void MainWindow::showDesktopMode()
{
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
    close();
}
