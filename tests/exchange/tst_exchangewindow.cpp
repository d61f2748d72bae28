// The file-exchange window's queues without a transport behind them: what "Send" makes of the
// chosen files and recipients, which rows start and when, the UDP jobs, the size limit, requests
// from the classroom panels, a departing peer, answers to incoming files, moving rows, and the
// end of a transfer that turns a row into history.
#include "app/settings/settings.h"
#include "exchange/filepeerinfo.h"
#include "exchange/localexchange.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"
#include "isolatedfolders.h"

#include <QCheckBox>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace QueueRow;

// Drives the one shared window as a user and a transport would and reads the result from its queue
// rows. Recipients and files go in, addToQueue turns them into rows, and each record the window
// hands out through sendFileToLocalPeer lands in m_started. A test then plays the transport by
// calling end(), and the window drops the row and starts what is due once the event loop runs,
// hence the QTRY checks after it. The window outlives the single tests, so init() and cleanup()
// must bring settings, queues, peers and history back to a known state.
class TstExchangeWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in the order declared: initTestCase() once, then init() and
    // cleanup() around each test function and each of its data rows. A slot ending in _data feeds
    // the test of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void formatSize_data();
    void formatSize();
    void filesTimesRecipientsMakeOneRowEach();
    void oneRecipientIsNoJob();
    void sendNeedsFilesAndARecipient();
    void udpJobsStartTogether();
    void udpJobCountsAgainFromZeroOnceTheQueueIsEmpty();
    void sizeLimit_data();
    void sizeLimit();
    void requestWithoutFilesOpensTheSendPage();
    void requestWithMissingFileQueuesNothing();
    void departingPeerTakesItsWaitingRows();
    void incomingFileIsAnsweredOnce();
    void runningRowMovedDownKeepsRunning();
    void endedRowBecomesHistoryOnlyWhenWhole();
    void receivingFilesFollowsTheReceiveQueue();
    void recordWithoutRowOrHandlerDoesNothing();

private:
    // Recipients in the list, the given ones selected.
    void addRecipients(const QStringList &names, const QStringList &selected);
    // Writes a file of exactly this many bytes and returns its path. A second call with the same
    // name reuses the path.
    QString fileOf(const QString &name, int size);
    // Returns null for an index past the end, so tests compare the row count before they use the
    // row.
    QTreeWidgetItem *sendRow(int i) const { return m_window->sendQueue()->topLevelItem(i); }
    static FilePeerInfo *recordOf(QTreeWidgetItem *row)
    {
        // The pointer is kept as void * in the variant. A row without the role gives an invalid
        // variant, which reads back as null, so this also tells whether a row has been given a
        // record.
        return static_cast<FilePeerInfo *>(row->data(TypeColumn, RecordRole).value<void *>());
    }
    // Called by name through the meta-object, which reaches the slot whatever its access. An
    // unknown name fails the QVERIFY, but that leaves only this helper and the calling test goes
    // on.
    void send() { QVERIFY(QMetaObject::invokeMethod(m_window, "addToQueue")); }
    // The transport says the row's transfer ended.
    void end(QTreeWidgetItem *row, bool whole)
    {
        // The outcome has to be on the row before the signal goes out, as the signal itself
        // carries only the row.
        row->setData(TypeColumn, SucceededRole, whole);
        emit m_window->fileSendToPeer(row);
    }

    // Removed from disk with its contents when the test object is destroyed.
    QTemporaryDir m_files;
    // Borrowed from FileExchangeWidget::instance(), not deleted here.
    FileExchangeWidget *m_window = nullptr;
    // What the window handed to the transport, in order.
    QList<FilePeerInfo *> m_started;
};

// Connects once for the whole run. The same connect in init() would add one more per test, and
// each started record would then be appended several times.
void TstExchangeWindow::initTestCase()
{
    // The program settings are set up before the window is first asked for.
    initProgramSettings();
    m_window = FileExchangeWidget::instance();
    connect(m_window, &FileExchangeWidget::sendFileToLocalPeer, this,
            [this](FilePeerInfo *record) { m_started.append(record); });
}

// Resets what single tests change in the settings, so that a size limit or UDP left on by one does
// not reach the next.
void TstExchangeWindow::init()
{
    Settings *settings = Settings::instance();
    // 0 stands for no limit, as the sizeLimit() rows check.
    settings->setMaxFileSize(0);
    settings->setFileExchangeUseUDP(false);
    // The list may still point to records deleted when their rows ended. Tests also read it by
    // index from 0.
    m_started.clear();
}

