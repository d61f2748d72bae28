// The SMART search source against a search page served on loopback, whose own script renders the
// results (from the page number in the address's fragment, as the site does): the records it
// keeps, paging through the site, a search that finds nothing, and the hostile pages: malformed
// results, addresses that are no web address, names that would leave the temp folder, an
// oversized page, many results, a slow page, a server that is not there, and a page that tries to
// take the hidden page elsewhere.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/cloud/smart/smartremoteresourcemanager.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

namespace {

// Runs whole searches: serve() sets the page, search() resets the source, asks for a page of
// results and waits up to this many milliseconds, and the checks compare the delivered records
// with the entries put into the page. The server's request counts, read before and after, tell
// what was really fetched. The server lives for the whole run, while the temp folder is emptied
// before each slot and data row, so file checks start from nothing. Address building and count
// parsing are checked by static calls, with no page loaded.
constexpr int WaitMs = 60000;

// One result as the page will show it, in raw text. An empty icon or url makes the script leave
// out the attribute altogether, which is not the same as an empty one.
struct Entry
{
    QString title;
    QString icon;
    QString url;
};
} // namespace
// The macro must stand at global scope, which is why the unnamed namespace is closed before it and
// opened again after. It lets a list of entries be a data column.
Q_DECLARE_METATYPE(QList<Entry>)
namespace {

// The keys written here are the ones the page's script reads as it.title, it.icon and it.url, so
// both sides must change together.
QJsonArray toJson(const QList<Entry> &entries)
{
    QJsonArray array;
    for (const Entry &e : entries)
        array.append(QJsonObject{{QStringLiteral("title"), e.title},
                                 {QStringLiteral("icon"), e.icon},
                                 {QStringLiteral("url"), e.url}});
    return array;
}

// A search page as the site's: the results and the count are put into the page by its script,
// for the page the fragment names; "delayMs" renders them only after a while; "extra" is script
// run after rendering.
QByteArray searchPage(const QMap<int, QList<Entry>> &pages, const QString &total, int delayMs = 0,
                      const QByteArray &extra = QByteArray())
{
    // Keyed by the page number as text, since JSON keys are strings and the script looks pages up
    // with the text it cuts from the fragment.
    QJsonObject data;
    for (auto it = pages.begin(); it != pages.end(); ++it)
        data.insert(QString::number(it.key()), toJson(it.value()));
    // The JSON is pasted into a script element as a literal, so no entry may contain a closing
    // script tag: it would end the script early.
    const QByteArray json = QJsonDocument(data).toJson(QJsonDocument::Compact);
    // A JSON document holds an array or an object at its top, so the text is wrapped in an array;
    // the "[0]" in the script takes it out again.
    const QByteArray totalJson = QJsonDocument(QJsonArray{total}).toJson(QJsonDocument::Compact);
    // Without a fragment the script renders page 1, with "#page=3" page 3, and for a number it
    // does not have only the total. The extra script is pasted at the end of render(), so it can
    // use el() and results. Even a delay of 0 goes through setTimeout, so the results are never in
    // the HTML as served. The class names and nesting are what the source has to recognise, so
    // they must match what it looks for.
    return "<!DOCTYPE html><html><head><title>Search</title></head><body>"
           "<iframe src=\"/framed\">an advert</iframe>"
           "<div id=\"search-counts\"></div><div id=\"results\"></div><script>\n"
           "var pages = " +
           json + ";\nvar total = " + totalJson +
           "[0];\n"
           "function el(tag, cls, parent) { var e = document.createElement(tag); if (cls) e.className = cls;"
           " parent.appendChild(e); return e; }\n"
           "function render() {\n"
           "  var m = /page=(\\d+)/.exec(location.hash); var items = pages[m ? m[1] : '1'] || [];\n"
           "  var results = document.getElementById('results');\n"
           "  items.forEach(function (it) {\n"
           "    var box = el('div', 'search-resource-container asset', results);\n"
           "    var title = el('div', 'search-result-title', box); el('a', '', title).textContent = "
           "it.title;\n"
           "    var images = el('div', 'images', box); var img = el('img', '', images);"
           " if (it.icon) img.setAttribute('src', it.icon);\n"
           "    var links = el('div', 'dlLinks', box); var a = el('a', 'download', links);"
           " if (it.url) a.setAttribute('href', it.url);\n"
           "  });\n"
           "  document.getElementById('search-counts').textContent = total;\n" +
           extra +
           "\n}\n"
           "setTimeout(render, " +
           QByteArray::number(delayMs) + ");\n</script></body></html>";
}

QByteArray pngBytes(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, but only once it is open for writing.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Numbers run from "from" up to but not including from + count: lessons(12, 12) gives Lesson 12 to
// Lesson 23. All share one icon address, which lets a caller check that it is fetched once.
QList<Entry> lessons(int from, int count)
{
    QList<Entry> entries;
    for (int i = from; i < from + count; ++i)
        entries.append({QStringLiteral("Lesson %1").arg(i), QStringLiteral("/icons/lesson.png"),
                        QStringLiteral("/files/lesson%1.notebook").arg(i)});
    return entries;
}

// Every file under the folder, its own files and those of subfolders.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // Hidden files are asked for too; a file whose name starts with a dot would otherwise go
    // unseen.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

class TstSmartSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void searchPageAddress_data();
    void searchPageAddress();
    void countFromText_data();
    void countFromText();
    void recordsOfAPage_data();
    void recordsOfAPage();
    void pagingThroughTheSite();
    void searchThatFindsNothingEndsWithAnEmptyPage();
    void serverNamesStayInTheTempFolder();
    void pagesThatAreNoResultList_data();
    void pagesThatAreNoResultList();
    void cancelledSearchDeliversNothing();
    void chosenResultDownloadsIntoTheTempFolder();
    void rootWithoutTheSandboxSwitchIsToldWhy();

private:
    void serve(const QByteArray &page, int chunkSize = 0);
    // Searches and waits for the page delivered; false when none came.
    bool search(SMARTRemoteResourceManager &source, const QString &query, int page, int pageSize,
                RemoteResourcesVector *delivered);

    // An answer set by one slot stays until another replaces it, so a slot must set its own search
    // page before it searches.
    LocalHttpServer m_server;
    QString m_base;
};

void TstSmartSource::initTestCase()
{
    initProgramSettings();
    // Started before the base address is taken, as that address has to lead to the running server.
    QVERIFY(m_server.start());
    m_base = m_server.url(QStringLiteral("/search.html?q="));
    // The base ends in "q=", so the source only has to append the encoded query and, where needed,
    // the fragment.
    Settings::instance()->setSmartSearchUrl(m_base);
    m_server.setBody(QStringLiteral("/icons/lesson.png"), pngBytes(Qt::red));
    // Both addresses have an answer although no search should ask for them; recordsOfAPage
    // compares their request counts before and after.
    m_server.setBody(QStringLiteral("/framed"), QByteArrayLiteral("framed"));
    m_server.setBody(QStringLiteral("/elsewhere"), QByteArrayLiteral("<html>elsewhere</html>"));
}

void TstSmartSource::init()
{
    // Qt Test calls init() before every data row as well, so icons of an earlier row cannot be
    // taken for those of the next. The folder is made again at once because icons and downloads
    // are written into it.
    QDir(Settings::instance()->tempPath()).removeRecursively();
    QDir().mkpath(Settings::instance()->tempPath());
}

void TstSmartSource::serve(const QByteArray &page, int chunkSize)
{
    LocalHttpServer::Response response;
    response.body = page;
    // The JSON in the page is UTF-8, so the charset must say so for titles to be read correctly.
    response.headers.insert("Content-Type", "text/html; charset=utf-8");
    response.chunkSize = chunkSize;
    m_server.setResponse(QStringLiteral("/search.html"), response);
}

bool TstSmartSource::search(SMARTRemoteResourceManager &source, const QString &query, int page, int pageSize,
                            RemoteResourcesVector *delivered)
{
    // The spy comes before the request, because the results may be delivered while
    // requestPagedResults is still running.
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.reset();
    source.setSearchQuery(query);
    source.requestPagedResults(page, pageSize);
    // wait() returns true only for a signal that arrives while it waits, so one already caught has
    // to be checked first; otherwise a quick delivery would look like a timeout. On false,
    // delivered is left as it was.
    if (loaded.isEmpty() && !loaded.wait(WaitMs))
        return false;
    *delivered = loaded.first().first().value<RemoteResourcesVector>();
    return true;
}

void TstSmartSource::searchPageAddress_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("tail");
    // A space becomes %20, and the first page gets no fragment.
    QTest::newRow("first page") << "cat dog" << 1 << "cat%20dog";
    QTest::newRow("third page") << "cat dog" << 3 << "cat%20dog#page=3";
    // One letter, two UTF-8 bytes: each is encoded separately, as C3 and BC.
    QTest::newRow("letters beyond ASCII") << "Brüche" << 1 << "Br%C3%BCche";
    // Left as they are, "&" would begin another parameter and "#" would begin the fragment,
    // cutting the query to "a&b=c". Encoded, they stay part of the text searched for.
    QTest::newRow("query's own separators") << "a&b=c#d" << 2 << "a%26b%3Dc%23d#page=2";
}

