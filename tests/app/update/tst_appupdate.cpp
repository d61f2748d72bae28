// The update check against an update server on loopback: the manifest and the version comparison,
// the download of a signed package and its refusals, and the installer of a verified package
// started with the installation folder.
#include "app/settings/settings.h"
#include "app/update/appupdate.h"
#include "files/zip/bzipwriter.h"
#include "isolatedfolders.h"
#include "signingkey.h"
#include "updateserver.h"

#include <QBuffer>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Lets the status be held in a QVariant; initTestCase() also registers it at run time, which a
// queued signal carrying this type needs.
Q_DECLARE_METATYPE(AppUpdate::Status)

namespace {

// The start leaves three elements open and productEnd closes them, so a manifest is productStart,
// any number of version() elements, then productEnd. Rows with another product name write their
// own start and still use productEnd.
const QByteArray productStart = "<PRODUCTS><PRODUCT NAME=\"Lumora Teacher\"><VERSIONS>";
const QByteArray productEnd = "</VERSIONS></PRODUCT></PRODUCTS>";

// Nothing is escaped: number and url must hold no quote, and description must not hold the end
// mark of a CDATA section. The extra text goes into the tag as it is, so a caller passes whole
// attributes such as OS="linux".
QByteArray version(const QByteArray &number, const QByteArray &url, const QByteArray &description,
                   const QByteArray &extra = QByteArray())
{
    return "<VERSION NUMBER=\"" + number + "\" URL=\"" + url + "\" " + extra + "><![CDATA[" + description +
           "]]></VERSION>";
}

QByteArray zipOf(const QList<QPair<QString, QByteArray>> &entries)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    BZipWriter writer(&buffer);
    for (const auto &entry : entries)
        writer.addDataEntry(entry.first, entry.second);
    // A zip ends in a directory of its entries, so the writer is closed before the bytes are
    // handed out.
    writer.close();
    return bytes;
}

// What a status signal brought: the statuses in order and the text of the last one.
struct StatusLog
{
    QList<AppUpdate::Status> statuses;
    QString lastText;
    bool has(AppUpdate::Status status) const { return statuses.contains(status); }
    // QList::last() must not be called on an empty list, so a log without any signal gives the
    // value -1 instead.
    AppUpdate::Status last() const { return statuses.isEmpty() ? AppUpdate::Status(-1) : statuses.last(); }
};

// Searching, Downloading and NoConnection are left out because another status follows them: a
// check without a server reports NoConnection and then Failed. UpdateAvailable ends a check,
// ReadyToInstall ends a download.
bool isFinal(AppUpdate::Status status)
{
    return status == AppUpdate::UpToDate || status == AppUpdate::Failed ||
           status == AppUpdate::ReadyToInstall || status == AppUpdate::UpdateAvailable;
}

} // namespace

class TstAppUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void versionComparison_data();
    void versionComparison();
    void versionNumbers_data();
    void versionNumbers();
    void manifestDecides_data();
    void manifestDecides();
    void unreachableServerReportsNoConnection();
    void secondCheckWhileBusySendsNothing();
    void oversizedManifestIsRefused();
    void manifestIsReadOffTheGuiThread();
    void signedPackageDownloadsAndItsInstallerRuns_data();
    void signedPackageDownloadsAndItsInstallerRuns();
    void refusedPackagesInstallNothing_data();
    void refusedPackagesInstallNothing();
    void packageSizeBound_data();
    void packageSizeBound();
    void redirections_data();
    void redirections();
    void stalledServerEndsTheDownload();
    void installingChecksThePackageAgain_data();
    void installingChecksThePackageAgain();

private:
    // Sends the manifest, waits for the check's final status.
    StatusLog check(const QByteArray &manifest);
    // Points the package address at the path and waits for the download's final status.
    StatusLog download(const QString &path);
    StatusLog waitForFinal(const std::function<void()> &start);
    QByteArray installerScript() const;
    QString updateFolder() const { return AppUpdate::updateFolder(); }
    bool readyInFile() const;

    std::unique_ptr<UpdateServer> m_server;
    // The update settings are given the public half of m_key, so its signatures are the ones to be
    // accepted; m_otherKey signs packages that must be refused.
    std::unique_ptr<SigningKey> m_key;
    std::unique_ptr<SigningKey> m_otherKey;
    // The exit codes AppUpdate asked to quit with. An empty list means no installer start got as
    // far as the quit.
    QList<int> m_quits;
};

