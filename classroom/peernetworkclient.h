#pragma once

#include "classroom/framereader.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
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
    // Largest block, and largest text it may inflate to, on an identified connection: the whole
    // board of the largest documents the program opens (about 190 MB of pictures, a third more
    // as base64 text) fits.
    static constexpr int MaximumPayload = 256 * 1024 * 1024;
    // The same before the peer has introduced itself: enough for a join or a team hello.
    static constexpr int UnidentifiedPayload = 64 * 1024;
    // An accepted connection that sends nothing for this long is dropped.
    static constexpr int FirstDataTimeoutMs = 3000;
    // A frame once begun must be complete within this time plus a second for every
    // MinimumBytesPerSecond of its length (a whole board on a crowded wireless network still
    // makes it); a trickled or half-sent frame does not hold the connection open.
    static constexpr int FrameTimeoutMs = 5000;
    static constexpr int MinimumBytesPerSecond = 64 * 1024;
    static int frameTimeoutMs(int frameSize);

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
    bool isFrameTimerRunning() const { return m_frameTimer != -1; }
    // The connection brought its one introduction (a join, a team hello) and waits to be
    // identified; it may say nothing more until then.
    bool isIntroduced() const { return m_introduced; }
    void setIntroduced() { m_introduced = true; }
    // Since when the connection is open here, for choosing which waiting connection goes first.
    qint64 ageMs() const { return m_opened.elapsed(); }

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
    // Starts, keeps or stops the deadline of a frame that is only partly here.
    void watchPartialFrame();
    void stopFrameTimer();

    QString m_id;
    QHostAddress m_address;
    QPointer<QTcpSocket> m_socket;
    QString m_socketKey;
    FrameReader m_reader;
    bool m_dropped = false;
    bool m_introduced = false;
    int m_firstDataTimer = -1;
    int m_frameTimer = -1;
    QElapsedTimer m_frameClock;
    QElapsedTimer m_opened;
};
