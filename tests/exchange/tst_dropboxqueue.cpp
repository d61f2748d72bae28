// The Dropbox transfers of the file exchange against an HTTPS server on loopback that answers
// as the Dropbox file API does: one transfer at a time in the order queued, the rows' status
// texts, free local names, aborts, failures that leave no partial file, and uploads.
#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "app/settings/settings.h"
#include "exchange/dropbox/dropboxjob.h"
#include "exchange/dropbox/dropboxjobqueue.h"
#include "exchange/dropbox/queueitem.h"
#include "exchange/window/queuerow.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/cloud/dropbox/qdropbox.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QtTest>

#include <memory>

namespace {
// A popup can appear after the row's text has changed, so the tests poll this in a QTRY macro.
QStringList noticeTexts()
{
    QStringList texts;
    for (NotificationWidget *popup : Notification::instance()->popups())
        texts.append(popup->message());
    return texts;
}
} // namespace

// One HTTPS server and one client serve all tests, while each test builds its own queue on its
// stack. The queue is therefore gone before cleanup() deletes the rows its items point to.
class TstDropboxQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void downloadsRunOneAtATimeInOrder();
    void freeLocalNames_data();
    void freeLocalNames();
    void failedDownloadLeavesNoPartialFile_data();
    void failedDownloadLeavesNoPartialFile();
    void abortRunningAndWaiting();
    void uploadGoesIntoTheOpenFolder_data();
    void uploadGoesIntoTheOpenFolder();
    void itemWithoutClientEndsInError();

private:
    QueueItem *download(const QString &name, QTreeWidgetItem *row, bool overwrite = false);
    QString status(QTreeWidgetItem *row) const { return row->text(QueueRow::StatusColumn); }

    LocalHttpServer m_server;
    std::unique_ptr<QDropbox> m_api;
    std::unique_ptr<QTemporaryDir> m_dir;
    // These rows belong to no tree widget, so nothing else deletes them. A test adds a row here as
    // soon as it is made: a failing QCOMPARE returns at once, and cleanup() still frees the row.
    QList<QTreeWidgetItem *> m_rows;
};

// The server has to run before its address is handed to the client. When a QVERIFY fails here, Qt
// Test skips the test functions, so none of them meets a null m_api.
void TstDropboxQueue::initTestCase()
{
    initProgramSettings();
    LocalHttpServer::trustTestCertificate();
    QVERIFY(m_server.startEncrypted());
    m_api = std::make_unique<QDropbox>(QStringLiteral("appkey000000001"), QStringLiteral("appsecret000001"),
                                       QDropbox::Plaintext, m_server.url(QString()));
    m_api->setContentUrl(m_server.url(QString()));
    m_api->setToken(QStringLiteral("tok"));
    m_api->setTokenSecret(QStringLiteral("toksecret"));
}

// Runs before each data row too. Replacing m_dir deletes the previous folder with its files, so
// free names are counted from an empty folder; removing the popups keeps an earlier row's notice
// from satisfying a later check.
void TstDropboxQueue::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Notification::instance()->removeAll();
}

void TstDropboxQueue::cleanup()
{
    qDeleteAll(m_rows);
    m_rows.clear();
}

// The remote path names the file itself, the local path is the wished name in the test's folder.
// The download flag keeps its default; the upload test sets it to false. The caller passes the
// item to a queue and does not delete it.
QueueItem *TstDropboxQueue::download(const QString &name, QTreeWidgetItem *row, bool overwrite)
{
    auto *item = new QueueItem;
    item->api = m_api.get();
    // The leading slash stays in the request: one.bin is asked for as /1/files//dropbox/one.bin,
    // with two slashes, and the server's routes have to be written that way.
    item->remotePath = QStringLiteral("/dropbox/") + name;
    item->localPath = m_dir->filePath(name);
    item->overwrite = overwrite;
    item->treeItem = row;
    return item;
}