// Runs once, before any data function, which is why refusedPackagesInstallNothing_data() can
// already sign with both keys. The two keys differ in kind as well as in value, EC against RSA.
void TstAppUpdate::initTestCase()
{
    initProgramSettings();
    qRegisterMetaType<AppUpdate::Status>();
    const QString keys = IsolatedFolders::forProgram().root();
    m_key.reset(new SigningKey(keys + QStringLiteral("/publisher.pem")));
    m_otherKey.reset(new SigningKey(keys + QStringLiteral("/stranger.pem"), SigningKey::Rsa));
    QVERIFY(m_key->isValid());
    QVERIFY(m_otherKey->isValid());
    // AppUpdate quits the program once an installer has started. Recording the code instead keeps
    // the test process alive to look at the result.
    AppUpdate::instance()->setQuitFunction([this](int code) { m_quits.append(code); });
}

// Runs before every data row. A new server starts with an empty request list and may get another
// port, so the manifest address is set again each time. AppUpdate and Settings are shared by the
// whole run, so whatever a row may have changed in them is put back here.
void TstAppUpdate::init()
{
    m_server.reset(new UpdateServer);
    QVERIFY(m_server->start());
    Settings *settings = Settings::instance();
    settings->setUpdatePublicKey(m_key->publicKeyPath());
    settings->setAppVersionUrl(m_server->url(QStringLiteral("/updates/lumora_updates2.xml")));
    settings->setReadyToUpdate(false);
    // The flag has to be false in the file too, because readyInFile() looks there and an earlier
    // row may have left it true.
    settings->writeSettings();
    QDir(updateFolder()).removeRecursively();
    m_quits.clear();
    // packageSizeBound() and stalledServerEndsTheDownload() lower these limits and do not restore
    // them themselves.
    AppUpdate::instance()->setLimits(AppUpdate::MaxPackageBytes, AppUpdate::StallTimeoutMs);
}

void TstAppUpdate::cleanup()
{
    // The server goes away only after AppUpdate is idle; otherwise a transfer still running would
    // fail late and its status could land in the next row's log.
    QTRY_VERIFY(!AppUpdate::instance()->isBusy());
    m_server.reset();
}

// Collects every status from the call of start until AppUpdate is idle and the last status is a
// final one. Both conditions count, since a final status may be signalled while AppUpdate is still
// busy. After 30 seconds it returns what it has without failing, so the caller's comparison has to
// catch a timeout.
StatusLog TstAppUpdate::waitForFinal(const std::function<void()> &start)
{
    StatusLog log;
    // Connected before start() runs, so a status signalled directly from within that call is
    // recorded as well.
    QMetaObject::Connection connection = connect(AppUpdate::instance(), &AppUpdate::statusChanged, this,
                                                 [&log](AppUpdate::Status status, const QString &text) {
                                                     log.statuses.append(status);
                                                     log.lastText = text;
                                                 });
    start();
    // A check ends on one of its final statuses, a download on its last; the caller checks which.
    QTest::qWaitFor(
        [&log] { return !AppUpdate::instance()->isBusy() && !log.statuses.isEmpty() && isFinal(log.last()); },
        30000);
    // The lambda holds a reference to the local log, so the connection must end before this
    // function returns.
    disconnect(connection);
    return log;
}

StatusLog TstAppUpdate::check(const QByteArray &manifest)
{
    m_server->answer(QStringLiteral("/updates/lumora_updates2.xml"), manifest);
    return waitForFinal([] { AppUpdate::instance()->checkUpdate(); });
}

// Runs two waits, one for the check and one for the download, and returns the second log alone:
// the first status a caller sees is Downloading, not Searching. The offered version is fixed at
// 9.0, which is why the stored files are named update_LumoraTeacher_9.0 with the file type added.
StatusLog TstAppUpdate::download(const QString &path)
{
    // The version the downloaded package is named after comes from a check.
    check(productStart + version("9.0", m_server->url(path).toUtf8(), "<p>New</p>") + productEnd);
    return waitForFinal([] { AppUpdate::instance()->updateApplication(); });
}

// The script writes each of its arguments on a line of its own, so one file proves both that it
// ran and what it was told. The first line lets the system start it as a program whatever its file
// name ends in. The path stands in single quotes and so must not contain one.
QByteArray TstAppUpdate::installerScript() const
{
    const QString output = IsolatedFolders::forProgram().path(QStringLiteral("installer-ran.txt"));
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + output.toUtf8() + "'\n";
}

