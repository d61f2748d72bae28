// The Google sign-in against an HTTPS server on loopback that answers as Google's authorisation,
// token and token-information endpoints do, and the protected token file that keeps it.
#include "app/platform/protectedstorage.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/cloud/googledrive/googledrivetokenfile.h"
#include "resources/cloud/googledrive/oauth2google.h"

#include <QDataStream>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using PellanGoogleDrive::TokenRecord;

namespace {
const QString googleoauthAuthRoute = QStringLiteral("/o/oauth2/v2/auth");
const QString googleoauthTokenRoute = QStringLiteral("/oauth2/v4/token");
const QString googleoauthInfoRoute = QStringLiteral("/oauth2/v3/tokeninfo");
// These values are compared with what arrives in the query and the form, and the secret is also
// searched for in the log.
const QString ClientId = QStringLiteral("12345678901-abcdefghijklmnopqrstuvwxyz012345.apps.example");
const QString ClientSecret = QStringLiteral("Secret_of_the_client_024");
// The out-of-band redirect: the consent page shows the code for the user to copy instead of
// sending it to a local address.
const QString Redirect = QStringLiteral("urn:ietf:wg:oauth:2.0:oob");

// Splits a form body into its pairs and keeps their order and repeats, so comparing two lists
// checks the order and number of fields as well as their values. QUrlQuery leaves a plus sign as
// it is, so spaces have to arrive percent-encoded to match.
QList<QPair<QString, QString>> formOf(const QByteArray &body)
{
    return QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded);
}
} // namespace

// Each test makes its own client, while the server and the settings are shared. The tests fall
// into two groups: those that drive a client against the server, and those that write and read
// token records on disk.
class TstGoogleOAuth : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void consentPage_data();
    void consentPage();
    void codeExchange_data();
    void codeExchange();
    void refreshKeepsWhatTheAnswerLeavesOut();
    void refreshWithoutRefreshTokenFailsAtOnce();
    void verification_data();
    void verification();
    void bearerTokenOnlyToTheApiHostOverHttps_data();
    void bearerTokenOnlyToTheApiHostOverHttps();
    void newRecordIsTwentyFourBytes();
    void recordRoundTrip_data();
    void recordRoundTrip();
    void tokenFileIsProtectedAndPrivate();
    void plainOlderFileIsRead();
    void hostileTokenFiles_data();
    void hostileTokenFiles();

private:
    void configure(OAuth2Google &client);
    LocalHttpServer m_server;
};

void TstGoogleOAuth::initTestCase()
{
    initProgramSettings();
    LocalHttpServer::trustTestCertificate();
    QVERIFY(m_server.startEncrypted());
    // The client is not handed these addresses by the tests, so they must be in the settings
    // before the first client is used.
    Settings::instance()->setGoogleAuthUrl(m_server.url(QString()));
    Settings::instance()->setGoogleApiUrl(m_server.url(QString()));
}

// Answers both token endpoints with 404 before each test, and before each data row, so an answer
// left from an earlier one cannot make this one succeed. The consent route is not reset, since
// consentPage() sets its own answer in each row.
void TstGoogleOAuth::init()
{
    m_server.setBody(googleoauthTokenRoute, "{}", 404);
    m_server.setBody(googleoauthInfoRoute, "{}", 404);
}

void TstGoogleOAuth::configure(OAuth2Google &client)
{
    client.setCredentials(m_server.url(QStringLiteral("/auth/drive")), ClientId, ClientSecret, Redirect);
}

// A consent address is announced when both signs of a redirect are there, the status 302 and a
// Location header. The rows take away one or both.
void TstGoogleOAuth::consentPage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<bool>("announced");
    QTest::newRow("302 with Location") << 302 << QByteArray("https://consent.example/page?x=1") << true;
    QTest::newRow("302 without Location") << 302 << QByteArray() << false;
    QTest::newRow("200 with Location") << 200 << QByteArray("https://consent.example/page") << false;
    QTest::newRow("500") << 500 << QByteArray() << false;
}

