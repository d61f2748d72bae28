// The file exchange: its manager, the panels that hand it send requests, and where its window shows.

#include "app/mainwindow/mainwindow.h"

#include "classroom/panels/teacherform.h"
#include "classroom/teacher.h"
#include "document/toolselection.h"
#include "exchange/fileexchangemanager.h"
#include "exchange/window/fileexchangewidget.h"

void MainWindow::initFileExchange()
{
    if (m_fileExchange || !m_teacherForm)
        return;
    m_fileExchange = new FileExchangeManager(this);
    m_fileExchange->setPeer(teacher());
    connect(m_teacherForm, &TeacherForm::sendFileToPeer, m_fileExchange,
            &FileExchangeManager::addSendFileToLocalPeer);
    FileExchangeWidget *window = m_fileExchange->window();
    if (!window)
        return;
    window->embedInto(m_teacherForm);
    m_teacherForm->setFileExchangePanel(window);
    // The teacher's panel holds the window; a student in another's class sees it on its own, since
    // that program's teacher panel has no class behind it.
    window->setPresenter([this](FileExchangeWidget *shown) {
        if (isStudentInClass()) {
            if (shown->isEmbedded())
                shown->embedInto(nullptr);
            shown->showNormal();
            shown->raise();
            return;
        }
        if (!shown->isEmbedded()) {
            shown->embedInto(m_teacherForm);
            m_teacherForm->setFileExchangePanel(shown);
        }
        m_teacherForm->showSendFilePage();
    });
}