// Looks through a QSettings of its own instead of asking the Settings object, so a flag that was
// changed in memory but not written out is noticed.
bool TstAppUpdate::readyInFile() const
{
    QSettings file(Settings::instance()->settingsFilePath(), QSettings::IniFormat);
    return file.value(QStringLiteral("readyToUpdate")).toBool();
}

void TstAppUpdate::versionComparison_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("newer");
    QTest::newRow("2.3 and 2.3.0 are the same") << "2.3"
                                                << "2.3.0" << false;
    // As text "2.10" sorts before "2.3"; the expected result needs the parts compared as numbers,
    // 10 against 3.
    QTest::newRow("2.10 is newer than 2.3") << "2.3"
                                            << "2.10" << true;
    QTest::newRow("2.9 is older than 2.10") << "2.10"
                                            << "2.9" << false;
    QTest::newRow("a fourth part decides") << "2.1.0.1901"
                                           << "2.1.0.1902" << true;
    // The first differing part decides: 1 is less than 2, so the 99 after it no longer matters.
    QTest::newRow("an older major version") << "2.1.0.1901"
                                            << "1.99" << false;
    // The part 01 has the value 1, which makes both versions equal, and an equal version is not
    // newer.
    QTest::newRow("leading zeros count as nothing") << "2.1"
                                                    << "2.01" << false;
}

void TstAppUpdate::versionComparison()
{
    QFETCH(QString, program);
    QFETCH(QString, offered);
    QFETCH(bool, newer);
    QCOMPARE(AppUpdate::isNewerThan(program, offered), newer);
}

void TstAppUpdate::versionNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("dotted numbers") << "9.0.12" << true;
    QTest::newRow("one number") << "10" << true;
    // The version becomes part of a file name in the update folder, so a slash or a step to the
    // parent folder would move the file elsewhere.
    QTest::newRow("a path that leaves the folder") << "3./../x" << false;
    QTest::newRow("a slash") << "9/0" << false;
    QTest::newRow("two dots in a row") << "9..0" << false;
    QTest::newRow("a trailing dot") << "9." << false;
    QTest::newRow("letters") << "9.0a" << false;
    QTest::newRow("empty") << "" << false;
    // These are digits to Unicode, and QChar::isDigit() accepts them, so the check has to ask for
    // the ASCII digits.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0669.\u0660") << false;
    // The bound is 64 characters: "9." takes two and 62 zeros fill it up. The next row has one
    // zero more and is refused for its length alone.
    QTest::newRow("64 characters") << "9." + QString(62, QLatin1Char('0')) << true;
    QTest::newRow("65 characters") << "9." + QString(63, QLatin1Char('0')) << false;
}

void TstAppUpdate::versionNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(AppUpdate::isVersionNumber(text), accepted);
}

