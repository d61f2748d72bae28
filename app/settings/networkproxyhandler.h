#pragma once

#include <QNetworkProxy>
#include <QObject>
#include <QString>

#include <functional>

class QAuthenticator;
class QNetworkAccessManager;

// The one proxy choice of the program's HTTP clients, with the proxy login.
class NetworkProxyHandler : public QObject
{
    Q_OBJECT

public:
    explicit NetworkProxyHandler(bool useSystemProxy);

    void applyTo(QNetworkAccessManager *manager);
    // Asks the user for the proxy login (it stores it in the settings); false when cancelled.
    // The main window sets the dialog that asks; without one the login on hand is all there is.
    using LoginAsker = std::function<bool()>;
    static void setLoginAsker(LoginAsker asker);
    QNetworkProxy proxy() const { return m_proxy; }
    void setProxy(const QNetworkProxy &proxy) { m_proxy = proxy; }

private slots:
    void doProxyAuthentication(const QNetworkProxy &proxy, QAuthenticator *auth);

private:
    QNetworkProxy m_proxy;
    QString m_userNameAtHand;
};
