// The main window's classroom side: the class opened from the command line through the teacher
// panel, a password the panel could not hold, the tool put aside while painting is blocked, the
// save before a promotion, which stops the promotion when it fails, the question about the class
// on closing, the peers' names kept for the next run, and the viewing mode refused in a class.
// Page changes reach the class whatever the peer's thread is doing; the saves asked for before
// presenting, joining and the teacher's board taking the student's place happen, and what waits
// for them follows only then.
#include "app/mainwindow/commandline.h"
#include "app/mainwindow/commandlineactions.h"
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "classroom/panels/studentform.h"
#include "classroom/panels/teacherform.h"
#include "classroom/student.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "fakestudents.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "panels/pages/pagesdialog.h"
#include "panels/tooldialogs/onetouchtool.h"
#include "panels/tooldialogs/pulloutwidget.h"
#include "testpeer.h"
#include "widgets/custompagewidget.h"
#include "windowfixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSemaphore>
#include <QtTest>

class TstMainWindowClassroom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classOpensFromTheCommandLine();
    void tooLongPasswordOpensNoClass();
    void blockingKeepsTheFirstSavedTool();
    void saveBeforePromotion_data();
    void saveBeforePromotion();
    void closingAsksAboutTheClass_data();
    void closingAsksAboutTheClass();
    void peerNamesAreKeptForTheNextRun_data();
    void peerNamesAreKeptForTheNextRun();
    void viewingModeWaitsForTheClassToBeLeft_data();
    void viewingModeWaitsForTheClassToBeLeft();
    void pageChangesReachTheClass_data();
    void pageChangesReachTheClass();
    void changesMadeWhileApplyingStayHome();
    void saveBeforeJoining_data();
    void saveBeforeJoining();
    void saveBeforePresentingWritesTheFile_data();
    void saveBeforePresentingWritesTheFile();
    void blockingKeepsTheOwnBoardUntilAnswered_data();
    void blockingKeepsTheOwnBoardUntilAnswered();
    // Last: a program started as a student stays one.
    void classroomTabOpensThePanelOfTheComputersSide_data();
    void classroomTabOpensThePanelOfTheComputersSide();

private:
    // The window's teacher opens a class and, when asked, the window's own student joins it.
    bool openClass(MainWindow &window, bool join);

    IsolatedFolders m_folders;
};

void TstMainWindowClassroom::initTestCase()
{
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
    ClassroomNetwork::usePorts();
}

void TstMainWindowClassroom::classOpensFromTheCommandLine()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("an open class announces itself by multicast or broadcast, which runs only inside a network "
              "namespace of the test's own, and none could be made here");
    QVERIFY(CommandLine::instance()->parse({"prog", "--name", "Tess", "--class", "5A", "--pwd", "1234"}));
    MainWindow window;
    UserChannel channel;
    window.processCommandLine();
    Teacher *teacher = window.teacher();
    QTRY_VERIFY_WITH_TIMEOUT(teacher->isClassOpen(), 10000);
    QCOMPARE(teacher->className(), QStringLiteral("5A"));
    QCOMPARE(teacher->classPassword(), QStringLiteral("1234"));
    QCOMPARE(teacher->name(), QStringLiteral("Tess"));
    QVERIFY(channel.messages.isEmpty());
}

void TstMainWindowClassroom::tooLongPasswordOpensNoClass()
{
    QVERIFY(CommandLine::instance()->parse({"prog", "--name", "Tess", "--class", "6B", "--pwd", "123456"}));
    MainWindow window;
    UserChannel channel;
    window.processCommandLine();
    QCOMPARE(channel.messages,
             QStringList{QStringLiteral(
                 "The class password may have at most 4 characters. The class 6B was not opened.")});
    // Whatever the command line queued has run once the window's and the teacher's queues are empty.
    QCoreApplication::processEvents();
    QVERIFY(QMetaObject::invokeMethod(
        window.teacher(), [] {}, Qt::BlockingQueuedConnection));
    QVERIFY(!window.teacher()->isClassOpen());
}

