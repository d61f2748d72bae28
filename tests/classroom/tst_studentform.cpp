// The student panel: the class list filled from heartbeats and by hand, joining a real teacher
// (admitted, or refused with the teacher's reason shown as text), the password kept nowhere once
// the join is answered, the help and presenting flags, role orders, votes (a vote already over is
// answered once), a lost teacher and files for the teacher.
#include "app/settings/settings.h"
#include "classroom/panels/newclassdialog.h"
#include "classroom/panels/studentform.h"
#include "classroom/panels/studentvotedialog.h"
#include "classroom/student.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "isolatedfolders.h"
#include "testpeer.h"
#include "widgets/customlineedit.h"
#include "windowfixture.h"

#include <QSignalSpy>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Each test makes its own StudentForm, drives it through its slots, buttons and key presses, and
// compares the class list, the status text, the signals sent and the messages collected by a
// UserChannel. Most tests need no network: teacherRecord stands for a heartbeat, joinWithoutPeer
// calls the slots that a peer would call, and signal spies sit where the peer would listen. A join
// has the same steps throughout: a row is selected, the form asks isDocumentSaved,
// onClassJoinAllowed sends the join, and setClassJoined or onClassJoinRejected ends it. The last
// test connects the form to a Student that meets a Teacher over sockets, so it runs only in an
// isolated network.
const QString studentformVersion = QStringLiteral("2.1.0.1901");

// Class name and teacher name are both plain strings in neighbouring parameters, so swapping them
// compiles and shows up only as exchanged list columns.
PeerData teacherRecord(const QString &id, const QString &className, const QString &name)
{
    PeerData teacher(id);
    teacher.setClassName(className);
    teacher.setName(name);
    teacher.setType(Tamsel::Teacher);
    return teacher;
}

// Reads one column of the top-level rows from top to bottom, so a single comparison with a list
// checks the number, the order and the text of the rows. Rows t1 and t2 give {"t1", "t2"}, and an
// empty tree gives an empty list.
QStringList column(const QTreeWidget *tree, int column)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(column));
    return texts;
}

// The panel in a joined class without a peer: the list has the teacher, the join went out and
// the peer answered.
void joinWithoutPeer(StudentForm &form, const QString &id = QStringLiteral("t1"))
{
    // The null address gives a new row no address to join by. A teacher already listed keeps the
    // address it has, which fileForTheTeacher relies on.
    form.peerChanged(teacherRecord(id, QStringLiteral("5A"), QStringLiteral("Tess")), QHostAddress());
    // Takes the first row for the teacher just added, so tests that need other teachers in the
    // list add them after this helper has run.
    form.classTree()->setCurrentItem(form.classTree()->topLevelItem(0));
    // This slot is the go-ahead that follows isDocumentSaved. Calling it directly skips the
    // question and moves the form to the connecting state.
    form.onClassJoinAllowed();
    // The acknowledgement comes last: only after it does the form count as in class, with the
    // status "Joined class 5A".
    form.setClassJoined(id);
}

// The timeout in milliseconds selects the case: 60000 outlasts the test that uses it, while 1500
// and 300 run out within it. The id is fixed to "v1" so that voteEndedByTeacher can name the vote.
Vote voteOf(int timeoutMs)
{
    Vote vote;
    vote.setId(QStringLiteral("v1"));
    vote.setTimeout(timeoutMs);
    vote.setQuestion(QStringLiteral("Ready?"), {QStringLiteral("Yes"), QStringLiteral("No")});
    return vote;
}
} // namespace

// Qt Test runs initTestCase first and then the other private slots in the order declared here. A
// slot with a _data partner runs once for each row of that table, with a fresh form each time.
class TstStudentForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstTeacherIsSelectedAndHeartbeatsUpdateInPlace();
    void manualEntries_data();
    void manualEntries();
    void manualConnectionDialogAddsARow();
    void passwordFieldTakesFourCharacters();
    void joinGoesByAddressOrById_data();
    void joinGoesByAddressOrById();
    void statesOfTheButtons();
    void helpAndPresentingExcludeEachOther();
    void leaving_data();
    void leaving();
    void roleOrders_data();
    void roleOrders();
    void watchingAgainSaysWhatEnded_data();
    void watchingAgainSaysWhatEnded();
    void brokenConnectionJoinsAgainWithOneAnswer_data();
    void brokenConnectionJoinsAgainWithOneAnswer();
    void votes_data();
    void votes();
    void voteCancelledByTheTeacher();
    void lostTeacherEndsTheClassOnce();
    void refusalsShowTheReasonAsText_data();
    void refusalsShowTheReasonAsText();
    void fileForTheTeacher();
    void fileExchangeStaysOutOfSight();
    void joinsARealTeacher_data();
    void joinsARealTeacher();
};