// Empties the window even after a failed test, since Qt Test calls this in that case too.
void TstExchangeWindow::cleanup()
{
    // Every send ends as a transport ends it, so that the queue empties as it does in use.
    QTreeWidget *sending = m_window->sendQueue();
    // Rows leave only when events are processed, so the inner loop can go by index while it
    // reports each row. The outer loop repeats until nothing is left.
    while (sending->topLevelItemCount() > 0) {
        for (int i = 0; i < sending->topLevelItemCount(); ++i)
            end(sending->topLevelItem(i), false);
        QCoreApplication::processEvents();
    }
    // Receive rows get no end signal here. Their records are reachable only through the rows, so
    // they are deleted before clear() destroys the rows. A row without a record yields null, and
    // deleting null does nothing.
    QTreeWidget *receiving = m_window->receiveQueue();
    for (int i = 0; i < receiving->topLevelItemCount(); ++i)
        delete recordOf(receiving->topLevelItem(i));
    receiving->clear();
    m_window->peerList()->clear();
    // endedRowBecomesHistoryOnlyWhenWhole() counts the entries from an empty list.
    m_window->clearHistory();
}

// Fills the list the way the window expects to find it: name as text, id and address under their
// roles. The id is the name in lower case, so "Ann" is "ann", which is what peerLeft() and the
// requests use.
void TstExchangeWindow::addRecipients(const QStringList &names, const QStringList &selected)
{
    for (const QString &name : names) {
        // Made with the list as parent, because an item outside a tree cannot be selected.
        auto *row = new QTreeWidgetItem(m_window->peerList());
        row->setText(0, name);
        row->setData(0, LocalExchange::PeerIdRole, name.toLower());
        row->setData(0, LocalExchange::PeerAddressRole,
                     QStringLiteral("10.0.0.%1").arg(names.indexOf(name) + 2));
        row->setSelected(selected.contains(name));
    }
}

QString TstExchangeWindow::fileOf(const QString &name, int size)
{
    const QString path = m_files.filePath(name);
    writeFile(path, QByteArray(size, 'f'));
    return path;
}

// The unit changes only above 1024 of the smaller one, so exactly 1024 keeps it. Fractions show
// two decimals: 1025 / 1024 is 1.00098 and prints as 1.00, 1536 / 1024 as 1.50, while exact
// multiples print without decimals.
void TstExchangeWindow::formatSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0 B";
    QTest::newRow("one byte") << qint64(1) << "1 B";
    QTest::newRow("1024 bytes stay bytes") << qint64(1024) << "1024 B";
    QTest::newRow("one byte more is kilobytes") << qint64(1025) << "1.00 KB";
    QTest::newRow("one and a half kilobytes") << qint64(1536) << "1.50 KB";
    QTest::newRow("a mebibyte stays kilobytes") << qint64(1048576) << "1024 KB";
    QTest::newRow("one and a half gibibytes") << qint64(1610612736) << "1.50 GB";
    // Shifted as qint64, since 5 * 2^40 does not fit in a 32-bit int.
    QTest::newRow("five tebibytes") << (qint64(5) << 40) << "5 TB";
}

void TstExchangeWindow::formatSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FileExchangeWidget::formatSize(bytes), text);
}

