// The main window's classroom side: the class opened from the command line through the teacher
// panel, a password the panel could not hold, the tool put aside while painting is blocked, and
// the save before a promotion, which stops the promotion when it fails.
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/settings.h"
#include "board/toolselection.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "testpeer.h"
#include "windowfixture.h"

#include <QtTest>

// Each test function builds a MainWindow of its own in this process, calls it directly and checks
// what comes out: the teacher's state, the messages a UserChannel collects, the current tool or
// the file on disk. CommandLine, Settings and ToolSelection are reached through instance() and
// outlive the windows, so a test first sets the state it depends on. The folders and ports are
// prepared once, before the first window exists. Only the test that really opens a class needs the
// isolated network and is skipped without it.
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

private:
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
    // The class opens some time after processCommandLine() returns, so this runs the event loop
    // until it is open, for 10 s at most. The name and password are compared only after that.
    QTRY_VERIFY_WITH_TIMEOUT(teacher->isClassOpen(), 10000);
    QCOMPARE(teacher->className(), QStringLiteral("5A"));
    QCOMPARE(teacher->classPassword(), QStringLiteral("1234"));
    QCOMPARE(teacher->name(), QStringLiteral("Tess"));
    QVERIFY(channel.messages.isEmpty());
}

void TstMainWindowClassroom::tooLongPasswordOpensNoClass()
{
    // Six characters, two more than a class password may have.
    QVERIFY(CommandLine::instance()->parse({"prog", "--name", "Tess", "--class", "6B", "--pwd", "123456"}));
    MainWindow window;
    UserChannel channel;
    window.processCommandLine();
    QCOMPARE(channel.messages,
             QStringList{QStringLiteral(
                 "The class password may have at most 4 characters. The class 6B was not opened.")});
    // Whatever the command line queued has run once the window's and the teacher's queues are empty.
    QCoreApplication::processEvents();
    // The teacher lives in a thread of its own: the empty call queues behind its pending work and
    // returns once that has run. The window's events go first because they may queue more for the
    // teacher. Without both steps, the check below could pass merely by coming too early.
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
    // One release ends both blocks: blocking is a state, not a count.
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
    UserChannel channel;
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("lesson"), QStringLiteral("t1"));
    window.documentManager()->setModified(true);
    // Nothing here creates missing/folder, so the second path cannot be opened for writing.
    const QString file = writable ? m_folders.path(QStringLiteral("kept.sorvel"))
                                  : m_folders.path(QStringLiteral("missing/folder/kept.sorvel"));
    MessageCapture capture;
    // The one flag is both input and expected result. When it is false, the save returns false,
    // the document stays modified, the promotion line is not logged, no file exists and the user
    // gets a message.
    QCOMPARE(window.saveToSorvel(file), writable);
    QCOMPARE(window.documentManager()->isModified(), !writable);
    QCOMPARE(capture.contains(QStringLiteral("Sorvel file saved. Student promote.")), writable);
    QCOMPARE(QFileInfo::exists(file), writable);
    QCOMPARE(channel.messages.isEmpty(), writable);
}

CLASSROOM_NETWORK_TEST_MAIN(TstMainWindowClassroom)
#include "tst_mainwindowclassroom.moc"