void TstGoogleOAuth::consentPage()
{
    QFETCH(int, status);
    QFETCH(QByteArray, location);
    QFETCH(bool, announced);
    LocalHttpServer::Response response;
    response.status = status;
    // The header is left out altogether when the row has no location, which is a different answer
    // from an empty header.
    if (!location.isEmpty())
        response.headers.insert("Location", location);
    m_server.setResponse(googleoauthAuthRoute, response);
    OAuth2Google client;
    configure(client);
    QSignalSpy required(&client, &OAuth2Google::authCodeRequired);
    // Counts carry over from row to row, so each row compares with its own starting number.
    const int before = m_server.requests(googleoauthAuthRoute);
    client.requestAuthCode();
    // The state changes within the call, before an answer can have come.
    QCOMPARE(client.state(), int(OAuth2Google::RequestingCode));
    // Rows without an announcement give no signal to wait for, so the arrival of the request is
    // used as the common sign that the exchange is under way.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(googleoauthAuthRoute), before + 1, 10000);
    if (announced) {
        QTRY_COMPARE_WITH_TIMEOUT(required.count(), 1, 10000);
        // The address must come through unchanged, including its own query.
        QCOMPARE(required.at(0).at(0).toString(), QString::fromLatin1(location));
    } else {
        // An absence can only be shown by waiting a while. The request is known to have arrived by
        // now, so the short wait covers just the answer.
        QVERIFY(!required.wait(300));
    }
    const QUrlQuery query(m_server.lastTarget(googleoauthAuthRoute));
    QCOMPARE(query.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));
    QCOMPARE(query.queryItemValue(QStringLiteral("client_id")), ClientId);
    QCOMPARE(query.queryItemValue(QStringLiteral("redirect_uri")), Redirect);
    // The state is the same whether or not an address was announced: the client goes on waiting
    // for a code, and a bad answer here does not take it back to Idle.
    QCOMPARE(client.state(), int(OAuth2Google::RequestingCode));
}

// The last two columns are the tokens expected afterwards. Each failing row expects the old pair,
// which codeExchange() gives the client before it starts.
void TstGoogleOAuth::codeExchange_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("refresh");
    QTest::newRow("tokens") << 200
                            << QByteArray(
                                   R"({"access_token":"acc-1","refresh_token":"ref-1","expires_in":3600})")
                            << true << "acc-1"
                            << "ref-1";
    // Status 200 is not enough without an access token. The refresh token in this answer must not
    // be taken over either, so the old pair stays whole.
    QTest::newRow("200 without access token")
        << 200 << QByteArray(R"({"refresh_token":"ref-1"})") << false << "old-acc"
        << "old-ref";
    QTest::newRow("200 not json") << 200 << QByteArray("<html>") << false << "old-acc"
                                  << "old-ref";
    QTest::newRow("refused code") << 400
                                  << QByteArray(R"({"error":"invalid_grant","error_description":"Bad code"})")
                                  << false << "old-acc"
                                  << "old-ref";
    QTest::newRow("server error") << 500 << QByteArray("oops") << false << "old-acc"
                                  << "old-ref";
}

