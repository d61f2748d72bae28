/*
 * Chooses a proxy at construction and gives it to each network manager passed to applyTo(). When a
 * proxy then demands a login, Qt's signal leads to doProxyAuthentication(), which fills in the
 * stored login or first has the user asked. The user name at hand marks whether the stored login
 * may still be offered without asking.
 */
#include "app/settings/networkproxyhandler.h"

#include "app/settings/settings.h"

#include <QAuthenticator>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

namespace {
NetworkProxyHandler::LoginAsker &loginAsker()
{
    static NetworkProxyHandler::LoginAsker asker;
    return asker;
}
} // namespace

void NetworkProxyHandler::setLoginAsker(LoginAsker asker)
{
    loginAsker() = std::move(asker);
}

NetworkProxyHandler::NetworkProxyHandler(bool useSystemProxy) : QObject(nullptr)
{
    // A default-constructed QNetworkProxy would follow the application-wide proxy; NoProxy means a
    // direct connection.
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
    // Applying to the same manager twice must not make the slot run twice for one request.
    connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &NetworkProxyHandler::doProxyAuthentication, Qt::UniqueConnection);
}

void NetworkProxyHandler::doProxyAuthentication(const QNetworkProxy &proxy, QAuthenticator *auth)
{
    Settings *settings = Settings::instance();
    // Qt tries the credentials carried by the proxy itself before it asks; handing the same
    // values back would end the request without ever asking the user.
    const bool alreadyTried = !proxy.user().isEmpty() && proxy.user() == settings->proxyUserName() &&
                              proxy.password() == settings->proxyPassword();
    if (m_userNameAtHand.isEmpty() || alreadyTried) {
        if (!loginAsker()) {
            qDebug() << "NetworkProxyHandler: the proxy asks for a login and nothing can ask the user.";
            return;
        }
        // Returning with the authenticator untouched makes Qt fail the request with a proxy
        // authentication error.
        if (!loginAsker()())
            return;
    }
    // Read from the settings only now, since the asker may just have stored a new login there.
    auth->setUser(settings->proxyUserName());
    auth->setPassword(settings->proxyPassword());
    // Once handed out, the login is not offered silently again: the next demand asks the user,
    // until applyTo() sets the name anew.
    m_userNameAtHand.clear();
}