void TstStudentForm::initTestCase()
{
    initProgramSettings();
    ClassroomNetwork::usePorts();
    // QSignalSpy stores signal arguments as QVariant and needs these types known by name. Without
    // the registration, reading an argument back, as fileForTheTeacher does with UiFileInfo, would
    // not work.
    qRegisterMetaType<Tamsel::Role>("Tamsel::Role");
    qRegisterMetaType<Vote>("Vote");
    qRegisterMetaType<PeerData>("PeerData");
    qRegisterMetaType<QHostAddress>("QHostAddress");
    qRegisterMetaType<UiFileInfo>("UiFileInfo");
    // Heartbeats fill the class list in joinsARealTeacher, which waits at most 10000 ms for the
    // first row. Both intervals are set here, before any Teacher or Student is made.
    Settings::instance()->setClassRoomHeartbeatInterval(400);
    Settings::instance()->setStudentHeartbeatInterval(600);
}

// Sends four heartbeats to one list: t1 and t2 make new rows, t1 again updates its row, and T1
// makes a third.
void TstStudentForm::firstTeacherIsSelectedAndHeartbeatsUpdateInPlace()
{
    StudentForm form;
    // The text before any class differs from the one after leaving, which is "Not in any class".
    QCOMPARE(form.status(), QStringLiteral("Not in any session"));
    form.peerChanged(teacherRecord("t1", "5A", "Tess"), QHostAddress(QStringLiteral("10.0.0.1")));
    form.peerChanged(teacherRecord("t2", "6B", "Tom"), QHostAddress());
    QTreeWidget *tree = form.classTree();
    QCOMPARE(column(tree, StudentForm::IdColumn), (QStringList{"t1", "t2"}));
    // The test selects nothing itself: the form picks the first teacher, and the arrival of t2
    // must not move the selection. With one class in the list the student can join straight away.
    QCOMPARE(tree->selectedItems().size(), 1);
    QCOMPARE(tree->currentItem()->text(StudentForm::IdColumn), QStringLiteral("t1"));
    // The address is kept under a role of its own, not as the text of the cell, so it has to be
    // read with data() and AddressRole.
    QCOMPARE(tree->topLevelItem(0)->data(StudentForm::AddressColumn, StudentForm::AddressRole).toString(),
             QStringLiteral("10.0.0.1"));
    // A null address must be stored as an empty string, because that is what sends a later join by
    // id instead of by address.
    QVERIFY(tree->topLevelItem(1)
                ->data(StudentForm::AddressColumn, StudentForm::AddressRole)
                .toString()
                .isEmpty());

    // The next heartbeat of a listed teacher renews its row, address untouched.
    form.peerChanged(teacherRecord("t1", "5A maths", "Tess R."), QHostAddress(QStringLiteral("10.0.0.9")));
    // The row is found by its id alone: class name, teacher name and address all differ from the
    // first heartbeat, and there are still two rows.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(StudentForm::SessionColumn), QStringLiteral("5A maths"));
    QCOMPARE(tree->topLevelItem(0)->text(StudentForm::TeacherColumn), QStringLiteral("Tess R."));
    QCOMPARE(tree->topLevelItem(0)->text(StudentForm::StatusColumn), QStringLiteral("OK"));
    QCOMPARE(tree->topLevelItem(0)->data(StudentForm::AddressColumn, StudentForm::AddressRole).toString(),
             QStringLiteral("10.0.0.1"));
    // Ids are compared exactly.
    form.peerChanged(teacherRecord("T1", "7C", "Tara"), QHostAddress());
    // "T1" differs from "t1" only in case. A comparison that ignored case would have renamed
    // Tess's row and left the count at 2.
    QCOMPARE(tree->topLevelItemCount(), 3);
}

void TstStudentForm::manualEntries_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("id");
    // ids and statuses are the whole columns expected after the entry. Since t1 is listed
    // beforehand, an entry that adds nothing leaves exactly one row.
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("messages");
    const QStringList listed{"t1"};
    QTest::newRow("a new teacher gets a row that has not been heard yet")
        << "10.0.0.7"
        << "x9" << QStringList{"t1", "x9"} << QStringList{"OK", "UNKNOWN"} << QStringList();
    // The only row that expects a message. Entries with a missing field are dropped silently.
    QTest::newRow("a listed teacher at the same address is not added twice")
        << "10.0.0.1"
        << "t1" << listed << QStringList{"OK"} << QStringList{"Teacher already present on list."};
    QTest::newRow("an empty address adds nothing") << ""
                                                   << "x9" << listed << QStringList{"OK"} << QStringList();
    QTest::newRow("an empty id adds nothing") << "10.0.0.7"
                                              << "" << listed << QStringList{"OK"} << QStringList();
    // "teacher-pc" cannot be parsed as an address, but the entry is still accepted: the row gets
    // no address and leaves the id to join by.
    QTest::newRow("a text that is no address gives a row joined by id")
        << "teacher-pc"
        << "x9" << QStringList{"t1", "x9"} << QStringList{"OK", "UNKNOWN"} << QStringList();
}

