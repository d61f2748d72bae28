#include "localhttpserver.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

// Connections still open (held or stalled answers) go before the bookkeeping they touch.
LocalHttpServer::~LocalHttpServer()
{
    qDeleteAll(m_server.findChildren<QTcpSocket *>());
}

bool LocalHttpServer::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LocalHttpServer::setResponse(const QString &path, const Response &response)
{
    m_responses.insert(path, response);
}

void LocalHttpServer::setBody(const QString &path, const QByteArray &body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    setResponse(path, response);
}

void LocalHttpServer::setRedirect(const QString &path, const QByteArray &location, int status)
{
    Response response;
    response.status = status;
    response.body = "moved";
    response.headers.insert("Location", location);
    setResponse(path, response);
}

void LocalHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
    }
}

void LocalHttpServer::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> request = buffer.left(end).split('\n').first().trimmed().split(' ');
    buffer.clear();
    const QString path = request.size() > 1 ? QString::fromLatin1(request.at(1)) : QString();
    const QString route = QUrl(path).path();
    m_requests[route] += 1;
    m_order.append(route);
    Response response;
    if (m_responses.contains(route)) {
        response = m_responses.value(route);
    } else {
        response.status = 404;
        response.body = "not found";
    }
    if (response.hold)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    if (response.chunkSize > 0)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (auto it = response.headers.cbegin(); it != response.headers.cend(); ++it)
        head += it.key() + ": " + it.value() + "\r\n";
    head += "\r\n";
    socket->write(head);
    if (response.chunkSize > 0) {
        for (int at = 0; at < response.body.size(); at += response.chunkSize) {
            const QByteArray piece = response.body.mid(at, response.chunkSize);
            socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        }
        socket->write("0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    if (response.cutAfter >= 0) {
        socket->write(response.body.left(int(response.cutAfter)));
        socket->flush();
        if (response.stallAfterCut)
            return;
        socket->disconnectFromHost();
        return;
    }
    socket->write(response.body);
    socket->disconnectFromHost();
}

quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
