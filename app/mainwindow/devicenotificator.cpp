/*
 * Passes both arrival and removal from one volume watch on as the same signal, so receivers learn
 * that the volumes changed, not which way.
 */
#include "app/mainwindow/devicenotificator.h"

#include "app/platform/volumewatch.h"

DeviceNotificator *DeviceNotificator::instance()
{
    static DeviceNotificator *notificator = new DeviceNotificator;
    return notificator;
}

DeviceNotificator::DeviceNotificator()
{
    auto *watch = new Platform::VolumeWatch(this);
    connect(watch, &Platform::VolumeWatch::volumeArrived, this, &DeviceNotificator::onMediaChanged);
    connect(watch, &Platform::VolumeWatch::volumeRemoved, this, &DeviceNotificator::onMediaChanged);
}
