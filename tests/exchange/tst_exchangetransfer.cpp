// Transfers between two ends of the program on the loopback of a network namespace of the test's
// own, queued through the window as the classroom panels queue them: whole files arrive byte for byte and
// become history on both sides; a refused connection, a silent or rejecting receiver, and a receiver that
// goes away mid-transfer end the job without a success entry, and the queue moves on.
#include "app/settings/settings.h"
#include "classroomnetwork.h"
#include "exchange/connection/clientfileexchange.h"
#include "exchange/connection/serverfileexchange.h"
#include "exchange/filepeerinfo.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"
#include "exchangepeers.h"
#include "isolatedfolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Drives real file transfers between a sending and a receiving side that share one exchange
// window, and judges them by that window's queues and history and by the files on disk. Before
// each test the receiver is built, then the sender on its window, and the history count is noted.
// A test queues a file through the sender, waits in the event loop for rows to appear or go, and
// then compares contents. Success adds two history entries per file, one for each side, while a
// failed job must leave the count unchanged. Afterwards the send queue has to drain before both
// sides are torn down.
class TstExchangeTransfer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void filesArriveWhole_data();
    void filesArriveWhole();
    void queuedFilesGoOneAfterAnother();
    void failedJobsEndAndTheQueueMovesOn_data();
    void failedJobsEndAndTheQueueMovesOn();
    void receiverGoingAwayEndsTheJob();
    void rejectedFileEndsTheJob();
    void windowShowsProgressAndHistory();

private:
    int history() const { return m_side->window()->historyList()->count(); }

    std::unique_ptr<ReceivingSide> m_side;
    // Declared after m_side, so it is also destroyed first: it was built on the window that m_side
    // provides.
    std::unique_ptr<SendingSide> m_sender;
    // Tests compare against this count plus an offset, so entries already in the list do not
    // disturb them.
    int m_historyAtStart = 0;
};

// The idle timeout of 3000 ms has to stay well under the 15000 ms that tests wait for the send
// queue to empty; otherwise the silent peer's job would outlast the wait.
void TstExchangeTransfer::initTestCase()
{
    initProgramSettings();
    // The silent peer is given up soon.
    MessageHandlerFileExchange::setIdleTimeout(3000);
    Settings::instance()->setMaxFileSize(0);
}

void TstExchangeTransfer::init()
{
    m_side = std::make_unique<ReceivingSide>();
    QVERIFY(m_side->isReady());
    m_sender = std::make_unique<SendingSide>(m_side->window());
    m_historyAtStart = history();
}

// An emptied queue is a condition of every test here: a job still listed after 15 seconds fails
// the test that left it. The sender goes before the receiving side whose window it uses.
void TstExchangeTransfer::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->sendQueue()->topLevelItemCount(), 0, 15000);
    m_sender.reset();
    m_side.reset();
}

void TstExchangeTransfer::filesArriveWhole_data()
{
    QTest::addColumn<QByteArray>("content");
    // The seed comes from the size, so a row gets the same bytes on each run and different sizes
    // get different seeds: 65536 gives 196609, 65537 gives 196612.
    const auto random = [](int size) { return randomBytes(size, quint32(size) * 3 + 1); };
    QTest::newRow("an empty file") << random(0);
    QTest::newRow("one byte") << random(1);
    QTest::newRow("one byte short of a chunk") << random(65535);
    QTest::newRow("exactly one chunk") << random(65536);
    QTest::newRow("one byte over a chunk") << random(65537);
    QTest::newRow("one byte short of thirty kilobytes") << random(30719);
    QTest::newRow("thirty kilobytes") << random(30720);
    QTest::newRow("one byte over thirty kilobytes") << random(30721);
    QTest::newRow("more than two read blocks") << random(2 * 1048576 + 5);
    // Files that shrink to a thousandth of their size in a frame.
    QTest::newRow("a mebibyte of zeros") << QByteArray(1048576, '\0');
    // The sentence is 45 bytes with its trailing space, so 23302 repeats make 1048590 bytes, 14
    // more than a mebibyte.
    QTest::newRow("a mebibyte of repeated text")
        << QByteArray("The quick brown fox jumps over the lazy dog. ").repeated(23302);
    QTest::newRow("a blank white A4 picture") << blankPicture();
    // Blank, random and blank stretches follow each other, so one file holds parts that compress
    // well and a part that does not.
    QTest::newRow("a picture that is half blank")
        << blankPicture().left(3 << 20) + random(1 << 20) + QByteArray(1 << 20, '\xff');
}

