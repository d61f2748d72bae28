// The main window's classroom side: the class opened from the command line through the teacher
// panel, a password the panel could not hold, the tool put aside while painting is blocked, the
// save before a promotion, which stops the promotion when it fails, the question about the class
// on closing, the peers' names kept for the next run, and the viewing mode refused in a class.
#include "app/mainwindow/commandline.h"
#include "app/mainwindow/commandlineactions.h"
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "classroom/panels/studentform.h"
#include "classroom/panels/teacherform.h"
#include "classroom/student.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "panels/tooldialogs/pulloutwidget.h"
#include "testpeer.h"
#include "windowfixture.h"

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

CLASSROOM_NETWORK_TEST_MAIN(TstMainWindowClassroom)
#include "tst_mainwindowclassroom.moc"
