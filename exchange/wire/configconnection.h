#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>

// The record with which the two sides of a file-exchange connection introduce themselves.
struct ConfigConnection
{
    QByteArray handshake;
    qint32 protocolVersion = 1;
    // Bytes per one-second window the writer wants the transfer held to; 0 is no limit.
    qint32 speedLimit = 0;
    QString senderName;
    // Never on the wire: the sender keeps the recipient's name here.
    QString recipientName;
    // 0 when the writer says it is the teacher's program. A receiver decides that itself.
    qint32 acceptanceRequired = 1;
    bool useUdp = false;
    bool useMulticast = false;
    quint16 udpPort = 0;
    QString multicastGroup;
};

// The nine wire fields in order; reading leaves recipientName as it was.
void writeConfigConnection(QDataStream &out, const ConfigConnection &config);
void readConfigConnection(QDataStream &in, ConfigConnection &config);

namespace FileExchangeWire {
constexpr qint32 ProtocolVersion = 1;
// The value every copy of the program shows the other in its reply, 21 characters.
QByteArray handshakeValue();
// The reply's handshake field: the value in base64.
QByteArray handshakeText();
bool isHandshake(const QByteArray &text);
} // namespace FileExchangeWire