// Applies a code and checks the outcome from every side: signals, state, tokens, expiry, the form
// that was sent and what went to the log.
void TstGoogleOAuth::codeExchange()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, success);
    QFETCH(QString, access);
    QFETCH(QString, refresh);
    m_server.setBody(googleoauthTokenRoute, answer, status);
    OAuth2Google client;
    configure(client);
    // Old tokens make it visible that a failed exchange leaves them alone; with a fresh client,
    // kept and cleared would look the same.
    client.setTokens(QStringLiteral("old-acc"), QStringLiteral("old-ref"), QTime(), QString());
    QSignalSpy authorized(&client, &OAuth2Google::authorized);
    QSignalSpy failed(&client, &OAuth2Google::failed);
    QSignalSpy tokens(&client, &OAuth2Google::tokensReceived);
    // Has to exist before the code is applied, so that it catches the messages of the whole
    // exchange.
    MessageCapture log;
    const QTime before = QTime::currentTime();
    // The code holds spaces, an ampersand and an equals sign. Sent unescaped, the ampersand would
    // end the field early and start another one.
    client.applyAuthCode(QStringLiteral("4/code with spaces&="));
    QCOMPARE(client.state(), int(OAuth2Google::ExchangingCode));
    // Ends with the first outcome of either kind, and the counts after it show which one it was.
    QTRY_VERIFY_WITH_TIMEOUT(authorized.count() + failed.count() == 1, 10000);
    QCOMPARE(authorized.count(), success ? 1 : 0);
    QCOMPARE(tokens.count(), success ? 1 : 0);
    QCOMPARE(client.state(), int(success ? OAuth2Google::Authorized : OAuth2Google::Idle));
    QCOMPARE(client.accessToken(), access);
    QCOMPARE(client.refreshTokenValue(), refresh);
    if (success) {
        QCOMPARE(tokens.at(0).at(0).toString(), access);
        // QTime has no date, so an hour ahead can wrap past midnight, and the bounds then move
        // down by a day. Starting at 23:30, the expiry is 00:30 and secsTo() gives -82800, which
        // lies between 3599 - 86400 = -82801 and 3700 - 86400 = -82700. Without a wrap it gives
        // about 3600. The wider upper bound allows for the time the exchange takes.
        const int ahead = before.secsTo(client.expiryTime());
        QVERIFY2(ahead >= 3599 - 86400 * (ahead < 0) && ahead <= 3700 - 86400 * (ahead < 0),
                 qPrintable(client.expiryTime().toString()));
    }
    const QList<QPair<QString, QString>> form = formOf(m_server.lastBody(googleoauthTokenRoute));
    // The order is part of the comparison, and the form is the same for rows that succeed and rows
    // that fail.
    const QList<QPair<QString, QString>> expected{{"code", "4/code with spaces&="},
                                                  {"client_id", ClientId},
                                                  {"client_secret", ClientSecret},
                                                  {"redirect_uri", Redirect},
                                                  {"grant_type", "authorization_code"}};
    QCOMPARE(form, expected);
    QCOMPARE(m_server.lastHeader(googleoauthTokenRoute, "content-type"),
             QByteArray("application/x-www-form-urlencoded"));
    // The client secret and the granted tokens must not appear in any captured line, whether the
    // exchange worked or not.
    for (const QString &secret : {ClientSecret, QStringLiteral("acc-1"), QStringLiteral("ref-1")})
        for (const QString &line : log.messages())
            QVERIFY2(!line.contains(secret), qPrintable(line));
    // The provider's own error and description reach the log joined by " : ", so a refused code
    // can be traced.
    if (status == 400)
        QVERIFY(log.contains(QStringLiteral("OAuth2 error: invalid_grant : Bad code")));
}

// An answer to a refresh may carry nothing but the new access token. The client then has to keep
// the refresh token and the expiry it had, or the next refresh would have nothing to send.
void TstGoogleOAuth::refreshKeepsWhatTheAnswerLeavesOut()
{
    m_server.setBody(googleoauthTokenRoute, R"({"access_token":"acc-2"})");
    OAuth2Google client;
    configure(client);
    // A fixed time, so a recomputed expiry would be noticed.
    const QTime expiry(10, 0);
    client.setTokens(QStringLiteral("acc-1"), QStringLiteral("ref-1"), expiry, QString());
    QSignalSpy authorized(&client, &OAuth2Google::authorized);
    client.refreshToken();
    QCOMPARE(client.state(), int(OAuth2Google::RefreshingToken));
    QVERIFY(authorized.wait(10000));
    QCOMPARE(client.accessToken(), QStringLiteral("acc-2"));
    QCOMPARE(client.refreshTokenValue(), QStringLiteral("ref-1"));
    QCOMPARE(client.expiryTime(), expiry);
    // A refresh sends no redirect address, unlike the exchange of a code.
    const QList<QPair<QString, QString>> expected{{"refresh_token", "ref-1"},
                                                  {"client_id", ClientId},
                                                  {"client_secret", ClientSecret},
                                                  {"grant_type", "refresh_token"}};
    QCOMPARE(formOf(m_server.lastBody(googleoauthTokenRoute)), expected);
}

