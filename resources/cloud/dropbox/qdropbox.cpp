/*
 * Turns calls into signed HTTPS requests and their answers into signals. send() builds the address
 * and notes the kind of request in m_requests; finished() takes it out again, sorts failures from
 * answers and hands the body to handleAnswer(). Blocking calls run a nested event loop in wait().
 * A sign-in goes through requestToken(), authorizeLink() and requestAccessToken() in this order,
 * as each later step uses the m_token and m_tokenSecret left by the one before. Failures pass
 * through fail(), which keeps the error and emits it.
 */
#include "resources/cloud/dropbox/qdropbox.h"

#include "resources/cloud/cloudnetwork.h"

#include <QDateTime>
#include <QDebug>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

namespace {
// A metadata answer of a very large folder stays below this; more is no answer of the API.
constexpr qint64 MaxAnswerBytes = qint64(8) << 20;
// A request that sends nothing back for this long has failed.
constexpr int StallTimeoutMs = 30000;

// Percent-encodes the UTF-8 bytes, so the result is plain ASCII and fromLatin1() loses nothing: "a
// b&c" becomes "a%20b%26c".
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The server's own message, when its answer is the API's JSON error object.
QString serverMessage(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body.trimmed());
    return document.isObject() ? document.object().value(QStringLiteral("error")).toString() : QString();
}
} // namespace

QDropbox::QDropbox(const QString &key, const QString &sharedSecret, OAuthMethod method, const QString &apiUrl,
                   QObject *parent)
    : QObject(parent), m_key(key), m_secret(sharedSecret), m_method(method), m_apiUrl(apiUrl)
{
    qRegisterMetaType<QDropbox::Error>("QDropbox::Error");
}

QString QDropbox::signatureMethodString() const
{
    return m_method == HMACSHA1 ? QStringLiteral("HMAC-SHA1") : QStringLiteral("PLAINTEXT");
}

void QDropbox::setToken(const QString &token)
{
    m_token = token;
}

void QDropbox::setTokenSecret(const QString &secret)
{
    m_tokenSecret = secret;
}

// The separator stays even without a token secret: the secret "k" alone gives "k&". send() encodes
// the result once more for the query, so "a+c" and "t" give "a%2Bc&t" here and "a%252Bc%26t" in
// the address.
QString QDropbox::oAuthSign(const QUrl &base, const QString &method) const
{
    Q_UNUSED(base)
    Q_UNUSED(method)
    // PLAINTEXT (RFC 5849, 3.4.4): the consumer secret and the token secret, each encoded.
    return encoded(m_secret) + QLatin1Char('&') + encoded(m_tokenSecret);
}

QString QDropbox::generateNonce(qint32 length)
{
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString nonce;
    nonce.reserve(qMax(0, length));
    // sizeof counts the closing zero byte of the literal, hence 62 characters and indexes 0 to 61.
    // A length of zero or less gives an empty nonce.
    for (int i = 0; i < length; ++i)
        nonce.append(QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]));
    return nonce;
}

QList<QPair<QString, QString>> QDropbox::oAuthItems(const QUrl &base, const QString &method) const
{
    QList<QPair<QString, QString>> items{
        {QStringLiteral("oauth_consumer_key"), m_key},
        {QStringLiteral("oauth_nonce"), generateNonce(128)},
        {QStringLiteral("oauth_signature_method"), signatureMethodString()},
        {QStringLiteral("oauth_timestamp"), QString::number(QDateTime::currentMSecsSinceEpoch() / 1000)}};
    // While no token is held, as at the first step of a sign-in, the item is left out instead of
    // being sent empty.
    if (!m_token.isEmpty())
        items.append({QStringLiteral("oauth_token"), m_token});
    items.append({QStringLiteral("oauth_version"), apiVersion()});
    items.append({QStringLiteral("oauth_signature"), oAuthSign(base, method)});
    return items;
}

