// One file to several recipients over the UDP data path, in a network namespace of the test's
// own where broadcasts stay on its loopback: every recipient gets the file byte for byte, jobs
// follow one another, and a recipient that leaves does not hold up the others; datagrams that
// someone else sends do not rewrite the file. Over TCP the recipients of one file get it at once.
#include "app/settings/settings.h"
#include "classroomnetwork.h"
#include "exchange/filepeerinfo.h"
#include "exchange/localexchange.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/udp/fileexchangeudpmanager.h"
#include "exchange/udp/udpdatagram.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchangepeers.h"
#include "isolatedfolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// A receiving handler that only keeps the bodies the data path hands it.
class BodyRecorder : public MessageHandlerFileExchange
{
public:
    BodyRecorder() : MessageHandlerFileExchange(nullptr) {}
    void handlePayload(QByteArray body) override { bodies.append(body); }
    QList<QByteArray> bodies;
};

QByteArray dataBody(const QByteArray &chunk)
{
    return FileExchangeWire::body(Message(REC_GetData, chunk));
}

// The key the receiving manager of a test was told over its control connection.
const QByteArray JobKey(UdpDatagram::KeySize, '\x5a');

QByteArray datagramOf(qint32 type, qint64 id, const QByteArray &body, const QByteArray &key = JobKey)
{
    return UdpDatagram::encode(type, id, body, key);
}
} // namespace

class TstExchangeUdp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyRecipientGetsTheFile_data();
    void everyRecipientGetsTheFile();
    void tcpJobsGoToEveryoneAtOnce();
    void jobsFollowOneAnother();
    void recipientThatLeavesHoldsNobodyUp();
    void forgedDatagramsDoNotRewriteTheFile_data();
    void forgedDatagramsDoNotRewriteTheFile();
    void datagramsAreTakenOnlyAsTheyShould_data();
    void datagramsAreTakenOnlyAsTheyShould();

private:
    void addRecipients(int count);
    void queue(const QString &path);
    QString saved(const QString &name) const { return m_save.filePath(name); }

    QTemporaryDir m_sources;
    QTemporaryDir m_save;
    FileExchangeWidget *m_window = nullptr;
    std::unique_ptr<LocalExchange> m_exchange;
};

void TstExchangeUdp::initTestCase()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("needs a network namespace of its own (root and ip netns): the data path broadcasts");
    initProgramSettings();
    MessageHandlerFileExchange::setIdleTimeout(3000);
    Settings *settings = Settings::instance();
    settings->setMaxFileSize(0);
    settings->setFileExchangeUseUDP(true);
    settings->setFileExchangeUseMulticast(false);
    settings->setDefaultFileSavePath(m_save.path());
    m_window = FileExchangeWidget::instance();
    m_window->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation"))->setChecked(false);
}

void TstExchangeUdp::init()
{
    m_exchange = std::make_unique<LocalExchange>();
    QVERIFY(m_exchange->server());
    connect(m_window, &FileExchangeWidget::sendFileToLocalPeer, m_exchange.get(),
            &LocalExchange::sendFileToLocalPeer);
}

void TstExchangeUdp::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_window->sendQueue()->topLevelItemCount(), 0, 30000);
    m_exchange.reset();
    m_window->peerList()->clear();
    for (const QString &name : QDir(m_save.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(m_save.filePath(name));
}

// Recipients on this computer: each has a control connection of its own to the file server here.
void TstExchangeUdp::addRecipients(int count)
{
    for (int i = 0; i < count; ++i) {
        auto *row = new QTreeWidgetItem(m_window->peerList());
        row->setText(0, QStringLiteral("Student %1").arg(i));
        row->setData(0, LocalExchange::PeerIdRole, QStringLiteral("s%1").arg(i));
        row->setData(0, LocalExchange::PeerAddressRole, QStringLiteral("127.0.0.1"));
        row->setSelected(true);
    }
}

void TstExchangeUdp::queue(const QString &path)
{
    m_window->addFileToQueue(
        UiFileInfo(PT_LOCAL, QString(), QString(), QString(), QStringLiteral("Tess"), QStringList{path}));
}

void TstExchangeUdp::everyRecipientGetsTheFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("recipients");
    QTest::newRow("an empty file to two") << 0 << 2;
    QTest::newRow("one byte to three") << 1 << 3;
    QTest::newRow("one byte short of a datagram to two") << 30719 << 2;
    QTest::newRow("exactly one datagram to two") << 30720 << 2;
    QTest::newRow("one byte over a datagram to three") << 30721 << 3;
    QTest::newRow("one byte short of a chunk to two") << 65535 << 2;
    QTest::newRow("exactly one chunk to three") << 65536 << 3;
    QTest::newRow("one byte over a chunk to two") << 65537 << 2;
    QTest::newRow("more than one read block to four") << 1048576 + 30721 << 4;
}

