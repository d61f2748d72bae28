// MainWindow: the classroom peers in their threads, their wiring to the window and the board,
// the panels, the painting block, and the teacher's document kept around a student's promotion.
// A student's promotion is in mainwindow_promotion.cpp, the viewing mode and the peers' names at
// exit in mainwindow_viewing.cpp.
#include "app/mainwindow/mainwindow.h"

#include "app/mainwindow/commandline.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "classroom/classroomoutbox.h"
#include "classroom/panels/studentform.h"
#include "classroom/panels/teacherform.h"
#include "classroom/student.h"
#include "classroom/teacher.h"
#include "document/bdocument.h"
#include "document/toolselection.h"
#include "exchange/fileexchangemanager.h"
#include "files/bdocumentmanager.h"
#include "menus/classic/classicmenu.h"
#include "menus/modern/modernmenu.h"
#include "resources/bank/resourcebankdialog.h"

#include <QDebug>

Student *MainWindow::student()
{
    if (m_student)
        return m_student;
    Settings *settings = Settings::instance();
    auto *peer = new Student(Settings::versionString());
    m_student = peer;
    peer->setName(settings->defaultStudentName());
    peer->moveToThread(&m_studentThread);
    connect(&m_studentThread, &QThread::finished, peer, &QObject::deleteLater);
    m_studentThread.start(QThread::InheritPriority);
    connectStudent(peer);
    return peer;
}

Teacher *MainWindow::teacher()
{
    if (m_teacher)
        return m_teacher;
    Settings *settings = Settings::instance();
    auto *peer = new Teacher(Settings::versionString());
    m_teacher = peer;
    // Given before the peer's thread runs, and never changed there.
    if (!m_teacherIdToReuse.isEmpty())
        peer->setId(m_teacherIdToReuse);
    m_teacherId = peer->id();
    peer->setName(settings->defaultTeacherName());
    peer->moveToThread(&m_teacherThread);
    connect(&m_teacherThread, &QThread::finished, peer, &QObject::deleteLater);
    m_teacherThread.start(QThread::InheritPriority);
    connectTeacher(peer);
    return peer;
}

void MainWindow::stopPeerThreads()
{
    storePeerNames();
    for (QThread *thread : {&m_studentThread, &m_teacherThread}) {
        thread->quit();
        thread->wait();
    }
}

// Everything the board sends the class passes one outbox on the GUI thread, connected directly
// to what makes the changes: it decides there, as each change is made, whether it goes out, and
// hands the peers what goes in the order it was made.
ClassroomOutbox *MainWindow::classroomOutbox()
{
    if (m_classroomOutbox)
        return m_classroomOutbox;
    m_classroomOutbox = new ClassroomOutbox(this);
    ViewController *controller = ViewController::instance();
    connect(controller, &ViewController::documentUpdate, m_classroomOutbox,
            &ClassroomOutbox::sendDocumentUpdate);
    // Replays and effect changes go both ways as animation actions.
    connect(controller, qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction),
            m_classroomOutbox, &ClassroomOutbox::sendAnimationAction);
    connect(this, &MainWindow::documentUpdate, m_classroomOutbox, &ClassroomOutbox::sendDocumentUpdate);
    m_documentManager->connectDocumentActions(m_classroomOutbox, Qt::DirectConnection);
    return m_classroomOutbox;
}

void MainWindow::connectPeer(Peer *peer)
{
    ViewController *controller = ViewController::instance();
    // The screen-share indicator follows the class from the first peer on.
    controller->setClassroomMenus(m_modernMenu, m_classicMenu);
    const auto queued = Qt::QueuedConnection;
    connect(this, &MainWindow::doneProcessingIncomingMessage, peer, &Peer::doneProcessingIncomingMessage,
            queued);
    connect(controller, &ViewController::doneProcessingIncomingMessage, peer,
            &Peer::doneProcessingIncomingMessage, queued);
    ClassroomOutbox *outbox = classroomOutbox();
    outbox->connectPeer(peer);
    if (BDocument *document = currentDocument())
        connect(document, &BDocument::documentUpdate, outbox, &ClassroomOutbox::sendDocumentUpdate,
                Qt::UniqueConnection);
    connect(peer, &Peer::changeMode, this, &MainWindow::changeMode, queued);
    connect(peer, &Peer::documentUpdate, controller, &ViewController::onDocumentUpdate, queued);
    connect(peer, &Peer::animationAction, controller, &ViewController::onAnimationAction, queued);
    connect(peer, &Peer::blockPaintingUi, this, &MainWindow::onBlockPaintingUiChanged, queued);
    connect(peer, &Peer::undoRequest, this, &MainWindow::onUndoRequest, queued);
    connect(peer, &Peer::redoRequest, this, &MainWindow::onRedoRequest, queued);
    connect(peer, &Peer::requestFullDocumentUpdate, controller, &ViewController::onFullDocumentUpdateRequest,
            queued);
    connect(peer, &Peer::remoteScreenFrameReceived, controller, &ViewController::remoteScreenFrameReceived);
}