void TstMainWindowClassroom::blockingKeepsTheFirstSavedTool()
{
    MainWindow window;
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    window.onBlockPaintingUiChanged(true);
    // The locked menu leaves only its own tools; a second block must not save one of them.
    QVERIFY(tools->currentTool() != ToolSelection::T_PEN_PEN);
    window.onBlockPaintingUiChanged(true);
    QVERIFY(Settings::instance()->isPaintingBlocked());
    window.onBlockPaintingUiChanged(false);
    QCOMPARE(tools->currentTool(), ToolSelection::T_PEN_PEN);
    QVERIFY(!Settings::instance()->isPaintingBlocked());
}

void TstMainWindowClassroom::saveBeforePromotion_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("a saved document lets the promotion go on") << true;
    QTest::newRow("a failed save keeps the document modified and stops the promotion") << false;
}

void TstMainWindowClassroom::saveBeforePromotion()
{
    QFETCH(bool, writable);
    MainWindow window;
    // A promotion starts in the teacher's panel, which is built by then.
    window.initTeacherForm();
    UserChannel channel;
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("lesson"), QStringLiteral("t1"));
    window.documentManager()->setModified(true);
    const QString file = writable ? m_folders.path(QStringLiteral("kept.sorvel"))
                                  : m_folders.path(QStringLiteral("missing/folder/kept.sorvel"));
    MessageCapture capture;
    QCOMPARE(window.saveToSorvel(file), writable);
    QCOMPARE(window.documentManager()->isModified(), !writable);
    QCOMPARE(capture.contains(QStringLiteral("Sorvel file saved. Student promote.")), writable);
    QCOMPARE(QFileInfo::exists(file), writable);
    QCOMPARE(channel.messages.isEmpty(), writable);
}

namespace {
// Typed as the user types it: the folder, then the name into the name field.
void typeFileName(QFileDialog *dialog, const QString &path)
{
    dialog->setDirectory(QFileInfo(path).absolutePath());
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(path).fileName());
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}
} // namespace

bool TstMainWindowClassroom::openClass(MainWindow &window, bool join)
{
    Teacher *teacher = window.teacher();
    Student *student = window.student();
    // A class counts as joined once its name is known, which the class's heartbeat tells.
    QSignalSpy heard(student, &Peer::peerChanged);
    QMetaObject::invokeMethod(teacher,
                              [teacher] { teacher->createClassRoom(QStringLiteral("7C"), QString()); });
    if (!QTest::qWaitFor([teacher] { return teacher->isClassOpen(); }, 10000))
        return false;
    if (!join)
        return true;
    if (!QTest::qWaitFor([&heard] { return !heard.isEmpty(); }, 10000))
        return false;
    const QString id = teacher->id();
    QMetaObject::invokeMethod(student, [student, id] { student->joinClass(id); });
    return QTest::qWaitFor([student] { return student->isInClass(); }, 10000);
}

void TstMainWindowClassroom::closingAsksAboutTheClass_data()
{
    QTest::addColumn<bool>("studentJoins");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("question");
    const QString teacherQuestion = QStringLiteral("Class is open. Do you want to close it?");
    const QString studentQuestion = QStringLiteral("You are in a class. Do you want to leave this class?");
    QTest::newRow("an open class: no keeps the window and the class") << false << false << teacherQuestion;
    QTest::newRow("an open class: yes closes the class and the window") << false << true << teacherQuestion;
    QTest::newRow("a class joined as well: the student's question is asked")
        << true << true << studentQuestion;
}

void TstMainWindowClassroom::closingAsksAboutTheClass()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("an open class announces itself by multicast or broadcast, which runs only inside a network "
              "namespace of the test's own, and none could be made here");
    QFETCH(bool, studentJoins);
    QFETCH(bool, accepted);
    QFETCH(QString, question);
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(openClass(window, studentJoins));
    Teacher *teacher = window.teacher();
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text, question);
    channel.answerLast(accepted);
    if (!accepted) {
        QVERIFY(window.isVisible());
        QVERIFY(teacher->isClassOpen());
        return;
    }
    QTRY_VERIFY(!window.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!teacher->isClassOpen(), 10000);
    if (studentJoins)
        QTRY_VERIFY_WITH_TIMEOUT(!window.student()->isInClass(), 10000);
}

