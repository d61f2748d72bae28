/*
 * Gives the cloud clients a proxied network manager on first use, a test of whether an address
 * belongs to a configured server, and address and error texts fit for a log. The error text is
 * built on the same cut-down address that loggable returns.
 */
#include "resources/cloud/cloudnetwork.h"

#include "app/settings/networkproxyhandler.h"
#include "app/settings/settings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace CloudNetwork {

void prepare(QNetworkAccessManager *manager)
{
    if (NetworkProxyHandler *proxy = Settings::instance()->proxyHandler())
        proxy->applyTo(manager);
}

QNetworkAccessManager *managerOf(QObject *owner, QNetworkAccessManager *&manager)
{
    // The pointer is the caller's own variable, taken by reference, so later calls find the
    // manager there and skip the proxy step.
    if (!manager) {
        manager = new QNetworkAccessManager(owner);
        prepare(manager);
    }
    return manager;
}

bool isHttpsTo(const QUrl &address, const QString &base)
{
    const QUrl configured(base);
    return address.isValid() && configured.isValid() &&
           address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           configured.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           address.host().compare(configured.host(), Qt::CaseInsensitive) == 0 &&
           address.port(443) == configured.port(443);
}

QString loggable(const QUrl &address)
{
    return address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QString errorText(QNetworkReply *reply)
{
    if (!reply)
        return QString();
    QString text = reply->errorString();
    const QUrl address = reply->url();
    const QString safe = loggable(address);
    // The text may quote the address encoded or decoded, so each form is replaced.
    for (const QString &form :
         {address.toString(), QString::fromLatin1(address.toEncoded()), address.toDisplayString()})
        text.replace(form, safe);
    // Whatever still holds a query of the address is cut at its "?".
    const QString query = address.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        text.replace(query, QStringLiteral("..."));
    return text;
}

} // namespace CloudNetwork
