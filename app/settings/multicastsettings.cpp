/*
 * Holds the multicast values in one process-wide object, filled from a QSettings file by load()
 * and written back by save(). Getters hand out copies made under the mutex, so each value is
 * whole, but two separate calls may see values from before and after a change.
 */
#include "app/settings/multicastsettings.h"

#include <QAbstractSocket>
#include <QMutexLocker>
#include <QSettings>

namespace {
// The multicast keys of settings.data, top level.
const char *const MulticastingKey = "isMulticasting";
const char *const GroupAddressKey = "groupAddr";
const char *const TtlKey = "ttl";
} // namespace

MulticastSettings *MulticastSettings::instance()
{
    // Never deleted, so threads still running at exit can go on using it.
    static MulticastSettings *settings = new MulticastSettings;
    return settings;
}

void MulticastSettings::load(QSettings *file)
{
    if (!file)
        return;
    const bool multicasting = file->value(QLatin1String(MulticastingKey), true).toBool();
    const QString group = file->value(QLatin1String(GroupAddressKey), QStringLiteral("239.0.0.1")).toString();
    bool ok = false;
    int ttl = file->value(QLatin1String(TtlKey), 1).toInt(&ok);
    // Text that is no number, such as "abc", counts as 1, the same as a missing key.
    if (!ok)
        ttl = 1;
    // Locked only after the file has been read, so readers don't wait for it; the three values
    // then change together.
    QMutexLocker lock(&m_mutex);
    m_multicasting = multicasting;
    m_groupAddress = QHostAddress(group);
    m_ttl = ttl;
}

void MulticastSettings::save(QSettings *file) const
{
    if (!file)
        return;
    // One lock around all three writes keeps a setter from changing a value between them.
    QMutexLocker lock(&m_mutex);
    file->setValue(QLatin1String(MulticastingKey), m_multicasting);
    file->setValue(QLatin1String(GroupAddressKey), m_groupAddress.toString());
    file->setValue(QLatin1String(TtlKey), m_ttl);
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