void TstMainWindowClassroom::peerNamesAreKeptForTheNextRun_data()
{
    QTest::addColumn<bool>("student");
    QTest::addColumn<QString>("name");
    QTest::newRow("the student's name") << true << "Sam Ng";
    QTest::newRow("the teacher's name") << false << "Tess Okafor";
}

void TstMainWindowClassroom::peerNamesAreKeptForTheNextRun()
{
    QFETCH(bool, student);
    QFETCH(QString, name);
    Settings *settings = Settings::instance();
    settings->setDefaultStudentName(QStringLiteral("before"));
    settings->setDefaultTeacherName(QStringLiteral("before"));
    {
        MainWindow window;
        Peer *peer = student ? static_cast<Peer *>(window.student()) : window.teacher();
        QVERIFY(QMetaObject::invokeMethod(
            peer, [peer, name] { peer->setName(name); }, Qt::BlockingQueuedConnection));
    }
    QCOMPARE(settings->defaultStudentName(), student ? name : QStringLiteral("before"));
    QCOMPARE(settings->defaultTeacherName(), student ? QStringLiteral("before") : name);
}

void TstMainWindowClassroom::viewingModeWaitsForTheClassToBeLeft_data()
{
    QTest::addColumn<bool>("inClass");
    QTest::newRow("outside a class the viewer starts") << false;
    QTest::newRow("a student in a class is refused") << true;
}

void TstMainWindowClassroom::viewingModeWaitsForTheClassToBeLeft()
{
    QFETCH(bool, inClass);
    if (inClass && !ClassroomNetwork::isIsolated())
        QSKIP("an open class announces itself by multicast or broadcast, which runs only inside a network "
              "namespace of the test's own, and none could be made here");
    MainWindow window;
    UserChannel channel;
    window.student();
    if (inClass)
        QVERIFY(openClass(window, true));
    QCOMPARE(window.startViewingMode(false), !inClass);
    QCOMPARE(Settings::instance()->isPaintingBlocked(), !inClass);
    if (!inClass) {
        window.stopViewingMode(false);
        QVERIFY(!Settings::instance()->isPaintingBlocked());
    }
}

void TstMainWindowClassroom::classroomTabOpensThePanelOfTheComputersSide_data()
{
    QTest::addColumn<bool>("startedAsStudent");
    QTest::addColumn<bool>("inClass");
    QTest::addColumn<bool>("opensStudentPanel");
    QTest::newRow("a teacher's computer: the teacher panel") << false << false << false;
    QTest::newRow("a student in a class: the student panel") << false << true << true;
    QTest::newRow("started to join a class as a student: the student panel") << true << false << true;
}

void TstMainWindowClassroom::classroomTabOpensThePanelOfTheComputersSide()
{
    QFETCH(bool, startedAsStudent);
    QFETCH(bool, inClass);
    QFETCH(bool, opensStudentPanel);
    // The desktop entry's student action.
    if (startedAsStudent)
        QVERIFY(CommandLineActions::instance()->parse({"widgetTool", "studentPanel"}));
    MainWindow window;
    window.setClassicMode(false);
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (inClass)
        window.onStudentInClassChanged(true, QStringLiteral("7C"));
    PullOutWidget *tab = window.pullOutHandle(PullOutWidget::ClassroomPanel);
    QVERIFY(tab);
    QTRY_VERIFY(tab->isVisible());
    // The teacher's panel is built when it is first needed, not with the window (a start as a
    // student opens the student panel, whose file exchange comes with it).
    if (!startedAsStudent)
        QVERIFY(!window.findChild<TeacherForm *>());
    const auto teacherPanelShown = [&window] {
        auto *panel = window.findChild<TeacherForm *>();
        return panel && panel->isVisible();
    };

    const auto clickTab = [tab] {
        QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
    };
    const auto studentPanel = [&window] { return window.findChild<StudentForm *>(); };
    const auto studentPanelShown = [&studentPanel] { return studentPanel() && studentPanel()->isVisible(); };
    if (!opensStudentPanel) {
        clickTab();
        QTRY_VERIFY(teacherPanelShown());
        QVERIFY(!studentPanel());
        return;
    }
    if (startedAsStudent) {
        // The program opens the panel itself once it shows; the tab closes it and opens it again.
        QTRY_VERIFY(studentPanelShown());
        clickTab();
        QTRY_VERIFY(!studentPanelShown());
        clickTab();
        QTRY_VERIFY(studentPanelShown());
        QVERIFY(!teacherPanelShown());
        return;
    }
    clickTab();
    QTRY_VERIFY(studentPanelShown());
    QVERIFY(!teacherPanelShown());
    clickTab();
    QTRY_VERIFY(!studentPanelShown());
    // Out of the class, the computer is the teacher's again.
    window.onStudentInClassChanged(false, QString());
    clickTab();
    QTRY_VERIFY(teacherPanelShown());
    QVERIFY(!studentPanelShown());
}

