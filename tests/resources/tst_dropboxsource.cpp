// The Dropbox source of the resource bank against an HTTPS server on loopback that answers as the
// Dropbox API does: sign-in with OAuth 1 in its PLAINTEXT form, the protected token file,
// folder listings with their icons, downloads into the temp folder, and the failures on the way.
#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/cloud/dropbox/dropboxremoteresourcemanager.h"

#include <QApplication>
#include <QDataStream>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {
// This pair is stored in the settings by initTestCase(). The tests then look for the secret in
// signatures, where it belongs, and in log lines, where it must not appear.
const QString AppKey = QStringLiteral("k3y0fth3app0001");
const QString AppSecret = QStringLiteral("s3cr3t0fth3app1");

// Records the addresses the program hands to the desktop's browser.
class BrowserRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler(), so it has to remain a slot
    // called open that takes one QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

// Answers the next message box of that name with the button, as the user would.
void answerBox(const QString &name, QMessageBox::StandardButton button)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, button] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || box->objectName() != name)
                continue;
            // Stopped before the click, so that an event loop entered by the click cannot run the
            // handler again.
            timer->stop();
            timer->deleteLater();
            box->button(button)->click();
            return;
        }
    });
    timer->start();
}

// The path is put into the JSON unescaped, so it must not contain quotes or backslashes; the same
// goes for fileEntry() and listing().
QString folderEntry(const QString &path)
{
    return QStringLiteral("{\"path\": \"%1\", \"is_dir\": true, \"icon\": \"folder\"}").arg(path);
}

QString fileEntry(const QString &path, const QString &icon = QStringLiteral("page_white_picture"))
{
    // Both values go through one arg() call, so a percent sign followed by a digit in the path is
    // not taken for the next placeholder.
    return QStringLiteral("{\"path\": \"%1\", \"is_dir\": false, \"icon\": \"%2\", \"bytes\": 5}")
        .arg(path, icon);
}

// The entries are finished JSON objects, joined by commas; an empty list gives "contents": [],
// which is a valid empty folder.
QByteArray listing(const QString &path, const QStringList &entries)
{
    return QStringLiteral("{\"path\": \"%1\", \"is_dir\": true, \"contents\": [%2]}")
        .arg(path, entries.join(QLatin1Char(',')))
        .toUtf8();
}

// Collects the messages of the popups now held by the Notification singleton; init() empties it,
// so they stem from the running test.
QStringList noticeTexts()
{
    QStringList texts;
    for (NotificationWidget *popup : Notification::instance()->popups())
        texts.append(popup->message());
    return texts;
}
} // namespace

// Drives DropBoxRemoteResourceManager through sign-in, listing and download while a local HTTPS
// server plays the API, content and web hosts. initTestCase() points the settings at that server
// and routes https links to a recorder, and makeSource() then builds a source that reads them.
// init() clears the token file, the popups, the recorded links and the temp folder before a test,
// but the server keeps its answers and request counts. Tests therefore register the answers they
// depend on and compare counts with a value taken beforehand.
class TstDropboxSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void signInFromNothingGoesThroughTheBrowser();
    void noBrowserTellsTheTeacherAndLogsNoToken();
    void declinedAuthorisationSignsNothingIn();
    void storedAccessPairSignsInWithoutBrowser();
    void tokenFileIsProtectedAndSignOutRemovesIt();
    void plainTokenFileIsAccepted_data();
    void plainTokenFileIsAccepted();
    void nothingGoesOverPlainHttp();
    void failedRequestsTellTheUser_data();
    void failedRequestsTellTheUser();
    void expiredTokenStartsOver();
    void listingShowsFoldersAndFiles_data();
    void listingShowsFoldersAndFiles();
    void parentFolderIsListedAndRootStays();
    void nothingIsListedBeforeAFolderIsOpened();
    void downloadArrivesWholeInTheTempFolder();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();
    void existingFileCountsAsDownloaded();
    void cancellingOneLeavesTheOther();
    void errorTexts_data();
    void errorTexts();
    void folderStack_data();
    void folderStack();

private:
    std::unique_ptr<DropBoxRemoteResourceManager> makeSource();
    QString tokenFile() const
    {
        // The name is appended without a separator, so settingsPath() has to end with one, unlike
        // tempPath(), to which downloadPath() adds a slash.
        return Settings::instance()->settingsPath() + QStringLiteral("dropBox.token");
    }
    void writePlainTokenFile(const QString &token, const QString &secret, qint32 state);
    void answerSignIn();
    QString downloadPath(const QString &url) const;

    LocalHttpServer m_server;
    BrowserRecorder m_browser;
};

void TstDropboxSource::initTestCase()
{
    initProgramSettings();
    LocalHttpServer::trustTestCertificate();
    QVERIFY(m_server.startEncrypted());
    // The settings have to be in place before the first source is made. All three hosts share one
    // address, so requests are told apart by their path alone.
    Settings *settings = Settings::instance();
    settings->setDropboxAppKey(AppKey);
    settings->setDropboxAppSecret(AppSecret);
    const QString base = m_server.url(QString());
    settings->setDropboxApiUrl(base);
    settings->setDropboxContentUrl(base);
    settings->setDropboxWebUrl(base);
    // Without this handler a sign-in would open the real browser of the machine running the tests.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
}

