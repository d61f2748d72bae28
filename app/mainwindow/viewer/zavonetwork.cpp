/*
 * Accepts controllers over TCP and WebSocket, passes their requests to one message parser and
 * writes the answer back on the socket they came from. A new socket first goes through admit(),
 * which may refuse it, let it in or leave it waiting for consent; the admission object later
 * reports the decision to onAdmitted() or onRefused(). Requests of a waiting controller stay in
 * the socket buffer (TCP) or in m_held (WebSocket) until then. Both transports share the parser
 * and its reply state, so each parse() is followed directly by sending its reply. release() takes
 * a closed socket out of all the bookkeeping.
 */
#include "app/mainwindow/viewer/zavonetwork.h"

#include "app/mainwindow/viewer/zavoadmission.h"
#include "app/mainwindow/viewer/zavomessageparser.h"
#include "app/settings/settings.h"

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

ZavoNetwork::ZavoNetwork(QObject *parent) : QObject(parent), m_admission(new ZavoAdmission(this))
{
    connect(m_admission, &ZavoAdmission::admitted, this, &ZavoNetwork::onAdmitted);
    connect(m_admission, &ZavoAdmission::refused, this, &ZavoNetwork::onRefused);
}

ZavoNetwork::~ZavoNetwork()
{
    // Sockets handed out by a server are its children and are deleted with it. Deleting the
    // servers here, not in the QObject destructor, means that release(), if their disconnected
    // signals run it, still finds the members it uses.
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
    // Can be called again: servers and parser that exist are kept. Requests are delivered by the
    // event loop, so none reaches the parser before it is made.
    startTcpServer();
    startWebSocketServer();
    if (!m_parser)
        m_parser = new ZavoMessageParser(this);
}

quint16 ZavoNetwork::tcpPort() const
{
    // Asks the server, not the settings: with a configured port of 0 the system picks one, and
    // this gives the real number.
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
    // Limits the connections that wait to be taken by nextPendingConnection(), not those that are
    // open; MaxConnections bounds the latter.
    m_tcpServer->setMaxPendingConnections(2);
    // Queued, so sockets are set up from the event loop and not from within the server's accept
    // code.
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
    // Any web page the teacher visits may open a WebSocket to this computer: a browser names
    // the page's origin, and only the origins of the settings are served.
    connect(m_webSocketServer, &QWebSocketServer::originAuthenticationRequired, this,
            [](QWebSocketCorsAuthenticator *authenticator) {
                // The verdict must be set before the signal returns, which is why this connection
                // is direct, unlike the queued ones around it. The allowed origins are read at
                // each handshake.
                const bool allowed = ZavoAdmission::isAllowedOrigin(
                    authenticator->origin(), Settings::instance()->zavoViewerAllowedOrigins());
                if (!allowed)
                    qDebug() << "ZavoNetwork: refused a web socket of the web origin:"
                             << authenticator->origin();
                authenticator->setAllowed(allowed);
            });
    // Listens on all interfaces, as the TCP server does; which peers are served is decided per
    // connection in admit().
    if (!m_webSocketServer->listen(QHostAddress::Any, Settings::instance()->zavoViewerWSPort()))
        qDebug() << "ZavoNetwork: web socket error unable to listen:" << m_webSocketServer->errorString();
    else
        qDebug() << "ZavoNetwork: web socket server listen on:" << m_webSocketServer->serverAddress()
                 << m_webSocketServer->serverPort();
}

bool ZavoNetwork::isAllowedPeer(const QHostAddress &peer, const QStringList &allowed)
{
    return ZavoAdmission::isAllowedPeer(peer, allowed);
}

// A controller not allowed is closed at once, one of a new address waits for the teacher; an
// allowed one is kept, the oldest connection going when there are too many.
bool ZavoNetwork::admit(QObject *connection, const QHostAddress &peer)
{
    // On refusal nothing has been recorded yet, and the caller aborts and deletes the socket.
    if (m_admission->admit(connection, peer) == ZavoAdmission::Refused)
        return false;
    // Drops entries whose socket has been destroyed, so that they do not count towards the limit.
    m_connections.removeAll(QPointer<QObject>());
    m_connections.append(connection);
    // Waiting connections count as well. With 16 open, the 17th is appended at the end and the
    // first is taken out, so the newcomer is never the one that goes.
    while (m_connections.size() > MaxConnections) {
        QObject *oldest = m_connections.takeFirst();
        qDebug() << "ZavoNetwork: too many connections, closing the oldest";
        if (!oldest)
            continue;
        // The bookkeeping is cleared before abort(), which can run release() for the same socket
        // through its disconnected signal. Its removals then find nothing, and a second
        // deleteLater() adds nothing.
        m_admission->forget(oldest);
        m_held.remove(oldest);
        if (auto *tcp = qobject_cast<QTcpSocket *>(oldest))
            tcp->abort();
        else if (auto *ws = qobject_cast<QWebSocket *>(oldest))
            ws->abort();
        oldest->deleteLater();
    }
    return true;
}

