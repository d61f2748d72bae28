/*
 * Picks one proxy when constructed, hands it to network managers and answers their proxy login
 * requests. The saved login is offered once without asking; after that m_userNameAtHand is empty
 * and the dialog opens, until applyTo() loads the name again.
 */
#include "app/networkproxyhandler.h"

#include "app/mainwindow.h"
#include "app/settings.h"
#include "menus/dialogs/proxyauthdialog.h"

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
    // The manager keeps its own copy, so a later setProxy() on this handler reaches it only
    // through another applyTo(); the unique connection keeps that from doubling the slot.
    manager->setProxy(m_proxy);
    m_userNameAtHand = Settings::instance()->proxyUserName();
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
        ProxyAuthDialog dialog(settings->mainWindow());
        // On cancel auth stays unfilled, and Qt lets the request fail.
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    auth->setUser(settings->proxyUserName());
    auth->setPassword(settings->proxyPassword());
    m_userNameAtHand.clear();
}
