// Text recognition of a whole A4 page at 300 dpi: the picture-text window's worker, and the same
// picture through the engine's own command line program as a yardstick.
#include "bench/support/benchsupport.h"
#include "media/ocr/imageocr.h"
#include "ocrpictures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_RecognizeA4Page(benchmark::State &state)
{
    const QString data = OcrPictures::dataFolder();
    if (data.isEmpty()) {
        state.SkipWithError("no English language data installed");
        return;
    }
    const QImage page = OcrPictures::a4Page();
    int characters = 0;
    for (auto _ : state) {
        ImageOCR worker;
        worker.setImage(&page);
        worker.setLanguage(QStringLiteral("eng"));
        worker.setLanguagePath(data);
        worker.setAreas({page.rect()});
        worker.setJobType(ImageOCR::JT_TEXT);
        QString text;
        QObject::connect(&worker, &ImageOCR::recognized, [&text](const QString &hocr, int) { text += hocr; });
        worker.startJob();
        if (text.isEmpty()) {
            state.SkipWithError("nothing recognised");
            return;
        }
        characters = text.size();
    }
    state.counters["hocr_chars"] = characters;
}
BENCHMARK(BM_RecognizeA4Page)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same page, engine settings and output (hOCR) through the command line program.
void BM_RecognizeA4PageCommandLine(benchmark::State &state)
{
    const QString data = OcrPictures::dataFolder();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.png"));
    if (data.isEmpty() || !OcrPictures::a4Page().save(file)) {
        state.SkipWithError("no English language data installed or no picture written");
        return;
    }
    int characters = 0;
    for (auto _ : state) {
        QProcess tesseract;
        tesseract.start(QStringLiteral("tesseract"),
                        {file, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("eng"),
                         QStringLiteral("--psm"), QStringLiteral("1"), QStringLiteral("--tessdata-dir"), data,
                         QStringLiteral("hocr")});
        if (!tesseract.waitForFinished(600000) || tesseract.exitCode() != 0) {
            state.SkipWithError("the tesseract program did not run");
            return;
        }
        characters = tesseract.readAllStandardOutput().size();
    }
    state.counters["hocr_chars"] = characters;
}
BENCHMARK(BM_RecognizeA4PageCommandLine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
