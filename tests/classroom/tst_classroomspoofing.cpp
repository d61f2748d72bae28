// Nobody but the teacher steers a student: orders of every kind sent by datagram in the
// teacher's name from the teacher's own address are ignored (the same texts over the student's
// connection to the teacher take effect), a flood of them is told in one log line, and root
// orders slipped into a presenting student's board change do not travel on with it.
#include "classroom/student.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "fakestudents.h"
#include "isolatedfolders.h"
#include "testpeer.h"

#include "app/settings/logger.h"
#include "app/settings/settings.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {
const QString Version = QStringLiteral("2.1.0.1901");
// What the log says of datagrams that are not heartbeats.
const QString classroomspoofingRefused = QStringLiteral("datagrams that are not plain heartbeats");

// What the order does to the student, when it is carried out.
enum class Effect {
    BoardChange,
    ScreenPicture,
    VoteOpened,
    RoleChanged,
    Undone,
    Animated,
    ClassEnded,
    Rejected
};

struct Room
{
    Teacher teacher{Version};
    Student student{Version};

    Room()
    {
        teacher.setName(QStringLiteral("Tess"));
        student.setName(QStringLiteral("Sam"));
        teacher.createClassRoom(QStringLiteral("5A"), QStringLiteral("pw"));
    }

    bool join()
    {
        QSignalSpy joined(&student, &Student::joinedClass);
        if (!QTest::qWaitFor([&] { return student.gateKeeper().teachers().contains(teacher.id()); }, 10000))
            return false;
        student.joinClass(teacher.id(), QStringLiteral("pw"));
        return joined.wait(10000) && student.isInClass();
    }

    // A datagram to the student's classroom port from the teacher's own address.
    void spoof(const QByteArray &text)
    {
        QUdpSocket socket;
        socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        socket.writeDatagram(ClassroomNetwork::blockOf(text), QHostAddress(QHostAddress::LocalHost),
                             Settings::instance()->udpPort());
    }
};

// Counts what an order did to the student.
struct Effects
{
    explicit Effects(Student *student)
        : board(student, &Peer::documentUpdate), picture(student, &Peer::remoteScreenFrameReceived),
          vote(student, &Student::voteStarted), role(student, &Student::roleChanged),
          undo(student, &Peer::undoRequest), animation(student, &Peer::animationAction),
          removed(student, &Peer::peerRemoved), rejected(student, &Student::rejectedFromClass)
    {
    }

    int of(Effect effect) const
    {
        switch (effect) {
        case Effect::BoardChange:
            return board.count();
        case Effect::ScreenPicture:
            return picture.count();
        case Effect::VoteOpened:
            return vote.count();
        case Effect::RoleChanged:
            return role.count();
        case Effect::Undone:
            return undo.count();
        case Effect::Animated:
            return animation.count();
        case Effect::ClassEnded:
            return removed.count();
        case Effect::Rejected:
            return rejected.count();
        }
        return 0;
    }
    int all() const
    {
        return board.count() + picture.count() + vote.count() + role.count() + undo.count() +
               animation.count() + removed.count() + rejected.count();
    }

    QSignalSpy board;
    QSignalSpy picture;
    QSignalSpy vote;
    QSignalSpy role;
    QSignalSpy undo;
    QSignalSpy animation;
    QSignalSpy removed;
    QSignalSpy rejected;
};

QString smallPicture()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return QString::fromLatin1(bytes.toBase64());
}

const QString BoardChild = QStringLiteral("<BObject objectId=\"a1\" pageId=\"page.1\"/>");
} // namespace

class TstClassroomSpoofing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ordersByDatagramAreIgnored_data();
    void ordersByDatagramAreIgnored();
    void aFloodOfDatagramsIsToldInOneLine();
    void relayedBoardChangeCarriesNoOrders_data();
    void relayedBoardChangeCarriesNoOrders();
};

void TstClassroomSpoofing::initTestCase()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("the teacher announces its class by multicast or broadcast, which runs only inside a network "
              "namespace of the test's own, and none could be made here");
    initProgramSettings();
    ClassroomNetwork::usePorts();
    qRegisterMetaType<Tamsel::Role>("Tamsel::Role");
    qRegisterMetaType<Vote>("Vote");
    qRegisterMetaType<PeerData>("PeerData");
    registerPropertyTypes();
    Settings::instance()->setClassRoomHeartbeatInterval(400);
    Settings::instance()->setStudentHeartbeatInterval(600);
    // The log takes the messages once it is first used: before any capture, as in the program.
    Logger::instance();
}

void TstClassroomSpoofing::ordersByDatagramAreIgnored_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("children");
    QTest::addColumn<int>("effect");
    QTest::newRow("a drawing on the board") << "update=\"partial\"" << BoardChild << int(Effect::BoardChange);
    QTest::newRow("a whole board") << "update=\"full\""
                                   << "<page pageId=\"page.1\" page=\"1\"/>" << int(Effect::BoardChange);
    QTest::newRow("a picture behind the page") << QStringLiteral("screenshare=\"%1\"").arg(smallPicture())
                                               << QString() << int(Effect::ScreenPicture);
    QTest::newRow("a vote") << "voteId=\"v1\" voteName=\"Quiz\" timeout=\"60000\" action=\"vote\""
                            << "<question text=\"Colour?\" possibleAnswers=\"red;blue\"/>"
                            << int(Effect::VoteOpened);
    QTest::newRow("a role change") << "action=\"changePeerRole\" additonalMessage=\"Present\"" << QString()
                                   << int(Effect::RoleChanged);
    QTest::newRow("an undo") << "action=\"undoAction\"" << QString() << int(Effect::Undone);
    QTest::newRow("an animation") << "action=\"animationStart\" value=\"1\"" << QString()
                                  << int(Effect::Animated);
    QTest::newRow("closing the class") << "action=\"closing\"" << QString() << int(Effect::ClassEnded);
    QTest::newRow("a rejection") << "action=\"rejected\" additonalMessage=\"Go away. \"" << QString()
                                 << int(Effect::Rejected);
}

