// The Drive client against an HTTPS server on loopback that answers as the Drive files service
// does: listings page by page, folders, details and thumbnails, downloads and exports, token
// refresh on a rejected token, and the failures on the way.
#include "app/settings/settings.h"
#include "drivefixture.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/cloud/googledrive/googledrive.h"
#include "resources/cloud/googledrive/oauth2google.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

using PellanGoogleDrive::FileEntry;
using PellanGoogleDrive::GoogleDrive;
using Item = DriveFixture::Item;

namespace {
const QString Png = QStringLiteral("image/png");
// The three document types are downloaded through the export route with a target type, while a PNG
// is fetched as it is. Folder entries are kept out of the file list.
const QString Doc = QStringLiteral("application/vnd.google-apps.document");
const QString Sheet = QStringLiteral("application/vnd.google-apps.spreadsheet");
const QString Slides = QStringLiteral("application/vnd.google-apps.presentation");
const QString Folder = QStringLiteral("application/vnd.google-apps.folder");

// Eight items, seven of them at the top level, since Inner lies in f1. Tests call this again to
// get the expected content, so randomBytes() must give the same bytes for the same arguments.
// Alpha has to stay first: redownloadReplacesTheOldCopy() reads it with at(0).
QList<Item> sampleDrive()
{
    Item alpha{QStringLiteral("a1"), QStringLiteral("Alpha"), Png};
    alpha.originalFilename = QStringLiteral("alpha.png");
    alpha.content = randomBytes(5000, 1);
    Item notes{QStringLiteral("d1"), QStringLiteral("Notes"), Doc};
    notes.content = randomBytes(3000, 2);
    Item sums{QStringLiteral("s1"), QStringLiteral("Sums"), Sheet};
    sums.content = randomBytes(100, 3);
    Item talk{QStringLiteral("p1"), QStringLiteral("Talk"), Slides};
    talk.content = randomBytes(100, 4);
    Item lessons{QStringLiteral("f1"), QStringLiteral("Lessons"), Folder};
    Item inner{QStringLiteral("i1"), QStringLiteral("Inner"), Png, QStringLiteral("f1")};
    inner.originalFilename = QStringLiteral("inner.png");
    inner.content = randomBytes(200, 5);
    Item escape{QStringLiteral("e1"), QStringLiteral("Escape"), Png};
    // The original name climbs out of the temporary folder. The entry is still listed under its
    // id, e1, because only the id decides whether an item is taken.
    escape.originalFilename = QStringLiteral("../../outside/evil.png");
    escape.content = randomBytes(300, 6);
    // Counts towards the pages the server sends but not towards the result: seven top-level items
    // become five files and one folder.
    Item badId{QStringLiteral("../x"), QStringLiteral("Bad id"), Png};
    return {alpha, notes, sums, talk, lessons, inner, escape, badId};
}

QStringList ids(const QList<FileEntry> &entries)
{
    QStringList list;
    for (const FileEntry &entry : entries)
        list.append(entry.id);
    return list;
}
} // namespace

// Most tests start from listedDrive(), which serves items and completes a first listing. They then
// change single answers on the server, start one operation and check three things: the signals,
// the requests the server saw and the files left in the temporary folder.
class TstGoogleDrive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listingReadsEveryPageBeforeDetails_data();
    void listingReadsEveryPageBeforeDetails();
    void foldersAreEnteredByName();
    void emptyFolderIsReadyAtOnce();
    void thumbnails_data();
    void thumbnails();
    void downloads_data();
    void downloads();
    void failedDownloadsLeaveNoFile_data();
    void failedDownloadsLeaveNoFile();
    void redirectIsFollowedOverHttpsWithoutToken();
    void redownloadReplacesTheOldCopy();
    void cancelledSlowTransferLeavesNoFile();
    void rejectedTokenIsRefreshedOnce_data();
    void rejectedTokenIsRefreshedOnce();
    void listingFailures_data();
    void listingFailures();
    void searchSendsAQuotedQuery();

private:
    std::unique_ptr<GoogleDrive> listedDrive(const QList<Item> &items, int pageSize = 100);
    LocalHttpServer m_server;
    // Initialised with m_server, so it must be declared after it. Members are built in declaration
    // order and destroyed in reverse.
    DriveFixture m_drive{m_server};
    QString m_temp;
};

