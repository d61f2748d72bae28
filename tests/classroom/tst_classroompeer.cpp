// The program's peer speaking the classroom protocol with fake peers written here: heartbeats,
// join, acknowledged and rejected, board updates and their relay, actions, votes, screen
// frames, and messages that must be refused.
#include "app/settings/multicastsettings.h"
#include "classroom/classroomblock.h"
#include "classroom/peernetworkclient.h"
#include "classroomnetwork.h"
#include "isolatedfolders.h"
#include "testpeer.h"

#include "app/settings/settings.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUdpSocket>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {
// What the log says of a datagram that is not a heartbeat.
const QString Refused = QStringLiteral("datagrams that are not plain heartbeats");

// Both placeholders are filled in one pass, so joinText("ann") gives peerId="ann", peerName="Name
// ann" and classPassword="pw". The default password is the one the teacher under test accepts;
// pass another to be rejected. The values go in without XML escaping, so keep quotes and
// ampersands out of them. An empty id still yields a well-formed join, which one of the refusal
// rows relies on.
QByteArray joinText(const QString &id, const QString &password = QStringLiteral("pw"))
{
    return ClassroomNetwork::message(QStringLiteral("peerId=\"%1\" peerName=\"Name %1\" className=\"5A\" "
                                                    "classPassword=\"%2\" teacherId=\"t\" action=\"join\" "
                                                    "additonalMessage=\"\"")
                                         .arg(id, password));
}

// Returns a null pointer when the connection or the acknowledgement fails, because QVERIFY cannot
// be used in a function that returns a value; callers must check the result before using it. The
// acknowledgement is read here, so a caller's first nextText() gets what the teacher sends after
// the join.
std::unique_ptr<FakePeer> joinedStudent(TestPeer &teacher, const QString &id)
{
    auto student = std::make_unique<FakePeer>();
    if (!student->connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()))
        return nullptr;
    student->sendText(joinText(id));
    if (!student->nextText().contains("action=\"acknowledged\""))
        return nullptr;
    return student;
}

// The picture is really encoded as JPEG, so its width and height survive decoding and can be
// compared, while its pixels may shift slightly through the lossy compression. QBuffer writes
// straight into the byte array, which is therefore filled once save() returns.
QByteArray jpegBase64(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toBase64();
}
} // namespace

// Each test builds its own peer and its own fake partners, so the tests share little beyond the
// settings singletons. A refusal is proved in two steps: wait for the log line that tells of it,
// then check that no signal, action or hold came of it. Without the wait, the zero counts would
// also pass when the message had simply not been read yet.
class TstClassroomPeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void joinIsAcknowledgedOrRejected();
    void onlyJoinComesBeforeIdentification_data();
    void onlyJoinComesBeforeIdentification();
    void messagesMustCarryTheirConnectionsId();
    void boardTrafficOnlyFromThePresenter();
    void relayRewritesOnlyTheRootSender();
    void actionsHoldOwnTrafficUntilDone_data();
    void actionsHoldOwnTrafficUntilDone();
    void votesReachTheVoteReader();
    void ownMessagesAreIgnored();
    void refusedTexts_data();
    void refusedTexts();
    void damagedUpdateReleasesTheHold();
    void studentTakesOrdersOnlyFromItsTeacher();
    void screenFrames_data();
    void screenFrames();
    void heartbeatsAreHeard_data();
    void heartbeatsAreHeard();
    void datagramsOtherThanHeartbeatsAreRefused_data();
    void datagramsOtherThanHeartbeatsAreRefused();
};

void TstClassroomPeer::initTestCase()
{
    // Runs once before the tests, which take their TCP and UDP ports from Settings instead of
    // using constants of their own.
    initProgramSettings();
    ClassroomNetwork::usePorts();
}

