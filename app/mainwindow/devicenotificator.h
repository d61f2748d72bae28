#pragma once

#include <QObject>

// Tells the resource bank when a volume (a USB stick, a card, a network share) arrived or
// was removed, so that it lists the drives again.
class DeviceNotificator : public QObject
{
    Q_OBJECT

public:
    // Created on first use; never deleted.
    static DeviceNotificator *instance();

signals:
    // Once per volume that arrived or was removed.
    void onMediaChanged();

private:
    DeviceNotificator();
};
