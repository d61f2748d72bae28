// The gate keeper with real sockets: admission, tables and teams, and who receives each
// message kind. Runs in a network namespace of its own where the system allows it.
#include "app/settings/multicastsettings.h"
#include "classroom/classroomblock.h"
#include "classroom/peernetworkclient.h"
#include "classroomnetwork.h"
#include "isolatedfolders.h"
#include "testpeer.h"

#include "app/settings/settings.h"

#include <QApplication>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {
using Roles = QList<int>;
using Flags = QList<bool>;

// Drives gate keepers over real local connections and checks which peers get a message, how
// students are admitted and dropped, how teams form and end, and how heartbeats leave. Classroom
// gives the teacher's side, with fake students that joined over TCP; studentRouting() takes the
// student's side, with plain servers in place of the teacher and a mate. A message that was not
// sent cannot be waited for, so the routing tests send a marker afterwards and look at what
// arrives first. The multicast settings are shared by the tests and set anew before each one.
QByteArray gatekeeperJoinText(const QString &id, const QString &password = QStringLiteral("pw"))
{
    return ClassroomNetwork::message(QStringLiteral("peerId=\"%1\" peerName=\"Name %1\" className=\"5A\" "
                                                    "classPassword=\"%2\" teacherId=\"t\" action=\"join\" "
                                                    "additonalMessage=\"\"")
                                         .arg(id, password));
}

// A teacher peer and fake students that joined it.
struct Classroom
{
    // Has to accept connections once it is built, since join() connects to its port with no other
    // call in between.
    TestPeer teacher{Tamsel::Teacher};
    std::vector<std::unique_ptr<FakePeer>> students;

    // Several tests write these ids out as "s0" or "s1", so the format cannot change here alone.
    QString idOf(int index) const { return QStringLiteral("s%1").arg(index); }

    // Admits the students one after the other and stops at the first failure, keeping those
    // already joined. Numbering starts at s0 on each call, so call it once per room.
    bool join(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto student = std::make_unique<FakePeer>();
            if (!student->connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()))
                return false;
            student->sendText(gatekeeperJoinText(idOf(i)));
            // Waiting for the answer ensures that the teacher has handled the join before the next
            // student comes. It also takes the answer out of the stream, where
            // receivedBeforeMarker() would otherwise read it as the first message.
            if (!student->nextText().contains("action=\"acknowledged\""))
                return false;
            students.push_back(std::move(student));
        }
        return true;
    }

    void setRoles(const Roles &roles)
    {
        // Goes by position: entry 0 is the role of s0. Students beyond the end of the list keep
        // the role they have.
        for (int i = 0; i < roles.size(); ++i)
            teacher.gateKeeper().setPeerRole(teacher.gateKeeper().students().value(idOf(i)),
                                             Tamsel::Role(roles.at(i)));
    }

    // After a message, a marker that reaches everybody tells who got the message first.
    Flags receivedBeforeMarker(const QByteArray &message)
    {
        teacher.gateKeeper().sendMessage(MessageKind::Vote, QString::fromUtf8(ClassroomNetwork::message(
                                                                "peerId=\"t\" voteId=\"marker\"")));
        Flags flags;
        for (auto &student : students) {
            // TCP keeps the order within a connection, so a student that got the message reads it
            // before the marker, and one that was passed over reads the marker at once. If s0 and
            // s2 of three students were addressed, the result is true, false, true.
            const QByteArray first = student->nextText();
            flags.append(first == message);
            // Takes the marker out as well, so that nothing of this round is left for a later
            // read.
            if (first == message)
                student->nextText();
        }
        return flags;
    }
};

// The marker becomes the object id, which makes two updates with different markers differ as
// texts. The routing tests send this text under other message kinds too, because the kind is
// passed to sendMessage() separately.
QByteArray update(const QString &marker)
{
    return ClassroomNetwork::message(QStringLiteral("peerId=\"t\" update=\"partial\""),
                                     QStringLiteral("<BObject objectId=\"%1\"/>").arg(marker));
}
} // namespace

