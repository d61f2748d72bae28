/*
 * Serves canned HTTP answers over loopback. Tests fill a table from path to answer, and each
 * request is gathered per socket until its header block is complete, logged by path, then looked
 * up in that table. The system picks the port, so addresses are only right once listening has
 * begun.
 */
#include "updateserver.h"

#include <QHostAddress>
#include <QTcpSocket>

bool UpdateServer::start()
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return listen(QHostAddress::LocalHost, 0);
}

QString UpdateServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void UpdateServer::answer(const QString &path, const Answer &answer)
{
    m_answers.insert(path, answer);
}

void UpdateServer::answer(const QString &path, const QByteArray &body)
{
    Answer plain;
    plain.body = body;
    answer(path, plain);
}

void UpdateServer::redirect(const QString &path, const QString &location, int status)
{
    Answer moved;
    moved.status = status;
    moved.headers.append({QByteArrayLiteral("Location"), location.toUtf8()});
    answer(path, moved);
}

void UpdateServer::readRequest(QTcpSocket *socket)
{
    // A request can arrive in pieces, so bytes collect here until the blank line is seen. The
    // reference dies with the removal below, which is why the request line is split out first.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    m_buffers.remove(socket);
    const QString path = QString::fromUtf8(requestLine.value(1));
    m_requests.append(path);
    const auto found = m_answers.constFind(path);
    Answer reply;
    if (found == m_answers.constEnd()) {
        reply.status = 404;
        reply.body = "not here";
    } else {
        reply = *found;
    }
    if (reply.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Answer\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &header : qAsConst(reply.headers))
        head += header.first + ": " + header.second + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // With a ten-byte body and sendOnly at 4, the length header says 10 but four bytes go out;
    // disconnectFromHost closes once they are written.
    socket->write(reply.sendOnly < 0 ? reply.body : reply.body.left(int(reply.sendOnly)));
    socket->disconnectFromHost();
}