void TstExchangeUdp::everyRecipientGetsTheFile()
{
    QFETCH(int, size);
    QFETCH(int, recipients);
    const QByteArray content = randomBytes(size, quint32(size) + 5);
    const QString source = m_sources.filePath(QStringLiteral("sheet.bin"));
    QVERIFY(writeFile(source, content));
    const int historyBefore = m_window->historyList()->count();
    addRecipients(recipients);
    queue(source);
    // Each recipient's file, and a sent and a received entry for each.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->historyList()->count(), historyBefore + 2 * recipients, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(m_save.path()).entryList(QDir::Files | QDir::Hidden).size(), recipients,
                              10000);
    const QStringList files = QDir(m_save.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), recipients);
    for (const QString &name : files) {
        QVERIFY2(!name.endsWith(QStringLiteral(".part")), qPrintable(name));
        QCOMPARE(sha256(readFile(saved(name))), sha256(content));
    }
}

// Over TCP, one file queued for several students goes to all of them at once, each on its own
// connection; the next file's students, at other addresses, get it on the same connections
// re-aimed, every one of them.
void TstExchangeUdp::tcpJobsGoToEveryoneAtOnce()
{
    Settings::instance()->setFileExchangeUseUDP(false);
    const auto udpAgain = qScopeGuard([] { Settings::instance()->setFileExchangeUseUDP(true); });
    for (int i = 0; i < 4; ++i) {
        auto *row = new QTreeWidgetItem(m_window->peerList());
        row->setText(0, QStringLiteral("Student %1").arg(i));
        row->setData(0, LocalExchange::PeerIdRole, QStringLiteral("t%1").arg(i));
        row->setData(0, LocalExchange::PeerAddressRole, QStringLiteral("127.0.0.%1").arg(i + 1));
    }
    const auto select = [this](int first) {
        for (int i = 0; i < 4; ++i)
            m_window->peerList()->topLevelItem(i)->setSelected(i == first || i == first + 1);
    };
    const int historyBefore = m_window->historyList()->count();
    QStringList sources;
    for (int i = 0; i < 2; ++i) {
        sources.append(m_sources.filePath(QStringLiteral("class%1.bin").arg(i)));
        QVERIFY(writeFile(sources.last(), randomBytes(3 << 20, quint32(40 + i))));
    }
    select(0);
    queue(sources.at(0));
    select(2);
    queue(sources.at(1));
    QTreeWidget *sending = m_window->sendQueue();
    QCOMPARE(sending->topLevelItemCount(), 4);
    // The first file's two rows run together; the second file's wait for them.
    const auto running = [sending](int row) {
        return sending->topLevelItem(row)->data(0, Qt::UserRole + 2).isValid();
    };
    QVERIFY(running(0) && running(1));
    QVERIFY(!running(2) && !running(3));
    QTRY_COMPARE_WITH_TIMEOUT(sending->topLevelItemCount(), 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->historyList()->count(), historyBefore + 8, 20000);
    const QStringList files = QDir(m_save.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 4);
    for (const QString &name : files)
        QCOMPARE(sha256(readFile(saved(name))),
                 sha256(randomBytes(3 << 20, name.startsWith("class0") ? 40 : 41)));
}

