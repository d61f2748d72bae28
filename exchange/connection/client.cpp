#include "exchange/connection/client.h"

#include "app/services/codecs.h"

#include <QDebug>
#include <QtEndian>

namespace {
constexpr int HeaderSize = 4;
}

Client::Client(QObject *parent, QAbstractSocket *socket, const QString &name)
    : QObject(parent), m_id(name.isEmpty() ? generateUniqueId(6) : name), m_socket(socket)
{
}

void Client::readHeader(int size, const QByteArray &data)
{
    m_packetSize = size >= HeaderSize ? qFromBigEndian<quint32>(data.constData()) : 0;
}

void Client::resetFrame()
{
    m_packetSize = 0;
    m_packet.clear();
    m_header.clear();
    m_inFrame = false;
}

void Client::socketRead()
{
    if (!m_socket)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty()) {
        qDebug() << "Client: socket has no data.";
        return;
    }
    const QPointer<Client> alive(this);
    takeBytes(bytes);
    // The two sides take turns: the answers to what was read go now, not when the event loop
    // next comes round, which would hold both sides up on every chunk. Only after the whole read:
    // a write that finds the peer gone drops what is still to be read.
    if (alive && m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->flush();
}

bool Client::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void Client::takeBytes(const QByteArray &bytes)
{
    int at = 0;
    while (at < bytes.size()) {
        if (!m_inFrame) {
            const int needed = HeaderSize - m_header.size();
            m_header += bytes.mid(at, needed);
            at += qMin(needed, bytes.size() - at);
            if (m_header.size() < HeaderSize)
                return;
            m_packet.clear();
            readHeader(HeaderSize, m_header);
            m_header.clear();
            if (!checkPayloadSize(m_packetSize)) {
                resetFrame();
                return;
            }
            m_inFrame = true;
        }
        const int take = qMin(int(m_packetSize) - m_packet.size(), bytes.size() - at);
        m_packet += bytes.mid(at, take);
        at += take;
        if (m_packet.size() == int(m_packetSize)) {
            m_inFrame = false;
            const QPointer<Client> alive(this);
            processPacket();
            // Processing may close the connection; what is left of the read goes with it.
            if (!alive || !isOpen())
                return;
            if (at < bytes.size())
                qDebug() << "Client: Got some data left in packet";
        }
    }
}
