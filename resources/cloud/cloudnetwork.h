#pragma once

#include <QString>

class QNetworkAccessManager;
class QObject;
class QNetworkReply;
class QUrl;

// What the cloud clients share about the network: the program's proxy, where a token may go, and
// error texts that never carry an address's query (where the services put tokens).
namespace CloudNetwork {
// The proxy the settings name, for a client's own manager.
void prepare(QNetworkAccessManager *manager);
// The client's manager, made (a child of the owner, prepared) on first use: a client that never
// goes to the network makes none.
QNetworkAccessManager *managerOf(QObject *owner, QNetworkAccessManager *&manager);
// The address goes over HTTPS to the scheme, host and port of the configured base address.
bool isHttpsTo(const QUrl &address, const QString &base);
// The address without its query, fragment and user information: fit for a log line.
QString loggable(const QUrl &address);
// The reply's error text with its address cut down as above.
QString errorText(QNetworkReply *reply);
} // namespace CloudNetwork
