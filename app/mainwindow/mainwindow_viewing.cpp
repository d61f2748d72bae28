// MainWindow: what the window asks of the classroom peers in their threads (in a class, a class
// open, their names kept at exit) and the viewing mode of the viewer remote control.
#include "app/mainwindow/mainwindow.h"

#include "app/settings/settings.h"
#include "classroom/askpeer.h"
#include "classroom/student.h"
#include "classroom/teacher.h"

#include <QDebug>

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
}
