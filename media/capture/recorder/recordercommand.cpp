// ffmpeg's command line for a screen recording, as a list of arguments.
#include "media/capture/recorder/recordercommand.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

namespace {

// A listing is a few dozen lines; more is not ffmpeg speaking.
constexpr int kMaxListingLines = 4096;
// Limits the number of different names that parseDshowAudioDevices keeps.
constexpr int kMaxDevices = 256;
// ffmpeg's reason is one line; a longer one is not worth a message box.
constexpr int kMaxReasonLength = 400;

// The text between the first and the second double quote; null when the line has fewer than two.
QString quoted(const QString &line)
{
    const int first = line.indexOf(QLatin1Char('"'));
    if (first < 0)
        return QString();
    const int second = line.indexOf(QLatin1Char('"'), first + 1);
    if (second < 0)
        return QString();
    // Two quotes with nothing between them give an empty string that is not null, so callers can
    // tell it from a line without quotes.
    return line.mid(first + 1, second - first - 1);
}

// The context must be the one given to QT_TRANSLATE_NOOP in errorMessage, or the translation is
// not found.
QString tr(const char *text)
{
    return QCoreApplication::translate("ScreenCameraRecorder", text);
}

} // namespace

namespace RecorderCommand {

// Picture and sound form a single argument, as in "video=screen-capture-recorder:audio=Mic". A
// device name with spaces needs no quotes in an argument list.
QStringList dshowInput(const QString &audioDevice)
{
    QString input = QStringLiteral("video=screen-capture-recorder");
    if (!audioDevice.isEmpty())
        input += QStringLiteral(":audio=") + audioDevice;
    return {QStringLiteral("-f"), QStringLiteral("dshow"), QStringLiteral("-i"), input};
}

bool isWmvPath(const QString &path)
{
    return path.endsWith(QLatin1String("wmv"), Qt::CaseInsensitive);
}

// ffmpeg applies options to the file that follows them, so the path comes last. An mp4 of 1280x720
// at 15 frames gives "-r 15 -s 1280x720 -q 1 out.mp4".
QStringList outputArguments(const RecordingRequest &request)
{
    QStringList arguments{
        QStringLiteral("-r"), request.fps, QStringLiteral("-s"),
        QStringLiteral("%1x%2").arg(request.outputSize.width()).arg(request.outputSize.height())};
    if (isWmvPath(request.path))
        arguments << QStringLiteral("-qmin") << QStringLiteral("3");
    else
        arguments << QStringLiteral("-q") << QStringLiteral("1");
    arguments << request.path;
    return arguments;
}

// The listing option must stand before the input it applies to. The input name only fills the
// place ffmpeg requires; the list arrives on the error output, which parseDshowAudioDevices reads.
QStringList dshowDeviceListArguments()
{
    return {QStringLiteral("-loglevel"), QStringLiteral("40"),   QStringLiteral("-list_devices"),
            QStringLiteral("true"),      QStringLiteral("-f"),   QStringLiteral("dshow"),
            QStringLiteral("-i"),        QStringLiteral("dummy")};
}

// Maps each audio device's name to its alternative name, which ffmpeg prints in quotes on the next
// line. A line with "Mic" followed by one with "@device_x" gives the entry Mic, @device_x.
QMap<QString, QString> parseDshowAudioDevices(const QString &errorOutput)
{
    QMap<QString, QString> devices;
    QString text = errorOutput;
    const int divider = text.indexOf(QLatin1String("DirectShow audio devices"));
    const bool hasDivider = divider >= 0;
    // Cuts off what precedes the heading, so that video devices listed there are not taken for
    // audio ones.
    if (hasDivider)
        text = text.mid(divider);
    else
        qWarning() << "Warning: unable to find audio divider string in output";
    const QStringList lines = text.split(QLatin1Char('\n')).mid(0, kMaxListingLines);
    for (int i = 0; i < lines.size(); ++i) {
        // Without the heading, a line must mention audio itself to start a pair; its second line
        // is read without that test.
        if (!hasDivider && !lines.at(i).contains(QLatin1String("audio"), Qt::CaseInsensitive))
            continue;
        const QString name = quoted(lines.at(i));
        if (name.isNull())
            continue;
        // A name on the last line has no partner, so it is dropped.
        if (i == lines.size() - 1) {
            qWarning() << "Warning: unable to read device id";
            break;
        }
        // Steps onto the partner line, so the loop does not take the alternative name for another
        // device.
        ++i;
        const QString alternative = quoted(lines.at(i));
        // At the limit new names are ignored, but a name already present still gets its later
        // value.
        if (!alternative.isNull() && (devices.size() < kMaxDevices || devices.contains(name)))
            devices.insert(name, alternative);
    }
    return devices;
}

// Joins the command for reading in a log. Arguments that are empty or hold a space or a quote are
// wrapped: my file.mp4 becomes "my file.mp4", and a quote inside gets a backslash.
QString logLine(const QString &program, const QStringList &arguments)
{
    QStringList parts;
    for (const QString &argument : QStringList(program) + arguments) {
        if (argument.isEmpty() || argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('"')))
            parts << QLatin1Char('"') +
                         QString(argument).replace(QLatin1String("\""), QLatin1String("\\\"")) +
                         QLatin1Char('"');
        else
            parts << argument;
    }
    return parts.join(QLatin1Char(' '));
}

