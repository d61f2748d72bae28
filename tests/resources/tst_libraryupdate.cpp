// The clip-art library update against a server on loopback: catalog, download, unpacking, copying
// into the user bank and the version recorded; and every way it can fail, each told, with nothing
// recorded and nothing written outside the library's folders.
#include "app/settings/settings.h"
#include "files/zip/bzipwriter.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/library/librarycatalog.h"
#include "resources/library/libraryupdate.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QtTest>

// Lets a list of statuses be the type of a test data column. The macro has to stand at global
// scope, outside the namespace below.
Q_DECLARE_METATYPE(QList<LibraryUpdate::Status>)

namespace {
using Statuses = QList<LibraryUpdate::Status>;

// Packs a map of names and contents into a zip in memory. The map sorts by name, so entries come
// in path order and no name occurs twice. A name ending in a slash becomes a folder entry and its
// content is ignored.
QByteArray zipOf(const QMap<QString, QByteArray> &files)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    {
        BZipWriter writer(&buffer);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (it.key().endsWith(QLatin1Char('/')))
                writer.addFolderEntry(it.key());
            else
                writer.addDataEntry(it.key(), it.value());
        }
        // A zip's directory stands at its end, so the bytes are not a whole archive until the
        // writer has been closed.
        writer.close();
    }
    return bytes;
}

// Holds what an installation must tell apart: a nested folder, a file at the top, a folder without
// files, and a tree outside "Clipart" that must be left out.
QByteArray goodArchive()
{
    return zipOf({{"Clipart/Animals/cat.png", "cat picture"},
                  {"Clipart/Animals/dog.png", "dog picture"},
                  {"Clipart/readme.txt", "read me"},
                  {"Clipart/Empty/", ""},
                  {"Other/ignored.txt", "not installed"}});
}

// Builds an index with a single archive. The notes repeat the version, so a test can tell which
// catalog they came from.
QByteArray catalog(const QString &version, const QString &url, const QString &top = QStringLiteral("Clipart"),
                   const QString &date = QStringLiteral("2024-03-01"))
{
    // The four values go in with one call, so a percent sign in an address is not taken for a
    // place to fill. Escaping keeps quotes and ampersands from breaking the attributes.
    return QStringLiteral(
               "<?xml version=\"1.0\"?><CATALOGS><CATALOG><ARCHIVE NAME=\"%1\" VERSION=\"%2\" "
               "DATE_RELEASED=\"%3\" TOP_FOLDER=\"%4\" COMMENTS=\"Notes of %2\"/></CATALOG></CATALOGS>")
        .arg(url.toHtmlEscaped(), version.toHtmlEscaped(), date, top.toHtmlEscaped())
        .toUtf8();
}

QString userBank()
{
    return Settings::instance()->resourcePath() + QStringLiteral("ResourceBank/UserBank");
}

// Every file below the folder, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList found;
    // Hidden and system files are included so that leftovers are not missed. Folders are not
    // listed, and a folder that does not exist gives an empty list.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator promises no order, so sorting is what makes lists comparable.
    found.sort();
    return found;
}

// Reads the first argument of each emission in the order told; the text that comes second is left
// to the tests that need it.
Statuses statusesOf(const QSignalSpy &spy)
{
    Statuses found;
    for (const QList<QVariant> &arguments : spy)
        found.append(arguments.first().value<LibraryUpdate::Status>());
    return found;
}

QByteArray fixture(const QString &name)
{
    return readFile(QStringLiteral(TEST_DATA_DIR "/") + name);
}
} // namespace

// LibraryUpdate and Settings are single objects for the whole process, so each test inherits what
// the one before left. init() clears the recorded version and the installed folder, and
// runUntilIdle() makes sure a chain has ended before the next begins.
class TstLibraryUpdate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void versionRule_data();
    void versionRule();
    void catalogKeepsTheLastValues();
    void catalogValuesThatBecomeNames_data();
    void catalogValuesThatBecomeNames();
    void updateInstallsTheLibrary();
    void nothingNewerDownloadsNothing();
    void updateAnywayInstallsAgain();
    void relativeRedirectIsFollowedAndStaysBusy();
    void failuresInstallNothing_data();
    void failuresInstallNothing();