void TstDropboxQueue::downloadsRunOneAtATimeInOrder()
{
    const QStringList names{QStringLiteral("one.bin"), QStringLiteral("two.bin"),
                            QStringLiteral("three.bin")};
    for (int i = 0; i < names.size(); ++i) {
        LocalHttpServer::Response response;
        response.body = randomBytes(60000 + i, quint32(i));
        // Size and seed both depend on the index (60000, 60001 and 60002 bytes), so content saved
        // under the wrong name would not match.
        response.chunkSize = 4096;
        m_server.setResponse(QStringLiteral("/1/files//dropbox/") + names.at(i), response);
    }
    DropBoxJobQueue queue;
    QList<QTreeWidgetItem *> rows;
    for (const QString &name : names) {
        rows.append(new QTreeWidgetItem);
        m_rows.append(rows.last());
        rows.last()->setText(QueueRow::StatusColumn, QStringLiteral("Queue"));
        queue.enqueue(download(name, rows.last()));
    }
    // No event loop has run yet: enqueue() itself starts the first job, and the active job does
    // not count as pending, which leaves 2 of the 3. The second row still has the text this test
    // gave it.
    QCOMPARE(queue.pending().size(), 2);
    QCOMPARE(status(rows.at(0)), QStringLiteral("Downloading"));
    QCOMPARE(status(rows.at(1)), QStringLiteral("Queue"));
    // An empty pending list is not enough, since it is already empty while the third job runs; the
    // wait also needs no active job and the last row's final text.
    QTRY_VERIFY_WITH_TIMEOUT(!queue.activeJob() && queue.pending().isEmpty() &&
                                 status(rows.at(2)) == QStringLiteral("File downloaded"),
                             20000);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(status(rows.at(i)), QStringLiteral("File downloaded"));
        QCOMPARE(readFile(m_dir->filePath(names.at(i))), randomBytes(60000 + i, quint32(i)));
        QCOMPARE(rows.at(i)->data(QueueRow::ProgressColumn, QueueRow::DoneRole).toLongLong(), 60000 + i);
    }
    // The server's list can hold requests of other tests, so other paths are dropped and just the
    // last three downloads are compared.
    QStringList order = m_server.requestedPaths();
    order.erase(std::remove_if(order.begin(), order.end(),
                               [](const QString &path) {
                                   return !path.startsWith(QLatin1String("/1/files//dropbox/"));
                               }),
                order.end());
    QCOMPARE(order.mid(order.size() - 3),
             QStringList(
                 {"/1/files//dropbox/one.bin", "/1/files//dropbox/two.bin", "/1/files//dropbox/three.bin"}));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(noticeTexts().count(QStringLiteral("DropBox all files downloaded.")), 1, 10000);
}

void TstDropboxQueue::freeLocalNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("saved");
    QTest::newRow("free name") << "a.txt" << QStringList() << false << "a.txt";
    // The number starts at 0 and rises until the name is free: a.txt and a_0.txt exist, so a_1.txt
    // is taken.
    QTest::newRow("taken twice") << "a.txt" << QStringList({"a.txt", "a_0.txt"}) << false << "a_1.txt";
    QTest::newRow("overwrite") << "a.txt" << QStringList({"a.txt", "a_0.txt"}) << true << "a.txt";
    // The number goes before the first dot, not the last.
    QTest::newRow("two suffixes") << "report.final.pdf" << QStringList({"report.final.pdf"}) << false
                                  << "report_0.final.pdf";
    QTest::newRow("no suffix") << "notes" << QStringList({"notes"}) << false << "notes_0.";
}

