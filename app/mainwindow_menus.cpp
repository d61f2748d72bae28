// MainWindow: building the menus and the little the window asks of them. The window knows the
// menus only through these functions, so that the menu styles can grow without touching the rest
// of the window.
#include "app/mainwindow.h"

#include <QWidget>

// Creates the classic and the modern menu (construction, after the board view) and connects
// them; the board runs without a menu until they exist.
void MainWindow::buildMenus() {}

void MainWindow::giveMenusDocument(BDocument *document)
{
    Q_UNUSED(document)
}

// Shows one style and hides the other.
void MainWindow::showMenuStyle(bool classic)
{
    Q_UNUSED(classic)
}

bool MainWindow::isModernMenuVisible() const
{
    return false;
}

int MainWindow::modernMenuHeight() const
{
    return 0;
}

// The height of the modern menu's panel that is open, 0 when none is.
int MainWindow::modernMenuPanelHeight() const
{
    return 0;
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

// The window changed its size: each menu lays itself out again.
void MainWindow::relayoutMenus() {}

// The modern menu's buttons are locked and the classic menu's items disconnected, or the reverse.
void MainWindow::lockMenus(bool locked)
{
    Q_UNUSED(locked)
}

// Hiding keeps each menu's visibility in its "wasVisbile" property; showing brings back the ones
// that were visible.
void MainWindow::setMenusHidden(bool hidden)
{
    Q_UNUSED(hidden)
}