private:
    // Runs one check until its chain has ended; the statuses it told.
    Statuses runUntilIdle(bool forced, QSignalSpy **spyOut = nullptr);
    LocalHttpServer m_server;
    // A folder around the program's own ones, listed before and after each failing update to catch
    // files written where they do not belong.
    QString m_outside;
};

void TstLibraryUpdate::initTestCase()
{
    initProgramSettings();
    // QSignalSpy stores arguments as variants and needs the type registered by this name before
    // the first spy is made.
    qRegisterMetaType<LibraryUpdate::Status>("LibraryUpdate::Status");
    QVERIFY(m_server.start());
    // The port becomes known when the server starts, so the address cannot be set earlier.
    Settings::instance()->setLibraryIndexUrl(
        m_server.url(QStringLiteral("/updates/OxalClipart/oxalclipindex.xml")));
    m_outside = QFileInfo(Settings::instance()->tempPath()).absolutePath();
}

void TstLibraryUpdate::init()
{
    Settings *settings = Settings::instance();
    // With no version recorded, a usable catalog counts as newer, so tests that need an installed
    // version set one themselves.
    settings->setOxalLibraryVersion(QString());
    settings->setOxalLibraryDate(QString());
    settings->setOxalLibraryDetails(QString());
    QDir(userBank() + QStringLiteral("/Clipart")).removeRecursively();
    // A chain still running from the test before would mix its statuses into this one.
    QVERIFY(!LibraryUpdate::instance()->isBusy());
}

// Starts a check and runs the event loop until the updater is no longer busy. A caller that passes
// spyOut receives the spy and has to delete it; otherwise it is deleted here.
Statuses TstLibraryUpdate::runUntilIdle(bool forced, QSignalSpy **spyOut)
{
    LibraryUpdate *update = LibraryUpdate::instance();
    // Connected before the start, because the first status may be told within the starting call.
    auto *spy = new QSignalSpy(update, &LibraryUpdate::statusChanged);
    forced ? update->getLibraryForced() : update->getLibrary();
    // A timeout gives a warning and then returns what was told so far, so the caller's comparison
    // shows how far the chain got.
    if (!QTest::qWaitFor([update] { return !update->isBusy(); }, 30000))
        qWarning("the library update did not end in time");
    const Statuses statuses = statusesOf(*spy);
    if (spyOut)
        *spyOut = spy;
    else
        delete spy;
    return statuses;
}

// Versions are compared number by number from the left. Text order would put "1.10" before "1.9",
// but as numbers 10 is greater than 9. A missing part counts as 0, so "2" equals "2.0" while
// "1.0.1" is newer than "1.0".
void TstLibraryUpdate::versionRule_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.10 is newer than 1.9") << "1.10"
                                            << "1.9" << true;
    QTest::newRow("1.9 is older than 1.10") << "1.9"
                                            << "1.10" << false;
    QTest::newRow("2 equals 2.0") << "2"
                                  << "2.0" << false;
    QTest::newRow("1.0.1 is newer than 1.0") << "1.0.1"
                                             << "1.0" << true;
    // A part that is no number reads as 0, so this compares 1.0 with 1.0.
    QTest::newRow("1.a equals 1.0") << "1.a"
                                    << "1.0" << false;
    QTest::newRow("nothing installed: any version is newer") << "0.1"
                                                             << "" << true;
    // The overflowing part must neither wrap to some other number nor count as huge: it becomes 0,
    // and the two versions are equal.
    QTest::newRow("a component too long for a number reads as 0") << "1.99999999999999999999999"
                                                                  << "1.0" << false;
}

void TstLibraryUpdate::versionRule()
{
    QFETCH(QString, candidate);
    QFETCH(QString, installed);
    QFETCH(bool, newer);
    QCOMPARE(LibraryCatalog::isNewerVersion(candidate, installed), newer);
}