void TstDropboxQueue::freeLocalNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, existing);
    QFETCH(bool, overwrite);
    QFETCH(QString, saved);
    for (const QString &file : existing)
        QVERIFY(writeFile(m_dir->filePath(file), "old " + file.toUtf8()));
    m_server.setBody(QStringLiteral("/1/files//dropbox/") + name, "new content");
    DropBoxJobQueue queue;
    auto *row = new QTreeWidgetItem;
    m_rows.append(row);
    queue.enqueue(download(name, row, overwrite));
    QTRY_COMPARE_WITH_TIMEOUT(status(row), QStringLiteral("File downloaded"), 10000);
    QCOMPARE(readFile(m_dir->filePath(saved)), QByteArray("new content"));
    // The row records the path the file was really saved to, which differs from the requested one
    // when that was taken: a.txt asked for, a_1.txt recorded.
    QCOMPARE(row->data(QueueRow::FileColumn, QueueRow::RecordRole).toString(), m_dir->filePath(saved));
    // In the overwrite row a.txt is the target and is skipped, while a_0.txt must still hold its
    // old content.
    for (const QString &file : existing)
        if (file != saved)
            QCOMPARE(readFile(m_dir->filePath(file)), "old " + file.toUtf8());
}

void TstDropboxQueue::failedDownloadLeavesNoPartialFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("cutAfter");
    QTest::addColumn<QString>("statusText");
    // The error field of a JSON body ends up in the row's text; a body such as boom, which has
    // none, gives the general text.
    QTest::newRow("404 with error body")
        << 404 << QByteArray(R"({"error": "File not found"})") << qint64(-1) << "Error: File not found";
    QTest::newRow("507 with error body")
        << 507 << QByteArray(R"({"error": "Over quota"})") << qint64(-1) << "Error: Over quota";
    QTest::newRow("500") << 500 << QByteArray("boom") << qint64(-1) << "Error: the transfer failed";
    // The status is 200 and the reply ends after 100000 of 300000 bytes, so the failure has to be
    // noticed from the broken transfer and not from the status.
    QTest::newRow("server killed mid-body")
        << 200 << randomBytes(300000, 4) << qint64(100000) << "Error: the transfer failed";
}

void TstDropboxQueue::failedDownloadLeavesNoPartialFile()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, cutAfter);
    QFETCH(QString, statusText);
    LocalHttpServer::Response response;
    response.status = status;
    response.body = body;
    response.cutAfter = cutAfter;
    m_server.setResponse(QStringLiteral("/1/files//dropbox/lesson.pdf"), response);
    // A copy that a replacing download must not lose.
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("lesson.pdf")), "the teacher's copy"));
    DropBoxJobQueue queue;
    auto *row = new QTreeWidgetItem;
    m_rows.append(row);
    // Overwrite is on, so the final name is the existing file's. Its content survives the failure
    // only if the download does not write into it before it has succeeded.
    queue.enqueue(download(QStringLiteral("lesson.pdf"), row, true));
    QTRY_VERIFY_WITH_TIMEOUT(!queue.activeJob(), 10000);
    // The fetched int named status hides the method of that name, hence the explicit this.
    QCOMPARE(this->status(row), statusText);
    QCOMPARE(readFile(m_dir->filePath(QStringLiteral("lesson.pdf"))), QByteArray("the teacher's copy"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({"lesson.pdf"}));
    QTRY_VERIFY_WITH_TIMEOUT(
        noticeTexts().contains(
            QStringLiteral("DropBox file downloaded: <b>%1</b>").arg(m_dir->filePath("lesson.pdf"))),
        10000);
}