void TstGoogleDrive::initTestCase()
{
    initProgramSettings();
    // Done before the first request, as the client speaks HTTPS to a server whose certificate the
    // system does not know.
    LocalHttpServer::trustTestCertificate();
    QVERIFY(m_server.startEncrypted());
    // Sign-in and API calls both go to the one local server, so its request counters cover token
    // refreshes as well as listings.
    Settings::instance()->setGoogleAuthUrl(m_server.url(QString()));
    Settings::instance()->setGoogleApiUrl(m_server.url(QString()));
    m_temp = Settings::instance()->tempPath() + QStringLiteral("drive/");
}

// Runs before every data row, not just once per test function. The checks on the folder's whole
// content need it empty, and a thumbnail left by an earlier row would be found again instead of
// fetched.
void TstGoogleDrive::init()
{
    QDir(m_temp).removeRecursively();
    QVERIFY(QDir().mkpath(m_temp));
    // Differs from the acc-1 that listedDrive() sets, so the header of a later request shows
    // whether a refresh took place.
    m_drive.answerTokens(QStringLiteral("acc-new"));
}

// Returns nullptr when no listing arrives within 15 seconds. QVERIFY cannot be used here because
// it returns without a value, so callers must check the pointer before using it.
std::unique_ptr<GoogleDrive> TstGoogleDrive::listedDrive(const QList<Item> &items, int pageSize)
{
    m_drive.serve(items, pageSize);
    auto drive = std::make_unique<GoogleDrive>();
    drive->setTokenFile(Settings::instance()->settingsPath() + QStringLiteral("drive-test.token"));
    drive->setTempPath(m_temp);
    // Handing the tokens in directly skips the sign-in, and the first listing goes out with acc-1.
    drive->oauth()->setTokens(QStringLiteral("acc-1"), QStringLiteral("ref-1"), QTime(), QString());
    QSignalSpy ready(drive.get(), &GoogleDrive::contentReady);
    drive->fetchDirectory();
    // wait() notices only signals emitted while it runs, so this relies on contentReady coming
    // from the event loop and not from inside fetchDirectory().
    if (!ready.wait(15000))
        return nullptr;
    return drive;
}

void TstGoogleDrive::listingReadsEveryPageBeforeDetails_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("pages");
    QTest::newRow("one page") << 100 << 1;
    // Seven top-level items in pages of two make 2 + 2 + 2 + 1, so four requests.
    QTest::newRow("pages of two") << 2 << 4;
    QTest::newRow("pages of one") << 1 << 7;
}

void TstGoogleDrive::listingReadsEveryPageBeforeDetails()
{
    QFETCH(int, pageSize);
    QFETCH(int, pages);
    // The counters run on through the whole program, so only the difference belongs to this row.
    // Detail requests go to /drive/v3/files/<id> and are counted under their own paths.
    const int before = m_server.requests(QStringLiteral("/drive/v3/files"));
    auto drive = listedDrive(sampleDrive(), pageSize);
    QVERIFY(drive);
    QCOMPARE(m_server.requests(QStringLiteral("/drive/v3/files")) - before, pages);
    // Files by id; the id that could name a path is not taken.
    QCOMPARE(ids(drive->files()), QStringList({"a1", "d1", "e1", "p1", "s1"}));
    QCOMPARE(drive->dirNames(), QStringList({"Lessons"}));
    const QList<FileEntry> files = drive->files();
    QCOMPARE(files.at(0).originalFilename, QStringLiteral("alpha.png"));
    // After a listing this field holds the remote link. fetchThumbnails() later replaces it with a
    // local path or clears it.
    QCOMPARE(files.at(0).thumbnail, m_drive.thumbnailHost() + QStringLiteral("/thumb/a1"));
    // Notes has no original filename, which is why its download is named after the id, as d1.docx.
    QCOMPARE(files.at(1).originalFilename, QString());
    QCOMPARE(m_server.lastHeader(QStringLiteral("/drive/v3/files"), "authorization"),
             QByteArray("Bearer acc-1"));
    QCOMPARE(m_server.lastHeader(QStringLiteral("/drive/v3/files/a1"), "authorization"),
             QByteArray("Bearer acc-1"));
    // The details request names exactly the fields it wants, and these include the thumbnail link
    // and original filename checked above.
    QCOMPARE(QUrlQuery(m_server.lastTarget(QStringLiteral("/drive/v3/files/a1"))).queryItemValue("fields"),
             QStringLiteral("thumbnailLink,iconLink,originalFilename"));
    QCOMPARE(drive->state(), int(GoogleDrive::Idle));
}

