// The teacher peer with fake students on real connections: opening and closing the class,
// admission with its refusal texts, one acknowledgement per accepted student, orders that go
// out while a presenting student's change is applied, and votes with their time limit.
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "fakestudents.h"
#include "isolatedfolders.h"
#include "testpeer.h"

#include "app/settings/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
using ClassroomNetwork::answerText;
using ClassroomNetwork::joinText;

// Counts messages, not occurrences: a text that holds the part twice still adds one.
int countOf(const QList<QByteArray> &texts, const QByteArray &part)
{
    int count = 0;
    for (const QByteArray &text : texts)
        count += text.contains(part) ? 1 : 0;
    return count;
}

// A teacher with an open class and students joined through their own connections.
struct Classroom
{
    // Declared before the students, so it is destroyed after them: members go in reverse order,
    // and the teacher outlives the fake peers.
    Teacher teacher{QStringLiteral("2.1.0.1901")};
    // Held through pointers, so the raw pointers that connect() hands out stay valid when a later
    // join makes the vector grow. They end with the Classroom.
    std::vector<std::unique_ptr<FakePeer>> students;

    Classroom() { teacher.createClassRoom(QStringLiteral("5A"), QStringLiteral("pw")); }

    // Sends the join request and returns without waiting for the answer, so a caller can have
    // several joins under way or read a refusal itself. If the connection fails it returns null
    // and stores nothing, so students holds connected peers only.
    FakePeer *connect(const QString &id, const QString &password = QStringLiteral("pw"),
                      QString teacherId = QString())
    {
        auto student = std::make_unique<FakePeer>();
        if (!student->connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()))
            return nullptr;
        // Only a null id is replaced by the real teacher's; an empty but non-null id would be sent
        // as it is.
        student->sendText(joinText(id, password, teacherId.isNull() ? teacher.id() : teacherId));
        students.push_back(std::move(student));
        return students.back().get();
    }

    // Joins one student at a time, reading each acknowledgement before the next connects. This
    // puts "s0" at index 0, "s1" at index 1 and so on, and it leaves the next nextText() of a test
    // to return what came after the acknowledgement.
    bool join(int count)
    {
        for (int i = 0; i < count; ++i) {
            FakePeer *student = connect(QStringLiteral("s%1").arg(i));
            if (!student || !student->nextText().contains("action=\"acknowledged\""))
                return false;
        }
        return true;
    }
};
} // namespace

// Qt Test runs initTestCase() once before the other slots and calls a test once per row of the
// slot with the same name plus "_data". Each test builds its own teacher and students, so none
// depends on the class another one left behind; the settings and ports from initTestCase() are
// shared.
class TstTeacherPeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openingAndClosing();
    void admission_data();
    void admission();
    void joinsCloseTogetherAreEachAcknowledgedOnce();
    void ordersGoOutWhileBoardTrafficIsHeld();
    void rolesSentOnlyForThoseThatTravel_data();
    void rolesSentOnlyForThoseThatTravel();
    void voteEndsWhenEveryCurrentStudentAnswered();
    void voteTimeLimitEndsOnlyItsOwnVote();
    void leavingStudentIsRemoved();
};

void TstTeacherPeer::initTestCase()
{
    initProgramSettings();
    ClassroomNetwork::usePorts();
    // QSignalSpy stores signal arguments as QVariants, so custom types have to be registered
    // before a spy can record a signal that carries them.
    qRegisterMetaType<Tamsel::Role>("Tamsel::Role");
    qRegisterMetaType<Vote>("Vote");
    qRegisterMetaType<PeerData>("PeerData");
    registerPropertyTypes();
}

void TstTeacherPeer::openingAndClosing()
{
    {
        Teacher teacher(QStringLiteral("2.1.0.1901"));
        QVERIFY(teacher.heartbeatInterval() >= 1825 && teacher.heartbeatInterval() <= 2174);
        QSignalSpy created(&teacher, &Teacher::classCreated);
        QSignalSpy closed(&teacher, &Teacher::classClosed);
        QCOMPARE(teacher.createClassRoom(QStringLiteral("5A"), QStringLiteral("pw")), teacher.id());
        QVERIFY(teacher.isClassOpen());
        // A second opening while the class is open must return an empty text and change nothing:
        // the name stays "5A" and classCreated is not emitted again.
        QCOMPARE(teacher.openClassRoom(QStringLiteral("6B"), QString()), QString());
        QCOMPARE(teacher.className(), QStringLiteral("5A"));
        QCOMPARE(created.count(), 1);
        teacher.closeClassRoom();
        // Checked without waiting, so classClosed has to be emitted before closeClassRoom()
        // returns.
        QCOMPARE(closed.count(), 1);
        QVERIFY(!teacher.isClassOpen());
    }
    Classroom room;
    QVERIFY(room.join(1));
    room.teacher.closeClassRoom();
    // The student reads the closing before its connection ends.
    QTRY_VERIFY_WITH_TIMEOUT(countOf(room.students.front()->texts(), "action=\"closing\"") == 1, 10000);
    QVERIFY(room.students.front()->waitForDisconnect());
    QVERIFY(room.teacher.gateKeeper().students().isEmpty());
    QVERIFY(!room.teacher.isClassOpen());
}

