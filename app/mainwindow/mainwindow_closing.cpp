// MainWindow: closing the window and quitting the program. Closing is a chain of questions whose
// answers arrive later as slot calls; once nothing stops it the window accepts the close.
#include "app/mainwindow/mainwindow.h"

#include "app/mainwindow/autosaver.h"
#include "app/messages/messagehubform.h"
#include "app/messages/notification.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/splitscreencontroller.h"
#include "board/viewcontroller.h"
#include "classroom/panels/studentform.h"
#include "classroom/panels/teacherform.h"
#include "classroom/student.h"
#include "classroom/teacher.h"
#include "files/bdocumentmanager.h"
#include "widgets/keyboard/keyboard.h"

#include <QCloseEvent>
#include <QDebug>
#include <QTimer>

void MainWindow::closeEvent(QCloseEvent *event)
{
    qDebug() << "MainWindow::closeEvent";
    // A changed half of the split screen is asked about first; the close comes again after.
    SplitScreenController *split = ViewController::instance()->splitScreen();
    if (split && split->holdsUnsavedWork()) {
        event->ignore();
        split->leave([this] { close(); });
        return;
    }
    if (lumoraAboutToClose()) {
        event->ignore();
        return;
    }
    if (m_documentManager->isModified()) {
        event->ignore();
        continueCloseEvent();
        return;
    }
    storeGeometry();
    if (m_desktop && m_desktopView) {
        m_closingDesktopView = true;
        m_desktopView->close();
        m_closingDesktopView = false;
    }
    // A message still shown would keep the program running without its window.
    if (m_messageHub)
        m_messageHub->close();
    if (Keyboard *keyboard = Keyboard::existing())
        keyboard->closeWidget();
    Notification::instance()->disable();
    Notification::instance()->removeAll();
    ViewController::instance()->deleteSplitScreen();
    // The work was saved or discarded: nothing may be autosaved and offered back any more.
    m_autoSaver->stopTimer();
    event->accept();
}

void MainWindow::storeGeometry()
{
    Settings *settings = Settings::instance();
    if (isFullScreen() || settings->classicMode())
        return;
    qDebug() << "Closing app, saving geometry";
    settings->setMainWindowGeometry(saveGeometry());
}

// A class that is open or joined is asked about first; a student's class wins over a teacher's.
bool MainWindow::lumoraAboutToClose()
{
    qDebug() << "MainWindow::lumoraAboutToClose";
    if (m_teacherForm)
        m_teacherForm->hide();
    if (m_studentForm)
        m_studentForm->hide();
    QString question;
    if (m_teacher && isClassOpen())
        question = tr("Class is open. Do you want to close it?");
    if (m_student && isStudentInClass())
        question = tr("You are in a class. Do you want to leave this class?");
    if (question.isEmpty())
        return false;
    UserMessage::ask(question, this, SLOT(continueLumoraCloseEvent(bool)), true);
    return true;
}

void MainWindow::continueLumoraCloseEvent(bool result)
{
    qDebug() << "MainWindow::continueLumoraCloseEvent";
    if (!result)
        return;
    if (m_teacher || m_student)
        emit closeRequest();
    continueCloseEvent();
}

void MainWindow::continueCloseEvent()
{
    qDebug() << "MainWindow::continueCloseEvent";
    if (m_documentManager->isModified()) {
        UserMessage::ask(tr("The document has been modified. Do you want to save your changes?"),
                         QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel, this,
                         SLOT(finishCloseEvent(QDialogButtonBox::ButtonRole)), true);
        return;
    }
    m_quitAfterSave = true;
    m_documentManager->setModified(false);
    quitApp();
}

void MainWindow::finishCloseEvent(QDialogButtonBox::ButtonRole result)
{
    qDebug() << "MainWindow::finishCloseEvent";
    if (result == QDialogButtonBox::AcceptRole) {
        m_quitAfterSave = true;
        QTimer::singleShot(100, this, &MainWindow::saveForClosing);
    } else if (result == QDialogButtonBox::DestructiveRole) {
        m_quitAfterSave = true;
        m_documentManager->setModified(false);
        quitApp();
    }
}

// "Save" at closing saves the document itself: after an export the last target is a PDF, the
// pictures or a presentation, which would leave the document unsaved; it then goes to the file
// it belongs to, or to the save dialog when it has none.
void MainWindow::saveForClosing()
{
    Settings *settings = Settings::instance();
    const QMap<QString, QString> target = settings->currentDocumentValues();
    if (target.value(QStringLiteral("fileExtension")).isEmpty()) {
        quickSave();
        return;
    }
    const QString own = settings->autoSaveLastFilePath();
    if (!own.isEmpty() && m_documentManager->formatForFileName(own) != BDocumentManager::NotSupported) {
        saveFile(own, m_documentManager->documentPassword(), false);
        return;
    }
    saveFileDialog();
}

void MainWindow::quitApp()
{
    qDebug() << "MainWindow::quitApp";
    storeGeometry();
    close();
}