void TstClassroomSpoofing::ordersByDatagramAreIgnored()
{
    QFETCH(QString, attributes);
    QFETCH(QString, children);
    QFETCH(int, effect);
    Room room;
    QVERIFY(room.join());
    Effects effects(&room.student);
    MessageCapture capture;
    // Signed as the teacher and dressed as a heartbeat, from the teacher's own address.
    const QByteArray order = ClassroomNetwork::message(
        QStringLiteral("peerId=\"%1\" peerName=\"Tess\" className=\"5A\" heartbeat=\"1\" %2")
            .arg(room.teacher.id(), attributes),
        children);
    room.spoof(order);
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("refused 1 ") + classroomspoofingRefused),
                             10000);
    QCOMPARE(effects.all(), 0);
    QVERIFY(room.student.isInClass());
    QCOMPARE(room.student.role(), Tamsel::Normal);

    // The same order from the teacher over the student's connection is carried out.
    room.teacher.gateKeeper().sendTcp(room.student.id(), QString::fromUtf8(order));
    QTRY_COMPARE_WITH_TIMEOUT(effects.of(Effect(effect)), 1, 10000);
}

void TstClassroomSpoofing::aFloodOfDatagramsIsToldInOneLine()
{
    Room room;
    QVERIFY(room.join());
    Effects effects(&room.student);
    MessageCapture capture;
    const QByteArray order = ClassroomNetwork::message(
        QStringLiteral("peerId=\"%1\" heartbeat=\"1\" update=\"partial\"").arg(room.teacher.id()),
        BoardChild);
    // In rounds, each closed by a heartbeat of a class of its own: datagrams from one host
    // arrive in order, so once it is heard the round has been read (and none was lost to a
    // full receive buffer).
    const int rounds = 6;
    const int each = 50;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < each; ++i)
            room.spoof(order);
        const QString marker = QStringLiteral("marker%1").arg(round);
        room.spoof(ClassroomNetwork::message(
            QStringLiteral("peerId=\"%1\" peerName=\"Mark\" className=\"6B\" heartbeat=\"1\"").arg(marker)));
        QTRY_VERIFY_WITH_TIMEOUT(room.student.gateKeeper().teachers().contains(marker), 10000);
    }
    QCOMPARE(capture.count(classroomspoofingRefused), 1);
    QCOMPARE(effects.all(), 0);
    QVERIFY(room.student.isInClass());
}

void TstClassroomSpoofing::relayedBoardChangeCarriesNoOrders_data()
{
    QTest::addColumn<QString>("orders");
    QTest::addColumn<QString>("children");
    QTest::newRow("closing the class") << "action=\"closing\"" << QString();
    QTest::newRow("a role change") << "action=\"changePeerRole\" additonalMessage=\"Present\"" << QString();
    QTest::newRow("a rejection") << "action=\"rejected\" additonalMessage=\"Go away. \"" << QString();
    QTest::newRow("a vote") << "voteId=\"v1\" voteName=\"Quiz\" action=\"vote\""
                            << "<question text=\"Colour?\" possibleAnswers=\"red;blue\"/>";
    QTest::newRow("a team") << "action=\"createTeam\""
                            << "<team teamIndex=\"1\"><member peerId=\"x\" ip=\"127.0.0.9\"/></team>";
}

void TstClassroomSpoofing::relayedBoardChangeCarriesNoOrders()
{
    QFETCH(QString, orders);
    QFETCH(QString, children);
    Room room;
    QVERIFY(room.join());
    FakeStudents students(QHostAddress(QHostAddress::LocalHost), Settings::instance()->tcpPort());
    FakePeer *presenter =
        students.join(QStringLiteral("p1"), QStringLiteral("Pia"), QStringLiteral("pw"), room.teacher.id());
    QVERIFY(presenter);
    room.teacher.setStudentRole(Tamsel::Present, QStringLiteral("p1"));
    QVERIFY(waitForText(presenter, "action=\"changePeerRole\"").contains("Present"));
    Effects effects(&room.student);
    presenter->sendText(ClassroomNetwork::message(
        QStringLiteral("peerId=\"p1\" update=\"partial\" %1").arg(orders), children + BoardChild));
    // The board change reaches the watching student; the orders around it do not.
    QTRY_COMPARE_WITH_TIMEOUT(effects.board.count(), 1, 10000);
    const BPropertiesList change = effects.board.first().at(0).value<BPropertiesList>();
    QCOMPARE(change.size(), 1);
    QCOMPARE(change.first().value(QStringLiteral("objectId")), QStringLiteral("a1"));
    QCOMPARE(effects.all(), 1);
    QVERIFY(room.student.isInClass());
    QCOMPARE(room.student.role(), Tamsel::Normal);
    QVERIFY(room.teacher.gateKeeper().students().contains(room.student.id()));
}

CLASSROOM_NETWORK_TEST_MAIN(TstClassroomSpoofing)
#include "tst_classroomspoofing.moc"
