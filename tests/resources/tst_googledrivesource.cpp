// The Google Drive source of the resource bank against an HTTPS server on loopback that answers
// as Google's sign-in and Drive services do: the sign-in dialogue with the browser and the
// pasted code, stored tokens, sign-out, folder pages from one listing, and downloads.
#include "app/settings/settings.h"
#include "drivefixture.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/cloud/googledrive/googledriveauthwidget.h"
#include "resources/cloud/googledrive/googledriveremoteresourcemanager.h"
#include "resources/cloud/googledrive/googledrivetokenfile.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

using Item = DriveFixture::Item;
using PellanGoogleDrive::TokenRecord;

namespace {
// These paths serve as keys twice: a test sets the server's answer under one and later reads back
// what the client sent there.
const QString TokenRoute = QStringLiteral("/oauth2/v4/token");
const QString InfoRoute = QStringLiteral("/oauth2/v3/tokeninfo");
const QString AuthRoute = QStringLiteral("/o/oauth2/v2/auth");

// Records the addresses the program hands to the desktop's browser.
class BrowserRecorder : public QObject
{
    Q_OBJECT
public:
    // Filled in order of arrival; init() clears it, so a test sees just the addresses it caused
    // itself.
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by the name given in initTestCase(), so its name and its
    // single QUrl argument must stay as they are.
    void open(const QUrl &url) { opened.append(url); }
};

// Makes a listing that depends on nothing but the count. Item 3 gets the id "id03", the title
// "File 3", the download name "file3.png" and 1003 bytes made from seed 3. Because a second call
// gives the same bytes, the download test can rebuild what it expects instead of keeping a copy.
QList<Item> files(int count)
{
    QList<Item> items;
    for (int i = 0; i < count; ++i) {
        Item item{QStringLiteral("id%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("File %1").arg(i),
                  QStringLiteral("image/png")};
        item.originalFilename = QStringLiteral("file%1.png").arg(i);
        // Length and seed both follow the index, so handing over a neighbour's file would show up
        // in the comparison.
        item.content = randomBytes(1000 + i, quint32(i));
        items.append(item);
    }
    return items;
}

// The name is appended without a separator, so settingsPath() has to end in one. The path must be
// the one the source itself uses, because the tests plant, inspect and delete the token there.
QString tokenPath()
{
    return Settings::instance()->settingsPath() + QStringLiteral("googledrive.token");
}
} // namespace

// Each test builds its own source, while the server, the Drive fixture and the browser recorder
// live for the whole run. init() therefore puts their answers back to a working account, and a
// test that wants a failure overrides one answer afterwards.
class TstGoogleDriveSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void storedTokensSignInWithoutThePanel();
    void firstSignInAsksInTheBrowser();
    void cancelThenSignInFailsAndAsksAgain();
    void signOutDeletesTheToken();
    void folderPagesComeFromOneListing();
    void downloadHandsTheFileOver();
    void failedDownloadIsTold();
    void failedListingIsTold();

private:
    void storeTokens();
    bool clickButton(const QString &name);
    LocalHttpServer m_server;
    // Takes a reference to m_server, so it has to be declared after it: members are built in the
    // order of declaration and destroyed in reverse.
    DriveFixture m_drive{m_server};
    BrowserRecorder m_browser;
};

// The settings must be isolated before the first use of Settings::instance(), and the server must
// be listening before its address is stored in them.
void TstGoogleDriveSource::initTestCase()
{
    initProgramSettings();
    LocalHttpServer::trustTestCertificate();
    QVERIFY(m_server.startEncrypted());
    Settings *settings = Settings::instance();
    // Sign-in and Drive requests both go to the one server, which tells them apart by path.
    settings->setGoogleAuthUrl(m_server.url(QString()));
    settings->setGoogleApiUrl(m_server.url(QString()));
    settings->setGoogleClientId(QStringLiteral("12345678901-client.apps.example"));
    settings->setGoogleClientSecret(QStringLiteral("Secret_of_the_client_024"));
    // From here an https address opened through QDesktopServices lands in the recorder and no real
    // browser starts. The scheme has to match that of the consent address set in init().
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
}

