// MainWindow: the pull-out handles on the window's edge (session tools, resource bank, desktop
// mode, classroom panel), locking the controls, and hiding the menus together with the handles.
#include "app/mainwindow/mainwindow.h"

#include "app/mainwindow/commandlineactions.h"
#include "app/mainwindow/devicenotificator.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "classroom/panels/studentform.h"
#include "classroom/panels/teacherform.h"
#include "menus/modern/modernmenu.h"
#include "panels/tooldialogs/onetouchtool.h"
#include "panels/tooldialogs/pulloutwidget.h"
#include "resources/bank/resourcebankdialog.h"
#include "settingsui/sessiontoolsdialog.h"

// The handles stand beside the modern menu while it is shown, clear of the band its tool pop-ups
// open in, so that they keep their places and no pop-up covers them; in the classic style they
// stand beside the bar, which the handles read where it lies.
void MainWindow::pullOutReference(int &height, int &offset) const
{
    if (isModernMenuVisible()) {
        height = modernMenuHeight();
        offset = m_modernMenu->toolPopupBand();
    } else {
        height = classicMenuHeight();
        offset = 0;
    }
}

void MainWindow::createPullOutHandles()
{
    int height = 0;
    int offset = 0;
    pullOutReference(height, offset);
    const struct
    {
        int kind;
        QWidget *panel;
    } handles[] = {{PullOutWidget::ResourceBank, m_modernMenu->builtResourceBankDialog()},
                   {PullOutWidget::SessionTools, m_sessionTools},
                   {PullOutWidget::DesktopMode, nullptr}};
    for (const auto &handle : handles) {
        auto *widget = new PullOutWidget(centralWidget());
        widget->setObjectName(QStringLiteral("pullOutHandle%1").arg(handle.kind));
        widget->setType(handle.kind, height, offset, handle.panel);
        m_pullOutHandles.append(widget);
        followPanelOverHandles(qobject_cast<CustomWidget *>(handle.panel), widget);
    }
    stackPullOutHandles();
    if (CustomWidget *bank = m_modernMenu->builtResourceBankDialog()) {
        adoptResourceBank(bank);
        return;
    }
    // Until the bank exists, its tab's first press builds it.
    connect(m_modernMenu, &ModernMenu::resourceBankBuilt, this, &MainWindow::adoptResourceBank,
            Qt::UniqueConnection);
    if (PullOutWidget *tab = pullOutHandle(PullOutWidget::ResourceBank))
        tab->setPanelBuilder([this] { m_modernMenu->resourceBankDialog(); });
}

// An open panel lies over the other handles of its edge, which would hide what it shows.
void MainWindow::followPanelOverHandles(CustomWidget *panel, PullOutWidget *handle)
{
    if (!panel)
        return;
    connect(panel, &CustomWidget::visibleChanged, this, [this, handle](bool visible) {
        if (!visible) {
            stackPullOutHandles();
            return;
        }
        for (PullOutWidget *other : allPullOutHandles()) {
            if (other != handle)
                other->lower();
        }
    });
}

// The bank, built late, gets what one built with the window got: its tab, the handles' order
// and the drives.
void MainWindow::adoptResourceBank(CustomWidget *bank)
{
    if (PullOutWidget *tab = pullOutHandle(PullOutWidget::ResourceBank)) {
        tab->setPanelBuilder(nullptr);
        if (tab->controlledWidget() != bank) {
            tab->setControlledWidget(bank);
            followPanelOverHandles(bank, tab);
        }
    }
    // A drive plugged in or out changes the computer's folders the bank shows.
    connect(DeviceNotificator::instance(), SIGNAL(onMediaChanged()), bank, SLOT(updateDisks()),
            Qt::UniqueConnection);
}

// The handles lie over the board and under everything else on it: the menus, their pop-ups and
// the panels open over the handles.
void MainWindow::stackPullOutHandles()
{
    QWidget *board = m_view && m_view->parentWidget() == centralWidget() ? m_view : nullptr;
    for (PullOutWidget *handle : allPullOutHandles())
        handle->lower();
    if (board)
        board->lower();
}