// Each attribute is kept on its own, and the last archive that has it wins. The second archive
// replaces version, address and folder but carries no comments, so the first one's notes stay.
void TstLibraryUpdate::catalogKeepsTheLastValues()
{
    // The depth of an element does not matter, but its case does: the lower-case element with 9.9
    // is passed over. The last element breaks off before it is complete, so its 3.0 is not taken,
    // and what was read before the error remains.
    const LibraryCatalog catalog = LibraryCatalog::parse(QStringLiteral(
        "<CATALOGS><CATALOG><ARCHIVE NAME=\"http://a/1.zip\" VERSION=\"1.0\" COMMENTS=\"first notes\"/>"
        "<deep><ARCHIVE NAME=\"http://a/2.zip\" VERSION=\"2.0\" TOP_FOLDER=\"Art\" "
        "DATE_RELEASED=\"today\"/></deep>"
        "<archive VERSION=\"9.9\"/></CATALOG><ARCHIVE VERSION=\"3.0\" <broken"));
    QCOMPARE(catalog.version, QStringLiteral("2.0"));
    QCOMPARE(catalog.zipUrl, QStringLiteral("http://a/2.zip"));
    QCOMPARE(catalog.comments, QStringLiteral("first notes"));
    QCOMPARE(catalog.topFolder, QStringLiteral("Art"));
    QCOMPARE(catalog.date, QStringLiteral("today"));
}

// Both values become parts of paths on disk. A version may hold numbers and dots, and a top folder
// must be a single plain name.
void TstLibraryUpdate::catalogValuesThatBecomeNames_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("top");
    QTest::addColumn<bool>("usable");
    QTest::newRow("a plain version and folder") << "2.0.1"
                                                << "Clipart" << true;
    QTest::newRow("no top folder: the whole tree") << "2"
                                                   << "" << true;
    QTest::newRow("a version that climbs") << "1/../../x"
                                           << "Clipart" << false;
    QTest::newRow("a version with letters") << "2.0beta"
                                            << "Clipart" << false;
    QTest::newRow("a top folder that climbs") << "2"
                                              << ".." << false;
    QTest::newRow("a top folder of two names") << "2"
                                               << "a/b" << false;
    // A backslash is refused on every platform, including those where it would be an ordinary
    // character in a name.
    QTest::newRow("a top folder with a backslash") << "2"
                                                   << "a\\..\\b" << false;
    QTest::newRow("an absolute top folder") << "2"
                                            << "/etc" << false;
    QTest::newRow("a drive") << "2"
                             << "C:" << false;
}

void TstLibraryUpdate::catalogValuesThatBecomeNames()
{
    QFETCH(QString, version);
    QFETCH(QString, top);
    QFETCH(bool, usable);
    // Each refused row pairs one bad value with a good one, so a failure points at a single check.
    QCOMPARE(LibraryCatalog::isValidVersion(version) && LibraryCatalog::isValidTopFolder(top), usable);
}

// Follows a complete update, from the catalog to the recorded version, and checks the statuses,
// the files, the settings, the clean-up and the progress.
void TstLibraryUpdate::updateInstallsTheLibrary()
{
    m_server.setBody(QStringLiteral("/updates/OxalClipart/oxalclipindex.xml"),
                     catalog(QStringLiteral("2.0"), m_server.url(QStringLiteral("/lib/clipart_2.0.zip"))));
    m_server.setBody(QStringLiteral("/lib/clipart_2.0.zip"), goodArchive());
    QSignalSpy progress(LibraryUpdate::instance(), &LibraryUpdate::progressChanged);
    const Statuses statuses = runUntilIdle(false);
    // The whole sequence is compared, so a step that is skipped, repeated or out of order fails
    // the test.
    QCOMPARE(statuses, (Statuses{LibraryUpdate::Searching, LibraryUpdate::Downloading,
                                 LibraryUpdate::Unpacking, LibraryUpdate::Installing, LibraryUpdate::Idle}));
    // The archive's top folder keeps its name below the user bank, and what lies beside it in the
    // archive is not part of the result.
    QCOMPARE(filesBelow(userBank() + QStringLiteral("/Clipart")),
             (QStringList{"Animals/cat.png", "Animals/dog.png", "readme.txt"}));
    // Needs its own check, because filesBelow() lists files and would not show that an empty
    // folder is missing.
    QVERIFY(QFileInfo(userBank() + QStringLiteral("/Clipart/Empty")).isDir());
    QCOMPARE(readFile(userBank() + QStringLiteral("/Clipart/Animals/cat.png")), QByteArray("cat picture"));
    Settings *settings = Settings::instance();
    QCOMPARE(settings->oxalLibraryVersion(), QStringLiteral("2.0"));
    QCOMPARE(settings->oxalLibraryDate(), QStringLiteral("2024-03-01"));
    QCOMPARE(settings->oxalLibraryDetails(), QStringLiteral("Notes of 2.0"));
    // The work folder is gone after success, download included.
    QVERIFY(!QFileInfo::exists(LibraryUpdate::instance()->workFolder()));
    // Unpacking shows the busy bar; installing counts the folders done.
    bool busyBar = false;
    for (const QList<QVariant> &values : progress)
        busyBar = busyBar || (values.at(0).toLongLong() == -1 && values.at(1).toLongLong() == 0);
    QVERIFY(busyBar);
    // The last report must be a full bar. Its total of 2 matches the folders inside "Clipart",
    // which are Animals and Empty.
    QCOMPARE(progress.last().at(0).toLongLong(), progress.last().at(1).toLongLong());
    QCOMPARE(progress.last().at(1).toLongLong(), 2);
}