void TstSmartSource::searchPageAddress()
{
    QFETCH(QString, query);
    QFETCH(int, page);
    QFETCH(QString, tail);
    const QString base = QStringLiteral("http://search.example/search.html?q=");
    QCOMPARE(SMARTRemoteResourceManager::searchPageAddress(base, query, page), base + tail);
}

void TstSmartSource::countFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    // The separator is skipped and the digits on both sides are joined: 1 and 234 give 1234.
    QTest::newRow("with a comma") << "1,234 results" << 1234;
    QTest::newRow("plain") << "7" << 7;
    QTest::newRow("no digits") << "no results" << 0;
    QTest::newRow("empty") << "" << 0;
    // The number does not fit an int; it counts as unknown, 0, and not as some wrapped value.
    QTest::newRow("too long for a count") << "99999999999999 results" << 0;
}

void TstSmartSource::countFromText()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(SMARTRemoteResourceManager::countFromText(text), count);
}

void TstSmartSource::recordsOfAPage_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("files");

    // Four entries of which three are kept: the .exe is dropped, and PLANETS.NOTEBOOK shows that
    // the suffix test ignores case. The kept ones stay in page order.
    const QList<Entry> mixed{{"Fractions", "/icons/lesson.png", "/files/fractions.notebook"},
                             {"A program", "/icons/lesson.png", "/files/setup.exe"},
                             {"Planets", "/icons/lesson.png", "/files/PLANETS.NOTEBOOK"},
                             {"A picture", "/icons/lesson.png", "/files/frog.png"}};
    const QStringList keptTitles{"Fractions", "Planets", "A picture"};
    const QStringList keptFiles{"fractions.notebook", "PLANETS.NOTEBOOK", "frog.png"};
    QTest::newRow("files the bank takes, in page order")
        << mixed << 0 << 0 << QByteArray() << keptTitles << keptFiles;
    // The page has finished loading some 700 ms before its results appear, so a source that read
    // it only once on load would find nothing.
    QTest::newRow("results rendered late") << mixed << 700 << 0 << QByteArray() << keptTitles << keptFiles;
    QTest::newRow("page trickled in small pieces")
        << mixed << 0 << 16 << QByteArray() << keptTitles << keptFiles;
    // The two attempts run after the results are rendered. The row passes if the three records
    // still arrive and /elsewhere is not asked for.
    QTest::newRow("page that tries to leave")
        << mixed << 0 << 0 << QByteArray("location.href = '/elsewhere'; window.open('/elsewhere');")
        << keptTitles << keptFiles;

    // Whatever the page could reach of the program or of local files would become a result.
    const QByteArray reach =
        "function leak(what) { var b = el('div', 'search-resource-container asset', results);"
        " el('a', '', el('div', 'search-result-title', b)).textContent = 'leak ' + what;"
        " el('a', 'download', el('div', 'dlLinks', b)).setAttribute('href', '/files/leak.notebook'); }\n"
        "if (typeof qt !== 'undefined' || typeof QWebChannel !== 'undefined') leak('bridge');\n"
        "try { var x = new XMLHttpRequest(); x.open('GET', 'file:///etc/hostname', false); x.send();"
        " if (x.responseText) leak(x.responseText); } catch (e) {}\n";
    // A leak would add a result with an accepted suffix, so the filter would let it through and
    // the title list would no longer match.
    QTest::newRow("page that reaches for the program and local files")
        << mixed << 0 << 0 << reach << keptTitles << keptFiles;

    // Two of the six survive. The first two end in .notebook but have no web address, the third
    // has no address at all, and the last has no suffix. "files/relative.notebook" is resolved
    // against the page's address, and the line break and spaces in its title shrink to "Relative
    // title". The title of 400 letters is cut to 300, and its unusable icon address does not cost
    // it its place.
    const QList<Entry> malformed{{"Script", "", "javascript:alert(1).notebook"},
                                 {"Local", "file:///etc/hosts", "file:///etc/passwd.notebook"},
                                 {"No address", "/icons/lesson.png", ""},
                                 {"  Relative\n title  ", "", "files/relative.notebook"},
                                 {QString(400, QLatin1Char('x')), "mailto:a@b", "/files/long.notebook"},
                                 {"No suffix", "/icons/lesson.png", "/files/noting"}};
    QTest::newRow("malformed results") << malformed << 0 << 0 << QByteArray()
                                       << QStringList{"Relative title", QString(300, QLatin1Char('x'))}
                                       << QStringList{"relative.notebook", "long.notebook"};
}

