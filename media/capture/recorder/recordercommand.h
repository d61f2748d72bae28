#pragma once

#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

// What one recording asks of ffmpeg: the output file, the source rectangle on the screen, the
// size of the encoded frames, the sound device (any text that names none means no sound) and
// the frame rate as the window shows it ("24", "29.97").
struct RecordingRequest
{
    QString path;
    QSize inputSize;
    QSize outputSize;
    QString audio;
    QString fps = QStringLiteral("15");
    int x = 0;
    int y = 0;
};

// ffmpeg's arguments, one value each: a quote or a blank in a path or a device name stays part
// of that value and never starts another argument.
namespace RecorderCommand {
// The DirectShow screen source of the Windows recorder, with the device's sound when one is named.
QStringList dshowInput(const QString &audioDevice);
// What follows the input on every system: frame rate, frame size, quality (the WMV encoder gets a
// lowest quantiser, the others the best fixed one) and the file, whose extension makes ffmpeg
// choose the container and the codecs.
QStringList outputArguments(const RecordingRequest &request);
// Asks ffmpeg to print the DirectShow devices and stop.
QStringList dshowDeviceListArguments();
// The DirectShow audio devices of that listing: the quoted name of one line and the quoted
// alternative name of the line after it.
QMap<QString, QString> parseDshowAudioDevices(const QString &errorOutput);
// The command as one line for the log, each argument that holds a blank or a quote in quotes.
QString logLine(const QString &program, const QStringList &arguments);
// Case-insensitive: the WMV encoder takes other quality options.
bool isWmvPath(const QString &path);
// The user message for what ffmpeg left on its error output at exit; empty when none fits.
QString errorMessage(const QString &errorOutput);
// ffmpeg's own words for why it stopped: the first line it logged as an error or a fatal error
// (its level and source tags taken off), else its last line that is no progress report; empty
// when it said nothing.
QString ffmpegReason(const QString &errorOutput);
// Whether that output shows ffmpeg recording: it says so before it reads its first frame.
bool isRecording(const QString &errorOutput);
} // namespace RecorderCommand
