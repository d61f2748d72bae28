// MainWindow: the board, desktop and full-screen modes, the view's zoom and transform, the page
// commands, the pull-out handles, the title's modified marker and the autosave switch.
#include "app/mainwindow.h"

#include "app/autosaver.h"
#include "app/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "files/bdocumentmanager.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

// Enters desktop mode: the setting is written first, then the board's tool is put aside, and only
// then does changeAppMode swap the views. showAppMode undoes these steps.
void MainWindow::showDesktopMode()
{
    Settings *settings = Settings::instance();
    settings->setDesktopMode(true);
    // sender() is the settings object only when its signal led here. On a direct call, such as the
    // one from changeEvent for a minimized window, the window is not hidden.
    if (sender() == settings)
        hide();
    ToolSelection *tools = ToolSelection::instance();
    // The parameters are read while the board's tool is still the current one, so they belong to
    // the tool that the next line takes away.
    m_savedToolParams = tools->currentParams();
    m_savedTool = tools->takeCurrentTool();
    m_hasSavedTool = true;
    tools->setCurrentTool(ToolSelection::T_NONE);
    changeAppMode(true);
    m_desktop = true;
}

// Returns to the board. If desktop mode was never entered, there is no saved tool and the current
// one stays in use.
void MainWindow::showAppMode()
{
    Settings::instance()->setDesktopMode(false);
    ToolSelection *tools = ToolSelection::instance();
    if (m_hasSavedTool) {
        tools->setCurrentTool(m_savedTool);
        tools->setCurrentParams(m_savedToolParams);
    }
    // The full-screen flag means the view may sit outside its layout, so it is put back before
    // changeAppMode shows the window.
    if (m_fullScreen) {
        m_fullScreen = false;
        m_viewLayout->addWidget(m_view);
    }
    changeAppMode(false);
    m_desktop = false;
}

// Hands the one view controller over to the desktop view or to the board view and shows the
// matching window. Both callers set m_desktop after this returns, so code that runs during the
// switch still sees the old mode.
void MainWindow::changeAppMode(bool isDesktopMode)
{
    ViewController *controller = ViewController::instance();
    if (isDesktopMode) {
        createDesktopView();
        controller->setParent(m_desktopView);
        controller->updateViewScale(m_desktopView);
        changeMode(0);
        const QRect screen = Settings::instance()->currentScreenGeometry();
        m_desktopView->setGeometry(screen);
        // The scene starts at 0,0 whatever the screen's own offset. On a second screen that begins
        // at x = 1920 the window is placed at 1920, while its scene still counts from 0.
        m_desktopView->setSceneRect(0, 0, screen.width(), screen.height());
        m_desktopView->show();
        return;
    }
    if (m_desktopView)
        m_desktopView->hide();
    controller->setParent(this);
    controller->updateViewScale(m_view);
    changeMode(1);
    // The branches below would show the window, which must not happen before its constructor has
    // finished.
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

// Builds the desktop view on first use and keeps it: changeAppMode merely hides it, so later
// switches reuse the same view and its shortcut.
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
    // The desktop shows through only if the window is translucent and its viewport paints no
    // background. On Windows the translucency also needs the frameless flag set below.
    m_desktopView->setAttribute(Qt::WA_TranslucentBackground);
    m_desktopView->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                  Qt::NoDropShadowWindowHint);
    m_desktopView->viewport()->setAutoFillBackground(false);
    // Until the desktop menus exist, Escape is the way back to the board.
    auto *back = new QShortcut(QKeySequence(Qt::Key_Escape), m_desktopView);
    back->setContext(Qt::WindowShortcut);
    connect(back, &QShortcut::activated, Settings::instance(), &Settings::appMode);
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
    // With 1920x1040 available, a window of 2200x900 at 100,50 becomes 1920x900 in the top-left
    // corner. One that already fits keeps its place and size.
    if (!available.contains(frame)) {
        frame.setSize(frame.size().boundedTo(available.size()));
        frame.moveTopLeft(available.topLeft());
        setGeometry(frame);
    }
}