class TstGateKeeper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void teacherRouting_data();
    void teacherRouting();
    void blockValueHoldsBoardTrafficBack();
    void studentRouting_data();
    void studentRouting();
    void connectionsFromOneAddressStayApart();
    void lostPresenterUnblocksTheTeacher();
    void wrongMagicBeforeIdentificationIsRemoved();
    void teamsOutliveClosingTheClass();
    void disbandSendsToEachFormerMember();
    void sendToUnknownIdDoesNothing();
    void heartbeats_data();
    void heartbeats();
};

void TstGateKeeper::initTestCase()
{
    initProgramSettings();
    ClassroomNetwork::usePorts();
}

void TstGateKeeper::init()
{
    // Outside a namespace of its own nobody joins a group: that would reach the real network.
    MulticastSettings::instance()->setMulticasting(ClassroomNetwork::isIsolated());
    // Qt Test calls init() before each data row as well, so a multicast switch changed by one row
    // of heartbeats() does not carry over to the next.
    MulticastSettings::instance()->setGroupAddress(QHostAddress(QStringLiteral("239.0.0.1")));
}

void TstGateKeeper::teacherRouting_data()
{
    QTest::addColumn<int>("teacherRole");
    // Entry i of this list and of the received flags both belong to student number i, so the two
    // lists need the same length.
    QTest::addColumn<Roles>("roles");
    QTest::addColumn<int>("kind");
    QTest::addColumn<Flags>("received");
    // Roles and kinds are kept as int, which a data column takes without a metatype declaration
    // for the enums; teacherRouting() casts them back.
    const int normal = Tamsel::Normal, present = Tamsel::Present, alone = Tamsel::WorkAlone,
              team = Tamsel::TeamMember, presentTeam = Tamsel::PresentTeamMember,
              collaborate = Tamsel::Collaborate;
    const int update = int(MessageKind::DocumentUpdate), relay = int(MessageKind::Relay),
              action = int(MessageKind::Action), classAction = int(MessageKind::ClassAction);

    QTest::newRow("an update reaches only the watching students")
        << normal << Roles{present, alone, normal, normal} << update << Flags{false, false, true, true};
    // The students are those of the row above and only the teacher's role differs: s0, the
    // presenter, now gets the update, while s1, the lone worker, still does not.
    QTest::newRow("collaborating, the teacher reaches the presenter too")
        << collaborate << Roles{present, alone, normal, normal} << update << Flags{true, false, true, true};
    QTest::newRow("an action goes the way of an update")
        << normal << Roles{presentTeam, team, normal} << action << Flags{false, false, true};
    // The teacher collaborates here too, the role that opened updates to the presenter, yet a
    // relay still passes s0 by.
    QTest::newRow("a relay never reaches presenters, teams or lone workers")
        << collaborate << Roles{present, presentTeam, team, alone, normal} << relay
        << Flags{false, false, false, false, true};
    QTest::newRow("a class action reaches everybody")
        << normal << Roles{present, alone, team} << classAction << Flags{true, true, true};
}

void TstGateKeeper::teacherRouting()
{
    QFETCH(int, teacherRole);
    QFETCH(Roles, roles);
    QFETCH(int, kind);
    QFETCH(Flags, received);
    Classroom room;
    QVERIFY(room.join(roles.size()));
    room.setRoles(roles);
    room.teacher.setRole(Tamsel::Role(teacherRole));
    const QByteArray message = update(QStringLiteral("o1"));
    // The last argument is the role that the receivers have after the send. Who receives is
    // decided by the roles before it: in the collaborating row s0 gets the update as presenter and
    // is Normal only afterwards.
    room.teacher.gateKeeper().sendMessage(MessageKind(kind), QString::fromUtf8(message), Tamsel::Normal);
    QCOMPARE(room.receivedBeforeMarker(message), received);
    // The role update follows the send: every receiver is now watching.
    for (int i = 0; i < roles.size(); ++i) {
        if (received.at(i))
            QCOMPARE(room.teacher.gateKeeper().students().value(room.idOf(i)).role(), Tamsel::Normal);
    }
}

