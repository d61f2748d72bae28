// The receiving side against a sender of the test's own on loopback: whole files arrive under
// their own name, and cut, oversized, malformed, spoofed, trickled, silent and crowded senders
// leave nothing under a final name, nothing outside the save folder, and a server that goes on.
#include "app/settings/settings.h"
#include "exchange/connection/peerpolicy.h"
#include "exchange/connection/serverfileexchange.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/transfer/savename.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"
#include "exchange/wire/configconnection.h"
#include "exchangepeers.h"
#include "isolatedfolders.h"

#include <QCheckBox>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
// Builds the four-byte length that opens a frame, highest byte first: 131073 becomes 00 02 00 01.
// Having it apart from FileExchangeWire::frame() lets a test announce a length that does not match
// the bytes behind it.
QByteArray lengthField(quint32 length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(length, bytes.data());
    return bytes;
}

// A frame around a payload of the given type and compressed bytes.
QByteArray frameOf(qint32 payloadType, const QByteArray &compressed)
{
    // The payload is the type followed by the compressed bytes, and the length counts both.
    // Nothing here checks or compresses the bytes, so a caller can pass ones that
    // FileExchangeWire::body() would not make.
    const QByteArray payload = FileExchangeWire::data(payloadType, compressed);
    return lengthField(quint32(payload.size())) + payload;
}

// A silent peer is given up after this long while it lives.
struct ShortIdleTime
{
    // The timeout is static and shared by every handler in the process, so a test creates this
    // object before its sender connects. The destructor puts the default back even when a failed
    // QVERIFY returns from the test early.
    ShortIdleTime() { MessageHandlerFileExchange::setIdleTimeout(1500); }
    ~ShortIdleTime()
    {
        MessageHandlerFileExchange::setIdleTimeout(MessageHandlerFileExchange::DefaultIdleTimeoutMs);
    }
};

// A class as a student's program knows it: the teacher's computer, and one classmate's that the
// class lets in as well, each by its address and name.
class ClassOfThree : public PeerPolicy
{
public:
    static QHostAddress teacher() { return QHostAddress(QStringLiteral("127.0.3.1")); }
    static QHostAddress classmate() { return QHostAddress(QStringLiteral("127.0.3.2")); }
    // The decision rests on the address alone; what a sender says about itself never reaches this
    // class.
    bool admits(const QHostAddress &address) const override
    {
        return address.isEqual(teacher()) || address.isEqual(classmate());
    }
    bool isTeacher(const QHostAddress &address) const override { return address.isEqual(teacher()); }
    QString nameOf(const QHostAddress &address) const override
    {
        // An address outside the class gets a null name, in step with admits() returning false for
        // it.
        return address.isEqual(teacher())     ? QStringLiteral("Tess")
               : address.isEqual(classmate()) ? QStringLiteral("Cleo")
                                              : QString();
    }
};

// Each offer waits for the user this long while it lives.
struct ShortOfferTime
{
    // Four seconds is long enough for several offers to wait side by side and short enough for a
    // test to see them run out. Like the idle time, the value is static, so the destructor has to
    // restore it for the tests that follow.
    ShortOfferTime() { MessageHandlerFileExchange::setOfferTimeout(4000); }
    ~ShortOfferTime()
    {
        MessageHandlerFileExchange::setOfferTimeout(MessageHandlerFileExchange::DefaultOfferTimeoutMs);
    }
};

// Returns the content of a REQ_ConfigConnection message, without type or frame. An
// acceptanceRequired of 0 is the sender's claim that its file needs no consent; tests pass it to
// show whether the receiver believes it.
QByteArray introduction(const QString &name, qint32 acceptanceRequired)
{
    ConfigConnection request;
    request.senderName = name;
    request.acceptanceRequired = acceptanceRequired;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    FileExchangeWire::prepare(out);
    writeConfigConnection(out, request);
    return bytes;
}

// Makes a valid zlib stream with a false size. qCompress() puts the uncompressed length in the
// first four bytes, highest byte first, and only those are overwritten, so the stream itself would
// still inflate to the small body.
QByteArray compressedClaiming(quint32 size, const QByteArray &body)
{
    QByteArray compressed = qCompress(body);
    qToBigEndian<quint32>(size, compressed.data());
    return compressed;
}
} // namespace

// Each test, and each row of a test with data, gets its own ReceivingSide from init() and loses it
// in cleanup(). The receiver lives in the test's thread and moves only while the event loop runs,
// which is why results are awaited with QTRY macros, signal spies or the peer's waiting calls
// instead of being read at once.
class TstExchangeReceive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // that one adds, so the two names have to change together.
    void wholeFilesArrive_data();
    void wholeFilesArrive();
    void compressibleFilesArrive_data();
    void compressibleFilesArrive();
    void sameNameIsNumbered();
    void malformedFramesClose_data();
    void malformedFramesClose();
    void otherPayloadTypeIsDropped();
    void cutTransfersLeaveNothing_data();
    void cutTransfersLeaveNothing();
    void peerNamesStayInTheFolder_data();
    void peerNamesStayInTheFolder();
    void tooLargeFileIsRefused();
    void silentSenderIsGivenUp();
    void trickledFrameArrives();
    void manySendersAtOnce();
    void spoofedTeacherStillAsksTheUser();
    void senderIsNamedByTheClass_data();
    void senderIsNamedByTheClass();
    void offersFromOutsideTheClassAreRefused();
    void floodOfOffersIsBounded();
    void keptInputsLeaveTheReceiverServing_data();
    void keptInputsLeaveTheReceiverServing();