// Follows one send through its whole course: rows made, first file started, its job ended row by
// row, next file started.
void TstExchangeWindow::filesTimesRecipientsMakeOneRowEach()
{
    // Cid is listed but not selected and must get no row: 3 files times 2 recipients make 6.
    addRecipients({"Ann", "Bob", "Cid"}, {"Ann", "Bob"});
    const QStringList files{fileOf("a.txt", 3), fileOf("b.txt", 4), fileOf("c.txt", 5)};
    m_window->chooseFiles(files);
    send();
    QTreeWidget *queue = m_window->sendQueue();
    QCOMPARE(queue->topLevelItemCount(), 6);
    // Rows are grouped by file, then by recipient, so that the rows of one job are neighbours.
    const QStringList expected{"a.txt Ann", "a.txt Bob", "b.txt Ann", "b.txt Bob", "c.txt Ann", "c.txt Bob"};
    for (int i = 0; i < 6; ++i) {
        QTreeWidgetItem *row = sendRow(i);
        QCOMPARE(QFileInfo(row->text(FileColumn)).fileName() + QLatin1Char(' ') + row->text(PeerColumn),
                 expected.at(i));
        QCOMPARE(row->toolTip(PeerColumn),
                 row->text(PeerColumn) == QLatin1String("Ann") ? "10.0.0.2" : "10.0.0.3");
        QCOMPARE(row->data(TypeColumn, PeerTypeRole).toInt(), int(PT_LOCAL));
    }
    QCOMPARE(m_window->pages()->currentIndex(), int(FileExchangeWidget::QueuePage));
    // The first file starts, to both recipients at once, each on a connection of its own (one
    // job); the other files wait without a record.
    QCOMPARE(m_started.size(), 2);
    QCOMPARE(recordOf(sendRow(0)), m_started.at(0));
    QCOMPARE(recordOf(sendRow(1)), m_started.at(1));
    QCOMPARE(m_started.first()->fileName, files.first());
    QCOMPARE(m_started.at(0)->peerIp, QStringLiteral("10.0.0.2"));
    QCOMPARE(m_started.at(1)->peerIp, QStringLiteral("10.0.0.3"));
    // A real job number is 0 or more; oneRecipientIsNoJob() shows -1 for a row outside any job.
    QVERIFY(m_started.at(0)->tcpJobId >= 0);
    QCOMPARE(m_started.at(1)->tcpJobId, m_started.at(0)->tcpJobId);
    // Kept: an ended row's record is deleted.
    const int firstJob = m_started.at(0)->tcpJobId;
    // Looks at the variant itself: the role must not be set at all, not merely hold null.
    for (int i = 2; i < 6; ++i)
        QVERIFY(!sendRow(i)->data(TypeColumn, RecordRole).isValid());
    // One of the job ends: the other still runs, so nothing new starts.
    end(sendRow(0), true);
    QTRY_COMPARE(queue->topLevelItemCount(), 5);
    QCOMPARE(m_started.size(), 2);
    // The whole job ended: the next file starts to both, as a job of its own.
    end(sendRow(0), true);
    // Bob's row moved up to index 0 when Ann's left, so the second end() hits his. Of six rows
    // four remain, two for b.txt and two for c.txt.
    QTRY_COMPARE(m_started.size(), 4);
    QCOMPARE(queue->topLevelItemCount(), 4);
    QCOMPARE(m_started.at(2)->fileName, files.at(1));
    QCOMPARE(m_started.at(2)->peerName, QStringLiteral("Ann"));
    QCOMPARE(m_started.at(3)->peerName, QStringLiteral("Bob"));
    QCOMPARE(m_started.at(3)->tcpJobId, m_started.at(2)->tcpJobId);
    QVERIFY(m_started.at(2)->tcpJobId != firstJob);
}

// Counterpart to the shared job: with a single recipient the second file waits for the first, and
// the record carries no job number.
void TstExchangeWindow::oneRecipientIsNoJob()
{
    addRecipients({"Ann", "Bob"}, {"Ann"});
    m_window->chooseFiles({fileOf("a.txt", 3), fileOf("b.txt", 4)});
    send();
    // One after the other on the one connection, as before.
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 2);
    QCOMPARE(m_started.size(), 1);
    QCOMPARE(m_started.first()->tcpJobId, -1);
}

// Tries Send with nothing chosen, then with a file but no recipient, then with both.
void TstExchangeWindow::sendNeedsFilesAndARecipient()
{
    addRecipients({"Ann"}, {});
    m_window->chooseFiles({});
    send();
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 0);
    const QString file = fileOf("sheet.pdf", 10);
    m_window->chooseFiles({file});
    // Capturing starts after the first send, so the message found must come from the second.
    MessageCapture log;
    send();
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 0);
    QVERIFY(log.contains(QStringLiteral("FileExchangeWidget: info select at least one peer")));
    // The files stay chosen for when a recipient is picked.
    QCOMPARE(m_window->chosenFiles(), QStringList{file});
    m_window->peerList()->topLevelItem(0)->setSelected(true);
    send();
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 1);
}

