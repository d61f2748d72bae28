// MainWindow: what the window asks of the classroom peers in their threads (in a class, a class
// open, their names kept at exit) and the viewing mode of the viewer remote control.
#include "app/mainwindow/mainwindow.h"

#include "app/mainwindow/viewer/zavocontroller.h"
#include "app/settings/settings.h"
#include "classroom/askpeer.h"
#include "classroom/student.h"
#include "classroom/teacher.h"

#include <QDebug>
#include <QPushButton>
#include <QShortcut>

bool MainWindow::isStudentInClass() const
{
    return PeerQuestion::ask(
        m_student.data(), [](Student *peer) { return peer->isInClass(); }, false);
}

bool MainWindow::isClassOpen() const
{
    return PeerQuestion::ask(
        m_teacher.data(), [](Teacher *peer) { return peer->isClassOpen(); }, false);
}

// The names the user gave the peers are the names of the next run's peers.
void MainWindow::storePeerNames()
{
    Settings *settings = Settings::instance();
    if (m_student)
        settings->setDefaultStudentName(PeerQuestion::ask(
            m_student.data(), [](Student *peer) { return peer->name(); }, settings->defaultStudentName()));
    if (m_teacher)
        settings->setDefaultTeacherName(PeerQuestion::ask(
            m_teacher.data(), [](Teacher *peer) { return peer->name(); }, settings->defaultTeacherName()));
}

bool MainWindow::startViewingMode(bool setNewDocument)
{
    qDebug() << "Starting viewing mode.";
    if (m_student && isStudentInClass()) {
        qDebug() << "Unabel to start viewer, Student in class, leve class.";
        return false;
    }
    if (m_desktop)
        showAppMode();
    toggleMenuVisibility(false);
    // A modified board is asked about before it is replaced.
    if (setNewDocument)
        newDocument();
    onBlockPaintingUiChanged(true);
    showViewingExit(true);
    return true;
}

void MainWindow::stopViewingMode(bool setNewDocument)
{
    qDebug() << "Stoping viewing mode.";
    toggleMenuVisibility(true);
    // A modified board is asked about before it is replaced.
    if (setNewDocument)
        newDocument();
    onBlockPaintingUiChanged(false);
    showViewingExit(false);
}

// With the menus hidden the teacher still has a way back of their own: a button on the board
// and the Escape key.
void MainWindow::showViewingExit(bool shown)
{
    m_viewing = shown;
    if (!m_viewingExit) {
        m_viewingExit = new QPushButton(tr("Leave viewing mode (Esc)"), this);
        m_viewingExit->setObjectName(QStringLiteral("leaveViewingMode"));
        m_viewingExit->setFocusPolicy(Qt::NoFocus);
        m_viewingExit->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: rgba(38, 41, 47, 200); color: rgb(255, 255, 255); "
            "border: 1px solid rgb(2, 180, 254); padding: 6px 14px; }"
            "QPushButton:pressed { background-color: rgb(2, 180, 254); }"));
        connect(m_viewingExit, &QPushButton::clicked, this, &MainWindow::leaveViewingMode);
        m_viewingExitKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_viewingExitKey->setContext(Qt::WindowShortcut);
        connect(m_viewingExitKey, &QShortcut::activated, this, &MainWindow::leaveViewingMode);
    }
    m_viewingExitKey->setEnabled(shown);
    m_viewingExit->setVisible(shown);
    if (shown)
        placeViewingExit();
}

void MainWindow::placeViewingExit()
{
    if (!m_viewingExit || !m_viewingExit->isVisible())
        return;
    m_viewingExit->adjustSize();
    m_viewingExit->move(width() - m_viewingExit->width() - 12, 12);
    m_viewingExit->raise();
}

void MainWindow::leaveViewingMode()
{
    if (!m_viewing)
        return;
    qDebug() << "Viewing mode left by the teacher.";
    // The remote control's timed pages stop with it and it knows the mode has ended; the lesson
    // shown stays on the board.
    if (ZavoController *controller = ZavoController::existing())
        controller->stopViewing(false);
    else
        stopViewingMode(false);
}
