// The ClassFlow store source against an HTTPS server on loopback that answers as the store's
// list and download services do: the list request it posts, the records it makes of an answer,
// the pages it delivers, downloads, and the answers that are no list.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/cloud/classflow/classflowremoteresourcemanager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {
// The source builds these paths itself below the store and marketplace addresses set in
// initTestCase, so they have to match its own spelling.
const QString ListRoute = QStringLiteral("/rudevaverarudor/store/list");
const QString FileRoute = QStringLiteral("/rudevaverarudor/resource/downloadResourceFile");
const QString PageRoute = QStringLiteral("/rudevaverarudor/resource/downloadResourcePage");

QJsonObject item(const QString &id, const QString &type, const QString &url, const QString &thumbnail,
                 const QString &name)
{
    return QJsonObject{{QStringLiteral("objectId"), id},
                       {QStringLiteral("objectType"), type},
                       {QStringLiteral("url"), url},
                       {QStringLiteral("thumbnailPath"), thumbnail},
                       {QStringLiteral("name"), name}};
}

// The total is independent of the items given, so an answer with twelve items can claim 40 and
// leave further pages to ask for.
QByteArray answer(const QJsonArray &items, int total)
{
    return QJsonDocument(
               QJsonObject{{QStringLiteral("data"), items}, {QStringLiteral("totalElements"), total}})
        .toJson();
}

// Id, file, thumbnail and title share one number, so a test can tell what to expect from the
// index: pictures(0, 1) gives "id0" with pic0.png.
QJsonArray pictures(int from, int count)
{
    QJsonArray items;
    for (int i = from; i < from + count; ++i)
        items.append(item(QStringLiteral("id%1").arg(i), QStringLiteral("PNG"),
                          QStringLiteral("https://cdn.example/files/pic%1.png").arg(i),
                          QStringLiteral("thumbs/pic%1.png").arg(i), QStringLiteral("Picture %1").arg(i)));
    return items;
}
} // namespace

// One server serves all the tests, and an answer set on it stays until it is replaced. A test that
// searches therefore sets its own answer for the list route first, while the file and page routes
// are filled once at the start.
class TstClassFlowSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listRequestAsksForTwelve_data();
    void listRequestAsksForTwelve();
    void recordsOfAnAnswer_data();
    void recordsOfAnAnswer();
    void iconNames_data();
    void iconNames();
    void emptyAnswerDeliversAnEmptyPage();
    void answersThatAreNoListTellServerError_data();
    void answersThatAreNoListTellServerError();
    void pictureDownloadsIntoTheTempFolder();
    void documentIsNotDownloaded();

private:
    LocalHttpServer m_server;
};

void TstClassFlowSource::initTestCase()
{
    initProgramSettings();
    LocalHttpServer::trustTestCertificate();
    QVERIFY(m_server.startEncrypted());
    Settings *settings = Settings::instance();
    // This site is never connected to: its name only has to turn up in the Host, Origin and
    // Referer headers. The requests themselves go to the store and marketplace addresses, which
    // point at the loopback server.
    settings->setClassFlowSiteUrl(QStringLiteral("https://classflow.test"));
    settings->setClassFlowStoreUrl(m_server.url(QString()));
    settings->setClassFlowMarketplaceUrl(m_server.url(QString()));
    // Different seeds give the two routes different bytes, so a picture fetched from the page
    // route would fail the comparison with randomBytes(2000, 7).
    m_server.setBody(FileRoute, randomBytes(2000, 7));
    m_server.setBody(PageRoute, randomBytes(2000, 8));
}

void TstClassFlowSource::init()
{
    // Runs before every test and data row, so an icon or download left by an earlier one cannot
    // pass for a file the current one should have fetched.
    QDir(Settings::instance()->tempPath()).removeRecursively();
    QDir().mkpath(Settings::instance()->tempPath());
}

