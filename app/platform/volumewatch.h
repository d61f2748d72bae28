#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QSocketNotifier;

// What stands in for the volume arrival and removal messages: the kernel marks
// /proc/self/mountinfo when the mount table changes; the mounted volumes are then compared
// with the ones seen before.
namespace Platform {
class VolumeWatch : public QObject
{
    Q_OBJECT

public:
    explicit VolumeWatch(QObject *parent = nullptr);
    ~VolumeWatch() override;

signals:
    // Once per volume that was mounted or unmounted; a remount changes nothing.
    void volumeArrived(QString mountPoint);
    void volumeRemoved(QString mountPoint);

private slots:
    void onMountTableChanged();

private:
    // The whole mount table, read from its start (which also clears the change mark).
    QByteArray readMountTable() const;

    int m_descriptor = -1;
    QSocketNotifier *m_notifier = nullptr;
    QSet<QString> m_volumes;
};
} // namespace Platform
