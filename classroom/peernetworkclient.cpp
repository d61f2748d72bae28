/*
 * Carries compressed blocks over one TCP socket, either opened here or handed over already
 * connected. Incoming bytes go from readTcp() into the frame reader, and deliver() checks the text
 * size a block declares before datagramReady passes it on, still compressed. Two timers guard the
 * connection, one for the first data and one for a half-received frame; when time runs out, or a
 * frame or block is refused, dropConnection() ends it for good. The payload limit grows once
 * setId() has identified the peer.
 */
#include "classroom/peernetworkclient.h"

#include "app/services/networkutils.h"
#include "classroom/classroomblock.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimerEvent>
#include <QtEndian>

PeerNetworkClient::PeerNetworkClient(QObject *parent) : QObject(parent)
{
    // Frames reach the gate keeper through a queued connection that carries the sender.
    qRegisterMetaType<QHostAddress>("QHostAddress");
    m_opened.start();
}

int PeerNetworkClient::frameTimeoutMs(int frameSize)
{
    // The product is taken in 64 bits, as the largest payload times 1000 passes the int range. A
    // frameSize of 65536 gives 5000 + 1000 = 6000 ms; 256 MiB gives 4101000 ms, a little over 68
    // minutes.
    return FrameTimeoutMs + int(qint64(frameSize) * 1000 / MinimumBytesPerSecond);
}

QByteArray PeerNetworkClient::frame(const QByteArray &block)
{
    QByteArray bytes(FrameHeaderSize, Qt::Uninitialized);
    qToBigEndian<qint32>(qint32(block.size()), bytes.data());
    qToBigEndian<quint32>(FrameMagic, bytes.data() + 4);
    return bytes + block;
}

QHostAddress PeerNetworkClient::plainAddress(const QHostAddress &address)
{
    bool isIpv4 = false;
    // toIPv4Address() also accepts an IPv4-mapped IPv6 address, so a peer gets the same text in
    // either form; a real IPv6 address is returned unchanged.
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4) : address;
}

QTcpSocket *PeerNetworkClient::connectToHost(const QHostAddress &address, quint16 port)
{
    auto *socket = new QTcpSocket(this);
    // Hooked up before connecting, so no state change is missed. The socket is not connected yet,
    // which is why address and key are set here and not by setSocket().
    setSocket(socket);
    m_address = address;
    m_socketKey = QStringLiteral("%1:%2").arg(address.toString()).arg(port);
    qDebug() << "Connecting to" << address.toString();
    socket->connectToHost(address, port, QIODevice::ReadWrite);
    return socket;
}

void PeerNetworkClient::setSocket(QTcpSocket *socket)
{
    m_socket = socket;
    if (!socket)
        return;
    // Queued, so the data is read from the event loop rather than inside the socket's signal; the
    // socket may be gone or closed by then, which readTcp() checks.
    connect(socket, &QTcpSocket::readyRead, this, &PeerNetworkClient::readTcp, Qt::QueuedConnection);
    connect(socket, &QTcpSocket::errorOccurred, this, &PeerNetworkClient::onSocketError);
    connect(socket, &QTcpSocket::stateChanged, this, &PeerNetworkClient::onSocketStateChanged);
    // An accepted socket is already connected and will not signal that state again, so its
    // address, key and keep-alive are set at once.
    if (socket->state() == QAbstractSocket::ConnectedState) {
        m_address = plainAddress(socket->peerAddress());
        m_socketKey = QStringLiteral("%1:%2").arg(m_address.toString()).arg(socket->peerPort());
        NetworkUtils::setKeepAlive(socket);
    }
}

void PeerNetworkClient::closeSocket()
{
    if (!m_socket)
        return;
    // A socket the peer closed first is freed too: one the server accepted is the server's
    // child and would stay until the class ends.
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->waitForBytesWritten(100);
        m_socket->disconnectFromHost();
    }
    m_socket->deleteLater();
}

void PeerNetworkClient::startFirstDataTimer()
{
    stopFirstDataTimer();
    m_firstDataTimer = startTimer(FirstDataTimeoutMs, Qt::CoarseTimer);
}

void PeerNetworkClient::stopFirstDataTimer()
{
    if (m_firstDataTimer == -1)
        return;
    killTimer(m_firstDataTimer);
    m_firstDataTimer = -1;
}

// The clock starts when a frame is first seen incomplete and is not restarted by later bytes, so
// trickling cannot extend the deadline. With a frameSize() of 65536 and 2000 ms gone, the timer is
// set to 6000 - 2000 = 4000 ms.
void PeerNetworkClient::watchPartialFrame()
{
    if (m_dropped || !m_reader.isPartial()) {
        m_frameClock.invalidate();
        stopFrameTimer();
        return;
    }
    if (!m_frameClock.isValid())
        m_frameClock.start();
    // The header may have come since the timer started: the length lengthens the deadline.
    const qint64 left = frameTimeoutMs(m_reader.frameSize()) - m_frameClock.elapsed();
    stopFrameTimer();
    if (left <= 0) {
        qDebug() << "PeerNetworkClient: a frame of" << m_reader.frameSize() << "bytes from" << key()
                 << "is not complete within" << frameTimeoutMs(m_reader.frameSize()) << "ms";
        dropConnection();
        return;
    }
    m_frameTimer = startTimer(int(left), Qt::CoarseTimer);
}

