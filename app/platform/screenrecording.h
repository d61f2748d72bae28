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
// ffmpeg's input arguments for the screen rectangle and, when the device is not empty, its sound.
QStringList screenRecordingInput(const QRect &source, const QString &audioDevice);
// Asks ffmpeg to list the sound sources it can record and stop.
QStringList audioSourceListArguments();
// The sound sources of that listing (standard output): device name to its description.
QMap<QString, QString> parseAudioSources(const QString &output);
} // namespace Platform