void TstStudentForm::manualEntries()
{
    QFETCH(QString, ip);
    QFETCH(QString, id);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, messages);
    StudentForm form;
    // Made before addNewClass, so that a message shown during the call is collected.
    UserChannel channel;
    // The address matters here: the row about a teacher listed twice enters the same 10.0.0.1.
    form.peerChanged(teacherRecord("t1", "5A", "Tess"), QHostAddress(QStringLiteral("10.0.0.1")));
    form.addNewClass(ip, id);
    QCOMPARE(column(form.classTree(), StudentForm::IdColumn), ids);
    QCOMPARE(column(form.classTree(), StudentForm::StatusColumn), statuses);
    QCOMPARE(channel.messages, messages);
    // Two expected ids mean that a row was added at index 1. In the other cases there is no second
    // row, and topLevelItem(1) would return null.
    if (ids.size() == 2) {
        const QHostAddress address(ip);
        QCOMPARE(
            form.classTree()->topLevelItem(1)->data(StudentForm::AddressColumn, StudentForm::AddressRole),
            QVariant(address.isNull() ? QString() : address.toString()));
    }
}

void TstStudentForm::manualConnectionDialogAddsARow()
{
    StudentForm form;
    form.show();
    QTest::mouseClick(form.button(QStringLiteral("connectByIp")), Qt::LeftButton);
    NewClassDialog *dialog = form.newClassDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    dialog->teacherIpEdit()->setText(QStringLiteral("10.0.0.7"));
    dialog->teacherIdEdit()->setText(QStringLiteral("AbC123"));
    // Called directly in place of a click in the dialog. The id must arrive in the form's list
    // with its case kept, since ids are compared exactly.
    dialog->addNewTeacher();
    QCOMPARE(column(form.classTree(), StudentForm::IdColumn), QStringList{"AbC123"});
    // Reused, not made again.
    QTest::mouseClick(form.button(QStringLiteral("connectByIp")), Qt::LeftButton);
    QCOMPARE(form.newClassDialog(), dialog);
}

void TstStudentForm::passwordFieldTakesFourCharacters()
{
    StudentForm form;
    // Six keys are typed one by one. The field must drop the last two and keep the first four as
    // they are.
    QTest::keyClicks(form.passwordEdit(), QStringLiteral("123456"));
    QCOMPARE(form.passwordEdit()->text(), QStringLiteral("1234"));
}

void TstStudentForm::joinGoesByAddressOrById_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("a row with an address joins by it") << "10.0.0.1";
    QTest::newRow("a row without one joins by the teacher id") << "";
}