void TstExchangeUdp::jobsFollowOneAnother()
{
    addRecipients(2);
    const int historyBefore = m_window->historyList()->count();
    for (int i = 0; i < 3; ++i) {
        const QString source = m_sources.filePath(QStringLiteral("job%1.bin").arg(i));
        QVERIFY(writeFile(source, randomBytes(40000 + i, quint32(i))));
        queue(source);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_window->historyList()->count(), historyBefore + 12, 60000);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(sha256(readFile(saved(QStringLiteral("job%1.bin").arg(i)))),
                 sha256(randomBytes(40000 + i, quint32(i))));
        QCOMPARE(sha256(readFile(saved(QStringLiteral("job%1_0.bin").arg(i)))),
                 sha256(randomBytes(40000 + i, quint32(i))));
    }
}

void TstExchangeUdp::recipientThatLeavesHoldsNobodyUp()
{
    const QByteArray content = randomBytes(24 << 20, 17);
    const QString source = m_sources.filePath(QStringLiteral("film.bin"));
    QVERIFY(writeFile(source, content));
    const int historyBefore = m_window->historyList()->count();
    addRecipients(3);
    queue(source);
    QTreeWidget *receiving = m_window->receiveQueue();
    QTRY_COMPARE_WITH_TIMEOUT(receiving->topLevelItemCount(), 3, 20000);
    // The data flows; one recipient's user then aborts.
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            for (const QFileInfo &file : QDir(m_save.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
                if (file.size() > 0)
                    return true;
            }
            return false;
        }(),
        30000);
    receiving->clearSelection();
    receiving->topLevelItem(1)->setSelected(true);
    QVERIFY(QMetaObject::invokeMethod(m_window, "receiveAbort"));
    // The other two get the file whole; the one who left has nothing and no entry.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->sendQueue()->topLevelItemCount(), 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(receiving->topLevelItemCount(), 0, 10000);
    QCOMPARE(m_window->historyList()->count(), historyBefore + 4);
    const QStringList files = QDir(m_save.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 2);
    for (const QString &name : files)
        QCOMPARE(sha256(readFile(saved(name))), sha256(content));
}

// Listens on the data path's port beside the recipients and answers every datagram of the job at
// once with one of its own for the next id: a chunk of junk, with the teacher's source address.
// It is quicker than the teacher, who waits for every recipient to ask for the next.
class Forger : public QObject
{
public:
    // key: the job's key when the forger is a recipient of the job itself, else empty. once: only
    // the datagram after the first, so that the copy has the file's length.
    Forger(quint16 port, std::function<QByteArray()> key, bool once) : m_key(std::move(key)), m_once(once)
    {
        m_listen.bind(QHostAddress::AnyIPv4, port,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
        m_send.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&m_listen, &QUdpSocket::readyRead, this, &Forger::answer);
        m_port = port;
    }
    int forged = 0;

private:
    void answer()
    {
        while (m_listen.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = m_listen.receiveDatagram();
            if (datagram.senderPort() == m_send.localPort() || datagram.data().size() < 16)
                continue;
            const qint64 id = qFromBigEndian<qint64>(datagram.data().constData() + 8);
            if (m_once && forged > 0)
                continue;
            const QByteArray body = dataBody(QByteArray(30720, 'J'));
            const QByteArray key = m_key();
            QByteArray forgedDatagram;
            if (key.isEmpty()) {
                // As the protocol's description lays a datagram out, with no tag.
                const QByteArray payload = FileExchangeWire::data(qint32(1), id + 1, qCompress(body));
                forgedDatagram = QByteArray(4, '\0') + payload;
                qToBigEndian<quint32>(quint32(payload.size()), forgedDatagram.data());
            } else {
                forgedDatagram = UdpDatagram::encode(1, id + 1, body, key);
            }
            m_send.writeDatagram(forgedDatagram, QHostAddress::Broadcast, m_port);
            ++forged;
        }
    }

    QUdpSocket m_listen;
    QUdpSocket m_send;
    quint16 m_port = 0;
    std::function<QByteArray()> m_key;
    bool m_once = false;
};

