#include "exchange/udp/udpdatagram.h"

#include "exchange/wire/message.h"

#include <QtEndian>

namespace UdpDatagram {

QByteArray encode(qint32 type, qint64 id, const QByteArray &body)
{
    const QByteArray payload = FileExchangeWire::data(type, id, qCompress(body));
    QByteArray datagram(HeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), datagram.data());
    return datagram + payload;
}

qint64 announcedLength(const QByteArray &datagram)
{
    if (datagram.size() < HeaderSize)
        return -1;
    return qFromBigEndian<quint32>(datagram.constData());
}

bool decode(const QByteArray &payload, Payload *out)
{
    QDataStream in(payload);
    FileExchangeWire::prepare(in);
    in >> out->type >> out->id >> out->compressed;
    return in.status() == QDataStream::Ok && in.atEnd();
}

} // namespace UdpDatagram