private:
    // Stands outside the private slots so that Qt Test does not run it as a test. A check that
    // fails in here marks the running test as failed but returns only from this helper, and the
    // caller continues.
    void teacherSends(ExchangePeer &teacher, const QByteArray &content);

    // Owns the receiver with its server, window and save folder. It is null between cleanup() and
    // the next init().
    std::unique_ptr<ReceivingSide> m_side;
    // History length before the test acts. Tests compare with this count and not with zero, so
    // entries already in the list do no harm.
    int m_historyAtStart = 0;
};

void TstExchangeReceive::initTestCase()
{
    initProgramSettings();
}

void TstExchangeReceive::init()
{
    // A new side for every row means no file, queue row or connection from an earlier row can
    // satisfy a later check.
    m_side = std::make_unique<ReceivingSide>();
    QVERIFY(m_side->isReady());
    // Read once the side is ready and before any sender connects, otherwise the test's own
    // transfer could slip into the baseline.
    m_historyAtStart = m_side->window()->historyList()->count();
    // Settings is one shared object and tooLargeFileIsRefused() leaves its own limit behind, so
    // the value is set again each time. With 0 even the 3 MiB file of wholeFilesArrive() is taken.
    Settings::instance()->setMaxFileSize(0);
}

void TstExchangeReceive::cleanup()
{
    // The rows of ended transfers leave the queue from the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->receiveQueue()->topLevelItemCount(), 0, 10000);
    // Destroyed only after the queue has emptied, so transfers that are still ending do so while
    // their window exists.
    m_side.reset();
}

void TstExchangeReceive::wholeFilesArrive_data()
{
    // The sizes sit on both sides of the borders where splitting can go wrong. A chunk is 65536
    // bytes: 65535 and 65536 fit in one, while 65537 needs a second chunk for a single byte.
    QTest::addColumn<int>("size");
    QTest::newRow("an empty file") << 0;
    QTest::newRow("one byte") << 1;
    QTest::newRow("one byte short of a chunk") << 65535;
    QTest::newRow("exactly one chunk") << 65536;
    QTest::newRow("one byte over a chunk") << 65537;
    QTest::newRow("one byte short of thirty kilobytes") << 30719;
    QTest::newRow("thirty kilobytes") << 30720;
    QTest::newRow("one byte over thirty kilobytes") << 30721;
    // 3145745 bytes are 48 full chunks and a last one of 17 bytes.
    QTest::newRow("more than one write block") << 3 * 1048576 + 17;
}

void TstExchangeReceive::wholeFilesArrive()
{
    QFETCH(int, size);
    // The seed follows from the size, so rows differ from each other while a failing row gets the
    // same bytes on the next run.
    const QByteArray content = randomBytes(size, quint32(size) + 1);
    ExchangePeer sender;
    QVERIFY(sender.connectTo(m_side->port()));
    // The spy has to exist before the file is sent, because the event loop also runs during
    // sendFile() and the signal may come then.
    QSignalSpy received(m_side->window(), &FileExchangeWidget::fileReceivedFromPeer);
    QVERIFY(sender.sendFile(QStringLiteral("/home/sam/work.bin"), content));
    // wait() sees only signals that arrive after it starts. The count covers the one that came
    // while sendFile() was still running.
    QVERIFY(received.wait(10000) || received.count() == 1);
    const QString saved = m_side->saveFolder() + QStringLiteral("/work.bin");
    // The sender gave a full path and only its last part is kept. Comparing the whole list also
    // fails on any additional file in the folder.
    QCOMPARE(m_side->savedFiles(), QStringList{QStringLiteral("work.bin")});
    QCOMPARE(sha256(readFile(saved)), sha256(content));
    QCOMPARE(QFileInfo(saved).size(), qint64(size));
    // The history row is awaited separately, as it need not be there yet when the signal is
    // emitted.
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->historyList()->count(), m_historyAtStart + 1, 5000);
    QVERIFY(m_side->filesOutside().isEmpty());
}

void TstExchangeReceive::compressibleFilesArrive_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("a mebibyte of zeros") << QByteArray(1048576, '\0');
    // The sentence is 48 bytes long, so 21400 copies make 1027200 bytes: 15 full chunks and one of
    // 44160.
    QTest::newRow("a mebibyte of repeated text")
        << QByteArray("Homework for Monday: page 12, exercises 1 to 4. ").repeated(21400);
    QTest::newRow("a blank white A4 picture") << blankPicture();
    // The counterpart to the rows above: random bytes hardly shrink, so these frames stay about as
    // large as their chunks, and the last chunk holds 3 bytes.
    QTest::newRow("random bytes") << randomBytes(1048576 + 3, 77);
}

// From a sender that compresses as the protocol's description says, at zlib's default level,
// where a chunk of zeros becomes a frame of a few dozen bytes.
void TstExchangeReceive::compressibleFilesArrive()
{
    QFETCH(QByteArray, content);
    ExchangePeer sender;
    // Set before anything is sent, so that all frames of this connection are compressed at that
    // level.
    sender.useDefaultLevel(true);
    QVERIFY(sender.connectTo(m_side->port()));
    QSignalSpy received(m_side->window(), &FileExchangeWidget::fileReceivedFromPeer);
    // sendFile() returning true shows that the receiver kept asking until the end; the checks
    // below show that it also kept the right bytes.
    QVERIFY2(sender.sendFile(QStringLiteral("page.bmp"), content), "the receiver broke off the transfer");
    QVERIFY(received.wait(10000) || received.count() == 1);
    QCOMPARE(m_side->finishedFiles(), QStringList{QStringLiteral("page.bmp")});
    QCOMPARE(sha256(readFile(m_side->saveFolder() + QStringLiteral("/page.bmp"))), sha256(content));
}

