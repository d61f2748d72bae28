// Frames on real loopback sockets: exact bytes, reassembly from any split, and frames that
// must drop the connection.
#include "classroom/classroomblock.h"
#include "classroom/framereader.h"
#include "classroom/peernetworkclient.h"
#include "classroomnetwork.h"
#include "isolatedfolders.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>

namespace {
QByteArray fixture(const char *name)
{
    return readFile(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name));
}

// Builds the eight header bytes alone, both numbers big-endian: header(20) starts with 00 00 00
// 14, and the magic fills offsets 4 to 7. A row can thus announce a payload without having to send
// it.
QByteArray header(qint32 size, quint32 magic = 0xE5E82DBE)
{
    QByteArray bytes(8, '\0');
    qToBigEndian<qint32>(size, bytes.data());
    qToBigEndian<quint32>(magic, bytes.data() + 4);
    return bytes;
}

// A listening loopback server, the program's client on the accepted end and the fake peer on the other.
struct Connection
{
    // Members are destroyed in reverse order, so the server goes last. That matters because a
    // socket from nextPendingConnection() starts out as a child of the server and would be deleted
    // with it.
    QTcpServer server;
    PeerNetworkClient client;
    FakePeer peer;

    // Must succeed before a test uses the client. The server listens on a port picked by the
    // system, so runs do not clash, and a false return tells the test that one of the steps
    // failed.
    bool open()
    {
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        if (!peer.connectTo(QHostAddress::LocalHost, server.serverPort()))
            return false;
        // The peer can count as connected before the server has accepted it, as the system
        // completes the handshake on its own. Without this wait nextPendingConnection() could
        // return null.
        if (!server.waitForNewConnection(10000))
            return false;
        client.setSocket(server.nextPendingConnection());
        return client.socket() != nullptr;
    }
};

// The fuzz findings kept in the data folder as fuzz-<what>.bin, each with what reading it as the
// fuzz target does must give: the reader's last status, the blocks it completed and how many of
// them inflate.
struct Finding
{
    // Bare file name without the folder. It is the row name, and it must match the directory entry
    // exactly for everyKeptFindingHasARow() to find it.
    const char *file;
    FrameReader::Status status;
    int blocks;
    int inflated;
};
// The one list behind both the replay rows and the check of the data folder. While it is empty the
// replay skips itself, and a fuzz-* file in the folder fails everyKeptFindingHasARow().
const QVector<Finding> &findings()
{
    static const QVector<Finding> kept = {};
    return kept;
}
} // namespace

class TstClassroomFrames : public QObject
{
    Q_OBJECT

private slots:
    void blockAndFrameAreBytesExact();
    void writtenFrameIsBytesExact();
    void blocks_data();
    void blocks();
    void framesReassemble_data();
    void framesReassemble();
    void badFramesDropTheConnection_data();
    void badFramesDropTheConnection();
    void replaysFuzzFindings_data();
    void replaysFuzzFindings();
    void everyKeptFindingHasARow();
    void silentConnectionIsDropped();
    void firstBytesStopTheSilenceTimer();
    void writeWhileConnectingWritesNothing();
    void refusedConnectionReportsEmptyId();
};

// Compares with stored bytes, not with a round trip. The stored frame includes the compressed
// stream, so another compression level fails here even if the text would still inflate correctly.
void TstClassroomFrames::blockAndFrameAreBytesExact()
{
    const QByteArray join = fixture("join-message.xml");
    QCOMPARE(PeerNetworkClient::frame(ClassroomBlock::compress(join)), fixture("frame-join.bin"));
    QCOMPARE(PeerNetworkClient::frame(ClassroomBlock::compress(QByteArray())),
             fixture("frame-empty-text.bin"));
    // The empty text has an encoding of its own: a zero length and no stream after it.
    QCOMPARE(ClassroomBlock::compress(QByteArray()), QByteArray(4, '\0'));
}

void TstClassroomFrames::writtenFrameIsBytesExact()
{
    Connection connection;
    QVERIFY(connection.open());
    // writeTcp() takes the plain text, so this covers compressing, framing and sending in one
    // call. The comparison is retried because the bytes reach the peer through the event loop and
    // may come in parts.
    connection.client.writeTcp(fixture("join-message.xml"));
    QTRY_COMPARE_WITH_TIMEOUT(connection.peer.rawBytes(), fixture("frame-join.bin"), 10000);
}