void TstExchangeUdp::forgedDatagramsDoNotRewriteTheFile_data()
{
    QTest::addColumn<bool>("insider");
    QTest::newRow("someone on the network forges the next datagram") << false;
    QTest::newRow("a recipient of the job forges it with the job's key") << true;
}

void TstExchangeUdp::forgedDatagramsDoNotRewriteTheFile()
{
    QFETCH(bool, insider);
    Settings::instance()->setFileExchangeUseMulticast(false);
    // Whole datagrams only: a forged chunk is as long as the one it stands for, so that only what
    // the bytes are can tell the copy from the file.
    const QByteArray content = randomBytes(34 * FileExchangeUDPManager::ChunkSize, 23);
    const QString source = m_sources.filePath(QStringLiteral("test.pdf"));
    QVERIFY(writeFile(source, content));
    const int historyBefore = m_window->historyList()->count();
    const quint16 port = quint16(m_window->findChild<QSpinBox *>(QStringLiteral("sB_udpPort"))->value());
    Forger forger(
        port,
        [&]() -> QByteArray {
            if (!insider || !m_exchange->udpManager())
                return QByteArray();
            return m_exchange->udpManager()->jobKey();
        },
        insider);
    MessageCapture log;
    addRecipients(2);
    queue(source);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->sendQueue()->topLevelItemCount(), 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->receiveQueue()->topLevelItemCount(), 0, 20000);
    QVERIFY(forger.forged > 0);
    const QStringList files = QDir(m_save.path()).entryList(QDir::Files | QDir::Hidden);
    if (!insider) {
        // The teacher's file arrives whole, as if nobody had tried.
        QCOMPARE(files.size(), 2);
        for (const QString &name : files)
            QCOMPARE(sha256(readFile(saved(name))), sha256(content));
        QCOMPARE(m_window->historyList()->count(), historyBefore + 4);
        return;
    }
    // A copy spoilt by a datagram that checked is not kept, and nobody is told it arrived.
    QVERIFY2(files.isEmpty(), qPrintable(files.join(QLatin1Char(' '))));
    QVERIFY(m_window->historyList()->count() < historyBefore + 4);
    QVERIFY(log.contains(QStringLiteral("MHFE: the file that came over UDP is not the one that was sent")));
}