// Checks what each record is told about its UDP job, then how job numbers advance while the first
// job still occupies the queue.
void TstExchangeWindow::udpJobsStartTogether()
{
    Settings::instance()->setFileExchangeUseUDP(true);
    addRecipients({"Ann", "Bob", "Cid"}, {"Ann", "Bob", "Cid"});
    m_window->chooseFiles({fileOf("one.bin", 100)});
    send();
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 3);
    // All three start at once, each told how many of the job are still to start.
    QCOMPARE(m_started.size(), 3);
    // udpJobSize counts down over the records in start order: 3, 2, 1 for three recipients.
    QList<int> sizes;
    for (FilePeerInfo *record : qAsConst(m_started)) {
        QVERIFY(record->useUdp);
        QCOMPARE(record->udpJobId, 0);
        QCOMPARE(record->udpPort, quint16(63010));
        QCOMPARE(record->multicastGroup, QStringLiteral("224.0.0.1"));
        sizes.append(record->udpJobSize);
    }
    QCOMPARE(sizes, (QList<int>{3, 2, 1}));
    // One recipient needs no UDP, yet takes a job number.
    for (const QString &name : {"Bob", "Cid"})
        m_window->peerList()->findItems(name, Qt::MatchExactly).first()->setSelected(false);
    // Only Ann is still selected, so this adds one row at index 3, after the three of the first
    // job.
    m_window->chooseFiles({fileOf("two.bin", 100)});
    send();
    QVERIFY(!sendRow(3)->data(TypeColumn, UdpRole).isValid());
    m_window->peerList()->findItems(QStringLiteral("Bob"), Qt::MatchExactly).first()->setSelected(true);
    m_window->chooseFiles({fileOf("three.bin", 100)});
    send();
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 6);
    // The first send was job 0 and the one to Ann alone used up 1, so three.bin gets 2 on both its
    // rows, at 4 and 5.
    QCOMPARE(sendRow(4)->data(TypeColumn, UdpRole).value<UdpInformation>().udpJobId, 2);
    QCOMPARE(sendRow(5)->data(TypeColumn, UdpRole).value<UdpInformation>().udpJobId, 2);
    // Still the first three: the later rows wait, as no transfer has ended.
    QCOMPARE(m_started.size(), 3);
}

// Without the restart the second round would find job 1 in its rows.
void TstExchangeWindow::udpJobCountsAgainFromZeroOnceTheQueueIsEmpty()
{
    Settings::instance()->setFileExchangeUseUDP(true);
    addRecipients({"Ann", "Bob"}, {"Ann", "Bob"});
    for (int round = 0; round < 2; ++round) {
        m_window->chooseFiles({fileOf("job.bin", 10)});
        send();
        QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 2);
        QCOMPARE(sendRow(0)->data(TypeColumn, UdpRole).value<UdpInformation>().udpJobId, 0);
        end(sendRow(0), true);
        // Row 1 is still at index 1 here, because the row ended just before leaves only when the
        // event loop runs.
        end(sendRow(1), true);
        QTRY_COMPARE(m_window->sendQueue()->topLevelItemCount(), 0);
    }
}

// Each row gives the limit, the role of the sender, the sizes written and the sizes expected in
// the queue. The limit is inclusive: with 1000, a file of 1000 bytes goes and one of 1001 does
// not. An empty file is queued like any other.
void TstExchangeWindow::sizeLimit_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<int>>("queued");
    QTest::newRow("a file one byte over the limit is refused, the others go")
        << qint64(1000) << false << QList<int>{1001, 1000, 0} << QList<int>{1000, 0};
    QTest::newRow("a limit of 0 is no limit")
        << qint64(0) << false << QList<int>{5000, 0} << QList<int>{5000, 0};
    // 4096 * 2^20 is 4294967296 bytes, more than a 32-bit int can hold.
    QTest::newRow("a limit past 2 GiB takes every small file")
        << (qint64(4096) << 20) << false << QList<int>{7, 70000} << QList<int>{7, 70000};
    // The limit is what a computer receives; the teacher's files to the class ignore it.
    QTest::newRow("the teacher's file over the limit goes")
        << qint64(1000) << true << QList<int>{6 << 20, 1001, 10} << QList<int>{6 << 20, 1001, 10};
}