// The starting point of each test is no stored token, thirty files, a token endpoint that grants
// "acc-code", a token check that succeeds and a consent page that redirects.
void TstGoogleDriveSource::init()
{
    QFile::remove(tokenPath());
    m_browser.opened.clear();
    m_drive.serve(files(30));
    m_drive.answerTokens(QStringLiteral("acc-code"));
    m_server.setBody(InfoRoute, R"({"expires_in":"3000"})");
    // The consent address travels in the Location header. It is handed to the browser and not
    // fetched, so no page has to exist there.
    LocalHttpServer::Response consent;
    consent.status = 302;
    consent.headers.insert("Location", "https://127.0.0.1:9/consent?client=x");
    m_server.setResponse(AuthRoute, consent);
}

// Runs after a failed test as well, so a token does not outlive the test that wrote it.
void TstGoogleDriveSource::cleanup()
{
    QFile::remove(tokenPath());
}

// Writes a token file as a finished sign-in would leave it. "acc-stored" differs from the
// "acc-code" the server grants, so a test can tell which of the two was used. A failed check here
// returns from this helper and not from its caller, though the test still counts as failed.
void TstGoogleDriveSource::storeTokens()
{
    TokenRecord record;
    record.accessToken = QStringLiteral("acc-stored");
    record.refreshToken = QStringLiteral("ref-stored");
    record.authState = TokenRecord::TokensHeld;
    QVERIFY(PellanGoogleDrive::writeTokenFile(tokenPath(), record));
}

// With tokens held, sign-in goes through the token check alone, and the panel stays closed.
void TstGoogleDriveSource::storedTokensSignInWithoutThePanel()
{
    storeTokens();
    GoogleDriveRemoteResourceManager source;
    QVERIFY(source.requiresSignIn());
    QCOMPARE(source.sourceId(), QStringLiteral("gdrv"));
    QSignalSpy signedIn(&source, &RemoteResourceManager::signedIn);
    source.signIn();
    // wait() looks for an emission made after it is called, so the signal has to come from the
    // event loop and not from within signIn().
    QVERIFY(signedIn.wait(10000));
    QVERIFY(!source.panel()->isVisible());
    // Proves that the stored token was the one checked, not one newly granted.
    QCOMPARE(QUrlQuery(m_server.lastTarget(InfoRoute)).queryItemValue("access_token"),
             QStringLiteral("acc-stored"));
}

// Walks the whole dialogue. The consent redirect opens the panel, the first press of OK opens the
// browser and uncovers the code field, and the second press sends the pasted code to be exchanged
// for tokens.
void TstGoogleDriveSource::firstSignInAsksInTheBrowser()
{
    GoogleDriveRemoteResourceManager source;
    QSignalSpy signedIn(&source, &RemoteResourceManager::signedIn);
    source.signIn();
    QTRY_VERIFY_WITH_TIMEOUT(source.panel()->isVisible(), 10000);
    // The widgets are found by object name, so these names are part of what the dialogue has to
    // keep.
    auto *message = source.panel()->findChild<QLabel *>(QStringLiteral("message"));
    QCOMPARE(message->text(),
             QStringLiteral("Open the browser to allow the application to use your Google Drive."));
    // isHidden() reports the widget's own hidden flag, whatever the state of its parents, so it
    // tells the two steps apart reliably.
    QVERIFY(source.panel()->findChild<QWidget *>(QStringLiteral("authCodeWidget"))->isHidden());
    // The browser must wait for the user's press and not open together with the panel.
    QVERIFY(m_browser.opened.isEmpty());
    source.panel()->findChild<QPushButton *>(QStringLiteral("buttonOK"))->click();
    QCOMPARE(m_browser.opened, QList<QUrl>({QUrl(QStringLiteral("https://127.0.0.1:9/consent?client=x"))}));
    QCOMPARE(message->text(), QStringLiteral("Enter the received authorization code."));
    QVERIFY(!source.panel()->findChild<QWidget *>(QStringLiteral("authCodeWidget"))->isHidden());
    source.panel()
        ->findChild<QLineEdit *>(QStringLiteral("authCode"))
        ->setText(QStringLiteral("4/pasted-code"));
    // The same button now submits the code, because the panel has moved on to its second step.
    source.panel()->findChild<QPushButton *>(QStringLiteral("buttonOK"))->click();
    QVERIFY(signedIn.wait(10000));
    QVERIFY(!source.panel()->isVisible());
    // The form body is parsed as a query, and full decoding turns an escaped slash in the code
    // back into the one that was typed.
    QCOMPARE(QUrlQuery(QString::fromUtf8(m_server.lastBody(TokenRoute)))
                 .queryItemValue("code", QUrl::FullyDecoded),
             QStringLiteral("4/pasted-code"));
    TokenRecord stored;
    QVERIFY(PellanGoogleDrive::readTokenFile(tokenPath(), &stored));
    QCOMPARE(stored.accessToken, QStringLiteral("acc-code"));
    QCOMPARE(stored.authState, int(TokenRecord::TokensHeld));
    // Once exchanged, the code must not stay in the file beside the tokens.
    QVERIFY(stored.authCode.isEmpty());
}