void TstExchangeTransfer::filesArriveWhole()
{
    QFETCH(QByteArray, content);
    m_sender->queue(m_sender->fileOf(QStringLiteral("sheet.bin"), content));
    // This wait must come first, because the name and content checks below look only once and do
    // not retry.
    QTRY_COMPARE_WITH_TIMEOUT(history(), m_historyAtStart + 2, 20000);
    // The list must match exactly, so a second file left in the folder fails the test too.
    QCOMPARE(m_side->savedFiles(), QStringList{QStringLiteral("sheet.bin")});
    QCOMPARE(sha256(readFile(m_side->saveFolder() + QStringLiteral("/sheet.bin"))), sha256(content));
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->sendQueue()->topLevelItemCount(), 0, 5000);
    QCOMPARE(m_side->window()->receiveQueue()->topLevelItemCount(), 0);
}

void TstExchangeTransfer::queuedFilesGoOneAfterAnother()
{
    // Each file repeats its own digit and has its own length, so mixed-up contents show: f2.txt is
    // 3000 times the digit 2.
    for (int i = 0; i < 4; ++i)
        m_sender->queue(m_sender->fileOf(QStringLiteral("f%1.txt").arg(i),
                                         QByteArray::number(i).repeated(1000 * (i + 1))));
    QTRY_COMPARE_WITH_TIMEOUT(m_side->finishedFiles().size(), 4, 20000);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(readFile(m_side->saveFolder() + QStringLiteral("/f%1.txt").arg(i)),
                 QByteArray::number(i).repeated(1000 * (i + 1)));
    // Four files with a sent and a received entry each make eight.
    QTRY_COMPARE_WITH_TIMEOUT(history(), m_historyAtStart + 8, 10000);
}

void TstExchangeTransfer::failedJobsEndAndTheQueueMovesOn_data()
{
    QTest::addColumn<QString>("peer");
    QTest::newRow("nobody listens at the address") << "refused";
    QTest::newRow("the peer accepts and never answers") << "silent";
    QTest::newRow("the peer answers with garbage") << "garbage";
}

void TstExchangeTransfer::failedJobsEndAndTheQueueMovesOn()
{
    QFETCH(QString, peer);
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost));
    // Read while the server still listens, since a closed QTcpServer reports port 0.
    const quint16 otherPort = other.serverPort();
    // Closing frees the port again, so the connection attempt finds no listener. In the silent
    // case the server stays open and the system accepts the connection, but nothing ever replies.
    if (peer == QLatin1String("refused"))
        other.close();
    if (peer == QLatin1String("garbage")) {
        connect(&other, &QTcpServer::newConnection, &other, [&other] {
            QTcpSocket *socket = other.nextPendingConnection();
            socket->write(QByteArray(64, '\xff'));
        });
    }
    const quint16 goodPort = m_side->port();
    m_sender->queue(m_sender->fileOf(QStringLiteral("lost.txt"), "never arrives"), otherPort);
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->sendQueue()->topLevelItemCount(), 0, 15000);
    // The failed job must leave no entry; the later check for plus 2 therefore counts the second
    // file alone.
    QCOMPARE(history(), m_historyAtStart);
    m_sender->queue(m_sender->fileOf(QStringLiteral("next.txt"), "arrives"), goodPort);
    QTRY_COMPARE_WITH_TIMEOUT(m_side->savedFiles(), QStringList{QStringLiteral("next.txt")}, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(history(), m_historyAtStart + 2, 10000);
}

void TstExchangeTransfer::receiverGoingAwayEndsTheJob()
{
    // Held to the receiver's megabyte a second, the file is still coming when the receiver goes.
    const QByteArray content = randomBytes(8 << 20, 9);
    m_sender->queue(m_sender->fileOf(QStringLiteral("big.bin"), content));
    QTRY_VERIFY_WITH_TIMEOUT(m_side->window()->receiveQueue()->topLevelItemCount() == 1, 10000);
    const QString folder = m_side->saveFolder();
    // Something in the save folder proves that writing has begun, so the server is stopped in the
    // middle of the file and not before it. At a megabyte a second, 8 MiB leave about eight
    // seconds for this.
    QTRY_VERIFY_WITH_TIMEOUT(!m_side->savedFiles().isEmpty(), 10000);
    // The receiving program's server and its connections go; its save folder stays to look at.
    m_side->stopServer();
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->sendQueue()->topLevelItemCount(), 0, 15000);
    // The receiving program's rows went with it; here they share the sender's window.
    m_side->window()->receiveQueue()->clear();
    QVERIFY(!QFile::exists(folder + QStringLiteral("/big.bin")));
    // The partial copy has to go as well, not just the final name be absent; its removal may come
    // a little later, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(m_side->savedFiles().isEmpty(), 5000);
    QCOMPARE(history(), m_historyAtStart);
}

