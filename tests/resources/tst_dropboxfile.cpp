// One Dropbox file moved with single requests against an HTTPS server on loopback: what is
// uploaded comes back whole on download, the writes that start an upload, and how a request ends.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/cloud/dropbox/qdropbox.h"
#include "resources/cloud/dropbox/qdropboxfileasync.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

// Moves files through QDropboxFileAsync against a local HTTPS server and compares what the server
// received with what the file object reports. Tests get a signed-in QDropbox from client(),
// register an answer for the path they use, open the file and wait for its signals. The server
// lives as long as the test object, so routes carry the row's name or size, or a count is taken
// before the action. The _data slots feed the test of the same name.
class TstDropboxFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void uploadedFileReadsBack_data();
    void uploadedFileReadsBack();
    void writesUploadPastTheThreshold_data();
    void writesUploadPastTheThreshold();
    void seekStaysInTheBuffer_data();
    void seekStaysInTheBuffer();
    void failedRequestEndsWithError_data();
    void failedRequestEndsWithError();
    void abortWithNothingRunning();
    void plainContentServerGetsNothing();

private:
    std::unique_ptr<QDropbox> client(const QString &contentUrl = QString());

    LocalHttpServer m_server;
    QTemporaryDir m_dir;
};

void TstDropboxFile::initTestCase()
{
    // A failed check in this slot makes Qt Test skip the remaining tests, so none runs without a
    // server. The certificate has to be trusted before the first request, or the TLS handshake
    // fails.
    initProgramSettings();
    LocalHttpServer::trustTestCertificate();
    QVERIFY(m_server.startEncrypted());
    QVERIFY(m_dir.isValid());
}

// Points the API address at the loopback server; contentUrl moves only the content host, which
// lets a test break transfers alone. The file objects receive a raw pointer to the result, so
// declare the client before them: locals are destroyed in reverse order and the client then
// outlives its files.
std::unique_ptr<QDropbox> TstDropboxFile::client(const QString &contentUrl)
{
    auto api =
        std::make_unique<QDropbox>(QStringLiteral("appkey000000001"), QStringLiteral("appsecret000001"),
                                   QDropbox::Plaintext, m_server.url(QString()));
    api->setContentUrl(contentUrl.isEmpty() ? m_server.url(QString()) : contentUrl);
    api->setToken(QStringLiteral("tok"));
    api->setTokenSecret(QStringLiteral("toksecret"));
    return api;
}

void TstDropboxFile::uploadedFileReadsBack_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("small text, overwriting") << QByteArray("lesson plan\n") << true;
    // 2 << 20 is 2,097,152 bytes, far more than one socket read delivers.
    QTest::newRow("two megabytes") << randomBytes(2 << 20, 11) << false;
}

void TstDropboxFile::uploadedFileReadsBack()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, overwrite);
    // The row's tag becomes part of the name, so rows use separate routes and the path contains
    // spaces, in one row also a comma.
    const QString remote = QStringLiteral("/dropbox/Lessons/plan %1.bin").arg(QTest::currentDataTag());
    // The remote path brings its own leading slash, hence the double slash in the route:
    // /1/files_put//dropbox/Lessons/...
    const QString putRoute = QStringLiteral("/1/files_put/") + remote;
    const QString getRoute = QStringLiteral("/1/files/") + remote;
    m_server.setBody(
        putRoute,
        QStringLiteral("{\"path\": \"%1\", \"rev\": \"1a\", \"is_dir\": false}").arg(remote).toUtf8());
    const QString localPath = m_dir.filePath(QStringLiteral("up.bin"));
    QVERIFY(writeFile(localPath, content));
    auto api = client();

    QDropboxFileAsync upload(remote, api.get());
    upload.setOverwrite(overwrite);
    auto *local = new QFile(localPath);
    QVERIFY(local->open(QIODevice::ReadOnly));
    upload.setFile(local);
    // QSignalSpy::wait() counts only signals that arrive while it waits, and a spy sees nothing
    // sent before it was made, so both spies exist before open().
    QSignalSpy uploaded(&upload, &QDropboxFileAsync::done);
    QSignalSpy failed(&upload, &QDropboxFileAsync::error);
    QVERIFY(upload.open(QIODevice::WriteOnly));
    QVERIFY(upload.flush());
    QVERIFY(uploaded.wait(20000));
    QCOMPARE(failed.count(), 0);
    QCOMPARE(m_server.lastMethod(putRoute), QByteArray("PUT"));
    QCOMPARE(m_server.lastBody(putRoute), content);
    const QUrlQuery query(m_server.lastTarget(putRoute));
    QCOMPARE(query.queryItemValue(QStringLiteral("overwrite")),
             overwrite ? QStringLiteral("true") : QStringLiteral("false"));
    // The PLAINTEXT signature is the app secret and the token secret joined by an ampersand.
    // Inside a query value that ampersand has to travel percent-encoded, and FullyDecoded turns it
    // back for the comparison.
    QCOMPARE(query.queryItemValue(QStringLiteral("oauth_signature"), QUrl::FullyDecoded),
             QStringLiteral("appsecret000001&toksecret"));
    upload.closeDevice();

    // What the server took comes back as it went.
    m_server.setBody(getRoute, m_server.lastBody(putRoute));
    QDropboxFileAsync download(remote, api.get());
    QSignalSpy downloaded(&download, &QDropboxFileAsync::done);
    QVERIFY(download.open(QIODevice::ReadOnly));
    QVERIFY(downloaded.wait(20000));
    QCOMPARE(download.lastError(), 0);
    // No file was set on this object, so the download is read from its buffer.
    QCOMPARE(*download.buffer(), content);
}

