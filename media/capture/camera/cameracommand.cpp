// The document camera's location and stream output chain for libvlc.
#include "media/capture/camera/cameracommand.h"

namespace CameraCommand {

QString dshowLocation(const QString &camera, const QString &audioDevice)
{
    QString location = QStringLiteral("dshow://") + QStringLiteral(":dshow-vdev=%1").arg(camera);
    if (!audioDevice.isEmpty())
        location += QLatin1Char(' ') + QStringLiteral(":dshow-adev=%1").arg(audioDevice);
    return location;
}

bool isSafeOutputPath(const QString &path)
{
    for (const QChar c : path) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            return false;
    }
    return !path.isEmpty();
}

// duplicate feeds two destinations, the display and a transcoder that ends in the file. The second
// is wrapped in single quotes so that its own commas and braces are not read as duplicate's, which
// is why the path may hold none of those delimiters.
QString streamOutput(const CameraProfile &profile, const QString &width, const QString &height,
                     const QString &path, bool withSound)
{
    if (!isSafeOutputPath(path))
        return QString();
    const QString videoCodec = profile.videoCodec.toLower();
    QString option = QStringLiteral(":sout=#duplicate{dst=display,dst=") + QStringLiteral("'transcode{");
    // Fixed notation always uses a point, whatever the locale: 25 becomes 25.000000.
    option += QStringLiteral("fps=%1").arg(profile.frameRate, 0, 'f', 6);
    option += QStringLiteral(",vcodec=%1").arg(videoCodec);
    if (videoCodec == QLatin1String("h264"))
        option += QStringLiteral(",venc=x264{preset=ultrafast,tune=zerolatency,keyint=30,crf=20.00,hrd=cbr,"
                                 "lookahead=0}");
    option += QStringLiteral(",vb=%1").arg(profile.videoBitRate);
    option += QStringLiteral(",width=%1,height=%2").arg(width, height);
    option += QStringLiteral(",scale=1");
    if (withSound)
        option += QStringLiteral(",acodec=%1,ab=%2,channels=2,samplerate=44100")
                      .arg(profile.audioCodec.toLower())
                      .arg(profile.audioBitRate);
    // Passing both values in one arg() call replaces them in a single pass, so a "%1" inside the
    // path stays as it is.
    option += QStringLiteral("}:std{access=file,mux=%1,dst=%2}'}").arg(profile.container.toLower(), path);
    return option;
}

} // namespace CameraCommand