void TstClassFlowSource::listRequestAsksForTwelve_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageNumber");
    QTest::newRow("first page") << QStringLiteral("frogs") << 0 << 0;
    QTest::newRow("second page") << QStringLiteral("frogs") << 1 << 1;
    // Both characters have a meaning in JSON; the query must come back unchanged once the
    // request's body is parsed.
    QTest::newRow("quote and backslash") << QStringLiteral("a \"b\" \\ c") << 0 << 0;
}

void TstClassFlowSource::listRequestAsksForTwelve()
{
    QFETCH(QString, query);
    QFETCH(int, page);
    QFETCH(int, pageNumber);
    // A total of 40 keeps the second page beyond the twelve records already delivered, so the
    // source has to post again. The server answers that request with the same twelve items, as
    // only the request is checked here.
    m_server.setBody(ListRoute, answer(pictures(0, 12), 40));
    ClassFlowRemoteResourceManager source;
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.setSearchQuery(query);
    source.requestPagedResults(0, 12);
    QVERIFY(loaded.wait(10000));
    // The second page is asked for only after the first has come. The checks below look at the
    // last request posted, which is then the one for page 1.
    if (page > 0) {
        source.requestPagedResults(page, 12);
        QVERIFY(loaded.wait(10000));
    }
    QCOMPARE(m_server.lastMethod(ListRoute), QByteArray("POST"));
    const QJsonObject body = QJsonDocument::fromJson(m_server.lastBody(ListRoute)).object();
    QCOMPARE(body.value(QStringLiteral("pageNumber")).toInt(), pageNumber);
    QCOMPARE(body.value(QStringLiteral("pageSize")).toInt(), 12);
    QCOMPARE(body.value(QStringLiteral("searchString")).toString(), query);
    const QJsonObject filter = body.value(QStringLiteral("filter")).toObject();
    QCOMPARE(filter.value(QStringLiteral("objectTypes")).toArray(),
             QJsonArray({QStringLiteral("IMAGE"), QStringLiteral("AUDIO"), QStringLiteral("VIDEO")}));
    QCOMPARE(filter.value(QStringLiteral("marketplacePublishType")).toString(), QStringLiteral("ALL"));
    QCOMPARE(filter.value(QStringLiteral("publisherType")).toString(), QStringLiteral("ALL"));
    // The Host header names the site and not the loopback server the request really reached.
    QCOMPARE(m_server.lastHeader(ListRoute, "Host"), QByteArray("classflow.test"));
    QCOMPARE(m_server.lastHeader(ListRoute, "Origin"), QByteArray("https://classflow.test"));
    QCOMPARE(m_server.lastHeader(ListRoute, "Referer"), QByteArray("https://classflow.test/classflow/"));
    QCOMPARE(m_server.lastHeader(ListRoute, "Content-Type"), QByteArray("application/json; charset=utf-8"));
    QVERIFY(m_server.lastHeader(ListRoute, "User-Agent").startsWith("Mozilla/5.0 (Windows NT 10.0; WOW64)"));
}

// The url column is the record's address without the server's prefix. The part after '>' is the
// name the file gets locally, and what stands before it is the download address, or just the id
// for a document.
void TstClassFlowSource::recordsOfAnAnswer_data()
{
    QTest::addColumn<QJsonObject>("given");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("iconRoute");
    QTest::addColumn<QString>("title");
    QTest::newRow("picture of type png in lower case")
        << item(QStringLiteral("Ab_1-2"), QStringLiteral("png"), QStringLiteral("https://cdn/x/frog.png"),
                QStringLiteral("t/frog.png"), QStringLiteral("Frog"))
        << QStringLiteral("%1?resourceId=Ab_1-2>frog.png").arg(FileRoute) << FileRoute
        << QStringLiteral("Frog");
    QTest::newRow("PDF: a first-page icon, no download address")
        << item(QStringLiteral("doc7"), QStringLiteral("PDF"), QStringLiteral("https://cdn/x/plan.pdf"),
                QStringLiteral("t/plan.pdf.png"), QStringLiteral("Plan"))
        << QStringLiteral("doc7>plan.pdf") << PageRoute << QStringLiteral("Plan");
    // The last part of this address is "..", which as a local name would lead to the parent
    // folder; the record gets the name "file" instead.
    QTest::newRow("a file name that climbs out stays one name")
        << item(QStringLiteral("up1"), QStringLiteral("MP3"), QStringLiteral("https://cdn/x/.."),
                QStringLiteral("t/a.png"), QStringLiteral("Up"))
        << QStringLiteral("%1?resourceId=up1>file").arg(FileRoute) << FileRoute << QStringLiteral("Up");
}