// Needs setWebUrl() beforehand, as the constructor leaves the web host empty, and the request
// token that requestToken() stored in m_token.
QUrl QDropbox::authorizeLink() const
{
    QUrl link(m_webUrl + QStringLiteral("/1/oauth/authorize"));
    link.setQuery(QStringLiteral("oauth_token=") + encoded(m_token), QUrl::StrictMode);
    return link;
}

void QDropbox::requestToken(bool blocking)
{
    QNetworkReply *reply = send(Request::RequestToken, QStringLiteral("/1/oauth/request_token"));
    if (blocking)
        wait(reply);
}

void QDropbox::requestAccessToken(bool blocking)
{
    QNetworkReply *reply = send(Request::AccessToken, QStringLiteral("/1/oauth/access_token"));
    if (blocking)
        wait(reply);
}

void QDropbox::requestAccountInfo(bool blocking)
{
    QNetworkReply *reply = send(Request::AccountInfo, QStringLiteral("/1/account/info"));
    if (blocking)
        wait(reply);
}

// The path is appended as it is and needs its leading slash: "/dropbox/Docs" asks for
// "/1/metadata/dropbox/Docs".
void QDropbox::requestMetadata(const QString &path, bool blocking)
{
    QNetworkReply *reply = send(Request::Metadata, QStringLiteral("/1/metadata") + path);
    if (blocking)
        wait(reply);
}

QString QDropbox::requestMetadataAndWait(const QString &path)
{
    QString answer;
    // The answer comes back through the signal, which arrives while requestMetadata() waits. The
    // connection is cut before returning because the lambda writes to a local variable.
    const QMetaObject::Connection taken =
        connect(this, &QDropbox::metadataReceived, this, [&answer](const QString &json) { answer = json; });
    requestMetadata(path, true);
    disconnect(taken);
    return answer;
}

QList<QString> QDropbox::requestRevisionsAndWait(const QString &path, int max)
{
    QList<QString> revisions;
    QNetworkReply *reply = send(Request::Revisions, QStringLiteral("/1/revisions") + path,
                                {{QStringLiteral("rev_limit"), QString::number(qMax(1, max))}});
    if (!reply)
        return revisions;
    // send() connected finished() first, and Qt runs slots in the order of connection, so the body
    // property is already set here. An error answer is a JSON object, whose array() is empty, and
    // so adds nothing.
    connect(reply, &QNetworkReply::finished, this, [reply, &revisions] {
        const QJsonDocument document = QJsonDocument::fromJson(reply->property("body").toByteArray());
        for (const QJsonValue &entry : document.array())
            revisions.append(
                QString::fromUtf8(QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact)));
    });
    wait(reply);
    return revisions;
}

QNetworkReply *QDropbox::send(Request kind, const QString &path, const QList<QPair<QString, QString>> &extra)
{
    QUrl address(m_apiUrl);
    if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        address.host().isEmpty()) {
        // The signature carries the secrets: never over a plain connection.
        qWarning() << "QDropbox: the API address is not an HTTPS address, nothing is sent.";
        fail(CommunicationError, QString());
        return nullptr;
    }
    address.setPath(address.path() + path);
    const bool post = kind == Request::RequestToken || kind == Request::AccessToken;
    QStringList query;
    for (const QPair<QString, QString> &item :
         oAuthItems(address, post ? QStringLiteral("POST") : QStringLiteral("GET")) + extra)
        query.append(item.first + QLatin1Char('=') + encoded(item.second));
    if (kind == Request::Metadata)
        query.append(QStringLiteral("list=true"));
    address.setQuery(query.join(QLatin1Char('&')), QUrl::StrictMode);

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(StallTimeoutMs);
    QNetworkReply *reply = post ? CloudNetwork::managerOf(this, m_network)->post(request, QByteArray())
                                : CloudNetwork::managerOf(this, m_network)->get(request);
    // finished() learns from this entry how to read the answer, and wait() takes a missing entry
    // as the sign that the reply is already done.
    m_requests.insert(reply, kind);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxAnswerBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    return reply;
}