void TstClassroomPeer::joinIsAcknowledgedOrRejected()
{
    TestPeer teacher(Tamsel::Teacher);
    FakePeer good, bad;
    QVERIFY(good.connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()));
    QVERIFY(bad.connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()));
    // The capture starts before either join is sent, so that the check at the end covers
    // everything logged while the wrong password is handled.
    MessageCapture capture;
    bad.sendText(joinText(QStringLiteral("bad1"), QStringLiteral("guess")));
    good.sendText(joinText(QStringLiteral("good1")));
    // The whole reply is compared byte for byte, so an added attribute or a changed attribute
    // order in the teacher's answer fails here too.
    QCOMPARE(good.nextText(),
             ClassroomNetwork::message(QStringLiteral("peerId=\"%1\" action=\"acknowledged\" "
                                                      "additonalMessage=\"\"")
                                           .arg(teacher.id())));
    QCOMPARE(bad.nextText(),
             ClassroomNetwork::message(QStringLiteral("peerId=\"%1\" action=\"rejected\" "
                                                      "additonalMessage=\"Authentication failed.\"")
                                           .arg(teacher.id())));
    QCOMPARE(teacher.gateKeeper().students().keys(), QStringList{QStringLiteral("good1")});
    // The rejected join is handed on as an action as well, so two are expected although just one
    // student is kept. The two joins come over separate connections and may be handled in either
    // order, hence the sorting of the names before they are compared.
    QCOMPARE(teacher.actions.size(), 2);
    QStringList names{teacher.actions.at(0).peerName, teacher.actions.at(1).peerName};
    names.sort();
    QCOMPARE(names, (QStringList{"Name bad1", "Name good1"}));
    QVERIFY(!capture.contains(QStringLiteral("guess")));
}

// The first three rows are well-formed messages of kinds that other tests see accepted from a
// joined student; what they lack is the join before them. The last row is a join, but its empty
// peerId leaves nothing to identify the connection by.
void TstClassroomPeer::onlyJoinComesBeforeIdentification_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("an undo") << ClassroomNetwork::message(
        "peerId=\"x1\" action=\"undoAction\" additonalMessage=\"\"");
    QTest::newRow("a board update") << ClassroomNetwork::message("peerId=\"x1\" update=\"full\"",
                                                                 "<page pageId=\"page.1\"/>");
    QTest::newRow("vote answers") << ClassroomNetwork::message(
        "peerId=\"x1\" voteId=\"v1\" action=\"answer\"", "<answer text=\"a\"/>");
    QTest::newRow("a join without an id") << joinText(QString());
}

void TstClassroomPeer::onlyJoinComesBeforeIdentification()
{
    QFETCH(QByteArray, text);
    TestPeer teacher(Tamsel::Teacher);
    QSignalSpy updates(&teacher, &Peer::documentUpdate);
    QSignalSpy undos(&teacher, &Peer::undoRequest);
    FakePeer stranger;
    QVERIFY(stranger.connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()));
    MessageCapture capture;
    stranger.sendText(text);
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("refused before the connection is identified")),
                             10000);
    QVERIFY(teacher.actions.isEmpty());
    QVERIFY(teacher.votes.isEmpty());
    QCOMPARE(updates.count() + undos.count(), 0);
    // A refused message must not leave a hold behind: no document update was emitted, so nobody
    // would call doneProcessingIncomingMessage() to lift it.
    QCOMPARE(teacher.gateKeeper().blockValue(), 0);
}

void TstClassroomPeer::messagesMustCarryTheirConnectionsId()
{
    TestPeer teacher(Tamsel::Teacher);
    auto ann = joinedStudent(teacher, QStringLiteral("ann"));
    auto ben = joinedStudent(teacher, QStringLiteral("ben"));
    QVERIFY(ann && ben);
    // Ann is made presenter so that an undo under her id would be allowed. The refusal of Ben's
    // text can then come only from the mismatch between the id and the connection, not from a
    // missing role.
    teacher.gateKeeper().setPeerRole(teacher.gateKeeper().students().value(QStringLiteral("ann")),
                                     Tamsel::Present);
    QSignalSpy undos(&teacher, &Peer::undoRequest);
    MessageCapture capture;
    // Ben speaks in the name of the presenting Ann.
    ben->sendText(ClassroomNetwork::message("peerId=\"ann\" action=\"undoAction\" additonalMessage=\"\""));
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("refused on the connection of")), 10000);
    QCOMPARE(undos.count(), 0);
    // The very same bytes are accepted on Ann's own connection, which shows that the text itself
    // was not what got Ben's message refused.
    ann->sendText(ClassroomNetwork::message("peerId=\"ann\" action=\"undoAction\" additonalMessage=\"\""));
    QVERIFY(undos.wait(10000));
}

