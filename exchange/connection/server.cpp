/*
 * Listens on the port from the settings and screens each waiting connection before a client is
 * made for it. A connection must pass the policy, then the limit per address, then the limit on
 * all clients, and only then goes to createClient. Both limits are measured on m_clients, the list
 * from which removeClient and the destructor take clients to delete them.
 */
#include "exchange/connection/server.h"

#include "app/messages/notification.h"
#include "app/settings/settings.h"
#include "exchange/connection/client.h"
#include "exchange/connection/peerpolicy.h"

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>

Server::Server(QObject *parent) : QObject(parent), m_tcpServer(new QTcpServer(this))
{
    connect(m_tcpServer, &QTcpServer::newConnection, this, &Server::newConnection, Qt::QueuedConnection);
    connect(m_tcpServer, &QTcpServer::acceptError, this, &Server::serverError, Qt::QueuedConnection);
    const quint16 port = Settings::instance()->fileServerPort();
    // A failed listen is only logged and the object lives on; isListening() tells the difference.
    if (!m_tcpServer->listen(QHostAddress::Any, port))
        qDebug() << "FileExchange error: unable to listen:" << m_tcpServer->errorString();
    else
        qDebug() << "FileExchange: local file server listen on:" << m_tcpServer->serverAddress() << port;
    connect(this, &Server::errorNotification, Notification::instance(), &Notification::errorNotification,
            Qt::QueuedConnection);
}

Server::~Server()
{
    // Accepted sockets start as children of m_tcpServer, so the clients go first, before the
    // server is deleted.
    while (!m_clients.isEmpty())
        delete m_clients.takeLast();
    if (m_tcpServer->isListening()) {
        qDebug() << "FileExchange: closing file server.";
        m_tcpServer->close();
    }
    delete m_tcpServer;
}

bool Server::isListening() const
{
    return m_tcpServer->isListening();
}

quint16 Server::port() const
{
    return m_tcpServer->serverPort();
}

void Server::newConnection()
{
    // The slot is queued, so several connections may be waiting by the time it runs; the loop
    // takes them all.
    while (m_tcpServer->hasPendingConnections()) {
        qDebug() << "Server: new Connection";
        QTcpSocket *socket = m_tcpServer->nextPendingConnection();
        if (!socket) {
            qDebug() << "Server: error got null ptr to socket";
            continue;
        }
        // With no policy set, only the two limits below apply.
        if (m_policy && !m_policy->admits(socket->peerAddress())) {
            qDebug() << "Server: refusing a connection from" << socket->peerAddress()
                     << "that is no peer of this class";
            socket->abort();
            // A refused socket has no client to own it and would otherwise stay with m_tcpServer
            // until that is deleted.
            delete socket;
            continue;
        }
        if (clientsFrom(socket->peerAddress()) >= MaximumClientsPerAddress) {
            qDebug() << "Server: refusing a connection from" << socket->peerAddress() << "that has"
                     << MaximumClientsPerAddress << "open";
            socket->abort();
            delete socket;
            continue;
        }
        if (m_clients.size() >= MaximumClients) {
            qDebug() << "Server: refusing a connection from" << socket->peerAddress() << "with"
                     << m_clients.size() << "connections open";
            socket->abort();
            delete socket;
            continue;
        }
        createClient(socket);
    }
}

int Server::clientsFrom(const QHostAddress &address) const
{
    int count = 0;
    for (const Client *client : m_clients) {
        const QAbstractSocket *socket = client->socket();
        // An IPv4 peer can show up in IPv6-mapped form; both forms count as one address. A client
        // whose socket is gone is skipped here but still counts towards MaximumClients.
        if (socket && socket->peerAddress().isEqual(address, QHostAddress::ConvertV4MappedToIPv4))
            ++count;
    }
    return count;
}

void Server::removeClient(Client *client)
{
    // Only a client still on the list is deleted, so a second request for the same one ends here
    // without touching the pointer.
    if (!m_clients.removeOne(client)) {
        qDebug() << "Server: error unable to find client on clients list.";
        return;
    }
    delete client;
}

void Server::serverError(QAbstractSocket::SocketError error)
{
    qDebug() << "--- serverError" << error;
}