void TstExchangeReceive::sameNameIsNumbered()
{
    // Stands for a file the user already has. It must survive both transfers unchanged.
    QVERIFY(writeFile(m_side->saveFolder() + QStringLiteral("/sheet.tar.gz"), "mine"));
    // Round 0 finds sheet.tar.gz taken and is saved as sheet_0.tar.gz; round 1 finds both taken
    // and becomes sheet_1.tar.gz. The number goes before the first dot, so the double ending stays
    // whole.
    for (int round = 0; round < 2; ++round) {
        ExchangePeer sender;
        QVERIFY(sender.connectTo(m_side->port()));
        QSignalSpy received(m_side->window(), &FileExchangeWidget::fileReceivedFromPeer);
        // The content is the round's number, which lets the last check tell the two received files
        // apart.
        QVERIFY(sender.sendFile(QStringLiteral("sheet.tar.gz"), QByteArray::number(round)));
        QVERIFY(received.wait(10000) || received.count() == 1);
    }
    QCOMPARE(m_side->savedFiles(),
             (QStringList{QStringLiteral("sheet.tar.gz"), QStringLiteral("sheet_0.tar.gz"),
                          QStringLiteral("sheet_1.tar.gz")}));
    // Reading the contents proves what the list of names cannot: the first file was not
    // overwritten, and the second transfer went to the second number.
    QCOMPARE(readFile(m_side->saveFolder() + QStringLiteral("/sheet.tar.gz")), QByteArray("mine"));
    QCOMPARE(readFile(m_side->saveFolder() + QStringLiteral("/sheet_1.tar.gz")), QByteArray("1"));
}

void TstExchangeReceive::malformedFramesClose_data()
{
    QTest::addColumn<QByteArray>("frame");
    // A correct message used as raw material below, so that each of those rows breaks one thing
    // and is refused for that alone.
    const QByteArray getData = FileExchangeWire::body(Message(REQ_GetData, QByteArray()));
    QTest::newRow("a frame of length zero") << lengthField(0);
    // The cap is 131072 bytes. Only 64 follow the length, so the receiver has to close on the
    // length itself; one that waited for the rest of the frame would run into the test's timeout.
    QTest::newRow("a frame one byte over the cap") << lengthField(131073) + QByteArray(64, 'x');
    // All bits set: read as a signed 32-bit number this length would be -1 and would pass a check
    // for the upper bound alone.
    QTest::newRow("a frame claiming four gigabytes") << lengthField(0xffffffff);
    // The first four bytes claim 16 bytes of output, a believable size, so it is the inflating
    // that has to fail and not a size check.
    QTest::newRow("a body that is no zlib stream")
        << frameOf(1, lengthField(16) + QByteArray("not zlib at all!"));
    // 130 << 20 is 136314880 bytes, while the stream really holds one small message. The claim has
    // to be refused whatever the stream contains.
    QTest::newRow("a body claiming to inflate to 130 MB")
        << frameOf(1, compressedClaiming(130u << 20, getData));
    // This one inflates without error and starts with a complete message; the four bytes left over
    // are what makes it malformed.
    QTest::newRow("a body with bytes after its data") << frameOf(1, qCompress(getData + QByteArray("tail")));
    // The added byte is counted in the length field, so the frame is complete and the fault shows
    // only once the payload's two parts have been read.
    QTest::newRow("a payload with bytes after its body") << [&] {
        const QByteArray payload = FileExchangeWire::data(qint32(1), qCompress(getData)) + "x";
        return lengthField(quint32(payload.size())) + payload;
    }();
    // From here on most rows use the ordinary encoder: framing and compression are right and the
    // message type alone is unacceptable.
    QTest::newRow("message type zero")
        << FileExchangeWire::frame(FileExchangeWire::body(Message(0, QByteArray())));
    QTest::newRow("the reserved resume type")
        << FileExchangeWire::frame(FileExchangeWire::body(Message(13, QByteArray())));
    QTest::newRow("type fourteen") << FileExchangeWire::frame(
        FileExchangeWire::body(Message(14, QByteArray())));
    QTest::newRow("a negative type") << FileExchangeWire::frame(
        FileExchangeWire::body(Message(-1, QByteArray())));
    // After inflating there is nothing left from which a message type could be read.
    QTest::newRow("an empty body") << frameOf(1, qCompress(QByteArray()));
}

void TstExchangeReceive::malformedFramesClose()
{
    // Each frame is tried twice, first as the very first thing on a connection and then in the
    // middle of a transfer, since the receiver is in a different state each time.
    QFETCH(QByteArray, frame);
    {
        ExchangePeer sender;
        QVERIFY(sender.connectTo(m_side->port()));
        sender.sendRaw(frame);
        QVERIFY2(sender.waitClosed(10000), "the receiver closes the connection");
    }
    {
        // After the introduction and the file's announcement too.
        ExchangePeer sender;
        QVERIFY(sender.connectTo(m_side->port()));
        QVERIFY(sender.introduce());
        sender.send(Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("a.txt"), qint64(10))));
        // The request for data proves that the transfer has begun before the bad frame is sent.
        QCOMPARE(sender.next().type, qint32(REQ_GetData));
        sender.sendRaw(frame);
        QVERIFY(sender.waitClosed(10000));
    }
    // Tried repeatedly, because the receiver may clear away the begun file a little after the
    // sender sees the connection close.
    QTRY_VERIFY_WITH_TIMEOUT(m_side->savedFiles().isEmpty(), 5000);
    // A complete transfer on a new connection shows that the bad frames cost only the connections
    // they came on.
    ExchangePeer after;
    QVERIFY(after.connectTo(m_side->port()));
    QVERIFY2(after.sendFile(QStringLiteral("after.txt"), "still works"), "the server goes on");
    QTRY_COMPARE_WITH_TIMEOUT(m_side->savedFiles(), QStringList{QStringLiteral("after.txt")}, 10000);
}

