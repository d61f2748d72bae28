#pragma once

#include "classroom/framereader.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

// One framed TCP connection between two classroom peers. A frame is the block's length N and the
// magic as two big-endian 32-bit values, then the N bytes of the compressed block.
class PeerNetworkClient : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 FrameMagic = 0xE5E82DBE;
    static constexpr int FrameHeaderSize = 8;
    // Largest block, and largest text it may inflate to, on an identified connection.
    static constexpr int MaximumPayload = 256 * 1024 * 1024;
    // The same before the peer has introduced itself: enough for a join or a team hello.
    static constexpr int UnidentifiedPayload = 64 * 1024;
    // An accepted connection that sends nothing for this long is dropped.
    static constexpr int FirstDataTimeoutMs = 3000;

    explicit PeerNetworkClient(QObject *parent = nullptr);

    // The whole frame of one block.
    static QByteArray frame(const QByteArray &block);
    // An IPv4 peer of a server that listens on every address shows as ::ffff:a.b.c.d; this is a.b.c.d.
    static QHostAddress plainAddress(const QHostAddress &address);

    QTcpSocket *connectToHost(const QHostAddress &address, quint16 port);
    void setSocket(QTcpSocket *socket);
    void closeSocket();
    void startFirstDataTimer();
    bool isFirstDataTimerRunning() const { return m_firstDataTimer != -1; }

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QHostAddress address() const { return m_address; }
    void setAddress(const QHostAddress &address) { m_address = address; }
    QTcpSocket *socket() const { return m_socket.data(); }
    // The peer id, or for a connection not identified yet its own remote address and port, so
    // that several peers behind one address stay apart.
    QString key() const { return m_id.isEmpty() ? m_socketKey : m_id; }
    int maximumPayload() const { return m_id.isEmpty() ? UnidentifiedPayload : MaximumPayload; }
    QString debugText() const;

public slots:
    void readTcp();
    void writeTcp(const QByteArray &data);
    void dropConnection();
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketStateChanged(QAbstractSocket::SocketState state);

signals:
    void datagramReady(QByteArray datagram, QHostAddress sender, QTcpSocket *socket = nullptr);
    void peerSocketError(QString id);
    void socketDisconnected(QString id);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // False when the block claims more text than the connection may carry.
    bool deliver(const QByteArray &block);
    void stopFirstDataTimer();

    QString m_id;
    QHostAddress m_address;
    QPointer<QTcpSocket> m_socket;
    QString m_socketKey;
    FrameReader m_reader;
    bool m_dropped = false;
    int m_firstDataTimer = -1;
};