// Runs before each test function and each data row. The token file goes first of all because a
// source takes its starting state from it, and a leftover would sign the next test in.
void TstDropboxSource::init()
{
    QFile::remove(tokenFile());
    m_browser.opened.clear();
    Notification::instance()->removeAll();
    // A file left here would count as already downloaded, so the folder is deleted with its
    // content and made anew.
    QDir(Settings::instance()->tempPath()).removeRecursively();
    QDir().mkpath(Settings::instance()->tempPath());
}

// nothingGoesOverPlainHttp() changes the API address. Putting it back here and not in the test
// makes it happen even when a check there fails and returns early.
void TstDropboxSource::cleanup()
{
    Settings::instance()->setDropboxApiUrl(m_server.url(QString()));
}

std::unique_ptr<DropBoxRemoteResourceManager> TstDropboxSource::makeSource()
{
    return std::make_unique<DropBoxRemoteResourceManager>();
}

// Writes the unprotected token layout: two strings and a 32-bit state in Qt 5.6 stream format,
// compressed with qCompress. The stream version is fixed because reader and writer have to agree
// on it. A failed check in here returns only from this helper, though the test is still marked as
// failed.
void TstDropboxSource::writePlainTokenFile(const QString &token, const QString &secret, qint32 state)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << token << secret << state;
    QVERIFY(writeFile(tokenFile(), qCompress(payload)));
}

// Registers the answers for the three sign-in steps: request token, access pair, account. The
// first two are form-encoded, the last is JSON. The request pair and the access pair have
// different names, so a test can see which one signed a request. A test that wants one step to
// fail has to register that answer after this call.
void TstDropboxSource::answerSignIn()
{
    m_server.setBody(QStringLiteral("/1/oauth/request_token"),
                     "oauth_token_secret=rqsecret&oauth_token=rqtoken");
    m_server.setBody(QStringLiteral("/1/oauth/access_token"),
                     "oauth_token_secret=acsecret&oauth_token=actoken");
    m_server.setBody(QStringLiteral("/1/account/info"), "{\"display_name\": \"Ann\", \"uid\": 7}");
}

// Rebuilds the local name a download gets: the whole path with slashes and dots turned into
// dashes, a dash, then the plain file name. For /dropbox/Photos/tree.png that is
// -dropbox-Photos-tree-png-tree.png. The path part keeps files of the same name from different
// folders apart, and the end keeps the extension. It has to follow any change to the naming in the
// source.
QString TstDropboxSource::downloadPath(const QString &url) const
{
    return Settings::instance()->tempPath() + QLatin1Char('/') +
           QString(url)
               .replace(QLatin1Char('/'), QLatin1Char('-'))
               .replace(QLatin1Char('.'), QLatin1Char('-')) +
           QLatin1Char('-') + url.section(QLatin1Char('/'), -1);
}

void TstDropboxSource::signInFromNothingGoesThroughTheBrowser()
{
    answerSignIn();
    // Created before the source, so that messages from its construction are captured too.
    MessageCapture log;
    auto source = makeSource();
    QCOMPARE(source->state(), int(DropBoxCommon::SignedOut));
    QSignalSpy signedIn(source.get(), &RemoteResourceManager::signedIn);
    // Both answers are armed before signIn(), because a box shown by it would block the test right
    // there.
    answerBox(QStringLiteral("dropBoxAuthorize"), QMessageBox::Yes);
    answerBox(QStringLiteral("dropBoxAllowed"), QMessageBox::Yes);
    source->signIn();
    // The boxes run event loops of their own, so the signal may already have come before wait()
    // starts. In that case wait() returns false and the count decides.
    QVERIFY(signedIn.wait(10000) || signedIn.count() == 1);
    QCOMPARE(source->state(), int(DropBoxCommon::SignedIn));
    // No secret and no token reaches the log.
    for (const QString &line : log.messages()) {
        for (const QString &secret :
             {AppSecret, QStringLiteral("rqsecret"), QStringLiteral("acsecret"), QStringLiteral("actoken")})
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }

    // The browser was sent to the web host's authorisation page for the request token.
    QCOMPARE(m_browser.opened.size(), 1);
    QCOMPARE(m_browser.opened.first().path(), QStringLiteral("/1/oauth/authorize"));
    QCOMPARE(QUrlQuery(m_browser.opened.first()).queryItemValue(QStringLiteral("oauth_token")),
             QStringLiteral("rqtoken"));

    // PLAINTEXT: the signature is the two secrets, the request token asked for the access pair.
    const QUrlQuery access(m_server.lastTarget(QStringLiteral("/1/oauth/access_token")));
    QCOMPARE(access.queryItemValue(QStringLiteral("oauth_signature_method")), QStringLiteral("PLAINTEXT"));
    QCOMPARE(access.queryItemValue(QStringLiteral("oauth_consumer_key")), AppKey);
    QCOMPARE(access.queryItemValue(QStringLiteral("oauth_token")), QStringLiteral("rqtoken"));
    // While the access pair is being fetched, the second half of the signature is still the
    // request token's secret; the account request further down has to use the access secret
    // instead.
    QCOMPARE(access.queryItemValue(QStringLiteral("oauth_signature"), QUrl::FullyDecoded),
             AppSecret + QStringLiteral("&rqsecret"));
    const QUrlQuery account(m_server.lastTarget(QStringLiteral("/1/account/info")));
    QCOMPARE(account.queryItemValue(QStringLiteral("oauth_token")), QStringLiteral("actoken"));
    QCOMPARE(account.queryItemValue(QStringLiteral("oauth_signature"), QUrl::FullyDecoded),
             AppSecret + QStringLiteral("&acsecret"));

    // A new start reads the access pair back and signs in with one account request.
    source.reset();
    auto again = makeSource();
    QCOMPARE(again->state(), int(DropBoxCommon::SignedIn));
    // The count is taken after the first sign-in, so an unchanged value shows that the stored pair
    // was enough. The browser list likewise stays at its one earlier entry.
    const int tokenRequests = m_server.requests(QStringLiteral("/1/oauth/request_token"));
    QSignalSpy signedInAgain(again.get(), &RemoteResourceManager::signedIn);
    again->signIn();
    QVERIFY(signedInAgain.wait(10000));
    QCOMPARE(m_server.requests(QStringLiteral("/1/oauth/request_token")), tokenRequests);
    QCOMPARE(m_browser.opened.size(), 1);
}