void MainWindow::connectStudent(Student *student)
{
    connectPeer(student);
    const auto queued = Qt::QueuedConnection;
    connect(this, &MainWindow::closeRequest, student, &Student::leaveClass, queued);
    connect(student, &Peer::blockPaintingUi, this, &MainWindow::onStudentBlockingChanged, queued);
    connect(student, &Student::clearDocumentCache, this, &MainWindow::onClearDocumentCache, queued);
    connect(student, &Student::cacheDocument, this, &MainWindow::onCacheDocument, queued);
    connect(student, &Student::clearSavedDocumentProperties, this, &MainWindow::clearSavedDocumentProperties,
            queued);
    connect(student, &Student::leftClass, this, &MainWindow::onClassLeave, queued);
    ViewController *controller = ViewController::instance();
    connect(
        student, &Student::joinedClass, controller, [controller] { controller->setClassRunning(true); },
        queued);
    connect(
        student, &Student::leftClass, controller, [controller] { controller->setClassRunning(false); },
        queued);
    connect(student, &Student::roleChanged, ViewController::instance(), &ViewController::studentRoleChanged,
            queued);
    connect(student, &Student::joinedClass, ViewController::instance(), &ViewController::clearPageReplay,
            queued);
}

void MainWindow::connectTeacher(Teacher *teacher)
{
    connectPeer(teacher);
    ViewController *controller = ViewController::instance();
    const auto queued = Qt::QueuedConnection;
    connect(this, &MainWindow::closeRequest, teacher, &Teacher::closeClassRoom, queued);
    connect(teacher, &Teacher::classCreated, controller, &ViewController::classCreated, queued);
    connect(teacher, &Teacher::classClosed, controller, &ViewController::classClosed, queued);
    // A role the teacher gives a student is not this computer's own: it leaves the teacher's
    // share alone unless a student's board is shown.
    connect(teacher, &Teacher::studentRoleChanged, controller, &ViewController::classStudentRoleChanged,
            queued);
    connect(teacher, &Teacher::presentingStudentLeaveClass, controller, &ViewController::studentWatchStarted,
            queued);
}

// ---- the teacher panel

// What asks for the teacher's panel before it exists builds it: the classroom tab's first press,
// a vote opened on the board, the file exchange shown.
void MainWindow::wireTeacherFormOnDemand()
{
    ViewController::instance()->setTeacherFormBuilder([this] { initTeacherForm(); });
    connect(ToolSelection::instance(), &ToolSelection::showFileExchange, this, [this] {
        initTeacherForm();
        if (m_fileExchange)
            m_fileExchange->showWindow();
    });
}

