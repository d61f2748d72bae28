#pragma once

#include "exchange/wire/bodycompression.h"

#include <QByteArray>

// One datagram of the UDP data path: the payload length (32 bits, big-endian), then the payload:
// its type (qint32), its id (qint64), the compressed message body (a byte array) and a tag that
// binds it to its job. The tag is the first 16 bytes of HMAC-SHA256 over the fields before it,
// keyed with the job's key, which each recipient got over its own TCP connection: a datagram
// anyone else on the network sends cannot carry a tag that checks. Readers of the fields alone
// never see the tag, which follows them inside the payload's length.
namespace UdpDatagram {

// A receiver takes payloads of at most this many bytes.
constexpr quint32 MaximumPayload = 262144;
constexpr int HeaderSize = 4;
constexpr int TagSize = 16;
constexpr int KeySize = 32;

struct Payload
{
    qint32 type = 0;
    qint64 id = 0;
    QByteArray compressed;
};

// A job's key, from the system's random source.
QByteArray newKey();
// Whether a key a sender gave is one: a job's key is 32 bytes.
bool isKey(const QByteArray &key);
// A large body is compressed only when mayCompress and it shrinks; *outcome says which.
QByteArray encode(qint32 type, qint64 id, const QByteArray &body, const QByteArray &key,
                  bool mayCompress = true, BodyCompression::Outcome *outcome = nullptr);
// The tag of a payload's fields under the key.
QByteArray tagOf(const QByteArray &key, const char *fields, int size);
// The length a datagram's first four bytes announce; -1 for a shorter datagram.
qint64 announcedLength(const QByteArray &datagram);
// False when the payload is cut short, runs on past its tag, or its tag does not check with the
// key (an empty key checks nothing and takes nothing).
bool decode(const QByteArray &payload, const QByteArray &key, Payload *out);

} // namespace UdpDatagram