void TstTeacherPeer::admission_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("rightTeacher");
    QTest::addColumn<QString>("reason");
    // The empty reason marks the accepted case; admission() branches on it. The other reasons end
    // in a space because several can be joined into one text, and the comparison covers that space
    // too.
    QTest::newRow("right password and teacher id are accepted") << true << "pw" << true << QString();
    QTest::newRow("a wrong password is refused")
        << true << "guess" << true
        << "Password you provided does not match the password set by the teacher. ";
    QTest::newRow("a wrong teacher id is refused")
        << true << "pw" << false << "Provided teacher id do not match. ";
    QTest::newRow("both wrong give both reasons in order")
        << true << "guess" << false
        << "Password you provided does not match the password set by the teacher. Provided teacher id do not "
           "match. ";
    QTest::newRow("a closed class refuses everybody")
        << false << "" << true << "Class is not open, so new students can't join. ";
}

void TstTeacherPeer::admission()
{
    QFETCH(bool, open);
    QFETCH(QString, password);
    QFETCH(bool, rightTeacher);
    QFETCH(QString, reason);
    Classroom room;
    if (!open)
        room.teacher.closeClassRoom();
    // The spies start after the class may have been closed, so their counts belong to this one
    // student.
    QSignalSpy changed(&room.teacher, &Peer::peerChanged);
    QSignalSpy removed(&room.teacher, &Peer::peerRemoved);
    FakePeer *student = room.connect(QStringLiteral("s1"), password,
                                     rightTeacher ? room.teacher.id() : QStringLiteral("nobody"));
    QVERIFY(student);
    const QByteArray answer = student->nextText();
    if (reason.isEmpty()) {
        QVERIFY(answer.contains("action=\"acknowledged\""));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(room.teacher.gateKeeper().students().keys(), QStringList{QStringLiteral("s1")});
        return;
    }
    // The whole message is compared, not a part of it, so the teacher's id, the wording and the
    // order of the reasons are all fixed here.
    QCOMPARE(answer, ClassroomNetwork::message(QStringLiteral("peerId=\"%1\" action=\"rejected\" "
                                                              "additonalMessage=\"%2\"")
                                                   .arg(room.teacher.id(), reason)));
    QVERIFY(student->waitForDisconnect());
    // A refused student was never announced, so nobody is told that it joined or left.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(removed.count(), 0);
    QVERIFY(room.teacher.gateKeeper().students().isEmpty());
}

