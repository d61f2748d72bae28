#pragma once

#include <QAbstractSocket>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;
class ZavoAdmission;
class ZavoMessageParser;

// The viewer remote control's listeners: a TCP server and a WebSocket server, each read (or text
// message) one JSON request answered by one reply on the same connection.
class ZavoNetwork : public QObject
{
    Q_OBJECT

public:
    // The largest request read: a request is a few short members.
    static constexpr int MaxRequestBytes = 64 * 1024;
    // Connections kept open at once; a newer controller makes the oldest go, so silent
    // connections cannot lock the controller out.
    static constexpr int MaxConnections = 16;

    explicit ZavoNetwork(QObject *parent = nullptr);
    ~ZavoNetwork() override;

    void start();
    // The ports listened on, 0 when that server does not listen.
    quint16 tcpPort() const;
    quint16 webSocketPort() const;
    int connectionCount() const { return m_connections.size(); }

    ZavoAdmission *admission() const { return m_admission; }

    // With an empty list only loopback controllers are served without asking; otherwise only the
    // addresses and subnets ("192.168.1.0/24") on the list.
    static bool isAllowedPeer(const QHostAddress &peer, const QStringList &allowed);

private slots:
    void tcpNewConnection();
    void webSocketNewConnection();
    void serverError(QAbstractSocket::SocketError socketError);
    void socketState(QAbstractSocket::SocketState state);
    void socketError(QAbstractSocket::SocketError socketError);

private:
    void startTcpServer();
    void startWebSocketServer();
    bool admit(QObject *connection, const QHostAddress &peer);
    void release(QObject *connection);
    void onAdmitted(QObject *connection);
    void onRefused(QObject *connection);
    void readTcp(QTcpSocket *socket);
    void readWebSocketText(QWebSocket *socket, const QString &message);
    void readWebSocketBin(const QByteArray &message);
    void sendTcpSocketReply(QTcpSocket *socket);
    void sendWebSocketReply(QWebSocket *socket);

    QTcpServer *m_tcpServer = nullptr;
    QWebSocketServer *m_webSocketServer = nullptr;
    ZavoMessageParser *m_parser = nullptr;
    QList<QPointer<QObject>> m_connections;
    ZavoAdmission *m_admission = nullptr;
    // The last WebSocket request of each controller that waits for the teacher.
    QHash<QObject *, QString> m_held;
};
