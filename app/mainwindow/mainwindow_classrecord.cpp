// MainWindow: the class that is open, kept in the settings file while it is, so that after a
// crash the program opens it again as it was (teacher, class, password and the teacher's id,
// which students who joined by address give) with one answer.
#include "app/mainwindow/mainwindow.h"

#include "app/mainwindow/commandline.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "classroom/panels/teacherform.h"
#include "classroom/teacher.h"

#include <QDebug>

void MainWindow::openClassAs(const QString &teacherName, const QString &className, const QString &password)
{
    Teacher *peer = teacher();
    QMetaObject::invokeMethod(peer, "setName", Qt::QueuedConnection, Q_ARG(QString, teacherName));
    showTeacherForm();
    m_teacherForm->setTeacherName(teacherName);
    m_teacherForm->setClassCredentials(className, password);
    m_teacherForm->on_openClassPushButton_clicked();
}

// Written at once: a crash right after the class opened must still find it.
void MainWindow::rememberOpenClass(const QString &className, const QString &password)
{
    Settings *settings = Settings::instance();
    settings->setOpenClassName(className);
    settings->setOpenClassPassword(password);
    settings->setOpenClassTeacherName(m_teacherForm ? m_teacherForm->teacherName() : QString());
    settings->setOpenClassTeacherId(m_teacherId);
    settings->writeSettings();
}

void MainWindow::forgetOpenClass()
{
    Settings *settings = Settings::instance();
    if (settings->openClassName().isEmpty() && settings->openClassPassword().isEmpty())
        return;
    settings->setOpenClassName(QString());
    settings->setOpenClassPassword(QString());
    settings->setOpenClassTeacherName(QString());
    settings->setOpenClassTeacherId(QString());
    settings->writeSettings();
}

// A class given on the command line is the one to open; otherwise a class the last run left open
// is offered again.
void MainWindow::offerToReopenClass()
{
    const QString className = Settings::instance()->openClassName();
    if (className.isEmpty() || CommandLine::instance()->hasClassCredentials())
        return;
    qDebug() << "MainWindow: the last run ended with a class open:" << className;
    UserMessage::ask(
        tr("The program ended while the class \"%1\" was open. Do you want to open it again?").arg(className),
        this, SLOT(continueReopenClass(bool)));
}

void MainWindow::continueReopenClass(bool result)
{
    Settings *settings = Settings::instance();
    const QString className = settings->openClassName();
    if (!result || className.isEmpty()) {
        forgetOpenClass();
        return;
    }
    // Students who typed the teacher's id in find the class under it again; a teacher made
    // earlier in this run keeps the id it was given.
    if (!m_teacher)
        m_teacherIdToReuse = settings->openClassTeacherId();
    openClassAs(settings->openClassTeacherName(), className, settings->openClassPassword());
}