// With no refresh token there is nothing to ask the server for, so the failure is told before the
// call returns.
void TstGoogleOAuth::refreshWithoutRefreshTokenFailsAtOnce()
{
    OAuth2Google client;
    configure(client);
    QSignalSpy failed(&client, &OAuth2Google::failed);
    const int before = m_server.requests(googleoauthTokenRoute);
    client.refreshToken();
    // Read straight after the call with no wait, so a failure told later from the event loop would
    // not pass.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(client.state(), int(OAuth2Google::Idle));
    QCOMPARE(m_server.requests(googleoauthTokenRoute), before);
}

// A rejected token is not yet a failure: tokenExpired is told and a refresh is tried. The second
// row therefore ends authorised although the token had expired, and the third fails because it has
// no refresh token to try.
void TstGoogleOAuth::verification_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("refreshToken");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<bool>("expired");
    QTest::addColumn<bool>("failed");
    QTest::newRow("valid") << 200 << "ref-1" << true << false << false;
    QTest::newRow("rejected, refreshed") << 400 << "ref-1" << true << true << false;
    QTest::newRow("rejected, nothing to refresh") << 400 << "" << false << true << true;
}

void TstGoogleOAuth::verification()
{
    QFETCH(int, status);
    QFETCH(QString, refreshToken);
    QFETCH(bool, authorized);
    QFETCH(bool, expired);
    QFETCH(bool, failed);
    m_server.setBody(googleoauthInfoRoute,
                     status == 200 ? R"({"expires_in":"120"})" : R"({"error":"invalid_token"})", status);
    // The token endpoint would grant a new token in every row, so what separates the last two is
    // the client's refresh token and not the server.
    m_server.setBody(googleoauthTokenRoute, R"({"access_token":"acc-new","expires_in":3600})");
    OAuth2Google client;
    configure(client);
    client.setTokens(QStringLiteral("acc-old"), refreshToken, QTime(), QString());
    QSignalSpy authorizedSpy(&client, &OAuth2Google::authorized);
    QSignalSpy expiredSpy(&client, &OAuth2Google::tokenExpired);
    QSignalSpy failedSpy(&client, &OAuth2Google::failed);
    client.verifyToken();
    QCOMPARE(client.state(), int(OAuth2Google::VerifyingToken));
    // Waits for a final outcome. tokenExpired is left out of the sum because it is a step on the
    // way.
    QTRY_VERIFY_WITH_TIMEOUT(authorizedSpy.count() + failedSpy.count() == 1, 10000);
    QCOMPARE(authorizedSpy.count(), authorized ? 1 : 0);
    QCOMPARE(expiredSpy.count(), expired ? 1 : 0);
    QCOMPARE(failedSpy.count(), failed ? 1 : 0);
    // The last check to arrive asked about the old token, so the one gained by refreshing is taken
    // without a second check.
    QCOMPARE(
        QUrlQuery(m_server.lastTarget(googleoauthInfoRoute)).queryItemValue(QStringLiteral("access_token")),
        QStringLiteral("acc-old"));
    if (expired && authorized)
        QCOMPARE(client.accessToken(), QStringLiteral("acc-new"));
}

// Each refused row changes one part of the accepted address: scheme, host or port.
void TstGoogleOAuth::bearerTokenOnlyToTheApiHostOverHttps_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("carries");
    // Data functions run after initTestCase(), so the server is already listening and its port is
    // known.
    const quint16 port = m_server.port();
    QTest::newRow("API host over HTTPS")
        << QStringLiteral("https://127.0.0.1:%1/drive/v3/files").arg(port) << true;
    QTest::newRow("API host over HTTP")
        << QStringLiteral("http://127.0.0.1:%1/drive/v3/files").arg(port) << false;
    // Both names lead to this machine, but the host is compared as written and not by where it
    // leads.
    QTest::newRow("other host") << QStringLiteral("https://localhost:%1/thumb").arg(port) << false;
    QTest::newRow("other port") << QStringLiteral("https://127.0.0.1:%1/thumb").arg(port + 1) << false;
}

