#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QDropboxFileInfo;

// A small client of the Dropbox API v1 with OAuth 1.0 in the PLAINTEXT form: the request and
// access tokens, the account, folder metadata and the address where the user authorises the
// application in the browser. Every request goes over HTTPS to the configured hosts (the
// signature of PLAINTEXT carries the secrets), and none of its addresses is ever logged.
class QDropbox : public QObject
{
    Q_OBJECT
public:
    enum Error {
        NoError = 0,
        CommunicationError = 1,
        VersionNotSupported = 2,
        UnknownAuthMethod = 3,
        ResponseToUnknownRequest = 4,
        APIError = 5,
        UnknownQueryMethod = 6,
        BadInput = 7,
        BadOAuthRequest = 8,
        WrongHttpMethod = 9,
        MaxRequestsExceeded = 10,
        UserOverQuota = 11,
        TokenExpired = 12
    };
    Q_ENUM(Error)
    enum OAuthMethod { Plaintext = 0, HMACSHA1 = 1 };
    Q_ENUM(OAuthMethod)

    // apiUrl: the API server's base address; the content and web hosts are set apart.
    QDropbox(const QString &key, const QString &sharedSecret, OAuthMethod method = Plaintext,
             const QString &apiUrl = QStringLiteral("https://api.dropbox.com"), QObject *parent = nullptr);

    QString appKey() const { return m_key; }
    QString apiVersion() const { return QStringLiteral("1.0"); }
    QString signatureMethodString() const;
    QString token() const { return m_token; }
    QString tokenSecret() const { return m_tokenSecret; }
    void setToken(const QString &token);
    void setTokenSecret(const QString &secret);
    QString apiUrl() const { return m_apiUrl; }
    // The content server that files come from and go to.
    QString contentUrl() const { return m_contentUrl; }
    void setContentUrl(const QString &url) { m_contentUrl = url; }
    // The web host of the authorisation page and the file-type icons.
    QString webUrl() const { return m_webUrl; }
    void setWebUrl(const QString &url) { m_webUrl = url; }

    // The OAuth signature of a request (PLAINTEXT: the two secrets, whatever the address).
    QString oAuthSign(const QUrl &base, const QString &method = QStringLiteral("GET")) const;
    static QString generateNonce(qint32 length);
    // The OAuth query items of a request, in the order the API lists them, signature last.
    QList<QPair<QString, QString>> oAuthItems(const QUrl &base, const QString &method) const;

    // The browser address where the user allows the application the request token.
    QUrl authorizeLink() const;

    // The answers come as signals; blocking waits for the answer (bounded) before returning.
    void requestToken(bool blocking = false);
    void requestAccessToken(bool blocking = false);
    void requestAccountInfo(bool blocking = false);
    void requestMetadata(const QString &path, bool blocking = false);
    // The metadata JSON of the path, waited for; empty on any failure.
    QString requestMetadataAndWait(const QString &path);
    // The revisions of the file (each a metadata JSON object), waited for.
    QList<QString> requestRevisionsAndWait(const QString &path, int max = 10);

    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }

signals:
    void requestTokenFinished(const QString &token, const QString &secret);
    void accessTokenFinished(const QString &token, const QString &secret);
    void tokenExpired();
    void tokenChanged(const QString &token, const QString &secret);
    void accountInfoReceived(const QString &accountJson);
    void errorOccured(QDropbox::Error errorCode);
    void metadataReceived(const QString &metadata);

private:
    enum class Request { RequestToken, AccessToken, AccountInfo, Metadata, Revisions };

    QNetworkReply *send(Request kind, const QString &path, const QList<QPair<QString, QString>> &extra = {});
    void finished(QNetworkReply *reply);
    void handleAnswer(Request kind, const QByteArray &body);
    void fail(Error code, const QString &text);
    void wait(QNetworkReply *reply);
    static Error errorOfStatus(int status);

    QString m_key;
    QString m_secret;
    OAuthMethod m_method;
    QString m_apiUrl;
    QString m_contentUrl;
    QString m_webUrl;
    QString m_token;
    QString m_tokenSecret;
    Error m_error = NoError;
    QString m_errorString;
    QNetworkAccessManager *m_network = nullptr;
    QHash<QNetworkReply *, Request> m_requests;
};

Q_DECLARE_METATYPE(QDropbox::Error)