void TstSmartSource::recordsOfAPage()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(int, delayMs);
    QFETCH(int, chunkSize);
    QFETCH(QByteArray, extra);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, files);
    serve(searchPage({{1, entries}}, QStringLiteral("%1 results").arg(entries.size()), delayMs, extra),
          chunkSize);
    // Counts add up over the whole run, so only the difference made by this search means anything.
    const int elsewhere = m_server.requests(QStringLiteral("/elsewhere"));
    const int framed = m_server.requests(QStringLiteral("/framed"));

    SMARTRemoteResourceManager source;
    QSignalSpy counts(&source, &RemoteResourceManager::searchResultsCountKnown);
    RemoteResourcesVector delivered;
    // The bank counts its pages from 0 while the site counts from 1, so page 0 here reads the
    // site's page 1.
    QVERIFY(search(source, QStringLiteral("fractions"), 0, 12, &delivered));
    // The count is the one the site tells, not the number of records kept: 4 for the mixed
    // entries, though 3 are delivered.
    QCOMPARE(counts.first().first().toInt(), entries.size());

    QStringList gotTitles;
    QStringList gotFiles;
    for (const RemoteResource &record : delivered) {
        gotTitles.append(record.title);
        const QUrl url(record.url);
        // Relative addresses must arrive complete, with the scheme and host of the page they stood
        // on.
        QCOMPARE(url.scheme(), QStringLiteral("http"));
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        gotFiles.append(url.fileName());
        // Holds for records with a missing or unusable icon too: each record must point to a
        // picture file that exists.
        QVERIFY2(QFileInfo::exists(record.iconPath), qPrintable(record.iconPath));
    }
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotFiles, files);
    // The page stayed where it was loaded and showed no advert.
    QCOMPARE(m_server.requests(QStringLiteral("/elsewhere")), elsewhere);
    QCOMPARE(m_server.requests(QStringLiteral("/framed")), framed);
}