void PeerNetworkClient::stopFrameTimer()
{
    if (m_frameTimer == -1)
        return;
    killTimer(m_frameTimer);
    m_frameTimer = -1;
}

QString PeerNetworkClient::debugText() const
{
    QString text = QStringLiteral("id: %1").arg(m_id);
    if (!m_socket)
        return text + QStringLiteral(", socket null");
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        return text + QStringLiteral(", socket connected to : %1")
                          .arg(plainAddress(m_socket->peerAddress()).toString());
    return text + QStringLiteral(", socket not connected, state: : %1").arg(int(m_socket->state()));
}

void PeerNetworkClient::readTcp()
{
    qDebug() << Q_FUNC_INFO;
    stopFirstDataTimer();
    if (!m_socket) {
        qDebug() << "Received TCP data, but could not read the socket";
        return;
    }
    // Data announced before the socket was closed here is of no use any more.
    if (!m_socket->isOpen())
        return;
    const QByteArray input = m_socket->readAll();
    // Checked after readAll(), so a dropped connection's buffer is still emptied and its bytes
    // thrown away.
    if (m_dropped)
        return;
    if (input.isEmpty()) {
        qDebug() << "GateKeeper: socket data is empty";
        return;
    }
    QList<QByteArray> blocks;
    // The limit is 64 KiB before the peer has an id and 256 MiB after. Blocks returned along with
    // a bad status are still delivered before the connection is dropped.
    const FrameReader::Status status = m_reader.take(input, maximumPayload(), blocks);
    for (const QByteArray &block : qAsConst(blocks)) {
        if (!deliver(block))
            return;
    }
    if (status == FrameReader::Status::BadLength)
        qDebug() << "Error: packet size" << m_reader.refusedLength() << "not within reasonable bounds.";
    if (status != FrameReader::Status::Ok)
        dropConnection();
    watchPartialFrame();
}

bool PeerNetworkClient::deliver(const QByteArray &block)
{
    // Checked before anything inflates it: the length the block claims for its text.
    const qint64 declared = ClassroomBlock::declaredSize(block);
    const int limit = ClassroomBlock::inflateLimit(block.size(), maximumPayload());
    if (declared > limit) {
        qDebug() << "PeerNetworkClient: a block of" << block.size() << "bytes declares" << declared
                 << "bytes of text, more than" << limit;
        dropConnection();
        return false;
    }
    emit datagramReady(block, m_socket ? plainAddress(m_socket->peerAddress()) : m_address, m_socket.data());
    return true;
}

void PeerNetworkClient::writeTcp(const QByteArray &data)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        qDebug() << "Write TCP called but socket is not connected!";
        return;
    }
    // One write() takes header and block together, so no other message can land between them. It
    // only buffers the bytes and returns -1 on error.
    const QByteArray bytes = frame(ClassroomBlock::compress(data));
    const qint64 written = m_socket->write(bytes);
    if (written != bytes.size()) {
        qDebug() << "PeerNetworkClient: error writing data to socket:" << m_socket->errorString()
                 << "written:" << written << "of:" << bytes.size();
    }
}

// m_dropped is set before disconnecting because the state change that follows may call readTcp(),
// which must not deliver the rest. Nothing clears the flag, so a dropped object delivers no more
// blocks. The socket is tested after the signal, since a receiver may have deleted it.
void PeerNetworkClient::dropConnection()
{
    m_reader.reset();
    m_dropped = true;
    stopFirstDataTimer();
    stopFrameTimer();
    qDebug() << "PNC error: packet magic mismatch, peer not Tamsel";
    emit peerSocketError(key());
    if (m_socket)
        m_socket->disconnectFromHost();
}

void PeerNetworkClient::onSocketError(QAbstractSocket::SocketError error)
{
    if (!m_id.isEmpty()) {
        qDebug() << "PNC error, id:" << m_id
                 << ". Error string:" << (m_socket ? m_socket->errorString() : QString())
                 << " Socket error: " << error;
    } else if (m_socket) {
        qDebug() << "PNC error, id is empty non Lumora peer."
                 << "Peer IP:" << m_socket->peerAddress().toString() << ":" << m_socket->peerPort() << "name"
                 << m_socket->peerName() << ". Error:" << error;
    }
    emit peerSocketError(m_id);
}

void PeerNetworkClient::onSocketStateChanged(QAbstractSocket::SocketState state)
{
    qDebug() << "--- socket state changed:" << state;
    if (state == QAbstractSocket::ConnectedState) {
        NetworkUtils::setKeepAlive(m_socket.data());
    } else if (state == QAbstractSocket::UnconnectedState) {
        // What the peer wrote just before it closed is still buffered: deliver it first.
        if (m_socket && m_socket->bytesAvailable() > 0)
            readTcp();
        emit socketDisconnected(key());
    }
}

void PeerNetworkClient::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_frameTimer) {
        // Qt timers repeat, so this one is stopped first. A coarse timer may fire a little early;
        // watchPartialFrame() then measures again and either drops the connection or waits for the
        // remaining time.
        stopFrameTimer();
        watchPartialFrame();
        return;
    }
    // An idle timer is -1, which no running Qt timer has as its id, so foreign ids go to the base
    // class.
    if (event->timerId() != m_firstDataTimer) {
        QObject::timerEvent(event);
        return;
    }
    dropConnection();
    stopFirstDataTimer();
}
