/*
 * Cuts a byte stream back into payloads by switching between two states: m_header fills until size
 * and magic can be read, then m_buffer fills until m_remaining is 0. Progress is kept in the
 * members, so a frame may span several calls of take and one call may complete several frames.
 */
#include "classroom/framereader.h"

#include "classroom/peernetworkclient.h"

#include <QDebug>
#include <QtEndian>

FrameReader::Status FrameReader::take(const QByteArray &input, int maximumPayload, QList<QByteArray> &blocks)
{
    int position = 0;
    while (position < input.size()) {
        if (!m_inFrame) {
            // With 5 header bytes kept from the last read and 20 bytes at hand, 3 are taken here
            // and 17 are left for the payload.
            const int taken =
                qMin(PeerNetworkClient::FrameHeaderSize - m_header.size(), input.size() - position);
            m_header.append(input.constData() + position, taken);
            position += taken;
            if (m_header.size() < PeerNetworkClient::FrameHeaderSize)
                return Status::Ok;
            const qint32 size = qFromBigEndian<qint32>(m_header.constData());
            const quint32 magic = qFromBigEndian<quint32>(m_header.constData() + 4);
            m_header.clear();
            if (magic != PeerNetworkClient::FrameMagic) {
                reset();
                return Status::WrongMagic;
            }
            if (size < 0 || size > maximumPayload) {
                reset();
                // reset() leaves this field alone, so the length can still be logged after the
                // refusal.
                m_refusedLength = size;
                return Status::BadLength;
            }
            m_buffer.clear();
            m_remaining = size;
            m_inFrame = true;
        }
        const int taken = qMin(m_remaining, input.size() - position);
        m_buffer.append(input.constData() + position, taken);
        position += taken;
        m_remaining -= taken;
        // Reached in the same round as the header, so a frame of length 0 yields its empty block
        // even when the input ends there.
        if (m_remaining == 0) {
            qDebug() << "Reading datagram" << input.size() - position << m_buffer.size();
            blocks.append(m_buffer);
            m_buffer.clear();
            m_inFrame = false;
        }
        if (position < input.size())
            qDebug() << "Client: Got some data left in packet";
    }
    return Status::Ok;
}

void FrameReader::reset()
{
    m_header.clear();
    m_buffer.clear();
    m_remaining = 0;
    m_inFrame = false;
}