// The teacher agreed: what the controller sent meanwhile is answered now.
void ZavoNetwork::onAdmitted(QObject *connection)
{
    // readTcp() left the bytes in the socket while the controller waited, and readyRead is not
    // repeated for data already announced, so the read is started here. It needs isWaiting() to be
    // false by now, or the request would be put off again.
    if (auto *tcp = qobject_cast<QTcpSocket *>(connection)) {
        if (tcp->bytesAvailable() > 0)
            readTcp(tcp);
    } else if (auto *ws = qobject_cast<QWebSocket *>(connection)) {
        // take() removes the message as it is answered; a controller that has sent nothing gets no
        // reply.
        if (m_held.contains(connection))
            readWebSocketText(ws, m_held.take(connection));
    }
}

void ZavoNetwork::onRefused(QObject *connection)
{
    // Only the held request is dropped here. Aborting an open socket emits disconnected, and
    // release() then does the remaining clean-up and the deletion.
    m_held.remove(connection);
    if (auto *tcp = qobject_cast<QTcpSocket *>(connection))
        tcp->abort();
    else if (auto *ws = qobject_cast<QWebSocket *>(connection))
        ws->abort();
}

void ZavoNetwork::release(QObject *connection)
{
    m_connections.removeAll(connection);
    // Both the admission and m_held know the socket by its address. An entry left behind could be
    // matched to a later socket allocated at the same place.
    m_admission->forget(connection);
    m_held.remove(connection);
    // Runs inside the socket's own disconnected signal, so the object must outlive this call.
    connection->deleteLater();
}

void ZavoNetwork::tcpNewConnection()
{
    // One queued call may find several connections, and a later one none, so the loop drains what
    // is there.
    while (m_tcpServer->hasPendingConnections()) {
        qDebug() << "ZavoNetwork: tcp server new connection";
        QTcpSocket *socket = m_tcpServer->nextPendingConnection();
        if (!socket) {
            qDebug() << "ZavoViewer: server error, got null ptr to socket";
            continue;
        }
        // Refused sockets are aborted before any signal is connected, so release() does not run
        // for them.
        if (!admit(socket, socket->peerAddress())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The socket's buffer holds no more than one request over the limit.
        socket->setReadBufferSize(MaxRequestBytes + 1);
        // The queued read can run after the socket was deleted; the guard is null then. The
        // disconnected handler is a direct call from the living socket and can use the raw
        // pointer.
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
        // Limits the assembled message as well, since one message can be split over many frames
        // that are each small enough.
        socket->setMaxAllowedIncomingMessageSize(MaxRequestBytes);
        QPointer<QWebSocket> guard(socket);
        connect(socket, &QWebSocket::stateChanged, this, &ZavoNetwork::socketState, Qt::QueuedConnection);
        // The cast selects the signal, because QWebSocket::error is also the name of a getter.
        connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                &ZavoNetwork::socketError, Qt::QueuedConnection);
        // Queued like the TCP read, so the guard is needed here too.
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
        // Binary messages are logged but neither parsed nor answered; requests must come as text.
        connect(socket, &QWebSocket::binaryMessageReceived, this, &ZavoNetwork::readWebSocketBin,
                Qt::QueuedConnection);
        connect(socket, &QWebSocket::disconnected, this, [this, socket]() { release(socket); });
    }
}

void ZavoNetwork::serverError(QAbstractSocket::SocketError socketError)
{
    // Both servers report to this slot, and sender() tells which one it was.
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
    // A controller that waits for the teacher is read once it is let in.
    if (m_admission->isWaiting(socket))
        return;
    // The read buffer is one byte larger than the limit so that an excess shows: 65536 bytes are
    // accepted, while 65537 close the connection. With a buffer of exactly the limit, a longer
    // request would look like one that just fits.
    if (socket->bytesAvailable() > MaxRequestBytes) {
        qDebug() << "ZavoNetwork: request over" << MaxRequestBytes << "bytes, connection closed";
        socket->abort();
        return;
    }
    const QByteArray request = socket->readAll();
    // A queued read may find what an earlier one already took.
    if (request.isEmpty())
        return;
    // The parser holds one action and the controller one result, so no other request may be parsed
    // between these two calls.
    m_parser->parse(request);
    sendTcpSocketReply(socket);
}

void ZavoNetwork::sendTcpSocketReply(QTcpSocket *socket)
{
    // Without a connection reply() is not called; the next parse() deletes the action that is
    // left.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        qDebug() << "Error, unable to send reply, socket not connected.";
        return;
    }
    socket->write(m_parser->reply());
}

void ZavoNetwork::readWebSocketText(QWebSocket *socket, const QString &message)
{
    // Only its last request is kept while the controller waits for the teacher.
    if (m_admission->isWaiting(socket)) {
        m_held.insert(socket, message);
        return;
    }
    // The parser takes UTF-8 bytes, the form in which TCP requests arrive, so the text is
    // converted back.
    m_parser->parse(message.toUtf8());
    sendWebSocketReply(socket);
}

void ZavoNetwork::readWebSocketBin(const QByteArray &message)
{
    // Cut to 256 bytes to keep a large message from filling the log.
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
