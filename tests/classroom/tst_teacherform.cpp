// The teacher panel bound to a real teacher peer, with fake students on real connections: the
// rows of the students who joined with their help and ready marks, a leaving student taking only
// its own marks along, the notices with the students' names kept as text, the roles and teams the
// panel sets reaching the students, and a marked presenter that still counts as presenting.
#include "classroom/panels/teacherform.h"

#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "teacherclass.h"
#include "testpeer.h"
#include "widgets/customlineedit.h"
#include "windowfixture.h"

#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {
using ClassroomNetwork::actionText;

// Status text of a student with no special role and no mark. A mark is appended after " / ", as in
// "Watching / Needs help".
const QString Watching = QStringLiteral("Watching");
} // namespace

// Each test opens its own class through TeacherClass, which holds the teacher, the panel and the
// fake students. Panel rows are looked up by name, while connections go by join order, so with
// Ann, Bob and Cid joined, Bob is student 1. What a button press changes in the panel is mostly
// compared directly, but whatever crosses a connection is waited for.
class TstTeacherForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void joinedStudentsAppearWithTheirNames();
    void marks_data();
    void marks();
    void leavingStudentTakesOnlyItsOwnMarks();
    void namesStayTextInNotices_data();
    void namesStayTextInNotices();
    void networkErrorNoticeKeepsTheNameText();
    void rolesReachTheStudents_data();
    void rolesReachTheStudents();
    void markedPresenterIsSentBackWhenAnotherPresents_data();
    void markedPresenterIsSentBackWhenAnotherPresents();
    void promotionWaitsForTheSave_data();
    void promotionWaitsForTheSave();
    void teamReachesItsMembers();
    void teamNumbers_data();
    void teamNumbers();
    void clickingATeamMemberSelectsTheTeam();
    void emptyNamesKeepTheClassClosed();
    void strangersAreCountedNotShown_data();
    void strangersAreCountedNotShown();

private:
    // Set once by initTestCase() and read before every test. While it is false, no test opens a
    // class.
    bool m_isolated = false;
};

void TstTeacherForm::initTestCase()
{
    m_isolated = TeacherClass::prepare();
}

void TstTeacherForm::init()
{
    // A skip in init() also skips the test function that was about to run, so no class is opened
    // outside the isolated network.
    if (!m_isolated)
        QSKIP("an open class announces itself on the network, which runs only inside a network namespace of "
              "the test's own, and none could be made here");
    // The notices live in one shared object that outlasts each test. Left in place, those of an
    // earlier test would show up in noticeTexts() and break the exact comparisons.
    Notification::instance()->removeAll();
}

void TstTeacherForm::joinedStudentsAppearWithTheirNames()
{
    TeacherClass room;
    QVERIFY(room.opened());
    QCOMPARE(room.teacher.className(), QStringLiteral("5A"));
    QVERIFY(room.join({"Ann", "Bob", "Cid"}));
    QCOMPARE(room.row("Ann")->text(TeacherForm::NameColumn), QStringLiteral("Ann"));
    QCOMPARE(room.row("Cid")->text(TeacherForm::NameColumn), QStringLiteral("Cid"));
    QCOMPARE(room.status("Bob"), Watching);
    // The first student is selected and current; the later ones are not.
    QVERIFY(room.row("Ann")->isSelected());
    // Selected and current are separate states in a tree widget, so both are checked.
    QCOMPARE(room.panel.studentTree()->currentItem(), room.row("Ann"));
    QVERIFY(!room.row("Bob")->isSelected());
    // Three joins close together are one notice.
    QCOMPARE(noticeTexts(), QStringList{QStringLiteral("3 students joined")});
}

