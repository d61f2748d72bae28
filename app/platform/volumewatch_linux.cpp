/*
 * Turns changes of the kernel's mount table into arrival and removal signals. The constructor
 * opens the table and records the volumes already there, without announcing them; a notifier on
 * the same descriptor then calls onMountTableChanged(), which reads the table again and compares
 * the two sets. If the table cannot be opened there is no notifier, and the object stays silent.
 */
#include "app/platform/volumewatch.h"

#include <QDebug>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Field 5 is the mount point, field 3 the device; a volume is the pair.
QSet<QString> volumesIn(const QByteArray &table)
{
    // A line starting "36 25 8:1 / /media/usb" becomes "/media/usb", a tab and "8:1".
    QSet<QString> volumes;
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The text after the last line break is empty and is skipped here.
        if (fields.size() < 5)
            continue;
        volumes.insert(QString::fromUtf8(fields.at(4)) + QLatin1Char('\t') + QString::fromUtf8(fields.at(2)));
    }
    return volumes;
}
} // namespace

namespace Platform {

VolumeWatch::VolumeWatch(QObject *parent) : QObject(parent)
{
    m_descriptor = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_descriptor < 0) {
        qDebug() << "VolumeWatch: unable to watch the mount table";
        return;
    }
    m_volumes = volumesIn(readMountTable());
    // A change of the mount table shows as an exceptional condition on the open file.
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &VolumeWatch::onMountTableChanged);
}

VolumeWatch::~VolumeWatch()
{
    // The notifier goes first, so that it never watches a closed descriptor.
    delete m_notifier;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QByteArray VolumeWatch::readMountTable() const
{
    QByteArray table;
    char buffer[4096];
    ::lseek(m_descriptor, 0, SEEK_SET);
    ssize_t size = 0;
    // Files under /proc do not tell their size beforehand, so reading goes on until nothing more
    // comes.
    while ((size = ::read(m_descriptor, buffer, sizeof buffer)) > 0)
        table.append(buffer, int(size));
    return table;
}

void VolumeWatch::onMountTableChanged()
{
    const QSet<QString> now = volumesIn(readMountTable());
    const QSet<QString> before = m_volumes;
    // Stored before the signals go out, so that a slot causing another check compares with the
    // current table.
    m_volumes = now;
    // Another device at the same mount point makes a new pair: its arrival is signalled first,
    // then the old one's removal.
    for (const QString &volume : now) {
        if (!before.contains(volume))
            emit volumeArrived(volume.section(QLatin1Char('\t'), 0, 0));
    }
    for (const QString &volume : before) {
        if (!now.contains(volume))
            emit volumeRemoved(volume.section(QLatin1Char('\t'), 0, 0));
    }
}

} // namespace Platform
