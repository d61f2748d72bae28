// Speech turned into text: the recogniser decoding the spoken "hello world" fixture (about 2 s of
// speech, 2.8 s with its silence) with the tests' small language model, and the decoder's own
// command on the same audio and model as a yardstick. real_time_factor is the decoding time over
// the audio's length; below 1 the recogniser keeps up with the teacher. recognised is the share of
// passes that read "hello world".
#include "bench/support/benchsupport.h"
#include "media/speech/stt.h"
#include "speechfixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_DecodeHelloWorld(benchmark::State &state)
{
    const QByteArray speech = SpeechFixture::helloWorld();
    if (speech.isEmpty()) {
        state.SkipWithError("espeak-ng or ffmpeg could not render the fixture");
        return;
    }
    STT::setModel(SpeechFixture::smallModel());
    STT stt;
    if (!stt.isReady()) {
        state.SkipWithError("the recogniser's models did not load");
        return;
    }
    QString text;
    // Set on the worker, read here only after the pass has ended.
    QObject::connect(
        &stt, &STT::detectedText, &stt, [&text](const QString &found) { text = found; },
        Qt::DirectConnection);
    const double audioSeconds = speech.size() / 32000.0;
    double decodeSeconds = 0;
    int recognised = 0;
    for (auto _ : state) {
        text.clear();
        const auto start = std::chrono::steady_clock::now();
        stt.addData(speech);
        stt.wait();
        decodeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (text == QLatin1String("hello world"))
            ++recognised;
    }
    state.counters["audio_s"] = audioSeconds;
    state.counters["real_time_factor"] = decodeSeconds / state.iterations() / audioSeconds;
    // One decoder hears every pass, as the panel's recogniser hears every utterance.
    state.counters["recognised"] = double(recognised) / state.iterations();
}
BENCHMARK(BM_DecodeHelloWorld)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same audio, acoustic model, language model and dictionary through pocketsphinx_continuous
// (Debian's pocketsphinx package), one run a pass; its time includes loading the models.
void BM_DecodeHelloWorldCommandLine(benchmark::State &state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pocketsphinx_continuous"));
    const QByteArray speech = SpeechFixture::helloWorld();
    QTemporaryDir folder;
    const QString raw = folder.filePath(QStringLiteral("hello.raw"));
    QFile file(raw);
    if (program.isEmpty() || speech.isEmpty() || !file.open(QIODevice::WriteOnly) ||
        file.write(speech) != speech.size()) {
        state.SkipWithError("pocketsphinx_continuous is not installed or the fixture was not written");
        return;
    }
    file.close();
    const SttModel model = SpeechFixture::smallModel();
    int recognised = 0;
    for (auto _ : state) {
        QProcess decoder;
        decoder.start(program, {QStringLiteral("-hmm"), model.hmm, QStringLiteral("-lm"), model.lm,
                                QStringLiteral("-dict"), model.dict, QStringLiteral("-infile"), raw,
                                QStringLiteral("-logfn"), QStringLiteral("/dev/null")});
        if (!decoder.waitForFinished(120000) || decoder.exitCode() != 0) {
            state.SkipWithError("pocketsphinx_continuous did not run");
            return;
        }
        if (QString::fromLatin1(decoder.readAllStandardOutput()).trimmed() == QLatin1String("hello world"))
            ++recognised;
    }
    state.counters["audio_s"] = speech.size() / 32000.0;
    state.counters["recognised"] = double(recognised) / state.iterations();
}
BENCHMARK(BM_DecodeHelloWorldCommandLine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Loading the models, which the panel does once on the GUI thread while it shows "Initializing".
void BM_LoadModels(benchmark::State &state)
{
    STT::setModel(SpeechFixture::smallModel());
    for (auto _ : state) {
        STT stt;
        if (!stt.isReady()) {
            state.SkipWithError("the recogniser's models did not load");
            return;
        }
    }
}
BENCHMARK(BM_LoadModels)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
