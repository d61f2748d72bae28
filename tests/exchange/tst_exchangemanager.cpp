// The entry of the file exchange and its classroom side: send requests from the panels reach the
// window, the recipient list follows the class (a new name and a new address are taken, a peer
// that leaves takes its rows), the transports are made on first use, and the file server takes
// connections only from the computers of the class.
#include "app/settings/settings.h"
#include "classroom/peerdata.h"
#include "classroom/teacher.h"
#include "exchange/connection/clientfileexchange.h"
#include "exchange/connection/serverfileexchange.h"
#include "exchange/fileexchangemanager.h"
#include "exchange/filepeerinfo.h"
#include "exchange/localexchange.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/udp/fileexchangeudpmanager.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchangepeers.h"
#include "isolatedfolders.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {
// Listening without naming a port makes the system choose one. The probe closes when the function
// returns, which frees the number for a server the test starts, or leaves a port where nobody
// answers.
quint16 exchangemanagerFreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The id is what a peer is recognised by: the same id with another name or address stands for a
// change to that peer, not for a new one.
PeerData peer(const QString &id, const QString &name)
{
    PeerData data;
    data.setId(id);
    data.setName(name);
    data.setType(Tamsel::Student);
    return data;
}
} // namespace

// The tests share one manager and its window. init() resets the window's visibility and the
// recipient list and nothing else, so a test that changes connections, the send queue or the
// teacher flag has to put them back itself.
class TstExchangeManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void requestWithFilesQueuesWithoutOpening();
    void requestWithoutFilesOpensTheWindow();
    void showWindowOpensTheQueue();
    void recipientListFollowsTheClass();
    void departedPeerIsToldEvenWhenNotListed();
    void transportsAreMadeOnFirstUse();
    void teacherSendsAsTheTeacher();
    void serverTakesOnlyTheClass();

private:
    QTreeWidget *recipients() const { return m_manager->window()->peerList(); }

    std::unique_ptr<FileExchangeManager> m_manager;
    QTemporaryDir m_files;
};

void TstExchangeManager::initTestCase()
{
    initProgramSettings();
    // The settings are in place before the manager is made, so whatever it reads from them is
    // already the test's own value.
    Settings::instance()->setFileServerPort(exchangemanagerFreePort());
    Settings::instance()->setMaxFileSize(0);
    m_manager = std::make_unique<FileExchangeManager>();
    QVERIFY(m_manager->window());
}

void TstExchangeManager::cleanupTestCase()
{
    m_manager.reset();
}

void TstExchangeManager::init()
{
    m_manager->window()->hide();
    // Rows left by an earlier test would spoil the row counts.
    recipients()->clear();
}

void TstExchangeManager::requestWithFilesQueuesWithoutOpening()
{
    const QString file = m_files.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(writeFile(file, "pdf"));
    QSignalSpy requests(m_manager.get(), &FileExchangeManager::sendFileTo);
    // No transport listens here: the row stays queued.
    QObject::disconnect(m_manager->window(), &FileExchangeWidget::sendFileToLocalPeer, nullptr, nullptr);
    m_manager->addSendFileToLocalPeer(UiFileInfo(PT_LOCAL, QStringLiteral("10.0.0.9"), QStringLiteral("Ann"),
                                                 QStringLiteral("ann"), QStringLiteral("Tess"), {file}));
    QCOMPARE(requests.count(), 1);
    QVERIFY(!m_manager->window()->isVisible());
    QTreeWidget *queue = m_manager->window()->sendQueue();
    QCOMPARE(queue->topLevelItemCount(), 1);
    // The row keeps its job as a bare pointer in this role, and clear() deletes rows but not what
    // such a pointer leads to. The job is therefore deleted first, while the row can still be
    // asked for it.
    delete static_cast<FilePeerInfo *>(queue->topLevelItem(0)->data(0, Qt::UserRole + 2).value<void *>());
    queue->clear();
    // The disconnect above named no receiver and so cut the signal off from all of them. Later
    // tests use the same window, so its link to the local exchange is restored.
    connect(m_manager->window(), &FileExchangeWidget::sendFileToLocalPeer, m_manager->localExchange(),
            &LocalExchange::sendFileToLocalPeer);
}

void TstExchangeManager::requestWithoutFilesOpensTheWindow()
{
    QSignalSpy requests(m_manager.get(), &FileExchangeManager::sendFileTo);
    m_manager->addSendFileToLocalPeer(UiFileInfo(PT_LOCAL, QStringLiteral("10.0.0.9"), QStringLiteral("Ann"),
                                                 QStringLiteral("ann"), QStringLiteral("Tess"), {}));
    QCOMPARE(requests.count(), 1);
    QVERIFY(m_manager->window()->isVisible());
    // Opened on the queue, the request then shows the send page with its target.
    QCOMPARE(m_manager->window()->pages()->currentIndex(), int(FileExchangeWidget::SendPage));
    QCOMPARE(m_manager->window()->peerType(), int(PT_LOCAL));
}