// Three sign-ins in a row show the state that a cancel leaves behind: the first is cancelled, the
// second fails and the third asks again.
void TstGoogleDriveSource::cancelThenSignInFailsAndAsksAgain()
{
    // Replaces the grant set by init(), so a code sent for exchange is refused.
    m_server.setBody(TokenRoute, R"({"error":"invalid_grant"})", 400);
    GoogleDriveRemoteResourceManager source;
    QSignalSpy failed(&source, &RemoteResourceManager::authorizationFailed);
    QSignalSpy signedIn(&source, &RemoteResourceManager::signedIn);
    source.signIn();
    QTRY_VERIFY_WITH_TIMEOUT(source.panel()->isVisible(), 10000);
    source.panel()->findChild<QPushButton *>(QStringLiteral("buttonCancel"))->click();
    QVERIFY(!source.panel()->isVisible());
    // Cancelling is the user's choice and is not reported as a failed authorisation.
    QCOMPARE(failed.count(), 0);
    // The next sign-in applies the empty stored code, which the provider refuses.
    source.signIn();
    QVERIFY(failed.wait(10000));
    QVERIFY(!source.panel()->isVisible());
    // The one after that asks for consent again.
    const int before = m_server.requests(AuthRoute);
    source.signIn();
    QTRY_VERIFY_WITH_TIMEOUT(source.panel()->isVisible(), 10000);
    // Exactly one more consent request, counted from just before the third attempt, shows that the
    // refused code was dropped.
    QCOMPARE(m_server.requests(AuthRoute), before + 1);
    QCOMPARE(signedIn.count(), 0);
}

void TstGoogleDriveSource::signOutDeletesTheToken()
{
    storeTokens();
    GoogleDriveRemoteResourceManager source;
    QSignalSpy signedIn(&source, &RemoteResourceManager::signedIn);
    source.signIn();
    QVERIFY(signedIn.wait(10000));
    source.signOut();
    // Checked without waiting, so the file has to be gone by the time signOut() returns.
    QVERIFY(!QFile::exists(tokenPath()));
    // Shows that the tokens in memory went too: a source still holding them would sign in again
    // without opening the panel.
    source.signIn();
    QTRY_VERIFY_WITH_TIMEOUT(source.panel()->isVisible(), 10000);
}