void TstTeacherForm::marks_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("color");
    QTest::newRow("asking for help marks the row red")
        << QStringList{"needHelp"} << "Watching / Needs help" << QColor(Qt::red);
    QTest::newRow("a help request taken back clears the mark")
        << QStringList{"needHelp", "cancelNeedHelp"} << "Watching" << QColor();
    QTest::newRow("being ready to present marks the row green")
        << QStringList{"readyToPresent"} << "Watching / Ready To Present" << QColor(Qt::green);
    QTest::newRow("readiness taken back clears the mark")
        << QStringList{"readyToPresent", "cancelReadyToPresent"} << "Watching" << QColor();
    // The two marks exclude each other: the later one replaces the first, in the text as well as
    // in the colour.
    QTest::newRow("being ready ends a help request")
        << QStringList{"needHelp", "readyToPresent"} << "Watching / Ready To Present" << QColor(Qt::green);
}

void TstTeacherForm::marks()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, status);
    QFETCH(QColor, color);
    TeacherClass room;
    QVERIFY(room.opened());
    QVERIFY(room.join(QStringList{"Ann", "Bob"}));
    for (const QString &action : actions)
        room.send(0, action);
    QTRY_COMPARE_WITH_TIMEOUT(room.status("Ann"), status, 10000);
    QTreeWidgetItem *row = room.row("Ann");
    const QColor shown = row->foreground(TeacherForm::StatusColumn).color();
    // An invalid colour in the data means that no mark colour is expected. The row then only has
    // to be neither red nor green, which keeps the check independent of the normal text colour.
    if (color.isValid()) {
        QCOMPARE(shown, color);
        QCOMPARE(row->foreground(TeacherForm::NameColumn).color(), color);
    } else {
        QVERIFY(shown != QColor(Qt::red) && shown != QColor(Qt::green));
    }
    // Bob sent nothing, so a mark put on the wrong row would show here.
    QCOMPARE(room.status("Bob"), Watching);
    if (status.endsWith(QStringLiteral("Needs help")))
        QVERIFY(noticeTexts().contains(QStringLiteral("Student <b>Ann</b> needs help")));
}

void TstTeacherForm::leavingStudentTakesOnlyItsOwnMarks()
{
    TeacherClass room;
    QVERIFY(room.opened());
    QVERIFY(room.join(QStringList{"Ann", "Bob", "Cid"}));
    // Bob gets a role of his own, so that his status differs from Cid's in its first part and a
    // mix-up between the two rows becomes visible.
    room.select({"Bob"});
    QVERIFY(room.press("workAlonePushButton"));
    QTRY_COMPARE_WITH_TIMEOUT(room.status("Bob"), QStringLiteral("Working alone"), 10000);
    room.send(1, QStringLiteral("needHelp"));
    QTRY_COMPARE_WITH_TIMEOUT(room.status("Bob"), QStringLiteral("Working alone / Needs help"), 10000);
    room.send(2, QStringLiteral("needHelp"));
    QTRY_COMPARE_WITH_TIMEOUT(room.status("Cid"), QStringLiteral("Watching / Needs help"), 10000);

    room.send(2, QStringLiteral("leave"));
    // row() gives null once no row carries the name, which is how the student's departure is seen.
    QTRY_VERIFY_WITH_TIMEOUT(!room.row("Cid"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(noticeTexts().contains(QStringLiteral("Student left: <b>Cid</b>")), 10000);
    // Bob keeps his role and his help request; a later request of Ann shows her own role.
    QCOMPARE(room.status("Bob"), QStringLiteral("Working alone / Needs help"));
    room.send(0, QStringLiteral("needHelp"));
    QTRY_COMPARE_WITH_TIMEOUT(room.status("Ann"), QStringLiteral("Watching / Needs help"), 10000);
    // Taking the request back shows that it was still on record after Cid left, and that removing
    // the mark leaves the role in place.
    room.send(1, QStringLiteral("cancelNeedHelp"));
    QTRY_COMPARE_WITH_TIMEOUT(room.status("Bob"), QStringLiteral("Working alone"), 10000);
}

void TstTeacherForm::namesStayTextInNotices_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // Only the name is escaped; the bold tags around it belong to the notice and stay markup. So
    // "<i>" in a name becomes "&lt;i&gt;" in the notice text.
    QTest::newRow("markup in a name is shown as typed") << "<i>Ann</i>"
                                                        << "Student <b>&lt;i&gt;Ann&lt;/i&gt;</b> joined";
    QTest::newRow("an ampersand stays an ampersand") << "Bo & Co"
                                                     << "Student <b>Bo &amp; Co</b> joined";
}

void TstTeacherForm::namesStayTextInNotices()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    TeacherClass room;
    QVERIFY(room.opened());
    QVERIFY(room.students.join(QStringLiteral("s1"), name, QStringLiteral("pw"), room.teacher.id()));
    QTRY_VERIFY_WITH_TIMEOUT(noticeTexts().contains(shown), 10000);
    QTreeWidgetItem *row = room.panel.studentTree()->topLevelItem(0);
    // The tree holds the name as typed. Escaping is for the notices alone, and an escaped name
    // here would show its entities to the teacher.
    QCOMPARE(row->text(TeacherForm::NameColumn), name);
    room.students.at(0)->sendText(actionText(QStringLiteral("s1"), QStringLiteral("leave")));
    QTRY_VERIFY_WITH_TIMEOUT(noticeTexts().contains(QStringLiteral("Student left: <b>") +
                                                    name.toHtmlEscaped() + QStringLiteral("</b>")),
                             10000);
}