void TstGateKeeper::blockValueHoldsBoardTrafficBack()
{
    Classroom room;
    QVERIFY(room.join(2));
    GateKeeper &keeper = room.teacher.gateKeeper();
    keeper.incrementBlockValue();
    // Has to exist before the send, whose log line it is there to catch.
    MessageCapture capture;
    const QByteArray held = update(QStringLiteral("held"));
    keeper.sendMessage(MessageKind::DocumentUpdate, QString::fromUtf8(held));
    QVERIFY(capture.contains(QStringLiteral("Blocking value:")));
    keeper.decrementBlockValue();
    // One decrement more than there were increments: the value goes 1, 0, 0 and not to -1, so a
    // surplus call does not upset the next block.
    keeper.decrementBlockValue();
    QCOMPARE(keeper.blockValue(), 0);
    // The held update is not delivered late either: with the block lifted, the first text each
    // student reads is the marker.
    QCOMPARE(room.receivedBeforeMarker(held), (Flags{false, false}));
}

void TstGateKeeper::studentRouting_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("teacherGets");
    QTest::addColumn<bool>("mateGets");
    const int update = int(MessageKind::DocumentUpdate), answers = int(MessageKind::VoteAnswers),
              classAction = int(MessageKind::ClassAction);

    QTest::newRow("a watching student sends no update")
        << int(Tamsel::Normal) << 0 << update << false << false;
    // Only the kind differs from the row above, so a watching student is not silenced as a whole.
    QTest::newRow("a watching student's class action reaches the teacher")
        << int(Tamsel::Normal) << 0 << classAction << true << false;
    QTest::newRow("a lone worker's vote answers reach the teacher")
        << int(Tamsel::WorkAlone) << 0 << answers << true << false;
    QTest::newRow("a lone worker's action goes nowhere")
        << int(Tamsel::WorkAlone) << 0 << int(MessageKind::Action) << false << false;
    QTest::newRow("a presenter's update goes to the teacher")
        << int(Tamsel::Present) << 0 << update << true << false;
    QTest::newRow("a presenting team member's update reaches teacher and mates")
        << int(Tamsel::PresentTeamMember) << 0 << update << true << true;
    QTest::newRow("a team member's update reaches only the mates")
        << int(Tamsel::TeamMember) << 0 << update << false << true;
    QTest::newRow("a blocked presenter still sends vote answers")
        << int(Tamsel::Present) << 1 << answers << true << false;
    // Only the role differs from the row above: vote answers pass the block for Present but not
    // for PresentTeamMember, so the exception depends on the role as well as on the kind.
    QTest::newRow("a blocked presenting team member sends nothing")
        << int(Tamsel::PresentTeamMember) << 1 << answers << false << false;
    QTest::newRow("a student sends no heartbeat")
        << int(Tamsel::Present) << 0 << int(MessageKind::Heartbeat) << false << false;
}