void TstExchangeReceive::otherPayloadTypeIsDropped()
{
    ExchangePeer sender;
    QVERIFY(sender.connectTo(m_side->port()));
    // The message is valid and would be acted on in a frame of payload type 1. Sent as types 2 and
    // 0 it must be skipped without closing the connection.
    const QByteArray body = FileExchangeWire::body(Message(REQ_GetData, QByteArray()));
    sender.sendRaw(FileExchangeWire::frame(body, 2));
    sender.sendRaw(FileExchangeWire::frame(body, 0));
    // A frame exactly at the cap is taken too.
    QByteArray padding = FileExchangeWire::data(qint32(7), QByteArray(131072 - 8, 'p'));
    // The type and the length of the bytes take 4 bytes each, and 8 + 131064 gives exactly 131072.
    // The row one byte above this in malformedFramesClose_data() is refused, so the two together
    // fix the border.
    sender.sendRaw(lengthField(131072) + padding);
    QVERIFY2(sender.introduce(), "the connection stays open and the next frame is read");
}

void TstExchangeReceive::cutTransfersLeaveNothing_data()
{
    // The text selects the branch in cutTransfersLeaveNothing(). A text that matches no branch
    // would quietly turn into a sender that just goes out of scope, so both places must agree.
    QTest::addColumn<QString>("how");
    QTest::newRow("the sender goes away halfway") << "disconnect";
    QTest::newRow("the sender says it is done halfway") << "early end";
    QTest::newRow("the sender sends more than it announced") << "overrun";
    QTest::newRow("the sender announces a second file") << "second file";
    QTest::newRow("the sender announces a negative size") << "negative";
    QTest::newRow("the sender sends an empty chunk forever") << "empty chunk";
}

void TstExchangeReceive::cutTransfersLeaveNothing()
{
    QFETCH(QString, how);
    // Shortens the wait for a sender that makes no progress to 1.5 seconds, well inside the 10
    // seconds the checks below allow.
    const ShortIdleTime idle;
    // 200000 bytes are three full chunks and 3392 bytes, so a sender stopped after one chunk is
    // clearly in the middle.
    const QByteArray content = randomBytes(200000, 3);
    QSignalSpy received(m_side->window(), &FileExchangeWidget::fileReceivedFromPeer);
    {
        ExchangePeer sender;
        QVERIFY(sender.connectTo(m_side->port()));
        QVERIFY(sender.introduce());
        const qint64 announced = how == QLatin1String("negative") ? -5 : content.size();
        sender.send(Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("cut.bin"), announced)));
        if (how == QLatin1String("negative")) {
            const Message answer = sender.next(5000);
            // Any answer, or none, will do as long as the receiver does not ask for data. The row
            // ends here because no transfer began, so the checks for an ended one do not apply.
            QVERIFY(answer.type != REQ_GetData);
            QVERIFY(m_side->savedFiles().isEmpty());
            return;
        }
        QCOMPARE(sender.next().type, qint32(REQ_GetData));
        sender.send(Message(REC_GetData, content.left(65536)));
        // This second request confirms that the first chunk was taken, so each branch below
        // interrupts a transfer that already has 65536 bytes.
        QCOMPARE(sender.next().type, qint32(REQ_GetData));
        if (how == QLatin1String("disconnect")) {
            sender.socket().abort();
        } else if (how == QLatin1String("early end")) {
            sender.send(Message(REC_SendCompleted, QByteArray()));
        } else if (how == QLatin1String("overrun")) {
            // Two chunks make 131072 bytes. The next message adds the remaining 68928 and 60000
            // more, 260000 against the announced 200000. Its 128928 bytes stay below the frame
            // cap, so it is the total that is wrong and not the frame.
            sender.send(Message(REC_GetData, content.mid(65536, 65536)));
            sender.next();
            sender.send(Message(REC_GetData, content.mid(131072) + QByteArray(60000, 'x')));
            QVERIFY(sender.waitClosed(10000));
        } else if (how == QLatin1String("second file")) {
            sender.send(
                Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("other.bin"), qint64(5))));
            QVERIFY(sender.waitClosed(10000));
        } else if (how == QLatin1String("empty chunk")) {
            // A well-formed message that brings the transfer no further. Nothing follows it, and
            // the connection must still end.
            sender.send(Message(REC_GetData, QByteArray()));
            QVERIFY2(sender.waitClosed(10000), "a sender that sends nothing is given up");
        }
        // The signal comes once for a failed transfer too: it marks the end of a transfer, not its
        // success. Success has to be read from the folder and the history.
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_side->savedFiles().isEmpty(), 5000);
    // A broken transfer adds no history entry, unlike the completed ones in wholeFilesArrive().
    QCOMPARE(m_side->window()->historyList()->count(), m_historyAtStart);
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->receiveQueue()->topLevelItemCount(), 0, 5000);
}