// The site lists 30 results over three pages; the bank's second page of twelve takes two of them.
void TstSmartSource::pagingThroughTheSite()
{
    serve(searchPage({{1, lessons(0, 12)}, {2, lessons(12, 12)}, {3, lessons(24, 6)}},
                     QStringLiteral("30 results")));
    // A browser does not send the fragment to the server, so every page of the site counts as a
    // request for this same path.
    const int before = m_server.requests(QStringLiteral("/search.html"));
    SMARTRemoteResourceManager source;
    RemoteResourcesVector delivered;
    QVERIFY(search(source, QStringLiteral("lessons"), 1, 12, &delivered));
    // Page 1 of twelve covers results 12 to 23. The site's first page holds only 0 to 11, so its
    // second has to be loaded as well.
    QCOMPARE(delivered.size(), 12);
    QCOMPARE(delivered.first().title, QStringLiteral("Lesson 12"));
    QCOMPARE(delivered.last().title, QStringLiteral("Lesson 23"));
    QCOMPARE(m_server.requests(QStringLiteral("/search.html")) - before, 2);
    // The one icon shared by every result was fetched once.
    QCOMPARE(QDir(Settings::instance()->tempPath()).entryList(QDir::Files).size(), 1);

    // The third site page holds the rest; there is no fourth.
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    // Asked for directly and not through search(), whose reset would start a new search. Results
    // 24 to 29 remain, so the page has 6 records instead of 12.
    source.requestPagedResults(2, 12);
    QVERIFY(!loaded.isEmpty() || loaded.wait(WaitMs));
    const auto last = loaded.first().first().value<RemoteResourcesVector>();
    QCOMPARE(last.size(), 6);
    QCOMPARE(last.last().title, QStringLiteral("Lesson 29"));
}