void TstClassFlowSource::recordsOfAnAnswer()
{
    QFETCH(QJsonObject, given);
    QFETCH(QString, url);
    QFETCH(QString, iconRoute);
    QFETCH(QString, title);
    // An item whose id could change an address or a local name is left out.
    m_server.setBody(ListRoute, answer({given, item(QStringLiteral("../../etc"), QStringLiteral("PNG"),
                                                    QStringLiteral("https://cdn/x/bad.png"),
                                                    QStringLiteral("t/bad.png"), QStringLiteral("Bad"))},
                                       2));
    ClassFlowRemoteResourceManager source;
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.setSearchQuery(QStringLiteral("x"));
    source.requestPagedResults(0, 12);
    QVERIFY(loaded.wait(10000));
    const RemoteResourcesVector page = loaded.first().first().value<RemoteResourcesVector>();
    // The answer holds two items and claims a total of 2, yet only the given one may become a
    // record.
    QCOMPARE(page.size(), 1);
    const QString prefix = m_server.url(QString());
    // Taking the server's address off lets the rows do without its port. The PDF's record has no
    // such prefix and is compared as it is.
    QCOMPARE(QString(page.first().url).remove(prefix), url);
    // Only the path is compared: it tells whether the icon comes from the file service or, for a
    // PDF, from the page service.
    QCOMPARE(QUrl(page.first().iconUrl).path(), iconRoute);
    QCOMPARE(page.first().title, title);
    // The icon was fetched into the temp folder before the page came.
    QVERIFY(QFileInfo(page.first().iconPath).isFile());
    // The slash matters: without it a sibling folder whose name merely starts with the temp
    // folder's name would pass too.
    QVERIFY(page.first().iconPath.startsWith(Settings::instance()->tempPath() + QLatin1Char('/')));
}

// The final .png is dropped only when the part before it is a picture extension in either case:
// "abc.jpg.png" becomes "abc.jpg", while "abc.flipchart.png" stays whole.
void TstClassFlowSource::iconNames_data()
{
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<QString>("name");
    QTest::newRow("preview of a jpg") << QStringLiteral("a/b/abc.jpg.png") << QStringLiteral("abc.jpg");
    QTest::newRow("plain png") << QStringLiteral("a/b/abc.png") << QStringLiteral("abc.png");
    QTest::newRow("inner part that is no picture format")
        << QStringLiteral("abc.flipchart.png") << QStringLiteral("abc.flipchart.png");
    QTest::newRow("inner part in capitals") << QStringLiteral("ABC.JPG.png") << QStringLiteral("ABC.JPG");
}

void TstClassFlowSource::iconNames()
{
    QFETCH(QString, thumbnail);
    QFETCH(QString, name);
    QCOMPARE(ClassFlowRemoteResourceManager::iconNameOf(thumbnail), name);
}

void TstClassFlowSource::emptyAnswerDeliversAnEmptyPage()
{
    m_server.setBody(ListRoute, answer({}, 0));
    ClassFlowRemoteResourceManager source;
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    QSignalSpy count(&source, &RemoteResourceManager::searchResultsCountKnown);
    source.setSearchQuery(QStringLiteral("nothing"));
    source.requestPagedResults(0, 12);
    QVERIFY(loaded.wait(10000));
    QVERIFY(loaded.first().first().value<RemoteResourcesVector>().isEmpty());
    // Read without a further wait, so the count of 0 must have been told by the time the empty
    // page arrives.
    QCOMPARE(count.first().first().toInt(), 0);
}