void TstTeacherForm::networkErrorNoticeKeepsTheNameText()
{
    TeacherClass room;
    QVERIFY(room.opened());
    QVERIFY(room.students.join(QStringLiteral("s1"), QStringLiteral("<i>Ann</i>"), QStringLiteral("pw"),
                               room.teacher.id()));
    // The row has to exist before the connection breaks. Otherwise the final wait for zero rows
    // could pass for a student who never had one.
    QTRY_COMPARE_WITH_TIMEOUT(room.panel.studentTree()->topLevelItemCount(), 1, 10000);
    // The connection breaks without a word.
    room.students.at(0)->socket()->abort();
    const QString shown = QStringLiteral("Network error on student <b>&lt;i&gt;Ann&lt;/i&gt;</b>");
    // The notices are joined so that the wording may be just a part of one; contains() on the list
    // itself would need the whole notice to match.
    QTRY_VERIFY_WITH_TIMEOUT(noticeTexts().join('|').contains(shown), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(room.panel.studentTree()->topLevelItemCount(), 0, 10000);
}

void TstTeacherForm::rolesReachTheStudents_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("message");
    // The students who must receive the order. Everyone else in the class must keep watching and
    // receive no such order.
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("status");
    QTest::newRow("present makes the selected student present")
        << "presentPushButton" << QStringList{"Bob"} << "Present" << QStringList{"Bob"} << "Presenting";
    QTest::newRow("work alone reaches every selected student")
        << "workAlonePushButton" << QStringList{"Ann", "Bob"} << "WorkAlone" << QStringList{"Ann", "Bob"}
        << "Working alone";
    QTest::newRow("all working reaches the whole class")
        << "allWorkAlonePushButton" << QStringList{} << "WorkAlone" << QStringList{"Ann", "Bob", "Cid"}
        << "Working alone";
    // The student gets the same "Present" order as with the present button. The difference lies
    // with the teacher, whose own role becomes Collaborate.
    QTest::newRow("collaborate lets the student present with the teacher")
        << "collaboratePushButton" << QStringList{"Cid"} << "Present" << QStringList{"Cid"} << "Presenting";
}

