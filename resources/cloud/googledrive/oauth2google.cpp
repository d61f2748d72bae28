/*
 * Runs the token requests one at a time over a shared state. Each request sets m_state before it
 * is sent, and networkReplyFinished reads m_state, not the reply, to decide what the answer means,
 * so a new request must wait until the previous one has finished. A successful exchange, refresh
 * or check ends in succeed, which hands out the tokens; a check answered with 400 goes on to a
 * refresh by itself.
 */
#include "resources/cloud/googledrive/oauth2google.h"

#include "app/settings/settings.h"
#include "resources/cloud/cloudnetwork.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

namespace {
// An answer larger than this is no token answer.
constexpr qint64 MaxAnswerBytes = 1 << 20;

// Read from the settings on each call, whereas the consent endpoint is fixed when the object is
// constructed.
QString apiBase()
{
    return Settings::instance()->googleApiUrl();
}
} // namespace

OAuth2Google::OAuth2Google(QObject *parent)
    : QObject(parent),
      m_authorizationEndpoint(Settings::instance()->googleAuthUrl() + QStringLiteral("/o/oauth2/v2/auth"))
{
}

QString OAuth2Google::tokenEndpoint() const
{
    return apiBase() + QStringLiteral("/oauth2/v4/token");
}

QString OAuth2Google::tokenInfoEndpoint() const
{
    return apiBase() + QStringLiteral("/oauth2/v3/tokeninfo");
}

void OAuth2Google::setCredentials(const QString &scope, const QString &clientId, const QString &clientSecret,
                                  const QString &redirectUri)
{
    m_scope = scope;
    m_clientId = clientId;
    m_clientSecret = clientSecret;
    m_redirectUri = redirectUri;
}

// Supplies what a stored sign-in needs: verifyToken sends the access token, refreshToken the
// refresh token and applyStoredAuthCode the code.
void OAuth2Google::setTokens(const QString &accessToken, const QString &refreshToken, const QTime &expiryTime,
                             const QString &authCode)
{
    m_accessToken = accessToken;
    m_refreshToken = refreshToken;
    m_expiryTime = expiryTime;
    m_authCode = authCode;
}

// Both signals are watched, but only finished decides the outcome; the error handler just logs.
void OAuth2Google::watch(QNetworkReply *reply)
{
    connect(reply, &QNetworkReply::finished, this, &OAuth2Google::networkReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this,
            [this, reply](QNetworkReply::NetworkError code) { networkReplyError(reply, code); });
}

void OAuth2Google::requestAuthCode()
{
    qDebug() << "OAuth2: Getting authorization code";
    m_state = RequestingCode;
    // The four values are inserted in one pass, so a %2 inside one of them is not taken for a
    // marker. TolerantMode then encodes characters such as the spaces between scopes.
    const QUrl address(QStringLiteral("%1?response_type=code&redirect_uri=%2&client_id=%3&scope=%4")
                           .arg(m_authorizationEndpoint, m_redirectUri, m_clientId, m_scope),
                       QUrl::TolerantMode);
    QNetworkRequest request(address);
    // The redirect is itself the answer: its Location is the consent address to show the user, and
    // following it here would lose that.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    watch(CloudNetwork::managerOf(this, m_network)->get(request));
}

void OAuth2Google::postForm(const QList<QPair<QString, QString>> &fields)
{
    QUrlQuery form;
    // Encoded before being added because QUrlQuery leaves a plus sign alone and a form reader
    // takes it for a space: a+b has to travel as a%2Bb.
    for (const auto &field : fields)
        form.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(field.first)),
                          QString::fromLatin1(QUrl::toPercentEncoding(field.second)));
    QNetworkRequest request{QUrl(tokenEndpoint())};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Taken before sending, so the lifetime counts from the request and the time spent on the
    // network cannot push the expiry too late.
    m_requestTime = QTime::currentTime();
    watch(CloudNetwork::managerOf(this, m_network)->post(request, form.query(QUrl::FullyEncoded).toUtf8()));
}

// Exchanges the code for tokens. The redirect address must equal the one sent in requestAuthCode,
// as OAuth requires. The code is not kept in m_authCode, which only setTokens fills.
void OAuth2Google::applyAuthCode(const QString &authCode)
{
    qDebug() << "OAuth2: Applying authorization code";
    m_state = ExchangingCode;
    postForm({{QStringLiteral("code"), authCode},
              {QStringLiteral("client_id"), m_clientId},
              {QStringLiteral("client_secret"), m_clientSecret},
              {QStringLiteral("redirect_uri"), m_redirectUri},
              {QStringLiteral("grant_type"), QStringLiteral("authorization_code")}});
}

void OAuth2Google::applyStoredAuthCode()
{
    applyAuthCode(m_authCode);
}

void OAuth2Google::refreshToken()
{
    qDebug() << "OAuth2: Refreshing token";
    // Without a refresh token nothing is sent, and failed is emitted during the call itself, with
    // the state left as it was.
    if (m_refreshToken.isEmpty()) {
        qDebug() << "OAuth2 error: Refresh token is empty";
        emit failed();
        return;
    }
    m_state = RefreshingToken;
    postForm({{QStringLiteral("refresh_token"), m_refreshToken},
              {QStringLiteral("client_id"), m_clientId},
              {QStringLiteral("client_secret"), m_clientSecret},
              {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}});
}

