#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A small HTTP/1.1 server on loopback for one test: each path answers with the status, headers
// and body given for it; a body may be cut off after some bytes (the connection then closes, as
// a server that died mid-transfer) or sent in small pieces.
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
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const;
    void setResponse(const QString &path, const Response &response);
    void setBody(const QString &path, const QByteArray &body, int status = 200);
    // A 302 answer whose Location is the text given, as it stands (relative or absolute).
    void setRedirect(const QString &path, const QByteArray &location, int status = 302);
    int requests(const QString &path) const { return m_requests.value(path); }
    QStringList requestedPaths() const { return m_order; }

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QHash<QString, int> m_requests;
    QStringList m_order;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// A port on loopback where nothing listens: a connection to it is refused.
quint16 closedLoopbackPort();
