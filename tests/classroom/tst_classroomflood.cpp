// The teacher under hostile connections: a join is all a connection may say until it is let in,
// guessing the password over many connections is no faster than one by one, compression bombs
// and unfinished frames are dropped, long messages are logged short, connections that have not
// joined are capped per computer and in all while students still get in, and every closed
// connection is freed.
#include "classroom/joinguard.h"
#include "classroom/peernetworkclient.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "fakestudents.h"
#include "isolatedfolders.h"
#include "passwordguessers.h"
#include "testpeer.h"

#include "app/settings/logger.h"
#include "app/settings/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
using ClassroomNetwork::actionText;
using ClassroomNetwork::computer;
using ClassroomNetwork::joinText;

const QString Password = QStringLiteral("pw");
constexpr qint64 classroomfloodSchoolDayMs = 8LL * 60 * 60 * 1000;

// A teacher with an open class whose join answers follow a clock the test moves; until it
// does, an answer that must wait waits.
struct Classroom
{
    // The clock given to the teacher captures this object, so a Classroom has to stay where it was
    // built and must not be copied.
    Teacher teacher{QStringLiteral("2.1.0.1901")};
    FakeStudents students{QHostAddress(QHostAddress::LocalHost), Settings::instance()->tcpPort()};
    qint64 now = 0;

    explicit Classroom(const QString &password = Password)
    {
        // The clock is set before the class is created, so the class runs on the test's time from
        // its start.
        teacher.setJoinClock([this] { return now; });
        teacher.createClassRoom(QStringLiteral("5A"), password);
    }

    FakePeer *guess(const QString &id, const QString &password, const QHostAddress &from)
    {
        return students.connect(id, QStringLiteral("Guess"), password, teacher.id(), from);
    }

    // A wrong guess from the computer, answered at once: the computer's next answers wait.
    bool failOnce(const QHostAddress &from)
    {
        // A computer without failures gets its answer at once, so this works while the clock
        // stands still. The rejection is waited for because only then is the failure known to be
        // counted.
        FakePeer *first = guess(QStringLiteral("first"), QStringLiteral("guess"), from);
        return first && waitForText(first, "action=\"rejected\"").size() > 0;
    }

    // The sockets are counted as child objects of the server, so a connection that is closed but
    // not yet deleted still counts.
    int sockets() { return teacher.gateKeeper().tcpServer()->findChildren<QTcpSocket *>().size(); }
};

// A message with a text of the given size in an attribute.
QByteArray padded(const QString &attributes, const QByteArray &padding)
{
    return ClassroomNetwork::message(
        attributes + QStringLiteral(" additonalMessage=\"%1\"").arg(QString::fromLatin1(padding)));
}

// Text that does not compress, as the base64 of pictures.
QByteArray pictureText(int size)
{
    // Base64 turns three bytes into four characters, so three quarters of the size are drawn:
    // 786,432 bytes become the 1,048,576 characters of a mebibyte.
    return randomBytes(size * 3 / 4, 7).toBase64();
}

QByteArray boardChange(const QString &id, const QByteArray &pixmap)
{
    return ClassroomNetwork::message(
        QStringLiteral("peerId=\"%1\" update=\"partial\"").arg(id),
        QStringLiteral("<BObject objectId=\"a1\" pageId=\"page.1\" pixmap=\"%1\"/>")
            .arg(QString::fromLatin1(pixmap)));
}

QByteArray frameHeader(int blockSize)
{
    // The header is two big-endian numbers of four bytes, the block's size and then the magic
    // number. Sent alone, it announces a block that does not follow.
    QByteArray header(8, '\0');
    qToBigEndian<qint32>(qint32(blockSize), header.data());
    qToBigEndian<quint32>(PeerNetworkClient::FrameMagic, header.data() + 4);
    return header;
}
} // namespace