// Without a browser Qt warns with the address it could not open, and the request token is in it:
// the log gets the warning without the token, and the teacher is told where to go.
void TstDropboxSource::noBrowserTellsTheTeacherAndLogsNoToken()
{
    answerSignIn();
    // With the recorder removed, Qt looks for a real browser. The empty PATH and the unset
    // variables below keep it from finding one on the test machine.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    // Lives until the end of the test, so PATH names an existing but empty folder during the whole
    // sign-in.
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    MessageCapture log;
    auto source = makeSource();
    QSignalSpy signedIn(source.get(), &RemoteResourceManager::signedIn);
    QString told;
    answerBox(QStringLiteral("dropBoxAuthorize"), QMessageBox::Yes);
    // answerBox() only clicks, but this test needs the wording as well, so its own timer copies
    // the box's texts before it presses Ok.
    auto *watch = new QTimer;
    watch->setInterval(20);
    QObject::connect(watch, &QTimer::timeout, [watch, &told] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || box->objectName() != QLatin1String("dropBoxNoBrowser"))
                continue;
            watch->stop();
            watch->deleteLater();
            told = box->text() + QLatin1Char('\n') + box->informativeText();
            box->button(QMessageBox::Ok)->click();
            return;
        }
    });
    watch->start();
    // After the notice the sign-in goes on as usual: the user can open the address by hand and
    // then confirm.
    answerBox(QStringLiteral("dropBoxAllowed"), QMessageBox::Yes);
    source->signIn();
    const bool arrived = signedIn.wait(10000) || signedIn.count() == 1;
    // The environment and the handler are put back before the first check, since a failing QVERIFY
    // leaves the function at once and later tests would run without them.
    qputenv("PATH", path);
    // qgetenv() returns a null array for a variable that was not set; restoring that would create
    // an empty BROWSER where there was none.
    if (!browser.isNull())
        qputenv("BROWSER", browser);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
    QVERIFY(arrived);
    QVERIFY(m_browser.opened.isEmpty());
    QVERIFY2(told.contains(QStringLiteral("No web browser")), qPrintable(told));
    // The user needs the complete address with the request token to go on by hand, so the box
    // shows what the log must leave out.
    QVERIFY2(told.contains(QStringLiteral("oauth_token=rqtoken")), qPrintable(told));
    bool warned = false;
    for (const QString &line : log.messages()) {
        for (const QString &secret : {AppSecret, QStringLiteral("rqtoken"), QStringLiteral("rqsecret"),
                                      QStringLiteral("acsecret"), QStringLiteral("actoken")})
            QVERIFY2(!line.contains(secret), qPrintable(line));
        // Gathered over all lines, because the address may stand in just one of many messages.
        warned = warned || line.contains(QStringLiteral("/1/oauth/authorize"));
    }
    // Qt's warning itself still reaches the log, without the address's query.
    QVERIFY(warned);
}