// Other events are handled while the nested loop runs, so slots of the caller can be entered
// before a blocking call returns.
void QDropbox::wait(QNetworkReply *reply)
{
    if (!reply || !m_requests.contains(reply))
        return;
    QEventLoop loop;
    // Bounds the wait at 60 seconds, since an answer that trickles in keeps restarting the
    // transfer timeout.
    QTimer::singleShot(StallTimeoutMs * 2, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

QDropbox::Error QDropbox::errorOfStatus(int status)
{
    switch (status) {
    case 400:
        return BadInput;
    case 401:
        return TokenExpired;
    case 403:
        return BadOAuthRequest;
    case 404:
        return APIError;
    case 405:
        return WrongHttpMethod;
    case 503:
        return MaxRequestsExceeded;
    case 507:
        return UserOverQuota;
    default:
        return CommunicationError;
    }
}

void QDropbox::finished(QNetworkReply *reply)
{
    const Request kind = m_requests.take(reply);
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    // readAll() empties the reply, so the body is kept as a property for
    // requestRevisionsAndWait(); deleteLater() leaves the reply alive for that slot.
    reply->setProperty("body", body);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Redirects are not followed and count as failures: a 302 ends as CommunicationError. Status 0
    // means that no HTTP answer arrived, as when the host is not found.
    if (status >= 300 || (status == 0 && reply->error() != QNetworkReply::NoError)) {
        const Error code = status ? errorOfStatus(status) : CommunicationError;
        qDebug() << "QDropbox: request answered" << status << reply->error();
        fail(code, serverMessage(body));
        if (code == TokenExpired)
            emit tokenExpired();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // Cut off or stalled after the status line.
        qDebug() << "QDropbox: request failed" << reply->error();
        fail(CommunicationError, QString());
        return;
    }
    // Cleared before handleAnswer(), which may set an error anew when the body is not what the
    // request asked for.
    m_error = NoError;
    m_errorString.clear();
    handleAnswer(kind, body);
}

void QDropbox::handleAnswer(Request kind, const QByteArray &body)
{
    switch (kind) {
    case Request::RequestToken:
    case Request::AccessToken: {
        // The token answers are form-encoded, as in "oauth_token_secret=s&oauth_token=t", not
        // JSON.
        const QUrlQuery answer(QString::fromUtf8(body).trimmed());
        const QString token = answer.queryItemValue(QStringLiteral("oauth_token"), QUrl::FullyDecoded);
        const QString secret =
            answer.queryItemValue(QStringLiteral("oauth_token_secret"), QUrl::FullyDecoded);
        if (token.isEmpty() || secret.isEmpty()) {
            fail(ResponseToUnknownRequest, QString());
            return;
        }
        // Stored before the signals, so a slot that calls authorizeLink() or requestAccessToken()
        // at once works with the new pair.
        m_token = token;
        m_tokenSecret = secret;
        emit tokenChanged(token, secret);
        if (kind == Request::RequestToken)
            emit requestTokenFinished(token, secret);
        else
            emit accessTokenFinished(token, secret);
        return;
    }
    case Request::AccountInfo:
    case Request::Metadata:
        if (!QJsonDocument::fromJson(body).isObject()) {
            fail(APIError, QString());
            return;
        }
        if (kind == Request::AccountInfo)
            emit accountInfoReceived(QString::fromUtf8(body));
        else
            emit metadataReceived(QString::fromUtf8(body));
        return;
    // requestRevisionsAndWait() reads this answer itself, from the body property.
    case Request::Revisions:
        return;
    }
}

void QDropbox::fail(Error code, const QString &text)
{
    // Set before the signal, so that its slots can read error() and errorString().
    m_error = code;
    m_errorString = text;
    emit errorOccured(code);
}
