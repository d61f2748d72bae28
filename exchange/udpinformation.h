#pragma once

#include <QMetaType>
#include <QString>

// The UDP settings of one queued send to several recipients; kept in the send row.
struct UdpInformation
{
    bool useUdp = false;
    bool useMulticast = false;
    quint16 udpPort = 0;
    QString multicastGroup;
    int udpJobId = 0;
    quint16 multicastTtl = 1;
};

Q_DECLARE_METATYPE(UdpInformation)