void TstDropboxSource::declinedAuthorisationSignsNothingIn()
{
    answerSignIn();
    auto source = makeSource();
    QSignalSpy failed(source.get(), &RemoteResourceManager::authorizationFailed);
    // Only the first box gets an answer: after No there is no second one, and neither a browser
    // call nor a token file may follow.
    answerBox(QStringLiteral("dropBoxAuthorize"), QMessageBox::No);
    source->signIn();
    QVERIFY(failed.wait(10000));
    QCOMPARE(source->state(), int(DropBoxCommon::SignedOut));
    QVERIFY(m_browser.opened.isEmpty());
    QVERIFY(!QFile::exists(tokenFile()));
}

void TstDropboxSource::storedAccessPairSignsInWithoutBrowser()
{
    answerSignIn();
    // Taken before the source exists, so any request for a new token by this test would show in
    // the count.
    const int before = m_server.requests(QStringLiteral("/1/oauth/request_token"));
    writePlainTokenFile(QStringLiteral("stored"), QStringLiteral("storedsecret"), DropBoxCommon::SignedIn);
    auto source = makeSource();
    QSignalSpy signedIn(source.get(), &RemoteResourceManager::signedIn);
    source->signIn();
    QVERIFY(signedIn.wait(10000));
    QCOMPARE(m_server.requests(QStringLiteral("/1/oauth/request_token")), before);
    // The account request has to carry the token from the file, which shows that the pair was
    // really read and not just the state.
    QCOMPARE(QUrlQuery(m_server.lastTarget(QStringLiteral("/1/account/info")))
                 .queryItemValue(QStringLiteral("oauth_token")),
             QStringLiteral("stored"));
}

void TstDropboxSource::tokenFileIsProtectedAndSignOutRemovesIt()
{
    answerSignIn();
    auto source = makeSource();
    QSignalSpy signedIn(source.get(), &RemoteResourceManager::signedIn);
    answerBox(QStringLiteral("dropBoxAuthorize"), QMessageBox::Yes);
    answerBox(QStringLiteral("dropBoxAllowed"), QMessageBox::Yes);
    source->signIn();
    QVERIFY(signedIn.wait(10000));

    const QByteArray stored = readFile(tokenFile());
    QVERIFY(!stored.isEmpty());
    // Neither the token nor its secret can be read from the file, in any of its layers.
    QVERIFY(!stored.contains("actoken"));
    QVERIFY(!qUncompress(stored).contains(QStringLiteral("acsecret").toUtf8()));
    // The mask leaves only the rights of others in the comparison, so what the owner may do is not
    // checked here.
    QCOMPARE(QFileInfo(tokenFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
             QFileDevice::Permissions());

    // State and file are checked right after the call, so both have to change before signOut()
    // returns. The second source then confirms that nothing stored signs it in.
    source->signOut();
    QCOMPARE(source->state(), int(DropBoxCommon::SignedOut));
    QVERIFY(!QFile::exists(tokenFile()));
    auto after = makeSource();
    QCOMPARE(after->state(), int(DropBoxCommon::SignedOut));
}

void TstDropboxSource::plainTokenFileIsAccepted_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("state");
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << QStringLiteral("tok") << QStringLiteral("sec") << qint32(1);
    QTest::newRow("plain layout, authorising") << qCompress(payload) << int(DropBoxCommon::Authorising);
    // A QString is streamed as a four-byte length and two bytes per character, so "tok" takes 10
    // bytes. Cut at 7, the data decompresses well but ends inside the first string.
    QTest::newRow("truncated payload") << qCompress(payload.left(7)) << int(DropBoxCommon::SignedOut);
    // The length 17 is given because the literal starts with zero bytes and would otherwise be
    // read as empty. The first four bytes are the size field qUncompress expects, and what follows
    // is no zlib data.
    QTest::newRow("not compressed") << QByteArray("\0\0\0\x10garbage-bytes", 17)
                                    << int(DropBoxCommon::SignedOut);
    QByteArray badState;
    QDataStream bad(&badState, QIODevice::WriteOnly);
    bad.setVersion(QDataStream::Qt_5_6);
    // The two strings are sound, so only the state value can make the source reject this file.
    bad << QStringLiteral("tok") << QStringLiteral("sec") << qint32(9);
    QTest::newRow("state out of range") << qCompress(badState) << int(DropBoxCommon::SignedOut);
}

void TstDropboxSource::plainTokenFileIsAccepted()
{
    QFETCH(QByteArray, content);
    QFETCH(int, state);
    QVERIFY(writeFile(tokenFile(), content));
    // The file is read during construction: the state is compared without a call to signIn().
    auto source = makeSource();
    QCOMPARE(source->state(), state);
}

void TstDropboxSource::nothingGoesOverPlainHttp()
{
    answerSignIn();
    Settings::instance()->setDropboxApiUrl(
        QString(m_server.url(QString())).replace(QStringLiteral("https:"), QStringLiteral("http:")));
    const int before = m_server.requestedPaths().size();
    auto source = makeSource();
    QSignalSpy failed(source.get(), &RemoteResourceManager::authorizationFailed);
    source->signIn();
    // Refusing the address needs no network, so the signal may come inside signIn(). Polling the
    // count accepts that, where wait() would miss it.
    QTRY_VERIFY_WITH_TIMEOUT(failed.count() == 1, 10000);
    QCOMPARE(m_server.requestedPaths().size(), before);
    QCOMPARE(source->client()->error(), QDropbox::CommunicationError);
}