void TstExchangeManager::showWindowOpensTheQueue()
{
    // Both entry points must behave alike, so they run through the same checks by way of a member
    // function pointer.
    for (void (FileExchangeManager::*show)() :
         {&FileExchangeManager::showWindow, &FileExchangeManager::showWindowQueue}) {
        m_manager->window()->hide();
        // Starting hidden and on another page means that neither check can pass on what the
        // previous round left behind.
        m_manager->window()->pages()->setCurrentIndex(FileExchangeWidget::HistoryPage);
        (m_manager.get()->*show)();
        QVERIFY(m_manager->window()->isVisible());
        QCOMPARE(m_manager->window()->pages()->currentIndex(), int(FileExchangeWidget::QueuePage));
    }
}

void TstExchangeManager::recipientListFollowsTheClass()
{
    LocalExchange *local = m_manager->localExchange();
    local->peerChanged(peer(QStringLiteral("s1"), QStringLiteral("Ann")),
                       QHostAddress(QStringLiteral("10.0.0.2")));
    local->peerChanged(peer(QStringLiteral("s2"), QStringLiteral("Bob")),
                       QHostAddress(QStringLiteral("10.0.0.3")));
    // The same peer announced again without any change must not add a row: three calls, two rows.
    local->peerChanged(peer(QStringLiteral("s1"), QStringLiteral("Ann")),
                       QHostAddress(QStringLiteral("10.0.0.2")));
    QCOMPARE(recipients()->topLevelItemCount(), 2);
    // A new name is shown; a new address is where the peer is reached from then on.
    local->peerChanged(peer(QStringLiteral("s1"), QStringLiteral("Annie")),
                       QHostAddress(QStringLiteral("10.0.0.7")));
    QCOMPARE(recipients()->topLevelItemCount(), 2);
    // The changed peer is expected at its old position, so its row is updated in place and not
    // removed and added at the end.
    QTreeWidgetItem *first = recipients()->topLevelItem(0);
    QCOMPARE(first->text(0), QStringLiteral("Annie"));
    QCOMPARE(first->data(0, LocalExchange::PeerIdRole).toString(), QStringLiteral("s1"));
    QCOMPARE(first->data(0, LocalExchange::PeerAddressRole).toString(), QStringLiteral("10.0.0.7"));
    QSignalSpy left(local, &LocalExchange::peerLeft);
    local->peerRemoved(QStringLiteral("s1"));
    QCOMPARE(recipients()->topLevelItemCount(), 1);
    QCOMPARE(recipients()->topLevelItem(0)->text(0), QStringLiteral("Bob"));
    QCOMPARE(left.count(), 1);
    QCOMPARE(left.first().first().toString(), QStringLiteral("s1"));
    // The overload for a list has to report each departure as well: with one name in it, the count
    // goes from 1 to 2.
    local->peerRemoved(QStringList{QStringLiteral("s2")});
    QCOMPARE(recipients()->topLevelItemCount(), 0);
    QCOMPARE(left.count(), 2);
}

// The signal must not depend on a row being found, so that whoever listens to it hears of the
// departure even when the list never showed the peer.
void TstExchangeManager::departedPeerIsToldEvenWhenNotListed()
{
    QSignalSpy left(m_manager->localExchange(), &LocalExchange::peerLeft);
    MessageCapture log;
    m_manager->localExchange()->peerRemoved(QStringLiteral("nobody"));
    QCOMPARE(left.count(), 1);
    QVERIFY(log.contains(
        QStringLiteral("FileExchange: warning issued removal of peer that's no longer on peer list")));
}