void TstTeacherForm::rolesReachTheStudents()
{
    QFETCH(QString, button);
    QFETCH(QStringList, selected);
    QFETCH(QString, message);
    QFETCH(QStringList, told);
    QFETCH(QString, status);
    TeacherClass room;
    QVERIFY(room.opened());
    QVERIFY(room.join(QStringList{"Ann", "Bob", "Cid"}));
    // With an empty list nobody is selected, so the case for the whole class shows that its button
    // does not depend on the selection.
    room.select(selected);
    QVERIFY(room.press(button));
    // Matched as raw bytes within the message, so the two attributes must stand side by side in
    // exactly this order and spelling.
    const QByteArray order =
        QStringLiteral("action=\"changePeerRole\" additonalMessage=\"%1\"").arg(message).toUtf8();
    for (int i = 0; i < room.names.size(); ++i) {
        const QString &name = room.names.at(i);
        if (told.contains(name)) {
            QVERIFY2(!waitForText(room.student(i), order).isEmpty(), qPrintable(name));
            QCOMPARE(room.status(name), status);
        } else {
            QCOMPARE(room.status(name), Watching);
        }
    }
    if (button == QStringLiteral("collaboratePushButton"))
        QTRY_COMPARE_WITH_TIMEOUT(room.teacher.role(), Tamsel::Collaborate, 10000);
    // The students not told get nothing: a marker vote reaches everybody after the orders.
    Vote marker;
    // Messages on one connection arrive in the order they were sent. Once the vote is there, any
    // earlier order must have arrived too, so its absence can be checked without waiting some
    // arbitrary time.
    marker.setQuestion(QStringLiteral("Marker?"), {QStringLiteral("a"), QStringLiteral("b")});
    marker.setTimeout(60000);
    room.teacher.startVote(marker);
    for (int i = 0; i < room.names.size(); ++i) {
        QVERIFY(!waitForText(room.student(i), "action=\"vote\"").isEmpty());
        const QList<QByteArray> texts = room.student(i)->texts();
        const bool ordered = std::any_of(texts.begin(), texts.end(),
                                         [&](const QByteArray &text) { return text.contains(order); });
        // Checks both directions: a student who was told has the order, and one who was not told
        // has none.
        QCOMPARE(ordered, told.contains(room.names.at(i)));
    }
}

void TstTeacherForm::markedPresenterIsSentBackWhenAnotherPresents_data()
{
    QTest::addColumn<QString>("mark");
    QTest::newRow("a presenter asking for help") << "needHelp";
    QTest::newRow("a presenter ready to present") << "readyToPresent";
    QTest::newRow("a presenter without a mark") << "";
}

void TstTeacherForm::markedPresenterIsSentBackWhenAnotherPresents()
{
    QFETCH(QString, mark);
    TeacherClass room;
    QVERIFY(room.opened());
    QVERIFY(room.join(QStringList{"Ann", "Bob"}));
    room.select({"Ann"});
    QVERIFY(room.press("presentPushButton"));
    QVERIFY(!waitForText(room.student(0), "additonalMessage=\"Present\"").isEmpty());
    if (!mark.isEmpty()) {
        room.send(0, mark);
        // The mark must have reached the panel before Bob is promoted. Ann's status is then
        // "Presenting / Needs help", for example, which a comparison with plain "Presenting" would
        // not recognise as presenting.
        QTRY_VERIFY_WITH_TIMEOUT(room.status("Ann").startsWith(QStringLiteral("Presenting / ")), 10000);
    }
    room.select({"Bob"});
    QVERIFY(room.press("presentPushButton"));
    QVERIFY(!waitForText(room.student(1), "additonalMessage=\"Present\"").isEmpty());
    // The earlier presenter is told to watch, so never two present at once.
    QVERIFY(!waitForText(room.student(0), "additonalMessage=\"Normal\"").isEmpty());
    QCOMPARE(room.status("Bob"), QStringLiteral("Presenting"));
    // Only the start is compared, because the mark may outlive the role, as in "Watching / Needs
    // help".
    QVERIFY(room.status("Ann").startsWith(Watching));
    // The panel's text and the teacher's own record of the student are separate, so the role is
    // checked in both.
    QTRY_VERIFY_WITH_TIMEOUT(room.teacher.gateKeeper().students().value(TeacherClass::idOf("Ann")).role() ==
                                 Tamsel::Normal,
                             10000);
}

void TstTeacherForm::promotionWaitsForTheSave_data()
{
    QTest::addColumn<QString>("button");
    // "save" is the reply to the panel's question, "saved" whether the document was then really
    // saved. True followed by false is the teacher who agrees to save but cancels the file dialog.
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("promoted");
    QTest::addColumn<Tamsel::Role>("teacherRole");
    QTest::newRow("a saved document lets the student present")
        << "presentPushButton" << true << true << true << Tamsel::None;
    QTest::newRow("cancelling the save cancels the presenting")
        << "presentPushButton" << false << false << false << Tamsel::None;
    QTest::newRow("cancelling the save cancels the collaboration")
        << "collaboratePushButton" << false << false << false << Tamsel::None;
    QTest::newRow("a cancelled file dialog leaves the student watching")
        << "presentPushButton" << true << false << false << Tamsel::None;
    QTest::newRow("a collaboration goes on as a collaboration after the save")
        << "collaboratePushButton" << true << true << true << Tamsel::Collaborate;
}