void TstClassroomFrames::blocks_data()
{
    QTest::addColumn<QByteArray>("block");
    // The enum travels as an int, which needs no metatype declaration to be stored in a test
    // table.
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("text");
    using R = ClassroomBlock::Result;
    const QByteArray join = fixture("join-message.xml");
    QTest::newRow("a message") << ClassroomNetwork::blockOf(join) << int(R::Ok) << join;
    QTest::newRow("four zero bytes are the empty text") << QByteArray(4, '\0') << int(R::Ok) << QByteArray();
    // The explicit size is needed: built from the literal alone, the array would end at the first
    // zero byte and be empty.
    QTest::newRow("shorter than its length bytes")
        << QByteArray("\0\0", 2) << int(R::Damaged) << QByteArray();
    // The length prefix says 20, which is harmless, so the stream itself must cause the failure.
    // Two 'x' bytes read as 0x7878, which is not a multiple of 31 as a zlib header has to be.
    QTest::newRow("a stream that is no zlib")
        << (header(20).left(4) + QByteArray(30, 'x')) << int(R::Damaged) << QByteArray();
    // Keeps the four length bytes and the first 36 bytes of the stream, so the start is valid and
    // the end is missing.
    QTest::newRow("a stream cut short")
        << ClassroomNetwork::blockOf(join).left(40) << int(R::Damaged) << QByteArray();
    QTest::newRow("declares gigabytes")
        << fixture("block-declares-gigabytes.bin") << int(R::TooLarge) << QByteArray();
    QTest::newRow("inflates past its length")
        << fixture("block-inflates-past-its-length.bin") << int(R::TooLarge) << QByteArray();
}

void TstClassroomFrames::blocks()
{
    QFETCH(QByteArray, block);
    QFETCH(int, result);
    QFETCH(QByteArray, text);
    ClassroomBlock::Result got = ClassroomBlock::Result::Ok;
    // The failing rows return an empty text, just as the valid empty block does. The result is
    // what tells them apart, so both are compared.
    QCOMPARE(ClassroomBlock::uncompress(block, PeerNetworkClient::MaximumPayload, &got), text);
    QCOMPARE(int(got), result);
}

void TstClassroomFrames::framesReassemble_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<QByteArray>>("texts");

    const QByteArray first = fixture("join-message.xml");
    const QByteArray second = "<?xml version=\"1.0\"?>\n<Lumora peerId=\"a1b2c3\" action=\"undoAction\"/>\n";
    const QByteArray a = ClassroomNetwork::frameOf(first);
    const QByteArray b = ClassroomNetwork::frameOf(second);
    const QByteArray empty = ClassroomNetwork::frameOf(QByteArray());

    QTest::newRow("one frame") << QList<QByteArray>{a} << QList<QByteArray>{first};
    QTest::newRow("two frames in one read") << QList<QByteArray>{a + b} << QList<QByteArray>{first, second};
    // The first piece is the whole 8-byte header with 12 payload bytes, the second is payload
    // alone, and the third completes the frame.
    QTest::newRow("payload in three pieces")
        << QList<QByteArray>{a.left(20), a.mid(20, 50), a.mid(70)} << QList<QByteArray>{first};
    // The cuts fall after bytes 3 and 5, one inside the size and one inside the magic, so neither
    // number can be read from a single piece.
    QTest::newRow("header split across reads")
        << QList<QByteArray>{a.left(3), a.mid(3, 2), a.mid(5)} << QList<QByteArray>{first};
    // Six bytes of the second header arrive with the first frame. They must be kept after that
    // frame is delivered, or the second one cannot be completed.
    QTest::newRow("a frame and the start of the next")
        << QList<QByteArray>{a + b.left(6), b.mid(6)} << QList<QByteArray>{first, second};
    QTest::newRow("an empty frame is complete after its header")
        << QList<QByteArray>{empty, a} << QList<QByteArray>{QByteArray(), first};
}