void TstExchangeReceive::peerNamesStayInTheFolder_data()
{
    QTest::addColumn<QString>("peerPath");
    QTest::addColumn<QString>("saved");
    QTest::newRow("a climb out of the folder") << "../../escape.txt"
                                               << "escape.txt";
    // On Linux a backslash is an ordinary character in a file name, so the receiver has to treat
    // it as a separator on its own account to arrive at escape.txt.
    QTest::newRow("a climb with backslashes") << "..\\..\\escape.txt"
                                              << "escape.txt";
    QTest::newRow("an absolute path") << "/etc/cron.d/job"
                                      << "job";
    // Here the last part of the path is itself the parent folder, which leaves no usable name, and
    // the fallback is taken.
    QTest::newRow("the parent folder itself") << ".." << SaveName::fallbackName();
    // The line break is dropped and not replaced, so the two halves of the name join.
    QTest::newRow("a name with a line break") << "evil\nname.txt"
                                              << "evilname.txt";
}

void TstExchangeReceive::peerNamesStayInTheFolder()
{
    QFETCH(QString, peerPath);
    QFETCH(QString, saved);
    ExchangePeer sender;
    QVERIFY(sender.connectTo(m_side->port()));
    QVERIFY(sender.sendFile(peerPath, "payload"));
    QTRY_COMPARE_WITH_TIMEOUT(m_side->savedFiles(), QStringList{saved}, 10000);
    QCOMPARE(readFile(m_side->saveFolder() + QLatin1Char('/') + saved), QByteArray("payload"));
    // The right file in the folder does not rule out a second one elsewhere, so the surroundings
    // are checked as well.
    QVERIFY(m_side->filesOutside().isEmpty());
}

void TstExchangeReceive::tooLargeFileIsRefused()
{
    Settings::instance()->setMaxFileSize(1000);
    ExchangePeer sender;
    QVERIFY(sender.connectTo(m_side->port()));
    QVERIFY(sender.introduce());
    // One byte over the limit of 1000. The size is judged from the announcement, so the refusal
    // comes before any content is sent.
    sender.send(Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("big.bin"), qint64(1001))));
    const Message answer = sender.next(5000);
    QCOMPARE(answer.type, qint32(REC_ErrorMessage));
    QVERIFY(m_side->savedFiles().isEmpty());
    // A limit beyond 2 GiB holds in full.
    Settings::instance()->setMaxFileSize(qint64(3) << 30);
    // 3 << 30 is 3221225472. Squeezed into a signed 32-bit number it would become -1073741824, and
    // even the 5-byte file announced below would be over the limit.
    ExchangePeer next;
    QVERIFY(next.connectTo(m_side->port()));
    QVERIFY(next.introduce());
    next.send(Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("fits.bin"), qint64(5))));
    QCOMPARE(next.next().type, qint32(REQ_GetData));
}

void TstExchangeReceive::silentSenderIsGivenUp()
{
    const ShortIdleTime idle;
    QSignalSpy received(m_side->window(), &FileExchangeWidget::fileReceivedFromPeer);
    ExchangePeer sender;
    QVERIFY(sender.connectTo(m_side->port()));
    QVERIFY(sender.introduce());
    sender.send(Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("quiet.bin"), qint64(1000))));
    QCOMPARE(sender.next().type, qint32(REQ_GetData));
    // 100 of the 1000 announced bytes: the sender has done everything right so far and falls
    // silent while the receiver waits for more.
    sender.send(Message(REC_GetData, QByteArray(100, 'q')));
    QCOMPARE(sender.next().type, qint32(REQ_GetData));
    QVERIFY2(sender.waitClosed(20000), "the receiver gives up a sender that stopped");
    // The window reports the end of this failed transfer once as well; the empty folder then shows
    // that the 100 bytes were not kept.
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);
    QVERIFY(m_side->savedFiles().isEmpty());
}

void TstExchangeReceive::trickledFrameArrives()
{
    ExchangePeer sender;
    QVERIFY(sender.connectTo(m_side->port()));
    ConfigConnection request;
    request.senderName = QStringLiteral("Slow");
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    FileExchangeWire::prepare(out);
    writeConfigConnection(out, request);
    const QByteArray frame =
        FileExchangeWire::frame(FileExchangeWire::body(Message(REQ_ConfigConnection, bytes)));
    // Every byte goes out in a write of its own, so even the four-byte length arrives in parts.
    // Without the pause between them the bytes could gather and be read together, and nothing
    // would be tested.
    for (char c : frame) {
        sender.sendRaw(QByteArray(1, c));
        QTest::qWait(1);
    }
    QCOMPARE(sender.next().type, qint32(REC_ConfigConnection));
    // Two frames in one write are both read.
    const QByteArray info = FileExchangeWire::frame(FileExchangeWire::body(
        Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("t.txt"), qint64(2)))));
    const QByteArray data =
        FileExchangeWire::frame(FileExchangeWire::body(Message(REC_GetData, QByteArray("ok"))));
    // The chunk is sent without waiting for the request that the announcement brings. Both
    // messages are still answered in turn, hence two requests: one for the announcement and one
    // for the chunk.
    sender.sendRaw(info + data);
    QCOMPARE(sender.next().type, qint32(REQ_GetData));
    QCOMPARE(sender.next().type, qint32(REQ_GetData));
    sender.send(Message(REC_SendCompleted, QByteArray()));
    QTRY_COMPARE_WITH_TIMEOUT(m_side->savedFiles(), QStringList{QStringLiteral("t.txt")}, 10000);
}

