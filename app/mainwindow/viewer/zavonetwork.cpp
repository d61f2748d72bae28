#include "app/mainwindow/viewer/zavonetwork.h"

#include "app/mainwindow/viewer/zavomessageparser.h"
#include "app/settings/settings.h"

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

ZavoNetwork::ZavoNetwork(QObject *parent) : QObject(parent) {}

ZavoNetwork::~ZavoNetwork()
{
    if (m_tcpServer && m_tcpServer->isListening()) {
        qDebug() << "ZavoNetwork: closing tcp server...";
        m_tcpServer->close();
    }
    delete m_tcpServer;
    if (m_webSocketServer && m_webSocketServer->isListening()) {
        qDebug() << "ZavoNetwork: closing web socket server...";
        m_webSocketServer->close();
    }
    delete m_webSocketServer;
    delete m_parser;
}

void ZavoNetwork::start()
{
    startTcpServer();
    startWebSocketServer();
    if (!m_parser)
        m_parser = new ZavoMessageParser(this);
}

quint16 ZavoNetwork::tcpPort() const
{
    return m_tcpServer && m_tcpServer->isListening() ? m_tcpServer->serverPort() : 0;
}

quint16 ZavoNetwork::webSocketPort() const
{
    return m_webSocketServer && m_webSocketServer->isListening() ? m_webSocketServer->serverPort() : 0;
}

void ZavoNetwork::startTcpServer()
{
    if (m_tcpServer)
        return;
    m_tcpServer = new QTcpServer(this);
    m_tcpServer->setMaxPendingConnections(2);
    connect(m_tcpServer, &QTcpServer::newConnection, this, &ZavoNetwork::tcpNewConnection,
            Qt::QueuedConnection);
    connect(m_tcpServer, &QTcpServer::acceptError, this, &ZavoNetwork::serverError, Qt::QueuedConnection);
    if (!m_tcpServer->listen(QHostAddress::Any, Settings::instance()->zavoViewerTcpPort()))
        qDebug() << "ZavoNetwork: tcp server error unable to listen:" << m_tcpServer->errorString();
    else
        qDebug() << "ZavoNetwork: tcp server listen on:" << m_tcpServer->serverAddress()
                 << m_tcpServer->serverPort();
}

void ZavoNetwork::startWebSocketServer()
{
    if (m_webSocketServer)
        return;
    m_webSocketServer = new QWebSocketServer(QStringLiteral("sorvel"), QWebSocketServer::NonSecureMode, this);
    m_webSocketServer->setMaxPendingConnections(2);
    connect(m_webSocketServer, &QWebSocketServer::newConnection, this, &ZavoNetwork::webSocketNewConnection,
            Qt::QueuedConnection);
    connect(m_webSocketServer, &QWebSocketServer::acceptError, this, &ZavoNetwork::serverError,
            Qt::QueuedConnection);
    if (!m_webSocketServer->listen(QHostAddress::Any, Settings::instance()->zavoViewerWSPort()))
        qDebug() << "ZavoNetwork: web socket error unable to listen:" << m_webSocketServer->errorString();
    else
        qDebug() << "ZavoNetwork: web socket server listen on:" << m_webSocketServer->serverAddress()
                 << m_webSocketServer->serverPort();
}

bool ZavoNetwork::isAllowedPeer(const QHostAddress &peer, const QStringList &allowed)
{
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    const QHostAddress address = isV4 ? QHostAddress(v4) : peer;
    if (allowed.isEmpty())
        return address.isLoopback();
    for (const QString &entry : allowed) {
        const QString text = entry.trimmed();
        if (text.contains(QLatin1Char('/'))) {
            const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(text);
            if (!subnet.first.isNull() && address.isInSubnet(subnet))
                return true;
        } else if (!text.isEmpty() &&
                   QHostAddress(text).isEqual(address, QHostAddress::ConvertV4MappedToIPv4)) {
            return true;
        }
    }
    return false;
}

// A controller not allowed is closed at once; an allowed one is kept, the oldest going when
// there are too many.
bool ZavoNetwork::admit(QObject *connection, const QHostAddress &peer)
{
    if (!isAllowedPeer(peer, Settings::instance()->zavoViewerAllowedHosts())) {
        qDebug() << "ZavoNetwork: refused a controller not on the allowed list:" << peer.toString();
        return false;
    }
    m_connections.removeAll(QPointer<QObject>());
    m_connections.append(connection);
    while (m_connections.size() > MaxConnections) {
        QObject *oldest = m_connections.takeFirst();
        qDebug() << "ZavoNetwork: too many connections, closing the oldest";
        if (auto *tcp = qobject_cast<QTcpSocket *>(oldest))
            tcp->abort();
        else if (auto *ws = qobject_cast<QWebSocket *>(oldest))
            ws->abort();
        if (oldest)
            oldest->deleteLater();
    }
    return true;
}