// The text column is the last status text; for an offer that is the version, a line feed and the
// description. In packageUrl the word "unchanged" means the address set before the check survives,
// while an empty string means the offer cleared it.
void TstAppUpdate::manifestDecides_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("packageUrl"); // what appBinaryUrl holds afterwards
    const QByteArray url = "http://127.0.0.1:1/pkg/lumora.exe";
    const QString unchanged = QStringLiteral("unchanged");
    QTest::newRow("an older version offers nothing") << productStart + version("1.0", url, "old") + productEnd
                                                     << int(AppUpdate::UpToDate) << QString() << unchanged;
    // Equality is tested just as long as this number is the version the program reports, so it has
    // to follow a change of that version.
    QTest::newRow("the program's own version offers nothing")
        << productStart + version("2.1.0.1901", url, "same") + productEnd << int(AppUpdate::UpToDate)
        << QString() << unchanged;
    QTest::newRow("a newer version is offered with its description")
        << productStart + version("9.0", url, "<p>New</p>") + productEnd << int(AppUpdate::UpdateAvailable)
        << "9.0\n<p>New</p>" << QString::fromLatin1(url);
    QTest::newRow("the product name is compared in capitals")
        << "<PRODUCTS><PRODUCT NAME=\"lumora teacher\"><VERSIONS>" + version("9.1", url, "d") + productEnd
        << int(AppUpdate::UpdateAvailable) << "9.1\nd" << QString::fromLatin1(url);
    QTest::newRow("a version for another system offers nothing")
        << productStart + version("9.0", url, "w", "OS=\"Windows\"") + productEnd << int(AppUpdate::UpToDate)
        << QString() << unchanged;
    // The entry for the other system has the higher number, 9.5 against 9.0, and still loses: the
    // system is looked at before the versions are compared. The row counts on being run on Linux.
    QTest::newRow("this system's version counts before another system's")
        << productStart + version("9.0", url, "ours", "OS=\"linux\"") +
               version("9.5", "http://127.0.0.1:1/other.exe", "theirs", "OS=\"Mac\"") + productEnd
        << int(AppUpdate::UpdateAvailable) << "9.0\nours" << QString::fromLatin1(url);
    QTest::newRow("a version marked not current is skipped")
        << productStart + version("9.0", url, "skip", "CURRENT=\"N\"") + productEnd
        << int(AppUpdate::UpToDate) << QString() << unchanged;
    // The offer still stands, but the old address must go; otherwise a download would fetch an
    // earlier version's package under the new number.
    QTest::newRow("a version without address is offered, with no address")
        << productStart + "<VERSION NUMBER=\"9.0\"><![CDATA[d]]></VERSION>" + productEnd
        << int(AppUpdate::UpdateAvailable) << "9.0\nd" << QString();
    QTest::newRow("a version that would leave the update folder is refused")
        << productStart + version("3./../x", url, "evil") + productEnd << int(AppUpdate::Failed)
        << "The update server named an invalid version: 3./../x" << unchanged;
    QTest::newRow("a version with letters is refused")
        << productStart + version("9.0a", url, "odd") + productEnd << int(AppUpdate::Failed)
        << "The update server named an invalid version: 9.0a" << unchanged;
    // The refusal quotes the first 40 of the million digits, which keeps the status text short.
    QTest::newRow("a version of a million digits is refused at once")
        << productStart + version(QByteArray(1000000, '1'), url, "long") + productEnd
        << int(AppUpdate::Failed)
        << "The update server named an invalid version: " + QString(40, QLatin1Char('1')) << unchanged;
    // The element for 9.0 is complete before the text breaks off, and the XML error after it does
    // not take back what was read.
    QTest::newRow("a manifest cut inside its versions gives what it read")
        << productStart + version("9.0", url, "cut") + "<VERSION NUMB" << int(AppUpdate::UpdateAvailable)
        << "9.0\ncut" << QString::fromLatin1(url);
    QTest::newRow("text that is no XML offers nothing")
        << QByteArray("{\"version\": \"9.0\"}") << int(AppUpdate::UpToDate) << QString() << unchanged;
    QTest::newRow("an empty manifest offers nothing")
        << QByteArray() << int(AppUpdate::UpToDate) << QString() << unchanged;
    QTest::newRow("another product offers nothing")
        << "<PRODUCTS><PRODUCT NAME=\"Other\"><VERSIONS>" + version("9.0", url, "d") + productEnd
        << int(AppUpdate::UpToDate) << QString() << unchanged;
}

// Each row starts from a known package address, so the comparison can tell an address left alone
// from one that was replaced or cleared.
void TstAppUpdate::manifestDecides()
{
    QFETCH(QByteArray, manifest);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, packageUrl);
    const QString before = QStringLiteral("http://127.0.0.1:1/before.exe");
    Settings::instance()->setAppBinaryUrl(before);
    const StatusLog log = check(manifest);
    QCOMPARE(log.statuses.first(), AppUpdate::Searching);
    QCOMPARE(int(log.last()), status);
    QCOMPARE(log.lastText, text);
    QCOMPARE(Settings::instance()->appBinaryUrl(),
             packageUrl == QLatin1String("unchanged") ? before : packageUrl);
    // A check downloads nothing.
    QCOMPARE(m_server->requests(), QStringList{QStringLiteral("/updates/lumora_updates2.xml")});
    // init() removed the folder, so its presence here would mean that the check created it.
    QVERIFY(!QFileInfo::exists(updateFolder()));
}