void TstDropboxQueue::abortRunningAndWaiting()
{
    LocalHttpServer::Response slow;
    slow.body = randomBytes(200000, 5);
    // The reply stalls after 50000 of 200000 bytes, which keeps this job active until the test
    // aborts it.
    slow.stallAfter = 50000;
    m_server.setResponse(QStringLiteral("/1/files//dropbox/slow.bin"), slow);
    m_server.setBody(QStringLiteral("/1/files//dropbox/next.bin"), "next");
    m_server.setBody(QStringLiteral("/1/files//dropbox/later.bin"), "later");
    DropBoxJobQueue queue;
    auto *slowRow = new QTreeWidgetItem;
    auto *nextRow = new QTreeWidgetItem;
    auto *laterRow = new QTreeWidgetItem;
    m_rows << slowRow << nextRow << laterRow;
    queue.enqueue(download(QStringLiteral("slow.bin"), slowRow));
    QueueItem *next = download(QStringLiteral("next.bin"), nextRow);
    queue.enqueue(next);
    QueueItem *later = download(QStringLiteral("later.bin"), laterRow);
    queue.enqueue(later);
    // Waits until the request has reached the server, so that the abort of the active job meets a
    // transfer under way.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requests(QStringLiteral("/1/files//dropbox/slow.bin")) == 1, 10000);
    // A waiting item leaves the queue at once; the running transfer goes on.
    later->abort();
    // Checked without waiting: abort() updates row and queue before it returns. Of the two waiting
    // items just next.bin remains.
    QCOMPARE(status(laterRow), QStringLiteral("Downloaded aborted"));
    QCOMPARE(queue.pending().size(), 1);
    QCOMPARE(status(slowRow), QStringLiteral("Downloading"));
    // The running one stops, and the next starts.
    queue.activeJob()->item()->abort();
    QCOMPARE(status(slowRow), QStringLiteral("Downloaded aborted"));
    // The next job needs the event loop to finish, so its row is polled. The folder must then hold
    // next.bin alone: what had arrived of slow.bin is gone.
    QTRY_COMPARE_WITH_TIMEOUT(status(nextRow), QStringLiteral("File downloaded"), 10000);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("slow.bin"))));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("later.bin"))));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({"next.bin"}));
    Q_UNUSED(next)
    m_server.dropConnections();
}

void TstDropboxQueue::uploadGoesIntoTheOpenFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("route");
    QTest::newRow("open folder") << "/dropbox/Photos/"
                                 << "/1/files_put//dropbox/Photos/class.png";
    QTest::newRow("no folder") << QString() << "/1/files_put//dropbox/class.png";
}

void TstDropboxQueue::uploadGoesIntoTheOpenFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, route);
    const QByteArray content = randomBytes(40000, 8);
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("class.png")), content));
    // Both data rows get the same reply path, so the notice, which names /dropbox/class.png in the
    // second row, cannot be taken from it.
    m_server.setBody(route, R"({"path": "/Photos/class.png", "is_dir": false, "bytes": 40000})");
    DropBoxJobQueue queue;
    auto *row = new QTreeWidgetItem;
    m_rows.append(row);
    auto *item = new QueueItem;
    item->api = m_api.get();
    item->download = false;
    item->localPath = m_dir->filePath(QStringLiteral("class.png"));
    // For an upload the remote path is the folder, and the file name comes from the local path; a
    // null folder means /dropbox/.
    item->remotePath = folder;
    item->treeItem = row;
    queue.enqueue(item);
    QCOMPARE(status(row), QStringLiteral("Uploading"));
    QTRY_COMPARE_WITH_TIMEOUT(status(row), QStringLiteral("File uploaded"), 10000);
    QCOMPARE(m_server.lastMethod(route), QByteArray("PUT"));
    QCOMPARE(m_server.lastBody(route), content);
    QTRY_VERIFY_WITH_TIMEOUT(
        noticeTexts().contains(QStringLiteral("DropBox file uploaded: <b>%1</b>")
                                   .arg(route.mid(QStringLiteral("/1/files_put/").size()))),
        10000);
}

void TstDropboxQueue::itemWithoutClientEndsInError()
{
    DropBoxJobQueue queue;
    auto *row = new QTreeWidgetItem;
    m_rows.append(row);
    QueueItem *item = download(QStringLiteral("x.bin"), row);
    item->api = nullptr;
    // Without a client the job fails inside enqueue(): the row is checked with no event loop in
    // between, and no local file may have been created.
    queue.enqueue(item);
    QCOMPARE(status(row), QStringLiteral("Error"));
    QTRY_VERIFY_WITH_TIMEOUT(
        noticeTexts().contains(
            QStringLiteral("DropBox file download error: <b>%1</b>").arg(m_dir->filePath("x.bin"))),
        10000);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(TstDropboxQueue)
#include "tst_dropboxqueue.moc"
