#pragma once

#include <QByteArray>
#include <QList>

// Reassembles classroom frames from the pieces a byte stream delivers: a header split across
// reads is kept until its 8 bytes are there, a payload is gathered until it is complete.
class FrameReader
{
public:
    enum class Status { Ok, WrongMagic, BadLength };

    // Takes the bytes of one read and appends every block it completes. Stops at the first
    // header with a wrong magic or a length outside 0..maximumPayload; what follows it is discarded.
    Status take(const QByteArray &input, int maximumPayload, QList<QByteArray> &blocks);
    void reset();
    bool isInFrame() const { return m_inFrame; }
    // Some bytes of a frame have come and the rest has not: a header or a payload in pieces.
    bool isPartial() const { return m_inFrame || !m_header.isEmpty(); }
    // The length of the payload being gathered; 0 while its header is not complete.
    int frameSize() const { return m_inFrame ? m_buffer.size() + m_remaining : 0; }
    // The length of the frame that was refused, for the log.
    qint64 refusedLength() const { return m_refusedLength; }

private:
    QByteArray m_header;
    QByteArray m_buffer;
    int m_remaining = 0;
    bool m_inFrame = false;
    qint64 m_refusedLength = 0;
};