// The rows cover three sources of the notice: the server's own text when the body is JSON with an
// error, a fixed text for the status when it is not, and a general one for a 500 or for a 200
// whose body holds no token pair.
void TstDropboxSource::failedRequestsTellTheUser_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("notice");
    QTest::newRow("403 with the server's text") << 403 << QByteArray("{\"error\": \"Bad oauth_signature\"}")
                                                << QStringLiteral("Error: Bad oauth_signature");
    QTest::newRow("404 with the server's text")
        << 404 << QByteArray("{\"error\": \"Path not found\"}") << QStringLiteral("Error: Path not found");
    QTest::newRow("507 without a text")
        << 507 << QByteArray("over quota")
        << QStringLiteral("Error: User exceeded his or her storage quota. Dropbox API error 507");
    QTest::newRow("503 without a text")
        << 503 << QByteArray()
        << QStringLiteral("Error: Maximum amount of requests was exceeded. Dropbox API error 503");
    QTest::newRow("500") << 500 << QByteArray("oops")
                         << QStringLiteral("Error: Error while communicating with server");
    QTest::newRow("200 that is no token")
        << 200 << QByteArray("<html>welcome</html>")
        << QStringLiteral("Error: Received an unexpected response from the server");
}

void TstDropboxSource::failedRequestsTellTheUser()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, notice);
    // The first step of the sign-in already fails, so no box needs an answer and no browser may be
    // opened.
    m_server.setBody(QStringLiteral("/1/oauth/request_token"), body, status);
    auto source = makeSource();
    QSignalSpy failed(source.get(), &RemoteResourceManager::authorizationFailed);
    source->signIn();
    QVERIFY(failed.wait(10000));
    // The popup is looked for with a timeout of its own, since it need not be there yet when the
    // signal arrives.
    QTRY_VERIFY_WITH_TIMEOUT(noticeTexts().contains(notice), 5000);
    QVERIFY(m_browser.opened.isEmpty());
}

void TstDropboxSource::expiredTokenStartsOver()
{
    answerSignIn();
    // Registered after answerSignIn(), which sets a successful answer for the same path.
    m_server.setBody(QStringLiteral("/1/account/info"), "{\"error\": \"expired\"}", 401);
    writePlainTokenFile(QStringLiteral("old"), QStringLiteral("oldsecret"), DropBoxCommon::SignedIn);
    const int before = m_server.requests(QStringLiteral("/1/oauth/request_token"));
    auto source = makeSource();
    // The new round asks the user again; No ends it, so the state settles at SignedOut instead of
    // waiting for an answer.
    answerBox(QStringLiteral("dropBoxAuthorize"), QMessageBox::No);
    source->signIn();
    // A new request token is asked for, without the old pair.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requests(QStringLiteral("/1/oauth/request_token")) == before + 1,
                             10000);
    // With the expired token still attached, the server would see the new request as made for the
    // old pair.
    QVERIFY(!QUrlQuery(m_server.lastTarget(QStringLiteral("/1/oauth/request_token")))
                 .hasQueryItem(QStringLiteral("oauth_token")));
    QTRY_COMPARE_WITH_TIMEOUT(source->state(), int(DropBoxCommon::SignedOut), 10000);
}

void TstDropboxSource::listingShowsFoldersAndFiles_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("firstDir");
    QTest::newRow("root: 3 folders and 10 files") << QString() << 3 << 10 << QStringLiteral("f0");
    // Below the root the names start with "..", so three folders give four names; the root has no
    // such entry.
    QTest::newRow("one level down: .. first") << QStringLiteral("sub") << 3 << 10 << QStringLiteral("..");
    QTest::newRow("empty root") << QString() << 0 << 0 << QString();
}

