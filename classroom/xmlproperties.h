#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

class QTcpSocket;

// The root attributes of one incoming classroom message, with where it came from.
struct XmlProperties
{
    QString peerId;
    QString peerName;
    QString className;
    QString classPassword;
    QString update;
    QString action;
    QString voteId;
    QString voteName;
    QString value;
    QString additonalMessage;
    QString teacherId;
    QByteArray rawMessage;
    int timeout = -1;
    bool heartbeat = false;
    // The connection the message came on; null for a datagram. Only valid while it is handled.
    QTcpSocket *socket = nullptr;
    QHostAddress senderAddress;
};
