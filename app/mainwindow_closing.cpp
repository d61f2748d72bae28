// MainWindow: closing the window and quitting the program.
#include "app/mainwindow.h"

#include "app/notification.h"
#include "app/settings.h"
#include "board/graphicsview.h"

#include <QCloseEvent>
#include <QDebug>

void MainWindow::closeEvent(QCloseEvent *event)
{
    qDebug() << "MainWindow::closeEvent";
    Settings *settings = Settings::instance();
    // A full-screen or classic-mode window leaves the stored geometry alone, so the last normal
    // size and position remain for the next start.
    if (!isFullScreen() && !settings->classicMode()) {
        qDebug() << "Closing app, saving geometry";
        settings->setMainWindowGeometry(saveGeometry());
    }
    if (m_desktop && m_desktopView)
        m_desktopView->close();
    Notification::instance()->disable();
    Notification::instance()->removeAll();
    event->accept();
}

void MainWindow::quitApp()
{
    qDebug() << "MainWindow::quitApp";
    // Goes through close() so that closeEvent() still saves the geometry and shuts the desktop
    // view.
    close();
}
