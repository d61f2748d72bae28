// MainWindow: building the menus and the little the window asks of them. The window knows the
// menus only through these functions, so that the menu styles can grow without touching the rest
// of the window.
#include "app/mainwindow.h"

#include "app/settings.h"
#include "board/toolselection.h"
#include "board/viewcontroller.h"
#include "menus/modern/modernmenu.h"

#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace {
const char *const kWasVisible = "wasVisbile";
}

// Creates the modern menu over the board (construction, after the board view) and connects it;
// the classic style has no menu of its own yet.
void MainWindow::buildMenus()
{
    Settings *settings = Settings::instance();
    const auto position = ModernMenuPos(qBound(0, settings->modernMenuPos(), 3));
    m_modernMenu = new ModernMenu(centralWidget(), 0, position, ToolSelection::instance());
    connect(m_modernMenu, &ModernMenu::zoomInRequest, this, &MainWindow::zoomIn);
    connect(m_modernMenu, &ModernMenu::zoomOutRequest, this, &MainWindow::zoomOut);
    connect(m_modernMenu, &ModernMenu::resetPageTransform, this, &MainWindow::resetPageTransform);
    connect(m_modernMenu, &ModernMenu::updatePullOutButtonsPosRequest, this,
            &MainWindow::updatePullOutButtonsPos);
    m_modernMenu->setVisible(!settings->classicMode());
    // The selection menu keeps clear of a docked menu's open panel; the side panels' width is
    // not reported yet.
    ViewController::instance()->setMenuPanelExtents(
        [this] { return isModernMenuVisible() ? modernMenuPanelHeight() : 0; }, [] { return 0; });
}

void MainWindow::giveMenusDocument(BDocument *document)
{
    if (m_modernMenu)
        m_modernMenu->setDocument(document);
}

// Shows one style and hides the other.
void MainWindow::showMenuStyle(bool classic)
{
    ViewController *controller = ViewController::instance();
    controller->setClassicMode(classic);
    controller->setSelectionMenuWidget(classic ? nullptr : m_modernMenu);
    if (!m_modernMenu)
        return;
    m_modernMenu->setVisible(!classic);
    if (!classic) {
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
    return 0;
}

bool MainWindow::isClassicMenuVisible() const
{
    return false;
}

// The classic menu's child "Context Menu", which the board controller shows for a selection.
QWidget *MainWindow::classicContextMenu() const
{
    return nullptr;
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
}

// The modern menu's buttons are locked and the classic menu's items disconnected, or the reverse.
void MainWindow::lockMenus(bool locked)
{
    if (m_modernMenu)
        m_modernMenu->setUiLocked(locked);
}

// Hiding keeps each menu's visibility in its "wasVisbile" property; showing brings back the ones
// that were visible.
void MainWindow::setMenusHidden(bool hidden)
{
    if (!m_modernMenu)
        return;
    if (hidden) {
        m_modernMenu->setProperty(kWasVisible, m_modernMenu->isVisible());
        m_modernMenu->hide();
    } else if (m_modernMenu->property(kWasVisible).toBool()) {
        m_modernMenu->show();
        m_modernMenu->raise();
    }
}