void TstLibraryUpdate::nothingNewerDownloadsNothing()
{
    // The same version as the catalog's, so this tests equality and not an older catalog.
    Settings::instance()->setOxalLibraryVersion(QStringLiteral("3.0"));
    m_server.setBody(QStringLiteral("/updates/OxalClipart/oxalclipindex.xml"),
                     catalog(QStringLiteral("3.0"), m_server.url(QStringLiteral("/lib/three.zip"))));
    m_server.setBody(QStringLiteral("/lib/three.zip"), goodArchive());
    QCOMPARE(runUntilIdle(false), (Statuses{LibraryUpdate::Searching, LibraryUpdate::Idle}));
    // No other test uses this route, so the count can be compared with zero directly.
    QCOMPARE(m_server.requests(QStringLiteral("/lib/three.zip")), 0);
    // The notes change with every catalog that has a version.
    QCOMPARE(Settings::instance()->oxalLibraryDetails(), QStringLiteral("Notes of 3.0"));
}

// The installed and offered versions are equal, which stops an ordinary check. A forced one passes
// over the comparison and installs again.
void TstLibraryUpdate::updateAnywayInstallsAgain()
{
    Settings::instance()->setOxalLibraryVersion(QStringLiteral("4.0"));
    m_server.setBody(QStringLiteral("/updates/OxalClipart/oxalclipindex.xml"),
                     catalog(QStringLiteral("4.0"), m_server.url(QStringLiteral("/lib/four.zip"))));
    m_server.setBody(QStringLiteral("/lib/four.zip"), goodArchive());
    QCOMPARE(runUntilIdle(true).last(), LibraryUpdate::Idle);
    QCOMPARE(m_server.requests(QStringLiteral("/lib/four.zip")), 1);
    QVERIFY(QFileInfo(userBank() + QStringLiteral("/Clipart/readme.txt")).isFile());
    // The force lasts for one run. If it stayed set, the next ordinary check would download again
    // with nothing newer on offer.
    QVERIFY(!LibraryUpdate::instance()->isForced());
}

// The new address is relative to the old one: "../new/clipart.zip" seen from "/old/place.zip"
// gives "/new/clipart.zip". Between the two downloads the updater must not look idle, or another
// check could start in the gap.
void TstLibraryUpdate::relativeRedirectIsFollowedAndStaysBusy()
{
    m_server.setBody(QStringLiteral("/updates/OxalClipart/oxalclipindex.xml"),
                     catalog(QStringLiteral("5.0"), m_server.url(QStringLiteral("/old/place.zip"))));
    m_server.setRedirect(QStringLiteral("/old/place.zip"), "../new/clipart.zip");
    m_server.setBody(QStringLiteral("/new/clipart.zip"), goodArchive());
    LibraryUpdate *update = LibraryUpdate::instance();
    // The state is taken at the moment of the signal, since afterwards the updater is idle and the
    // gap could no longer be seen.
    QList<bool> busyWhileDownloading;
    QMetaObject::Connection watch =
        connect(update, &LibraryUpdate::statusChanged, this, [&](LibraryUpdate::Status status) {
            if (status == LibraryUpdate::Downloading)
                busyWhileDownloading.append(update->isBusy());
        });
    const int catalogs = m_server.requests(QStringLiteral("/updates/OxalClipart/oxalclipindex.xml"));
    QCOMPARE(runUntilIdle(false).last(), LibraryUpdate::Idle);
    // The lambda holds references to locals of this function, so the connection must end before
    // they do.
    disconnect(watch);
    // Downloading twice (again after the redirect), busy both times.
    QCOMPARE(busyWhileDownloading, (QList<bool>{true, true}));
    QCOMPARE(m_server.requests(QStringLiteral("/new/clipart.zip")), 1);
    // One more catalog request and no second one: a redirect carries the download on and does not
    // start the search again.
    QCOMPARE(m_server.requests(QStringLiteral("/updates/OxalClipart/oxalclipindex.xml")), catalogs + 1);
    QCOMPARE(Settings::instance()->oxalLibraryVersion(), QStringLiteral("5.0"));
}

