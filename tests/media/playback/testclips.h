#pragma once

#include <QSize>
#include <QString>

class BMultimedia;

// Clips the tests make with ffmpeg: its test pattern with a tone, or a tone alone.
namespace TestClips {

// A video of the test pattern (160 x 120, 25 frames a second) with a 440 Hz tone; empty when
// ffmpeg is missing or fails.
QString video(const QString &folder, const QString &name = QStringLiteral("clip.avi"), int seconds = 3);
QString sound(const QString &folder, const QString &name = QStringLiteral("tone.wav"), int seconds = 3);
// An MPEG transport stream whose frames are solid red and solid green in turn, each frame a
// picture of its own (no frame built from another), as a screen share sends.
QString alternating(const QString &folder, const QSize &size, int rate, int seconds);

// An MP4 of the test pattern cut in half: it starts as a clip should, but the index at its end,
// without which no player finds its tracks, is gone.
QString cutShort(const QString &folder, const QString &name = QStringLiteral("cut.mp4"));
// A video (160 x 120, 25 frames a second) of one colour for its first seconds and another for
// the rest.
QString twoColours(const QString &folder, const QString &name, int firstSeconds, const QString &firstColour,
                   int secondSeconds, const QString &secondColour);
// Whether the object's frame holds the pattern rather than the black of a fresh buffer.
bool showsPicture(const BMultimedia &media);
// libvlc's player time, waited for until it passes the given milliseconds.
bool waitForTime(const BMultimedia &media, qint64 atLeastMs, int timeoutMs = 20000);

} // namespace TestClips
