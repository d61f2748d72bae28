// The board's classroom side: the menus' screen-share indicator follows the class and the roles,
// an announcement to the class is one update of one message map, a teacher's screen frame fills
// the page background at the view's size, the clipboard is held while painting is blocked, and a
// document a file brought in becomes steps the class and the undo stack can follow.
#include "board/graphicsview.h"
#include "board/objectclipboard.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/pagebackground.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

// A menu as the controller sees it: only the two indicator slots, counted.
class IndicatorMenu : public QObject
{
    Q_OBJECT

public:
    // Keeps the order and the repeats of the calls, which the final state alone would hide.
    QStringList calls;
    bool shown = false;

public slots:
    // The controller cannot know this local class and sees a plain QObject, so it has to reach the
    // slots by name. Renaming either slot would cut the menu off.
    void showScreenShareIcon()
    {
        calls.append(QStringLiteral("show"));
        shown = true;
    }
    void hideScreenShareIcon()
    {
        calls.append(QStringLiteral("hide"));
        shown = false;
    }
};

} // namespace

// Each test builds its own board on the stack, so there is no state to reset between rows. The
// tests call the controller as the class, the screen share or the file loader would. They then
// check the menus, the page, the undo stack and the updates sent out by documentUpdate.
class TstBoardClassroom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void indicatorFollowsTheClass_data();
    void indicatorFollowsTheClass();
    void announcementIsOneMessageMap_data();
    void announcementIsOneMessageMap();
    void teacherScreenFillsTheBackground_data();
    void teacherScreenFillsTheBackground();
    void clipboardIsHeldWhileBlocked_data();
    void clipboardIsHeldWhileBlocked();
    void loadedDocumentBecomesSteps_data();
    void loadedDocumentBecomesSteps();
};

void TstBoardClassroom::initTestCase()
{
    // Lets the spies on documentUpdate store the property list and the tests read it back from a
    // QVariant.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

// Each row lists the events in order, whether the indicator shows at the end, and the exact calls
// a menu must have received. Plain event names are names of controller methods called through the
// meta object, so a misspelt one fails the row.
void TstBoardClassroom::indicatorFollowsTheClass_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("a class opened shows it") << QStringList{"classCreated"} << true << QStringList{"show"};
    QTest::newRow("the class closed hides it again")
        << QStringList{"classCreated", "classClosed"} << false << QStringList{"show", "hide"};
    QTest::newRow("a student made presenter shows it")
        << QStringList{"present"} << true << QStringList{"show"};
    QTest::newRow("a presenter made a listener again hides it")
        << QStringList{"present", "normal"} << false << QStringList{"show", "hide"};
    QTest::newRow("a presenting student's leaving starts the teacher's watch")
        << QStringList{"studentWatchStarted"} << true << QStringList{"show"};
    QTest::newRow("a student's presentation takes it from the teacher")
        << QStringList{"classCreated", "studentPresentStarted"} << false << QStringList{"show", "hide"};
    // On the teacher's computer the roles are the students', not its own.
    QTest::newRow("a student the teacher sets to work alone leaves it to the teacher")
        << QStringList{"classCreated", "teacher: work alone"} << true << QStringList{"show", "show"};
    QTest::newRow("a student the teacher makes presenter takes it until the student watches again")
        << QStringList{"classCreated", "teacher: present", "teacher: watch"} << true
        << QStringList{"show", "hide", "show"};
}