void TstClassroomPeer::boardTrafficOnlyFromThePresenter()
{
    TestPeer teacher(Tamsel::Teacher);
    auto ann = joinedStudent(teacher, QStringLiteral("ann"));
    QVERIFY(ann);
    QSignalSpy updates(&teacher, &Peer::documentUpdate);
    MessageCapture capture;
    // One text is sent twice, first while Ann has the role she got by joining and then as
    // presenter, so the role is the only difference between the refusal and the update.
    const QByteArray full =
        ClassroomNetwork::message("peerId=\"ann\" update=\"full\"", "<page pageId=\"page.1\"/>");
    ann->sendText(full);
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("the student does not present")), 10000);
    QCOMPARE(updates.count(), 0);

    teacher.gateKeeper().setPeerRole(teacher.gateKeeper().students().value(QStringLiteral("ann")),
                                     Tamsel::Present);
    ann->sendText(full);
    QVERIFY(updates.wait(10000));
    // The sent element carries pageId alone; the entry page="1" is added on receipt and marks the
    // properties as those of a page. The signal's second argument is true here for an update sent
    // as "full".
    QCOMPARE(updates.first().at(0).value<BPropertiesList>(),
             (BPropertiesList{{{"page", "1"}, {"pageId", "page.1"}}}));
    QCOMPARE(updates.first().at(1).toBool(), true);
    // The update holds the teacher's own traffic until the receiver reports that it has been
    // applied. The count goes from 0 to 1 on receipt and back to 0 with
    // doneProcessingIncomingMessage(); a receiver that never makes that call would leave the hold
    // in place.
    QCOMPARE(teacher.gateKeeper().blockValue(), 1);
    teacher.doneProcessingIncomingMessage();
    QCOMPARE(teacher.gateKeeper().blockValue(), 0);
}

void TstClassroomPeer::relayRewritesOnlyTheRootSender()
{
    TestPeer teacher(Tamsel::Teacher);
    auto ann = joinedStudent(teacher, QStringLiteral("ann"));
    auto ben = joinedStudent(teacher, QStringLiteral("ben"));
    QVERIFY(ann && ben);
    teacher.gateKeeper().setPeerRole(teacher.gateKeeper().students().value(QStringLiteral("ann")),
                                     Tamsel::Present);
    // The payload names Ann and holds her id as text: both stay as they are.
    const QString children = QStringLiteral("<BObject objectId=\"ann-1\" htmlText=\"Name ann wrote this\"/>");
    ann->sendText(
        ClassroomNetwork::message("peerId=\"ann\" peerName=\"Name ann\" update=\"partial\"", children));
    // Ben's acknowledgement was already read when he joined, so the next text on his connection is
    // the relayed update.
    const QByteArray relayed = ben->nextText();
    QXmlStreamReader reader(relayed);
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name().toString(), QStringLiteral("Lumora"));
    QCOMPARE(reader.attributes().value("peerId").toString(), teacher.id());
    QCOMPARE(reader.attributes().value("update").toString(), QStringLiteral("partial"));
    // Ann's root had three attributes: peerId, peerName and update. The relay carries two, the
    // teacher's id in place of Ann's and the kind of update, so her name must not travel on at the
    // root. Parsing the text keeps these checks independent of attribute order.
    QCOMPARE(reader.attributes().size(), 2);
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name().toString(), QStringLiteral("BObject"));
    QCOMPARE(reader.attributes().value("objectId").toString(), QStringLiteral("ann-1"));
    QCOMPARE(reader.attributes().value("htmlText").toString(), QStringLiteral("Name ann wrote this"));
}