void TstGoogleDrive::foldersAreEnteredByName()
{
    auto drive = listedDrive(sampleDrive());
    QVERIFY(drive);
    QSignalSpy ready(drive.get(), &GoogleDrive::contentReady);
    QSignalSpy errors(drive.get(), &GoogleDrive::error);
    // The caller gives the shown name, and the client turns it into the id: Lessons becomes 'f1'
    // in the query.
    drive->fetchDirectory(QStringLiteral("Lessons"));
    QVERIFY(ready.wait(10000));
    QVERIFY(QUrlQuery(m_server.lastTarget(QStringLiteral("/drive/v3/files")))
                .queryItemValue("q")
                .contains("'f1'"));
    QCOMPARE(ids(drive->files()), QStringList({"i1"}));
    // Lessons has no folders of its own, so the entry leading back up is the only one. At the top
    // level that entry is absent.
    QCOMPARE(drive->dirNames(), QStringList({".."}));
    drive->fetchDirectory(QStringLiteral("Nowhere"));
    // An unknown name is reported inside the call, without a request, so the count is checked with
    // no wait. The current folder stays Lessons, or the next step up would not show it again.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<GoogleDrive::Error>(), GoogleDrive::DirectoryNotFound);
    drive->fetchDirectory(QStringLiteral(".."));
    QVERIFY(ready.wait(10000));
    QCOMPARE(drive->dirNames(), QStringList({"Lessons"}));
    // ".." at the top lists the top again.
    drive->fetchDirectory(QStringLiteral(".."));
    QVERIFY(ready.wait(10000));
    QCOMPARE(drive->files().size(), 5);
}

void TstGoogleDrive::emptyFolderIsReadyAtOnce()
{
    auto drive = listedDrive({Item{QStringLiteral("f9"), QStringLiteral("Only folder"), Folder}});
    QVERIFY(drive);
    QVERIFY(drive->files().isEmpty());
    QSignalSpy thumbs(drive.get(), &GoogleDrive::thumbnailsReady);
    drive->fetchThumbnails();
    // With no files to fetch, the signal is emitted during the call itself. Waiting for it
    // afterwards would time out.
    QCOMPARE(thumbs.count(), 1);
}

void TstGoogleDrive::thumbnails_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("stored");
    // The stored name is the id plus an extension taken from the answer's content type: t1 with
    // image/png gives t1.png. Types outside the accepted ones leave no file.
    QTest::newRow("png") << QByteArray("image/png") << QStringLiteral("t1.png");
    QTest::newRow("jpeg") << QByteArray("image/jpeg") << QStringLiteral("t1.jpeg");
    QTest::newRow("svg is no safe extension") << QByteArray("image/svg+xml") << QString();
    QTest::newRow("path in the type") << QByteArray("image/../../x") << QString();
}

void TstGoogleDrive::thumbnails()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, stored);
    Item item{QStringLiteral("t1"), QStringLiteral("Thumb"), Png};
    item.thumbnailType = type;
    auto drive = listedDrive({item});
    QVERIFY(drive);
    QSignalSpy thumbs(drive.get(), &GoogleDrive::thumbnailsReady);
    drive->fetchThumbnails();
    QVERIFY(thumbs.wait(10000));
    const QString expected = stored.isEmpty() ? QString() : m_temp + stored;
    // A refused type clears the field, so the remote link does not stay behind as if it were a
    // local file.
    QCOMPARE(drive->files().at(0).thumbnail, expected);
    QCOMPARE(QDir(m_temp).entryList(QDir::Files), stored.isEmpty() ? QStringList() : QStringList({stored}));
    // The link as received goes to another host: no token with it.
    QCOMPARE(m_server.lastHeader(QStringLiteral("/thumb/t1"), "authorization"), QByteArray());
    // Only the PNG row goes on to list a second time with the stored file in place.
    if (stored.endsWith(QLatin1String(".png"))) {
        // Found again on the next listing without a request.
        const int before = m_server.requests(QStringLiteral("/thumb/t1"));
        QSignalSpy ready(drive.get(), &GoogleDrive::contentReady);
        drive->fetchDirectory();
        QVERIFY(ready.wait(10000));
        // Nothing to fetch: the phase ends at once.
        drive->fetchThumbnails();
        // The spy already holds one signal from the first round, so the second must have come
        // during the call. The unchanged request counter shows that the stored file was used.
        QCOMPARE(thumbs.count(), 2);
        QCOMPARE(m_server.requests(QStringLiteral("/thumb/t1")), before);
        QCOMPARE(drive->files().at(0).thumbnail, expected);
    }
}