void TstExchangeReceive::manySendersAtOnce()
{
    constexpr int Senders = 24;
    // Held by pointer so that the peers keep their place in memory while the vector grows.
    std::vector<std::unique_ptr<ExchangePeer>> senders;
    for (int i = 0; i < Senders; ++i) {
        senders.push_back(std::make_unique<ExchangePeer>());
        // Each from a computer of its own: one computer holds only a few connections.
        QVERIFY(senders.back()->connectTo(m_side->port(), QHostAddress::LocalHost,
                                          QHostAddress(QStringLiteral("127.0.2.%1").arg(i + 1))));
        QVERIFY(senders.back()->introduce(QStringLiteral("S%1").arg(i)));
        senders.back()->send(
            Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("n%1.bin").arg(i), qint64(70000))));
    }
    // Replies are collected in a separate loop after all offers are out, so that all 24 transfers
    // are open at the same time.
    for (int i = 0; i < Senders; ++i)
        QCOMPARE(senders[i]->next().type, qint32(REQ_GetData));
    // Interleaved: every sender's first chunk, then every sender's second.
    for (int part = 0; part < 2; ++part) {
        // The sender's index is the seed, so the bytes need not be stored: the check at the end
        // makes them again. Of 70000 bytes the first part takes 65536 and the second the remaining
        // 4464.
        for (int i = 0; i < Senders; ++i) {
            const QByteArray content = randomBytes(70000, quint32(i));
            senders[i]->send(Message(REC_GetData, content.mid(part * 65536, 65536)));
        }
        for (int i = 0; i < Senders; ++i)
            QCOMPARE(senders[i]->next().type, qint32(REQ_GetData));
    }
    for (int i = 0; i < Senders; ++i)
        senders[i]->send(Message(REC_SendCompleted, QByteArray()));
    // The count of finished files is awaited first; the next check then makes sure nothing else is
    // in the folder.
    QTRY_COMPARE_WITH_TIMEOUT(m_side->finishedFiles().size(), Senders, 20000);
    QCOMPARE(m_side->savedFiles().size(), Senders);
    for (int i = 0; i < Senders; ++i) {
        const QByteArray saved = readFile(m_side->saveFolder() + QStringLiteral("/n%1.bin").arg(i));
        // Compares each file with its own sender's bytes, which would reveal chunks that ended up
        // in another transfer's file.
        QCOMPARE(sha256(saved), sha256(randomBytes(70000, quint32(i))));
    }
}

void TstExchangeReceive::spoofedTeacherStillAsksTheUser()
{
    // The user's own choice to be asked. The test shows that it outweighs what the sender says
    // about acceptance.
    m_side->window()->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation"))->setChecked(true);
    ExchangePeer sender;
    QVERIFY(sender.connectTo(m_side->port()));
    // "I am the teacher": acceptance not required.
    ConfigConnection request;
    request.senderName = QStringLiteral("Not the teacher");
    request.acceptanceRequired = 0;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    FileExchangeWire::prepare(out);
    writeConfigConnection(out, request);
    sender.send(Message(REQ_ConfigConnection, bytes));
    QCOMPARE(sender.next().type, qint32(REC_ConfigConnection));
    sender.send(Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("push.sh"), qint64(3))));
    const Message answer = sender.next();
    // An accepted file would be answered with REQ_GetData. This message instead means that the
    // offer waits for the user, which the single row in the queue confirms.
    QCOMPARE(answer.type, qint32(REC_Message));
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->receiveQueue()->topLevelItemCount(), 1, 5000);
    // Invalid is what next() gives when no message came in time: the receiver asks for no data
    // while the user has not answered.
    QCOMPARE(sender.next(300).type, qint32(Invalid));
    sender.socket().abort();
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->receiveQueue()->topLevelItemCount(), 0, 10000);
    QVERIFY(m_side->savedFiles().isEmpty());
}

// The teacher's file goes through while others press theirs on the student: it carries the
// class's name for the teacher whatever the sender calls itself.
void TstExchangeReceive::teacherSends(ExchangePeer &teacher, const QByteArray &content)
{
    // The address it connects from is what makes this peer the teacher; the name it gives is
    // deliberately a different one.
    QVERIFY(teacher.connectTo(m_side->port(), QHostAddress::LocalHost, ClassOfThree::teacher()));
    teacher.send(Message(REQ_ConfigConnection, introduction(QStringLiteral("Anyone"), 0)));
    QCOMPARE(teacher.next().type, qint32(REC_ConfigConnection));
    teacher.send(Message(REC_FileInfo,
                         FileExchangeWire::data(QStringLiteral("worksheet.pdf"), qint64(content.size()))));
    // The request comes at once even when the box that asks for confirmation is ticked, as it is
    // in floodOfOffersIsBounded().
    QCOMPARE(teacher.next().type, qint32(REQ_GetData));
    QTreeWidget *queue = m_side->window()->receiveQueue();
    // The macro evaluates this lambda again and again until it returns true. It searches by file
    // name because other senders' rows may stand in the queue before this one.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int i = 0; i < queue->topLevelItemCount(); ++i) {
                if (queue->topLevelItem(i)
                        ->text(QueueRow::FileColumn)
                        .endsWith(QStringLiteral("worksheet.pdf")))
                    return queue->topLevelItem(i)->text(QueueRow::PeerColumn) == QStringLiteral("Tess");
            }
            return false;
        }(),
        5000);
    // One chunk for each request, and the last chunk is followed by a request too. 300000 bytes
    // take five rounds: four full chunks and one of 37856.
    for (int at = 0; at < content.size(); at += FileExchangeWire::ChunkSize) {
        teacher.send(Message(REC_GetData, content.mid(at, FileExchangeWire::ChunkSize)));
        QCOMPARE(teacher.next().type, qint32(REQ_GetData));
    }
    teacher.send(Message(REC_SendCompleted, QByteArray()));
    QTRY_VERIFY_WITH_TIMEOUT(m_side->finishedFiles().contains(QStringLiteral("worksheet.pdf")), 10000);
    QCOMPARE(sha256(readFile(m_side->saveFolder() + QStringLiteral("/worksheet.pdf"))), sha256(content));
}