// The board's page changes as the teacher makes them, through the page sorter, the one-touch bar
// and its tiles' buttons: each reaches a student of the class, even when the teacher's peer gets
// to send it only while the board is busy applying something else.
void TstMainWindowClassroom::pageChangesReachTheClass_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a page added with the sorter's Add Page") << "sorter add";
    QTest::newRow("a page added on the one-touch bar") << "bar add";
    QTest::newRow("a page duplicated with its objects") << "duplicate";
    QTest::newRow("a page moved up in the sorter") << "move";
    QTest::newRow("a page removed in the sorter") << "remove";
}

void TstMainWindowClassroom::pageChangesReachTheClass()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("an open class announces itself by multicast or broadcast, which runs only inside a network "
              "namespace of the test's own, and none could be made here");
    QFETCH(QString, change);
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(openClass(window, false));
    Teacher *teacher = window.teacher();
    BDocument *document = window.boardDocument();
    document->currentPage()->addTextObject(QStringLiteral("first"), QStringLiteral("t1"));
    document->addPage(QString(), QStringLiteral("Default"));
    document->setCurrentPage(0);
    FakeStudents students(QHostAddress(QHostAddress::LocalHost), Settings::instance()->tcpPort());
    FakePeer *student =
        students.join(QStringLiteral("idann"), QStringLiteral("Ann"), QString(), teacher->id());
    QVERIFY(student);
    QVERIFY(!waitForText(student, "update=\"full\"").isEmpty());
    auto *sorter = window.findChild<PagesDialog *>();
    QVERIFY(sorter);
    sorter->showPages();
    QTRY_VERIFY(sorter->isVisible() && !sorter->isAnimationRunning());

    // The teacher's peer is kept busy until the board is, as when it applies a student's change.
    QSemaphore busy;
    QMetaObject::invokeMethod(
        teacher, [&busy] { busy.acquire(); }, Qt::QueuedConnection);
    // A failing check must not leave the peer waiting: the window's end asks it for its name.
    const std::unique_ptr<QSemaphore, void (*)(QSemaphore *)> freed(&busy, [](QSemaphore *gate) {
        if (gate->available() == 0)
            gate->release();
    });
    QByteArray expected;
    const QString second = document->page(1)->pageId();
    if (change == QLatin1String("sorter add")) {
        sorter->addEmptyPage();
        expected = "pageId=\"" + document->currentPage()->pageId().toUtf8() + '"';
    } else if (change == QLatin1String("bar add")) {
        emit OneTouchTool::instance()->addPageRequest();
        expected = "pageId=\"" + document->currentPage()->pageId().toUtf8() + '"';
    } else if (change == QLatin1String("duplicate")) {
        CustomPageWidget *tile = sorter->showTile(0);
        QVERIFY(tile);
        emit tile->duplicateRequest();
        BPage *copy = document->currentPage();
        QCOMPARE(copy->objects().size(), 1);
        // The copy's object travels with the copy, on the copy.
        expected = "objectId=\"" + copy->objects().first()->objectId().toUtf8() + '"';
    } else if (change == QLatin1String("move")) {
        CustomPageWidget *tile = sorter->showTile(1);
        QVERIFY(tile);
        emit tile->moveWidgetUpRequest();
        QCOMPARE(document->page(0)->pageId(), second);
        expected = "pageId=\"" + second.toUtf8() + '"';
    } else {
        QVERIFY(QMetaObject::invokeMethod(sorter, "remove"));
        CustomPageWidget *tile = sorter->showTile(1);
        QVERIFY(tile);
        tile->setRemoveSelected(true);
        QVERIFY(QMetaObject::invokeMethod(sorter, "removeAccepted"));
        QCOMPARE(document->pageCount(), 1);
        expected = "deletePage=\"1\"";
    }
    const int before = student->texts().size();
    ViewController::instance()->setUndoSuppressed(true);
    busy.release();
    const auto arrived = [&] {
        for (const QByteArray &text : student->texts().mid(before)) {
            if (text.contains("update=\"partial\"") && text.contains(expected))
                return true;
        }
        return false;
    };
    const bool reached = QTest::qWaitFor(arrived, 10000);
    ViewController::instance()->setUndoSuppressed(false);
    QVERIFY2(reached, expected.constData());
}