// Builds a folder from the row's counts, loads it and follows the signals: first the names and the
// file count, then the page of files with their icons.
void TstDropboxSource::listingShowsFoldersAndFiles()
{
    QFETCH(QString, folder);
    QFETCH(int, folders);
    QFETCH(int, files);
    QFETCH(QString, firstDir);
    const QString path = folder.isEmpty() ? QStringLiteral("/dropbox") : QStringLiteral("/dropbox/") + folder;
    QStringList entries;
    for (int i = 0; i < folders; ++i)
        entries.append(folderEntry(path + QStringLiteral("/f%1").arg(i)));
    // The first file gets an icon name that would climb out of the icon folder if it were pasted
    // into the address; the others get an ordinary one.
    for (int i = 0; i < files; ++i)
        entries.append(fileEntry(path + QStringLiteral("/doc%1.png").arg(i),
                                 i == 0 ? QStringLiteral("../../x") : QStringLiteral("page_white_picture")));
    m_server.setBody(QStringLiteral("/1/metadata") + path + QLatin1Char('/'), listing(path, entries));
    // The row below the root loads the root first and needs an answer for that as well. For the
    // root rows this is the same route with the same listing again.
    m_server.setBody(QStringLiteral("/1/metadata/dropbox/"), listing(QStringLiteral("/dropbox"), entries));
    // The two icons have different bytes and separate routes, so a request for one cannot be
    // mistaken for the other.
    m_server.setBody(QStringLiteral("/static/images/icons128/page_white_picture.png"), randomBytes(64, 1));
    m_server.setBody(QStringLiteral("/static/images/icons128/page_white.png"), randomBytes(64, 2));

    auto source = makeSource();
    QSignalSpy dirs(source.get(), &RemoteResourceManager::dirsLoaded);
    QSignalSpy count(source.get(), &RemoteResourceManager::searchResultsCountKnown);
    QSignalSpy loaded(source.get(), &RemoteResourceManager::filesLoaded);
    // A folder name is relative to the current one, so "sub" can be loaded only after the root.
    // The spies are emptied afterwards, or the checks below would read the root's results.
    if (!folder.isEmpty()) {
        source->loadDir(QString(), 12);
        QVERIFY(dirs.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() == 1, 10000);
        dirs.clear();
        count.clear();
        loaded.clear();
    }
    source->loadDir(folder, 12);
    // The path changes inside loadDir(), before the listing has arrived.
    QCOMPARE(source->currentPath(), path + QLatin1Char('/'));
    QVERIFY(dirs.wait(10000));
    const QStringList names = dirs.first().first().toStringList();
    QCOMPARE(names.size(), folders + (folder.isEmpty() ? 0 : 1));
    // value(0) gives an empty string for an empty list, which is what the empty root expects;
    // first() would not be allowed there.
    QCOMPARE(names.value(0), firstDir);
    QCOMPARE(count.last().first().toInt(), files);
    // The page may already have come while the test waited for the folder names, so the count is
    // polled.
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() == 1, 10000);
    const RemoteResourcesVector page = loaded.first().first().value<RemoteResourcesVector>();
    QCOMPARE(page.size(), files);
    // first() and last() need at least one element, and the empty root has none.
    if (files > 0) {
        QCOMPARE(page.first().url, path + QStringLiteral("/doc0.png"));
        QCOMPARE(page.first().title, QStringLiteral("doc0.png"));
        // An icon name that is no name of the service's kind gets the plain page icon.
        QCOMPARE(QUrl(page.first().iconUrl).path(), QStringLiteral("/static/images/icons128/page_white.png"));
        QCOMPARE(QUrl(page.last().iconUrl).path(),
                 QStringLiteral("/static/images/icons128/page_white_picture.png"));
        // Icons are web addresses: they never carry the account's token.
        QVERIFY(!m_server.lastTarget(QStringLiteral("/static/images/icons128/page_white_picture.png"))
                     .hasQuery());
    }
}

// Goes from the root into a, back with "..", and once more with ".." from the root. The path reads
// /dropbox/ after both steps up, so the root is never left.
void TstDropboxSource::parentFolderIsListedAndRootStays()
{
    m_server.setBody(QStringLiteral("/1/metadata/dropbox/"),
                     listing(QStringLiteral("/dropbox"), {folderEntry(QStringLiteral("/dropbox/a"))}));
    m_server.setBody(QStringLiteral("/1/metadata/dropbox/a/"),
                     listing(QStringLiteral("/dropbox/a"), {folderEntry(QStringLiteral("/dropbox/a/b"))}));
    auto source = makeSource();
    QSignalSpy dirs(source.get(), &RemoteResourceManager::dirsLoaded);
    source->loadDir(QString());
    QVERIFY(dirs.wait(10000));
    source->loadDir(QStringLiteral("a"));
    QVERIFY(dirs.wait(10000));
    // Names are given relative to the folder, so /dropbox/a/b is shown as b, after the entry for
    // the parent.
    QCOMPARE(dirs.last().first().toStringList(), QStringList({QStringLiteral(".."), QStringLiteral("b")}));
    source->loadDir(QStringLiteral(".."));
    QCOMPARE(source->currentPath(), QStringLiteral("/dropbox/"));
    QVERIFY(dirs.wait(10000));
    QCOMPARE(dirs.last().first().toStringList(), QStringList({QStringLiteral("a")}));
    // Only the path is compared here, which is set without waiting for an answer.
    source->loadDir(QStringLiteral(".."));
    QCOMPARE(source->currentPath(), QStringLiteral("/dropbox/"));
}

void TstDropboxSource::nothingIsListedBeforeAFolderIsOpened()
{
    const QStringList before = m_server.requestedPaths();
    auto source = makeSource();
    // The bank asks for a page as it shows the source, before the sign-in.
    source->requestPagedResults(0, 16);
    source->signOut();
    // Checking right after the calls would prove nothing, as requests go out only once the event
    // loop runs. The test waits until at least one new request has arrived and then looks for
    // listings among the new ones.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requestedPaths().size() > before.size(), 10000);
    for (const QString &path : m_server.requestedPaths().mid(before.size()))
        QVERIFY2(!path.startsWith(QStringLiteral("/1/metadata")), qPrintable(path));
}