void TstExchangeWindow::sizeLimit()
{
    QFETCH(qint64, limit);
    QFETCH(bool, teacher);
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, queued);
    Settings::instance()->setMaxFileSize(limit);
    m_window->setSendsAsTeacher(teacher);
    // A failing QCOMPARE returns from the test early. The guard still turns the teacher role off,
    // which init() does not reset.
    const auto student = qScopeGuard([this] { m_window->setSendsAsTeacher(false); });
    addRecipients({"Ann"}, {"Ann"});
    QStringList files;
    for (int i = 0; i < sizes.size(); ++i)
        files.append(fileOf(QStringLiteral("f%1.bin").arg(i), sizes.at(i)));
    m_window->chooseFiles(files);
    MessageCapture log;
    send();
    QList<int> rows;
    // Sizes are read back from disk through the path in the row, so the check covers which files
    // were queued and in what order.
    for (int i = 0; i < m_window->sendQueue()->topLevelItemCount(); ++i)
        rows.append(int(QFileInfo(sendRow(i)->text(FileColumn)).size()));
    QCOMPARE(rows, queued);
    // One warning per refused file: three sizes with two queued must log exactly one.
    QCOMPARE(log.count(QStringLiteral("FileExchange: warning, added file to large.")),
             sizes.size() - queued.size());
}

void TstExchangeWindow::requestWithoutFilesOpensTheSendPage()
{
    // Ann starts out selected, so the request has to replace the selection with Bob, not add to
    // it.
    addRecipients({"Ann", "Bob"}, {"Ann"});
    m_window->addFileToQueue(UiFileInfo(PT_LOCAL, QStringLiteral("10.0.0.3"), QStringLiteral("Bob"),
                                        QStringLiteral("bob"), QStringLiteral("Tess"), QStringList()));
    QCOMPARE(m_window->pages()->currentIndex(), int(FileExchangeWidget::SendPage));
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 0);
    const QList<QTreeWidgetItem *> selected = m_window->peerList()->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(0), QStringLiteral("Bob"));
    // The files the teacher then picks go to Bob under the teacher's name.
    m_window->chooseFiles({fileOf("for bob.txt", 4)});
    send();
    QCOMPARE(m_started.size(), 1);
    QCOMPARE(m_started.first()->peerName, QStringLiteral("Bob"));
    QCOMPARE(m_started.first()->localName, QStringLiteral("Tess"));
    // A request with files queues them at once.
    m_window->addFileToQueue(UiFileInfo(PT_LOCAL, QStringLiteral("10.0.0.2"), QStringLiteral("Ann"),
                                        QStringLiteral("ann"), QStringLiteral("Tess"),
                                        QStringList{fileOf("for ann.txt", 4)}));
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 2);
    QCOMPARE(sendRow(1)->text(PeerColumn), QStringLiteral("Ann"));
}

void TstExchangeWindow::requestWithMissingFileQueuesNothing()
{
    // Must exist before the request, as it is searched for a message logged during the call.
    MessageCapture log;
    m_window->addFileToQueue(UiFileInfo(PT_LOCAL, QStringLiteral("10.0.0.2"), QStringLiteral("Ann"),
                                        QStringLiteral("ann"), QStringLiteral("Tess"),
                                        QStringList{m_files.filePath(QStringLiteral("gone.txt"))}));
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 0);
    QVERIFY(log.contains(QStringLiteral("FileExchange: error added file don't exists/")));
}

// The queue starts as 1.txt Ann, 1.txt Bob, 2.txt Ann, 2.txt Bob, with the first two running. Only
// index 2 both belongs to Ann and still waits.
void TstExchangeWindow::departingPeerTakesItsWaitingRows()
{
    addRecipients({"Ann", "Bob"}, {"Ann", "Bob"});
    m_window->chooseFiles({fileOf("1.txt", 1), fileOf("2.txt", 2)});
    send();
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 4);
    QVERIFY(recordOf(sendRow(0)));
    // The first file goes to both at once.
    QVERIFY(recordOf(sendRow(1)));
    QCOMPARE(m_started.size(), 2);
    const int history = m_window->historyList()->count();
    // Takes the peer id, not the shown name. The rows are checked right after the call, so the
    // waiting row has to go without the event loop.
    m_window->peerLeft(QStringLiteral("ann"));
    // Ann's running row waits for its transport to end; her waiting row is gone, Bob's stay.
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 3);
    QStringList left;
    for (int i = 0; i < 3; ++i)
        left.append(QFileInfo(sendRow(i)->text(FileColumn)).fileName() + QLatin1Char(' ') +
                    sendRow(i)->text(PeerColumn));
    QCOMPARE(left, (QStringList{"1.txt Ann", "1.txt Bob", "2.txt Bob"}));
    QCOMPARE(m_window->historyList()->count(), history);
    // The departure starts nothing.
    QCOMPARE(m_started.size(), 2);
}