void MainWindow::showFullscreenMode()
{
    // The full-screen navigation window comes with the menus; until then the board stays as it is.
    qDebug() << "MainWindow: full-screen mode is not available yet.";
}

// Minimizing the board window counts as a request for desktop mode. The base class sees the event
// first.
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

void MainWindow::zoomIn()
{
    m_view->setZoom(0.1, true);
}

void MainWindow::zoomOut()
{
    m_view->setZoom(-0.1, true);
}

void MainWindow::wheelEvent(QWheelEvent *event)
{
    // The modifiers must be exactly Ctrl. Ctrl+Shift, for example, goes to the base class like a
    // plain wheel turn.
    if (event->modifiers() != Qt::ControlModifier) {
        QMainWindow::wheelEvent(event);
        return;
    }
    // Qt reports wheel movement in eighths of a degree, so a usual notch of 120 gives 15. A tiny
    // delta such as 3 rounds to 0 and does not zoom. The step stays 0.1 however far the wheel
    // turned.
    const QPoint degrees = event->angleDelta() / 8;
    if (degrees.x() != 0 || degrees.y() != 0)
        m_view->setZoom(degrees.y() > 0 ? 0.1 : -0.1, true);
    event->accept();
}

void MainWindow::resetPageTransform()
{
    m_view->resetView();
}

// Stores the view's transform and scroll position in the current page. updatePage reads them back,
// which is how each page returns to the place where the user left it.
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

// Gives all pages of both documents the same zoom, kept within the view's limits. The new
// transform holds nothing but the scale and replaces what a page had stored, while its stored
// scroll position stays.
void MainWindow::onSceneZoomFactorChanged(double newZoom)
{
    const double zoom = qBound(m_view->minZoom(), newZoom, m_view->maxZoom());
    const QTransform transform = QTransform::fromScale(zoom, zoom);
    for (BDocument *document : {m_documentManager->desktopDocument(), m_documentManager->boardDocument()}) {
        for (BPage *page : document->pages())
            page->setViewTransform(transform);
    }
    // The pages were changed, not the view, so the current page has to be restored for the new
    // zoom to appear.
    updatePage();
    ViewController::instance()->updatePagesList();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    relayoutMenus();
    updatePullOutButtonsPos();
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

// The new page joins the current page's group, or "Default" when there is no current page, and is
// recorded as one undo step.
void MainWindow::addPage()
{
    BDocument *document = currentDocument();
    if (!document)
        return;
    const BPage *current = document->currentPage();
    const QString group = current ? current->pageGroup() : QStringLiteral("Default");
    BPage *page = document->addPage(QString(), group);
    if (!page)
        return;
    auto *command = new BPageUndo(tr("Adding a new page"));
    // A refused command still belongs to this function and is deleted here; the page itself stays.
    // An accepted one is filled in only afterwards, and must not be deleted here.
    if (!document->pushUndo(command)) {
        delete command;
        return;
    }
    command->setDocument(document);
    command->setPageCreation(page);
}

// Shows the document's current page. The controller is told even when there is none, so it does
// not go on with the previous page.
void MainWindow::updatePage()
{
    BDocument *document = currentDocument();
    if (!document)
        return;
    BPage *page = document->currentPage();
    ViewController::instance()->setPage(page);
    // In desktop mode the board view is hidden and keeps its state; the page's stored transform
    // and position are meant for the board.
    if (page && !m_desktop)
        m_view->restoreViewState(page->viewTransform(), page->viewPosition());
    if (isClassicMenuVisible())
        emit ToolSelection::instance()->menuToTop(classicMenuHeight());
}

// ---- locking and the pull-out handles (the handles come with the panels they pull out)

void MainWindow::disableConnections()
{
    lockMenus(true);
}

void MainWindow::enableConnections()
{
    lockMenus(false);
}

void MainWindow::updatePullOutButtonsPos() {}

void MainWindow::updatePullOutButtonsScale() {}

void MainWindow::toggleMenuVisibility(bool visible)
{
    setMenusHidden(!visible);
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

// Switching autosave off also removes the autosave file. Switching it on while the timer runs
// restarts the timer instead of starting it a second time.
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
