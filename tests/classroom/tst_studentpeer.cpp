// The student peer with the real teacher peer, both in the test's own network namespace:
// hearing the class, joining and being refused, leaving and joining again, the class closed,
// roles, votes, and a silent teacher leaving the class list.
#include "classroom/student.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "isolatedfolders.h"
#include "testpeer.h"

#include "app/settings/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// A Teacher holding class "5A" and a Student are run in one process; the tests make one of them
// act and watch the other through signal spies. studentpeerRoom sets up the pair, and its join()
// waits until the class is heard, asks to join and waits for the answer. Everything passes through
// sockets and the event loop, so results are awaited for up to 10000 ms, and a spy has to exist
// before the action it watches. One test adds a FakePeer as a team mate, to send messages that a
// real student would not.
const QString studentpeerVersion = QStringLiteral("2.1.0.1901");

// Members are destroyed in reverse order, so the student goes before the teacher it may still be
// connected to.
struct studentpeerRoom
{
    Teacher teacher{studentpeerVersion};
    Student student{studentpeerVersion};

    studentpeerRoom()
    {
        teacher.setName(QStringLiteral("Tess"));
        student.setName(QStringLiteral("Sam"));
        teacher.createClassRoom(QStringLiteral("5A"), QStringLiteral("pw"));
    }

    // Turns true with the first heartbeat the student accepts, and false again once the teacher is
    // dropped from the list.
    bool heard() const { return student.gateKeeper().teachers().contains(teacher.id()); }

    // Returns false when joinedClass does not come within 10000 ms, which is also the result for a
    // wrong password. It may be called again in the same room after a leave or a refusal.
    bool join(const QString &password = QStringLiteral("pw"))
    {
        QSignalSpy joined(&student, &Student::joinedClass);
        QElapsedTimer clock;
        clock.start();
        // joinClass is given only an id, so the class should have been heard first. qWait keeps
        // the event loop running; a plain sleep would let no heartbeat in. When the time runs out,
        // the join is tried all the same.
        while (!heard() && clock.elapsed() < 10000)
            QTest::qWait(20);
        student.joinClass(teacher.id(), password);
        return joined.wait(10000) && student.isInClass();
    }
};
} // namespace

class TstStudentPeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hearsTheClass();
    void refusals_data();
    void refusals();
    void leavesAndJoinsAgain();
    void closingEndsTheClassWithoutLeaving();
    void brokenConnectionIsReported();
    void roles();
    void votes();
    void silentTeacherLeavesTheList();
    void boardAndSharedScreenOnlyFromTheTeacher();
    void classJoinedByAddressLearnsItsNames();
};

void TstStudentPeer::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so the tests below need no check of
    // their own.
    if (!ClassroomNetwork::isIsolated())
        QSKIP("the student and teacher peers announce classes by multicast or broadcast, which runs only "
              "inside a network namespace of the test's own, and none could be made here");
    initProgramSettings();
    ClassroomNetwork::usePorts();
    qRegisterMetaType<Tamsel::Role>("Tamsel::Role");
    qRegisterMetaType<Vote>("Vote");
    qRegisterMetaType<PeerData>("PeerData");
    registerPropertyTypes();
    Settings::instance()->setClassRoomHeartbeatInterval(400);
    Settings::instance()->setStudentHeartbeatInterval(600);
}

void TstStudentPeer::hearsTheClass()
{
    studentpeerRoom room;
    QSignalSpy changed(&room.student, &Peer::peerChanged);
    QTRY_VERIFY_WITH_TIMEOUT(room.heard(), 10000);
    const PeerData heard = room.student.gateKeeper().teachers().value(room.teacher.id());
    QCOMPARE(heard.name(), QStringLiteral("Tess"));
    QCOMPARE(heard.className(), QStringLiteral("5A"));
    // The heartbeat goes to everyone on the network, so it must not carry the class password.
    QVERIFY(heard.classPassword().isEmpty());
    // Heartbeats repeat, so more than one signal may have arrived by now.
    QVERIFY(changed.count() >= 1);
}

void TstStudentPeer::refusals_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("byAddress");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a wrong password")
        << "guess" << false << "Password you provided does not match the password set by the teacher. ";
    // The password is right in this row, so the id is the only thing left to refuse.
    QTest::newRow("a wrong teacher id given with the address")
        << "pw" << true << "Provided teacher id do not match. ";
}

