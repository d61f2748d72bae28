#include "exchange/wire/message.h"

#include "classroom/classroomblock.h"

#include <QtEndian>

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

QByteArray frame(const QByteArray &body, qint32 payloadType)
{
    const QByteArray payload = data(payloadType, qCompress(body));
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), bytes.data());
    return bytes + payload;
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
    return ClassroomBlock::uncompress(compressed, MaximumBody);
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