void TstClassroomFrames::framesReassemble()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<QByteArray>, texts);
    Connection connection;
    QVERIFY(connection.open());
    QSignalSpy ready(&connection.client, &PeerNetworkClient::datagramReady);
    MessageCapture capture;
    int reads = 0;
    for (const QByteArray &piece : pieces) {
        connection.peer.sendRaw(piece);
        // Each piece arrives in a read of its own.
        ++reads;
        // TCP keeps no message borders, so pieces sent back to back could merge into one read and
        // the split would go untested. Waiting for the logged read holds the next piece back; "at
        // least" allows for a piece that is read in several parts.
        QTRY_VERIFY_WITH_TIMEOUT(capture.count(QStringLiteral("readTcp")) >= reads, 10000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), texts.size(), 10000);
    for (int i = 0; i < texts.size(); ++i) {
        // The signal carries the block still compressed, with the sender's address as its second
        // argument, so the test inflates it before comparing.
        const QByteArray block = ready.at(i).at(0).toByteArray();
        QCOMPARE(ClassroomBlock::uncompress(block, PeerNetworkClient::MaximumPayload), texts.at(i));
        QCOMPARE(ready.at(i).at(1).value<QHostAddress>(), QHostAddress(QHostAddress::LocalHost));
    }
    QVERIFY(connection.peer.isConnected());
}

void TstClassroomFrames::badFramesDropTheConnection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // An empty id stands for a peer that has not identified itself, for which the smaller
    // UnidentifiedPayload bound applies.
    QTest::addColumn<QString>("id");

    QTest::newRow("wrong magic, identified") << fixture("frame-wrong-magic.bin") << "a1b2c3";
    QTest::newRow("wrong magic, not identified") << fixture("frame-wrong-magic.bin") << "";
    QTest::newRow("negative length") << fixture("frame-negative-length.bin") << "a1b2c3";
    QTest::newRow("length past every bound") << fixture("frame-length-overflow.bin") << "a1b2c3";
    // Only the 8 header bytes are sent: the connection must go before any payload is awaited.
    QTest::newRow("a gigabyte frame, identified") << header(1 << 30) << "a1b2c3";
    // One byte past the bound, the smallest size that must be refused while the peer has no id.
    QTest::newRow("a large frame before identification")
        << header(PeerNetworkClient::UnidentifiedPayload + 1) << "";
    // The frame around this block is well formed, so the refusal has to come from the length the
    // block declares, and before datagramReady is emitted.
    QTest::newRow("a block that declares gigabytes")
        << PeerNetworkClient::frame(fixture("block-declares-gigabytes.bin")) << "a1b2c3";
}

void TstClassroomFrames::badFramesDropTheConnection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, id);
    Connection connection;
    QVERIFY(connection.open());
    connection.client.setId(id);
    const QString key =
        id.isEmpty() ? QStringLiteral("127.0.0.1:%1").arg(connection.peer.socket()->localPort()) : id;
    QCOMPARE(connection.client.key(), key);
    QSignalSpy errors(&connection.client, &PeerNetworkClient::peerSocketError);
    QSignalSpy ready(&connection.client, &PeerNetworkClient::datagramReady);
    QSignalSpy lost(&connection.client, &PeerNetworkClient::socketDisconnected);

    connection.peer.sendRaw(bytes);
    QVERIFY(connection.peer.waitForDisconnect());
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 10000);
    QCOMPARE(errors.first().first().toString(), key);
    // Exactly one loss may be reported, while the error check above accepts one or more. Both
    // signals must carry the key the client had before the drop.
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 10000);
    QCOMPARE(lost.first().first().toString(), key);
    QCOMPARE(ready.count(), 0);
}

void TstClassroomFrames::silentConnectionIsDropped()
{
    Connection connection;
    QVERIFY(connection.open());
    QSignalSpy errors(&connection.client, &PeerNetworkClient::peerSocketError);
    connection.client.startFirstDataTimer();
    QVERIFY(connection.client.isFirstDataTimerRunning());
    // Waits longer than the other tests do, since the silence interval has to run out before the
    // connection is dropped.
    QVERIFY(connection.peer.waitForDisconnect(20000));
    QCOMPARE(errors.count(), 1);
    QVERIFY(!connection.client.isFirstDataTimerRunning());
}

void TstClassroomFrames::firstBytesStopTheSilenceTimer()
{
    Connection connection;
    QVERIFY(connection.open());
    MessageCapture capture;
    connection.client.startFirstDataTimer();
    // One byte, not even a full header, must be enough to stop the timer: it waits for first data,
    // not for a complete frame.
    connection.peer.sendRaw(ClassroomNetwork::frameOf("x").left(1));
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("readTcp")), 10000);
    QVERIFY(!connection.client.isFirstDataTimerRunning());
    QVERIFY(connection.peer.isConnected());
}