void TstStudentPeer::refusals()
{
    QFETCH(QString, password);
    QFETCH(bool, byAddress);
    QFETCH(QString, reason);
    studentpeerRoom room;
    QSignalSpy rejected(&room.student, &Student::rejectedFromClass);
    QSignalSpy left(&room.student, &Student::leftClass);
    // Watches the teacher, not the student: someone who was refused must never appear there as a
    // peer.
    QSignalSpy joined(&room.teacher, &Peer::peerChanged);
    // Joining by address needs no heartbeat first, whereas joining by id has to wait until the
    // class is heard.
    if (byAddress) {
        room.student.joinClassWithIp(QStringLiteral("127.0.0.1"), QStringLiteral("abcdef"), password);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(room.heard(), 10000);
        room.student.joinClass(room.teacher.id(), password);
    }
    QVERIFY(rejected.wait(10000));
    QCOMPARE(rejected.at(0).at(0).toString(), reason);
    // A refusal also counts as leaving, so a listener to leftClass can reset itself without
    // handling the refusal separately.
    QCOMPARE(left.count(), 1);
    QVERIFY(!room.student.isInClass());
    QCOMPARE(joined.count(), 0);
    // Refused once, the student may still join with the right details.
    QVERIFY(room.join());
}

void TstStudentPeer::leavesAndJoinsAgain()
{
    studentpeerRoom room;
    QVERIFY(room.join());
    QCOMPARE(room.student.teacherAddress(), QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(room.student.teacherPeerData().className(), QStringLiteral("5A"));
    QSignalSpy removed(&room.teacher, &Peer::peerRemoved);
    QSignalSpy left(&room.student, &Student::leftClass);
    room.student.leaveClass();
    // The student's own state changes within the call, while the teacher hears of it over the
    // connection and has to be waited for.
    QVERIFY(!room.student.isInClass());
    QVERIFY(removed.wait(10000));
    QVERIFY(room.teacher.gateKeeper().students().isEmpty());
    QVERIFY(room.join());
    // Exactly one entry: the student comes back under the same id, and nothing of the first visit
    // may remain beside it.
    QCOMPARE(room.teacher.gateKeeper().students().keys(), QStringList{room.student.id()});
    // A vote over the new connection arrives after anything the first connection still had to say.
    QSignalSpy voted(&room.student, &Student::voteStarted);
    Vote marker;
    marker.setQuestion(QStringLiteral("Marker?"), {QStringLiteral("yes"), QStringLiteral("no")});
    room.teacher.startVote(marker);
    QVERIFY(voted.wait(10000));
    // The first connection's end does not end the class joined since.
    QVERIFY(room.student.isInClass());
    // The one signal comes from leaveClass; a second would mean that the old connection's end was
    // taken for a new leave.
    QCOMPARE(left.count(), 1);
}

void TstStudentPeer::closingEndsTheClassWithoutLeaving()
{
    studentpeerRoom room;
    QVERIFY(room.join());
    QSignalSpy left(&room.student, &Student::leftClass);
    QSignalSpy removed(&room.student, &Peer::peerRemoved);
    QSignalSpy blocked(&room.student, &Peer::blockPaintingUi);
    QSignalSpy lost(&room.student, &Student::connectionLost);
    room.teacher.closeClassRoom();
    QTRY_VERIFY_WITH_TIMEOUT(!room.student.isInClass(), 10000);
    QCOMPARE(removed.count(), 1);
    // A class closed by the teacher is reported through peerRemoved and not through leftClass, so
    // listeners have to handle both.
    QCOMPARE(left.count(), 0);
    // Nobody steers the board any more: it is the student's own again.
    QVERIFY(!blocked.isEmpty());
    QCOMPARE(blocked.last().at(0).toBool(), false);
    // A class closed by its teacher is no broken connection.
    QCOMPARE(lost.count(), 0);
}

// A connection to the teacher that breaks, unlike a leave, is reported with the class.
void TstStudentPeer::brokenConnectionIsReported()
{
    Room room;
    QVERIFY(room.join());
    QSignalSpy lost(&room.student, &Student::connectionLost);
    QSignalSpy left(&room.student, &Student::leftClass);
    room.teacher.gateKeeper().removePeer(room.student.id());
    QVERIFY(left.wait(10000));
    // There is no separate wait for connectionLost: it must have been sent by the time leftClass
    // is seen.
    QCOMPARE(lost.count(), 1);
    QCOMPARE(lost.at(0).at(0).toString(), room.teacher.id());
    QCOMPARE(lost.at(0).at(1).toString(), QStringLiteral("5A"));
    // Leaving of one's own accord reports nothing.
    QVERIFY(room.join());
    room.student.leaveClass();
    QCOMPARE(lost.count(), 1);
}

void TstStudentPeer::roles()
{
    studentpeerRoom room;
    QVERIFY(room.join());
    // The spies are made after the join, so whatever the join itself signals is not counted.
    QSignalSpy roles(&room.student, &Student::roleChanged);
    QSignalSpy blocked(&room.student, &Peer::blockPaintingUi);
    QSignalSpy cacheCleared(&room.student, &Student::clearDocumentCache);
    room.teacher.setStudentRole(Tamsel::Present, room.student.id());
    QVERIFY(roles.wait(10000));
    QCOMPARE(roles.at(0).at(0).value<Tamsel::Role>(), Tamsel::Present);
    // A presenter may draw, so the board is released; the order back to Normal below blocks it
    // again.
    QCOMPARE(blocked.last().at(0).toBool(), false);
    room.teacher.setStudentRole(Tamsel::Normal, room.student.id());
    QTRY_COMPARE_WITH_TIMEOUT(roles.count(), 2, 10000);
    QCOMPARE(blocked.last().at(0).toBool(), true);
    // Watching again after watching: no role change, but the board is blocked and the cache cleared.
    room.teacher.setStudentRole(Tamsel::Normal, room.student.id());
    // One clearing for each order to Normal makes 2. As the second order changes no role, this
    // count is also the sign that it has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(cacheCleared.count(), 2, 10000);
    QCOMPARE(roles.count(), 2);
}

void TstStudentPeer::votes()
{
    studentpeerRoom room;
    QVERIFY(room.join());
    QSignalSpy started(&room.student, &Student::voteStarted);
    QSignalSpy finished(&room.teacher, &Teacher::votingFinished);
    Vote vote;
    vote.setName(QStringLiteral("Quiz"));
    vote.setQuestion(QStringLiteral("Colour?"), {QStringLiteral("red"), QStringLiteral("blue")});
    // Long enough that the vote cannot run out during the test: the 10000 ms wait for
    // votingFinished ends well before 60000, so it is the answer that finishes the vote.
    vote.setTimeout(60000);
    room.teacher.startVote(vote);
    QVERIFY(started.wait(10000));
    // The vote names no sender: the teacher is named from the class list.
    QCOMPARE(started.at(0).at(1).toString(), QStringLiteral("Tess"));
    const Vote heard = started.at(0).at(2).value<Vote>();
    // The student's copy must keep the id of the teacher's running vote.
    QCOMPARE(heard.id(), room.teacher.vote().id());
    QCOMPARE(heard.name(), QStringLiteral("Quiz"));
    QCOMPARE(heard.possibleAnswers(QStringLiteral("Colour?")), (QStringList{"red", "blue"}));
    room.student.sendVoteAnswers({QStringLiteral("blue")});
    QVERIFY(finished.wait(10000));
    const Vote results = finished.at(0).at(0).value<Vote>();
    // Answers are filed under the id of the student who gave them.
    QCOMPARE(results.answersOfPeer(room.student.id()), QStringList{QStringLiteral("blue")});
}

void TstStudentPeer::silentTeacherLeavesTheList()
{
    studentpeerRoom room;
    QSignalSpy removed(&room.student, &Peer::peerRemoved);
    QTRY_VERIFY_WITH_TIMEOUT(room.heard(), 10000);
    // The student has only heard the class and never joined it, yet the removal must still be
    // reported.
    room.teacher.closeClassRoom();
    QVERIFY(removed.wait(10000));
    QCOMPARE(removed.at(0).at(0).toString(), room.teacher.id());
    QVERIFY(!room.heard());
}

void TstStudentPeer::boardAndSharedScreenOnlyFromTheTeacher()
{
    studentpeerRoom room;
    QVERIFY(room.join());
    // A fake team mate whose id comes first, so the student waits for its hello.
    FakePeer mate;
    QVERIFY(mate.connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()));
    // Joins as a real student would, with the right password and teacher id, so that the teacher
    // accepts "0000" and can put it in a team.
    mate.sendText(
        ClassroomNetwork::message(QStringLiteral("peerId=\"0000\" peerName=\"Mate\" className=\"5A\" "
                                                 "classPassword=\"pw\" teacherId=\"%1\" action=\"join\" "
                                                 "additonalMessage=\"\"")
                                      .arg(room.teacher.id())));
    // The team is made only after this acknowledgement, since before it the teacher does not have
    // "0000" as a student.
    QVERIFY(mate.nextText().contains("action=\"acknowledged\""));
    QSignalSpy roles(&room.student, &Student::roleChanged);
    room.teacher.createStudentTeam(1, {room.student.id(), QStringLiteral("0000")});
    QVERIFY(roles.wait(10000));
    QCOMPARE(room.student.role(), Tamsel::TeamMember);
    FakePeer link;
    // The mate connects to the student's team port, not to the teacher's port used for the join.
    QVERIFY(link.connectTo(QHostAddress::LocalHost, Settings::instance()->teamPort()));
    link.sendText(ClassroomNetwork::message("peerId=\"0000\" action=\"teamHello\" additonalMessage=\"\""));
    // Waits until the student has tied this connection to the id "0000", so that the updates below
    // come from a known team mate.
    QTRY_VERIFY_WITH_TIMEOUT(room.student.gateKeeper().peerNetworkClient(QStringLiteral("0000")), 10000);

    QSignalSpy updates(&room.student, &Peer::documentUpdate);
    MessageCapture capture;
    link.sendText(
        ClassroomNetwork::message("peerId=\"0000\" update=\"full\"", "<page pageId=\"page.1\" page=\"1\"/>"));
    // The log line proves that the full update arrived and was refused; a missing signal alone
    // could also mean that it was still on its way.
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("refused: not the own teacher")), 10000);
    link.sendText(ClassroomNetwork::message("peerId=\"0000\" update=\"partial\"",
                                            "<BObject objectId=\"a1\" pageId=\"page.1\"/>"));
    QVERIFY(updates.wait(10000));
    // Only the partial update was passed on. A team mate may add to the board but not replace all
    // of it.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.at(0).at(1).toBool(), false);

    // A team mate's board traffic names no shared screen for the student to open (the teacher's
    // announcement reaching a student is a test of the two programs).
    const auto messagesOf = [](const QList<QVariant> &update) {
        QStringList texts;
        // Takes one entry for each object in the update. An object without a message property
        // gives an empty one.
        for (const BProperties &map : update.at(0).value<BPropertiesList>())
            texts.append(map.value(QStringLiteral("message")));
        return texts;
    };
    // The board is done with the first update: the peer takes the next one.
    room.student.doneProcessingIncomingMessage();
    link.sendText(ClassroomNetwork::message("peerId=\"0000\" update=\"partial\"",
                                            "<BObject objectId=\"a2\" pageId=\"page.1\"/>"
                                            "<message message=\"startScreenShare:10.0.0.9:10100\"/>"
                                            "<message message=\"stopScreenShare\"/>"));
    QVERIFY(updates.wait(10000));
    // The single empty entry is the board object a2. Had the two screen messages been passed on,
    // the list would have three entries.
    QCOMPARE(messagesOf(updates.last()), QStringList{QString()});
}

void TstStudentPeer::classJoinedByAddressLearnsItsNames()
{
    studentpeerRoom room;
    QSignalSpy joined(&room.student, &Student::joinedClass);
    QSignalSpy changed(&room.student, &Peer::peerChanged);
    // Joins without waiting for a heartbeat, so at this point the student knows just the address
    // and the id.
    room.student.joinClassWithIp(QStringLiteral("127.0.0.1"), room.teacher.id(), QStringLiteral("pw"));
    QVERIFY(joined.wait(10000));
    // The teacher's heartbeat from the address joined names the teacher and the class.
    QTRY_COMPARE_WITH_TIMEOUT(room.student.teacherPeerData().name(), QStringLiteral("Tess"), 10000);
    QCOMPARE(room.student.teacherPeerData().className(), QStringLiteral("5A"));
    // The last signal must carry the names too, because a class list fed by peerChanged would
    // otherwise go on showing the row without them.
    const PeerData shown = changed.last().at(0).value<PeerData>();
    QCOMPARE(shown.name(), QStringLiteral("Tess"));
    QCOMPARE(shown.className(), QStringLiteral("5A"));
}

CLASSROOM_NETWORK_TEST_MAIN(TstStudentPeer)
#include "tst_studentpeer.moc"