void TstGoogleDrive::downloads_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("exportType");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain file under its original name")
        << "a1"
        << "/download/drive/v3/files/a1" << QString() << "alpha.png";
    // An exported document has no original filename, so its name is built from the id and the
    // extension of the export type: d1 becomes d1.docx.
    QTest::newRow("document exported")
        << "d1"
        << "/download/drive/v3/files/d1/export"
        << "application/vnd.openxmlformats-officedocument.wordprocessingml.document"
        << "d1.docx";
    QTest::newRow("spreadsheet exported")
        << "s1"
        << "/download/drive/v3/files/s1/export"
        << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
        << "s1.xlsx";
    QTest::newRow("presentation exported")
        << "p1"
        << "/download/drive/v3/files/p1/export"
        << "application/vnd.openxmlformats-officedocument.presentationml.presentation"
        << "p1.pptx";
}

void TstGoogleDrive::downloads()
{
    QFETCH(QString, id);
    QFETCH(QString, route);
    QFETCH(QString, exportType);
    QFETCH(QString, fileName);
    auto drive = listedDrive(sampleDrive());
    QVERIFY(drive);
    QSignalSpy done(drive.get(), &GoogleDrive::fileDownloaded);
    QSignalSpy progress(drive.get(), &GoogleDrive::downloadProgress);
    drive->downloadFileByID(id);
    QVERIFY(done.wait(10000));
    // The signal carries the absolute path of the finished file, followed by a success flag.
    QCOMPARE(done.at(0).at(0).toString(), QDir(m_temp).absoluteFilePath(fileName));
    QCOMPARE(done.at(0).at(1).toBool(), true);
    QVERIFY(!progress.isEmpty());
    QByteArray content;
    // The expected bytes come from a freshly built sample, matched by id, since the client's
    // entries carry no content.
    for (const Item &item : sampleDrive())
        if (item.id == id)
            content = item.content;
    QCOMPARE(readFile(m_temp + fileName), content);
    // A plain file is asked for with alt=media, an export with mimeType set to the target format.
    // The route and the parameter therefore change together.
    QCOMPARE(QUrlQuery(m_server.lastTarget(route)).queryItemValue(exportType.isEmpty() ? "alt" : "mimeType"),
             exportType.isEmpty() ? QStringLiteral("media") : exportType);
    QCOMPARE(m_server.lastHeader(route, "authorization"), QByteArray("Bearer acc-1"));
    // Comparing the whole folder also shows that no partial or temporary file is left beside the
    // result.
    QCOMPARE(QDir(m_temp).entryList(QDir::Files), QStringList({fileName}));
}

void TstGoogleDrive::failedDownloadsLeaveNoFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("cutAfter");
    const QByteArray errorBody = R"({"error":{"code":403,"message":"The user has not granted access"}})";
    QTest::newRow("403 with error body") << 403 << errorBody << qint64(-1);
    QTest::newRow("404 with error body") << 404 << QByteArray(R"({"error":{"code":404}})") << qint64(-1);
    QTest::newRow("507 with error body") << 507 << QByteArray(R"({"error":{"code":507}})") << qint64(-1);
    QTest::newRow("500") << 500 << QByteArray("boom") << qint64(-1);
    // The status is 200, so the failure shows only in the transfer, after 70000 of 200000 bytes
    // have been sent. By then part of the body may already be on disk and must be removed.
    QTest::newRow("socket closed mid-body") << 200 << randomBytes(200000, 9) << qint64(70000);
    // The client must refuse the target because of its scheme. The download ends in the same error
    // as the other rows.
    QTest::newRow("redirect to plain HTTP") << 302 << QByteArray() << qint64(-1);
}

