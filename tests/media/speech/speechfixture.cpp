/*
 * Supplies speech tests with model paths and raw 16 kHz mono 16-bit audio. Silence and constant
 * blocks are computed in memory, while the spoken phrase goes through two external programs,
 * espeak-ng to a WAV file and ffmpeg to raw samples. A failure on that path yields an empty array,
 * which callers have to check.
 */
#include "speechfixture.h"

#include "media/speech/stt.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

namespace SpeechFixture {

namespace {

// 16000 samples a second times 2 bytes.
const int kBytesPerSecond = 32000;

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Also false when the program cannot be started. The second wait lets a killed process end
    // before its QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

SttModel smallModel()
{
    const QString data = QStringLiteral(TESTS_SOURCE_DIR "/media/speech/data/");
    return {QStringLiteral("/usr/share/pocketsphinx/model/en-us/en-us"), data + QStringLiteral("words.lm"),
            data + QStringLiteral("words.dic")};
}

SttModel missingModel()
{
    const QString nowhere = QStringLiteral(TESTS_SOURCE_DIR "/media/speech/data/no-such-model/");
    return {nowhere + QStringLiteral("hmm"), nowhere + QStringLiteral("words.lm"),
            nowhere + QStringLiteral("words.dic")};
}

QByteArray silence(int milliseconds)
{
    // 32 bytes a millisecond: 300 ms give 9600 bytes, or 4800 whole samples.
    return QByteArray(kBytesPerSecond / 1000 * milliseconds, '\0');
}

QByteArray block(qint16 value, int samples)
{
    // May stay uninitialized because the loop writes both bytes of each sample.
    QByteArray bytes(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(value, bytes.data() + 2 * i);
    return bytes;
}

QByteArray helloWorld()
{
    // Kept for the whole run once made; after a failure it stays empty, so the next call tries
    // again.
    static QByteArray rendered;
    if (!rendered.isEmpty())
        return rendered;
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("hello.wav"));
    const QString raw = dir.filePath(QStringLiteral("hello.raw"));
    if (!run(QStringLiteral("espeak-ng"),
             {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("120"),
              QStringLiteral("-g"), QStringLiteral("8"), QStringLiteral("-w"), wav,
              QStringLiteral("hello world")}))
        return {};
    if (!run(QStringLiteral("ffmpeg"),
             {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
              QStringLiteral("-i"), wav, QStringLiteral("-ar"), QStringLiteral("16000"),
              QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("s16le"),
              raw}))
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    rendered = silence(300) + file.readAll() + silence(500);
    return rendered;
}

} // namespace SpeechFixture