void TstAppUpdate::unreachableServerReportsNoConnection()
{
    // The port belonged to a server that has just been closed, so nothing should be listening
    // there and the connection is refused at once instead of timing out.
    const quint16 port = m_server->serverPort();
    m_server.reset();
    Settings::instance()->setAppVersionUrl(QStringLiteral("http://127.0.0.1:%1/updates.xml").arg(port));
    const StatusLog log = waitForFinal([] { AppUpdate::instance()->checkUpdate(); });
    QCOMPARE(log.statuses,
             (QList<AppUpdate::Status>{AppUpdate::Searching, AppUpdate::NoConnection, AppUpdate::Failed}));
    QVERIFY(!log.lastText.isEmpty());
    m_server.reset(new UpdateServer);
    QVERIFY(m_server->start());
}

// All three calls are made inside one start function, before control returns to the event loop, so
// the second and third find the first still busy. One Searching, one result and one request show
// that they were dropped and not queued.
void TstAppUpdate::secondCheckWhileBusySendsNothing()
{
    m_server->answer(QStringLiteral("/updates/lumora_updates2.xml"),
                     productStart + version("1.0", "http://127.0.0.1:1/x.exe", "d") + productEnd);
    const StatusLog log = waitForFinal([] {
        AppUpdate::instance()->checkUpdate();
        AppUpdate::instance()->checkUpdate();
        AppUpdate::instance()->updateApplication();
    });
    QCOMPARE(log.statuses, (QList<AppUpdate::Status>{AppUpdate::Searching, AppUpdate::UpToDate}));
    QCOMPARE(m_server->requests().size(), 1);
}

void TstAppUpdate::oversizedManifestIsRefused()
{
    // The spaces alone are one byte over the bound, and the XML before them is complete and offers
    // 9.0. A reader that cut the text at the bound instead of refusing it would therefore announce
    // an update.
    const QByteArray padding(int(AppUpdate::MaxManifestBytes) + 1, ' ');
    const StatusLog log =
        check(productStart + version("9.0", "http://127.0.0.1:1/x.exe", "d") + productEnd + padding);
    QCOMPARE(log.last(), AppUpdate::Failed);
    QVERIFY2(log.lastText.contains(QStringLiteral("larger than")), qPrintable(log.lastText));
    QCOMPARE(AppUpdate::instance()->newVersion(), QString());
}

namespace {

// A Qt message handler is a plain function and cannot capture anything, so the test and the
// handler share these two variables. A null manifestReader means the message was not seen.
QThread *manifestReader = nullptr;
QtMessageHandler previousHandler = nullptr;

// Qt calls the handler on the thread that logs, so the current thread is the one reading the
// manifest. The text is matched by its start: if AppUpdate words that message differently,
// manifestReader stays null and the test fails. Every message is passed on, so the test output
// loses none.
void noteManifestReader(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("AppUpdate: reading a manifest")))
        manifestReader = QThread::currentThread();
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

// A large manifest takes its time to read: the window must go on meanwhile.
void TstAppUpdate::manifestIsReadOffTheGuiThread()
{
    manifestReader = nullptr;
    previousHandler = qInstallMessageHandler(noteManifestReader);
    const StatusLog log =
        check(productStart + version("9.0", "http://127.0.0.1:1/x.exe", "<p>New</p>") + productEnd);
    // The old handler comes back before the first comparison, because a failing QCOMPARE returns
    // from the function at once and would leave this one installed for later tests.
    qInstallMessageHandler(previousHandler);
    QCOMPARE(log.last(), AppUpdate::UpdateAvailable);
    // This comes first because a null pointer also differs from the current thread and would pass
    // the next line without proving anything.
    QVERIFY(manifestReader);
    QVERIFY(manifestReader != QThread::currentThread());
}

void TstAppUpdate::signedPackageDownloadsAndItsInstallerRuns_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("zipped");
    QTest::newRow("an installer as the package") << "/pkg/lumora-9.0.exe" << false;
    QTest::newRow("a zip that holds the installer") << "/pkg/lumora-9.0.zip" << true;
}