// No result ever appears: after a bounded wait the bank gets an empty page and a count of 0.
void TstSmartSource::searchThatFindsNothingEndsWithAnEmptyPage()
{
    // No pages at all: the script still writes the total, but no result box ever appears.
    serve(searchPage({}, QStringLiteral("0 results")));
    SMARTRemoteResourceManager source;
    QSignalSpy counts(&source, &RemoteResourceManager::searchResultsCountKnown);
    // Starts with one record in it, so the check for emptiness proves that an empty page was
    // really delivered.
    RemoteResourcesVector delivered{RemoteResource()};
    QVERIFY(search(source, QStringLiteral("nothing"), 0, 12, &delivered));
    QVERIFY(delivered.isEmpty());
    QVERIFY(!counts.isEmpty());
    // The last count told is the one that matters, in case more than one was sent.
    QCOMPARE(counts.last().first().toInt(), 0);
}

// Addresses whose names hold separators, "..", and encoded ones: the icons and the downloads
// land in the temp folder itself, under one name each.
void TstSmartSource::serverNamesStayInTheTempFolder()
{
    // %2F is a slash, %5C a backslash and %2E a dot. Encoded, they are part of one name in the
    // address and only become separators when it is decoded: the first icon would then be
    // "../../../escape.png", and the third is just "..".
    const QList<Entry> entries{
        {"../../up", "/icons/..%2F..%2F..%2Fescape.png", "/files/..%2F..%2Fescape.notebook"},
        {"Back\\slash", "/icons/a%5C..%5C..%5Cb.png", "/files/a%5C..%5Cb.notebook"},
        {"Dots", "/icons/%2E%2E", "/files/%2E%2E/x.notebook"}};
    serve(searchPage({{1, entries}}, QStringLiteral("3 results")));
    // canonicalPath() gives an empty text for a folder that does not exist, so this relies on
    // init() having made it again.
    const QString temp = QDir(Settings::instance()->tempPath()).canonicalPath();

    SMARTRemoteResourceManager source;
    RemoteResourcesVector delivered;
    QVERIFY(search(source, QStringLiteral("escape"), 0, 12, &delivered));
    QCOMPARE(delivered.size(), 3);
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    for (const RemoteResource &record : delivered) {
        QCOMPARE(QFileInfo(record.iconPath).absolutePath(), temp);
        source.downloadFile(record.url);
    }
    // The three downloads may finish in any order; only their number is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 3, WaitMs);
    for (const QList<QVariant> &args : complete)
        QCOMPARE(QFileInfo(args.first().toString()).absolutePath(), temp);
    // Nothing of these names anywhere in the test's folders but the temp folder.
    for (const QString &file : filesUnder(IsolatedFolders::forProgram().root())) {
        const QFileInfo info(file);
        // Looks for pieces that would still be in a file name after its separators were replaced.
        // Both folders are compared in canonical form, so a link on the way does not make one
        // folder look like two.
        if (info.fileName().contains(QLatin1String("escape")) ||
            info.fileName().contains(QLatin1String("b.png")) ||
            info.fileName().contains(QLatin1String("notebook")))
            QCOMPARE(QDir(info.absolutePath()).canonicalPath(), temp);
    }
}

