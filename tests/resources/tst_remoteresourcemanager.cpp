// The common base of remote sources: the paging over its cache, the icons of new results and
// downloads into the temp folder, against a server on loopback.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "testsource.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Exercises the base class of remote sources through TestSource, whose "remote" list plays the far
// end of a search. Records are numbered, so a page can be checked by its titles alone; they carry
// a known icon path unless a test empties it to force an icon download. A page request is answered
// from the cache, after a fetch if needed, and arrives as one filesLoaded signal. Downloads use a
// real loopback server and end in downloadComplete with a path and a success flag.
RemoteResource record(int n, const QString &iconPath = QStringLiteral("/icons/known.png"))
{
    RemoteResource resource;
    resource.url = QStringLiteral("http://remote.example/item%1.png").arg(n);
    resource.iconPath = iconPath;
    resource.title = QStringLiteral("item %1").arg(n);
    return resource;
}

QStringList titles(const RemoteResourcesVector &records)
{
    QStringList found;
    for (const RemoteResource &resource : records)
        found.append(resource.title);
    return found;
}

// Takes a start and a count, not an end: (12, 8) gives item 12 to item 19.
QStringList expectedTitles(int from, int count)
{
    QStringList found;
    for (int i = from; i < from + count; ++i)
        found.append(QStringLiteral("item %1").arg(i));
    return found;
}
} // namespace

class TstRemoteResourceManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesComeFromTheCache_data();
    void pagesComeFromTheCache();
    void cancelledSearchDeliversNothing();
    void pagesOfKnownIconsAreDelivered();
    void sharedIconIsFetchedOnce();
    void localNamesStayInTheTempFolder_data();
    void localNamesStayInTheTempFolder();
    void downloadArrivesWhole();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();
    void existingFileCountsAsDownloaded();
    void cancellingOneLeavesTheOthers();
    void progressIsOneShareOverAll();

private:
    // Shared by all tests and counts requests per route, so tests that check a count use a route
    // of their own or compare with an earlier count.
    LocalHttpServer m_server;
};

void TstRemoteResourceManager::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_server.start());
}

void TstRemoteResourceManager::pagesComeFromTheCache_data()
{
    QTest::addColumn<int>("cached");
    // -1 stands for a total that is not known; pagesComeFromTheCache() then leaves it unset.
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("fetches");
    QTest::addColumn<QStringList>("delivered");
    // The page ends at record 12 and 30 are cached, so the unknown total does not matter.
    QTest::newRow("page 0 of 12 out of 30 cached, no fetch")
        << 30 << -1 << 0 << 12 << 0 << expectedTitles(0, 12);
    // Page 1 starts at 1 * 12 = 12, and 20 - 12 leaves 8 records. The known total tells that a
    // short page is complete and nothing has to be fetched.
    QTest::newRow("page 1 of 12 out of 20 cached and 20 in all: the last 8")
        << 20 << 20 << 1 << 12 << 0 << expectedTitles(12, 8);
    // The page would start at 24, beyond the 20 there are. An empty page is still delivered, so
    // whoever asked is not left waiting.
    QTest::newRow("page 2 past the end: nothing") << 20 << 20 << 2 << 12 << 0 << QStringList();
    // Records up to 24 are needed and 20 are cached. With no total the source may have more, so
    // one fetch of 10 is made, and the page is then full with item 12 to item 23.
    QTest::newRow("no total known yet: fetched first") << 20 << -1 << 1 << 12 << 1 << expectedTitles(12, 12);
}

void TstRemoteResourceManager::pagesComeFromTheCache()
{
    QFETCH(int, cached);
    QFETCH(int, total);
    QFETCH(int, page);
    QFETCH(int, pageSize);
    QFETCH(int, fetches);
    QFETCH(QStringList, delivered);
    TestSource source;
    // The far end holds the same numbering as the cache, so fetched records continue the cached
    // ones and the expected titles run on without a gap.
    for (int i = 0; i < 40; ++i)
        source.remote.append(record(i));
    source.chunk = 10;
    for (int i = 0; i < cached; ++i)
        source.addToCache(record(i));
    if (total >= 0)
        source.setTotal(total);
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.requestPagedResults(page, pageSize);
    // Counted without running the event loop: with the icons known, even the page that needs a
    // fetch is delivered within the call.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(source.fetches, fetches);
    QCOMPARE(titles(loaded.first().first().value<RemoteResourcesVector>()), delivered);
}