void TstBoardClassroom::indicatorFollowsTheClass()
{
    QFETCH(QStringList, events);
    QFETCH(bool, shown);
    QFETCH(QStringList, calls);
    SyncBoard board;
    IndicatorMenu modern;
    IndicatorMenu classic;
    // Two menus are registered, and both must receive the same calls in the same order, whichever
    // of them the user has on the screen.
    board.controller->setClassroomMenus(&modern, &classic);
    QSignalSpy sent(board.controller, &ViewController::documentUpdate);
    // Events marked with "teacher:" report the role of a named student to the teacher's board. The
    // plain role events change the role of this board's own user, so the same role can move the
    // indicator the other way: Present hides it in the first case and shows it in the second.
    for (const QString &event : events) {
        if (event == QLatin1String("teacher: work alone"))
            board.controller->classStudentRoleChanged(Tamsel::WorkAlone, QStringLiteral("ann"));
        else if (event == QLatin1String("teacher: present"))
            board.controller->classStudentRoleChanged(Tamsel::Present, QStringLiteral("ann"));
        else if (event == QLatin1String("teacher: watch"))
            board.controller->classStudentRoleChanged(Tamsel::Normal, QStringLiteral("ann"));
        else if (event == QLatin1String("present"))
            board.controller->studentRoleChanged(Tamsel::Present);
        else if (event == QLatin1String("normal"))
            board.controller->studentRoleChanged(Tamsel::Normal);
        else
            QVERIFY(QMetaObject::invokeMethod(board.controller, event.toLatin1().constData()));
    }
    QCOMPARE(modern.calls, calls);
    QCOMPARE(classic.calls, calls);
    QCOMPARE(modern.shown, shown);
    // No share ran, so none is announced as stopped.
    QVERIFY(!board.controller->isScreenShareRunning());
    // Changing the indicator is local to this computer, so nothing may go out to the class.
    QCOMPARE(sent.count(), 0);
}

void TstBoardClassroom::announcementIsOneMessageMap_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("one announcement") << QStringList{"stopScreenShare"};
    QTest::newRow("two announcements in one update") << QStringList{"startScreenShare", "stopScreenShare"};
}

// A single text and a list of texts go through different methods but must produce the same form:
// one update with one map for each text, in the order given.
void TstBoardClassroom::announcementIsOneMessageMap()
{
    QFETCH(QStringList, texts);
    SyncBoard board;
    QSignalSpy sent(board.controller, &ViewController::documentUpdate);
    if (texts.size() == 1)
        board.controller->sendMessage(texts.first());
    else
        board.controller->sendMessages(texts);
    QCOMPARE(sent.count(), 1);
    const auto list = sent.first().at(0).value<BPropertiesList>();
    QCOMPARE(sent.first().at(1).toBool(), false);
    QCOMPARE(list.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        // The map must hold the message key and nothing else, so an announcement carries no object
        // id that could make it look like an object's change.
        QCOMPARE(list.at(i).keys(), QStringList{"message"});
        QCOMPARE(list.at(i).value(QStringLiteral("message")), texts.at(i));
    }
    // An announcement is not an edit, so it must leave nothing to undo.
    QCOMPARE(board.steps(), 0);
}

void TstBoardClassroom::teacherScreenFillsTheBackground_data()
{
    QTest::addColumn<QSize>("frame");
    // The two frames differ in shape, 16:9 here and 4:3 below. Both must end at exactly the view's
    // size, so the picture is stretched to fit and does not keep its proportions.
    QTest::newRow("a full HD screen") << QSize(1920, 1080);
    QTest::newRow("a small screen") << QSize(320, 240);
}

void TstBoardClassroom::teacherScreenFillsTheBackground()
{
    QFETCH(QSize, frame);
    SyncBoard board;
    QImage image(frame, QImage::Format_RGB32);
    // With a single colour over the whole frame, scaling cannot change a pixel, so one sample is
    // enough to show that the picture arrived.
    image.fill(QColor(20, 140, 60));
    board.controller->remoteScreenFrameReceived(image);
    const PageBackground background = board.document->currentPage()->background();
    QCOMPARE(background.pixmap.size(), board.view->size());
    QCOMPARE(background.pixmap.toImage().pixelColor(10, 10), QColor(20, 140, 60));
    // A frame comes from memory and not from a file, so the background must not name one.
    QVERIFY(background.pixmapPath.isEmpty());
    // An empty frame leaves the shown one.
    board.controller->remoteScreenFrameReceived(QImage());
    QCOMPARE(board.document->currentPage()->background().pixmap.size(), board.view->size());
}

