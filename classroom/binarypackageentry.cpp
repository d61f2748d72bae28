/*
 * A repeating timer, started on construction, turns each tick into a resendPackage signal with the
 * entry's current id; the entry itself sends nothing, so a connected receiver has to do the
 * sending.
 */
#include "classroom/binarypackageentry.h"

#include <QTimer>

BinaryPackageEntry::BinaryPackageEntry(qint64 packageId, const QHostAddress &address, const QByteArray &data,
                                       QObject *parent)
    : QObject(parent), m_packageId(packageId), m_address(address), m_data(data), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &BinaryPackageEntry::timeout);
    m_timer->start(ResendIntervalMs);
}

BinaryPackageEntry::~BinaryPackageEntry()
{
    m_timer->stop();
    m_timer->disconnect();
    delete m_timer;
}

void BinaryPackageEntry::timeout()
{
    emit resendPackage(m_packageId);
}