QString errorMessage(const QString &errorOutput)
{
    struct Known
    {
        const char *output;
        const char *message;
    };
    // The X server stands for the screen source where there is no DirectShow filter.
    static const Known known[] = {
        {"screen-capture-recorder: Input/output error",
         QT_TRANSLATE_NOOP("ScreenCameraRecorder", "Unable to find codec. Check installation.")},
        {"Could not find video device",
         QT_TRANSLATE_NOOP("ScreenCameraRecorder", "Unable to find capture video device..")},
        {"Cannot open display",
         QT_TRANSLATE_NOOP("ScreenCameraRecorder", "Unable to find capture video device..")},
        {"Invalid argument", QT_TRANSLATE_NOOP("ScreenCameraRecorder", "Unable to start, internal error..")},
    };
    // The first match wins, so the general "Invalid argument" stays last and cannot hide a more
    // precise cause printed with it. Unknown output gives an empty string.
    for (const Known &entry : known) {
        if (errorOutput.contains(QLatin1String(entry.output), Qt::CaseInsensitive))
            return tr(entry.message);
    }
    return QString();
}

// Returns the first line marked error or fatal; without one, the last line that is not progress,
// or an empty string if there is none.
QString ffmpegReason(const QString &errorOutput)
{
    // "[alsa @ 0x55d1c0] [error] cannot open audio device jack (No such file or directory)"
    static const QRegularExpression tags(QStringLiteral("^(?:\\[[^\\]]* @ [^\\]]*\\]\\s*)?\\[(\\w+)\\]\\s*"));
    QString last;
    // ffmpeg rewrites its progress line with a carriage return alone, so both characters end a
    // line.
    const QStringList lines = errorOutput.split(QRegularExpression(QStringLiteral("[\\r\\n]")));
    for (const QString &raw : lines) {
        QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("frame=")) ||
            line.startsWith(QLatin1String("size=")))
            continue;
        // The sample above yields the level "error" and the text from "cannot open" on. A line
        // with only a component tag, such as "[dshow @ 0x1] text", does not match and keeps its
        // tag.
        const QRegularExpressionMatch tag = tags.match(line);
        const QString level = tag.hasMatch() ? tag.captured(1) : QString();
        if (tag.hasMatch())
            line = line.mid(tag.capturedLength()).trimmed();
        if (line.isEmpty())
            continue;
        if (level == QLatin1String("error") || level == QLatin1String("fatal"))
            return line.left(kMaxReasonLength);
        last = line;
    }
    return last.left(kMaxReasonLength);
}

// A progress line counts only after a line break, so "frame=" in the middle of a message does not.
// The break and the word must be in the same string, so pass the collected output and not single
// chunks.
bool isRecording(const QString &errorOutput)
{
    return errorOutput.contains(QLatin1String("Press [q] to stop")) ||
           errorOutput.contains(QLatin1String("\nframe=")) || errorOutput.contains(QLatin1String("\rframe="));
}

} // namespace RecorderCommand