// The sender's row carries the class's name for the computer, whatever the sender calls itself or
// when it says no name at all; without a class the given name is all there is.
void TstExchangeReceive::senderIsNamedByTheClass_data()
{
    // The given column is what the sender says, the shown column what the row must display. The
    // first two rows expect the same name for different claims, because both come from the same
    // address.
    QTest::addColumn<bool>("inClass");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a classmate who gives no name") << true << ""
                                                   << "Cleo";
    QTest::newRow("a classmate who calls itself the teacher") << true << "Tess"
                                                              << "Cleo";
    QTest::newRow("without a class, the name given") << false << "Sam"
                                                     << "Sam";
}

void TstExchangeReceive::senderIsNamedByTheClass()
{
    QFETCH(bool, inClass);
    QFETCH(QString, given);
    QFETCH(QString, shown);
    // Declared before the guard below. Locals are destroyed in reverse order, so the server lets
    // go of the policy before the policy itself is gone, also when a check returns early.
    ClassOfThree policy;
    if (inClass)
        m_side->server()->setPolicy(&policy);
    const auto noClass = qScopeGuard([this] { m_side->server()->setPolicy(nullptr); });
    ExchangePeer sender;
    QVERIFY(sender.connectTo(m_side->port(), QHostAddress::LocalHost, ClassOfThree::classmate()));
    sender.send(Message(REQ_ConfigConnection, introduction(given, 1)));
    QCOMPARE(sender.next().type, qint32(REC_ConfigConnection));
    sender.send(Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("essay.odt"), qint64(5))));
    QCOMPARE(sender.next().type, qint32(REQ_GetData));
    QTreeWidget *queue = m_side->window()->receiveQueue();
    // The name is read while the transfer is still open, since the row leaves the queue once it
    // has ended.
    QTRY_COMPARE_WITH_TIMEOUT(queue->topLevelItemCount(), 1, 5000);
    QCOMPARE(queue->topLevelItem(0)->text(QueueRow::PeerColumn), shown);
    sender.send(Message(REC_GetData, QByteArray("essay")));
    QCOMPARE(sender.next().type, qint32(REQ_GetData));
    sender.send(Message(REC_SendCompleted, QByteArray()));
    QTRY_COMPARE_WITH_TIMEOUT(m_side->finishedFiles(), QStringList{QStringLiteral("essay.odt")}, 10000);
}

// Any computer on the network may offer a file and call itself the teacher: only the class's
// own computers get an answer, told apart by the address of their connection.
void TstExchangeReceive::offersFromOutsideTheClassAreRefused()
{
    ClassOfThree policy;
    m_side->server()->setPolicy(&policy);
    // With confirmation switched off no question to the user could hold these offers back, so a
    // refusal has to come from the policy.
    m_side->window()->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation"))->setChecked(false);
    constexpr int Offers = 200;
    std::vector<std::unique_ptr<ExchangePeer>> strangers;
    for (int i = 0; i < Offers; ++i) {
        strangers.push_back(std::make_unique<ExchangePeer>());
        const QHostAddress from(QStringLiteral("127.0.4.%1").arg(i % 250 + 1));
        if (!strangers.back()->connectTo(m_side->port(), QHostAddress::LocalHost, from))
            continue;
        // Both messages are sent without waiting for an answer, since none is expected.
        strangers.back()->send(Message(REQ_ConfigConnection, introduction(QStringLiteral("Tess"), 0)));
        strangers.back()->send(
            Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("homework-answers.sh"), qint64(4))));
        // The receiver runs in this thread: it takes the connections as they come.
        QCoreApplication::processEvents();
    }
    ExchangePeer teacher;
    // Runs while the strangers' peers still exist, to show that their number does not keep the
    // teacher out.
    teacherSends(teacher, randomBytes(300000, 5));
    for (const std::unique_ptr<ExchangePeer> &stranger : strangers) {
        // A stranger gets no message whatsoever, not even an error, and finds its connection
        // closed.
        QCOMPARE(stranger->next(100).type, qint32(Invalid));
        QVERIFY(stranger->waitClosed(5000));
    }
    QCOMPARE(m_side->savedFiles(), QStringList{QStringLiteral("worksheet.pdf")});
    m_side->server()->setPolicy(nullptr);
}