// The kind tells failuresInstallNothing() what to set up, and the ending is how the list of
// statuses must close. Trouble in reaching or receiving something ends in NoConnection and then
// Error, while content or an address that is turned down ends in Error alone.
void TstLibraryUpdate::failuresInstallNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("archiveRoute");
    QTest::addColumn<Statuses>("ending");
    const Statuses networkError{LibraryUpdate::NoConnection, LibraryUpdate::Error};
    const Statuses refused{LibraryUpdate::Error};
    QTest::newRow("the catalog is not found") << "catalog 404"
                                              << "" << networkError;
    QTest::newRow("the server refuses the connection") << "refused"
                                                       << "" << networkError;
    QTest::newRow("the archive is not found") << "archive 404"
                                              << "/lib/missing.zip" << networkError;
    QTest::newRow("the archive is cut off") << "cut"
                                            << "/lib/cut.zip" << networkError;
    QTest::newRow("an entry climbs out with ../") << "library-entry-climbs-out.zip"
                                                  << "/lib/climbs.zip" << refused;
    QTest::newRow("an entry has an absolute name") << "library-entry-absolute.zip"
                                                   << "/lib/absolute.zip" << refused;
    QTest::newRow("an entry is a link") << "library-entry-link.zip"
                                        << "/lib/link.zip" << refused;
    QTest::newRow("an entry would replace the archive") << "library-entry-replaces-archive.zip"
                                                        << "/lib/replaces.zip" << refused;
    QTest::newRow("the archive is no zip") << "no zip"
                                           << "/lib/text.zip" << refused;
    // The address gives no hint of the type, so the content has to be judged after the download.
    QTest::newRow("an address not ending in zip that is no zip") << "no zip"
                                                                 << "/lib/download?id=7" << refused;
    QTest::newRow("the archive lacks its top folder") << "no top"
                                                      << "/lib/notop.zip" << refused;
    QTest::newRow("the redirects go round in a loop") << "loop"
                                                      << "/lib/loop-a.zip" << refused;
    QTest::newRow("a redirect to a file address") << "file scheme"
                                                  << "/lib/to-file.zip" << refused;
    // The archive route has no answer set, because the catalog must be turned down before the
    // archive is asked for.
    QTest::newRow("the catalog's top folder climbs") << "bad top"
                                                     << "/lib/never.zip" << refused;
    QTest::newRow("the catalog's version is a path") << "bad version"
                                                     << "/lib/never.zip" << refused;
}