// The button only asks whether the document is saved; the join signal goes out when
// onClassJoinAllowed answers. The test plays the listener between the two steps, so it calls that
// slot itself.
void TstStudentForm::joinGoesByAddressOrById()
{
    QFETCH(QString, address);
    StudentForm form;
    UserChannel channel;
    QSignalSpy asked(&form, &StudentForm::isDocumentSaved);
    QSignalSpy byId(&form, &StudentForm::joinClass);
    QSignalSpy byAddress(&form, &StudentForm::joinClassWithIp);
    form.peerChanged(teacherRecord("t1", "5A", "Tess"), QHostAddress(address));
    QTest::keyClicks(form.passwordEdit(), QStringLiteral("9876"));
    QTest::mouseClick(form.button(QStringLiteral("joinClassPushButton")), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    form.onClassJoinAllowed();
    // The status between the request and the teacher's answer, taken from the class name in the
    // selected row.
    QCOMPARE(form.status(), QStringLiteral("Connecting to class 5A"));
    // Exactly one of the two signals may go out. If both did, the student would ask to join twice.
    if (address.isEmpty()) {
        QCOMPARE(byId.count(), 1);
        QCOMPARE(byId.at(0), (QVariantList{"t1", "9876"}));
        QCOMPARE(byAddress.count(), 0);
    } else {
        QCOMPARE(byAddress.count(), 1);
        // The id goes along with the address, because a teacher found at that address still
        // refuses a student who names another teacher's id.
        QCOMPARE(byAddress.at(0), (QVariantList{address, "t1", "9876"}));
        QCOMPARE(byId.count(), 0);
    }
    // A join under way asks nothing again.
    QTest::mouseClick(form.button(QStringLiteral("joinClassPushButton")), Qt::LeftButton);
    // A disabled button would swallow the click above, so the slot is called directly too: it must
    // refuse by itself while a join is under way.
    form.on_joinClassPushButton_clicked();
    QCOMPARE(asked.count(), 1);
}

void TstStudentForm::statesOfTheButtons()
{
    StudentForm form;
    const auto enabled = [&form](const char *name) {
        return form.button(QString::fromLatin1(name))->isEnabled();
    };
    QVERIFY(enabled("joinClassPushButton"));
    QVERIFY(!enabled("leaveClassPushButton"));
    QVERIFY(!enabled("needHelpPushButton"));
    QVERIFY(!enabled("readyToPresentPushButton"));
    // Files, notes and the connection by address do not depend on a class, so these buttons are
    // enabled from the start.
    QVERIFY(enabled("sendFileButton") && enabled("notes") && enabled("connectByIp"));
    // Nothing selected: no join.
    QSignalSpy asked(&form, &StudentForm::isDocumentSaved);
    // The list is still empty and so has no current row. Calling the slot directly checks its own
    // guard, since the button is enabled at this point.
    form.on_joinClassPushButton_clicked();
    QCOMPARE(asked.count(), 0);

    QSignalSpy inClass(&form, &StudentForm::studentInClass);
    joinWithoutPeer(form);
    QCOMPARE(form.status(), QStringLiteral("Joined class 5A"));
    QCOMPARE(inClass.count(), 1);
    // The signal carries the class name from the list row, not the teacher id that setClassJoined
    // was given.
    QCOMPARE(inClass.at(0), (QVariantList{true, "5A"}));
    QVERIFY(!enabled("joinClassPushButton"));
    QVERIFY(!form.passwordEdit()->isEnabled());
    QVERIFY(enabled("leaveClassPushButton"));
    QVERIFY(enabled("needHelpPushButton"));
    // Being in a class is not enough for this button: it also needs setReadyButtonVisible(true).
    QVERIFY(!enabled("readyToPresentPushButton"));
    form.setReadyButtonVisible(true);
    QVERIFY(enabled("readyToPresentPushButton"));
    // A second acknowledgement changes nothing.
    form.setClassJoined(QStringLiteral("t1"));
    QCOMPARE(inClass.count(), 1);

    form.setClassLeft();
    QCOMPARE(form.status(), QStringLiteral("Not in any class"));
    QVERIFY(enabled("joinClassPushButton"));
    QVERIFY(!enabled("leaveClassPushButton") && !enabled("needHelpPushButton"));
    // Leaving takes back what setReadyButtonVisible(true) had allowed.
    QVERIFY(!enabled("readyToPresentPushButton"));
    // Outside a class the ready button cannot be switched on.
    form.setReadyButtonVisible(true);
    QVERIFY(!enabled("readyToPresentPushButton"));
}

void TstStudentForm::helpAndPresentingExcludeEachOther()
{
    StudentForm form;
    Student student(studentformVersion);
    form.setStudent(&student);
    form.show();
    // The clicks below are sent to a window that is really on screen, so the test waits for it
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    joinWithoutPeer(form);
    form.setReadyButtonVisible(true);
    QSignalSpy present(&form, &StudentForm::sendReadyToPresentRequest);
    QSignalSpy help(&form, &StudentForm::sendNeedHelpRequest);
    CustomWidget *ready = form.button(QStringLiteral("readyToPresentPushButton"));
    CustomWidget *needHelp = form.button(QStringLiteral("needHelpPushButton"));
    QTest::mouseClick(ready, Qt::LeftButton);
    // QSignalSpy::wait counts only signals that arrive after it is called. The test therefore
    // relies on the form sending its request from the event loop after the click has returned; a
    // signal sent within the click would make this wait time out.
    QVERIFY(present.wait(5000));
    QCOMPARE(present.at(0).at(0).toBool(), true);
    QTest::mouseClick(needHelp, Qt::LeftButton);
    QVERIFY(help.wait(5000));
    QCOMPARE(help.at(0).at(0).toBool(), true);
    // Ready to present was unchecked without a cancellation of its own.
    QVERIFY(!ready->isChecked());
    // A cancellation would appear as a second signal carrying false.
    QCOMPARE(present.count(), 1);
    QTest::mouseClick(needHelp, Qt::LeftButton);
    QVERIFY(help.wait(5000));
    // The second click on the same button unchecks it, and this time the form does send the
    // withdrawal: true at index 0, false at index 1.
    QCOMPARE(help.at(1).at(0).toBool(), false);
}

void TstStudentForm::leaving_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("leaving with OK ends the class") << true;
    QTest::newRow("leaving with Cancel changes nothing") << false;
}

