#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// The listening side: plain TCP, or TLS with the test certificate of the data folder.
class LoopbackTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    bool encrypted = false;

protected:
    void incomingConnection(qintptr descriptor) override;
};

// A small HTTP/1.1 server on loopback for one test: each path answers with the status, headers
// and body given for it; a body may be cut off after some bytes (the connection then closes, as
// a server that died mid-transfer) or sent in small pieces. Started encrypted it speaks HTTPS
// with a self-signed certificate that trustTestCertificate makes the test's clients accept.
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QMap<QByteArray, QByteArray> headers;
        // Bytes of the body sent before the connection is closed; -1 sends it all.
        qint64 cutAfter = -1;
        // Bytes of the body sent before the server falls silent with the connection open; -1
        // sends it all.
        qint64 stallAfter = -1;
        // Never answered: a server that takes the request and then says nothing.
        bool hold = false;
        // Sent with chunked transfer coding, without a length, in pieces of this many bytes.
        int chunkSize = 0;
        // After the cut, the connection stays open and silent: a transfer that stalls.
        bool stallAfterCut = false;
    };

    explicit LocalHttpServer(QObject *parent = nullptr);
    ~LocalHttpServer() override;

    bool start();
    // HTTPS on loopback with the test certificate.
    bool startEncrypted();
    // Adds the test certificate to the default TLS configuration, so that clients made after it
    // accept the encrypted server.
    static void trustTestCertificate();
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const;
    void setResponse(const QString &path, const Response &response);
    void setBody(const QString &path, const QByteArray &body, int status = 200);
    // The answer for the path chosen from each request's target (path and query), ahead of a
    // fixed response: for services that page or key their answers by the query.
    using Handler = std::function<Response(const QUrl &target)>;
    void setHandler(const QString &path, const Handler &handler);
    // A 302 answer whose Location is the text given, as it stands (relative or absolute).
    void setRedirect(const QString &path, const QByteArray &location, int status = 302);
    int requests(const QString &path) const { return m_requests.value(path); }
    QStringList requestedPaths() const { return m_order; }
    // The last request to the path: its method, target (path and query), headers and body.
    QByteArray lastMethod(const QString &path) const { return m_lastMethod.value(path); }
    QUrl lastTarget(const QString &path) const { return m_lastTarget.value(path); }
    QByteArray lastHeader(const QString &path, const QByteArray &name) const;
    QByteArray lastBody(const QString &path) const { return m_lastBody.value(path); }
    // Closes every open connection at once, as a server that was killed.
    void dropConnections();
    // Every transfer stalled so far goes on: the rest of its body trickles in pieces of the
    // given size, each sent once the one before has left, and the connection then closes.
    void resumeStalled(int pieceSize);
    // Requests answered so far whose transfer stalls.
    int stalledTransfers() const { return m_stalled.size(); }

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &route, const QUrl &target = QUrl());
    void sendPiece(QTcpSocket *socket, int pieceSize);

    LoopbackTcpServer m_server;
    QHash<QString, Response> m_responses;
    QHash<QString, Handler> m_handlers;
    QHash<QString, int> m_requests;
    QStringList m_order;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QHash<QString, QByteArray> m_lastMethod;
    QHash<QString, QUrl> m_lastTarget;
    QHash<QString, QMap<QByteArray, QByteArray>> m_lastHeaders;
    QHash<QString, QByteArray> m_lastBody;
    QList<QTcpSocket *> m_open;
    QHash<QTcpSocket *, QByteArray> m_stalled;
};

// A port on loopback where nothing listens: a connection to it is refused.
quint16 closedLoopbackPort();