void MainWindow::initTeacherForm()
{
    if (m_teacherForm)
        return;
    m_teacherForm = new TeacherForm(this);
    m_teacherForm->hide();
    m_teacherForm->setTeacher(teacher());
    // The votes on the pages open in the panel and take its edits back.
    ViewController::instance()->setTeacherForm(m_teacherForm);
    connect(m_teacherForm, &TeacherForm::onSaveChangesBeforeStudentPromote, this,
            &MainWindow::saveToSorvelBeforePromoteStudent);
    connect(m_teacherForm, &TeacherForm::blockPaintingUi, this, &MainWindow::onBlockPaintingUiChanged);
    connect(m_teacherForm, &TeacherForm::saveUndoStateBeforeStudentPromoted, this,
            &MainWindow::saveUndoStateBeforeStudentPromoted, Qt::QueuedConnection);
    connect(m_teacherForm, &TeacherForm::restoreUndoStateAfterStudentPromoted, this,
            &MainWindow::restoreUndoStateAfterStudentPromoted, Qt::QueuedConnection);
    createClassroomHandle();
    // Queued: the panel knows its class is open only once it has told the peer.
    connect(m_teacherForm, &TeacherForm::openClass, this, &MainWindow::updateClassroomTab,
            Qt::QueuedConnection);
    connect(m_teacherForm, &TeacherForm::closeClass, this, &MainWindow::updateClassroomTab,
            Qt::QueuedConnection);
    connect(m_teacherForm, &TeacherForm::openClass, this, &MainWindow::rememberOpenClass);
    connect(m_teacherForm, &TeacherForm::closeClass, this, &MainWindow::forgetOpenClass);
    updateClassroomTab();
    initFileExchange();
}

void MainWindow::showTeacherForm()
{
    initTeacherForm();
    if (m_teacherForm->isHidden())
        m_teacherForm->showWidget(false);
}

void MainWindow::openClassFromCommandLine()
{
    const CommandLine *commandLine = CommandLine::instance();
    if (!commandLine->hasClassCredentials())
        return;
    // The panel's field would cut a longer password short, and students could never give it.
    if (commandLine->classPassword().size() > TeacherForm::PasswordLength) {
        qDebug() << "MainWindow: the class password of the command line is too long; the class is not opened";
        UserMessage::post(
            tr("The class password may have at most %1 characters. The class %2 was not opened.")
                .arg(TeacherForm::PasswordLength)
                .arg(commandLine->className()));
        return;
    }
    openClassAs(commandLine->teacherName(), commandLine->className(), commandLine->classPassword());
}

// ---- the student panel

void MainWindow::showStudentForm()
{
    if (!m_studentForm) {
        // The file exchange, which the student's files go through, comes with the teacher's panel.
        initTeacherForm();
        m_studentForm = new StudentForm(this);
        m_studentForm->setStudent(student());
        connect(m_studentForm, &StudentForm::studentInClass, this, &MainWindow::onStudentInClassChanged);
        connect(m_studentForm, &StudentForm::isDocumentSaved, this, &MainWindow::studentWantsToJoin);
        connect(m_studentForm, &StudentForm::showNotes, ToolSelection::instance(),
                &ToolSelection::showBoardInBoard);
        // Files for the teacher go through the file exchange, which comes with its own window.
        if (m_fileExchange) {
            m_fileExchange->setPeer(m_student);
            connect(m_studentForm, &StudentForm::sendFileToPeer, m_fileExchange,
                    &FileExchangeManager::addSendFileToLocalPeer);
            m_studentForm->setFileExchangeAvailable(true);
        }
    }
    if (m_studentForm->isHidden()) {
        m_studentForm->showWidget(false);
        m_studentForm->move(geometry().center() - m_studentForm->rect().center());
    }
    m_studentForm->raise();
}

void MainWindow::studentWantsToJoin()
{
    if (!m_studentForm)
        return;
    if (m_documentManager->isModified()) {
        // Not modal: a join asked for by an earlier answer (a broken class joined again) must not
        // stop the student's other windows.
        UserMessage::ask(tr("Do you want to save your work before joining a class?"), this,
                         SLOT(continueStudentWantsToJoin(bool)), false);
        return;
    }
    m_studentForm->onClassJoinAllowed();
}

// Joining replaces the board with the teacher's: the student's own goes to a file first, and the
// class is joined only once it is written. Cancel, here or in the file dialog, joins nothing.
void MainWindow::continueStudentWantsToJoin(bool result)
{
    if (!result) {
        qDebug() << "MainWindow: the work is not saved, the class is not joined";
        return;
    }
    const QString name = askNativeFileName();
    if (name.isEmpty()) {
        qDebug() << "MainWindow: no file was chosen, the class is not joined";
        return;
    }
    m_saveFirstFor = SaveFirst::Join;
    saveToSorvel(name);
}

// ---- painting blocked and released

