// MainWindow: building the menus and the little the window asks of them. The window knows the
// menus only through these functions, so that the menu styles can grow without touching the rest
// of the window.
#include "app/mainwindow/mainwindow.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "classroom/student.h"
#include "classroom/teacher.h"
#include "document/toolselection.h"
#include "menus/classic/classicmenu.h"
#include "menus/modern/modernmenu.h"
#include "panels/pages/pagesdialog.h"
#include "resources/bank/resourcebankdialog.h"
#include "settingsui/sessiontoolsdialog.h"

#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace {
const char *const kWasVisible = "wasVisbile";
}

// Creates the menu style that shows over the board (construction, after the board view) and
// connects it; the setting classicMode tells which one. The classic bar is built the first time
// it is asked for.
void MainWindow::buildMenus()
{
    Settings *settings = Settings::instance();
    const auto position = ModernMenuPos(qBound(0, settings->modernMenuPos(), 3));
    m_modernMenu = new ModernMenu(centralWidget(), 0, position, ToolSelection::instance());
    m_sessionTools = new SessionToolsDialog(centralWidget());
    m_modernMenu->setSessionToolsDialog(m_sessionTools);
    connect(m_modernMenu, &ModernMenu::zoomInRequest, this, &MainWindow::zoomIn);
    connect(m_modernMenu, &ModernMenu::zoomOutRequest, this, &MainWindow::zoomOut);
    connect(m_modernMenu, &ModernMenu::resetPageTransform, this, &MainWindow::resetPageTransform);
    connect(m_modernMenu, &ModernMenu::updatePullOutButtonsPosRequest, this,
            &MainWindow::updatePullOutButtonsPos);
    // The page sorter's page changes (add, move, remove, duplicate; also from the classic bar,
    // which shares it) reach the class as the window's own.
    connect(m_modernMenu->pagesDialog(), &PagesDialog::documentUpdate, this, &MainWindow::documentUpdate);
    m_modernMenu->setVisible(!settings->classicMode());
    // The selection menu keeps clear of a docked menu's open panel; the side panels' width is
    // not reported yet.
    ViewController::instance()->setMenuPanelExtents(
        [this] { return isModernMenuVisible() ? modernMenuPanelHeight() : 0; }, [] { return 0; });
    if (settings->classicMode())
        classicMenu();
}

// The classic bar, built on first use with everything a bar built at the start would have been
// given since: the document's undo state, the class's screen-share indicator, a lock.
ClassicMenu *MainWindow::classicMenu()
{
    if (m_classicMenu)
        return m_classicMenu;
    m_classicMenu = new ClassicMenu(this);
    m_classicMenu->setSessionToolsDialog(m_sessionTools);
    m_classicMenu->setResourceBankSource(
        [this]() -> CustomWidget * { return m_modernMenu->resourceBankDialog(); });
    m_classicMenu->setPagesDialog(m_modernMenu->pagesDialog());
    // The window's own documentUpdate reaches the classroom peers with queued connections.
    connect(m_classicMenu, &ClassicMenu::documentUpdate, this, &MainWindow::documentUpdate);
    connect(m_classicMenu, &ClassicMenu::zoomInRequest, this, &MainWindow::zoomIn);
    connect(m_classicMenu, &ClassicMenu::zoomOutRequest, this, &MainWindow::zoomOut);
    connect(m_classicMenu, &ClassicMenu::resetPageTransform, this, &MainWindow::resetPageTransform);
    ViewController *controller = ViewController::instance();
    if (controller->metaObject()->indexOfSignal("setScreenShare(bool)") >= 0)
        connect(controller, SIGNAL(setScreenShare(bool)), m_classicMenu, SLOT(setScreenShare(bool)));
    m_classicMenu->setVisible(Settings::instance()->classicMode());
    controller->setMenus(m_modernMenu, classicContextMenu() ? classicContextMenu()->parentWidget() : nullptr);
    if (m_teacher || m_student)
        controller->setClassroomMenus(m_modernMenu, m_classicMenu);
    if (controller->isScreenShareOffered())
        m_classicMenu->showScreenShareIcon();
    if (controller->isScreenShareRunning())
        m_classicMenu->setScreenShare(true);
    m_classicMenu->setUndoStack(currentDocument());
    m_classicMenu->highlightCurrentTool();
    if (m_menusLocked)
        m_classicMenu->setUiLocked(true);
    return m_classicMenu;
}

void MainWindow::giveMenusDocument(BDocument *document)
{
    if (m_modernMenu)
        m_modernMenu->setDocument(document);
    if (m_classicMenu)
        m_classicMenu->setUndoStack(document);
}

// Shows one style and hides the other.
void MainWindow::showMenuStyle(bool classic)
{
    // The board's object menu follows the style: the classic context menu on a right click, or
    // the selection menu beside the frame.
    ViewController *controller = ViewController::instance();
    Settings::instance()->setClassicMode(classic);
    controller->setClassicMode(classic);
    controller->setSelectionMenuWidget(classic ? nullptr : m_modernMenu);
    if (!m_modernMenu)
        return;
    if (classic) {
        ClassicMenu *bar = classicMenu();
        if (CustomWidget *sessionTools = m_sessionTools)
            sessionTools->hide();
        m_modernMenu->hide();
        bar->show();
        bar->updateMenu();
        bar->raise();
    } else {
        if (m_classicMenu)
            m_classicMenu->hide();
        m_modernMenu->show();
        m_modernMenu->updateMenu();
        m_modernMenu->raise();
    }
}

bool MainWindow::isModernMenuVisible() const
{
    return m_modernMenu && m_modernMenu->isVisible();
}

int MainWindow::modernMenuHeight() const
{
    return m_modernMenu ? m_modernMenu->height() : 0;
}

// The height of the modern menu's panel that is open, 0 when none is.
int MainWindow::modernMenuPanelHeight() const
{
    return m_modernMenu ? m_modernMenu->openedPanelHeight() : 0;
}

int MainWindow::classicMenuHeight() const
{
    return m_classicMenu ? m_classicMenu->height() : 0;
}

bool MainWindow::isClassicMenuVisible() const
{
    return m_classicMenu && m_classicMenu->isVisible();
}

// The classic menu's child "Context Menu", which the board controller shows for a selection.
QWidget *MainWindow::classicContextMenu() const
{
    return m_classicMenu ? m_classicMenu->contextMenuItem() : nullptr;
}

// The window changed its size: each menu lays itself out again, over the central widget as the
// window's layout has just sized it.
void MainWindow::relayoutMenus()
{
    if (!m_modernMenu)
        return;
    if (QLayout *windowLayout = layout())
        windowLayout->activate();
    m_modernMenu->updateMenu();
    if (m_classicMenu)
        m_classicMenu->updateMenu();
}

// The modern menu's buttons are locked and the classic menu's items disconnected, or the reverse.
void MainWindow::lockMenus(bool locked)
{
    m_menusLocked = locked;
    if (m_modernMenu)
        m_modernMenu->setUiLocked(locked);
    if (m_classicMenu)
        m_classicMenu->setUiLocked(locked);
}

// Hiding keeps each menu's visibility in its "wasVisbile" property; showing brings back the ones
// that were visible.
void MainWindow::setMenusHidden(bool hidden)
{
    for (QWidget *menu : {static_cast<QWidget *>(m_modernMenu), static_cast<QWidget *>(m_classicMenu)}) {
        if (!menu)
            continue;
        if (hidden) {
            menu->setProperty(kWasVisible, menu->isVisible());
            menu->hide();
        } else if (menu->property(kWasVisible).toBool()) {
            menu->show();
            menu->raise();
        }
    }
}