class TstClassroomFlood : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingButTheJoinBeforeItsAnswer_data();
    void nothingButTheJoinBeforeItsAnswer();
    void guessingOverManyConnectionsTakesMoreThanASchoolDay();
    void inflatedSizeIsBounded_data();
    void inflatedSizeIsBounded();
    void longMessagesAreLoggedShort_data();
    void longMessagesAreLoggedShort();
    void unfinishedFramesAreDropped_data();
    void unfinishedFramesAreDropped();
    void waitingConnectionsAreCappedStudentsStillGetIn();
    void closedConnectionsAreFreed_data();
    void closedConnectionsAreFreed();
};

void TstClassroomFlood::initTestCase()
{
    // A skip in initTestCase skips the test functions too, so none of them runs on a network
    // shared with other computers.
    if (!ClassroomNetwork::isIsolated())
        QSKIP(
            "an open class announces itself by multicast or broadcast, and the guessers need addresses of "
            "their own: both only inside a network namespace of the test's own, and none could be made here");
    initProgramSettings();
    ClassroomNetwork::usePorts();
    // The signal spies store the arguments of the signals, which requires these types to be
    // registered before a spy is used.
    qRegisterMetaType<Tamsel::Role>("Tamsel::Role");
    qRegisterMetaType<Vote>("Vote");
    qRegisterMetaType<PeerData>("PeerData");
    registerPropertyTypes();
    // The log takes the messages once it is first used: before any capture, as in the program.
    Logger::instance();
}

void TstClassroomFlood::nothingButTheJoinBeforeItsAnswer_data()
{
    // "TEACHER" stands for the class's teacher id.
    QTest::addColumn<QByteArray>("followUp");
    // The connection that sends this has asked to join as s1, the id of a student already in the
    // class. Were the message heeded, it would act on that other student.
    QTest::newRow("a leave in the name of a student in the class") << actionText("s1", "leave");
    QTest::newRow("a call for help") << actionText("s1", "needHelp");
    QTest::newRow("an offer to present") << actionText("s1", "readyToPresent");
    QTest::newRow("a second join, with the right password") << joinText("s1", Password, "TEACHER");
    QTest::newRow("a frame of a mebibyte")
        << padded(QStringLiteral("peerId=\"s1\" action=\"needHelp\""), pictureText(1024 * 1024));
    // A run of one letter compresses to very little, so this row is small on the wire and large
    // once inflated, unlike the row before it.
    QTest::newRow("a small frame that inflates to a mebibyte")
        << padded(QStringLiteral("peerId=\"s1\" action=\"needHelp\""), QByteArray(1024 * 1024, 'a'));
}