// Follows an accepted package all the way: served with its signature, downloaded, stored,
// installed, and the ready flag set and cleared again. The signature covers the package as served,
// so in the zipped row it is made over the archive and not over the installer inside.
void TstAppUpdate::signedPackageDownloadsAndItsInstallerRuns()
{
    QFETCH(QString, path);
    QFETCH(bool, zipped);
    const QString ran = IsolatedFolders::forProgram().path(QStringLiteral("installer-ran.txt"));
    QFile::remove(ran);
    const QByteArray package = zipped ? zipOf({{QStringLiteral("readme.txt"), "read me"},
                                               {QStringLiteral("setup.exe"), installerScript()}})
                                      : installerScript();
    m_server->answer(path, package);
    m_server->answer(path + QStringLiteral(".sig"), m_key->sign(package));
    // The spy has to exist before the download starts. Its last entry must give the package size
    // both as the bytes received and as the total.
    QSignalSpy progress(AppUpdate::instance(), &AppUpdate::progressChanged);

    const StatusLog log = download(path);
    QCOMPARE(log.statuses, (QList<AppUpdate::Status>{AppUpdate::Downloading, AppUpdate::ReadyToInstall}));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toLongLong(), qint64(package.size()));
    QCOMPARE(progress.last().at(1).toLongLong(), qint64(package.size()));
    // The stored name takes its version from the manifest and its file type from the package
    // address, not the file name the server used.
    const QString stored =
        updateFolder() + QStringLiteral("update_LumoraTeacher_9.0.") + (zipped ? "zip" : "exe");
    QCOMPARE(readFile(stored), package);
    QVERIFY(Settings::instance()->readyToUpdate());
    QVERIFY(readyInFile());
    // Downloading alone must not start anything; the script's output may appear only after
    // installUpdate().
    QVERIFY(!QFileInfo::exists(ran));

    QVERIFY(AppUpdate::instance()->isReadyToInstall());
    QVERIFY(AppUpdate::instance()->installUpdate());
    // The installer runs by itself, told where the program lives.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(ran).size() > 0, 30000);
    // The shell creates the output file before printf fills it, which is why the wait above asks
    // for a size and not just for the file. The content must be a single argument, "/D=" with the
    // program's folder, and the line feed the script adds.
    QCOMPARE(QString::fromUtf8(readFile(ran)),
             QStringLiteral("/D=") + QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) +
                 QLatin1Char('\n'));
    QCOMPARE(m_quits, QList<int>{0});
    // The flag is cleared in memory and in the file, so the next program start does not take the
    // same package as still waiting.
    QVERIFY(!Settings::instance()->readyToUpdate());
    QVERIFY(!readyInFile());
    // The setup.exe from the archive is unpacked beside it under the package's own name, with exe
    // in place of zip.
    if (zipped)
        QVERIFY(QFileInfo::exists(updateFolder() + QStringLiteral("update_LumoraTeacher_9.0.exe")));
}

void TstAppUpdate::refusedPackagesInstallNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("signature"); // empty: the server has none
    // The number of body bytes the server sends, with -1 for all of them.
    QTest::addColumn<qint64>("sendOnly");
    QTest::addColumn<QString>("message");
    const QByteArray installer = "#!/bin/sh\ntouch /nonexistent/ran\n";
    SigningKey &key = *m_key;
    SigningKey &stranger = *m_otherKey;
    QTest::newRow("a package signed by another key") << "/pkg/a.exe" << installer << stranger.sign(installer)
                                                     << qint64(-1) << "not signed by its publisher";
    // The right key is used here, but over the package with one byte more, so this row fails on
    // the content and the row before it on the key.
    QTest::newRow("a signature of other bytes") << "/pkg/a.exe" << installer << key.sign(installer + "x")
                                                << qint64(-1) << "not signed by its publisher";
    QTest::newRow("a signature that is no signature")
        << "/pkg/a.exe" << installer << QByteArray("garbage") << qint64(-1) << "not signed by its publisher";
    QTest::newRow("a package without signature")
        << "/pkg/a.exe" << installer << QByteArray() << qint64(-1) << "signature could not be fetched";
    // 16 * 1024 + 1 is 16385 bytes, one more than 16 KiB. The expected text shows that it is
    // refused for its size and not as a bad signature.
    QTest::newRow("an oversized signature")
        << "/pkg/a.exe" << installer << QByteArray(16 * 1024 + 1, 'x') << qint64(-1) << "larger than";
    // The server stops after 10 bytes although the signature fits the whole package. The empty
    // message means the test asks for some text without fixing its wording.
    QTest::newRow("a truncated package")
        << "/pkg/a.exe" << installer << key.sign(installer) << qint64(10) << QString();
    const QByteArray readme = zipOf({{QStringLiteral("readme.txt"), "no installer here"}});
    QTest::newRow("a package without an installer")
        << "/pkg/a.zip" << readme << key.sign(readme) << qint64(-1) << "holds no installer";
    // The archive does hold a setup.exe, but one in a sub-folder does not count. Like the other
    // unusable packages below, it is signed with the right key, so the refusal cannot come from
    // the signature.
    const QByteArray nested = zipOf({{QStringLiteral("tools/setup.exe"), installer}});
    QTest::newRow("an installer only in a sub-folder")
        << "/pkg/a.zip" << nested << key.sign(nested) << qint64(-1) << "holds no installer";
    const QByteArray broken = randomBytes(4000, 7);
    QTest::newRow("a damaged archive")
        << "/pkg/a.zip" << broken << key.sign(broken) << qint64(-1) << "could not be unpacked";
    QTest::newRow("a package of another kind")
        << "/pkg/a.msi" << installer << key.sign(installer) << qint64(-1) << "holds no installer";
    // After the last dot of this address comes "e/". Used as a file type it would put a slash into
    // the name of the stored file.
    QTest::newRow("an address that ends in no file type")
        << "/pkg/a.e/" << installer << key.sign(installer) << qint64(-1) << "does not end in a file type";
}