void TstClassroomFrames::writeWhileConnectingWritesNothing()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    PeerNetworkClient client;
    MessageCapture capture;
    QTcpSocket *socket = client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    // Guards the premise of the test: had the connection already been made, the write below would
    // be allowed to send.
    QVERIFY(socket->state() != QAbstractSocket::ConnectedState);
    client.writeTcp("<Lumora/>");
    QVERIFY(capture.contains(QStringLiteral("Write TCP called but socket is not connected!")));
    // The text must not be queued either, or the socket would send it as soon as it connected.
    QCOMPARE(socket->bytesToWrite(), 0);
}

void TstClassroomFrames::refusedConnectionReportsEmptyId()
{
    quint16 port = 0;
    {
        // Borrows a free port from the system and gives it up at the end of the scope, so nothing
        // listens there when the client connects. The number is read while the probe still
        // listens, as a closed server reports port 0.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    PeerNetworkClient client;
    QSignalSpy errors(&client, &PeerNetworkClient::peerSocketError);
    client.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(errors.wait(10000));
    // No id was set and no connection came up, so the text is empty and not the address and port
    // that badFramesDropTheConnection() expects of a connected peer without an id.
    QCOMPARE(errors.first().first().toString(), QString());
}

void TstClassroomFrames::replaysFuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("inflated");
    for (const Finding &finding : findings())
        QTest::newRow(finding.file) << QString::fromLatin1(finding.file) << int(finding.status)
                                    << finding.blocks << finding.inflated;
    // QFETCH needs a row to read from, so an empty list still adds one. Its empty file name makes
    // the replay skip.
    if (findings().isEmpty())
        QTest::newRow("no findings kept") << QString() << 0 << 0 << 0;
}

void TstClassroomFrames::replaysFuzzFindings()
{
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(int, blocks);
    QFETCH(int, inflated);
    if (file.isEmpty())
        QSKIP("no fuzz findings kept in the data folder");
    // The first byte gives the size of the pieces the rest arrives in.
    const QByteArray input = readFile(QStringLiteral(TEST_DATA_DIR "/") + file);
    QVERIFY(!input.isEmpty());
    // Gives 1 to 64: a first byte of 200 makes pieces of 200 % 64 + 1 = 9 bytes. The cast matters
    // where char is signed, as 200 would be read as -56 and the loop below would step backwards.
    const int piece = 1 + quint8(input.at(0)) % 64;
    const QByteArray bytes = input.mid(1);
    FrameReader frames;
    QList<QByteArray> completed;
    FrameReader::Status last = FrameReader::Status::Ok;
    // Stops at the first status other than Ok, which is then the one compared, so later bytes are
    // not fed in. The same list goes into each call and holds the blocks from the whole input.
    for (int at = 0; at < bytes.size() && last == FrameReader::Status::Ok; at += piece)
        last = frames.take(bytes.mid(at, piece), PeerNetworkClient::MaximumPayload, completed);
    QCOMPARE(int(last), status);
    QCOMPARE(completed.size(), blocks);
    int ok = 0;
    for (const QByteArray &block : qAsConst(completed)) {
        ClassroomBlock::Result result = ClassroomBlock::Result::Ok;
        ClassroomBlock::uncompress(block, PeerNetworkClient::MaximumPayload, &result);
        // Adds 1 for a block that inflates and 0 otherwise. A finding may complete blocks that do
        // not inflate, hence the two separate counts.
        ok += result == ClassroomBlock::Result::Ok;
    }
    QCOMPARE(ok, inflated);
}

void TstClassroomFrames::everyKeptFindingHasARow()
{
    // Starts from the folder and not from the list, so a file dropped in without its expected
    // outcome is noticed.
    const QStringList kept =
        QDir(QStringLiteral(TEST_DATA_DIR)).entryList({QStringLiteral("fuzz-*")}, QDir::Files);
    for (const QString &name : kept) {
        const bool replayed = std::any_of(findings().cbegin(), findings().cend(),
                                          [&](const Finding &f) { return name == QLatin1String(f.file); });
        QVERIFY2(replayed, qPrintable(name + QStringLiteral(" is kept without the outcome it must give")));
    }
}

// Sockets and timers need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(TstClassroomFrames)
#include "tst_classroomframes.moc"
