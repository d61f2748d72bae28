#pragma once

#include <QHostAddress>
#include <QMutex>

class QAbstractSocket;
class QSettings;

// The multicast switch, group address and time-to-live of the classroom heartbeat. Read
// from the peer threads: every access holds the object's mutex.
class MulticastSettings
{
public:
    static MulticastSettings *instance();

    void load(QSettings *file);
    void save(QSettings *file) const;

    bool isMulticasting() const;
    void setMulticasting(bool value);
    QHostAddress groupAddress() const;
    void setGroupAddress(const QHostAddress &address);
    int ttl() const;
    void setTtl(int value);
    // The group address in IPv6 form when the socket's local address is an IPv6 address.
    QHostAddress groupAddressFor(const QAbstractSocket *socket) const;

private:
    MulticastSettings() = default;

    mutable QMutex m_mutex;
    bool m_multicasting = true;
    QHostAddress m_groupAddress = QHostAddress(QStringLiteral("239.0.0.1"));
    int m_ttl = 1;
};