void TstGoogleDrive::failedDownloadsLeaveNoFile()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, cutAfter);
    auto drive = listedDrive(sampleDrive());
    QVERIFY(drive);
    LocalHttpServer::Response response;
    response.status = status;
    response.body = body;
    response.cutAfter = cutAfter;
    if (status == 302)
        response.headers.insert("Location", "http://127.0.0.1:1/elsewhere");
    // Set after listedDrive(), so that the listing runs against the normal answers and only the
    // download meets the failure.
    m_server.setResponse(QStringLiteral("/download/drive/v3/files/a1"), response);
    QSignalSpy done(drive.get(), &GoogleDrive::fileDownloaded);
    QSignalSpy errors(drive.get(), &GoogleDrive::error);
    drive->downloadFileByID(QStringLiteral("a1"));
    QVERIFY(errors.wait(10000));
    QCOMPARE(errors.at(0).at(0).value<GoogleDrive::Error>(), GoogleDrive::DownloadError);
    // The error may be emitted before the client has finished clearing up, so the state is polled.
    // The checks below then also catch a late second signal or a leftover file.
    QTRY_COMPARE_WITH_TIMEOUT(drive->state(), int(GoogleDrive::Idle), 10000);
    QCOMPARE(done.count(), 0);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(QDir(m_temp).entryList(QDir::Files), QStringList());
}

void TstGoogleDrive::redirectIsFollowedOverHttpsWithoutToken()
{
    auto drive = listedDrive(sampleDrive());
    QVERIFY(drive);
    // The new address stays on HTTPS but names another route, so the two requests can be told
    // apart by path. The token belongs to the first one only.
    m_server.setRedirect(QStringLiteral("/download/drive/v3/files/a1"),
                         QStringLiteral("https://localhost:%1/moved/a1").arg(m_server.port()).toLatin1());
    m_server.setBody(QStringLiteral("/moved/a1"), "moved content");
    QSignalSpy done(drive.get(), &GoogleDrive::fileDownloaded);
    drive->downloadFileByID(QStringLiteral("a1"));
    QVERIFY(done.wait(10000));
    QCOMPARE(readFile(done.at(0).at(0).toString()), QByteArray("moved content"));
    QCOMPARE(m_server.lastHeader(QStringLiteral("/moved/a1"), "authorization"), QByteArray());
}

void TstGoogleDrive::redownloadReplacesTheOldCopy()
{
    auto drive = listedDrive(sampleDrive());
    QVERIFY(drive);
    // The old copy sits under the very name the download will use, so saving has to overwrite it
    // and not fail or pick another name.
    QVERIFY(writeFile(m_temp + QStringLiteral("alpha.png"), "stale copy"));
    QSignalSpy done(drive.get(), &GoogleDrive::fileDownloaded);
    drive->downloadFileByID(QStringLiteral("a1"));
    QVERIFY(done.wait(10000));
    QCOMPARE(readFile(m_temp + QStringLiteral("alpha.png")), sampleDrive().at(0).content);
}

void TstGoogleDrive::cancelledSlowTransferLeavesNoFile()
{
    auto drive = listedDrive(sampleDrive());
    QVERIFY(drive);
    LocalHttpServer::Response slow;
    slow.body = randomBytes(100000, 3);
    // The server sends 30000 of 100000 bytes and then goes quiet, so the download cannot finish
    // before it is cancelled.
    slow.stallAfter = 30000;
    m_server.setResponse(QStringLiteral("/download/drive/v3/files/a1"), slow);
    QSignalSpy done(drive.get(), &GoogleDrive::fileDownloaded);
    const int before = m_server.requests(QStringLiteral("/download/drive/v3/files/a1"));
    drive->downloadFileByID(QStringLiteral("a1"));
    // Waits until the request has reached the server. Otherwise the cancel could come before
    // anything was sent and would test nothing of a running transfer.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(QStringLiteral("/download/drive/v3/files/a1")), before + 1,
                              10000);
    drive->cancelDownload();
    // Cancelling takes effect within the call: the client is idle and the folder empty with no
    // event loop run in between.
    QCOMPARE(drive->state(), int(GoogleDrive::Idle));
    QCOMPARE(QDir(m_temp).entryList(QDir::Files), QStringList());
    QCOMPARE(done.count(), 0);
    // Ends the connection that is still stalled, so it does not last into the next test.
    m_server.dropConnections();
}

