// Speech turned into text: the recogniser decoding the spoken "hello world" fixture (about 2 s of
// speech, 2.8 s with its silence) with the tests' small language model. real_time_factor is the
// decoding time over the audio's length; below 1 the recogniser keeps up with the teacher.
#include "bench/support/benchsupport.h"
#include "media/speech/stt.h"
#include "speechfixture.h"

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
    // One decoder hears every utterance and adapts to the voice as it goes, so later passes over
    // the same words may differ from the first.
    state.counters["recognised"] = double(recognised) / state.iterations();
}
BENCHMARK(BM_DecodeHelloWorld)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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