// A change the board makes while it applies one (undo, redo, a received update) stays home; one it
// makes otherwise goes out, in the order made.
void TstMainWindowClassroom::changesMadeWhileApplyingStayHome()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("an open class announces itself by multicast or broadcast, which runs only inside a network "
              "namespace of the test's own, and none could be made here");
    MainWindow window;
    UserChannel channel;
    QVERIFY(openClass(window, false));
    FakeStudents students(QHostAddress(QHostAddress::LocalHost), Settings::instance()->tcpPort());
    FakePeer *student =
        students.join(QStringLiteral("idbob"), QStringLiteral("Bob"), QString(), window.teacher()->id());
    QVERIFY(student);
    QVERIFY(!waitForText(student, "update=\"full\"").isEmpty());
    const auto note = [](const QString &text) {
        BProperties map;
        map.insert(QStringLiteral("message"), text);
        return BPropertiesList{map};
    };
    ViewController::instance()->setUndoSuppressed(true);
    emit window.documentUpdate(note(QStringLiteral("applied")), false);
    ViewController::instance()->setUndoSuppressed(false);
    emit window.documentUpdate(note(QStringLiteral("made")), false);
    QVERIFY(!waitForText(student, "message=\"made\"").isEmpty());
    for (const QByteArray &text : student->texts())
        QVERIFY(!text.contains("message=\"applied\""));
}

// "OK, save first" before a student joins saves the board, and joins only once it is saved;
// Cancel, here or in the file dialog, joins nothing.
void TstMainWindowClassroom::saveBeforeJoining_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("joins");
    QTest::newRow("OK and a file name: saved, then joined") << true << "joined-notes.sorvel" << true;
    QTest::newRow("OK and the file dialog cancelled: not joined") << true << QString() << false;
    QTest::newRow("Cancel: nothing saved, not joined") << false << "cancelled-notes.sorvel" << false;
}

void TstMainWindowClassroom::saveBeforeJoining()
{
    QFETCH(bool, accepted);
    QFETCH(QString, file);
    QFETCH(bool, joins);
    MainWindow window;
    UserChannel channel;
    window.showStudentForm();
    auto *panel = window.findChild<StudentForm *>();
    QVERIFY(panel);
    PeerData teacher(QStringLiteral("tchr01"));
    teacher.setName(QStringLiteral("Tess"));
    teacher.setClassName(QStringLiteral("5A"));
    panel->peerChanged(teacher, QHostAddress());
    QSignalSpy joining(panel, &StudentForm::joinClass);
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("my notes"), QStringLiteral("own1"));
    window.documentManager()->setModified(true);
    window.studentWantsToJoin();
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text,
             QStringLiteral("Do you want to save your work before joining a class?"));
    const QString path = file.isEmpty() ? QString() : m_folders.path(file);
    bool dialogShown = false;
    // Only an answered dialog stops the watch for it: none is watched for where none shows.
    if (accepted) {
        answerFileDialog([&](QFileDialog *dialog) {
            dialogShown = true;
            if (file.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return;
            }
            typeFileName(dialog, path);
        });
    }
    channel.answerLast(accepted);
    QCOMPARE(dialogShown, accepted);
    QCOMPARE(joining.count(), joins ? 1 : 0);
    QCOMPARE(!path.isEmpty() && QFileInfo::exists(path), joins);
    QCOMPARE(window.documentManager()->isModified(), !joins);
    if (joins)
        QVERIFY(readDocumentBack(path)->boardDocument()->findObject(QStringLiteral("own1")));
}

