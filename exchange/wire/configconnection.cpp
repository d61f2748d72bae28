/*
 * Streams the record with which the two sides introduce themselves, and makes and checks the
 * handshake bytes; both stream functions must keep the same field order, since no field carries a
 * name or tag.
 */
#include "exchange/wire/configconnection.h"

void writeConfigConnection(QDataStream &out, const ConfigConnection &config)
{
    // The port travels as a signed 16-bit number; its bits are the port's.
    out << config.handshake << config.protocolVersion << config.speedLimit << config.senderName
        << config.acceptanceRequired << config.useUdp << config.useMulticast << qint16(config.udpPort)
        << config.multicastGroup;
}

void readConfigConnection(QDataStream &in, ConfigConnection &config)
{
    qint16 port = 0;
    in >> config.handshake >> config.protocolVersion >> config.speedLimit >> config.senderName >>
        config.acceptanceRequired >> config.useUdp >> config.useMulticast >> port >> config.multicastGroup;
    // Port 50000 arrives as -15536, and the cast brings 50000 back.
    config.udpPort = quint16(port);
}

namespace FileExchangeWire {

QByteArray handshakeValue()
{
    return QByteArrayLiteral("LumoraFileExchange-v1");
}

QByteArray handshakeText()
{
    return handshakeValue().toBase64();
}

bool isHandshake(const QByteArray &text)
{
    // The argument is the base64 form; the comparison is made on the decoded bytes.
    return QByteArray::fromBase64(text) == handshakeValue();
}

} // namespace FileExchangeWire