// Sets up one failure, runs an ordinary check and then looks for traces in the statuses, the
// settings, the user bank, the surrounding folder and the work folder.
void TstLibraryUpdate::failuresInstallNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, archiveRoute);
    QFETCH(Statuses, ending);
    Settings *settings = Settings::instance();
    const QString index = QStringLiteral("/updates/OxalClipart/oxalclipindex.xml");
    QString version = QStringLiteral("2.0");
    QString top = QStringLiteral("Clipart");
    if (kind == QLatin1String("bad top"))
        top = QStringLiteral("../../Escaped");
    if (kind == QLatin1String("bad version"))
        version = QStringLiteral("1/../../../escaped");
    // A sound catalog is the default, and the steps below replace just the part that their kind
    // needs.
    m_server.setBody(index, catalog(version, m_server.url(archiveRoute), top));
    // Kept because one kind points the setting at a closed port, which would break the rows after
    // it.
    const QString before = settings->libraryIndexUrl();
    if (kind == QLatin1String("catalog 404"))
        m_server.setBody(index, "gone", 404);
    if (kind == QLatin1String("refused"))
        settings->setLibraryIndexUrl(
            QStringLiteral("http://127.0.0.1:%1/index.xml").arg(closedLoopbackPort()));
    if (kind == QLatin1String("archive 404"))
        m_server.setBody(archiveRoute, "gone", 404);
    if (kind == QLatin1String("cut")) {
        LocalHttpServer::Response response;
        response.body = goodArchive();
        // The connection ends halfway through the body, so the archive arrives incomplete.
        response.cutAfter = response.body.size() / 2;
        m_server.setResponse(archiveRoute, response);
    }
    // Kinds ending in ".zip" are at the same time the names of the prepared archives in the test
    // data folder.
    if (kind.endsWith(QLatin1String(".zip")))
        m_server.setBody(archiveRoute, fixture(kind));
    // The server's answers are set by path, so the query is removed first: "/lib/download?id=7"
    // becomes "/lib/download".
    if (kind == QLatin1String("no zip"))
        m_server.setBody(QUrl(m_server.url(archiveRoute)).path(), "this is a page, not an archive");
    if (kind == QLatin1String("no top"))
        m_server.setBody(archiveRoute, zipOf({{"Elsewhere/cat.png", "cat"}}));
    if (kind == QLatin1String("loop")) {
        // The first hop is an absolute path and the second a relative one, and together they lead
        // back to the start.
        m_server.setRedirect(QStringLiteral("/lib/loop-a.zip"), "/lib/loop-b.zip");
        m_server.setRedirect(QStringLiteral("/lib/loop-b.zip"), "loop-a.zip");
    }
    if (kind == QLatin1String("file scheme"))
        m_server.setRedirect(archiveRoute, "file:///etc/passwd");

    // Taken after the setup and directly before the run, so a difference can be put down to the
    // update.
    const QStringList outsideBefore = QDir(m_outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QSignalSpy *spy = nullptr;
    const Statuses statuses = runUntilIdle(false, &spy);
    // Takes over the spy at once, because a failed check below returns early and would otherwise
    // leak it.
    std::unique_ptr<QSignalSpy> owned(spy);
    // Put back before the first check for the same reason: a return in between would leave the
    // changed address to later rows.
    settings->setLibraryIndexUrl(before);

    // Checked first so that the start position in the next comparison cannot be negative.
    QVERIFY2(statuses.size() >= ending.size(), qPrintable(QString::number(statuses.size())));
    // Compares just the end, since the failures strike at different steps and the statuses before
    // them differ.
    QCOMPARE(statuses.mid(statuses.size() - ending.size()), ending);
    // The last status comes with a text, so the user is told a reason and not merely that it
    // failed.
    QVERIFY(!owned->last().at(1).toString().isEmpty());
    // init() cleared both values, so finding them still clear shows that a failed update records
    // nothing.
    QCOMPARE(settings->oxalLibraryVersion(), QString());
    QCOMPARE(settings->oxalLibraryDate(), QString());
    QVERIFY(!QFileInfo::exists(userBank() + QStringLiteral("/Clipart")));
    QVERIFY(!QFileInfo::exists(userBank() + QStringLiteral("/Escaped")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/lumora-library-absolute.txt")));
    QCOMPARE(QDir(m_outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideBefore);
    // Nothing half made is left to pass for a download.
    QCOMPARE(filesBelow(LibraryUpdate::instance()->workFolder()), QStringList());
    // The limit is the first request plus MaxRedirects hops, added up over both addresses of the
    // loop.
    if (kind == QLatin1String("loop"))
        QVERIFY(m_server.requests(QStringLiteral("/lib/loop-a.zip")) +
                    m_server.requests(QStringLiteral("/lib/loop-b.zip")) <=
                LibraryUpdate::MaxRedirects + 1);
    // No request at all shows that the catalog's values are checked before a download starts and
    // not when its files are put in place.
    if (kind.startsWith(QLatin1String("bad ")))
        QCOMPARE(m_server.requests(archiveRoute), 0);
}

QTEST_MAIN(TstLibraryUpdate)
#include "tst_libraryupdate.moc"
