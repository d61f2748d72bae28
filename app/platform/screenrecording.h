#pragma once

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

// What stands in for the DirectShow screen filter and sound devices of a screen recording: on
// Linux ffmpeg grabs the X display (x11grab, the rectangle given as arguments) and records an
// ALSA device.
namespace Platform {
// The ffmpeg program to run; empty when none is installed.
QString ffmpegProgram();
// ffmpeg's input arguments for the screen rectangle grabbed at the frame rate and, when the device
// is not empty, its sound. ffmpeg marks every line it logs with its level ("[error]").
QStringList screenRecordingInput(const QRect &source, const QString &audioDevice,
                                 const QString &fps = QStringLiteral("15"));
// Asks ffmpeg to list the sound sources it can record and stop.
QStringList audioSourceListArguments();
// The sound sources of that listing (standard output): device name to its description.
QMap<QString, QString> parseAudioSources(const QString &output);
// The source the listing marks as the system's default; empty when it marks none.
QString defaultAudioSource(const QString &output);
// The sources worth trying as a recording's sound, best first: the system's default, then the
// sound servers, then the others. A source that records nothing (ALSA's "null") is none.
QStringList audioSourcesToTry(const QMap<QString, QString> &devices, const QString &systemDefault);
// ffmpeg records a moment of the source and stops: it exits with 0 when the source records.
QStringList audioSourceProbeArguments(const QString &device);
// What stands in for "q" on ffmpeg's keyboard: an interrupt, which ffmpeg answers the same way
// (it finishes the file and exits) but at once, where it looks at its keyboard only every 100 ms.
bool askRecordingToFinish(qint64 pid);
} // namespace Platform
