#pragma once

#include <QNetworkProxy>
#include <QObject>
#include <QString>

class QAuthenticator;
class QNetworkAccessManager;

// The one proxy choice of the program's HTTP clients, with the proxy login.
class NetworkProxyHandler : public QObject
{
    Q_OBJECT

public:
    explicit NetworkProxyHandler(bool useSystemProxy);

    void applyTo(QNetworkAccessManager *manager);
    QNetworkProxy proxy() const { return m_proxy; }
    void setProxy(const QNetworkProxy &proxy) { m_proxy = proxy; }

private slots:
    void doProxyAuthentication(const QNetworkProxy &proxy, QAuthenticator *auth);

private:
    QNetworkProxy m_proxy;
    QString m_userNameAtHand;
};