void TstStudentForm::leaving()
{
    QFETCH(bool, answer);
    StudentForm form;
    UserChannel channel;
    joinWithoutPeer(form);
    // The ready button is enabled and the help button checked before leaving, so that the reset of
    // each can be seen.
    form.setReadyButtonVisible(true);
    form.button(QStringLiteral("needHelpPushButton"))->setChecked(true);
    QSignalSpy left(&form, &StudentForm::leaveClass);
    QTest::mouseClick(form.button(QStringLiteral("leaveClassPushButton")), Qt::LeftButton);
    // The click only puts the question; nothing is left until answerLast gives the answer.
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text, QStringLiteral("Leave class?"));
    channel.answerLast(answer);
    QCOMPARE(left.count(), answer ? 1 : 0);
    // No Student is attached, so the form has to end the class by itself, without a setClassLeft
    // from a peer.
    QCOMPARE(form.isInClass(), !answer);
    QCOMPARE(form.status(), answer ? QStringLiteral("Not in any class") : QStringLiteral("Joined class 5A"));
    QCOMPARE(form.button(QStringLiteral("needHelpPushButton"))->isChecked(), !answer);
    QCOMPARE(form.button(QStringLiteral("readyToPresentPushButton"))->isEnabled(), !answer);
}

void TstStudentForm::roleOrders_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("message");
    // No other role came before this order, and the presenter text is the one used. What is said
    // after other roles is checked in watchingAgainSaysWhatEnded.
    QTest::newRow("back to watching") << int(Tamsel::Normal)
                                      << "You have stopped being a presenter. Changes you make on the board "
                                         "will no longer be shown to other "
                                         "students.";
    QTest::newRow("made a presenter") << int(Tamsel::Present)
                                      << "You have been made a presenter. You can now manipulate objects on "
                                         "the board, add new ones, and delete "
                                         "them. All other students in the class will see those changes.";
    // Both team roles share this text: the one who presents in a team is told the same as the
    // other members.
    const QString team =
        QStringLiteral("You are now part of a team. All team members share their work. So whatever "
                       "you draw will be seen by your team mates.");
    QTest::newRow("in a team") << int(Tamsel::TeamMember) << team;
    QTest::newRow("presenting in a team") << int(Tamsel::PresentTeamMember) << team;
    QTest::newRow("working alone") << int(Tamsel::WorkAlone)
                                   << "The teacher designated you to work alone. You will not receive "
                                      "updates from the teacher and what you "
                                      "draw will not be shown to others.";
    QTest::newRow("collaborating says nothing") << int(Tamsel::Collaborate) << QString();
}

void TstStudentForm::roleOrders()
{
    QFETCH(int, role);
    QFETCH(QString, message);
    StudentForm form;
    UserChannel channel;
    joinWithoutPeer(form);
    // Enabled here and checked below, so that the role order has both states to undo.
    form.setReadyButtonVisible(true);
    CustomWidget *ready = form.button(QStringLiteral("readyToPresentPushButton"));
    ready->setChecked(true);
    form.roleChanged(Tamsel::Role(role));
    // An empty message in the table means that no message may be shown at all, not one with an
    // empty text.
    QCOMPARE(channel.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Any of the listed roles settles the wish to present. Even Collaborate, which shows no
    // message, must uncheck and disable the button.
    QVERIFY(!ready->isChecked());
    QVERIFY(!ready->isEnabled());
}

// Watching again is told by what it ends: a disbanded team is no presenter stopping.
void TstStudentForm::watchingAgainSaysWhatEnded_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("message");
    const QString team = QStringLiteral(
        "Your team has been disbanded. You are watching the teacher's board again, and what you draw is no "
        "longer shown to your team mates.");
    QTest::newRow("a team disbanded") << int(Tamsel::TeamMember) << team;
    QTest::newRow("a presenting team disbanded") << int(Tamsel::PresentTeamMember) << team;
    QTest::newRow("working alone ended")
        << int(Tamsel::WorkAlone)
        << "You have stopped working alone. You are watching the teacher's board again.";
    // The same text as for an order to watch that follows no other role.
    QTest::newRow("presenting ended") << int(Tamsel::Present)
                                      << "You have stopped being a presenter. Changes you make on the board "
                                         "will no longer be shown to other students.";
}

void TstStudentForm::watchingAgainSaysWhatEnded()
{
    QFETCH(int, before);
    QFETCH(QString, message);
    StudentForm form;
    UserChannel channel;
    joinWithoutPeer(form);
    form.roleChanged(Tamsel::Role(before));
    // The order into the first role shows a message of its own. It is cleared so that the
    // comparison sees just what the return to watching says.
    channel.messages.clear();
    form.roleChanged(Tamsel::Normal);
    QCOMPARE(channel.messages, QStringList{message});
}

