#pragma once

#include <QString>
#include <QStringList>

// What stands in for the DirectShow camera source: where libvlc finds a camera's picture and
// sound. On Linux a camera is a V4L2 device, its sound an ALSA device; a video file given as
// the device stands for a camera (its own sound included), as a recorded lesson replayed.
namespace Platform {
struct CameraSource
{
    QString location;
    QStringList options;
};
CameraSource cameraSource(const QString &device, const QString &audioDevice);
} // namespace Platform