void TstBoardClassroom::clipboardIsHeldWhileBlocked_data()
{
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("pasteOffered");
    QTest::newRow("blocked painting offers no paste") << true << false;
    QTest::newRow("painting free again offers the copied objects") << false << true;
}

void TstBoardClassroom::clipboardIsHeldWhileBlocked()
{
    QFETCH(bool, blocked);
    QFETCH(bool, pasteOffered);
    SyncBoard board;
    BPath *stroke = board.draw(100);
    board.controller->clipboard()->copy({stroke}, false);
    // Blocked before the spies exist, so they count only the signal of the second call. In the
    // blocked row that call repeats the same state, and it still has to be answered with one
    // signal.
    board.controller->setClipboardDisabled(true);
    QSignalSpy available(board.controller, &ViewController::pasteAvailable);
    QSignalSpy notAvailable(board.controller, &ViewController::pasteNotAvailable);
    board.controller->setClipboardDisabled(blocked);
    // The copied stroke is hidden while painting is blocked, not thrown away: freeing the
    // clipboard offers it again without a new copy.
    QCOMPARE(board.controller->clipboard()->hasObjects(), pasteOffered);
    QCOMPARE(available.count(), pasteOffered ? 1 : 0);
    QCOMPARE(notAvailable.count(), pasteOffered ? 0 : 1);
}

void TstBoardClassroom::loadedDocumentBecomesSteps_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("strokesPerPage");
    QTest::newRow("one page of two strokes") << 1 << 2;
    QTest::newRow("three pages of one stroke") << 3 << 1;
}

void TstBoardClassroom::loadedDocumentBecomesSteps()
{
    QFETCH(int, pages);
    QFETCH(int, strokesPerPage);
    SyncBoard board;
    // A new document already has one page, so the loop starts at 1: for three pages it adds page.1
    // and page.2.
    for (int i = 1; i < pages; ++i)
        board.document->addPage(QStringLiteral("page.%1").arg(i), QStringLiteral("Lesson"));
    // The ids are gathered while drawing and are the full list the class must receive: two for one
    // page of two strokes, three for three pages of one.
    QStringList ids;
    for (BPage *page : board.document->pages()) {
        for (int i = 0; i < strokesPerPage; ++i)
            ids.append(board.draw(60 * i, page)->objectId());
    }
    // Building the document must not count as steps. With the stack emptied, the two steps found
    // below can come only from the request.
    board.document->undoStack()->clear();
    QSignalSpy sent(board.controller, &ViewController::documentUpdate);

    board.controller->requestFullDocumentPropertyChanged();
    // One step of the pages and one of the objects, and the class is sent the objects.
    QCOMPARE(board.document->undoStack()->count(), 2);
    QVERIFY(!sent.isEmpty());
    QStringList sentIds;
    // The objects may be spread over several updates, so the ids are collected from all of them.
    // Maps without an object id are passed over.
    for (const QList<QVariant> &update : sent) {
        for (const BProperties &map : update.at(0).value<BPropertiesList>()) {
            const QString id = map.value(QString(Keys::ObjectId));
            if (!id.isEmpty())
                sentIds.append(id);
        }
    }
    // An id may turn up in more than one map, and the order of sending is not part of the promise,
    // so both lists are compared sorted and without repeats.
    sentIds.removeDuplicates();
    sentIds.sort();
    ids.sort();
    QCOMPARE(sentIds, ids);

    // Undone to its start, the document is what a new one is: one page in the group "Default".
    QVERIFY(board.document->undo());
    // The second undo is needed because pages and objects are separate steps; together they lead
    // back to the state before the load.
    QVERIFY(board.document->undo());
    QCOMPARE(board.document->pageCount(), 1);
    QCOMPARE(board.document->pages().first()->pageGroup(), QStringLiteral("Default"));
    QVERIFY(board.document->redo());
    // One redo already brings back all the pages, which shows that the page step lies below the
    // object step. The objects need their pages to exist first.
    QCOMPARE(board.document->pageCount(), pages);
}

QTEST_MAIN(TstBoardClassroom)
#include "tst_boardclassroom.moc"
