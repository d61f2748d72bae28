#pragma once

#include <QByteArray>

// One datagram of the UDP data path: the payload length (32 bits, big-endian), then the payload:
// its type (qint32), its id (qint64) and the compressed message body (a byte array).
namespace UdpDatagram {

// A receiver takes payloads of at most this many bytes.
constexpr quint32 MaximumPayload = 262144;
constexpr int HeaderSize = 4;

struct Payload
{
    qint32 type = 0;
    qint64 id = 0;
    QByteArray compressed;
};

QByteArray encode(qint32 type, qint64 id, const QByteArray &body);
// The length a datagram's first four bytes announce; -1 for a shorter datagram.
qint64 announcedLength(const QByteArray &datagram);
// False when the payload is cut short or runs on past its data.
bool decode(const QByteArray &payload, Payload *out);

} // namespace UdpDatagram