// The three numbers are how often each signal must be emitted: animations, undos, redos. One
// message need not mean one signal: animationCreate is expected to emit animationAction twice.
void TstClassroomPeer::actionsHoldOwnTrafficUntilDone_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("animations");
    QTest::addColumn<int>("undos");
    QTest::addColumn<int>("redos");
    QTest::newRow("undo") << "undoAction"
                          << "" << 0 << 1 << 0;
    QTest::newRow("redo") << "redoAction"
                          << "" << 0 << 0 << 1;
    QTest::newRow("an animation command once") << "animationStop"
                                               << "" << 1 << 0 << 0;
    QTest::newRow("create twice, the second with its steps") << "animationCreate"
                                                             << "" << 2 << 0 << 0;
    QTest::newRow("loop carries its value") << "animationLoop"
                                            << "3" << 1 << 0 << 0;
}

void TstClassroomPeer::actionsHoldOwnTrafficUntilDone()
{
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(int, animations);
    QFETCH(int, undos);
    QFETCH(int, redos);
    TestPeer teacher(Tamsel::Teacher);
    auto ann = joinedStudent(teacher, QStringLiteral("ann"));
    QVERIFY(ann);
    teacher.gateKeeper().setPeerRole(teacher.gateKeeper().students().value(QStringLiteral("ann")),
                                     Tamsel::Present);
    QSignalSpy animationSpy(&teacher, &Peer::animationAction);
    QSignalSpy undoSpy(&teacher, &Peer::undoRequest);
    QSignalSpy redoSpy(&teacher, &Peer::redoRequest);
    // The value attribute is left out altogether when the row has none, so those rows also check
    // that a missing value arrives as an empty string.
    const QString attributes = QStringLiteral("peerId=\"ann\" action=\"%1\"").arg(action) +
                               (value.isEmpty() ? QString() : QStringLiteral(" value=\"%1\"").arg(value));
    const QString children = action == QLatin1String("animationCreate")
                                 ? QStringLiteral("<animation><animationSteps><step objectId=\"o1\"/>"
                                                  "<step objectId=\"o2\"/></animationSteps></animation>")
                                 : QString();
    ann->sendText(ClassroomNetwork::message(attributes, children));
    // Waiting for the sum also catches a signal of the wrong kind: an undo reported as a redo
    // still reaches the total of 1, and the separate counts below then fail.
    QTRY_COMPARE_WITH_TIMEOUT(animationSpy.count() + undoSpy.count() + redoSpy.count(),
                              animations + undos + redos, 10000);
    QCOMPARE(undoSpy.count(), undos);
    QCOMPARE(redoSpy.count(), redos);
    QCOMPARE(animationSpy.count(), animations);
    if (animations) {
        QCOMPARE(animationSpy.first().at(0).toString(), action);
        QCOMPARE(animationSpy.first().at(1).toString(), value);
        // The first signal carries no steps, even for animationCreate. The second one, checked
        // next, brings both steps in document order, o1 before o2.
        QVERIFY(animationSpy.first().at(2).value<BPropertiesList>().isEmpty());
    }
    if (animations == 2) {
        QCOMPARE(animationSpy.at(1).at(2).value<BPropertiesList>(),
                 (BPropertiesList{{{"objectId", "o1"}}, {{"objectId", "o2"}}}));
    }
    // The hold belongs to the message and not to the signals: animationCreate emits two signals
    // and still counts 1. The second call to doneProcessingIncomingMessage() checks that a surplus
    // report leaves the count at 0 and does not take it to -1, where a later hold would no longer
    // show.
    QCOMPARE(teacher.gateKeeper().blockValue(), 1);
    teacher.doneProcessingIncomingMessage();
    teacher.doneProcessingIncomingMessage();
    QCOMPARE(teacher.gateKeeper().blockValue(), 0);
}