// A connection that broke is told, and OK joins the class again as soon as its teacher is heard;
// Cancel leaves the student out.
void TstStudentForm::brokenConnectionJoinsAgainWithOneAnswer_data()
{
    QTest::addColumn<bool>("accepted");
    // Tells whether the teacher's heartbeat comes before the question is answered or after it. The
    // form has to handle both orders.
    QTest::addColumn<bool>("heardBefore");
    QTest::newRow("OK with the class heard again later: joined when heard") << true << false;
    QTest::newRow("OK with the class heard already: joined at once") << true << true;
    QTest::newRow("Cancel: the student stays out") << false << false;
}

void TstStudentForm::brokenConnectionJoinsAgainWithOneAnswer()
{
    QFETCH(bool, accepted);
    QFETCH(bool, heardBefore);
    StudentForm form;
    UserChannel channel;
    joinWithoutPeer(form);
    QSignalSpy asked(&form, &StudentForm::isDocumentSaved);
    // The three calls follow a broken connection through: the loss is reported, the class is left,
    // and the teacher goes from the list. Together they may put only one question, and they leave
    // no t1 row, so the next t1 heartbeat makes a new one.
    form.onConnectionLost(QStringLiteral("t1"), QStringLiteral("5A"));
    form.setClassLeft();
    form.peerRemoved(QStringLiteral("t1"));
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(
        channel.questions.first().text,
        QStringLiteral("The connection to the class \"5A\" was lost. Do you want to join it again as soon as "
                       "it can be reached?"));
    // The question must not block the form, since heartbeats go on changing the list while it is
    // open, as in the row with heardBefore.
    QVERIFY(!channel.questions.first().modal);
    // Another class heard meanwhile is not the one asked for.
    form.peerChanged(teacherRecord("t2", "6B", "Tom"), QHostAddress());
    if (heardBefore)
        form.peerChanged(teacherRecord("t1", "5A", "Tess"), QHostAddress());
    channel.answerLast(accepted);
    if (!heardBefore)
        form.peerChanged(teacherRecord("t1", "5A", "Tess"), QHostAddress());
    // Joining again takes the same way as a click on the button, through isDocumentSaved, so that
    // signal is what gets counted.
    QCOMPARE(asked.count(), accepted ? 1 : 0);
    // t2 was listed before t1 came back, so a current row of t1 shows that the form selected the
    // class itself.
    if (accepted)
        QCOMPARE(form.classTree()->currentItem()->text(StudentForm::IdColumn), QStringLiteral("t1"));
    // Once only: the next heartbeat joins nothing more.
    form.peerChanged(teacherRecord("t1", "5A", "Tess"), QHostAddress());
    // The question about the document was never answered here, so the student is still outside.
    // The form must nevertheless not ask again on each heartbeat.
    QCOMPARE(asked.count(), accepted ? 1 : 0);
}

void TstStudentForm::votes_data()
{
    // Both rows expect the same result: exactly one answer, with nothing chosen.
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("a vote that runs out sends an empty answer") << 1500;
    QTest::newRow("a vote already over when it arrives is answered once") << 300;
}

void TstStudentForm::votes()
{
    QFETCH(int, timeoutMs);
    StudentForm form;
    joinWithoutPeer(form);
    QSignalSpy answers(&form, &StudentForm::voteAnswers);
    form.voteStarted(QStringLiteral("t1"), QStringLiteral("Tess"), voteOf(timeoutMs));
    StudentVoteDialog *dialog = form.voteDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->description(), QStringLiteral("Tess has started a vote"));
    // Both timeouts are far below the 10000 ms limit, which only bounds a failing run.
    QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, 10000);
    QCOMPARE(answers.at(0).at(0).toStringList(), QStringList());
    // Once over, nothing is left running that could answer again.
    QVERIFY(!dialog->isCountingDown());
    QTRY_VERIFY(!dialog->isVisible());
    // Counted again once the window has gone, so that a countdown still running would have had
    // time to send a second answer.
    QCOMPARE(answers.count(), 1);
    // The next vote reuses the window.
    form.voteStarted(QStringLiteral("t1"), QStringLiteral("Tess"), voteOf(60000));
    // A vote that ran out leaves the dialog in place for the next one. After a cancellation,
    // voteDialog() returns null instead.
    QCOMPARE(form.voteDialog(), dialog);
    QVERIFY(dialog->isCountingDown());
}