void TstTeacherForm::promotionWaitsForTheSave()
{
    QFETCH(QString, button);
    QFETCH(bool, save);
    QFETCH(bool, saved);
    QFETCH(bool, promoted);
    QFETCH(Tamsel::Role, teacherRole);
    // The teacher's modified document is at stake, so the panel asks before the student presents.
    Settings::instance()->setDisableTamselWarnings(false);
    // The settings are shared with the tests that follow, and a failed check returns from the
    // function at once. The guard switches the warnings off again on every way out.
    auto restoreWarnings = qScopeGuard([] { Settings::instance()->setDisableTamselWarnings(true); });
    ViewController *controller = ViewController::instance();
    BDocumentManager manager(controller);
    controller->setDocumentManager(&manager);
    // The modified document is what makes the panel ask before it promotes anyone.
    manager.setModified(true);
    TeacherClass room;
    QVERIFY(room.opened());
    QVERIFY(room.join(QStringList{"Ann", "Bob"}));
    QSignalSpy keptState(&room.panel, &TeacherForm::saveUndoStateBeforeStudentPromoted);
    QSignalSpy saveAsked(&room.panel, &TeacherForm::onSaveChangesBeforeStudentPromote);
    UserChannel channel;
    room.select({"Bob"});
    QVERIFY(room.press(button));
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text,
             QStringLiteral("Do you want to save work before work of Student is shown?"));
    // Nothing may change while the question is open, so Bob is still watching here.
    QCOMPARE(room.status("Bob"), Watching);
    channel.answerLast(save);
    // Cancelled, nothing is put aside: the board stays the teacher's.
    QCOMPARE(keptState.count(), save ? 1 : 0);
    // The panel only asks for the save through a signal and does not wait for it. No one is
    // connected to it here, so the test itself decides how the save ends.
    QCOMPARE(saveAsked.count(), save ? 1 : 0);
    // Plays the part of a finished save. The promotion put off by the question goes through only
    // with this call, so without it Bob stays a watcher even though the teacher agreed.
    if (saved)
        room.panel.continueStudentPresentAfterSave();

    const QByteArray order("additonalMessage=\"Present\"");
    if (promoted) {
        QVERIFY(!waitForText(room.student(1), order).isEmpty());
        QCOMPARE(room.status("Bob"), QStringLiteral("Presenting"));
    } else {
        QCOMPARE(room.status("Bob"), Watching);
    }
    // Nothing here wrote the document, so nothing marks it saved: only a save does that.
    QVERIFY(manager.isModified());
    // Collaborating must survive the detour through the save: the teacher ends as Collaborate, not
    // as None as after a plain presentation.
    QTRY_COMPARE_WITH_TIMEOUT(room.teacher.role(), teacherRole, 10000);
    // Nothing else went out before a marker vote, which reaches everybody after the orders.
    Vote marker;
    marker.setQuestion(QStringLiteral("Marker?"), {QStringLiteral("a"), QStringLiteral("b")});
    marker.setTimeout(60000);
    room.teacher.startVote(marker);
    for (int i = 0; i < room.names.size(); ++i) {
        QVERIFY(!waitForText(room.student(i), "action=\"vote\"").isEmpty());
        const QList<QByteArray> texts = room.student(i)->texts();
        // Counts the orders instead of looking for one, so a promotion sent both on the answer and
        // again after the save would fail. Only Bob, student 1, may have exactly one.
        const int orders = std::count_if(texts.begin(), texts.end(),
                                         [&](const QByteArray &text) { return text.contains(order); });
        QCOMPARE(orders, promoted && i == 1 ? 1 : 0);
    }
}

