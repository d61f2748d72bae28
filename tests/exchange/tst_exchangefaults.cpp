// Transfers that go wrong, sent through the window as a user sends them, in a network and a mount
// namespace of the test's own: a receiving program killed mid-transfer, a receiver whose disk is
// full or fills while the file comes, a file that shrinks while it is sent, receivers that are no
// copy of this program, stay silent or refuse the file, a connection attempt nobody answers, and
// one that follows a refused attempt and still gets its full second. Each time no shorter file stands under
// the announced name, no success entry is made, and the queue moves on to the next file within a bounded
// time.
#include "app/settings/settings.h"
#include "classroomnetwork.h"
#include "exchange/connection/clientfileexchange.h"
#include "exchange/connection/serverfileexchange.h"
#include "exchange/filepeerinfo.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/wire/configconnection.h"
#include "exchangepeers.h"
#include "isolatedfolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool mountsAreOurOwn = false;

// The test's own view of the mounts: a small file system mounted here is seen by nobody else.
bool ownMounts()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A file system of the given size over the folder while it lives.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, int kibibytes) : m_folder(folder)
    {
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
        m_mounted = mountsAreOurOwn && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                                               options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A listener whose queue is full: the system drops the next attempts to connect to it without a
// word, as a computer that is switched off would.
class Unanswering
{
public:
    ~Unanswering()
    {
        qDeleteAll(m_fillers);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool start()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_fd, 0) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        // The queue of a listener that accepts nothing fills with the first connections.
        for (int i = 0; i < 2; ++i) {
            auto *filler = new QTcpSocket;
            filler->connectToHost(QHostAddress::LocalHost, m_port);
            filler->waitForConnected(2000);
            m_fillers.append(filler);
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        return !probe.waitForConnected(300);
    }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QList<QTcpSocket *> m_fillers;
};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class TstExchangeFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void receiverKilledMidTransfer();
    void fileLargerThanTheFreeSpaceIsRefused();
    void diskFillingUpEndsTheTransfer();
    void fileShrinkingWhileSentEndsTheTransfer();
    void receiversThatAreNoCopy_data();
    void receiversThatAreNoCopy();
    void unansweredConnectionIsGivenUp();

private:
    // The next file goes to the in-process receiver and arrives whole.
    void nextFileArrives();
    int history() const { return m_side->window()->historyList()->count(); }
    QTreeWidget *sending() const { return m_side->window()->sendQueue(); }

    std::unique_ptr<ReceivingSide> m_side;
    std::unique_ptr<SendingSide> m_sender;
    int m_historyAtStart = 0;
};

void TstExchangeFaults::initTestCase()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("needs a network namespace of its own (root and ip netns)");
    initProgramSettings();
    MessageHandlerFileExchange::setIdleTimeout(3000);
}

void TstExchangeFaults::init()
{
    Settings::instance()->setMaxFileSize(0);
    Settings::instance()->setSpeedLimit(0);
    m_side = std::make_unique<ReceivingSide>();
    QVERIFY(m_side->isReady());
    m_sender = std::make_unique<SendingSide>(m_side->window());
    m_historyAtStart = history();
}

void TstExchangeFaults::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(sending()->topLevelItemCount(), 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->receiveQueue()->topLevelItemCount(), 0, 20000);
    m_sender.reset();
    m_side.reset();
}

void TstExchangeFaults::nextFileArrives()
{
    const QByteArray content = randomBytes(70000, 77);
    m_sender->queue(m_sender->fileOf(QStringLiteral("next.bin"), content), m_side->port());
    QTRY_VERIFY_WITH_TIMEOUT(m_side->finishedFiles().contains(QStringLiteral("next.bin")), 20000);
    QCOMPARE(sha256(readFile(m_side->saveFolder() + QStringLiteral("/next.bin"))), sha256(content));
    QTRY_COMPARE_WITH_TIMEOUT(sending()->topLevelItemCount(), 0, 10000);
}

void TstExchangeFaults::receiverKilledMidTransfer()
{
    QTemporaryDir folder;
    const quint16 port = freePort();
    ReceivingProgram receiver;
    QVERIFY(receiver.start(port, folder.path()));
    // Held to the receiver's megabyte a second, the file is still coming when it is killed.
    const QByteArray content = randomBytes(12 << 20, 5);
    m_sender->queue(m_sender->fileOf(QStringLiteral("big.bin"), content), port);
    const QString part = folder.filePath(QStringLiteral("big.bin.part"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(part).size() > 0, 20000);
    receiver.kill();
    QTRY_COMPARE_WITH_TIMEOUT(sending()->topLevelItemCount(), 0, 15000);
    QCOMPARE(history(), m_historyAtStart);
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("big.bin"))));
    QVERIFY(QFileInfo(part).size() < content.size());
    nextFileArrives();
}

void TstExchangeFaults::fileLargerThanTheFreeSpaceIsRefused()
{
    SmallDisk disk(m_side->saveFolder(), 1024);
    if (!disk.isMounted())
        QSKIP("no mount namespace of the test's own (needs root)");
    ExchangePeer sender;
    QVERIFY(sender.connectTo(m_side->port()));
    QVERIFY(sender.introduce());
    sender.send(Message(REC_FileInfo, FileExchangeWire::data(QStringLiteral("film.mp4"), qint64(2 << 20))));
    const Message answer = sender.next();
    QCOMPARE(answer.type, qint32(REC_ErrorMessage));
    QCOMPARE(FileExchangeWire::readText(answer.data), QStringLiteral("Not enough space to save file."));
    QTRY_VERIFY_WITH_TIMEOUT(m_side->savedFiles().isEmpty(), 5000);
    QCOMPARE(history(), m_historyAtStart);
}

