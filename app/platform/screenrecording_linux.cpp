// Screen recording on X11: ffmpeg's x11grab for the picture and ALSA for the sound.
#include "app/platform/screenrecording.h"

#include <QStandardPaths>

namespace {

constexpr int kMaxListingLines = 4096;
constexpr int kMaxDevices = 256;

} // namespace

namespace Platform {

QString ffmpegProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QStringList screenRecordingInput(const QRect &source, const QString &audioDevice)
{
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral(":0");
    QStringList arguments{QStringLiteral("-f"),
                          QStringLiteral("x11grab"),
                          QStringLiteral("-video_size"),
                          QStringLiteral("%1x%2").arg(source.width()).arg(source.height()),
                          QStringLiteral("-i"),
                          QStringLiteral("%1+%2,%3").arg(display).arg(source.x()).arg(source.y())};
    if (!audioDevice.isEmpty())
        arguments << QStringLiteral("-f") << QStringLiteral("alsa") << QStringLiteral("-i") << audioDevice;
    return arguments;
}

QStringList audioSourceListArguments()
{
    return {QStringLiteral("-hide_banner"), QStringLiteral("-sources"), QStringLiteral("alsa")};
}

// "Auto-detected sources for alsa:" and then one line a device, "  name [description] (none)",
// the default one marked with "* ".
QMap<QString, QString> parseAudioSources(const QString &output)
{
    QMap<QString, QString> devices;
    const QStringList lines = output.split(QLatin1Char('\n')).mid(0, kMaxListingLines);
    bool inList = false;
    for (QString line : lines) {
        if (line.startsWith(QLatin1String("Auto-detected sources for"))) {
            inList = true;
            continue;
        }
        if (!inList || !(line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('*'))))
            continue;
        line = line.trimmed();
        if (line.startsWith(QLatin1String("* ")))
            line = line.mid(2);
        const int open = line.indexOf(QLatin1String(" ["));
        const int close = line.lastIndexOf(QLatin1Char(']'));
        if (open <= 0 || close < open)
            continue;
        const QString name = line.left(open);
        if (name.contains(QLatin1Char(' ')))
            continue;
        if (devices.size() < kMaxDevices || devices.contains(name))
            devices.insert(name, line.mid(open + 2, close - open - 2));
    }
    return devices;
}

} // namespace Platform
