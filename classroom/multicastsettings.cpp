/*
 * Holds the multicast switch, group address and time-to-live in one object shared by the process,
 * takes a mutex for each access, and copies them from and to a QSettings store.
 */
#include "classroom/multicastsettings.h"

#include <QAbstractSocket>
#include <QMutexLocker>
#include <QSettings>

MulticastSettings *MulticastSettings::instance()
{
    // The language runs this initialisation once even when threads race. The object is never
    // deleted, so callers at program exit still find it.
    static MulticastSettings *settings = new MulticastSettings;
    return settings;
}

void MulticastSettings::load(QSettings *file)
{
    if (!file)
        return;
    const bool multicasting = file->value(QStringLiteral("isMulticasting"), true).toBool();
    const QString group = file->value(QStringLiteral("groupAddr"), QStringLiteral("239.0.0.1")).toString();
    // Text that is no number converts to 0, which would pass for a real time-to-live, so ok
    // decides and 1 is used instead.
    bool ok = false;
    int ttl = file->value(QStringLiteral("ttl"), 1).toInt(&ok);
    if (!ok)
        ttl = 1;
    QMutexLocker lock(&m_mutex);
    m_multicasting = multicasting;
    m_groupAddress = QHostAddress(group);
    m_ttl = ttl;
}

void MulticastSettings::save(QSettings *file) const
{
    if (!file)
        return;
    QMutexLocker lock(&m_mutex);
    file->setValue(QStringLiteral("isMulticasting"), m_multicasting);
    file->setValue(QStringLiteral("groupAddr"), m_groupAddress.toString());
    file->setValue(QStringLiteral("ttl"), m_ttl);
}

bool MulticastSettings::isMulticasting() const
{
    QMutexLocker lock(&m_mutex);
    return m_multicasting;
}

void MulticastSettings::setMulticasting(bool value)
{
    QMutexLocker lock(&m_mutex);
    m_multicasting = value;
}

QHostAddress MulticastSettings::groupAddress() const
{
    QMutexLocker lock(&m_mutex);
    return m_groupAddress;
}

void MulticastSettings::setGroupAddress(const QHostAddress &address)
{
    QMutexLocker lock(&m_mutex);
    m_groupAddress = address;
}

int MulticastSettings::ttl() const
{
    QMutexLocker lock(&m_mutex);
    return m_ttl;
}

void MulticastSettings::setTtl(int value)
{
    QMutexLocker lock(&m_mutex);
    m_ttl = value;
}

QHostAddress MulticastSettings::groupAddressFor(const QAbstractSocket *socket) const
{
    QMutexLocker lock(&m_mutex);
    if (socket && socket->localAddress().protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(m_groupAddress.toIPv6Address());
    return m_groupAddress;
}