// The checkbox counts at the moment a row is added: ticked for the first file, cleared for the
// second, and the first goes on waiting after the change.
void TstExchangeWindow::incomingFileIsAnsweredOnce()
{
    auto *confirm = m_window->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation"));
    confirm->setChecked(true);
    QTreeWidgetItem *waiting = m_window->addNewReceiveItem(PT_LOCAL, QStringLiteral("10.0.0.2"),
                                                           QStringLiteral("Ann"), QStringLiteral("a.txt"));
    // Row and record point to each other, as they do for a real transfer. No handler is attached,
    // so the answer goes nowhere beyond the row; cleanup() deletes the record.
    auto *record = new FilePeerInfo;
    record->queueItem = waiting;
    waiting->setData(TypeColumn, RecordRole, QVariant::fromValue(static_cast<void *>(record)));
    confirm->setChecked(false);
    QTreeWidgetItem *taken = m_window->addNewReceiveItem(PT_LOCAL, QStringLiteral("10.0.0.3"),
                                                         QStringLiteral("Bob"), QStringLiteral("b.txt"));
    QCOMPARE(waiting->text(ConfirmColumn), QStringLiteral("Confirm"));
    QCOMPARE(waiting->data(ConfirmColumn, ConfirmRole).toString(), QStringLiteral("1"));
    QCOMPARE(taken->text(ConfirmColumn), QStringLiteral("Done"));
    QCOMPARE(taken->text(PeerColumn), QStringLiteral("Bob"));
    QCOMPARE(taken->toolTip(PeerColumn), QStringLiteral("10.0.0.3"));
    // Both rows are selected so that accepting has to skip the one already done.
    waiting->setSelected(true);
    taken->setSelected(true);
    QVERIFY(QMetaObject::invokeMethod(m_window, "receiveAcceptFiles"));
    QCOMPARE(waiting->text(ConfirmColumn), QStringLiteral("Accepted"));
    QCOMPARE(waiting->data(ConfirmColumn, ConfirmRole).toString(), QStringLiteral("0"));
    QCOMPARE(taken->text(ConfirmColumn), QStringLiteral("Done"));
    // A second answer finds no row that waits.
    QVERIFY(QMetaObject::invokeMethod(m_window, "receiveRejectFiles"));
    QCOMPARE(waiting->text(ConfirmColumn), QStringLiteral("Accepted"));
    QCOMPARE(taken->text(ConfirmColumn), QStringLiteral("Done"));
}

// With r0 running, the order goes from r0 r1 r2 to r1 r0 r2 and then r1 r2 r0; a third move
// changes nothing.
void TstExchangeWindow::runningRowMovedDownKeepsRunning()
{
    addRecipients({"Ann"}, {"Ann"});
    m_window->chooseFiles({fileOf("r0.txt", 1), fileOf("r1.txt", 1), fileOf("r2.txt", 1)});
    send();
    QTreeWidgetItem *running = sendRow(0);
    QVERIFY(recordOf(running));
    // The move acts on selected rows, so only the running one may be selected. It has to stay
    // selected afterwards, since the next moves do not select it again.
    m_window->sendQueue()->clearSelection();
    running->setSelected(true);
    QVERIFY(QMetaObject::invokeMethod(m_window, "sendMoveDown"));
    // Compares pointers: the very same item must move, because its running transfer is tied to it.
    QCOMPARE(sendRow(1), running);
    QVERIFY(recordOf(running));
    QCOMPARE(m_started.size(), 1);
    // The last row cannot move further down, the first not further up.
    QVERIFY(QMetaObject::invokeMethod(m_window, "sendMoveDown"));
    QCOMPARE(sendRow(2), running);
    QVERIFY(QMetaObject::invokeMethod(m_window, "sendMoveDown"));
    QCOMPARE(sendRow(2), running);
    // When it ends, the row now first starts.
    end(running, true);
    QTRY_COMPARE(m_started.size(), 2);
    QVERIFY(m_started.last()->fileName.endsWith(QStringLiteral("r1.txt")));
}