void TstStudentForm::voteCancelledByTheTeacher()
{
    StudentForm form;
    UserChannel channel;
    joinWithoutPeer(form);
    // No vote is running yet, so this cancellation must pass without a message.
    form.voteEndedByTeacher(QStringLiteral("t1"), QStringLiteral("v1"));
    QVERIFY(channel.messages.isEmpty());
    form.voteStarted(QStringLiteral("t1"), QStringLiteral("Tess"), voteOf(60000));
    // A QPointer becomes null when its object is deleted, so it can show that the window was
    // destroyed and not just forgotten by the form.
    QPointer<StudentVoteDialog> dialog = form.voteDialog();
    form.voteEndedByTeacher(QStringLiteral("t1"), QStringLiteral("v1"));
    QCOMPARE(channel.messages, QStringList{"The teacher has cancelled the vote"});
    // The form lets go of the dialog at once, but the deletion may need the event loop, hence the
    // waiting check that follows.
    QVERIFY(!form.voteDialog());
    QTRY_VERIFY(!dialog);
}

void TstStudentForm::lostTeacherEndsTheClassOnce()
{
    StudentForm form;
    UserChannel channel;
    joinWithoutPeer(form);
    // A second teacher, so that losing one who does not hold the class can be seen to change
    // nothing.
    form.peerChanged(teacherRecord("t2", "6B", "Tom"), QHostAddress());
    // A vote is left open so that the loss of the teacher has to end it as well.
    form.voteStarted(QStringLiteral("t1"), QStringLiteral("Tess"), voteOf(60000));
    form.peerRemoved(QStringLiteral("t2"));
    QVERIFY(form.isInClass());
    QVERIFY(channel.messages.isEmpty());
    form.peerRemoved(QStringLiteral("t1"));
    QVERIFY(!form.isInClass());
    QCOMPARE(form.status(), QStringLiteral("Not in any class"));
    QVERIFY(!form.voteDialog());
    // Exactly one message: the vote that ends with the class is covered by the same text and not
    // announced separately.
    QCOMPARE(channel.messages,
             QStringList{
                 "The classroom has been closed, because the teacher has left or is no longer visible on the "
                 "network. If there are any pending votes, they will be discarded"});
    QCOMPARE(form.classTree()->topLevelItemCount(), 0);
}

void TstStudentForm::refusalsShowTheReasonAsText_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown");
    const QString refused =
        QStringLiteral("Teacher refused to allow you into the class. Could not join class.");
    QTest::newRow("a refusal without a reason") << QString() << refused;
    QTest::newRow("a reason in plain words")
        << "Password you provided does not match the password set by the teacher. "
        << refused + " Teacher gave this as the reason:\n\nPassword you provided does not match the password "
                     "set by "
                     "the teacher. ";
    // The expected text holds the tags character for character, which works only if the reason is
    // escaped before it enters the rich text.
    QTest::newRow("markup in a reason is shown, not obeyed")
        << "<img src=\"/etc/passwd\"><a href=\"x\">click</a>"
        << refused + " Teacher gave this as the reason:\n\n<img src=\"/etc/passwd\"><a href=\"x\">click</a>";
}

void TstStudentForm::refusalsShowTheReasonAsText()
{
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    StudentForm form;
    UserChannel channel;
    form.onClassJoinRejected(reason);
    QCOMPARE(channel.messages.size(), 1);
    // The hub shows rich text: what the user reads is the message as plain text.
    QTextDocument document;
    // Unescaped tags would be taken as markup here and be missing from the plain text, so the
    // comparison below would fail.
    document.setHtml(channel.messages.first());
    // simplified() turns each run of white space into one space on both sides, so the two line
    // breaks before the reason and its trailing space do not matter.
    QCOMPARE(document.toPlainText().simplified(), shown.simplified());
    QVERIFY(!channel.messages.first().contains(QStringLiteral("<img")));
}

void TstStudentForm::fileForTheTeacher()
{
    StudentForm form;
    QSignalSpy files(&form, &StudentForm::sendFileToPeer);
    form.peerChanged(teacherRecord("t1", "5A", "Tess"), QHostAddress(QStringLiteral("10.0.0.1")));
    MessageCapture capture;
    // An invalid index outside a class: the form must log the reason and send nothing.
    form.clicked(QModelIndex());
    QCOMPARE(files.count(), 0);
    QVERIFY(capture.contains(QStringLiteral("FileExchange: not in class.")));
    joinWithoutPeer(form);
    form.nameEdit()->setText(QStringLiteral("Sam"));
    // A click on another column sends nothing.
    form.clicked(form.classTree()->model()->index(0, StudentForm::SessionColumn));
    QCOMPARE(files.count(), 0);
    form.clicked(form.classTree()->model()->index(0, StudentForm::SendFileColumn));
    QCOMPARE(files.count(), 1);
    const UiFileInfo info = files.at(0).at(0).value<UiFileInfo>();
    QCOMPARE(info.peerType, int(PT_LOCAL));
    QCOMPARE(info.peerIp, QStringLiteral("10.0.0.1"));
    QCOMPARE(info.peerName, QStringLiteral("Tess"));
    QCOMPARE(info.peerId, QStringLiteral("t1"));
    QCOMPARE(info.senderName, QStringLiteral("Sam"));
    // The form fills in only the receiver and the sender; it names no files.
    QVERIFY(info.filePaths.isEmpty());
}

