// MainWindow: the board, desktop and full-screen modes, the view's zoom and transform, the page
// commands, the title's modified marker and the autosave switch.
#include "app/mainwindow/mainwindow.h"

#include "app/mainwindow/autosaver.h"
#include "app/platform/compositor.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "files/bdocumentmanager.h"
#include "menus/desktop/desktopclassicmenu.h"
#include "menus/desktop/desktopmodernmenu.h"
#include "menus/dialogs/fullscreenwidget.h"
#include "menus/modern/modernmenu.h"
#include "panels/pages/pagesdialog.h"
#include "panels/tooldialogs/onetouchtool.h"
#include "resources/bank/resourcebankdialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

void MainWindow::showDesktopMode()
{
    Settings *settings = Settings::instance();
    settings->setDesktopMode(true);
    if (sender() == settings)
        hide();
    ToolSelection *tools = ToolSelection::instance();
    m_savedToolParams = tools->currentParams();
    m_savedTool = tools->takeCurrentTool();
    m_hasSavedTool = true;
    tools->setCurrentTool(ToolSelection::T_NONE);
    changeAppMode(true);
    ViewController *controller = ViewController::instance();
    controller->reparentToolWidgets();
    controller->setDesktopInput(true);
    showDesktopMenu();
    m_desktop = true;
    // A start in desktop mode never shows the window itself: its first show is this one.
    if (m_firstShow) {
        logShownOnce();
        beginFirstShow();
    }
}

void MainWindow::showDesktopMenu()
{
    if (m_classic && m_desktopClassicMenu) {
        m_desktopClassicMenu->setDocument(currentDocument());
        m_desktopClassicMenu->showMenu();
    } else if (!m_classic && m_desktopModernMenu) {
        m_desktopModernMenu->showMenu();
    }
}

void MainWindow::showAppMode()
{
    Settings::instance()->setDesktopMode(false);
    ToolSelection *tools = ToolSelection::instance();
    if (m_hasSavedTool) {
        tools->setCurrentTool(m_savedTool);
        tools->setCurrentParams(m_savedToolParams);
    }
    if (m_fullScreen) {
        m_fullScreen = false;
        m_fullScreenWidget->removeContent();
        m_viewLayout->addWidget(m_view);
        stackPullOutHandles();
        m_fullScreenWidget->close();
    }
    if (m_desktopClassicMenu && m_desktopClassicMenu->isVisible())
        m_desktopClassicMenu->close();
    if (m_desktopModernMenu && m_desktopModernMenu->isVisible())
        m_desktopModernMenu->hideMenu();
    changeAppMode(false);
    ViewController *controller = ViewController::instance();
    controller->reparentToolWidgets();
    controller->setDesktopInput(false);
    m_desktop = false;
}

void MainWindow::changeAppMode(bool isDesktopMode)
{
    ViewController *controller = ViewController::instance();
    if (isDesktopMode) {
        createDesktopView();
        takeDesktopPicture();
        controller->setParent(m_desktopView);
        controller->updateViewScale(m_desktopView);
        changeMode(0);
        const QRect screen = Settings::instance()->currentScreenGeometry();
        m_desktopView->setGeometry(screen);
        m_desktopView->setSceneRect(0, 0, screen.width(), screen.height());
        m_desktopView->show();
        if (m_classic) {
            ensureDesktopClassicMenu(m_desktopView);
            m_desktopClassicMenu->setAutoFillBackground(false);
            m_desktopClassicMenu->showMenu();
        } else {
            if (!m_desktopModernMenu) {
                m_desktopModernMenu = new DesktopModernMenu(m_desktopView);
                connect(m_desktopModernMenu, &DesktopModernMenu::closeApplication, this, &QWidget::close);
                connect(m_desktopModernMenu, &DesktopModernMenu::hideApplicationRequest, this,
                        &MainWindow::onHideApplicationRequest);
            }
            m_desktopModernMenu->setAutoFillBackground(false);
            m_desktopModernMenu->showMenu();
        }
        moveOneTouchTo(m_desktopView);
        return;
    }
    if (m_desktopView)
        m_desktopView->hide();
    controller->setParent(this);
    controller->updateViewScale(m_view);
    changeMode(1);
    moveOneTouchTo(nullptr);
    if (m_constructing)
        return;
    if (isMaximized()) {
        showMaximized();
    } else if (isFullScreen()) {
        showFullScreen();
    } else {
        setWindowState(Qt::WindowNoState);
        fitIntoScreen();
        show();
    }
}