// Whatever the reason for the refusal, the same state must follow: a text for the user, no ready
// flag in memory or file, and no update folder.
void TstAppUpdate::refusedPackagesInstallNothing()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, signature);
    QFETCH(qint64, sendOnly);
    QFETCH(QString, message);
    UpdateServer::Answer answer;
    answer.body = package;
    answer.sendOnly = sendOnly;
    m_server->answer(path, answer);
    // A row with an empty signature registers no answer for the .sig address, so the request for
    // it has to fail.
    if (!signature.isEmpty())
        m_server->answer(path + QStringLiteral(".sig"), signature);
    const StatusLog log = download(path);
    QCOMPARE(log.statuses.first(), AppUpdate::Downloading);
    QCOMPARE(log.last(), AppUpdate::Failed);
    QVERIFY2(!log.lastText.isEmpty(), "a refusal says why");
    if (!message.isEmpty())
        QVERIFY2(log.lastText.contains(message), qPrintable(log.lastText));
    QVERIFY(!log.has(AppUpdate::ReadyToInstall));
    QVERIFY(!Settings::instance()->readyToUpdate());
    QVERIFY(!readyInFile());
    QVERIFY(!QFileInfo::exists(updateFolder()));
    // Called although nothing is ready, to show that installUpdate() refuses by itself and does
    // not rely on its caller to ask isReadyToInstall() first.
    QVERIFY(!AppUpdate::instance()->installUpdate());
    QVERIFY(m_quits.isEmpty());
}

void TstAppUpdate::packageSizeBound_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a package at the bound") << 4096 << true;
    QTest::newRow("a package one byte over the bound") << 4097 << false;
}

void TstAppUpdate::packageSizeBound()
{
    QFETCH(int, size);
    QFETCH(bool, taken);
    AppUpdate::instance()->setLimits(4096, AppUpdate::StallTimeoutMs);
    // The script is filled up with # characters to the exact size. They follow its last line feed
    // and so form a shell comment, which leaves the script's effect as it was. The script itself
    // must be shorter than the size asked for.
    QByteArray package = installerScript();
    package += QByteArray(size - package.size(), '#');
    m_server->answer(QStringLiteral("/pkg/big.exe"), package);
    m_server->answer(QStringLiteral("/pkg/big.exe.sig"), m_key->sign(package));
    const StatusLog log = download(QStringLiteral("/pkg/big.exe"));
    QCOMPARE(log.last(), taken ? AppUpdate::ReadyToInstall : AppUpdate::Failed);
    if (!taken) {
        // The text has to name the limit set above, 4096, and not the default one.
        QVERIFY2(log.lastText.contains(QStringLiteral("larger than 4096 bytes")), qPrintable(log.lastText));
        QVERIFY(!QFileInfo::exists(updateFolder()));
    }
}

void TstAppUpdate::redirections_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("followed");
    QTest::addColumn<QString>("message");
    QTest::newRow("a relative location is followed") << "/mirror/b.exe" << true << QString();
    QTest::newRow("a local file is not taken") << "file:///etc/passwd" << false << "is not taken";
    QTest::newRow("a loop ends after the bound") << "/pkg/a.exe" << false << "too often";
}