void TstExchangeManager::transportsAreMadeOnFirstUse()
{
    // An exchange of its own, because earlier tests may already have made the shared manager's
    // transports.
    LocalExchange local;
    QVERIFY(!local.tcpClient());
    QVERIFY(!local.udpManager());
    const QString file = m_files.filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFile(file, "a"));
    // Nobody listens at the address: each job ends on its own.
    FilePeerInfo tcp;
    tcp.peerIp = QStringLiteral("127.0.0.1");
    tcp.fileName = file;
    local.sendFileToLocalPeer(&tcp);
    ClientFileExchange *client = local.tcpClient();
    QVERIFY(client);
    QCOMPARE(client->objectName(), QStringLiteral("LocalClient"));
    QVERIFY2(!tcp.senderIsTeacher, "a program that is not the class's teacher keeps the window's value");
    FilePeerInfo udp;
    udp.peerIp = QStringLiteral("127.0.0.1");
    udp.fileName = file;
    udp.useUdp = true;
    udp.udpPort = quint16(exchangemanagerFreePort());
    udp.udpJobSize = 1;
    local.sendFileToLocalPeer(&udp);
    FileExchangeUDPManager *manager = local.udpManager();
    QVERIFY(manager);
    QCOMPARE(udp.udpManager.data(), manager);
    // The UDP job must not replace the TCP client made for the first one.
    QCOMPARE(local.tcpClient(), client);
    // Both jobs are local variables handed over by address, and they are destroyed before the
    // exchange declared above them. The waits make sure that neither transport is still working on
    // one when the function ends.
    QTRY_COMPARE_WITH_TIMEOUT(manager->clientCount(), 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!tcp.handler, 10000);
}

// The teacher's program: every transfer is the teacher's, carries the class's name for the teacher
// when the window gave none (a file sent from the window's own page), and the receive size limit
// does not hold back what it sends.
void TstExchangeManager::teacherSendsAsTheTeacher()
{
    // Declared before the exchange that is given its address, so it is destroyed after it.
    Teacher teacher(QStringLiteral("2.1.0.1901"));
    teacher.setName(QStringLiteral("Tess"));
    LocalExchange local;
    local.setPeer(&teacher);
    QVERIFY(local.isTeacherSide());
    // The flag is read from the shared manager's window, although the teacher was set on a
    // separate exchange. This is why the test has to clear it at the end.
    QVERIFY(m_manager->window()->sendsAsTeacher());
    const QString file = m_files.filePath(QStringLiteral("b.txt"));
    QVERIFY(writeFile(file, "b"));
    FilePeerInfo job;
    job.peerIp = QStringLiteral("127.0.0.1");
    job.fileName = file;
    local.sendFileToLocalPeer(&job);
    // Checked right after the call: the flag and the name are filled in as the job is handed over,
    // not when the transfer ends.
    QVERIFY(job.senderIsTeacher);
    QCOMPARE(job.localName, QStringLiteral("Tess"));
    // A name the window gave stays.
    FilePeerInfo named;
    named.peerIp = QStringLiteral("127.0.0.1");
    named.fileName = file;
    named.localName = QStringLiteral("Ms Tess Smith");
    // The first transfer is over before the second one starts, so the two never run at the same
    // time.
    QTRY_VERIFY_WITH_TIMEOUT(!job.handler, 10000);
    local.sendFileToLocalPeer(&named);
    QCOMPARE(named.localName, QStringLiteral("Ms Tess Smith"));
    QTRY_VERIFY_WITH_TIMEOUT(!named.handler, 10000);
    // Without this the shared window would go on sending as the teacher in the tests that follow.
    m_manager->window()->setSendsAsTeacher(false);
}

void TstExchangeManager::serverTakesOnlyTheClass()
{
    // A fresh port, so that this second server does not compete for the one given to the shared
    // manager.
    Settings::instance()->setFileServerPort(exchangemanagerFreePort());
    LocalExchange local;
    QVERIFY(local.server()->isListening());
    const quint16 port = local.server()->port();
    const QHostAddress student(QStringLiteral("127.0.1.9"));
    {
        ExchangePeer stranger;
        // Connecting works even for a stranger. The refusal shows afterwards, as an introduction
        // without an answer and a closed connection.
        QVERIFY(stranger.connectTo(port, QHostAddress::LocalHost, student));
        QVERIFY2(!stranger.introduce(), "a computer that is not in the class gets no answer");
        QVERIFY(stranger.waitClosed());
    }
    QVERIFY(local.server()->clients().isEmpty());
    // Announcing the peer is enough to admit its address; the server that turned it away keeps
    // running and is not made anew.
    local.peerChanged(peer(QStringLiteral("s9"), QStringLiteral("Sam")), student);
    ExchangePeer member;
    QVERIFY(member.connectTo(port, QHostAddress::LocalHost, student));
    QVERIFY(member.introduce());
    // Another computer of the same class is still a stranger.
    ExchangePeer other;
    QVERIFY(other.connectTo(port, QHostAddress::LocalHost, QHostAddress(QStringLiteral("127.0.1.10"))));
    QVERIFY(!other.introduce());
}

// The manager has a window made of widgets, so this test needs the full application object that
// QTEST_MAIN creates.
QTEST_MAIN(TstExchangeManager)
#include "tst_exchangemanager.moc"