void TstClassroomPeer::votesReachTheVoteReader()
{
    TestPeer teacher(Tamsel::Teacher);
    auto ann = joinedStudent(teacher, QStringLiteral("ann"));
    QVERIFY(ann);
    // Ann has not been made presenter here, so an answer to a vote needs no role beyond having
    // joined. The semicolon in the answer is also the character that separates possible answers in
    // a question, and the message must still be taken as a single vote.
    ann->sendText(ClassroomNetwork::message("peerId=\"ann\" voteId=\"v1\" action=\"answer\"",
                                            "<answer text=\"red;7\"/>"));
    QTRY_COMPARE_WITH_TIMEOUT(teacher.votes.size(), 1, 10000);
    QCOMPARE(teacher.votes.first().voteId, QStringLiteral("v1"));
    QCOMPARE(teacher.votes.first().action, QStringLiteral("answer"));

    // The teacher's vote reaches every student, whatever its role.
    teacher.gateKeeper().setPeerRole(teacher.gateKeeper().students().value(QStringLiteral("ann")),
                                     Tamsel::WorkAlone);
    const QByteArray vote = ClassroomNetwork::message(
        "peerId=\"t\" voteId=\"v2\" voteName=\"Colours\" timeout=\"30000\" action=\"vote\"",
        "<question text=\"Colour?\" possibleAnswers=\"red;blue\"/>");
    teacher.gateKeeper().sendMessage(MessageKind::Vote, QString::fromUtf8(vote));
    // The vote arrives byte for byte as it was handed to sendMessage(), with its peerId "t"
    // untouched; unlike a relayed board update, it is not rewritten on the way out.
    QCOMPARE(ann->nextText(), vote);
}

void TstClassroomPeer::ownMessagesAreIgnored()
{
    TestPeer teacher(Tamsel::Teacher);
    QSignalSpy updates(&teacher, &Peer::documentUpdate);
    // The parser is called directly and without a socket, as for a message that came by datagram.
    // The text bears the peer's own id, which is what a peer hears when its own multicast or
    // broadcast comes back to it.
    teacher.parseXmlMessage(
        ClassroomNetwork::message(
            QStringLiteral("peerId=\"%1\" heartbeat=\"1\" update=\"full\"").arg(teacher.id()),
            "<page pageId=\"p\"/>"),
        QHostAddress::LocalHost, nullptr);
    QVERIFY(teacher.actions.isEmpty());
    QCOMPARE(updates.count(), 0);
}

void TstClassroomPeer::refusedTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("log");
    // Entity b stands for four times a, so 10 characters grow to 40; deeper nesting would multiply
    // further. The text must be refused although its root and its heartbeat attribute look right.
    // The next row uses an entity that was never declared, which is an error in XML by itself.
    QTest::newRow("entities declared in a document type")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Lumora [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                      "\"&a;&a;&a;&a;\">]>"
                      "<Lumora peerId=\"ann\" heartbeat=\"1\" className=\"&b;\"/>")
        << Refused;
    QTest::newRow("an undeclared entity")
        << QByteArray("<Lumora peerId=\"ann\" heartbeat=\"1\" className=\"&x;\"/>") << Refused;
    QTest::newRow("another root") << QByteArray("<Sorvel peerId=\"ann\" heartbeat=\"1\"/>") << Refused;
    QTest::newRow("no XML at all") << QByteArray("\x01\x02garbage") << Refused;
}

void TstClassroomPeer::refusedTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, log);
    TestPeer student(Tamsel::Student);
    MessageCapture capture;
    // The direct call has done its work when it returns, so the log can be checked at once,
    // without the waiting that the tests over a connection need.
    student.parseXmlMessage(text, QHostAddress::LocalHost, nullptr);
    QVERIFY(capture.contains(log));
    QVERIFY(student.actions.isEmpty());
}