void TstRemoteResourceManager::cancelledSearchDeliversNothing()
{
    TestSource source;
    for (int i = 0; i < 5; ++i)
        source.addToCache(record(i));
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    // The cancelled state stays until clearCancelled() is called, so a later request is silent as
    // well. 5 records are cached and 4 asked for, so it is the cancel and not a missing record
    // that holds the page back.
    source.cancelSearch();
    source.requestPagedResults(0, 4);
    QCOMPARE(loaded.count(), 0);
    source.clearCancelled();
    source.requestPagedResults(0, 4);
    QCOMPARE(loaded.count(), 1);
}

// A page of results whose icons are all there already still arrives.
void TstRemoteResourceManager::pagesOfKnownIconsAreDelivered()
{
    TestSource source;
    for (int i = 0; i < 12; ++i)
        source.remote.append(record(i));
    // With an empty cache and no total told, the page depends on the fetch itself. Its 12 records
    // all have an icon path, so no icon download will end and trigger the delivery; the source has
    // to deliver the 8 by itself.
    source.tellsTotal = false;
    source.chunk = 12;
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.requestPagedResults(0, 8);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
    QCOMPARE(titles(loaded.first().first().value<RemoteResourcesVector>()), expectedTitles(0, 8));
}

void TstRemoteResourceManager::sharedIconIsFetchedOnce()
{
    m_server.setBody(QStringLiteral("/icons/shared.png"), QByteArray("icon bytes"));
    TestSource source;
    for (int i = 0; i < 2; ++i) {
        // The empty icon path marks the icon as not fetched yet, and both records point to the
        // same icon address.
        RemoteResource resource = record(i, QString());
        resource.iconUrl = m_server.url(QStringLiteral("/icons/shared.png"));
        source.remote.append(resource);
    }
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.requestPagedResults(0, 2);
    QVERIFY(loaded.wait(10000));
    const RemoteResourcesVector page = loaded.first().first().value<RemoteResourcesVector>();
    QCOMPARE(page.size(), 2);
    // Both records must get the path of the one downloaded file, also the one whose address was
    // already being fetched.
    QCOMPARE(page.at(0).iconPath, page.at(1).iconPath);
    QVERIFY(QFileInfo::exists(page.at(0).iconPath));
    QCOMPARE(m_server.requests(QStringLiteral("/icons/shared.png")), 1);
}

void TstRemoteResourceManager::localNamesStayInTheTempFolder_data()
{
    QTest::addColumn<QString>("url");
    // An empty name means that only the location is checked for that row, not the exact file name.
    QTest::addColumn<QString>("name");
    // The name is made from host and path with separators turned into dashes, followed by the last
    // segment; the query is left out.
    QTest::newRow("host, path and query") << "http://host/a/b.png?x=1"
                                          << "host-a-b-png-b.png";
    // %2F decodes to a slash, so the last segment becomes "a/../../evil.png" if it is decoded
    // after the address was split.
    QTest::newRow("an encoded slash cannot climb") << "http://host/a%2F..%2F..%2Fevil.png"
                                                   << "";
    // %2E%2E decodes to "..", which as a file name would mean the parent folder.
    QTest::newRow("a last segment of two dots") << "http://host/a/%2E%2E"
                                                << "";
    // %5C decodes to a backslash, which separates folders on Windows.
    QTest::newRow("a backslash in the name") << "http://host/a/..%5C..%5Cevil"
                                             << "";
}

void TstRemoteResourceManager::localNamesStayInTheTempFolder()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    TestSource source;
    const QString path = source.cachedFilePath(url, QString(), true);
    // absolutePath() is the folder without the file name, so the file must lie directly in the
    // temp folder and not in a folder below it.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(Settings::instance()->tempPath()).absoluteFilePath());
    QVERIFY(!QFileInfo(path).fileName().contains(QLatin1Char('/')));
    QVERIFY(QFileInfo(path).fileName() != QLatin1String(".."));
    // The last argument chooses between the full path (true) and the bare name (false).
    if (!name.isEmpty())
        QCOMPARE(source.cachedFilePath(url, QString(), false), name);
}

void TstRemoteResourceManager::downloadArrivesWhole()
{
    const QByteArray body = randomBytes(300000, 7);
    m_server.setBody(QStringLiteral("/files/whole.bin"), body);
    TestSource source;
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    source.downloadFile(m_server.url(QStringLiteral("/files/whole.bin")));
    QVERIFY(complete.wait(10000));
    const QString path = complete.first().at(0).toString();
    QCOMPARE(complete.first().at(1).toBool(), true);
    QCOMPARE(readFile(path), body);
    // Data is kept under the ".part" name only while it is arriving, so none may be left beside
    // the finished file.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
}