void TstExchangeFaults::diskFillingUpEndsTheTransfer()
{
    SmallDisk disk(m_side->saveFolder(), 2048);
    if (!disk.isMounted())
        QSKIP("no mount namespace of the test's own (needs root)");
    // It fits when it is announced; another program then takes a fifth of the disk while it comes.
    // Whatever the order of that and the file's first block, one of the file's writes finds the
    // disk full.
    const QByteArray content = randomBytes(1900 * 1024, 8);
    m_sender->queue(m_sender->fileOf(QStringLiteral("work.bin"), content), m_side->port());
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->receiveQueue()->topLevelItemCount(), 1, 10000);
    const QString filler = m_side->saveFolder() + QStringLiteral("/.filler");
    QVERIFY(writeFile(filler, QByteArray(400 * 1024, 'x')));
    const QStringList keep{QStringLiteral(".filler")};
    QTRY_COMPARE_WITH_TIMEOUT(sending()->topLevelItemCount(), 0, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_side->savedFiles(), keep, 10000);
    QCOMPARE(history(), m_historyAtStart);
    nextFileArrives();
}

void TstExchangeFaults::fileShrinkingWhileSentEndsTheTransfer()
{
    const QByteArray content = randomBytes(6 << 20, 11);
    const QString source = m_sender->fileOf(QStringLiteral("shrinks.bin"), content);
    m_sender->queue(source, m_side->port());
    QTRY_VERIFY_WITH_TIMEOUT(!m_side->savedFiles().isEmpty(), 10000);
    QFile file(source);
    QVERIFY(file.resize(100000));
    QTRY_COMPARE_WITH_TIMEOUT(sending()->topLevelItemCount(), 0, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_side->savedFiles().isEmpty(), 10000);
    QCOMPARE(history(), m_historyAtStart);
    nextFileArrives();
}

void TstExchangeFaults::receiversThatAreNoCopy_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("an introduction without the handshake") << "wrong handshake";
    QTest::newRow("another version of the protocol") << "other version";
    QTest::newRow("a receiver that never answers") << "silent";
    QTest::newRow("a receiver that goes silent after the announcement") << "silent later";
    QTest::newRow("a receiver that refuses the file") << "refuses";
    QTest::newRow("a receiver that drops the connection") << "drops";
}

void TstExchangeFaults::receiversThatAreNoCopy()
{
    QFETCH(QString, answer);
    FakeReceiver fake;
    m_sender->queue(m_sender->fileOf(QStringLiteral("lost.txt"), "never arrives"), fake.port());
    ExchangePeer *peer = fake.waitForPeer();
    QVERIFY(peer);
    QCOMPARE(peer->next().type, qint32(REQ_ConfigConnection));
    if (answer == QLatin1String("wrong handshake")) {
        peer->reply(QByteArray("bm90IGEgY29weSBvZiB0aGlzIHByb2dyYW0="));
    } else if (answer == QLatin1String("other version")) {
        peer->reply(FileExchangeWire::handshakeText(), 2);
    } else if (answer == QLatin1String("drops")) {
        peer->socket().abort();
    } else if (answer != QLatin1String("silent")) {
        peer->reply(FileExchangeWire::handshakeText());
        const Message info = peer->next();
        QCOMPARE(info.type, qint32(REC_FileInfo));
        QString path;
        qint64 size = -1;
        QVERIFY(FileExchangeWire::readFileInfo(info.data, &path, &size));
        QCOMPARE(path, QStringLiteral("lost.txt"));
        QCOMPARE(size, qint64(13));
        if (answer == QLatin1String("refuses"))
            peer->send(Message(REC_AbortMessage,
                               FileExchangeWire::data(QStringLiteral("Recipient rejected file send."))));
    }
    QTRY_COMPARE_WITH_TIMEOUT(sending()->topLevelItemCount(), 0, 15000);
    QCOMPARE(history(), m_historyAtStart);
    nextFileArrives();
}

void TstExchangeFaults::unansweredConnectionIsGivenUp()
{
    Unanswering nobody;
    QVERIFY(nobody.start());
    m_sender->queue(m_sender->fileOf(QStringLiteral("void.txt"), "x"), nobody.port());
    QTRY_COMPARE_WITH_TIMEOUT(sending()->topLevelItemCount(), 0, 15000);
    QCOMPARE(history(), m_historyAtStart);
    nextFileArrives();
}

LUMORA_TEST_ENTRY(exchangefaultsTestMain)
{
    quint16 port = 0;
    QString folder;
    if (isReceivingProgram(argc, argv, &port, &folder)) {
        QApplication app(argc, argv);
        initProgramSettings();
        return runReceivingProgram(port, folder);
    }
    ClassroomNetwork::isolate();
    mountsAreOurOwn = ownMounts();
    QApplication app(argc, argv);
    TstExchangeFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exchangefaults.moc"
