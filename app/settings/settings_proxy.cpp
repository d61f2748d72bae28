// The network proxy of the settings: its handler and the application-wide proxy.
#include "app/settings/settings.h"

#include "app/settings/networkproxyhandler.h"

#include <QDebug>
#include <QNetworkProxyFactory>

void Settings::applyProxySettings()
{
    // Created on the first call and reused later, so this method can run again after a settings
    // change. The parent takes over its deletion.
    if (!m_proxyHandler) {
        m_proxyHandler = new NetworkProxyHandler(true);
        m_proxyHandler->setParent(this);
    }

    // A configured address takes precedence: the system's proxies are not queried at all.
    if (!m_proxyAddress.isEmpty()) {
        // A configured address stands for an HTTP proxy.
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, m_proxyAddress);
        if (!m_proxyPort.isEmpty())
            proxy.setPort(quint16(m_proxyPort.toUInt()));
        if (!m_proxyUserName.isEmpty())
            proxy.setUser(m_proxyUserName);
        if (!m_proxyPassword.isEmpty())
            proxy.setPassword(m_proxyPassword);
        m_proxyHandler->setProxy(proxy);
        return;
    }

    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery());
    for (const QNetworkProxy &proxy : proxies) {
        // Other types, such as SOCKS or no proxy, are passed over. The break leaves only the
        // switch, so each applicable entry reaches setProxy() in list order.
        switch (proxy.type()) {
        case QNetworkProxy::DefaultProxy:
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::HttpCachingProxy:
            qDebug().noquote() << "Applicable system proxy detected: " + proxy.hostName();
            m_proxyHandler->setProxy(proxy);
            break;
        default:
            break;
        }
    }
}