// The one-touch palette goes along with the window that shows the board.
void MainWindow::moveOneTouchTo(QWidget *parent)
{
    OneTouchTool *palette = OneTouchTool::instance();
    const bool wasVisible = palette->isVisible();
    palette->close();
    palette->reparent(parent);
    if (wasVisible)
        palette->showOnScreen();
}

// The column is a child of the window it floats over; made anew when that window changed.
void MainWindow::ensureDesktopClassicMenu(QWidget *parent)
{
    if (m_desktopClassicMenu && m_desktopClassicMenu->parentWidget() != parent) {
        delete m_desktopClassicMenu.data();
        m_desktopClassicMenu = nullptr;
    }
    if (!m_desktopClassicMenu) {
        m_desktopClassicMenu = new DesktopClassicMenu(parent);
        connect(m_desktopClassicMenu, &DesktopClassicMenu::closeApplication, this, &QWidget::close);
        connect(m_desktopClassicMenu, &DesktopClassicMenu::zoomInRequest, this, &MainWindow::zoomIn);
        connect(m_desktopClassicMenu, &DesktopClassicMenu::zoomOutRequest, this, &MainWindow::zoomOut);
    }
    if (m_modernMenu)
        m_desktopClassicMenu->setResourceBankSource(
            [this]() -> CustomWidget * { return m_modernMenu->resourceBankDialog(); });
}

// Closing the desktop view (a window manager's close, a quit of every window) closes the program
// as the window's own close does, with its questions; alone it would end the program unasked.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_desktopView && event->type() == QEvent::Close && !m_closingDesktopView) {
        event->ignore();
        QTimer::singleShot(0, this, [this] { close(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

DesktopClassicMenu *MainWindow::desktopClassicMenu() const
{
    return m_desktopClassicMenu;
}

// Over a compositor the view is translucent and the desktop shows through; on a bare X server a
// translucent window is black, so the view draws over a picture of the desktop instead.
void MainWindow::createDesktopView()
{
    if (m_desktopView)
        return;
    m_desktopView = new GraphicsView(nullptr, ToolSelection::instance());
    m_desktopView->setObjectName(QStringLiteral("desktopView"));
    m_desktopView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_desktopView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_desktopView->setFrameShape(QFrame::NoFrame);
    m_desktopView->setWindowTitle(windowTitle());
    m_desktopView->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                  Qt::NoDropShadowWindowHint);
    m_desktopView->installEventFilter(this);
    m_desktopTranslucent = Platform::hasCompositor();
    if (m_desktopTranslucent) {
        m_desktopView->setAttribute(Qt::WA_TranslucentBackground);
        m_desktopView->viewport()->setAutoFillBackground(false);
        return;
    }
    qDebug() << "MainWindow: no compositor runs; desktop mode draws over a picture of the desktop";
}

// Taken anew at every entry, once the main window has left the screen.
void MainWindow::takeDesktopPicture()
{
    if (m_desktopTranslucent)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (QScreen *screen = Settings::instance()->currentScreen())
        m_desktopView->setBackgroundBrush(screen->grabWindow(0));
}

// Moved to the top-left corner of the screen's available area when it does not fit there, and
// shrunk to at most that area.
void MainWindow::fitIntoScreen()
{
    QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = geometry();
    if (!available.contains(frame)) {
        frame.setSize(frame.size().boundedTo(available.size()));
        frame.moveTopLeft(available.topLeft());
        setGeometry(frame);
    }
}

// A maximize request alone leaves the window at its size where no window manager runs (a
// classroom computer that starts the program alone), and that size may be larger than the
// screen: the window takes the screen's free area first.
void MainWindow::showMaximizedOnScreen()
{
    if (QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

// The board view moves into the full-screen window with the page navigation and the classic
// tool column; leaving takes it back (showAppMode).
void MainWindow::showFullscreenMode()
{
    if (!m_fullScreenWidget) {
        m_fullScreenWidget = new FullScreenWidget(nullptr);
        m_fullScreenWidget->setWindowTitle(windowTitle());
        connect(m_fullScreenWidget, &FullScreenWidget::appModeRequest, this, &MainWindow::showAppMode);
    }
    m_fullScreen = true;
    m_viewLayout->removeWidget(m_view);
    m_fullScreenWidget->setContent(m_view);
    m_fullScreenWidget->setDocument(currentDocument());
    hide();
    ensureDesktopClassicMenu(m_fullScreenWidget);
    m_desktopClassicMenu->setAutoFillBackground(true);
    m_desktopClassicMenu->setDocument(currentDocument());
    m_desktopClassicMenu->showMenu();
    m_fullScreenWidget->fitToScreen();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
    } else if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        showDesktopMode();
    }
}

// ---- view scale and zoom

void MainWindow::setViewScale(double viewScale)
{
    m_view->setZoom(viewScale, false);
}

// The view that shows the board now: the desktop view in desktop mode.
GraphicsView *MainWindow::activeView() const
{
    return m_desktop && m_desktopView ? m_desktopView : m_view;
}

void MainWindow::zoomIn()
{
    activeView()->setZoom(0.1, true);
}

void MainWindow::zoomOut()
{
    activeView()->setZoom(-0.1, true);
}

void MainWindow::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() != Qt::ControlModifier) {
        QMainWindow::wheelEvent(event);
        return;
    }
    const QPoint degrees = event->angleDelta() / 8;
    if (degrees.x() != 0 || degrees.y() != 0)
        m_view->setZoom(degrees.y() > 0 ? 0.1 : -0.1, true);
    event->accept();
}