void OAuth2Google::verifyToken()
{
    qDebug() << "OAuth2: Verifying token";
    m_state = VerifyingToken;
    QUrl address(tokenInfoEndpoint());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("access_token"), m_accessToken);
    address.setQuery(query);
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_requestTime = QTime::currentTime();
    watch(CloudNetwork::managerOf(this, m_network)->get(request));
}

void OAuth2Google::authenticateRequest(QNetworkRequest &request) const
{
    qDebug() << "OAuth2: Authenticating network request";
    // For any other address the request stays as it came, without the header, and the caller gets
    // no sign of it beyond the log.
    if (!CloudNetwork::isHttpsTo(request.url(), apiBase())) {
        qDebug() << "OAuth2: no token for" << CloudNetwork::loggable(request.url());
        return;
    }
    request.setRawHeader(QByteArrayLiteral("Authorization"),
                         QStringLiteral("Bearer %1").arg(m_accessToken).toLatin1());
}

// Makes each top-level value a string, so a numeric expires_in of 3600 becomes "3600" and is
// parsed again by the caller. Nested objects and arrays become empty strings, and a body that is
// no JSON object gives an empty map.
QVariantMap OAuth2Google::flatten(const QByteArray &body) const
{
    qDebug() << "OAuth2: Processing json";
    const QJsonDocument document = QJsonDocument::fromJson(body);
    QVariantMap map;
    if (document.isEmpty() || !document.isObject()) {
        qDebug() << "OAuth2: Unable to parse response: ";
        return map;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value().toVariant().toString());
    return map;
}

void OAuth2Google::succeed()
{
    // The state is set before the signals so that listeners already see Authorized, and the tokens
    // go out before authorized so that they can be stored before work resumes.
    m_state = Authorized;
    emit tokensReceived(m_accessToken, m_refreshToken, m_expiryTime);
    emit authorized();
}

void OAuth2Google::networkReplyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    // Zero when no HTTP answer arrived, so a network failure matches none of the success cases.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Anything beyond the limit is left unread; a JSON answer cut off there fails to parse and so
    // yields no token.
    const QByteArray body = reply->read(MaxAnswerBytes);
    switch (m_state) {
    case RequestingCode: {
        const QString location = QString::fromUtf8(reply->rawHeader(QByteArrayLiteral("Location")));
        if (status == 302 && !location.isEmpty()) {
            qDebug() << "OAuth2: Auth code required";
            emit authCodeRequired(location);
        }
        break;
    }
    case ExchangingCode:
    case RefreshingToken: {
        const QVariantMap fields = flatten(body);
        // An answer without an access token grants nothing, whatever its status says.
        if (status == 200 && !fields.value(QStringLiteral("access_token")).toString().isEmpty()) {
            qDebug() << "OAuth2: token received";
            m_accessToken = fields.value(QStringLiteral("access_token")).toString();
            // A refresh answer often carries no new refresh token; the held one then stays in use.
            if (fields.contains(QStringLiteral("refresh_token")))
                m_refreshToken = fields.value(QStringLiteral("refresh_token")).toString();
            // With 3600, a request sent at 10:00:00 gives 11:00:00. QTime holds no date, so one
            // sent at 23:30:00 wraps round to 00:30:00. If the field is missing, the old expiry
            // stays.
            if (fields.contains(QStringLiteral("expires_in")))
                m_expiryTime =
                    m_requestTime.addSecs(fields.value(QStringLiteral("expires_in")).toString().toInt());
            succeed();
        } else {
            QString error = fields.value(QStringLiteral("error")).toString();
            // A 200 without a token has no error field to quote, so the log gets a reason of its
            // own.
            if (status == 200 && error.isEmpty())
                error = QStringLiteral("no access token in the answer");
            qDebug().noquote() << "OAuth2 error: " + error + " : " +
                                      fields.value(QStringLiteral("error_description")).toString();
            // Reset before the signal, so a listener may start a new request from failed without
            // its state being overwritten.
            m_state = Idle;
            emit failed();
        }
        break;
    }
    case VerifyingToken:
        if (status == 200) {
            qDebug() << "OAuth2: token verified";
            const QVariantMap fields = flatten(body);
            if (fields.contains(QStringLiteral("expires_in")))
                m_expiryTime =
                    m_requestTime.addSecs(fields.value(QStringLiteral("expires_in")).toString().toInt());
            succeed();
        } else if (status == 400) {
            const QVariantMap fields = flatten(body);
            QString line = QStringLiteral("OAuth2: invalid token");
            if (fields.contains(QStringLiteral("error")))
                line += QStringLiteral(": ") + fields.value(QStringLiteral("error")).toString();
            qDebug().noquote() << line;
            // Announced before the refresh starts; refreshToken then sets its own state, and its
            // answer comes back through this method.
            emit tokenExpired();
            refreshToken();
        }
        break;
    // An answer that arrives while Idle or Authorized is dropped.
    default:
        break;
    }
}

void OAuth2Google::networkReplyError(QNetworkReply *reply, QNetworkReply::NetworkError)
{
    qDebug().noquote() << "OAuth2 network error: " + CloudNetwork::errorText(reply);
}