void TstGoogleDrive::rejectedTokenIsRefreshedOnce_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("listed");
    // 400 and 401 are both taken as a rejected token. One failure is cured by the refresh, while a
    // second one in a row ends the listing.
    QTest::newRow("401 once") << 401 << 1 << true;
    QTest::newRow("400 once") << 400 << 1 << true;
    QTest::newRow("400 twice") << 400 << 2 << false;
    QTest::newRow("401 twice") << 401 << 2 << false;
}

void TstGoogleDrive::rejectedTokenIsRefreshedOnce()
{
    QFETCH(int, status);
    QFETCH(int, failures);
    QFETCH(bool, listed);
    auto drive = listedDrive(sampleDrive());
    QVERIFY(drive);
    // The failures are set after the first listing has succeeded, so they meet only the
    // fetchDirectory() below.
    m_drive.failListings(status, R"({"error":"invalid"})", failures);
    const int refreshes = m_server.requests(QStringLiteral("/oauth2/v4/token"));
    QSignalSpy ready(drive.get(), &GoogleDrive::contentReady);
    QSignalSpy errors(drive.get(), &GoogleDrive::error);
    drive->fetchDirectory();
    // Either outcome ends the wait, so a wrong one fails in the checks below and not by timeout.
    QTRY_VERIFY_WITH_TIMEOUT(ready.count() + errors.count() == 1, 10000);
    // Exactly one refresh in every row. With two failures the repeated request is rejected as
    // well, and the client gives up with RetryLimitReached instead of asking for another token.
    QCOMPARE(m_server.requests(QStringLiteral("/oauth2/v4/token")) - refreshes, 1);
    if (listed) {
        QCOMPARE(drive->files().size(), 5);
        // The last listing request is the repeated one, so it must carry the new token. The client
        // also has to keep that token for later calls.
        QCOMPARE(m_server.lastHeader(QStringLiteral("/drive/v3/files"), "authorization"),
                 QByteArray("Bearer acc-new"));
        QCOMPARE(drive->tokens().accessToken, QStringLiteral("acc-new"));
    } else {
        QCOMPARE(errors.at(0).at(0).value<GoogleDrive::Error>(), GoogleDrive::RetryLimitReached);
        QCOMPARE(drive->state(), int(GoogleDrive::Idle));
    }
}

void TstGoogleDrive::listingFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("error");
    QTest::newRow("500") << 500 << QByteArray("oops") << int(GoogleDrive::RequestFailed);
    // Unlike 400 and 401, a 403 is not taken as a token problem and is reported as a failed
    // request.
    QTest::newRow("403 with error body")
        << 403 << QByteArray(R"({"error":{"code":403}})") << int(GoogleDrive::RequestFailed);
    // The request itself succeeds here, so the error arises only when the body is read.
    QTest::newRow("not JSON") << 200 << QByteArray("<html>not json</html>") << int(GoogleDrive::ParseError);
}

void TstGoogleDrive::listingFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, error);
    auto drive = listedDrive(sampleDrive());
    QVERIFY(drive);
    // No failure count is passed, unlike in the token test above.
    m_drive.failListings(status, body);
    QSignalSpy errors(drive.get(), &GoogleDrive::error);
    drive->fetchDirectory();
    QVERIFY(errors.wait(10000));
    QCOMPARE(int(errors.at(0).at(0).value<GoogleDrive::Error>()), error);
    QCOMPARE(drive->state(), int(GoogleDrive::Idle));
}

void TstGoogleDrive::searchSendsAQuotedQuery()
{
    auto drive = listedDrive(sampleDrive());
    QVERIFY(drive);
    QSignalSpy ready(drive.get(), &GoogleDrive::contentReady);
    // In plain characters the text is Al'p\ha & more. The quote and the backslash each get a
    // backslash in front, or the quote would end the search string early.
    drive->search(QStringLiteral("Al'p\\ha & more"));
    QVERIFY(ready.wait(10000));
    // The ampersand must be percent-encoded on the way, or the parameter would end there and q
    // would lose its tail. Full decoding gives back the text as the service reads it.
    const QString q = QUrlQuery(m_server.lastTarget(QStringLiteral("/drive/v3/files")))
                          .queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    QCOMPARE(q, QStringLiteral("name contains 'Al\\'p\\\\ha & more'"));
}

QTEST_MAIN(TstGoogleDrive)
#include "tst_googledrive.moc"