void TstSmartSource::pagesThatAreNoResultList_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("serverDown");
    // True when the search has to end in searchError; false when it has to deliver a page, even an
    // empty one.
    QTest::addColumn<bool>("error");
    // Does two jobs: it is the most records the source may hold, and a value above 0 also demands
    // that it holds at least one.
    QTest::addColumn<int>("maxRecords");

    // The length is given because the bytes begin with a zero; without it the array would end
    // there and be empty.
    QTest::newRow("not HTML") << QByteArray("\x00\xff\xfe binary \x01", 12) << 200 << false << false << 0;
    // The input ends inside a tag, so a result box may exist in the page but has no title or link
    // to make a record from. That is an empty result, not an error.
    QTest::newRow("cut-off tags")
        << QByteArray("<html><body><div class=\"search-resource-container asset\"><div cla") << 200 << false
        << false << 0;
    // 3 MiB of plain text, answered with status 200, so the size alone has to cause the error.
    QTest::newRow("oversized") << QByteArray(3 * 1024 * 1024, 'a') << 200 << false << true << 0;
    QTest::newRow("server error") << QByteArray("<html>busy</html>") << 500 << false << true << 0;
    // The body and status are not used in this row, since the search goes to a port where nothing
    // listens.
    QTest::newRow("server not there") << QByteArray() << 200 << true << true << 0;
    // All 2000 would be acceptable records, so only the limit per page keeps the number down.
    QTest::newRow("many results") << searchPage({{1, lessons(0, 2000)}}, QStringLiteral("2000 results"))
                                  << 200 << false << false << SMARTRemoteResourceManager::MaxEntriesPerPage;
}

void TstSmartSource::pagesThatAreNoResultList()
{
    QFETCH(QByteArray, page);
    QFETCH(int, status);
    QFETCH(bool, serverDown);
    QFETCH(bool, error);
    QFETCH(int, maxRecords);
    m_server.setBody(QStringLiteral("/search.html"), page, status);
    if (serverDown)
        Settings::instance()->setSmartSearchUrl(
            QStringLiteral("http://127.0.0.1:%1/search.html?q=").arg(closedLoopbackPort()));

    SMARTRemoteResourceManager source;
    QSignalSpy errors(&source, &RemoteResourceManager::searchError);
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.reset();
    source.setSearchQuery(QStringLiteral("hostile"));
    source.requestPagedResults(0, 12);
    // Either signal ends the wait, so a wrong outcome is reported by the next check instead of by
    // a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty() || !loaded.isEmpty(), WaitMs);
    // Put back before the checks: a failing QCOMPARE returns from the slot at once, and the later
    // slots would then search at the dead address.
    Settings::instance()->setSmartSearchUrl(m_base);
    QCOMPARE(!errors.isEmpty(), error);
    if (!error) {
        // However many records the source holds, the bank gets no more than the twelve it asked
        // for.
        QVERIFY(loaded.first().first().value<RemoteResourcesVector>().size() <= 12);
        QVERIFY(source.cache().size() <= maxRecords);
        QCOMPARE(source.cache().size() > 0, maxRecords > 0);
    }
}