void TstDropboxFile::writesUploadPastTheThreshold_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("uploads");
    // The limit is exclusive: a write of exactly 1024 bytes stays local, and one byte more starts
    // the upload without a flush().
    QTest::newRow("1024 bytes: at the threshold, nothing sent") << 1024 << 0;
    QTest::newRow("1025 bytes: past it, sent") << 1025 << 1;
}

void TstDropboxFile::writesUploadPastTheThreshold()
{
    QFETCH(int, bytes);
    QFETCH(int, uploads);
    // The size in the name gives the rows separate routes, so the request count of one is not
    // mixed with the other's.
    const QString route = QStringLiteral("/1/files_put//dropbox/threshold-%1.txt").arg(bytes);
    m_server.setBody(route, "{}");
    auto api = client();
    QDropboxFileAsync file(QStringLiteral("/dropbox/threshold-%1.txt").arg(bytes), api.get());
    QSignalSpy done(&file, &QDropboxFileAsync::done);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The write reports all bytes as taken whether or not it starts an upload.
    QCOMPARE(file.write(QByteArray(bytes, 'x')), qint64(bytes));
    if (uploads) {
        QVERIFY(done.wait(10000));
        QCOMPARE(m_server.lastBody(route).size(), bytes);
    }
    QCOMPARE(m_server.requests(route), uploads);
    file.closeDevice();
}

void TstDropboxFile::seekStaysInTheBuffer_data()
{
    QTest::addColumn<qint64>("to");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("start") << qint64(0) << true;
    // With ten bytes in the buffer, positions 0 to 10 are valid; 10 is the place just behind the
    // last byte, where appending would go on.
    QTest::newRow("end of the buffer") << qint64(10) << true;
    QTest::newRow("one beyond") << qint64(11) << false;
    QTest::newRow("negative") << qint64(-1) << false;
}

void TstDropboxFile::seekStaysInTheBuffer()
{
    QFETCH(qint64, to);
    QFETCH(bool, accepted);
    auto api = client();
    QDropboxFileAsync file(QStringLiteral("/dropbox/seek.txt"), api.get());
    file.setBuffer(new QByteArray(10, 'a'));
    QCOMPARE(file.seek(to), accepted);
}

void TstDropboxFile::failedRequestEndsWithError_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("lastError");
    QTest::addColumn<QString>("text");
    QTest::newRow("404 with the server's text") << 404 << QByteArray("{\"error\": \"File not found\"}")
                                                << false << 404 << QStringLiteral("File not found");
    // The blanks around the object check that the text is still found when the JSON does not start
    // at the first byte.
    QTest::newRow("507 with the server's text")
        << 507 << QByteArray(" {\"error\": \"Over quota\"} ") << false << 507 << QStringLiteral("Over quota");
    QTest::newRow("403 that is no JSON") << 403 << QByteArray("<html/>") << false << 403 << QString();
    // Here lastError() holds Qt's enum value, not the HTTP status, and the server's text is left
    // out although the body has one. The enum value is 401, which must not be taken for an HTTP
    // 401.
    QTest::newRow("500: the network code, no text") << 500 << QByteArray("{\"error\": \"x\"}") << false
                                                    << int(QNetworkReply::InternalServerError) << QString();
    QTest::newRow("connection refused")
        << 0 << QByteArray() << true << int(QNetworkReply::ConnectionRefusedError) << QString();
}

void TstDropboxFile::failedRequestEndsWithError()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, refused);
    QFETCH(int, lastError);
    QFETCH(QString, text);
    const QString remote = QStringLiteral("/dropbox/failing-%1.txt").arg(status);
    m_server.setBody(QStringLiteral("/1/files/") + remote, body, status);
    // For the refused row only the content address points to a closed port, so the answer
    // registered above is never fetched.
    auto api = client(refused ? QStringLiteral("https://127.0.0.1:%1").arg(closedLoopbackPort()) : QString());
    QDropboxFileAsync file(remote, api.get());
    QSignalSpy failed(&file, &QDropboxFileAsync::error);
    QSignalSpy done(&file, &QDropboxFileAsync::done);
    // open() succeeds even for a request that will fail; the outcome comes later through error().
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(failed.wait(10000));
    QCOMPARE(done.count(), 0);
    QCOMPARE(file.lastError(), lastError);
    QCOMPARE(file.getErrorString(), text);
}

void TstDropboxFile::abortWithNothingRunning()
{
    auto api = client();
    QDropboxFileAsync file(QStringLiteral("/dropbox/idle.txt"), api.get());
    QSignalSpy aborted(&file, &QDropboxFileAsync::operationAborted);
    QSignalSpy done(&file, &QDropboxFileAsync::done);
    QSignalSpy failed(&file, &QDropboxFileAsync::error);
    // The counts are read without running an event loop, so operationAborted has to be emitted
    // inside abort() itself, and neither done nor error may go with it.
    file.abort();
    QCOMPARE(aborted.count(), 1);
    QCOMPARE(done.count(), 0);
    QCOMPARE(failed.count(), 0);
}

void TstDropboxFile::plainContentServerGetsNothing()
{
    // Earlier tests have already left paths in the server's list, so only its growth tells whether
    // this test sent anything.
    const int before = m_server.requestedPaths().size();
    auto api =
        client(QString(m_server.url(QString())).replace(QStringLiteral("https:"), QStringLiteral("http:")));
    QDropboxFileAsync file(QStringLiteral("/dropbox/plain.txt"), api.get());
    QSignalSpy failed(&file, &QDropboxFileAsync::error);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(failed.wait(10000));
    QCOMPARE(m_server.requestedPaths().size(), before);
}

// The moc include below has to stay, because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(TstDropboxFile)
#include "tst_dropboxfile.moc"