// Gives one student two outgoing connections, to the teacher t1 and the mate m1, sends a single
// message under the row's role and block, and then reads what arrives first at either end.
void TstGateKeeper::studentRouting()
{
    QFETCH(int, role);
    QFETCH(int, block);
    QFETCH(int, kind);
    QFETCH(bool, teacherGets);
    QFETCH(bool, mateGets);

    QTcpServer teacherServer, mateServer;
    // Without a port number the system picks a free one, so serverPort() is of use only after this
    // call.
    QVERIFY(teacherServer.listen(QHostAddress::LocalHost));
    QVERIFY(mateServer.listen(QHostAddress::LocalHost));
    TestPeer student(Tamsel::Student, Tamsel::Role(role));
    student.connectToTeacher(QStringLiteral("t1"), teacherServer.serverPort());
    auto *toMate = new PeerNetworkClient(&student.gateKeeper());
    toMate->setId(QStringLiteral("m1"));
    student.expectMate(QStringLiteral("m1"));
    // The mate has to be expected before this lookup: for a missing key value() would hand over a
    // default record with an empty id.
    student.gateKeeper().insertPeer(student.gateKeeper().teamMembers().value(QStringLiteral("m1")), toMate);
    toMate->connectToHost(QHostAddress::LocalHost, mateServer.serverPort());
    QVERIFY(teacherServer.waitForNewConnection(10000));
    QVERIFY(mateServer.waitForNewConnection(10000));
    FakePeer teacher, mate;
    teacher.adopt(teacherServer.nextPendingConnection());
    mate.adopt(mateServer.nextPendingConnection());
    // A server can accept a connection before the client side has noticed, as the client's state
    // changes in the event loop that this macro runs. A message sent earlier might find a socket
    // that is not connected yet.
    QTRY_VERIFY_WITH_TIMEOUT(toMate->socket()->state() == QAbstractSocket::ConnectedState, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        student.gateKeeper().peerNetworkClient(QStringLiteral("t1"))->socket()->state() ==
            QAbstractSocket::ConnectedState,
        10000);

    GateKeeper &keeper = student.gateKeeper();
    for (int i = 0; i < block; ++i)
        keeper.incrementBlockValue();
    const QByteArray message = update(QStringLiteral("mine"));
    keeper.sendMessage(MessageKind(kind), QString::fromUtf8(message), Tamsel::None);
    // The block covers only the message under test. It is lifted before the markers, as one of
    // them is a board update and would be held back too.
    for (int i = 0; i < block; ++i)
        keeper.decrementBlockValue();

    const QByteArray marker = update(QStringLiteral("marker"));
    // Two markers are needed: the class action is the one for the teacher, and the update sent as
    // a team member is the one for the mate. The role may change only now, after the message under
    // test has gone out.
    keeper.sendMessage(MessageKind::ClassAction, QString::fromUtf8(marker));
    student.setRole(Tamsel::TeamMember);
    keeper.sendMessage(MessageKind::DocumentUpdate, QString::fromUtf8(marker));
    // A peer that was passed over reads its marker here, which differs from the message. For a
    // team member's update the teacher reads "marker", giving false, and the mate reads "mine",
    // giving true.
    QCOMPARE(teacher.nextText() == message, teacherGets);
    QCOMPARE(mate.nextText() == message, mateGets);
}

void TstGateKeeper::connectionsFromOneAddressStayApart()
{
    TestPeer teacher(Tamsel::Teacher);
    FakePeer first, second;
    QVERIFY(first.connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()));
    QVERIFY(second.connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()));
    QTRY_COMPARE_WITH_TIMEOUT(teacher.gateKeeper().clientKeys().size(), 2, 10000);
    // They join in the reverse order of connecting, so a join has to be matched to its own
    // connection and not to the order of arrival.
    second.sendText(gatekeeperJoinText(QStringLiteral("b")));
    first.sendText(gatekeeperJoinText(QStringLiteral("a")));
    QVERIFY(first.nextText().contains("acknowledged"));
    QVERIFY(second.nextText().contains("acknowledged"));
    QStringList keys = teacher.gateKeeper().clientKeys();
    keys.sort();
    // The ids have replaced the keys used before the join; an old key left behind would make the
    // list longer than two.
    QCOMPARE(keys, (QStringList{"a", "b"}));
}