void TstClassroomPeer::damagedUpdateReleasesTheHold()
{
    TestPeer teacher(Tamsel::Teacher);
    auto ann = joinedStudent(teacher, QStringLiteral("ann"));
    QVERIFY(ann);
    teacher.gateKeeper().setPeerRole(teacher.gateKeeper().students().value(QStringLiteral("ann")),
                                     Tamsel::Present);
    QSignalSpy updates(&teacher, &Peer::documentUpdate);
    MessageCapture capture;
    QByteArray cut = ClassroomNetwork::message("peerId=\"ann\" update=\"full\"",
                                               "<page pageId=\"p1\"/><BObject objectId=\"o1\"/>");
    // The end of the root element lies in the last 20 bytes, so the text begins as a proper full
    // update with a whole page element and turns out broken only near its end, after the reading
    // of the update has started.
    cut.chop(20);
    ann->sendText(cut);
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("XML parsing error:")), 10000);
    QCOMPARE(updates.count(), 0);
    // A hold taken for the update must be given back when parsing fails. As no documentUpdate was
    // emitted, no receiver would report completion, and the teacher's own changes would stay held
    // for good.
    QCOMPARE(teacher.gateKeeper().blockValue(), 0);
}

void TstClassroomPeer::studentTakesOrdersOnlyFromItsTeacher()
{
    // The servers are declared first and so are destroyed last. The sockets from
    // nextPendingConnection() are children of their server, and the fake peers that adopt them
    // must not outlive them. Listening without a port lets the system choose a free one, which
    // serverPort() then tells.
    QTcpServer ownServer, otherServer;
    QVERIFY(ownServer.listen(QHostAddress::LocalHost));
    QVERIFY(otherServer.listen(QHostAddress::LocalHost));
    TestPeer student(Tamsel::Student);
    student.connectToTeacher(QStringLiteral("other"), otherServer.serverPort());
    student.connectToTeacher(QStringLiteral("own"), ownServer.serverPort());
    QVERIFY(ownServer.waitForNewConnection(10000));
    QVERIFY(otherServer.waitForNewConnection(10000));
    FakePeer own, other;
    own.adopt(ownServer.nextPendingConnection());
    other.adopt(otherServer.nextPendingConnection());
    MessageCapture capture;
    // Both teachers send the same order on connections the student opened itself, each under the
    // id that belongs to its connection. The refusal therefore rests on which teacher the student
    // follows, not on a false id.
    other.sendText(ClassroomNetwork::message("peerId=\"other\" action=\"closing\" additonalMessage=\"\""));
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("neither the own teacher")), 10000);
    QVERIFY(student.actions.isEmpty());
    own.sendText(ClassroomNetwork::message("peerId=\"own\" action=\"closing\" additonalMessage=\"\""));
    QTRY_COMPARE_WITH_TIMEOUT(student.actions.size(), 1, 10000);
    QCOMPARE(student.actions.first().action, QStringLiteral("closing"));
}

// An invalid size means that a null image is expected. The last row is a real JPEG of 9000 by 8
// pixels: it is small in bytes and could be decoded, so its width alone must get it turned away.
void TstClassroomPeer::screenFrames_data()
{
    QTest::addColumn<QByteArray>("base64");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a frame") << jpegBase64(QSize(64, 48)) << QSize(64, 48);
    QTest::newRow("data that do not decode") << QByteArray("bm90IGEgcGljdHVyZQ==") << QSize();
    QTest::newRow("a frame larger than any screen") << jpegBase64(QSize(9000, 8)) << QSize();
}

void TstClassroomPeer::screenFrames()
{
    QFETCH(QByteArray, base64);
    QFETCH(QSize, size);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TestPeer student(Tamsel::Student);
    student.connectToTeacher(QStringLiteral("own"), server.serverPort());
    QVERIFY(server.waitForNewConnection(10000));
    FakePeer teacher;
    teacher.adopt(server.nextPendingConnection());
    QSignalSpy frames(&student, &Peer::remoteScreenFrameReceived);
    teacher.sendText(ClassroomNetwork::message(
        QStringLiteral("peerId=\"own\" screenshare=\"%1\"").arg(QString::fromLatin1(base64))));
    // The signal is expected in every row: a frame that cannot be used is reported too, as a null
    // image, so waiting for the signal works for good and bad data alike.
    QVERIFY(frames.wait(10000));
    const QImage frame = frames.first().first().value<QImage>();
    if (size.isValid())
        QCOMPARE(frame.size(), size);
    else
        QVERIFY(frame.isNull());
    QVERIFY(student.actions.isEmpty());
}