void MainWindow::onBlockPaintingUiChanged(bool block)
{
    qDebug() << "Block painting UI changed to:" << block;
    ToolSelection *tools = ToolSelection::instance();
    if (block && m_blockSavedTool == -1)
        m_blockSavedTool = tools->takeCurrentTool();
    lockMenus(block);
    if (m_student && m_studentForm && !m_studentForm->isInClass())
        m_studentForm->setClassLeft();
    ViewController::instance()->setClipboardDisabled(block);
    if (!block && m_blockSavedTool != -1) {
        tools->setCurrentTool(ToolSelection::Tools(m_blockSavedTool));
        m_blockSavedTool = -1;
    }
    CustomWidget *bank = m_modernMenu ? m_modernMenu->builtResourceBankDialog() : nullptr;
    if (bank && bank->isVisible())
        bank->hide();
    Settings::instance()->setPaintingBlocked(block);
    doneProcessing(9);
}

// A student whose board the teacher blocks may present only when it is free again; the panel's
// other buttons stay usable, so that a blocked student can still leave or ask for help.
void MainWindow::onStudentBlockingChanged(bool block)
{
    // Blocked again while blocked (watching, then told to watch): the board already follows the
    // teacher's and holds nothing of the student's own to ask about.
    const bool wasBlocked = m_studentBlocked;
    m_studentBlocked = block;
    if (block && wasBlocked)
        return;
    if (!block) {
        if (m_studentForm)
            m_studentForm->setReadyButtonVisible(true);
        return;
    }
    if (Settings::instance()->disableTamselWarnings()) {
        if (m_studentForm)
            m_studentForm->setReadyButtonVisible(false);
        return;
    }
    if (m_documentManager->isModified())
        askToKeepOwnBoard();
}

// The teacher's board takes the student's place (a role, a team disbanded): until the student
// has answered, and saved when asked to, what the class sends waits and the board stays theirs.
void MainWindow::askToKeepOwnBoard()
{
    ViewController::instance()->holdIncomingChanges();
    // Not modal: the teacher's order comes unasked, and a vote window must stay usable meanwhile.
    UserMessage::ask(tr("Do you want to save work?"), this, SLOT(continueOnStudentBlockingChanged(bool)),
                     false);
}

void MainWindow::continueOnStudentBlockingChanged(bool result)
{
    if (result) {
        const QString name = askNativeFileName();
        if (!name.isEmpty()) {
            m_saveFirstFor = SaveFirst::OwnBoard;
            // A save that fails asks again: the board is not replaced by a failure.
            if (!saveToSorvel(name)) {
                UserMessage::ask(tr("Do you want to save work?"), this,
                                 SLOT(continueOnStudentBlockingChanged(bool)), false);
                return;
            }
        }
    }
    if (m_studentForm)
        m_studentForm->setReadyButtonVisible(false);
    ViewController::instance()->releaseIncomingChanges();
}

void MainWindow::onStudentInClassChanged(bool inClass, QString className)
{
    ViewController::instance()->setFollowingTeacher(inClass);
    m_studentInClass = inClass;
    updateClassroomTab();
    if (inClass) {
        Settings::instance()->currentDocumentValues().clear();
        setWindowTitle(m_titleBase + QStringLiteral(" - ") + tr("class") + QLatin1Char('"') + className +
                       QLatin1Char('"'));
    } else {
        setWindowTitle(m_titleBase + QStringLiteral(" - Untitled.sorvel*"));
        // A class that ended, closed by the teacher or left, leaves no shared screen behind.
        ViewController::instance()->removeScreenShareObject();
    }
}

void MainWindow::onClassLeave()
{
    ViewController *controller = ViewController::instance();
    controller->setUndoSuppressed(true);
    controller->updatePagesList();
    controller->setUndoSuppressed(false);
    controller->removeScreenShareObject();
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_SELECTION);
    doneProcessing(17);
}

// In the order the class sent them, also after changes that wait for an answer.
void MainWindow::onUndoRequest()
{
    ViewController::instance()->applyIncoming([this] {
        if (BDocument *document = currentDocument())
            document->undo();
        doneProcessing(15);
    });
}

void MainWindow::onRedoRequest()
{
    ViewController::instance()->applyIncoming([this] {
        if (BDocument *document = currentDocument())
            document->redo();
        doneProcessing(16);
    });
}
