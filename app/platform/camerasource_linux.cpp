// A camera for libvlc on Linux: v4l2:// with the device, its sound as an input slave from ALSA.
#include "app/platform/camerasource.h"

#include <QFileInfo>
#include <QUrl>

namespace Platform {

CameraSource cameraSource(const QString &device, const QString &audioDevice)
{
    CameraSource source;
    const QFileInfo file(device);
    if (file.isFile()) {
        source.location = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
        source.options << QStringLiteral(":input-repeat=65535");
        return source;
    }
    source.location = QStringLiteral("v4l2://");
    source.options << QStringLiteral(":v4l2-dev=%1").arg(device);
    if (!audioDevice.isEmpty())
        source.options << QStringLiteral(":input-slave=alsa://%1").arg(audioDevice);
    return source;
}

} // namespace Platform