// A computer of the class that floods the student with offers nobody answers holds only a few
// connections, each only for a while, and leaves no part file behind.
void TstExchangeReceive::floodOfOffersIsBounded()
{
    const ShortOfferTime offers;
    ClassOfThree policy;
    m_side->server()->setPolicy(&policy);
    // With confirmation on, each offer of the classmate stays open until its time runs out, which
    // is what lets them pile up.
    m_side->window()->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation"))->setChecked(true);
    constexpr int Offers = 200;
    std::vector<std::unique_ptr<ExchangePeer>> flood;
    QTreeWidget *queue = m_side->window()->receiveQueue();
    int answered = 0;
    int held = 0;
    for (int i = 0; i < Offers; ++i) {
        flood.push_back(std::make_unique<ExchangePeer>());
        // All 200 connections come from the same address, so they compete for the places that one
        // address may hold.
        if (flood.back()->connectTo(m_side->port(), QHostAddress::LocalHost, ClassOfThree::classmate())) {
            flood.back()->send(Message(REQ_ConfigConnection, introduction(QStringLiteral("Cleo"), 1)));
            // Some connections get no answer because the places are taken. Places free up as
            // offers time out after four seconds, so later ones in the loop may be answered again.
            if (flood.back()->next(300).type == REC_ConfigConnection) {
                ++answered;
                flood.back()->send(Message(
                    REC_FileInfo, FileExchangeWire::data(QStringLiteral("offer%1.bin").arg(i), qint64(10))));
            }
        }
        // Offers time out while the flood goes on; never more than the bound wait at once.
        held = qMax(held, m_side->server()->clients().size());
        // Rows are checked on every round, not just at the end, because the number could rise and
        // fall again in between.
        QVERIFY2(queue->topLevelItemCount() <= Server::MaximumClientsPerAddress,
                 qPrintable(QString::number(queue->topLevelItemCount())));
    }
    QVERIFY2(held <= Server::MaximumClientsPerAddress, qPrintable(QString::number(held)));
    // Without this the upper bounds would also hold for a server that answered nobody.
    QVERIFY(answered > 0);
    // Fewer than 50 of the 200 may be answered, which leaves room for places that were freed and
    // taken again during the loop.
    QVERIFY2(answered < Offers / 4, qPrintable(QString::number(answered)));
    // The teacher's file is taken meanwhile, without asking.
    ExchangePeer teacher;
    // The teacher connects from another address, so the classmate's connections do not use up its
    // places.
    teacherSends(teacher, randomBytes(200000, 6));
    // Unanswered, the offers are refused in time and leave nothing.
    QTRY_COMPARE_WITH_TIMEOUT(queue->topLevelItemCount(), 0, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_side->savedFiles(), QStringList{QStringLiteral("worksheet.pdf")}, 10000);
    for (const std::unique_ptr<ExchangePeer> &offer : flood)
        QVERIFY(offer->waitClosed(5000));
    // Just the teacher's file is added: offers that ran out leave no entry in the history.
    QCOMPARE(m_side->window()->historyList()->count(), m_historyAtStart + 1);
    m_side->server()->setPolicy(nullptr);
}

void TstExchangeReceive::keptInputsLeaveTheReceiverServing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("saved");
    // The fuzz target's seeds and the inputs it once found: a first byte that picks the size of
    // the pieces the rest arrives in, as the target reads them.
    const QDir data(QStringLiteral(TEST_DATA_DIR));
    const QStringList names = data.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name);
    // A missing or empty folder would add no rows, and the test would have nothing to run without
    // anyone noticing.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        // Files with this prefix carry a complete transfer and must leave notes.txt. For the
        // others the expected name is empty, which the test reads as an empty folder.
        const bool transfer = name.startsWith(QLatin1String("seed-transfer"));
        QTest::newRow(qPrintable(name))
            << data.filePath(name) << (transfer ? QStringLiteral("notes.txt") : QString());
    }
}

void TstExchangeReceive::keptInputsLeaveTheReceiverServing()
{
    QFETCH(QString, path);
    QFETCH(QString, saved);
    const QByteArray input = readFile(path);
    QVERIFY(!input.isEmpty());
    // Gives pieces of 1 to 64 bytes: a first byte of 0 gives 1 and 255 gives 64. The cast matters
    // where char is signed: 255 would be read as -1, the piece would come out as 0, and the loop
    // below would never advance.
    const int piece = 1 + quint8(input.at(0)) % 64;
    {
        ExchangePeer sender;
        QVERIFY(sender.connectTo(m_side->port()));
        // Starts at 1, because the first byte has only chosen the piece size and is not part of
        // what the peer sends.
        for (int at = 1; at < input.size(); at += piece) {
            sender.sendRaw(input.mid(at, piece));
            // Gives the event loop a turn so that the receiver can read this piece before the next
            // one is written.
            QTest::qWait(0);
        }
        // The sender ends as a peer does: its bytes are all read before the end is seen.
        sender.socket().disconnectFromHost();
        QVERIFY(sender.waitClosed(10000));
    }
    // Once the server holds no connection, none of them can still add or remove a file while the
    // folder is checked.
    QTRY_VERIFY_WITH_TIMEOUT(m_side->server()->clients().isEmpty(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_side->savedFiles(), saved.isEmpty() ? QStringList() : QStringList{saved},
                              10000);
    if (!saved.isEmpty())
        QCOMPARE(readFile(m_side->saveFolder() + QLatin1Char('/') + saved), QByteArray("hello world"));
    QVERIFY(m_side->filesOutside().isEmpty());
    ExchangePeer after;
    QVERIFY(after.connectTo(m_side->port()));
    // A normal transfer on a fresh connection has to work after every kept input, whatever that
    // input did to its own connection.
    QVERIFY2(after.sendFile(QStringLiteral("after.txt"), "still works"), "the receiver goes on");
}

QTEST_MAIN(TstExchangeReceive)
#include "tst_exchangereceive.moc"