// Thirty files in pages of twelve give 12, 12 and 6. The first page needs the network; the later
// ones are cut from the listing already held.
void TstGoogleDriveSource::folderPagesComeFromOneListing()
{
    GoogleDriveRemoteResourceManager source;
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    QSignalSpy count(&source, &RemoteResourceManager::searchResultsCountKnown);
    QSignalSpy dirs(&source, &RemoteResourceManager::dirsLoaded);
    // The server's counters run on through all tests, so the number is taken before and subtracted
    // at the end.
    const int listings = m_server.requests(QStringLiteral("/drive/v3/files"));
    source.loadDir(QString(), 12);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(count.last().at(0).toInt(), 30);
    QCOMPARE(dirs.count(), 1);
    const RemoteResourcesVector first = loaded.last().at(0).value<RemoteResourcesVector>();
    QCOMPARE(first.size(), 12);
    QCOMPARE(first.at(0).url, QStringLiteral("id00"));
    QCOMPARE(first.at(0).title, QStringLiteral("File 0"));
    // The icon is named after the id, not the title, and is already on disk when the page is
    // announced.
    QCOMPARE(first.at(0).iconPath,
             QDir(Settings::instance()->tempPath()).filePath(QStringLiteral("id00.png")));
    QVERIFY(QFile::exists(first.at(0).iconPath));
    source.requestPagedResults(1, 12);
    // No wait stands between request and check, so the page has to be delivered within the call
    // itself.
    QCOMPARE(loaded.count(), 2);
    QCOMPARE(loaded.last().at(0).value<RemoteResourcesVector>().size(), 12);
    source.requestPagedResults(2, 12);
    QCOMPARE(loaded.last().at(0).value<RemoteResourcesVector>().size(), 6);
    QCOMPARE(m_server.requests(QStringLiteral("/drive/v3/files")) - listings, 1);
}

// The folder is listed first and the file then asked for by its id. The result still carries the
// original name, "file3.png" for "id03".
void TstGoogleDriveSource::downloadHandsTheFileOver()
{
    GoogleDriveRemoteResourceManager source;
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.loadDir(QString(), 12);
    QVERIFY(loaded.wait(20000));
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    QSignalSpy progress(&source, &RemoteResourceManager::downloadProgress);
    QSignalSpy percent(&source, &RemoteResourceManager::downloadProgressPercent);
    source.downloadFile(QStringLiteral("id03"));
    QVERIFY(complete.wait(10000));
    const QString path = complete.at(0).at(0).toString();
    QCOMPARE(path, QDir(Settings::instance()->tempPath()).absoluteFilePath(QStringLiteral("file3.png")));
    QCOMPARE(readFile(path), files(30).at(3).content);
    QVERIFY(!progress.isEmpty());
    // This source reports progress through downloadProgress and leaves the percentage signal
    // unused.
    QCOMPARE(percent.count(), 0);
}

void TstGoogleDriveSource::failedDownloadIsTold()
{
    GoogleDriveRemoteResourceManager source;
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.loadDir(QString(), 12);
    QVERIFY(loaded.wait(20000));
    // Set after the listing has loaded, so nothing but the download of this one item meets the
    // 404.
    m_server.setBody(QStringLiteral("/download/drive/v3/files/id04"), R"({"error":{"code":404}})", 404);
    QSignalSpy failed(&source, &RemoteResourceManager::downloadFailed);
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    source.downloadFile(QStringLiteral("id04"));
    QVERIFY(failed.wait(10000));
    QCOMPARE(complete.count(), 0);
    // Looks for the name a successful download would have used, so a file holding the error answer
    // would be noticed.
    QVERIFY(!QFile::exists(QDir(Settings::instance()->tempPath()).filePath(QStringLiteral("file4.png"))));
}

void TstGoogleDriveSource::failedListingIsTold()
{
    m_drive.failListings(500, "oops");
    GoogleDriveRemoteResourceManager source;
    QSignalSpy error(&source, &RemoteResourceManager::searchError);
    QSignalSpy loaded(&source, &RemoteResourceManager::filesLoaded);
    source.loadDir(QString(), 12);
    QVERIFY(error.wait(10000));
    // The user is shown the program's own sentence, not the "oops" the server sent.
    QCOMPARE(error.at(0).at(0).toString(), QStringLiteral("Google Drive could not list this folder."));
    QCOMPARE(loaded.count(), 0);
}

QTEST_MAIN(TstGoogleDriveSource)
#include "tst_googledrivesource.moc"