void TstClassroomPeer::heartbeatsAreHeard_data()
{
    QTest::addColumn<bool>("multicast");
    QTest::newRow("from the group") << true;
    QTest::newRow("by broadcast") << false;
}

void TstClassroomPeer::heartbeatsAreHeard()
{
    QFETCH(bool, multicast);
    if (!ClassroomNetwork::isIsolated())
        QSKIP("multicast and broadcast run only inside a network namespace of the test's own");
    // The mode is set before the student is built, so that the peer is created with the setting
    // already in place.
    MulticastSettings::instance()->setMulticasting(multicast);
    TestPeer student(Tamsel::Student);
    QUdpSocket teacher;
    const QByteArray heartbeat = ClassroomNetwork::message(
        "peerId=\"t9\" version=\"2.1.0.1901\" peerName=\"Tess\" className=\"5A\" heartbeat=\"1\"");
    const QHostAddress target =
        multicast ? QHostAddress(QStringLiteral("239.0.0.1")) : QHostAddress(QHostAddress::Broadcast);
    teacher.writeDatagram(ClassroomNetwork::blockOf(heartbeat), target, Settings::instance()->udpPort());
    QTRY_COMPARE_WITH_TIMEOUT(student.actions.size(), 1, 10000);
    const XmlProperties heard = student.actions.first();
    QVERIFY(heard.heartbeat);
    QCOMPARE(heard.peerId, QStringLiteral("t9"));
    QCOMPARE(heard.className, QStringLiteral("5A"));
    // The sender's address is taken from the datagram, as the text names none. The socket is null
    // because a heartbeat comes without a connection.
    QCOMPARE(heard.senderAddress, QHostAddress(QHostAddress::LocalHost));
    QVERIFY(!heard.socket);
    // The settings object outlives this test, and the datagram test that follows sends to the
    // multicast group when it runs isolated, so multicasting is switched on again.
    MulticastSettings::instance()->setMulticasting(true);
}

// The first three rows fail while the block is being unpacked and never reach the XML parser. The
// last is a sound block around a well-formed message, refused because it is a board update and not
// a heartbeat, hence the different log text.
void TstClassroomPeer::datagramsOtherThanHeartbeatsAreRefused_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("log");
    QTest::newRow("garbage") << QByteArray("\xde\xad\xbe\xef garbage") << "do not inflate into a message";
    QTest::newRow("a block that declares gigabytes")
        << readFile(QStringLiteral(TEST_DATA_DIR "/block-declares-gigabytes.bin"))
        << "do not inflate into a message";
    QTest::newRow("a block that inflates past its length")
        << readFile(QStringLiteral(TEST_DATA_DIR "/block-inflates-past-its-length.bin"))
        << "do not inflate into a message";
    QTest::newRow("a board update by datagram")
        << ClassroomNetwork::blockOf(
               ClassroomNetwork::message("peerId=\"t9\" update=\"full\"", "<page pageId=\"p\"/>"))
        << Refused;
}

void TstClassroomPeer::datagramsOtherThanHeartbeatsAreRefused()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, log);
    TestPeer student(Tamsel::Student);
    QSignalSpy updates(&student, &Peer::documentUpdate);
    MessageCapture capture;
    QUdpSocket sender;
    // Outside a namespace of its own the student does not join the group; loopback reaches it.
    const QHostAddress target = ClassroomNetwork::isIsolated() ? QHostAddress(QStringLiteral("239.0.0.1"))
                                                               : QHostAddress(QHostAddress::LocalHost);
    // The student and the capture both exist before the datagram is sent. UDP does not repeat a
    // datagram that finds no listener, so sending earlier would leave the wait below without its
    // log line.
    sender.writeDatagram(datagram, target, Settings::instance()->udpPort());
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(log), 10000);
    QVERIFY(student.actions.isEmpty());
    QCOMPARE(updates.count(), 0);
}

// The generated moc source is included after this because the class with Q_OBJECT is defined in
// this source file and not in a header.
CLASSROOM_NETWORK_TEST_MAIN(TstClassroomPeer)
#include "tst_classroompeer.moc"
