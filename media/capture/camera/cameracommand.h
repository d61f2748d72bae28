#pragma once

#include "media/capture/camera/cameraprofile.h"

#include <QString>
#include <QStringList>

// libvlc's texts for the document camera: where the picture comes from, and the stream output
// that both shows it and writes it to a file.
namespace CameraCommand {
// The DirectShow location of the Windows camera, its sound device after a blank when given.
QString dshowLocation(const QString &camera, const QString &audioDevice);
// The option that shows the picture and transcodes it into the file; the size is the capture
// size as text. Empty when the path holds a character that would end the chain (' " { }).
QString streamOutput(const CameraProfile &profile, const QString &width, const QString &height,
                     const QString &path, bool withSound);
// Whether the path can stand in the chain as it is.
bool isSafeOutputPath(const QString &path);
} // namespace CameraCommand
