// Text recognition of a whole A4 page at 300 dpi: the picture-text window's worker, and the same
// picture through the engine's own command line program as a yardstick. Then the window's memory
// for a picture too large to read whole: peak_MB is the process's peak while the window opens the
// file (and recognises a part of it, where it could be read), kept_MB what it holds afterwards.
#include "bench/support/benchsupport.h"
#include "media/ocr/imageocr.h"
#include "media/ocr/imageocrwidget.h"
#include "ocrpictures.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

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

// VmHWM and VmRSS of this process in MB; writing 5 to clear_refs starts the peak afresh.
double memoryMB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toDouble() / 1024.0;
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The window opening a white PNG of side x side pixels from the file, as after its open dialog,
// and recognising a 1000-pixel square of it when the picture was taken.
void BM_OcrWindowOpensLargePicture(benchmark::State &state)
{
    const int side = int(state.range(0));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("large.png"));
    if (!OcrPictures::writeBlankPng(file, QSize(side, side)) || !resetPeak()) {
        state.SkipWithError("the picture was not written, or the peak cannot be measured here");
        return;
    }
    double peak = 0;
    double kept = 0;
    double before = 0;
    bool taken = false;
    for (auto _ : state) {
        ImageOcrWidget window;
        QCoreApplication::processEvents();
        before = memoryMB("VmRSS");
        resetPeak();
        window.setImage(file);
        taken = !window.workingImage().isNull();
        if (taken) {
            window.preview()->addTextArea(QRect(0, 0, 1000, 1000));
            QEventLoop loop;
            QObject::connect(&window, &ImageOcrWidget::idle, &loop, &QEventLoop::quit);
            QTimer::singleShot(600000, &loop, &QEventLoop::quit);
            window.ocrImage();
            loop.exec();
        }
        QCoreApplication::processEvents();
        peak = memoryMB("VmHWM");
        kept = memoryMB("VmRSS");
    }
    state.counters["file_MB"] = QFileInfo(file).size() / 1048576.0;
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["kept_MB"] = kept;
    state.counters["taken"] = taken ? 1 : 0;
}
BENCHMARK(BM_OcrWindowOpensLargePicture)
    ->ArgName("side")
    ->Arg(20000)
    ->Arg(12000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The engine's command line program on the same 20000-pixel picture, its peak from /usr/bin/time.
void BM_TesseractCommandLargePicture(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("large.png"));
    const QString report = folder.filePath(QStringLiteral("peak.txt"));
    const QString data = OcrPictures::dataFolder();
    if (data.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/bin/time")) ||
        !OcrPictures::writeBlankPng(file, QSize(20000, 20000))) {
        state.SkipWithError("needs the English language data, /usr/bin/time and the picture");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        QProcess tesseract;
        tesseract.start(QStringLiteral("/usr/bin/time"),
                        {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report,
                         QStringLiteral("tesseract"), file, QStringLiteral("stdout"), QStringLiteral("-l"),
                         QStringLiteral("eng"), QStringLiteral("--tessdata-dir"), data});
        if (!tesseract.waitForFinished(1800000)) {
            state.SkipWithError("the tesseract program did not finish");
            return;
        }
        QFile kilobytes(report);
        if (kilobytes.open(QIODevice::ReadOnly))
            peak =
                QString::fromLatin1(kilobytes.readAll()).trimmed().section(QLatin1Char('\n'), -1).toDouble() /
                1024.0;
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_TesseractCommandLargePicture)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