void ZavoNetwork::release(QObject *connection)
{
    m_connections.removeAll(connection);
    connection->deleteLater();
}

void ZavoNetwork::tcpNewConnection()
{
    while (m_tcpServer->hasPendingConnections()) {
        qDebug() << "ZavoNetwork: tcp server new connection";
        QTcpSocket *socket = m_tcpServer->nextPendingConnection();
        if (!socket) {
            qDebug() << "ZavoViewer: server error, got null ptr to socket";
            continue;
        }
        if (!admit(socket, socket->peerAddress())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The socket's buffer holds no more than one request over the limit.
        socket->setReadBufferSize(MaxRequestBytes + 1);
        QPointer<QTcpSocket> guard(socket);
        connect(socket, &QTcpSocket::stateChanged, this, &ZavoNetwork::socketState, Qt::QueuedConnection);
        connect(socket, &QTcpSocket::errorOccurred, this, &ZavoNetwork::socketError, Qt::QueuedConnection);
        connect(
            socket, &QTcpSocket::readyRead, this,
            [this, guard]() {
                if (!guard) {
                    qDebug() << "ZavoViewer: read error, sender tcp socket ptr is null.";
                    return;
                }
                readTcp(guard);
            },
            Qt::QueuedConnection);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() { release(socket); });
    }
}

void ZavoNetwork::webSocketNewConnection()
{
    while (m_webSocketServer->hasPendingConnections()) {
        qDebug() << "ZavoNetwork: web socket server new connection";
        QWebSocket *socket = m_webSocketServer->nextPendingConnection();
        if (!socket) {
            qDebug() << "ZavoNetwork: web socket server error, null ptr to socket";
            continue;
        }
        if (!admit(socket, socket->peerAddress())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Qt closes a connection whose frame or message passes these.
        socket->setMaxAllowedIncomingFrameSize(MaxRequestBytes);
        socket->setMaxAllowedIncomingMessageSize(MaxRequestBytes);
        QPointer<QWebSocket> guard(socket);
        connect(socket, &QWebSocket::stateChanged, this, &ZavoNetwork::socketState, Qt::QueuedConnection);
        connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                &ZavoNetwork::socketError, Qt::QueuedConnection);
        connect(
            socket, &QWebSocket::textMessageReceived, this,
            [this, guard](const QString &message) {
                if (!guard) {
                    qDebug() << "ZavoViewer: read error, sender web socket ptr is null.";
                    return;
                }
                readWebSocketText(guard, message);
            },
            Qt::QueuedConnection);
        connect(socket, &QWebSocket::binaryMessageReceived, this, &ZavoNetwork::readWebSocketBin,
                Qt::QueuedConnection);
        connect(socket, &QWebSocket::disconnected, this, [this, socket]() { release(socket); });
    }
}

void ZavoNetwork::serverError(QAbstractSocket::SocketError socketError)
{
    if (sender() == m_tcpServer)
        qDebug() << "ZavoNetwork: tcp server error accepting new connection:" << socketError
                 << m_tcpServer->errorString();
    else
        qDebug() << "ZavoNetwork: web socket server error accepting new connection:" << socketError
                 << (m_webSocketServer ? m_webSocketServer->errorString() : QString());
}

void ZavoNetwork::socketState(QAbstractSocket::SocketState state)
{
    qDebug() << "\tSocket:" << sender() << "state changed:" << state;
}

void ZavoNetwork::socketError(QAbstractSocket::SocketError socketError)
{
    qDebug() << "\tError Socket:" << sender() << "state changed:" << socketError;
}

void ZavoNetwork::readTcp(QTcpSocket *socket)
{
    if (socket->bytesAvailable() > MaxRequestBytes) {
        qDebug() << "ZavoNetwork: request over" << MaxRequestBytes << "bytes, connection closed";
        socket->abort();
        return;
    }
    const QByteArray request = socket->readAll();
    // A queued read may find what an earlier one already took.
    if (request.isEmpty())
        return;
    m_parser->parse(request);
    sendTcpSocketReply(socket);
}

void ZavoNetwork::sendTcpSocketReply(QTcpSocket *socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState) {
        qDebug() << "Error, unable to send reply, socket not connected.";
        return;
    }
    socket->write(m_parser->reply());
}

void ZavoNetwork::readWebSocketText(QWebSocket *socket, const QString &message)
{
    m_parser->parse(message.toUtf8());
    sendWebSocketReply(socket);
}

void ZavoNetwork::readWebSocketBin(const QByteArray &message)
{
    qDebug() << "ZavoNetwork: web socket binary data:" << message.left(256);
}

void ZavoNetwork::sendWebSocketReply(QWebSocket *socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState) {
        qDebug() << "Error, unable to send reply, socket not connected.";
        return;
    }
    socket->sendTextMessage(QString::fromUtf8(m_parser->reply()));
}
