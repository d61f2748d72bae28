#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVariantMap>

class QNetworkAccessManager;
class QNetworkRequest;

// The OAuth 2.0 flow of an installed application against Google's endpoints: the consent page,
// the exchange of the pasted code for tokens, the refresh, the check of a held access token, and
// the bearer token on the Drive requests. The endpoints' hosts are settings.
class OAuth2Google : public QObject
{
    Q_OBJECT
public:
    enum State {
        Idle = 0,
        RequestingCode = 1,
        ExchangingCode = 2,
        VerifyingToken = 3,
        RefreshingToken = 4,
        Authorized = 5
    };

    explicit OAuth2Google(QObject *parent = nullptr);

    void setCredentials(const QString &scope, const QString &clientId, const QString &clientSecret,
                        const QString &redirectUri);
    void setTokens(const QString &accessToken, const QString &refreshToken, const QTime &expiryTime,
                   const QString &authCode);
    void requestAuthCode();
    void verifyToken();
    void applyStoredAuthCode();
    // The bearer token goes only over HTTPS to the configured API host.
    void authenticateRequest(QNetworkRequest &request) const;

    int state() const { return m_state; }
    QString accessToken() const { return m_accessToken; }
    QString refreshTokenValue() const { return m_refreshToken; }
    QTime expiryTime() const { return m_expiryTime; }
    QString authorizationEndpoint() const { return m_authorizationEndpoint; }
    QString tokenEndpoint() const;
    QString tokenInfoEndpoint() const;

public slots:
    void applyAuthCode(const QString &authCode);
    void refreshToken();

signals:
    void authCodeRequired(const QString &authUrl);
    void authorized();
    void failed();
    void tokenExpired();
    void tokensReceived(const QString &accessToken, const QString &refreshToken, const QTime &expiryTime);

private slots:
    void networkReplyFinished();
    void networkReplyError(QNetworkReply *reply, QNetworkReply::NetworkError code);

private:
    void postForm(const QList<QPair<QString, QString>> &fields);
    void watch(QNetworkReply *reply);
    QVariantMap flatten(const QByteArray &body) const;
    void succeed();

    int m_state = Idle;
    QNetworkAccessManager *m_network = nullptr;
    QString m_authorizationEndpoint;
    QString m_scope;
    QString m_clientId;
    QString m_clientSecret;
    QString m_redirectUri;
    QString m_accessToken;
    QString m_refreshToken;
    QString m_authCode;
    QTime m_requestTime;
    QTime m_expiryTime;
};