// The file named before a student presents is written, and the promotion follows it; a cancelled
// dialog promotes nobody.
void TstMainWindowClassroom::saveBeforePresentingWritesTheFile_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("a file named: the board is in it and the student presents") << true;
    QTest::newRow("the dialog cancelled: nobody presents") << false;
}

void TstMainWindowClassroom::saveBeforePresentingWritesTheFile()
{
    QFETCH(bool, named);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.initTeacherForm();
    UserChannel channel;
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("lesson"), QStringLiteral("lesson1"));
    window.documentManager()->setModified(true);
    const QString path = m_folders.path(named ? QStringLiteral("before-present.sorvel")
                                              : QStringLiteral("never-written.sorvel"));
    answerFileDialog([&](QFileDialog *dialog) {
        if (!named) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        typeFileName(dialog, path);
    });
    MessageCapture capture;
    window.saveToSorvelBeforePromoteStudent();
    QCOMPARE(QFileInfo::exists(path), named);
    QCOMPARE(capture.contains(QStringLiteral("Sorvel file saved. Student promote.")), named);
    if (named)
        QVERIFY(readDocumentBack(path)->boardDocument()->findObject(QStringLiteral("lesson1")));
}

// The teacher's board takes a student's own place (a team disbanded): the student is asked
// first, and what is saved is the student's own board; what the teacher sends meanwhile is
// applied after the answer.
void TstMainWindowClassroom::blockingKeepsTheOwnBoardUntilAnswered_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK: the own board is saved, then replaced") << true;
    QTest::newRow("Cancel: nothing saved, then replaced") << false;
}

void TstMainWindowClassroom::blockingKeepsTheOwnBoardUntilAnswered()
{
    QFETCH(bool, accepted);
    MainWindow window;
    UserChannel channel;
    window.showStudentForm();
    BDocument *document = window.boardDocument();
    document->currentPage()->addTextObject(QStringLiteral("team work"), QStringLiteral("team1"));
    window.documentManager()->setModified(true);

    // A change of the teacher's board, as a student receives it; made apart, so that its id is
    // free again when it arrives.
    BPropertiesList teachers;
    {
        BDocumentManager other(nullptr);
        BObject *text = other.boardDocument()->currentPage()->addTextObject(QStringLiteral("teacher's"),
                                                                            QStringLiteral("board1"));
        text->clearKnownProperties();
        BProperties map = text->properties(0);
        map.insert(QStringLiteral("pageId"), document->currentPage()->pageId());
        teachers.append(map);
    }

    ViewController *controller = ViewController::instance();
    QSignalSpy done(controller, &ViewController::doneProcessingIncomingMessage);
    window.onStudentBlockingChanged(true);
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text, QStringLiteral("Do you want to save work?"));
    controller->onDocumentUpdate(teachers, false);
    QVERIFY(document->findObject(QStringLiteral("team1")));
    QVERIFY(!document->findObject(QStringLiteral("board1")));
    QCOMPARE(done.count(), 0);

    const QString path = m_folders.path(QStringLiteral("own-board-%1.sorvel").arg(accepted));
    if (accepted)
        answerFileDialog([&](QFileDialog *dialog) { typeFileName(dialog, path); });
    channel.answerLast(accepted);
    QCOMPARE(QFileInfo::exists(path), accepted);
    if (accepted) {
        const std::unique_ptr<BDocumentManager> saved = readDocumentBack(path);
        QVERIFY(saved->boardDocument()->findObject(QStringLiteral("team1")));
        QVERIFY(!saved->boardDocument()->findObject(QStringLiteral("board1")));
    }
    // Then the teacher's change is applied.
    QCOMPARE(done.count(), 1);
    QVERIFY(document->findObject(QStringLiteral("board1")));
}

CLASSROOM_NETWORK_TEST_MAIN(TstMainWindowClassroom)
#include "tst_mainwindowclassroom.moc"