void TstTeacherForm::teamReachesItsMembers()
{
    TeacherClass room;
    QVERIFY(room.opened());
    QVERIFY(room.join(QStringList{"Ann", "Bob", "Cid"}));
    // Ann and Cid are not neighbours, so a team made from a range of rows would wrongly take in
    // Bob.
    room.select({"Ann", "Cid"});
    QVERIFY(room.press("createTeamPushButton"));
    QCOMPARE(room.status("Ann"), QStringLiteral("In a team"));
    QCOMPARE(room.row("Ann")->text(TeacherForm::TeamColumn), QStringLiteral("1"));
    QCOMPARE(room.row("Cid")->text(TeacherForm::TeamColumn), QStringLiteral("1"));
    QCOMPARE(room.row("Bob")->text(TeacherForm::TeamColumn), QString());
    // Students 0 and 2 are Ann and Cid. Each member is sent the whole team, itself included, and
    // no one outside it.
    for (int member : {0, 2}) {
        const QByteArray team = waitForText(room.student(member), "action=\"createTeam\"");
        QVERIFY(!team.isEmpty());
        QVERIFY(team.contains("peerId=\"idann\""));
        QVERIFY(team.contains("peerId=\"idcid\""));
        QVERIFY(!team.contains("idbob"));
    }

    // A click on one member chooses the whole team.
    room.select({"Ann"});
    QVERIFY(room.row("Cid")->isSelected());
    QVERIFY(!room.row("Bob")->isSelected());
    QVERIFY(room.press("disbandTeamPushButton"));
    QCOMPARE(room.status("Cid"), Watching);
    QCOMPARE(room.row("Cid")->text(TeacherForm::TeamColumn), QString());
    // Disbanding also reaches the student: the team ends with an order back to the normal role,
    // not just with a change in the panel.
    QVERIFY(!waitForText(room.student(2), "additonalMessage=\"Normal\"").isEmpty());
}

void TstTeacherForm::teamNumbers_data()
{
    QTest::addColumn<QStringList>("teams");
    QTest::addColumn<QString>("next");
    QTest::newRow("without a team the first is 1") << QStringList{"", "", ""} << "1";
    // The lowest free number wins: with 1 and 3 taken the new team is 2, not 4.
    QTest::newRow("a gap left by a disbanded team is used first") << QStringList{"1", "3", ""} << "2";
    QTest::newRow("without gaps the next is one past the last") << QStringList{"1", "2", "3"} << "4";
}

void TstTeacherForm::teamNumbers()
{
    QFETCH(QStringList, teams);
    QFETCH(QString, next);
    TeacherClass room;
    QVERIFY(room.opened());
    // The first three students carry the numbers given by the data, and Dan and Eve are left free
    // to form the new team.
    QVERIFY(room.join(QStringList{"Ann", "Bob", "Cid", "Dan", "Eve"}));
    for (int i = 0; i < teams.size(); ++i)
        room.row(room.names.at(i))->setText(TeacherForm::TeamColumn, teams.at(i));
    room.select({"Dan", "Eve"});
    // The numbers were only written into the tree's team column, without creating teams, so the
    // panel must work out the next one from that column.
    QVERIFY(room.press("createTeamPushButton"));
    QCOMPARE(room.row("Eve")->text(TeacherForm::TeamColumn), next);
}

void TstTeacherForm::clickingATeamMemberSelectsTheTeam()
{
    TeacherClass room;
    QVERIFY(room.opened());
    QVERIFY(room.join(QStringList{"Ann", "Bob", "Cid", "Dan"}));
    room.select({"Bob", "Dan"});
    QVERIFY(room.press("createTeamPushButton"));
    QTreeWidget *tree = room.panel.studentTree();
    room.panel.show();
    // Clicks at a position need a window that is laid out and on screen, unlike the other tests,
    // which select rows through the helper.
    QVERIFY(QTest::qWaitForWindowExposed(&room.panel));
    // Clears what was selected to create the team, so that the selection seen after the click
    // comes from the click alone.
    room.select({});
    const auto click = [&](const QString &name) {
        // visualItemRect() gives viewport coordinates, so the click must go to the viewport and
        // not to the tree widget itself.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(room.row(name)).center());
    };
    click(QStringLiteral("Dan"));
    QVERIFY(room.row("Bob")->isSelected() && room.row("Dan")->isSelected());
    QVERIFY(!room.row("Ann")->isSelected() && !room.row("Cid")->isSelected());
    // A student without a team drops the team from the selection.
    click(QStringLiteral("Cid"));
    QVERIFY(room.row("Cid")->isSelected());
    QVERIFY(!room.row("Bob")->isSelected() && !room.row("Dan")->isSelected());
}