// The classroom handle pulls out the teacher's panel, which answers the handle's clicks itself.
void MainWindow::createClassroomHandle()
{
    int height = 0;
    int offset = 0;
    if (m_modernMenu) {
        height = m_modernMenu->height();
    } else {
        const Settings *settings = Settings::instance();
        height = int(settings->uiScale() * 60 * (settings->modernButtonsDescription() ? 1.289 : 1.0));
    }
    if (!m_classroomHandle) {
        m_classroomHandle = new PullOutWidget(centralWidget());
        m_classroomHandle->setObjectName(QStringLiteral("pullOutHandle3"));
        m_classroomHandle->setType(PullOutWidget::ClassroomPanel, height, offset, nullptr);
        stackPullOutHandles();
    }
    if (!m_classroomTabIsStudents)
        m_classroomHandle->setControlledWidget(m_teacherForm);
    disconnect(m_classroomHandle, &CustomWidget::clicked, this, &MainWindow::showTeacherForm);
}

// On a student's computer (started to join a class as a student, or whose student is in a class)
// the classroom tab opens the student panel; the teacher panel, with its Start, is no use there.
// A class the teacher has opened keeps the tab the teacher's.
void MainWindow::updateClassroomTab()
{
    if (!m_classroomHandle)
        return;
    const bool students = (CommandLineActions::instance()->startsStudentPanel() || m_studentInClass) &&
                          !(m_teacherForm && m_teacherForm->isClassOpen());
    if (students != m_classroomTabIsStudents) {
        m_classroomTabIsStudents = students;
        if (students) {
            if (m_teacherForm && m_teacherForm->isVisible())
                m_teacherForm->hideWidget();
            m_classroomHandle->releaseControlledWidget();
            connect(m_classroomHandle, &CustomWidget::clicked, this, &MainWindow::toggleStudentForm,
                    Qt::UniqueConnection);
        } else {
            disconnect(m_classroomHandle, &CustomWidget::clicked, this, &MainWindow::toggleStudentForm);
            m_classroomHandle->setControlledWidget(m_teacherForm);
        }
    }
    // Until the teacher's panel exists, the tab's first press builds it.
    if (students || m_teacherForm)
        m_classroomHandle->setPanelBuilder(nullptr);
    else
        m_classroomHandle->setPanelBuilder([this] { initTeacherForm(); });
}

void MainWindow::toggleStudentForm()
{
    if (m_studentForm && m_studentForm->isVisible())
        m_studentForm->hideWidget();
    else
        showStudentForm();
}

QList<PullOutWidget *> MainWindow::allPullOutHandles() const
{
    QList<PullOutWidget *> handles = m_pullOutHandles;
    if (m_classroomHandle)
        handles.append(m_classroomHandle);
    return handles;
}

PullOutWidget *MainWindow::pullOutHandle(int kind) const
{
    for (PullOutWidget *handle : allPullOutHandles()) {
        if (handle->kind() == kind)
            return handle;
    }
    return nullptr;
}

void MainWindow::updatePullOutButtonsPos()
{
    int height = 0;
    int offset = 0;
    pullOutReference(height, offset);
    for (PullOutWidget *handle : allPullOutHandles())
        handle->updatePos(height, offset);
}

void MainWindow::updatePullOutButtonsScale()
{
    int height = 0;
    int offset = 0;
    pullOutReference(height, offset);
    for (PullOutWidget *handle : allPullOutHandles())
        handle->rescale(height, offset);
}

void MainWindow::toggleMenuVisibility(bool visible)
{
    setMenusHidden(!visible);
    for (PullOutWidget *handle : allPullOutHandles())
        handle->setVisible(visible);
}

void MainWindow::disableConnections()
{
    lockMenus(true);
    OneTouchTool::instance()->setLocked(true);
    for (PullOutWidget *handle : allPullOutHandles())
        handle->lock();
}

void MainWindow::enableConnections()
{
    lockMenus(false);
    OneTouchTool::instance()->setLocked(false);
    for (PullOutWidget *handle : allPullOutHandles())
        handle->unlock();
}