void TstExchangeTransfer::rejectedFileEndsTheJob()
{
    auto *confirm = m_side->window()->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation"));
    QVERIFY(confirm);
    // With confirmation required, the incoming file stays as a row in the receive queue until it
    // is answered, which gives the test time to reject it.
    confirm->setChecked(true);
    m_sender->queue(m_sender->fileOf(QStringLiteral("unwanted.txt"), "no thanks"));
    QTreeWidget *received = m_side->window()->receiveQueue();
    QTRY_COMPARE_WITH_TIMEOUT(received->topLevelItemCount(), 1, 10000);
    received->topLevelItem(0)->setSelected(true);
    // Called by name through the meta-object system, which returns false if no such invokable
    // method exists, so a rename fails here.
    QVERIFY(QMetaObject::invokeMethod(m_side->window(), "receiveRejectFiles"));
    QTRY_COMPARE_WITH_TIMEOUT(m_side->window()->sendQueue()->topLevelItemCount(), 0, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(received->topLevelItemCount(), 0, 10000);
    // Switched back before the last checks, because a failing check returns at once and would skip
    // it.
    confirm->setChecked(false);
    QVERIFY(m_side->savedFiles().isEmpty());
    QCOMPARE(history(), m_historyAtStart);
}

namespace {
// Where the window's pictures go when someone wants to look at them.
void keepShot(const QImage &shot, const char *name)
{
    // An unset variable reads as empty, so an ordinary run writes no pictures.
    const QString folder = qEnvironmentVariable("LUMORA_SHOTS");
    if (!folder.isEmpty())
        shot.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}
} // namespace

void TstExchangeTransfer::windowShowsProgressAndHistory()
{
    FileExchangeWidget *window = m_side->window();
    window->resize(900, 600);
    window->showPage(FileExchangeWidget::QueuePage);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Taken before anything is queued, as the picture the busy window must differ from.
    const QImage idle = window->grab().toImage();
    const QByteArray content = randomBytes(6 << 20, 21);
    m_sender->queue(m_sender->fileOf(QStringLiteral("lesson video.bin"), content));
    QTreeWidget *sending = window->sendQueue();
    // The row count is tested first, so the item is not touched while the queue is empty. Waiting
    // for a done value above 0 shows that progress is reported during the transfer; 6 MiB keep it
    // running long enough to see.
    QTRY_VERIFY_WITH_TIMEOUT(
        sending->topLevelItemCount() == 1 &&
            sending->topLevelItem(0)->data(QueueRow::ProgressColumn, QueueRow::DoneRole).toLongLong() > 0,
        10000);
    // The pointer is good only while the job is listed, so the row is read before the wait for the
    // transfer's end.
    QTreeWidgetItem *row = sending->topLevelItem(0);
    QCOMPARE(row->data(QueueRow::ProgressColumn, QueueRow::TotalRole).toLongLong(), qint64(content.size()));
    QVERIFY(!row->text(QueueRow::ProgressColumn).isEmpty());
    const QImage busy = window->grab().toImage();
    keepShot(busy, "exchange-transfer");
    QVERIFY2(busy != idle, "the window shows the rows of the running transfer");
    QTRY_COMPARE_WITH_TIMEOUT(history(), m_historyAtStart + 2, 30000);
    window->pages()->setCurrentIndex(FileExchangeWidget::HistoryPage);
    const QImage shownHistory = window->grab().toImage();
    keepShot(shownHistory, "exchange-history");
    QVERIFY(window->historyList()->isVisible());
    // The newest entry is taken as the last one, and itemWidget returns null for a row that has no
    // widget of its own.
    QVERIFY(window->historyList()->itemWidget(window->historyList()->item(history() - 1)));
    window->hide();
}

// In a network namespace of the test's own where it can have one; on the loopback of the machine
// otherwise.
LUMORA_TEST_ENTRY(exchangetransferTestMain)
{
    ClassroomNetwork::isolate();
    QApplication app(argc, argv);
    TstExchangeTransfer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exchangetransfer.moc"