void TstDropboxSource::downloadArrivesWholeInTheTempFolder()
{
    const QByteArray content = randomBytes(300000, 5);
    m_server.setBody(QStringLiteral("/1/files//dropbox/Photos/tree.png"), content);
    writePlainTokenFile(QStringLiteral("acc"), QStringLiteral("accsecret"), DropBoxCommon::SignedIn);
    auto source = makeSource();
    // The pair is set on the client directly, so the download is signed without a sign-in before
    // it.
    source->client()->setToken(QStringLiteral("acc"));
    source->client()->setTokenSecret(QStringLiteral("accsecret"));
    QSignalSpy complete(source.get(), &RemoteResourceManager::downloadComplete);
    QSignalSpy all(source.get(), &RemoteResourceManager::allDownloadsComplete);
    QSignalSpy progress(source.get(), &RemoteResourceManager::downloadProgressPercent);
    source->downloadFile(QStringLiteral("/dropbox/Photos/tree.png"));
    QVERIFY(complete.wait(10000));
    const QString local = complete.first().at(0).toString();
    // The signal names the local file, not the remote one, and the name has to match
    // downloadPath().
    QCOMPARE(local, downloadPath(QStringLiteral("/dropbox/Photos/tree.png")));
    QVERIFY(complete.first().at(1).toBool());
    QCOMPARE(readFile(local), content);
    QVERIFY(!progress.isEmpty());
    // allDownloadsComplete may follow the signal for the single file, so it is awaited separately;
    // the running count must be back at zero by then.
    QTRY_COMPARE_WITH_TIMEOUT(all.count(), 1, 5000);
    QCOMPARE(source->runningDropboxDownloads(), 0);
    const QUrlQuery query(m_server.lastTarget(QStringLiteral("/1/files//dropbox/Photos/tree.png")));
    QCOMPARE(query.queryItemValue(QStringLiteral("oauth_token")), QStringLiteral("acc"));
    // The finished file has to be the only one, so a partial file under another name would be
    // noticed.
    QCOMPARE(QDir(Settings::instance()->tempPath()).entryList(QDir::Files),
             QStringList({QFileInfo(local).fileName()}));
}

void TstDropboxSource::failedDownloadLeavesNoFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("cutAfter");
    QTest::newRow("404 with an error body") << 404 << qint64(-1);
    QTest::newRow("507") << 507 << qint64(-1);
    QTest::newRow("500") << 500 << qint64(-1);
    // The status is a good 200 here, and the failure shows only when the connection ends after
    // 70,000 of 200,000 bytes.
    QTest::newRow("connection closed mid-body") << 200 << qint64(70000);
    QTest::newRow("redirect") << 302 << qint64(-1);
}

void TstDropboxSource::failedDownloadLeavesNoFile()
{
    QFETCH(int, status);
    QFETCH(qint64, cutAfter);
    const QString url = QStringLiteral("/dropbox/broken.pdf");
    LocalHttpServer::Response response;
    response.status = status;
    // The error rows have a body as well, which must not end up on disk as if it were the
    // requested file.
    response.body = status == 200 ? randomBytes(200000, 9) : QByteArray("{\"error\": \"nope\"}");
    response.cutAfter = cutAfter;
    // A redirect counts as a failed download; the address given leads to a port on loopback, never
    // to a foreign host.
    if (status == 302)
        response.headers.insert("Location", "https://127.0.0.1:1/elsewhere");
    m_server.setResponse(QStringLiteral("/1/files/") + url, response);
    auto source = makeSource();
    QSignalSpy failed(source.get(), &RemoteResourceManager::downloadFailed);
    QSignalSpy complete(source.get(), &RemoteResourceManager::downloadComplete);
    QSignalSpy all(source.get(), &RemoteResourceManager::allDownloadsComplete);
    source->downloadFile(url);
    QVERIFY(failed.wait(10000));
    // A failure also has to end the batch: allDownloadsComplete comes once and the running count
    // drops to zero, though nothing was completed.
    QTRY_COMPARE_WITH_TIMEOUT(all.count(), 1, 5000);
    QCOMPARE(complete.count(), 0);
    QCOMPARE(source->runningDropboxDownloads(), 0);
    QVERIFY(QDir(Settings::instance()->tempPath()).entryList(QDir::Files).isEmpty());
}

void TstDropboxSource::existingFileCountsAsDownloaded()
{
    const QString url = QStringLiteral("/dropbox/kept.txt");
    // init() has emptied the folder, so this is the one file there, placed under the exact name
    // the source will look for.
    QVERIFY(writeFile(downloadPath(url), "kept"));
    const int before = m_server.requests(QStringLiteral("/1/files/") + url);
    auto source = makeSource();
    QSignalSpy complete(source.get(), &RemoteResourceManager::downloadComplete);
    source->downloadFile(url);
    // There is no wait, so the signal has to be sent inside downloadFile(). The unchanged request
    // count shows that the existing file was taken as it is.
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.first().at(0).toString(), downloadPath(url));
    QCOMPARE(m_server.requests(QStringLiteral("/1/files/") + url), before);
}

