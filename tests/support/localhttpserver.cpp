/*
 * Answers HTTP requests on loopback with prepared responses, and can hold, cut, stall or chunk
 * them to imitate a failing server. Each accepted socket collects bytes in its own buffer until a
 * whole request is there; the request is then recorded under its path and answered. Everything
 * runs from socket signals, so the event loop of the server's thread has to turn for anything to
 * happen. Per-socket state is dropped when the socket is destroyed, while the request records stay
 * for the test to read.
 */
#include "localhttpserver.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>

namespace {
QByteArray testData(const char *name)
{
    QFile file(QStringLiteral(LUMORA_SUPPORT_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void LoopbackTcpServer::incomingConnection(qintptr descriptor)
{
    if (!encrypted) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(QSslCertificate(testData("loopback-cert.pem")));
    socket->setPrivateKey(QSslKey(testData("loopback-key.pem"), QSsl::Rsa));
    // The client is not asked for a certificate; only the server proves who it is.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    addPendingConnection(socket);
    socket->startServerEncryption();
}

LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

// The connections go before the records their handlers write to.
LocalHttpServer::~LocalHttpServer()
{
    // The sockets are children of m_server, which is declared first and so destroyed last. Left to
    // it, their destroyed signal would reach containers that are already gone, so they are
    // disconnected and deleted here.
    m_server.close();
    const QList<QTcpSocket *> open = m_open;
    for (QTcpSocket *socket : open) {
        socket->disconnect(this);
        disconnect(socket, nullptr, this, nullptr);
        delete socket;
    }
}

bool LocalHttpServer::start()
{
    // Port 0 lets the system pick a free port, so url() and port() are useful only after this.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

bool LocalHttpServer::startEncrypted()
{
    m_server.encrypted = true;
    return start();
}

void LocalHttpServer::trustTestCertificate()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(QSslCertificate(testData("loopback-cert.pem")));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_server.encrypted ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port())
        .arg(path);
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

QByteArray LocalHttpServer::lastHeader(const QString &path, const QByteArray &name) const
{
    // Header names are stored in lower case, so the lookup ignores case.
    return m_lastHeaders.value(path).value(name.toLower());
}

void LocalHttpServer::dropConnections()
{
    // abort() leads to deleteLater(), so a socket leaves m_open only when the event loop next
    // runs.
    const QList<QTcpSocket *> open = m_open;
    for (QTcpSocket *socket : open)
        socket->abort();
}

void LocalHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_open.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // By now the socket is only a key to erase; nothing may be called on it.
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_pending.remove(socket);
            m_stalled.remove(socket);
            m_open.removeAll(socket);
        });
    }
}

// A request may arrive in several parts, so this returns and waits until head and body are
// complete. With the blank line found at 100 and a Content-Length of 20, it needs 100 + 4 + 20 =
// 124 bytes.
void LocalHttpServer::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    QMap<QByteArray, QByteArray> headers;
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    const int length = headers.value("content-length").toInt();
    if (buffer.size() < end + 4 + length)
        return;
    const QList<QByteArray> request = lines.first().trimmed().split(' ');
    const QByteArray body = buffer.mid(end + 4, length);
    buffer.clear();
    // For "GET /a?b=1 HTTP/1.1" the target is "/a?b=1" and the route "/a", so responses and
    // records are keyed without the query.
    const QString target = request.size() > 1 ? QString::fromLatin1(request.at(1)) : QString();
    const QString route = QUrl(target).path();
    // Recorded before answering, so requests that are held or get a 404 count too.
    m_requests[route] += 1;
    m_order.append(route);
    m_lastMethod.insert(route, request.value(0));
    m_lastTarget.insert(route, QUrl(target));
    m_lastHeaders.insert(route, headers);
    m_lastBody.insert(route, body);
    answer(socket, route, QUrl(target));
}

void LocalHttpServer::setHandler(const QString &path, const Handler &handler)
{
    m_handlers.insert(path, handler);
}

// A handler wins over a fixed response, and a path with neither gets a 404. Chunked sending is
// tested first, then the stall, then the cut, so a chunked response ignores both of the others.
void LocalHttpServer::answer(QTcpSocket *socket, const QString &route, const QUrl &target)
{
    Response response;
    if (m_handlers.contains(route)) {
        response = m_handlers.value(route)(target);
    } else if (m_responses.contains(route)) {
        response = m_responses.value(route);
    } else {
        response.status = 404;
        response.body = "not found";
    }
    if (response.hold)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    // The length announced is that of the full body even when it will be cut or stalled, which
    // lets the client notice that bytes are missing.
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
            // Chunk sizes are hexadecimal: 25 bytes in chunks of 10 go out as a, a and 5, and a
            // zero chunk ends the body.
            socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        }
        socket->write("0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    if (response.stallAfter >= 0) {
        socket->write(response.body.left(int(response.stallAfter)));
        socket->flush();
        // The unsent rest is kept for resumeStalled(). The stall after a cut below keeps nothing,
        // so it cannot be resumed.
        m_stalled.insert(socket, response.body.mid(int(response.stallAfter)));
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

void LocalHttpServer::resumeStalled(int pieceSize)
{
    // The keys are copied because sendPiece() may erase entries during the loop.
    const QList<QTcpSocket *> stalled = m_stalled.keys();
    for (QTcpSocket *socket : stalled) {
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, pieceSize] {
            if (socket->bytesToWrite() == 0)
                sendPiece(socket, pieceSize);
        });
        sendPiece(socket, pieceSize);
    }
}

// Six bytes left with a piece size of 4 go out as 4 and 2; the call after that finds the rest
// empty and closes the connection.
void LocalHttpServer::sendPiece(QTcpSocket *socket, int pieceSize)
{
    auto rest = m_stalled.find(socket);
    if (rest == m_stalled.end())
        return;
    if (rest->isEmpty()) {
        m_stalled.erase(rest);
        socket->disconnectFromHost();
        return;
    }
    // At least one byte goes out, since an empty write would bring no bytesWritten signal and the
    // transfer would hang.
    socket->write(rest->left(qMax(1, pieceSize)));
    rest->remove(0, qMax(1, pieceSize));
}

quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() returns 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
