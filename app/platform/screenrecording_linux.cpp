// Screen recording on X11: ffmpeg's x11grab for the picture and ALSA for the sound.
#include "app/platform/screenrecording.h"

#include <QStandardPaths>

#include <signal.h>

namespace {

constexpr int kMaxListingLines = 4096;
constexpr int kMaxDevices = 256;
// A source asked for a moment of sound answers within a second or fails at once; a handful are
// tried, the way the window is built.
constexpr int kMaxSourcesTried = 8;

// Where a line of the listing names a device, its name and description; empty when it names none.
bool sourceLine(QString line, QString *name, QString *description, bool *marked)
{
    if (!(line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('*'))))
        return false;
    line = line.trimmed();
    *marked = line.startsWith(QLatin1String("* "));
    if (*marked)
        line = line.mid(2);
    const int open = line.indexOf(QLatin1String(" ["));
    const int close = line.lastIndexOf(QLatin1Char(']'));
    if (open <= 0 || close < open)
        return false;
    *name = line.left(open);
    *description = line.mid(open + 2, close - open - 2);
    return !name->contains(QLatin1Char(' '));
}

} // namespace

namespace Platform {

QString ffmpegProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QStringList screenRecordingInput(const QRect &source, const QString &audioDevice, const QString &fps)
{
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral(":0");
    // Grabbed at the recording's own rate, no frame is taken only to be dropped. Each input gets
    // room for a second or more of its packets: with the default queue of 8 a sound source that
    // delivers in bursts held the picture up, and what waited there at the stop was lost. Both
    // inputs state their format, so ffmpeg reads nothing ahead to learn it: frames read that way
    // were taken before the recording began.
    const QStringList queued{QStringLiteral("-thread_queue_size"), QStringLiteral("512"),
                             QStringLiteral("-probesize"),         QStringLiteral("32"),
                             QStringLiteral("-analyzeduration"),   QStringLiteral("0")};
    QStringList arguments{QStringLiteral("-loglevel"), QStringLiteral("level+info")};
    arguments << queued
              << QStringList{QStringLiteral("-f"),
                             QStringLiteral("x11grab"),
                             QStringLiteral("-framerate"),
                             fps,
                             QStringLiteral("-video_size"),
                             QStringLiteral("%1x%2").arg(source.width()).arg(source.height()),
                             QStringLiteral("-i"),
                             QStringLiteral("%1+%2,%3").arg(display).arg(source.x()).arg(source.y())};
    if (!audioDevice.isEmpty())
        arguments << queued << QStringLiteral("-f") << QStringLiteral("alsa") << QStringLiteral("-i")
                  << audioDevice;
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
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Auto-detected sources for"))) {
            inList = true;
            continue;
        }
        QString name, description;
        bool marked = false;
        if (!inList || !sourceLine(line, &name, &description, &marked))
            continue;
        if (devices.size() < kMaxDevices || devices.contains(name))
            devices.insert(name, description);
    }
    return devices;
}

QString defaultAudioSource(const QString &output)
{
    const QStringList lines = output.split(QLatin1Char('\n')).mid(0, kMaxListingLines);
    bool inList = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Auto-detected sources for"))) {
            inList = true;
            continue;
        }
        QString name, description;
        bool marked = false;
        if (inList && sourceLine(line, &name, &description, &marked) && marked)
            return name;
    }
    return QString();
}

QStringList audioSourcesToTry(const QMap<QString, QString> &devices, const QString &systemDefault)
{
    QStringList order;
    const auto add = [&](const QString &name) {
        if (devices.contains(name) && !order.contains(name) && name != QLatin1String("null"))
            order << name;
    };
    add(systemDefault);
    for (const char *preferred : {"default", "pipewire", "pulse", "sysdefault"})
        add(QLatin1String(preferred));
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it)
        add(it.key());
    return order.mid(0, kMaxSourcesTried);
}

QStringList audioSourceProbeArguments(const QString &device)
{
    return {QStringLiteral("-hide_banner"),
            QStringLiteral("-nostdin"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-f"),
            QStringLiteral("alsa"),
            QStringLiteral("-i"),
            device,
            QStringLiteral("-t"),
            QStringLiteral("0.2"),
            QStringLiteral("-f"),
            QStringLiteral("null"),
            QStringLiteral("-")};
}

bool askRecordingToFinish(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), SIGINT) == 0;
}

} // namespace Platform