void TstExchangeUdp::datagramsAreTakenOnlyAsTheyShould_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QList<QByteArray>>("datagrams");
    QTest::addColumn<int>("taken");
    const QByteArray first = datagramOf(1, 0, dataBody("first"));
    const QByteArray second = datagramOf(1, 1, dataBody("second"));
    const QString peer = QStringLiteral("127.0.0.1");
    QTest::newRow("the first payload from the control peer is taken")
        << peer << QList<QByteArray>{first} << 1;
    QTest::newRow("one from another computer is dropped")
        << QStringLiteral("127.0.1.7") << QList<QByteArray>{first, second} << 0;
    QTest::newRow("a repeated datagram is taken once")
        << peer << QList<QByteArray>{first, first, second} << 2;
    QTest::newRow("a payload that skips an id is dropped") << peer << QList<QByteArray>{second} << 0;
    QTest::newRow("only file data travels by datagram")
        << peer << QList<QByteArray>{datagramOf(1, 0, FileExchangeWire::body(Message(REC_SendCompleted, {})))}
        << 0;
    QTest::newRow("a payload of type 0 is dropped")
        << peer << QList<QByteArray>{datagramOf(0, 0, dataBody("x"))} << 0;
    QTest::newRow("a payload of type 2 is dropped")
        << peer << QList<QByteArray>{datagramOf(2, 0, dataBody("x"))} << 0;
    QByteArray oversized = first;
    qToBigEndian<quint32>(262145, oversized.data());
    QTest::newRow("a payload announcing 262145 bytes is dropped")
        << peer << QList<QByteArray>{oversized, first} << 1;
    QTest::newRow("a datagram shorter than its length field is dropped")
        << peer << QList<QByteArray>{QByteArray("\x00\x00", 2), first} << 1;
    QTest::newRow("a payload continued in the next datagram is taken")
        << peer << QList<QByteArray>{first.left(10), first.mid(10)} << 1;
    QTest::newRow("a body that claims to inflate past its bound is dropped") << peer << [&] {
        QByteArray compressed = qCompress(dataBody("x"));
        qToBigEndian<quint32>(130u << 20, compressed.data());
        QByteArray payload = FileExchangeWire::data(qint32(1), qint64(0), compressed);
        payload += UdpDatagram::tagOf(JobKey, payload.constData(), payload.size());
        QByteArray datagram(4, '\0');
        qToBigEndian<quint32>(quint32(payload.size()), datagram.data());
        return QList<QByteArray>{datagram + payload};
    }() << 0;
    // Anyone on the network may send to the port with the teacher's address as its source: what
    // counts is the tag, which needs the key that only the control connection carried.
    const QByteArray forged = [&] {
        QByteArray bytes = datagramOf(1, 0, dataBody("forged"));
        bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 1);
        return bytes;
    }();
    QTest::newRow("a datagram whose tag is altered is dropped")
        << peer << QList<QByteArray>{forged, first} << 1;
    QTest::newRow("a datagram made with another key is dropped")
        << peer << QList<QByteArray>{datagramOf(1, 0, dataBody("forged"), UdpDatagram::newKey()), first} << 1;
    QTest::newRow("a datagram of an earlier job, with that job's key, is dropped")
        << peer
        << QList<QByteArray>{datagramOf(1, 0, dataBody("old"), QByteArray(UdpDatagram::KeySize, 'o')), first}
        << 1;
    QTest::newRow("a datagram without a tag is dropped") << peer << [&] {
        const QByteArray payload = FileExchangeWire::data(qint32(1), qint64(0), qCompress(dataBody("bare")));
        QByteArray datagram(4, '\0');
        qToBigEndian<quint32>(quint32(payload.size()), datagram.data());
        return QList<QByteArray>{datagram + payload, first};
    }() << 1;
    QTest::newRow("a forged datagram with the next id does not take the place of the real one")
        << peer
        << QList<QByteArray>{datagramOf(1, 0, dataBody("forged"), UdpDatagram::newKey()), first, second} << 2;
}

void TstExchangeUdp::datagramsAreTakenOnlyAsTheyShould()
{
    QFETCH(QString, from);
    QFETCH(QList<QByteArray>, datagrams);
    QFETCH(int, taken);
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = probe.localPort();
    probe.close();
    FilePeerInfo record;
    record.useUdp = true;
    record.udpPort = port;
    FileExchangeUDPManager manager;
    BodyRecorder handler;
    manager.addHandler(&handler);
    manager.setSource(QHostAddress(QStringLiteral("127.0.0.1")));
    manager.setKey(JobKey);
    manager.setUp(&record, false);
    manager.startReceiving();
    QVERIFY(manager.isBound());
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress(from), 0));
    for (const QByteArray &datagram : datagrams)
        QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, port), qint64(datagram.size()));
    // A last datagram that is always taken when it comes next, so the wait has an end.
    const QByteArray marker = datagramOf(1, taken, dataBody("marker"));
    QUdpSocket control;
    QVERIFY(control.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QCOMPARE(control.writeDatagram(marker, QHostAddress::LocalHost, port), qint64(marker.size()));
    QTRY_VERIFY_WITH_TIMEOUT(!handler.bodies.isEmpty() && handler.bodies.last() == dataBody("marker"), 10000);
    QCOMPARE(handler.bodies.size(), taken + 1);
    for (const QByteArray &body : qAsConst(handler.bodies))
        QVERIFY2(!body.contains("forged") && !body.contains("old") && !body.contains("bare"),
                 body.constData());
}

LUMORA_TEST_ENTRY(exchangeudpTestMain)
{
    QApplication app(argc, argv);
    ClassroomNetwork::isolate();
    TstExchangeUdp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exchangeudp.moc"