// The signature is served beside the mirrored package and nowhere else, so the followed row
// succeeds only if the signature's address is built from the one the redirection led to.
void TstAppUpdate::redirections()
{
    QFETCH(QString, location);
    QFETCH(bool, followed);
    QFETCH(QString, message);
    const QByteArray package = installerScript();
    m_server->redirect(QStringLiteral("/pkg/a.exe"), location);
    m_server->answer(QStringLiteral("/mirror/b.exe"), package);
    m_server->answer(QStringLiteral("/mirror/b.exe.sig"), m_key->sign(package));
    const StatusLog log = download(QStringLiteral("/pkg/a.exe"));
    QCOMPARE(log.last(), followed ? AppUpdate::ReadyToInstall : AppUpdate::Failed);
    if (!message.isEmpty())
        QVERIFY2(log.lastText.contains(message), qPrintable(log.lastText));
    // The first request is not a redirection, so a bound of n redirections gives n + 1 requests to
    // the same address.
    if (location == QLatin1String("/pkg/a.exe"))
        QCOMPARE(m_server->requestsFor(QStringLiteral("/pkg/a.exe")), AppUpdate::MaxRedirections + 1);
    QCOMPARE(QFileInfo::exists(updateFolder()), followed);
}

void TstAppUpdate::stalledServerEndsTheDownload()
{
    // The server takes the request and sends nothing, so only the stall limit can end the
    // download. At 300 ms it does so long before the 30 seconds of waitForFinal() run out.
    AppUpdate::instance()->setLimits(AppUpdate::MaxPackageBytes, 300);
    UpdateServer::Answer silent;
    silent.silent = true;
    m_server->answer(QStringLiteral("/pkg/slow.exe"), silent);
    const StatusLog log = download(QStringLiteral("/pkg/slow.exe"));
    QCOMPARE(log.last(), AppUpdate::Failed);
    QVERIFY(!QFileInfo::exists(updateFolder()));
}

void TstAppUpdate::installingChecksThePackageAgain_data()
{
    QTest::addColumn<QString>("change"); // what happens to the folder after the download
    QTest::newRow("no package at all") << "remove";
    QTest::newRow("the package changed after its download") << "tamper";
    QTest::newRow("an installer that was never downloaded") << "swap";
}

// Starts from a good download each time and then alters the folder, so a refusal shows that
// installUpdate() examines the files anew instead of trusting the result of the download.
void TstAppUpdate::installingChecksThePackageAgain()
{
    QFETCH(QString, change);
    const QString ran = IsolatedFolders::forProgram().path(QStringLiteral("installer-ran.txt"));
    QFile::remove(ran);
    const QByteArray package = installerScript();
    m_server->answer(QStringLiteral("/pkg/a.exe"), package);
    m_server->answer(QStringLiteral("/pkg/a.exe.sig"), m_key->sign(package));
    QCOMPARE(download(QStringLiteral("/pkg/a.exe")).last(), AppUpdate::ReadyToInstall);
    const QString stored = updateFolder() + QStringLiteral("update_LumoraTeacher_9.0.exe");
    if (change == QLatin1String("remove")) {
        QDir(updateFolder()).removeRecursively();
    } else if (change == QLatin1String("tamper")) {
        // The stored signature stays as it was and no longer fits the longer script. The added
        // line would leave a file of its own if it were run.
        writeFile(stored, package + "\ntouch '" + ran.toUtf8() + ".evil'\n");
    } else {
        // The planted file has the very bytes the publisher signed, but another name and no
        // signature beside it, so good content alone is not enough.
        QFile::remove(stored);
        QFile::remove(stored + QStringLiteral(".sig"));
        writeFile(updateFolder() + QStringLiteral("update_evil.exe"), package);
    }
    // This still says yes in all three cases, even with the folder gone: it does not vouch for the
    // package, and the decision falls in installUpdate().
    QVERIFY(AppUpdate::instance()->isReadyToInstall());
    QVERIFY(!AppUpdate::instance()->installUpdate());
    QVERIFY(m_quits.isEmpty());
    // A failed installation also drops the flag and the folder, so the program does not try the
    // same files again and has to download the package anew.
    QVERIFY(!Settings::instance()->readyToUpdate());
    QVERIFY(!readyInFile());
    QVERIFY(!QFileInfo::exists(updateFolder()));
    // No installer was started (the quit would have followed), so none can have run.
    QVERIFY(!QFileInfo::exists(ran));
}

// Creates the application object that applicationDirPath() and the event loop rely on, then runs
// the private slots.
QTEST_MAIN(TstAppUpdate)
#include "tst_appupdate.moc"