void TstClassroomFlood::nothingButTheJoinBeforeItsAnswer()
{
    QFETCH(QByteArray, followUp);
    Classroom room;
    FakePeer *student =
        room.students.join(QStringLiteral("s1"), QStringLiteral("Sam"), Password, room.teacher.id());
    QVERIFY(student);
    QVERIFY(room.failOnce(computer(1)));
    // Under the id of the student in the class, a guess whose answer waits.
    FakePeer *held = room.guess(QStringLiteral("s1"), QStringLiteral("guess"), computer(1));
    QVERIFY(held);
    // The follow-up must meet a join that is already waiting, so the test goes on only when the
    // teacher has queued it.
    QTRY_COMPARE_WITH_TIMEOUT(room.teacher.waitingJoins(), 1, 10000);
    // The spies are set up after the real student has joined, so that student's own arrival is not
    // among the signals counted.
    QSignalSpy help(&room.teacher, &Teacher::needHelp);
    QSignalSpy present(&room.teacher, &Teacher::readyToPresent);
    QSignalSpy removed(&room.teacher, &Peer::peerRemoved);
    QSignalSpy changed(&room.teacher, &Peer::peerChanged);

    held->sendText(followUp.replace("TEACHER", room.teacher.id().toUtf8()));
    QVERIFY(held->waitForDisconnect());
    // The join went with its connection: nobody is let in when its time comes.
    QTRY_COMPARE_WITH_TIMEOUT(room.teacher.waitingJoins(), 0, 10000);
    // The longest delay is more than a single failure earns, so a join left in the queue would be
    // answered now. The checks that follow show that nothing came of it.
    room.now += JoinGuard::LongestDelayMs;
    room.teacher.answerWaitingJoins();
    QCOMPARE(help.count(), 0);
    QCOMPARE(present.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(room.teacher.gateKeeper().students().keys(), QStringList{QStringLiteral("s1")});
    // The connection was closed without an answer, so its sender learns nothing about the guess.
    QCOMPARE(held->texts().size(), 0);

    // The student in the class is still heard on its own connection.
    student->sendText(actionText("s1", "needHelp"));
    QVERIFY(help.wait(10000));
    QCOMPARE(help.first().at(0).toString(), QStringLiteral("s1"));
}

void TstClassroomFlood::guessingOverManyConnectionsTakesMoreThanASchoolDay()
{
    // Eight computers with eight connections each try four-digit passwords in turn; the last
    // one tried is right.
    const int guesses = 300;
    // The number is padded to four digits: 300 guesses make the password 0299, the last one the
    // guessers try.
    Classroom room(QStringLiteral("%1").arg(guesses - 1, 4, 10, QLatin1Char('0')));
    const GuessingRun run = guessPasswords(room.teacher, room.now, guesses, 8, 64);
    QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
    QCOMPARE(run.answered, guesses);
    // The right guess has to be recognised, which shows that the guesses were really judged and
    // not just turned away.
    QVERIFY(run.rightAtMs >= 0);
    // The rate of the short run is scaled up to 10,000 passwords. A school day is 28,800,000 ms,
    // so the check needs more than 2880 ms per guess.
    const qint64 wholeSpace = run.msPerGuess * 10000;
    qInfo("one guess per %lld ms of the class's clock: the 10,000 four-digit passwords take %.1f hours",
          run.msPerGuess, double(wholeSpace) / 3600000.0);
    QVERIFY2(wholeSpace > classroomfloodSchoolDayMs, qPrintable(QString::number(wholeSpace)));
}

void TstClassroomFlood::inflatedSizeIsBounded_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("taken");
    // The 20 MiB are a single repeated letter, so the frame itself stays small and only the
    // inflated size is large.
    QTest::newRow("a block that inflates a thousandfold is dropped")
        << boardChange("p1", QByteArray(20 * 1024 * 1024, 'A')) << false;
    QTest::newRow("pictures that hardly shrink are taken")
        << boardChange("p1", pictureText(4 * 1024 * 1024)) << true;
    // This text is as repetitive as that of the first row but only 60 KiB long, so a high ratio
    // alone must not get a message dropped.
    QTest::newRow("a short text may shrink far") << boardChange("p1", QByteArray(60 * 1024, 'A')) << true;
}

void TstClassroomFlood::inflatedSizeIsBounded()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, taken);
    Classroom room;
    FakePeer *presenter =
        room.students.join(QStringLiteral("p1"), QStringLiteral("Pia"), Password, room.teacher.id());
    QVERIFY(presenter);
    // Board changes are sent here by a student who presents, so the role is given first and its
    // message awaited before the text goes out.
    room.teacher.setStudentRole(Tamsel::Present, QStringLiteral("p1"));
    QVERIFY(!waitForText(presenter, "action=\"changePeerRole\"").isEmpty());
    QSignalSpy updates(&room.teacher, &Peer::documentUpdate);
    QSignalSpy removed(&room.teacher, &Peer::peerRemoved);
    presenter->sendText(text);
    if (taken) {
        QVERIFY(updates.wait(20000));
        QVERIFY(presenter->isConnected());
        return;
    }
    QVERIFY(presenter->waitForDisconnect());
    // The removal may have been signalled while the disconnect was awaited. A spy's wait sees only
    // new signals, so the count is looked at first.
    QVERIFY(removed.count() == 1 || removed.wait(10000));
    QCOMPARE(updates.count(), 0);
}