void TstTeacherPeer::joinsCloseTogetherAreEachAcknowledgedOnce()
{
    Classroom room;
    // The number of full updates is left open below: at least one must be requested, but joins
    // close together need not cause one each.
    QSignalSpy fullUpdates(&room.teacher, &Peer::requestFullDocumentUpdate);
    const int count = 6;
    // Uses connect() and not join(), so no join waits for the one before it to be acknowledged.
    for (int i = 0; i < count; ++i)
        QVERIFY(room.connect(QStringLiteral("s%1").arg(i)));
    for (const auto &student : room.students)
        QTRY_COMPARE_WITH_TIMEOUT(countOf(student->texts(), "action=\"acknowledged\""), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(room.teacher.pendingJoinIds().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(fullUpdates.count() >= 1, 10000);
    // A marker sent after every acknowledgement delay that the joins started has run out: a
    // second acknowledgement would reach each student before it on the same connection.
    Vote marker;
    marker.setQuestion(QStringLiteral("Marker?"), {QStringLiteral("yes"), QStringLiteral("no")});
    // The teacher is the timer's context object, so the call is dropped if the teacher is
    // destroyed first.
    QTimer::singleShot(Teacher::AcknowledgementDelayMs, &room.teacher,
                       [&] { room.teacher.startVote(marker); });
    for (const auto &student : room.students)
        QTRY_COMPARE_WITH_TIMEOUT(countOf(student->texts(), "action=\"vote\""), 1, 10000);
    // The first loop could pass before a duplicate arrived. Now that each student has the marker,
    // a count of one is final.
    for (const auto &student : room.students)
        QCOMPARE(countOf(student->texts(), "action=\"acknowledged\""), 1);
    QCOMPARE(room.teacher.gateKeeper().students().size(), count);
}

void TstTeacherPeer::ordersGoOutWhileBoardTrafficIsHeld()
{
    Classroom room;
    QVERIFY(room.join(2));
    // Puts the teacher in the state it has while a presenting student's change is applied. Nothing
    // in this test lowers the value again, so the update below stays held to the end.
    room.teacher.gateKeeper().incrementBlockValue();
    room.teacher.sendDocumentUpdate(
        BPropertiesList{BProperties{{QStringLiteral("objectId"), QStringLiteral("held")}}}, false);
    // Goes to "s0" alone. The second student's next text must therefore be the vote, while the
    // first reads the role and then the vote.
    room.teacher.setStudentRole(Tamsel::WorkAlone, QStringLiteral("s0"));
    Vote vote;
    vote.setQuestion(QStringLiteral("Colour?"), {QStringLiteral("red"), QStringLiteral("blue")});
    // Far longer than the test needs, so the time limit does not end the vote in between.
    vote.setTimeout(60000);
    room.teacher.startVote(vote);
    FakePeer *first = room.students.at(0).get();
    FakePeer *second = room.students.at(1).get();
    QVERIFY(first->nextText().contains("additonalMessage=\"WorkAlone\""));
    QVERIFY(first->nextText().contains("action=\"vote\""));
    QVERIFY(second->nextText().contains("action=\"vote\""));
    room.teacher.closeClassRoom();
    QVERIFY(second->nextText().contains("action=\"closing\""));
    // The closing has already been read, and texts on one connection keep their order, so an
    // update sent before it would be among the texts by now.
    QCOMPARE(countOf(second->texts(), "held"), 0);
}

void TstTeacherPeer::rolesSentOnlyForThoseThatTravel_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("blocks");
    QTest::newRow("present is sent and blocks the teacher") << int(Tamsel::Present) << true << true;
    QTest::newRow("watch is sent") << int(Tamsel::Normal) << true << false;
    QTest::newRow("work alone is sent") << int(Tamsel::WorkAlone) << true << false;
    QTest::newRow("collaborate is only announced") << int(Tamsel::Collaborate) << false << false;
    QTest::newRow("team member is only announced") << int(Tamsel::TeamMember) << false << false;
}

// Each role must be announced once through both signals, whether or not it is sent. The argument
// of blockPaintingUi is true for Present and false for the other rows.
void TstTeacherPeer::rolesSentOnlyForThoseThatTravel()
{
    QFETCH(int, role);
    QFETCH(bool, sent);
    QFETCH(bool, blocks);
    Classroom room;
    QVERIFY(room.join(1));
    QSignalSpy blocked(&room.teacher, &Peer::blockPaintingUi);
    QSignalSpy changed(&room.teacher, &Teacher::studentRoleChanged);
    room.teacher.setStudentRole(Tamsel::Role(role), QStringLiteral("s0"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(blocked.count(), 1);
    QCOMPARE(blocked.at(0).at(0).toBool(), blocks);
    // The closing serves as an end marker, so a role that is not sent needs no waiting time to
    // prove it. For Collaborate the next text is the closing, which has no "changePeerRole"; for
    // Present the role comes ahead of it.
    room.teacher.closeClassRoom();
    const QByteArray next = room.students.front()->nextText();
    QCOMPARE(next.contains("action=\"changePeerRole\""), sent);
    if (sent)
        QVERIFY(next.contains(
            QStringLiteral("additonalMessage=\"%1\"").arg(Tamsel::roleName(Tamsel::Role(role))).toUtf8()));
}

void TstTeacherPeer::voteEndsWhenEveryCurrentStudentAnswered()
{
    Classroom room;
    QVERIFY(room.join(2));
    QSignalSpy finished(&room.teacher, &Teacher::votingFinished);
    QSignalSpy received(&room.teacher, &Teacher::voteReceived);
    Vote vote;
    vote.setQuestion(QStringLiteral("Colour?"), {QStringLiteral("red"), QStringLiteral("blue")});
    vote.setTimeout(60000);
    room.teacher.startVote(vote);
    // Read from the teacher after the start, because the answers have to name the vote that is
    // running there.
    const QString voteId = room.teacher.vote().id();
    QCOMPARE(voteId.size(), 6);
    FakePeer *first = room.students.at(0).get();
    FakePeer *second = room.students.at(1).get();
    QVERIFY(first->nextText().contains("action=\"vote\""));
    QVERIFY(second->nextText().contains("action=\"vote\""));
    // The same student answering twice is one answer of two students.
    first->sendText(answerText(QStringLiteral("s0"), voteId, QStringLiteral("red")));
    first->sendText(answerText(QStringLiteral("s0"), voteId, QStringLiteral("blue")));
    // voteReceived counts answers, not students: "red" and "blue" from "s0" make two. Waiting for
    // both ensures the second was handled before the vote is checked to be still running.
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 10000);
    QVERIFY(room.teacher.isVoteRunning());
    QCOMPARE(finished.count(), 0);
    // With "s1" both students have answered, and the vote must end long before its 60 s limit.
    second->sendText(answerText(QStringLiteral("s1"), voteId, QStringLiteral("blue")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QVERIFY(!room.teacher.isVoteRunning());
    QVERIFY(room.teacher.vote().isIdEmpty());
    // Every student answered: nobody is told that the vote was cut short.
    room.teacher.closeClassRoom();
    // The closing has to be the very next text after the vote, which leaves no room for a
    // "voteEnd" between them.
    QVERIFY(first->nextText().contains("action=\"closing\""));
    QCOMPARE(countOf(first->texts(), "action=\"voteEnd\""), 0);
}

void TstTeacherPeer::voteTimeLimitEndsOnlyItsOwnVote()
{
    Classroom room;
    QVERIFY(room.join(1));
    QSignalSpy finished(&room.teacher, &Teacher::votingFinished);
    Vote quick;
    quick.setQuestion(QStringLiteral("Yes?"), {QStringLiteral("yes"), QStringLiteral("no")});
    quick.setTimeout(1500);
    room.teacher.startVote(quick);
    // Ends the vote by hand while its 1.5 s limit is still pending. No student has answered, so
    // here a "voteEnd" does go out.
    room.teacher.endVote();
    QCOMPARE(finished.count(), 1);
    QVERIFY(room.students.front()->nextText().contains("action=\"vote\""));
    QVERIFY(room.students.front()->nextText().contains("action=\"voteEnd\""));
    // The next vote ends by its own limit, never by the first vote's earlier one. Qt's coarse
    // timers may fire up to 5 % early, and late under load: the bound only tells 4 s from 1.5 s.
    Vote slow = quick;
    slow.setTimeout(4000);
    QElapsedTimer clock;
    // Started before the vote, so the measured time cannot come out shorter than the vote really
    // lasted. A 4000 ms timer that is 5 % early gives 3800, above the bound of 3000; a leftover
    // 1500 ms timer would end the vote well below it.
    clock.start();
    room.teacher.startVote(slow);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
    QVERIFY2(clock.elapsed() >= 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!room.teacher.isVoteRunning());

    Vote instant = quick;
    // A limit of zero does not mean unlimited: the vote must end by itself, with no answer given.
    instant.setTimeout(0);
    room.teacher.startVote(instant);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 10000);
}

void TstTeacherPeer::leavingStudentIsRemoved()
{
    Classroom room;
    QVERIFY(room.join(2));
    QSignalSpy removed(&room.teacher, &Peer::peerRemoved);
    room.students.at(0)->sendText(
        ClassroomNetwork::message("peerId=\"s0\" action=\"leave\" additonalMessage=\"\""));
    // Waiting here keeps the two ways of leaving apart: the first removal comes from the "leave"
    // message, the second from a connection that drops without one.
    QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 10000);
    room.students.at(1)->socket()->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 2, 10000);
    QVERIFY(room.teacher.gateKeeper().students().isEmpty());
    // The same student comes back on a new connection.
    FakePeer *again = room.connect(QStringLiteral("s0"));
    // Acceptance shows that the removal freed the id "s0". The null check comes first because
    // connect() returns null when no connection is made.
    QVERIFY(again && again->nextText().contains("action=\"acknowledged\""));
}

CLASSROOM_NETWORK_TEST_MAIN(TstTeacherPeer)
#include "tst_teacherpeer.moc"