void TstDropboxSource::cancellingOneLeavesTheOther()
{
    LocalHttpServer::Response slow;
    slow.body = randomBytes(100000, 3);
    // The server stops after 1,000 of 100,000 bytes, which keeps this download running until it is
    // cancelled.
    slow.stallAfter = 1000;
    m_server.setResponse(QStringLiteral("/1/files//dropbox/slow.bin"), slow);
    m_server.setBody(QStringLiteral("/1/files//dropbox/quick.bin"), randomBytes(5000, 4));
    auto source = makeSource();
    QSignalSpy complete(source.get(), &RemoteResourceManager::downloadComplete);
    QSignalSpy all(source.get(), &RemoteResourceManager::allDownloadsComplete);
    source->downloadFile(QStringLiteral("/dropbox/slow.bin"));
    // Waits until the request has reached the server, so that the cancellation meets a transfer
    // under way and not one still queued.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requests(QStringLiteral("/1/files//dropbox/slow.bin")) == 1, 10000);
    source->downloadFile(QStringLiteral("/dropbox/quick.bin"));
    source->cancelDownload(QStringLiteral("/dropbox/slow.bin"));
    QVERIFY(complete.wait(10000));
    QCOMPARE(complete.first().at(0).toString(), downloadPath(QStringLiteral("/dropbox/quick.bin")));
    // randomBytes() gives the same bytes for the same arguments, so the expected content can be
    // made again here.
    QCOMPARE(readFile(downloadPath(QStringLiteral("/dropbox/quick.bin"))), randomBytes(5000, 4));
    // The cancelled download must not hold the batch open, nor add a second signal: the end is
    // reported once, after the quick file.
    QTRY_COMPARE_WITH_TIMEOUT(all.count(), 1, 5000);
    QVERIFY(!QFile::exists(downloadPath(QStringLiteral("/dropbox/slow.bin"))));
    QCOMPARE(QDir(Settings::instance()->tempPath()).entryList(QDir::Files).size(), 1);
    // Lets go of the stalled connection, which would otherwise stay open in the server shared with
    // the later tests.
    m_server.dropConnections();
}

void TstDropboxSource::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const QString oauth = QStringLiteral("A wrong oAuth request was received by the server (expired time "
                                         "stamp, bad nonce etc.). Dropbox API error 403");
    QTest::newRow("0") << 0 << QStringLiteral("No error");
    QTest::newRow("7") << 7 << oauth;
    // Codes 7 and 8 share one text, and 12 is the last code with a text of its own; 13 and -1 lie
    // on either side of the range and get the general one.
    QTest::newRow("8 reads as 7") << 8 << oauth;
    QTest::newRow("12") << 12 << QStringLiteral("Access token has expired. Dropbox API error 401");
    QTest::newRow("13") << 13 << QStringLiteral("Unhandled error occured");
    QTest::newRow("-1") << -1 << QStringLiteral("Unhandled error occured");
}

void TstDropboxSource::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(DropBoxCommon::errorText(code), text);
}

void TstDropboxSource::folderStack_data()
{
    QTest::addColumn<QStringList>("entered");
    QTest::addColumn<QString>("path");
    // The path is a slash, the folder names joined by slashes, and a slash, so an empty stack
    // gives two slashes.
    QTest::newRow("nothing") << QStringList() << QStringLiteral("//");
    QTest::newRow("root") << QStringList({QStringLiteral("dropbox")}) << QStringLiteral("/dropbox/");
    QTest::newRow("one down") << QStringList({QStringLiteral("dropbox"), QStringLiteral("a")})
                              << QStringLiteral("/dropbox/a/");
    // Entering a name already on the stack goes back to it and does not add it again: from
    // dropbox, a, b the name a drops b and leaves /dropbox/a/.
    QTest::newRow("back to a from b") << QStringList({QStringLiteral("dropbox"), QStringLiteral("a"),
                                                      QStringLiteral("b"), QStringLiteral("a")})
                                      << QStringLiteral("/dropbox/a/");
}

void TstDropboxSource::folderStack()
{
    QFETCH(QStringList, entered);
    QFETCH(QString, path);
    auto source = makeSource();
    // enterDir() changes only the stack, so this test needs no answers from the server.
    for (const QString &name : entered)
        source->enterDir(name);
    QCOMPARE(source->currentPath(), path);
}

// The boxes and popups are widgets and need a QApplication, so the variant of this macro without a
// GUI would not do. The moc include below covers the two Q_OBJECT classes declared in this file.
QTEST_MAIN(TstDropboxSource)
#include "tst_dropboxsource.moc"
