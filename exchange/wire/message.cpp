/*
 * Turns messages into frames and frames back into messages. Outgoing, a body of type and data is
 * compressed and wrapped by frame(); incoming, readPayload() unwraps it, inflate() expands it and
 * readBody() splits it into type and data. The streams on both ways must have the version and byte
 * order that prepare() sets.
 */
#include "exchange/wire/message.h"

#include "exchange/wire/bodycompression.h"

#include <QtEndian>

#include <cstring>

QDataStream &operator<<(QDataStream &out, const Message &message)
{
    return out << message.type << message.data;
}

QDataStream &operator>>(QDataStream &in, Message &message)
{
    return in >> message.type >> message.data;
}

namespace FileExchangeWire {

void prepare(QDataStream &stream)
{
    stream.setVersion(StreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
}

QByteArray body(const Message &message)
{
    return data(message);
}

QByteArray body(qint32 type, const char *data, int size)
{
    // Lays out by hand what the stream operator writes: 4 bytes of type, 4 of length, then the
    // data. Size 0 gives length 0, where a stream would write a null array as 0xFFFFFFFF.
    QByteArray bytes(8 + size, Qt::Uninitialized);
    qToBigEndian<qint32>(type, bytes.data());
    qToBigEndian<quint32>(quint32(size), bytes.data() + 4);
    if (size > 0)
        memcpy(bytes.data() + 8, data, size_t(size));
    return bytes;
}

QByteArray frame(const QByteArray &body, qint32 payloadType, bool mayCompress,
                 BodyCompression::Outcome *outcome)
{
    // Made in place: the frame's length, the payload type and the compressed body's length go
    // before the compressed form.
    constexpr int Head = 12;
    QByteArray bytes = BodyCompression::compress(body, Head, mayCompress, outcome);
    // For 100 compressed bytes the array is 112 long: the first number is 108, which leaves out
    // its own 4 bytes, and the third is 100.
    qToBigEndian<quint32>(quint32(bytes.size() - 4), bytes.data());
    qToBigEndian<qint32>(payloadType, bytes.data() + 4);
    qToBigEndian<quint32>(quint32(bytes.size() - Head), bytes.data() + 8);
    return bytes;
}

bool readPayload(const QByteArray &payload, qint32 *type, QByteArray *compressed)
{
    QDataStream in(payload);
    prepare(in);
    in >> *type >> *compressed;
    return in.status() == QDataStream::Ok && in.atEnd();
}

QByteArray inflate(const QByteArray &compressed)
{
    return BodyCompression::inflate(compressed, MaximumBody);
}

bool readBody(const QByteArray &body, Message *message)
{
    QDataStream in(body);
    prepare(in);
    in >> *message;
    return in.status() == QDataStream::Ok && in.atEnd();
}

bool readFileInfo(const QByteArray &data, QString *path, qint64 *size)
{
    QDataStream in(data);
    prepare(in);
    *size = -1;
    in >> *path >> *size;
    // Bytes after the size are not looked at here; a size of 0 passes, so an empty file can be
    // announced.
    return in.status() == QDataStream::Ok && *size >= 0;
}

QString readText(const QByteArray &data)
{
    QDataStream in(data);
    prepare(in);
    QString text;
    in >> text;
    return in.status() == QDataStream::Ok ? text : QString();
}

} // namespace FileExchangeWire