// Ends one transfer whole and one cut short, and expects a history entry only for the first.
void TstExchangeWindow::endedRowBecomesHistoryOnlyWhenWhole()
{
    addRecipients({"Ann"}, {"Ann"});
    m_window->findChild<QCheckBox *>(QStringLiteral("cB_Annotation"))->setChecked(true);
    m_window->findChild<QCheckBox *>(QStringLiteral("cB_DueDate"))->setChecked(true);
    m_window->chooseFiles({fileOf("whole.txt", 5), fileOf("cut.txt", 5)});
    send();
    // One entry for each of the two ticked boxes. Read before end(), after which this record is
    // gone.
    QCOMPARE(m_started.first()->metaData.size(), 2);
    QVERIFY(m_started.first()->metaData.value(QStringLiteral("M_DueData")).toDateTime().isValid());
    // Counts insertions, so an entry added and removed again would still show, which the length of
    // the list would hide.
    QSignalSpy history(m_window->historyList()->model(), &QAbstractItemModel::rowsInserted);
    end(sendRow(0), true);
    QTRY_COMPARE(m_started.size(), 2);
    QCOMPARE(history.count(), 1);
    // The file changed at once, not at the end of the run.
    QTRY_VERIFY(QFileInfo::exists(m_window->historyFilePath()));
    // cut.txt has moved up to index 0 and is running by now.
    end(sendRow(0), false);
    QTRY_COMPARE(m_window->sendQueue()->topLevelItemCount(), 0);
    QCOMPARE(history.count(), 1);
    QCOMPARE(m_window->historyList()->count(), 1);
    QMetaObject::invokeMethod(m_window, "clearSendInfo");
}

void TstExchangeWindow::receivingFilesFollowsTheReceiveQueue()
{
    // Created before the row, so that no signal sent while it is added or changes status is
    // missed.
    QSignalSpy receiving(m_window, &FileExchangeWidget::receivingFiles);
    QTreeWidgetItem *row = m_window->addNewReceiveItem(PT_LOCAL, QStringLiteral("10.0.0.2"),
                                                       QStringLiteral("Ann"), QStringLiteral("a.txt"));
    row->setText(StatusColumn, QStringLiteral("Receiving data"));
    // last() needs a non-empty list, so this check has to come first.
    QVERIFY(!receiving.isEmpty());
    QCOMPARE(receiving.last().first().toBool(), true);
    emit m_window->fileReceivedFromPeer(row);
    // The macro evaluates the expression again on each try, so it sees a signal that arrives
    // later.
    QTRY_COMPARE(receiving.last().first().toBool(), false);
    QCOMPARE(m_window->receiveQueue()->topLevelItemCount(), 0);
}

// Calls the record first with queueItem null and nothing connected, where each call must be
// harmless, then with a row to write into.
void TstExchangeWindow::recordWithoutRowOrHandlerDoesNothing()
{
    FilePeerInfo record;
    record.peerName = QStringLiteral("Ann");
    record.setStatusText(QStringLiteral("Sending data"));
    record.setColumnText(FileColumn, QStringLiteral("x"));
    record.setPeerNameText();
    record.setProgress(5, 10);
    record.updateSpeed(100);
    // The byte count is remembered even without a row; the speed further down is measured from it.
    QCOMPARE(record.lastBytes, qint64(100));
    record.answerConfirmation(true);
    record.togglePause();
    record.abortTransfer();
    record.emitSendDone(true);
    QCoreApplication::processEvents();
    QCOMPARE(m_window->sendQueue()->topLevelItemCount(), 0);
    // With a row, the same calls write into it.
    auto *row = new QTreeWidgetItem(m_window->sendQueue());
    record.queueItem = row;
    record.setStatusText(QStringLiteral("Sending data"));
    record.setProgress(5, 10);
    // The speed shown is the growth since the last call: 1636 - 100 = 1536 bytes, which reads 1.50
    // KB.
    record.updateSpeed(1636);
    QCOMPARE(row->text(StatusColumn), QStringLiteral("Sending data"));
    QCOMPARE(row->data(ProgressColumn, DoneRole).toLongLong(), qint64(5));
    QCOMPARE(row->data(ProgressColumn, TotalRole).toLongLong(), qint64(10));
    QCOMPARE(row->text(ProgressColumn), QStringLiteral("1.50 KB"));
}

// Provides the main function with the application object that must exist before any widget is
// created. The moc include below is needed because the Q_OBJECT class sits in a .cpp file.
QTEST_MAIN(TstExchangeWindow)
#include "tst_exchangewindow.moc"