// A search cancelled while its page is on the way delivers nothing; the next one works.
void TstSmartSource::cancelledSearchDeliversNothing()
{
    LocalHttpServer::Response held;
    // The server takes the request but keeps back the answer, so the search is certain to be under
    // way when it is cancelled.
    held.hold = true;
    m_server.setResponse(QStringLiteral("/search.html"), held);
    const int before = m_server.requests(QStringLiteral("/search.html"));
    SMARTRemoteResourceManager source;
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    QSignalSpy errors(&source, &RemoteResourceManager::searchError);
    source.reset();
    source.setSearchQuery(QStringLiteral("slow"));
    source.requestPagedResults(0, 12);
    // Waits until the request has reached the server; cancelled earlier, the search might not have
    // started loading at all.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(QStringLiteral("/search.html")), before + 1, WaitMs);
    source.cancelSearch();
    // Once cancelled, the source ignores requests until clearCancelled() is called, so the server
    // sees no second one.
    source.requestPagedResults(0, 12);
    QCOMPARE(m_server.requests(QStringLiteral("/search.html")), before + 1);

    serve(searchPage({{1, lessons(0, 2)}}, QStringLiteral("2 results")));
    // Must come before the next search, which would otherwise be ignored like the request above.
    source.clearCancelled();
    RemoteResourcesVector delivered;
    QVERIFY(search(source, QStringLiteral("quick"), 0, 12, &delivered));
    QCOMPARE(delivered.size(), 2);
    // Only the second search's page came, and the cancelled one told no error.
    QCOMPARE(loaded.size(), 1);
    QVERIFY(errors.isEmpty());
}

// The chosen result is fetched from its address into the temp folder, whole.
void TstSmartSource::chosenResultDownloadsIntoTheTempFolder()
{
    // 12 bytes 5000 times make 60000, and the comparison of the whole content below would show a
    // download that was cut short.
    const QByteArray lesson = QByteArray("lesson file ").repeated(5000);
    m_server.setBody(QStringLiteral("/files/lesson0.notebook"), lesson);
    serve(searchPage({{1, lessons(0, 1)}}, QStringLiteral("1 result")));
    SMARTRemoteResourceManager source;
    RemoteResourcesVector delivered;
    QVERIFY(search(source, QStringLiteral("lesson"), 0, 12, &delivered));
    QCOMPARE(delivered.size(), 1);
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    source.downloadFile(delivered.first().url);
    QVERIFY(complete.wait(WaitMs));
    // The signal carries the path of the file first and then whether the download succeeded.
    QCOMPARE(complete.first().at(1).toBool(), true);
    QFile file(complete.first().first().toString());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), lesson);
}

// The web engine refuses to start for root unless its sandbox is switched off, and would end the
// program: the search says why instead and loads nothing.
void TstSmartSource::rootWithoutTheSandboxSwitchIsToldWhy()
{
    // The effective user decides, as that is whose rights the process runs with. The skip comes
    // before the environment is touched, so nothing has to be put back.
    if (::geteuid() != 0)
        QSKIP("only the root user is refused");
    serve(searchPage({{1, lessons(0, 2)}}, QStringLiteral("2 results")));
    // Either variable can turn the sandbox off, the second by carrying a --no-sandbox flag, so
    // both are saved and removed.
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const int before = m_server.requests(QStringLiteral("/search.html"));
    SMARTRemoteResourceManager source;
    QSignalSpy errors(&source, &RemoteResourceManager::searchError);
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.setSearchQuery(QStringLiteral("root"));
    source.requestPagedResults(0, 12);
    // Put back before the checks, because a failing one would leave the slot with the environment
    // still changed. It also means the source must have read the variables during the request
    // itself.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    if (!flags.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // Checked without waiting: the refusal has to be told before requestPagedResults returns.
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().first().toString().contains(QLatin1String("root")));
    QVERIFY(loaded.isEmpty());
    QCOMPARE(m_server.requests(QStringLiteral("/search.html")), before);
}

QTEST_MAIN(TstSmartSource)
#include "tst_smartsource.moc"