void TstClassFlowSource::answersThatAreNoListTellServerError_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("cutAfter");
    // The body alone would be a valid empty list, so here it is the status that must make the
    // search fail.
    QTest::newRow("500") << 500 << QByteArray("{\"data\": []}") << qint64(-1);
    QTest::newRow("404") << 404 << QByteArray("missing") << qint64(-1);
    QTest::newRow("200 with an empty body") << 200 << QByteArray() << qint64(-1);
    // A cut of -1 in the other rows sends the body whole. Here the connection ends after 100 bytes
    // of a twelve-item list, so a 200 status with a broken body must count as an error as well.
    QTest::newRow("connection closed mid-body") << 200 << answer(pictures(0, 12), 12) << qint64(100);
}

void TstClassFlowSource::answersThatAreNoListTellServerError()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, cutAfter);
    LocalHttpServer::Response response;
    response.status = status;
    response.body = body;
    response.cutAfter = cutAfter;
    m_server.setResponse(ListRoute, response);
    ClassFlowRemoteResourceManager source;
    QSignalSpy failed(&source, &RemoteResourceManager::searchError);
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.setSearchQuery(QStringLiteral("x"));
    source.requestPagedResults(0, 12);
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Server error"));
    // A failed search must leave nothing behind: no records in the cache, and no page delivered
    // beside the error.
    QVERIFY(source.cache().isEmpty());
    QCOMPARE(loaded.count(), 0);
}

void TstClassFlowSource::pictureDownloadsIntoTheTempFolder()
{
    m_server.setBody(ListRoute, answer(pictures(0, 1), 1));
    ClassFlowRemoteResourceManager source;
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.setSearchQuery(QStringLiteral("x"));
    source.requestPagedResults(0, 12);
    QVERIFY(loaded.wait(10000));
    const QString url = loaded.first().first().value<RemoteResourcesVector>().first().url;
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    // Asked before the download starts, so the path has to follow from the record's address alone;
    // the later comparison shows that the download ends in that same file.
    const QString expected = source.cachedFilePath(url, QString(), true);
    QVERIFY(expected.endsWith(QStringLiteral("pic0.png")));
    source.downloadFile(url);
    // Polls the spy instead of calling wait(), which would miss a signal sent before the waiting
    // began.
    QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 10000);
    QCOMPARE(complete.first().at(0).toString(), expected);
    QCOMPARE(readFile(expected), randomBytes(2000, 7));
    // The id alone reaches the server: the ">pic0.png" at the end of the record's address must not
    // slip into the query.
    QCOMPARE(QUrlQuery(m_server.lastTarget(FileRoute)).queryItemValue(QStringLiteral("resourceId")),
             QStringLiteral("id0"));
}

void TstClassFlowSource::documentIsNotDownloaded()
{
    ClassFlowRemoteResourceManager source;
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    QSignalSpy failed(&source, &RemoteResourceManager::downloadFailed);
    // Earlier tests have made requests to the same server, so the number is compared with the one
    // before instead of with zero.
    const int before = m_server.requestedPaths().size();
    // The first address is the form a PDF's record carries, an id with no server. The second does
    // name one, but not the store's. Both are to be dropped without a signal of either kind.
    source.downloadFile(QStringLiteral("doc7>plan.pdf"));
    source.downloadFile(QStringLiteral("http://127.0.0.1:1/x>plan.pdf"));
    QCOMPARE(complete.count(), 0);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(m_server.requestedPaths().size(), before);
}

// The test class is declared in this source file, so its meta-object code has to be included below
// for the program to link.
QTEST_MAIN(TstClassFlowSource)
#include "tst_classflowsource.moc"