void TstGateKeeper::lostPresenterUnblocksTheTeacher()
{
    Classroom room;
    QVERIFY(room.join(2));
    room.setRoles({Tamsel::Present, Tamsel::Normal});
    room.teacher.setRole(Tamsel::Normal);
    // The spies start after the joins and role changes, so they count only what the lost
    // connection sets off.
    QSignalSpy block(&room.teacher, &Peer::blockPaintingUi);
    QSignalSpy removed(&room.teacher, &Peer::peerRemoved);
    room.students.at(0)->socket()->disconnectFromHost();
    QVERIFY(removed.wait(10000));
    QCOMPARE(removed.first().first().toString(), QStringLiteral("s0"));
    // There is no second wait: the unblocking has to be done by the time removed.wait() returns.
    QCOMPARE(block.count(), 1);
    QCOMPARE(block.first().first().toBool(), false);
    // The teacher was watching the presenter as Normal. With the presenter gone that role ends and
    // becomes None.
    QCOMPARE(room.teacher.role(), Tamsel::None);
    QVERIFY(!room.teacher.gateKeeper().students().contains(QStringLiteral("s0")));
    QVERIFY(!room.teacher.gateKeeper().clientKeys().contains(QStringLiteral("s0")));
}

void TstGateKeeper::wrongMagicBeforeIdentificationIsRemoved()
{
    TestPeer teacher(Tamsel::Teacher);
    FakePeer stranger;
    QVERIFY(stranger.connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()));
    // A connection that has not named itself is listed under address and port. The stranger's
    // local port is the remote port that the teacher sees.
    const QString key = QStringLiteral("127.0.0.1:%1").arg(stranger.socket()->localPort());
    QTRY_COMPARE_WITH_TIMEOUT(teacher.gateKeeper().clientKeys(), QStringList{key}, 10000);
    MessageCapture capture;
    QByteArray frame = ClassroomNetwork::frameOf(gatekeeperJoinText(QStringLiteral("x")));
    // Spoils one byte of an otherwise proper join, so the removal is due to this byte and not to
    // the text.
    frame[7] = char(0xBF);
    stranger.sendRaw(frame);
    QVERIFY(stranger.waitForDisconnect());
    // The stranger may see the connection close before the log line is caught, so the line is
    // polled for.
    QTRY_VERIFY_WITH_TIMEOUT(
        capture.contains(QStringLiteral("GateKeeper: removal of non Tamsel peer with id: \"%1\"").arg(key)),
        10000);
    QVERIFY(teacher.gateKeeper().clientKeys().isEmpty());
    // The join inside the spoiled frame must not reach the teacher as an action.
    QVERIFY(teacher.actions.isEmpty());
}

void TstGateKeeper::teamsOutliveClosingTheClass()
{
    Classroom room;
    QVERIFY(room.join(2));
    GateKeeper &keeper = room.teacher.gateKeeper();
    const QHash<QString, PeerData> members =
        keeper.createTeam(1, {QStringLiteral("s0"), QStringLiteral("s1")});
    // The new role shows in the returned records and, as the next line checks, in the stored
    // student records as well.
    QCOMPARE(members.value(QStringLiteral("s1")).role(), Tamsel::TeamMember);
    QCOMPARE(keeper.students().value(QStringLiteral("s0")).role(), Tamsel::TeamMember);
    keeper.clearAll();
    QVERIFY(keeper.students().isEmpty());
    QVERIFY(keeper.clientKeys().isEmpty());
    // Closing the class empties the students and the connections, but the team table keeps s0 in
    // team 1.
    QCOMPARE(keeper.teamIndexOf(QStringLiteral("s0")), 1);
    // The connection is really closed, not just dropped from the table.
    QVERIFY(room.students.at(0)->waitForDisconnect());
}