void MainWindow::resetPageTransform()
{
    m_view->resetView();
    ViewController::instance()->showWholePeerBoard();
}

void MainWindow::onSceneTransformChanged()
{
    BDocument *document = currentDocument();
    BPage *page = document ? document->currentPage() : nullptr;
    if (!page)
        return;
    page->setViewTransform(m_view->transform());
    page->setViewPosition(
        QPoint(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value()));
}

void MainWindow::onSceneZoomFactorChanged(double newZoom)
{
    const double zoom = qBound(m_view->minZoom(), newZoom, m_view->maxZoom());
    const QTransform transform = QTransform::fromScale(zoom, zoom);
    for (BDocument *document : {m_documentManager->desktopDocument(), m_documentManager->boardDocument()}) {
        for (BPage *page : document->pages())
            page->setViewTransform(transform);
    }
    updatePage();
    ViewController::instance()->updatePagesList();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    relayoutMenus();
    if (!m_constructing)
        ViewController::instance()->onResize();
    updatePullOutButtonsPos();
    placeViewingExit();
    if (!m_constructing)
        ViewController::instance()->updatePagesList();
}

// ---- pages

void MainWindow::previousPage()
{
    if (BDocument *document = currentDocument())
        document->previousPage();
}

void MainWindow::nextPage()
{
    if (BDocument *document = currentDocument())
        document->nextPage();
}

void MainWindow::addPage()
{
    BDocument *document = currentDocument();
    if (!document)
        return;
    const BPage *current = document->currentPage();
    const QString group = current ? current->pageGroup() : QStringLiteral("Default");
    BPage *page = nullptr;
    {
        // The turn to the new page belongs to this step: one undo step, and one update that
        // tells the class of the page.
        const PagesDialogQuietStep quiet(document);
        page = document->addPage(QString(), group);
    }
    if (!page)
        return;
    auto *command = new BPageUndo(tr("Adding a new page"));
    if (!document->pushUndo(command)) {
        delete command;
        return;
    }
    command->setDocument(document);
    command->setPageCreation(page);
    emit documentUpdate(command->redoProperties(), false);
}

void MainWindow::updatePage()
{
    BDocument *document = currentDocument();
    if (!document)
        return;
    BPage *page = document->currentPage();
    ViewController::instance()->setPage(page);
    if (page && !m_desktop)
        m_view->restoreViewState(page->viewTransform(), page->viewPosition());
    if (isClassicMenuVisible())
        emit ToolSelection::instance()->menuToTop(classicMenuHeight());
}

// ---- title and autosave

void MainWindow::onDocumentModifiedChanged(bool modified)
{
    QString title = windowTitle();
    if (modified && !title.endsWith(QLatin1Char('*')))
        title.append(QLatin1Char('*'));
    else if (!modified && title.endsWith(QLatin1Char('*')))
        title.chop(1);
    setWindowTitle(title);
}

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