// Nothing is sent here: the client just adds its header to the request object, or leaves it alone.
void TstGoogleOAuth::bearerTokenOnlyToTheApiHostOverHttps()
{
    QFETCH(QString, address);
    QFETCH(bool, carries);
    OAuth2Google client;
    client.setTokens(QStringLiteral("acc-1"), QString(), QTime(), QString());
    QNetworkRequest request{QUrl(address)};
    client.authenticateRequest(request);
    // rawHeader() gives an empty array for a header that was never set, which is the expected
    // result where the token is withheld.
    QCOMPARE(request.rawHeader("Authorization"), carries ? QByteArray("Bearer acc-1") : QByteArray());
}

// Pins the stored form of a fresh record byte for byte. Six fields of four bytes each make 24,
// since QDataStream writes a null string as a bare four-byte marker. Another order or type of
// field would make files already written unreadable.
void TstGoogleOAuth::newRecordIsTwentyFourBytes()
{
    const QByteArray compressed = TokenRecord().toCompressed();
    // qCompress() puts the uncompressed length in front as four big-endian bytes, and 0x18 is 24.
    QCOMPARE(compressed.left(4), QByteArray::fromHex("00000018"));
    QCOMPARE(qUncompress(compressed),
             QByteArray::fromHex("ffffffffffffffffffffffffffffffff00000000ffffffff"));
}

// The rows cover strings that are null, empty and outside Latin-1, and times that are null,
// midnight and exact to the millisecond.
void TstGoogleOAuth::recordRoundTrip_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("refresh");
    QTest::addColumn<QString>("reserved");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QTime>("expiry");
    QTest::addColumn<int>("state");
    QTest::newRow("new") << QString() << QString() << QString() << QString() << QTime() << 0;
    QTest::newRow("empty strings") << QString("") << QString("") << QString("") << QString("") << QTime(0, 0)
                                   << 1;
    QTest::newRow("tokens") << "ya29.acc"
                            << "1//ref"
                            << "keep me" << QString() << QTime(23, 59, 59, 999) << 2;
    QTest::newRow("non-Latin") << QString::fromUtf8("żółw") << "r" << QString() << "4/c" << QTime(12, 0) << 1;
}

// Goes through the protected file and not just the stream, so writing, protecting, reading and
// unprotecting are all covered.
void TstGoogleOAuth::recordRoundTrip()
{
    QFETCH(QString, access);
    QFETCH(QString, refresh);
    QFETCH(QString, reserved);
    QFETCH(QString, code);
    QFETCH(QTime, expiry);
    QFETCH(int, state);
    TokenRecord record;
    record.accessToken = access;
    record.refreshToken = refresh;
    record.reserved = reserved;
    record.authCode = code;
    record.expiryTime = expiry;
    record.authState = state;
    const QString path = Settings::instance()->settingsPath() + QStringLiteral("roundtrip.token");
    QVERIFY(PellanGoogleDrive::writeTokenFile(path, record));
    TokenRecord read;
    QVERIFY(PellanGoogleDrive::readTokenFile(path, &read));
    QCOMPARE(read.accessToken, access);
    // QString compares null and empty as equal, so the comparison before this one would miss a
    // null string that came back empty. Each of the four strings is checked this way.
    QCOMPARE(read.accessToken.isNull(), access.isNull());
    QCOMPARE(read.refreshToken, refresh);
    QCOMPARE(read.refreshToken.isNull(), refresh.isNull());
    QCOMPARE(read.reserved, reserved);
    QCOMPARE(read.reserved.isNull(), reserved.isNull());
    QCOMPARE(read.authCode, code);
    QCOMPARE(read.authCode.isNull(), code.isNull());
    QCOMPARE(read.expiryTime, expiry);
    QCOMPARE(read.expiryTime.isValid(), expiry.isValid());
    QCOMPARE(read.authState, state);
}

