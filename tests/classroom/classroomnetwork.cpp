/*
 * Speaks the classroom's wire format by hand for tests, gives them a private loopback network and
 * drives one end of a TCP connection. Outgoing text passes through blockOf and frameOf; incoming
 * bytes collect in FakePeer until a frame is whole, and textOf then unpacks its block. The two
 * directions mirror each other, so a change to the layout has to be made in both. A FakePeer needs
 * connectTo, connectFrom or adopt before it can send.
 */
#include "classroomnetwork.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <sched.h>
#include <zlib.h>

namespace ClassroomNetwork {

namespace {
bool isolated = false;
} // namespace

bool runIp(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ip"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool isolate()
{
    // Only the calling thread moves; threads and child processes started afterwards inherit the
    // namespace, which is how the ip runs below reach it.
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    isolated = runIp({"link", "set", "lo", "up"}) &&
               runIp({"route", "add", "224.0.0.0/4", "dev", "lo", "src", "127.0.0.1"}) &&
               runIp({"route", "add", "broadcast", "255.255.255.255", "dev", "lo", "table", "local", "src",
                      "127.0.0.1"});
    return isolated;
}

bool isIsolated()
{
    return isolated;
}

QByteArray blockOf(const QByteArray &text)
{
    // Four bytes of big-endian uncompressed length, then the zlib stream. Empty text is the four
    // zero bytes alone.
    QByteArray block(4, '\0');
    qToBigEndian<quint32>(quint32(text.size()), block.data());
    if (text.isEmpty())
        return block;
    uLongf size = compressBound(uLong(text.size()));
    QByteArray stream(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(stream.data()), &size,
              reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()), Z_DEFAULT_COMPRESSION);
    stream.truncate(int(size));
    return block + stream;
}

QByteArray frameOf(const QByteArray &text)
{
    const QByteArray block = blockOf(text);
    // The size counts the block but not these eight bytes: empty text makes a block of 4 and a
    // frame of 12.
    QByteArray header(8, '\0');
    qToBigEndian<qint32>(qint32(block.size()), header.data());
    qToBigEndian<quint32>(0xE5E82DBE, header.data() + 4);
    return header + block;
}

QByteArray textOf(const QByteArray &block)
{
    if (block.size() < 4)
        return QByteArray();
    uLongf size = qFromBigEndian<quint32>(block.constData());
    // The announced length decides the allocation, so it is capped at 64 MiB first. An empty
    // result stands for both an empty text and an unreadable block.
    if (size == 0 || size > 64 * 1024 * 1024)
        return QByteArray();
    QByteArray text(int(size), '\0');
    if (uncompress(reinterpret_cast<Bytef *>(text.data()), &size,
                   reinterpret_cast<const Bytef *>(block.constData() + 4), uLong(block.size() - 4)) != Z_OK)
        return QByteArray();
    text.truncate(int(size));
    return text;
}

QHostAddress computer(int n)
{
    return QHostAddress(QHostAddress(QStringLiteral("127.0.1.1")).toIPv4Address() + quint32(n));
}

} // namespace ClassroomNetwork

FakePeer::FakePeer(QObject *parent) : QObject(parent) {}

FakePeer::~FakePeer()
{
    delete m_socket;
}

bool FakePeer::connectTo(const QHostAddress &address, quint16 port)
{
    adopt(new QTcpSocket);
    m_socket->connectToHost(address, port);
    return m_socket->waitForConnected(10000);
}

bool FakePeer::connectFrom(const QHostAddress &local, const QHostAddress &address, quint16 port)
{
    adopt(new QTcpSocket);
    if (!m_socket->bind(local, 0))
        return false;
    m_socket->connectToHost(address, port);
    return m_socket->waitForConnected(10000);
}

void FakePeer::adopt(QTcpSocket *socket)
{
    delete m_socket;
    m_socket = socket;
    // A socket accepted by a QTcpServer is the server's child; without a parent it outlives the
    // server and is freed here alone.
    m_socket->setParent(nullptr);
    connect(m_socket, &QTcpSocket::readyRead, this, &FakePeer::readAvailable);
    // Bytes that arrived before the signal was connected are picked up now.
    readAvailable();
}

void FakePeer::sendRaw(const QByteArray &bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
}

void FakePeer::readAvailable()
{
    const QByteArray bytes = m_socket->readAll();
    m_raw += bytes;
    m_pending += bytes;
    while (m_pending.size() >= 8) {
        const qint32 size = qFromBigEndian<qint32>(m_pending.constData());
        // A block of 20 bytes needs 28 pending; until then the partial frame stays for the next
        // call.
        if (size < 0 || m_pending.size() < 8 + size)
            break;
        m_texts.append(ClassroomNetwork::textOf(m_pending.mid(8, size)));
        m_pending.remove(0, 8 + size);
    }
}

QByteArray FakePeer::nextText(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // qWait runs the event loop, without which readyRead would not be delivered. Texts stay in
    // m_texts after being taken; only m_taken moves on.
    while (m_texts.size() <= m_taken && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    return m_texts.size() > m_taken ? m_texts.at(m_taken++) : QByteArray();
}

bool FakePeer::waitForDisconnect(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (isConnected() && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    return !isConnected();
}

bool FakePeer::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}