void TstRemoteResourceManager::failedDownloadLeavesNoFile_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("status");
    // -1 sends the whole body. The last row promises success with status 200 but stops after 1000
    // of 50000 bytes, so the status alone cannot tell that the download failed.
    QTest::addColumn<qint64>("cutAfter");
    QTest::newRow("not found") << "/files/missing.bin" << 404 << qint64(-1);
    QTest::newRow("server error") << "/files/broken.bin" << 500 << qint64(-1);
    QTest::newRow("cut off after 1000 bytes") << "/files/cut.bin" << 200 << qint64(1000);
}

// A download that failed part way is never taken for one already made.
void TstRemoteResourceManager::failedDownloadLeavesNoFile()
{
    QFETCH(QString, route);
    QFETCH(int, status);
    QFETCH(qint64, cutAfter);
    LocalHttpServer::Response response;
    response.status = status;
    response.body = randomBytes(50000, 3);
    response.cutAfter = cutAfter;
    m_server.setResponse(route, response);
    TestSource source;
    QSignalSpy failed(&source, &RemoteResourceManager::downloadFailed);
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    const QString url = m_server.url(route);
    source.downloadFile(url);
    // A failure is reported twice: downloadFailed once, and downloadComplete with false. Waiting
    // for the second covers both, since each download ends with it.
    QVERIFY(complete.wait(10000));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(complete.first().at(1).toBool(), false);
    const QString path = source.cachedFilePath(url, QString(), true);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
    // Asked again, it is fetched again.
    const int before = m_server.requests(route);
    // wait() returns true only for a new signal, so the one from the first attempt cannot satisfy
    // it. The request count shows that the server was really asked again.
    source.downloadFile(url);
    QVERIFY(complete.wait(10000));
    QCOMPARE(m_server.requests(route), before + 1);
}

void TstRemoteResourceManager::existingFileCountsAsDownloaded()
{
    TestSource source;
    const QString url = m_server.url(QStringLiteral("/files/never-served.bin"));
    const QString path = source.cachedFilePath(url, QString(), true);
    // The file is put exactly where the download would store it. The route is never set up on the
    // server, so success can come only from finding the file.
    QVERIFY(writeFile(path, "already here"));
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    source.downloadFile(url);
    // No wait here: the signal is sent during downloadFile() itself, so callers must be connected
    // before they ask.
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.first().at(0).toString(), path);
    QCOMPARE(complete.first().at(1).toBool(), true);
    QCOMPARE(m_server.requests(QStringLiteral("/files/never-served.bin")), 0);
    // The temp folder outlives this test, and a file left there would count as downloaded for the
    // same address.
    QFile::remove(path);
}

void TstRemoteResourceManager::cancellingOneLeavesTheOthers()
{
    TestSource source;
    QStringList urls;
    for (int i = 0; i < 3; ++i) {
        const QString route = QStringLiteral("/files/three-%1.bin").arg(i);
        m_server.setBody(route, randomBytes(20000, quint32(i)));
        urls.append(m_server.url(route));
    }
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    for (const QString &url : urls)
        source.downloadFile(url);
    // The event loop has not run since the three were started, so none of them can have finished
    // yet.
    source.cancelDownload(urls.at(1));
    // Three signals are expected, not two: the cancelled download also reports its end, with
    // false.
    QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 3, 10000);
    for (const QList<QVariant> &arguments : complete) {
        // Downloads may end in any order, so the cancelled one is recognised by its path and not
        // by its position in the list.
        const bool cancelled =
            arguments.at(0).toString() == source.cachedFilePath(urls.at(1), QString(), true);
        QCOMPARE(arguments.at(1).toBool(), !cancelled);
        QCOMPARE(QFileInfo::exists(arguments.at(0).toString()), !cancelled);
    }
}

void TstRemoteResourceManager::progressIsOneShareOverAll()
{
    TestSource source;
    QSignalSpy percent(&source, &RemoteResourceManager::downloadProgressPercent);
    // Progress is reported directly, with no download running. The shares of the two addresses are
    // 50 and 100 percent, and their mean is 75.
    source.reportProgress(QStringLiteral("http://a/1"), 50, 100);
    source.reportProgress(QStringLiteral("http://a/2"), 100, 100);
    QCOMPARE(percent.last().first().toDouble(), 75.0);
    // A size the network layer does not know yet counts as nothing received.
    source.reportProgress(QStringLiteral("http://a/3"), 10, -1);
    // The third address counts as 0 percent but still as a download: (50 + 100 + 0) / 3 = 50.
    // Dividing the summed bytes by the known sizes would have stayed at 75, so the result is a
    // mean of shares.
    QCOMPARE(percent.last().first().toDouble(), 50.0);
}

QTEST_MAIN(TstRemoteResourceManager)
#include "tst_remoteresourcemanager.moc"