void TstStudentForm::fileExchangeStaysOutOfSight()
{
    StudentForm form;
    form.show();
    form.peerChanged(teacherRecord("t1", "5A", "Tess"), QHostAddress(QStringLiteral("10.0.0.1")));
    // isHidden() tells that the button itself was hidden, whereas a button can also be invisible
    // just because its parent is not shown.
    QVERIFY(form.findChild<QWidget *>(QStringLiteral("sendFileButton"))->isHidden());
    QVERIFY(form.classTree()->isColumnHidden(StudentForm::SendFileColumn));
    // Guards against a change that hides more than the one column.
    QVERIFY(!form.classTree()->isColumnHidden(StudentForm::TeacherColumn));
}

void TstStudentForm::joinsARealTeacher_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("admitted");
    // The two passwords differ only in the last character, and both have four, the most that the
    // password field keeps.
    QTest::newRow("the class password admits the student") << "Zq7x" << true;
    QTest::newRow("a wrong password is refused with the teacher's reason") << "Zq7y" << false;
}

void TstStudentForm::joinsARealTeacher()
{
    // Checked before any peer is made, so that without a namespace nothing is sent to the real
    // network.
    if (!ClassroomNetwork::isIsolated())
        QSKIP("a class announces itself by multicast or broadcast, which runs only inside a network "
              "namespace of "
              "the test's own, and none could be made here");
    QFETCH(QString, password);
    QFETCH(bool, admitted);
    // Made before both peers, so the search for the password at the end covers the log of the
    // whole exchange.
    MessageCapture capture;
    Teacher teacher(studentformVersion);
    teacher.setName(QStringLiteral("Tess"));
    teacher.createClassRoom(QStringLiteral("5A"), QStringLiteral("Zq7x"));
    Student student(studentformVersion);
    student.setName(QStringLiteral("Sam"));
    StudentForm form;
    UserChannel channel;
    // From here the heartbeats heard by the student fill the form's list; this test never calls
    // peerChanged by hand.
    form.setStudent(&student);
    QSignalSpy joined(&student, &Student::joinedClass);
    QSignalSpy rejected(&student, &Student::rejectedFromClass);
    QTRY_VERIFY_WITH_TIMEOUT(form.classTree()->topLevelItemCount() == 1, 10000);
    QCOMPARE(form.classTree()->topLevelItem(0)->text(StudentForm::SessionColumn), QStringLiteral("5A"));
    QCOMPARE(form.classTree()->topLevelItem(0)->text(StudentForm::TeacherColumn), QStringLiteral("Tess"));
    QTest::keyClicks(form.passwordEdit(), password);
    // Answers the question about the document with yes at once, in place of the listener that
    // would normally decide.
    connect(&form, &StudentForm::isDocumentSaved, &form, &StudentForm::onClassJoinAllowed);
    // Return in the password field starts the join just as the button does.
    QTest::keyClick(form.passwordEdit(), Qt::Key_Return);
    if (admitted) {
        QVERIFY(joined.wait(10000));
        // The student's signal and the form's new status need not come together, so the status is
        // waited for separately.
        QTRY_COMPARE_WITH_TIMEOUT(form.status(), QStringLiteral("Joined class 5A"), 10000);
        QVERIFY(channel.messages.isEmpty());
    } else {
        QVERIFY(rejected.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(channel.messages.size(), 1, 10000);
        QTextDocument shown;
        shown.setHtml(channel.messages.first());
        QCOMPARE(
            shown.toPlainText().simplified(),
            QStringLiteral("Teacher refused to allow you into the class. Could not join class. Teacher gave "
                           "this as the reason: Password you provided does not match the password set by the "
                           "teacher."));
        // A refusal takes the form out of the connecting state, so that the student can try again.
        QCOMPARE(form.status(), QStringLiteral("Not in any class"));
        QVERIFY(form.button(QStringLiteral("joinClassPushButton"))->isEnabled());
    }
    // Once answered, the student keeps no password, and none ever reached the log.
    QVERIFY(student.classPassword().isEmpty());
    // Runs for both rows, so a wrong password must stay out of the log as much as the right one.
    // On failure the offending line is printed.
    for (const QString &line : capture.messages())
        QVERIFY2(!line.contains(password), qPrintable(line));
}

// The test class is declared in a source file, so its moc output has to be included after it for
// Q_OBJECT to link.
CLASSROOM_NETWORK_TEST_MAIN(TstStudentForm)
#include "tst_studentform.moc"