void TstClassroomFlood::longMessagesAreLoggedShort_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("joined");
    QTest::newRow("a presenter's large board change") << boardChange("p1", pictureText(600 * 1024)) << true;
    QTest::newRow("a leave with a long message")
        << padded(QStringLiteral("peerId=\"p1\" action=\"leave\""), pictureText(500 * 1024)) << true;
    QTest::newRow("a message that is not the classroom's") << "<" + pictureText(900 * 1024) << true;
    // This join is the first thing its connection says, and it is the row that carries the word
    // the test looks for in the log.
    QTest::newRow("a long join with the password in it")
        << padded(QStringLiteral("peerId=\"j1\" action=\"join\" classPassword=\"secret\""),
                  QByteArray(60000, 'x'))
        << false;
}

void TstClassroomFlood::longMessagesAreLoggedShort()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, joined);
    Classroom room;
    FakePeer newcomer;
    FakePeer *sender = &newcomer;
    if (joined)
        sender = room.students.join(QStringLiteral("p1"), QStringLiteral("Pia"), Password, room.teacher.id());
    else
        QVERIFY(newcomer.connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()));
    QVERIFY(sender);
    if (joined) {
        room.teacher.setStudentRole(Tamsel::Present, QStringLiteral("p1"));
        QVERIFY(!waitForText(sender, "action=\"changePeerRole\"").isEmpty());
    }
    // The capture begins after the joining and the change of role, so the lines checked come from
    // the message under test and what follows it.
    MessageCapture capture;
    sender->sendText(text);
    // The line that tells of the message ends with its size.
    const QString size = QStringLiteral("(%1 bytes)").arg(text.size());
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(size), 20000);
    const QStringList lines = capture.messages();
    QVERIFY(!lines.isEmpty());
    // The limit holds for each captured line, not just the one with the size, so another line that
    // quoted the whole text would fail as well. Failures print 200 characters at most.
    for (const QString &line : lines) {
        QVERIFY2(line.size() < 2000, qPrintable(line.left(200)));
        QVERIFY2(!line.contains(QStringLiteral("secret")), qPrintable(line.left(200)));
    }
}

void TstClassroomFlood::unfinishedFramesAreDropped_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<bool>("joined");
    // The teacher's id is not filled in here, as no row lets the join arrive complete.
    const QByteArray join = ClassroomNetwork::frameOf(joinText("j1", Password, "TEACHER"));
    const QByteArray change = ClassroomNetwork::frameOf(boardChange("p1", pictureText(200 * 1024)));
    QTest::newRow("a header alone, before joining") << frameHeader(1000) << QByteArray() << false;
    QTest::newRow("half a join") << join.left(join.size() / 2) << QByteArray() << false;
    // The first ten bytes hold the whole header and the start of the block. The rest follows byte
    // by byte, so the connection is never silent for long and yet does not finish in time.
    QTest::newRow("a join trickled a byte at a time") << join.left(10) << join.mid(10) << false;
    QTest::newRow("half a board change of a student in the class")
        << change.left(change.size() / 2) << QByteArray() << true;
    QTest::newRow("a board change trickled by a student in the class")
        << change.left(100) << change.mid(100) << true;
}

