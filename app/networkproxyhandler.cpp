#include "app/networkproxyhandler.h"

#include "app/settings.h"

#include <QAuthenticator>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

NetworkProxyHandler::NetworkProxyHandler(bool useSystemProxy) : QObject(nullptr)
{
    m_proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    if (useSystemProxy) {
        const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery());
        if (!proxies.isEmpty())
            m_proxy = proxies.first();
    }
}

void NetworkProxyHandler::applyTo(QNetworkAccessManager *manager)
{
    if (!manager)
        return;
    manager->setProxy(m_proxy);
    m_userNameAtHand = Settings::instance()->proxyUserName();
    connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &NetworkProxyHandler::doProxyAuthentication, Qt::UniqueConnection);
}

void NetworkProxyHandler::doProxyAuthentication(const QNetworkProxy &proxy, QAuthenticator *auth)
{
    Q_UNUSED(proxy)
    Settings *settings = Settings::instance();
    if (m_userNameAtHand.isEmpty()) {
        // The proxy login dialog comes with the menus; until then a request without stored
        // credentials fails with Qt's proxy-authentication error.
        qDebug() << "NetworkProxyHandler: proxy asks for credentials, none at hand.";
        return;
    }
    auth->setUser(settings->proxyUserName());
    auth->setPassword(settings->proxyPassword());
    m_userNameAtHand.clear();
}