void TstGateKeeper::disbandSendsToEachFormerMember()
{
    Classroom room;
    QVERIFY(room.join(3));
    GateKeeper &keeper = room.teacher.gateKeeper();
    // s1 stays outside the team, so it shows whether the message below goes further than the
    // former members.
    keeper.createTeam(2, {QStringLiteral("s2"), QStringLiteral("s0")});
    const QByteArray message =
        ClassroomNetwork::message("peerId=\"t\" action=\"changePeerRole\" additonalMessage=\"Normal\"");
    // Ends the team and still reaches those who were in it, although teamMemberIds(2) is empty
    // afterwards. The given role becomes their new one.
    keeper.disbandTeam(2, QString::fromUtf8(message), Tamsel::Normal);
    QVERIFY(keeper.teamMemberIds(2).isEmpty());
    // -1 stands for a student in no team.
    QCOMPARE(keeper.teamIndexOf(QStringLiteral("s0")), -1);
    QCOMPARE(keeper.students().value(QStringLiteral("s2")).role(), Tamsel::Normal);
    QCOMPARE(room.receivedBeforeMarker(message), (Flags{true, false, true}));

    // A team whose last member leaves is gone.
    keeper.createTeam(3, {QStringLiteral("s1")});
    keeper.removePeer(QStringLiteral("s1"));
    QCOMPARE(keeper.teamIndexOf(QStringLiteral("s1")), -1);
    QVERIFY(keeper.teamMemberIds(3).isEmpty());
}

void TstGateKeeper::sendToUnknownIdDoesNothing()
{
    Classroom room;
    QVERIFY(room.join(1));
    GateKeeper &keeper = room.teacher.gateKeeper();
    // A role is passed along, but it must not create a record for the unknown id: s0 stays the
    // only student.
    keeper.send(QStringLiteral("nobody"), QStringLiteral("<Lumora/>"), Tamsel::Present);
    QCOMPARE(keeper.students().keys(), QStringList{QStringLiteral("s0")});
    // A lookup that finds nothing returns a record with an empty id, which is how a caller can
    // tell.
    QCOMPARE(keeper.peerData(QStringLiteral("nobody")).id(), QString());
}

void TstGateKeeper::heartbeats_data()
{
    QTest::addColumn<bool>("multicast");
    QTest::addColumn<int>("block");
    QTest::newRow("to the group") << true << 0;
    QTest::newRow("by broadcast") << false << 0;
    // A block value of 1 stops board updates, as blockValueHoldsBoardTrafficBack() shows, but a
    // heartbeat has to leave all the same.
    QTest::newRow("also while an incoming change is applied") << true << 1;
}

void TstGateKeeper::heartbeats()
{
    QFETCH(bool, multicast);
    QFETCH(int, block);
    if (!ClassroomNetwork::isIsolated())
        QSKIP("multicast and broadcast run only inside a network namespace of the test's own");
    MulticastSettings::instance()->setMulticasting(multicast);
    QUdpSocket receiver;
    // Bound before the heartbeat is sent, since a datagram that nobody listens for is lost.
    // ShareAddress lets other sockets on this machine use the same port.
    QVERIFY(receiver.bind(QHostAddress::AnyIPv4, Settings::instance()->udpPort(), QUdpSocket::ShareAddress));
    // Group traffic reaches only sockets that joined the group; a broadcast needs no such step.
    if (multicast)
        QVERIFY(receiver.joinMulticastGroup(QHostAddress(QStringLiteral("239.0.0.1"))));
    TestPeer teacher(Tamsel::Teacher);
    for (int i = 0; i < block; ++i)
        teacher.gateKeeper().incrementBlockValue();
    const QByteArray text = ClassroomNetwork::message(
        "peerId=\"t\" version=\"2.1.0.1901\" peerName=\"Tess\" className=\"5A\" heartbeat=\"1\"");
    teacher.gateKeeper().sendMessage(MessageKind::Heartbeat, QString::fromUtf8(text));
    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingDatagrams(), 10000);
    const QNetworkDatagram datagram = receiver.receiveDatagram();
    // The datagram must equal the compressed text byte for byte, with nothing around it. The next
    // check shows that it also unpacks to the text that was sent.
    QCOMPARE(datagram.data(), ClassroomBlock::compress(text));
    QCOMPARE(ClassroomNetwork::textOf(datagram.data()), text);
}

CLASSROOM_NETWORK_TEST_MAIN(TstGateKeeper)
#include "tst_gatekeeper.moc"
