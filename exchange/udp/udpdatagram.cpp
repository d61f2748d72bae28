/*
 * Packs a message body into one tagged UDP datagram and takes a received payload apart again.
 * encode compresses the body, lays out length, fields and tag, and gets the tag from tagOf; decode
 * recomputes that tag and reads the fields only when it matches. announcedLength reads just the
 * length prefix, which decode expects to be gone already.
 */
#include "exchange/udp/udpdatagram.h"

#include "exchange/wire/bodycompression.h"
#include "exchange/wire/message.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <cstring>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace UdpDatagram {

namespace {
// Type, id and the compressed data's length.
constexpr int FieldsSize = 16;

} // namespace

QByteArray tagOf(const QByteArray &key, const char *fields, int size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), key.size(), reinterpret_cast<const unsigned char *>(fields),
              size_t(size), digest, &length) ||
        length < unsigned(TagSize))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(digest), TagSize);
}

QByteArray newKey()
{
    QByteArray key(KeySize, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), KeySize / 4);
    return key;
}

bool isKey(const QByteArray &key)
{
    return key.size() == KeySize;
}

QByteArray encode(qint32 type, qint64 id, const QByteArray &body, const QByteArray &key, bool mayCompress,
                  BodyCompression::Outcome *outcome)
{
    const QByteArray compressed = BodyCompression::compress(body, 0, mayCompress, outcome);
    const int fields = FieldsSize + compressed.size();
    QByteArray datagram(HeaderSize + fields + TagSize, Qt::Uninitialized);
    char *at = datagram.data() + HeaderSize;
    // The length counts the fields and the tag but not itself: 100 compressed bytes make 116 bytes
    // of fields, an announced 132 and a datagram of 136.
    qToBigEndian<quint32>(quint32(fields + TagSize), datagram.data());
    qToBigEndian<qint32>(type, at);
    qToBigEndian<qint64>(id, at + 4);
    // A 32-bit length before the bytes is how QDataStream stores a QByteArray, so decode can read
    // it with >>.
    qToBigEndian<quint32>(quint32(compressed.size()), at + 12);
    memcpy(at + FieldsSize, compressed.constData(), size_t(compressed.size()));
    const QByteArray tag = tagOf(key, at, fields);
    if (tag.size() != TagSize)
        return QByteArray();
    memcpy(at + fields, tag.constData(), TagSize);
    return datagram;
}

qint64 announcedLength(const QByteArray &datagram)
{
    if (datagram.size() < HeaderSize)
        return -1;
    return qFromBigEndian<quint32>(datagram.constData());
}

bool decode(const QByteArray &payload, const QByteArray &key, Payload *out)
{
    if (!isKey(key) || payload.size() < TagSize)
        return false;
    const int fields = payload.size() - TagSize;
    const QByteArray tag = tagOf(key, payload.constData(), fields);
    if (tag.size() != TagSize || CRYPTO_memcmp(tag.constData(), payload.constData() + fields, TagSize) != 0)
        return false;
    // The raw view copies nothing, so payload has to outlive the stream.
    QDataStream in(QByteArray::fromRawData(payload.constData(), fields));
    FileExchangeWire::prepare(in);
    in >> out->type >> out->id >> out->compressed;
    // Leftover bytes fail too, and *out may already be filled in when this returns false.
    return in.status() == QDataStream::Ok && in.atEnd();
}

} // namespace UdpDatagram
