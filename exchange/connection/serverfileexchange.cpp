/*
 * Turns each accepted socket into a ClientFileExchange that gets the server's policy, joins
 * m_clients and reports its end to removeClient.
 */
#include "exchange/connection/serverfileexchange.h"

#include "exchange/connection/clientfileexchange.h"

#include <QHostAddress>
#include <QTcpSocket>

void ServerFileExchange::createClient(QTcpSocket *socket)
{
    auto *client = new ClientFileExchange(this, socket, QString());
    client->setObjectName(
        QStringLiteral("newConnection %1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort()));
    client->setPolicy(m_policy);
    m_clients.append(client);
    // Queued, so removeClient runs from the event loop, after the client's emitting code has
    // returned.
    connect(client, &Client::doDestroy, this, &Server::removeClient, Qt::QueuedConnection);
}