void TstClassroomFlood::unfinishedFramesAreDropped()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, rest);
    QFETCH(bool, joined);
    Classroom room;
    FakePeer newcomer;
    FakePeer *peer = &newcomer;
    if (joined) {
        peer = room.students.join(QStringLiteral("p1"), QStringLiteral("Pia"), Password, room.teacher.id());
        QVERIFY(peer);
        room.teacher.setStudentRole(Tamsel::Present, QStringLiteral("p1"));
        QVERIFY(!waitForText(peer, "action=\"changePeerRole\"").isEmpty());
    } else {
        QVERIFY(newcomer.connectTo(QHostAddress::LocalHost, Settings::instance()->tcpPort()));
    }
    // The deadline of the whole frame, from its length.
    const int size = int(qFromBigEndian<qint32>(reinterpret_cast<const uchar *>(start.constData())));
    const int deadline = PeerNetworkClient::frameTimeoutMs(PeerNetworkClient::FrameHeaderSize + size);
    QElapsedTimer clock;
    // The clock starts before the first byte is sent, so the time measured is not shorter than the
    // time the teacher waited.
    clock.start();
    peer->sendRaw(start);
    int sentRest = 0;
    QTimer trickle;
    // One byte goes out per tick of 200 ms, five a second, and the sending stops once the
    // connection is closed. The ticks run while the test waits for the disconnect below.
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        if (sentRest < rest.size() && peer->isConnected())
            peer->sendRaw(rest.mid(sentRest++, 1));
    });
    if (!rest.isEmpty())
        trickle.start(200);
    // Generous for a loaded machine, far short of what the trickle would need to finish.
    QVERIFY(peer->waitForDisconnect(deadline + 20000));
    const qint64 held = clock.elapsed();
    // The connection must not be dropped too early either: a slow but honest sender has at least
    // the time allowed for the first data.
    QVERIFY2(held >= PeerNetworkClient::FirstDataTimeoutMs, qPrintable(QString::number(held)));
    QVERIFY2(held <= deadline + 20000, qPrintable(QString::number(held)));
    // Some of the rest must still be unsent, which shows that the deadline ended the connection
    // and not the end of the frame.
    QVERIFY(sentRest < rest.size() || rest.isEmpty());
    if (joined)
        QTRY_VERIFY_WITH_TIMEOUT(room.teacher.gateKeeper().students().isEmpty(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(room.teacher.gateKeeper().waitingConnections(), 0, 10000);
}

void TstClassroomFlood::waitingConnectionsAreCappedStudentsStillGetIn()
{
    Classroom room;
    // Nine computers with twenty connections make 180 attempts. They have to be enough to fill the
    // common cap even after each computer is held to its own, or the counts below are not reached.
    const int attackers = 9;
    const int each = 20;
    // Each computer failed once, so its guesses wait for answers that do not come while the
    // class's clock stands.
    for (int a = 1; a <= attackers; ++a)
        QVERIFY(room.failOnce(computer(a)));
    // The peers are kept to the end, since destroying one would close its connection and free a
    // place.
    std::vector<std::unique_ptr<FakePeer>> held;
    for (int a = 1; a <= attackers; ++a) {
        for (int i = 0; i < each; ++i) {
            auto peer = std::make_unique<FakePeer>();
            // A connection that fails is kept as well; it simply counts as closed later.
            if (peer->connectFrom(computer(a), QHostAddress(QHostAddress::LocalHost),
                                  Settings::instance()->tcpPort()))
                peer->sendText(joinText(QStringLiteral("h%1-%2").arg(a).arg(i), QStringLiteral("guess"),
                                        room.teacher.id()));
            held.push_back(std::move(peer));
            // The class accepts its connections as they come.
            QCoreApplication::processEvents();
        }
    }
    auto stillOpen = [&] {
        int count = 0;
        for (const auto &peer : held)
            count += peer->isConnected() ? 1 : 0;
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(room.teacher.gateKeeper().waitingConnections(), GateKeeper::MaximumWaiting,
                              20000);
    // The same number is checked from the far ends, so the connections over the cap are known to
    // be closed and not merely left out of the teacher's count.
    QTRY_COMPARE_WITH_TIMEOUT(stillOpen(), GateKeeper::MaximumWaiting, 20000);
    for (int a = 1; a <= attackers; ++a)
        QVERIFY(room.teacher.gateKeeper().waitingConnections(computer(a)) <=
                GateKeeper::MaximumWaitingPerAddress);

    // A student of another computer is let in at once.
    FakePeer *student = room.students.join(QStringLiteral("s1"), QStringLiteral("Sam"), Password,
                                           room.teacher.id(), computer(40));
    QVERIFY(student);
    QVERIFY(room.teacher.gateKeeper().students().contains(QStringLiteral("s1")));
    QVERIFY(room.teacher.gateKeeper().waitingConnections() <= GateKeeper::MaximumWaiting);
    // Each connection that still waits has its join in the queue, so a connection dropped for the
    // cap must not leave a join behind.
    QCOMPARE(room.teacher.waitingJoins(), room.teacher.gateKeeper().waitingConnections());
}

void TstClassroomFlood::closedConnectionsAreFreed_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("closed by the far end before it said anything") << "silent";
    QTest::newRow("closed by the far end while its join waits") << "waiting";
    QTest::newRow("refused by the teacher") << "refused";
}

void TstClassroomFlood::closedConnectionsAreFreed()
{
    QFETCH(QString, how);
    Classroom room;
    QVERIFY(room.students.join(QStringLiteral("s1"), QStringLiteral("Sam"), Password, room.teacher.id()));
    // The count is taken while the student is the only connection. The connections of the failed
    // guesses made below must be gone too before it can return to one.
    const int before = room.sockets();
    QCOMPARE(before, 1);
    const int computers = 4;
    const int each = 12;
    if (how == QLatin1String("waiting")) {
        for (int a = 1; a <= computers; ++a)
            QVERIFY(room.failOnce(computer(a)));
    }
    std::vector<std::unique_ptr<FakePeer>> peers;
    for (int a = 1; a <= computers; ++a) {
        for (int i = 0; i < each; ++i) {
            auto peer = std::make_unique<FakePeer>();
            QVERIFY(peer->connectFrom(computer(a), QHostAddress(QHostAddress::LocalHost),
                                      Settings::instance()->tcpPort()));
            if (how != QLatin1String("silent"))
                peer->sendText(joinText(QStringLiteral("c%1-%2").arg(a).arg(i), QStringLiteral("guess"),
                                        room.teacher.id()));
            // The peers outlive the loop, so that a connection ends in the way the row names and
            // not because its peer was destroyed.
            peers.push_back(std::move(peer));
            QCoreApplication::processEvents();
        }
    }
    if (how == QLatin1String("refused")) {
        // A peer counts as answered when it has received a text or has been closed, since a
        // refusal may be seen as either.
        auto answered = [&] {
            int count = 0;
            for (const auto &peer : peers)
                count += !peer->texts().isEmpty() || !peer->isConnected() ? 1 : 0;
            return count;
        };
        // Each computer's first guess is answered at once, the rest in the class's turns.
        QTRY_COMPARE_WITH_TIMEOUT(room.teacher.waitingJoins() + answered(), computers * each, 10000);
        // The clock moves exactly to the next due answer each time. It starts only when all 48
        // joins are known to be waiting or answered, so none arrives after the loop has ended.
        while (room.teacher.waitingJoins() > 0) {
            room.now += room.teacher.msUntilNextJoinAnswer();
            room.teacher.answerWaitingJoins();
        }
        for (const auto &peer : peers)
            QVERIFY(peer->waitForDisconnect());
    } else {
        // The teacher must have taken all 48 connections before they are closed, or the test could
        // pass on connections it never held. Silent ones have no join to count, so their sockets
        // are counted: 1 + 48 = 49.
        if (how == QLatin1String("waiting"))
            QTRY_COMPARE_WITH_TIMEOUT(room.teacher.waitingJoins(), computers * each, 10000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(room.sockets(), before + computers * each, 10000);
        for (const auto &peer : peers)
            peer->socket()->disconnectFromHost();
    }
    // The count returns to the student's own socket. It is retried because the closing and the
    // deletion take further turns of the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(room.sockets(), before, 20000);
    QCOMPARE(room.teacher.gateKeeper().clientKeys(), QStringList{QStringLiteral("s1")});
    QCOMPARE(room.teacher.waitingJoins(), 0);
}

CLASSROOM_NETWORK_TEST_MAIN(TstClassroomFlood)
#include "tst_classroomflood.moc"