// Looks at the file itself, not through readTokenFile(), because a round trip would work just as
// well without protection.
void TstGoogleOAuth::tokenFileIsProtectedAndPrivate()
{
    TokenRecord record;
    record.accessToken = QStringLiteral("plain-access-token-to-hide");
    record.authState = 2;
    const QString path = Settings::instance()->settingsPath() + QStringLiteral("private.token");
    QVERIFY(PellanGoogleDrive::writeTokenFile(path, record));
    const QByteArray bytes = readFile(path);
    QVERIFY(Platform::isProtectedSecret(QString::fromLatin1(bytes)));
    QVERIFY(!qUncompress(bytes).contains("p\0l\0a\0i\0n"));
    // Masks out the rights of group and others and expects none of them to be left.
    QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

// A file may hold the compressed record without protection. It has to be read as it is, and the
// next write turns it into a protected one.
void TstGoogleOAuth::plainOlderFileIsRead()
{
    TokenRecord record;
    record.accessToken = QStringLiteral("old-acc");
    record.refreshToken = QStringLiteral("old-ref");
    record.authState = 2;
    record.expiryTime = QTime(8, 30);
    const QString path = Settings::instance()->settingsPath() + QStringLiteral("plain.token");
    // Goes past writeTokenFile() on purpose, since that would protect the content.
    QVERIFY(writeFile(path, record.toCompressed()));
    TokenRecord read;
    QVERIFY(PellanGoogleDrive::readTokenFile(path, &read));
    QCOMPARE(read.accessToken, record.accessToken);
    QCOMPARE(read.refreshToken, record.refreshToken);
    QCOMPARE(read.expiryTime, record.expiryTime);
    QCOMPARE(read.authState, 2);
    QVERIFY(PellanGoogleDrive::writeTokenFile(path, read));
    QVERIFY(Platform::isProtectedSecret(QString::fromLatin1(readFile(path))));
}

// The two flags part two kinds of damage. Content shorter than the four-byte length is not read,
// and the caller's record stays untouched. Longer content that cannot be unpacked or runs out
// counts as read but leaves an emptied record, so a sign-in can start afresh.
void TstGoogleOAuth::hostileTokenFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("emptied");
    TokenRecord whole;
    whole.accessToken = QStringLiteral("acc");
    whole.authState = 2;
    const QByteArray good = whole.toCompressed();
    QTest::newRow("empty file") << QByteArray() << false << false;
    QTest::newRow("three bytes") << QByteArray("abc") << false << false;
    // The length in front is still right, but the compressed data ends six bytes early.
    QTest::newRow("truncated") << good.left(good.size() - 6) << true << true;
    QTest::newRow("garbage") << randomBytes(300, 5) << true << true;
    // The first four bytes are replaced by 0x40000000, which is 1073741824, while the small
    // compressed data behind them stays whole. The claimed size must not be believed.
    QTest::newRow("length says 1 GiB") << QByteArray::fromHex("40000000") + good.mid(4) << true << true;
    QByteArray shortStream;
    {
        QDataStream stream(&shortStream, QIODevice::WriteOnly);
        stream << QStringLiteral("only one");
    }
    // This one unpacks without trouble, but the fields after the first string are missing. That
    // string must not survive on its own: the whole record is emptied.
    QTest::newRow("too few fields") << qCompress(shortStream) << true << true;
}

void TstGoogleOAuth::hostileTokenFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);
    QFETCH(bool, emptied);
    const QString path = Settings::instance()->settingsPath() + QStringLiteral("hostile.token");
    QVERIFY(writeFile(path, content));
    // Filled beforehand, so that a record left alone and one that was emptied can be told apart.
    TokenRecord record;
    record.accessToken = QStringLiteral("before");
    record.authState = 2;
    QCOMPARE(PellanGoogleDrive::readTokenFile(path, &record), read);
    if (emptied) {
        QVERIFY(record.accessToken.isNull());
        QCOMPARE(record.authState, 0);
        // The emptied record's time is midnight, a valid QTime and not the null one.
        QCOMPARE(record.expiryTime, QTime(0, 0));
    } else {
        QCOMPARE(record.accessToken, QStringLiteral("before"));
        QCOMPARE(record.authState, 2);
    }
}

QTEST_MAIN(TstGoogleOAuth)
#include "tst_googleoauth.moc"
