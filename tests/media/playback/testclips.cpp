/*
 * Makes short media clips with the ffmpeg program and checks what a player does with them. The
 * clip functions describe their picture and sound as generated sources and hand them to one
 * helper, which runs ffmpeg and returns the path of the new file, or an empty string on failure.
 * Callers therefore have to test the path before playing it. The last two functions take a player
 * object and tell whether it shows a real picture and whether it has reached a given time.
 */
#include "testclips.h"

#include "media/playback/bmultimedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTest>

namespace {

// ffmpeg applies options to the file named after them, so the inputs come first, then the codecs,
// then the output path. "-y" overwrites an existing file and "-nostdin" keeps ffmpeg from reading
// the console.
QString runFfmpeg(const QString &path, const QStringList &inputs, const QStringList &codecs)
{
    QProcess ffmpeg;
    QStringList arguments{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                          QStringLiteral("-y")};
    arguments << inputs << codecs << path;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // Also false when ffmpeg could not be started or needs more than a minute.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qWarning() << "ffmpeg failed:" << ffmpeg.readAllStandardError();
        return QString();
    }
    // An exit code of 0 is not enough: a missing or empty file has size 0 and counts as a failure.
    return QFileInfo(path).size() > 0 ? path : QString();
}

} // namespace

QString TestClips::video(const QString &folder, const QString &name, int seconds)
{
    const QString length = QString::number(seconds);
    // Two inputs, a moving test pattern and a tone of equal length. At 25 frames a second, a clip
    // of 3 seconds has 75 pictures.
    return runFfmpeg(QDir(folder).filePath(name),
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=%1:size=160x120:rate=25").arg(length),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=%1").arg(length)},
                     {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                      QStringLiteral("4"), QStringLiteral("-c:a"), QStringLiteral("mp2"),
                      QStringLiteral("-shortest")});
}

// The format is fixed to WAV, whatever ending the name has.
QString TestClips::sound(const QString &folder, const QString &name, int seconds)
{
    return runFfmpeg(QDir(folder).filePath(name),
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=%1").arg(seconds)},
                     {QStringLiteral("-f"), QStringLiteral("wav")});
}

// The frame number N sets the colour: frame 0 is green, frame 1 red, frame 2 green again. The
// backslash before the comma in mod() keeps it from being read as the start of the next filter.
QString TestClips::alternating(const QString &folder, const QSize &size, int rate, int seconds)
{
    // Each frame is one colour, made at 2 × 2 and scaled up: the colour expression, worked out
    // for every pixel, took a minute of CPU for a 720p clip.
    const QString source = QStringLiteral("nullsrc=s=2x2:r=%3:d=%4,format=rgb24,"
                                          "geq=r=255*mod(N\\,2):g=255*(1-mod(N\\,2)):b=0,"
                                          "scale=%1:%2:flags=neighbor")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(rate)
                               .arg(seconds);
    // "-g 1" makes every frame a key frame, so none is built from its neighbour of the other
    // colour.
    return runFfmpeg(
        QDir(folder).filePath(QStringLiteral("alternating-%1x%2.ts").arg(size.width()).arg(size.height())),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source},
        {QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-q:v"), QStringLiteral("2"),
         QStringLiteral("-g"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("mpegts")});
}

QString TestClips::cutShort(const QString &folder, const QString &name)
{
    // The complete clip stays in the folder under its own prefix, so the two files do not
    // overwrite each other.
    const QString whole = video(folder, QStringLiteral("whole-") + name);
    QFile file(whole);
    if (whole.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray half = file.read(file.size() / 2);
    QFile cut(QDir(folder).filePath(name));
    // A partly written file is reported as a failure as well.
    if (!cut.open(QIODevice::WriteOnly | QIODevice::Truncate) || cut.write(half) != half.size())
        return QString();
    return cut.fileName();
}

// The two pieces are joined without sound. With 2 and 3 seconds the clip lasts 5 seconds and
// changes colour at frame 50.
QString TestClips::twoColours(const QString &folder, const QString &name, int firstSeconds,
                              const QString &firstColour, int secondSeconds, const QString &secondColour)
{
    const auto colour = [](const QString &name, int seconds) {
        return QStringLiteral("color=c=%1:s=160x120:r=25:d=%2").arg(name).arg(seconds);
    };
    return runFfmpeg(QDir(folder).filePath(name),
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      colour(firstColour, firstSeconds), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), colour(secondColour, secondSeconds),
                      QStringLiteral("-filter_complex"), QStringLiteral("[0:v][1:v]concat=n=2:v=1:a=0")},
                     {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                      QStringLiteral("4"), QStringLiteral("-g"), QStringLiteral("25")});
}

bool TestClips::showsPicture(const BMultimedia &media)
{
    // One fixed format makes equal colours compare equal. A null image has no rows, so the result
    // is then false.
    const QImage frame = media.toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    // Every fourth pixel in both directions is enough: 40 x 30 = 1200 samples for a 160 x 120
    // picture.
    for (int y = 0; y < frame.height(); y += 4) {
        for (int x = 0; x < frame.width(); x += 4)
            colours.insert(frame.pixel(x, y));
    }
    // the pattern has colour bars, a gradient and moving boxes; a fresh frame is one black
    return colours.size() > 8;
}

// Events are processed while waiting. Returns true as soon as the time is reached, or false after
// timeoutMs.
bool TestClips::waitForTime(const BMultimedia &media, qint64 atLeastMs, int timeoutMs)
{
    return QTest::qWaitFor([&] { return media.currentTimeMs() >= atLeastMs; }, timeoutMs);
}