void TstTeacherForm::emptyNamesKeepTheClassClosed()
{
    // Made before the panel and so destroyed after it: the panel never outlives the teacher it
    // points to.
    Teacher teacher(QStringLiteral("2.1.0.1901"));
    TeacherForm panel;
    panel.setTeacher(&teacher);
    UserChannel channel;
    panel.setTeacherName(QString());
    panel.setClassCredentials(QStringLiteral("5A"), QString());
    // Calls the button's slot directly, so no window has to be shown. The class name is filled in
    // here and the teacher's name is the empty one.
    panel.on_openClassPushButton_clicked();
    QCOMPARE(channel.messages, QStringList{QStringLiteral(
                                   "Class or teacher name is empty. Please specify valid class and teacher "
                                   "names")});
    QVERIFY(!panel.isClassOpen());
    // Lets anything the slot may have queued run first. Without this, an opening still waiting in
    // the event queue would go unnoticed by the last check.
    QCoreApplication::processEvents();
    QVERIFY(!teacher.isClassOpen());
}

void TstTeacherForm::strangersAreCountedNotShown_data()
{
    // The three inputs fail one step later each time: no valid frame, a frame without a message,
    // and a valid message that is not the join a new connection has to begin with.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("bytes that are no frame") << QByteArray("GET / HTTP/1.0\r\n\r\n");
    QTest::newRow("a frame that holds no message") << ClassroomNetwork::frameOf("not a message");
    QTest::newRow("a message other than a join")
        << ClassroomNetwork::frameOf(actionText(QStringLiteral("x1"), QStringLiteral("needHelp")));
}

void TstTeacherForm::strangersAreCountedNotShown()
{
    QFETCH(QByteArray, bytes);
    TeacherClass room;
    QVERIFY(room.opened());
    const int strangers = 100;
    // Keeps every peer alive until the test ends. A peer destroyed inside the loop would take its
    // connection down with it.
    std::vector<std::unique_ptr<FakePeer>> peers;
    for (int i = 0; i < strangers; ++i) {
        auto peer = std::make_unique<FakePeer>();
        // The remainder runs from 0 to 9, so the connections come from computers 1 to 10 in turn,
        // ten from each.
        QVERIFY(peer->connectFrom(ClassroomNetwork::computer(1 + i % 10),
                                  QHostAddress(QHostAddress::LocalHost), Settings::instance()->tcpPort()));
        peer->sendRaw(bytes);
        peers.push_back(std::move(peer));
        // The class accepts its connections as they come.
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(room.panel.statusText(), QStringLiteral("Connections refused: 100"), 20000);
    // A hundred refusals raise no notice at all; the teacher sees them only as a number in the
    // status text.
    QCOMPARE(noticeTexts(), QStringList());
    // The class goes on: a student still joins, and opening a class again starts the count afresh.
    QVERIFY(room.join({QStringLiteral("Ann")}));
    // The class is closed and opened again on the same teacher and panel, so an old count would
    // still be visible if opening did not reset it.
    room.teacher.closeClassRoom();
    QVERIFY(room.teacher.createClassRoom(QStringLiteral("5A"), QStringLiteral("pw")).size() > 0);
    // A count of zero is shown as an empty text, not as "Connections refused: 0".
    QTRY_COMPARE_WITH_TIMEOUT(room.panel.statusText(), QString(), 10000);
}

CLASSROOM_NETWORK_TEST_MAIN(TstTeacherForm)
#include "tst_teacherform.moc"
