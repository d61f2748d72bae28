// Opening one native document in a process of its own, for its time and its memory: the peak
// resident size during the open and what stays resident after it, next to the file's size, and
// the same after every page has been shown once on a board view of 1920 x 1080.
//   LUMORA_OPEN_FILE=doc.sorvel build/bench/bench_open
// Without LUMORA_OPEN_FILE the document of pictures and strokes below is made (88 pages, about
// 190 MB, kept as $LUMORA_PICTURE_DOC, default: sorvel-pictures.sorvel in the temp folder) and
// opened. Run one benchmark per process (--benchmark_filter): the peak is the process's.
// BM_SavePictureLesson opens a lesson of 100 pictures of PDF pages and saves it again.
#include "bench/support/benchmemory.h"
#include "bench/support/benchsupport.h"
#include "bench/support/picturedocument.h"
#include "bench/support/picturelesson.h"
#include "board/graphicsview.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "files/sorvel/sorvelfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir *scratch()
{
    static QTemporaryDir folder;
    return &folder;
}

QString picturePath()
{
    const QByteArray named = qgetenv("LUMORA_PICTURE_DOC");
    return named.isEmpty() ? QDir::temp().filePath(QStringLiteral("sorvel-pictures.sorvel"))
                           : QString::fromLocal8Bit(named);
}

QString pictureDocument()
{
    const QString path = picturePath();
    if (QFileInfo(path).isFile())
        return path;
    // Made in a process of its own: what making it holds must not count in the open's peak.
    const int made = QProcess::execute(QCoreApplication::applicationFilePath(),
                                       {QStringLiteral("--benchmark_filter=BM_MakePictureDocument")});
    return made == 0 && QFileInfo(path).isFile() ? path : QString();
}

void BM_MakePictureDocument(benchmark::State &state)
{
    const QString path = picturePath();
    for (auto _ : state) {
        if (!PictureDocument().write(path))
            state.SkipWithError("the picture document could not be written");
    }
    state.counters["file_MB"] = QFileInfo(path).size() / (1024.0 * 1024.0);
}
BENCHMARK(BM_MakePictureDocument)->Unit(benchmark::kSecond)->Iterations(1);

QString documentToOpen()
{
    const QByteArray named = qgetenv("LUMORA_OPEN_FILE");
    return named.isEmpty() ? pictureDocument() : QString::fromLocal8Bit(named);
}

// Shows each page on a board view and paints it once, as turning the pages in class does.
void turnEveryPage(BDocument *document, GraphicsView &view)
{
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (BPage *page : document->pages()) {
        view.setPage(page);
        QPainter painter(&frame);
        view.viewport()->render(&painter);
        QCoreApplication::processEvents();
    }
    view.setPage(nullptr);
}

void BM_OpenFile(benchmark::State &state)
{
    const bool turnPages = state.range(0) != 0;
    const QString path = documentToOpen();
    if (path.isEmpty()) {
        state.SkipWithError("the document to open could not be made");
        return;
    }
    const double fileMegabytes = QFileInfo(path).size() / (1024.0 * 1024.0);
    GraphicsView view(nullptr, ToolSelection::instance());
    view.resize(1920, 1080);
    double peak = 0;
    double after = 0;
    double before = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *document = new BDocument(BDocument::Board);
        SorvelFile format;
        format.setDocument(document);
        QCoreApplication::processEvents();
        before = BenchMemory::statusMegabytes("VmRSS:");
        BenchMemory::resetPeak();
        state.ResumeTiming();
        format.load(path);
        if (turnPages)
            turnEveryPage(document, view);
        state.PauseTiming();
        QCoreApplication::processEvents();
        peak = BenchMemory::statusMegabytes("VmHWM:");
        after = BenchMemory::statusMegabytes("VmRSS:");
        pages = document->pageCount();
        delete document;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = fileMegabytes;
    state.counters["rss_before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["rss_after_MB"] = after;
    state.counters["peak_per_file"] = peak / fileMegabytes;
    state.counters["pages"] = pages;
    state.SetLabel(QFileInfo(path).fileName().toStdString() + (turnPages ? ", every page shown" : ""));
}
BENCHMARK(BM_OpenFile)->Arg(0)->Arg(1)->ArgName("turn_pages")->Unit(benchmark::kMillisecond)->Iterations(1);

QString lessonPath()
{
    const QString named = qEnvironmentVariable("LUMORA_LESSON_FILE");
    return named.isEmpty() ? QDir::temp().filePath(QStringLiteral("sorvel-lesson-of-pictures.sorvel"))
                           : named;
}

// Writes the lesson of $LUMORA_LESSON_PAGES (default 100) pictures as $LUMORA_LESSON_FILE (default:
// sorvel-lesson-of-pictures.sorvel in the temp folder), for BM_SavePictureLesson and
// bench/program_save.py.
void BM_MakePictureLesson(benchmark::State &state)
{
    PictureLesson lesson;
    if (qEnvironmentVariableIsSet("LUMORA_LESSON_PAGES"))
        lesson.pages = qEnvironmentVariableIntValue("LUMORA_LESSON_PAGES");
    for (auto _ : state) {
        if (!lesson.write(lessonPath()))
            state.SkipWithError("the lesson could not be written");
    }
    state.counters["pages"] = lesson.pages;
    state.counters["file_MB"] = QFileInfo(lessonPath()).size() / (1024.0 * 1024.0);
}
BENCHMARK(BM_MakePictureLesson)->Unit(benchmark::kSecond)->Iterations(1);

// A lesson of 100 pictures opened and saved again: what the save needs beyond what the open left
// resident. Each picture decoded would be 8.7 MB; the save writes the bytes the pictures came in,
// so beyond 100 MB the run fails.
void BM_SavePictureLesson(benchmark::State &state)
{
    constexpr double boundMegabytes = 100;
    if (!QFileInfo(lessonPath()).isFile()) {
        const int made = QProcess::execute(QCoreApplication::applicationFilePath(),
                                           {QStringLiteral("--benchmark_filter=BM_MakePictureLesson")});
        if (made != 0 || !QFileInfo(lessonPath()).isFile()) {
            state.SkipWithError("the lesson could not be made");
            return;
        }
    }
    const QString saved = scratch()->filePath(QStringLiteral("saved-again.sorvel"));
    double opened = 0;
    double peak = 0;
    int pages = 0;
    bool written = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto *document = new BDocument(BDocument::Board);
        SorvelFile format;
        format.setDocument(document);
        format.load(lessonPath());
        QCoreApplication::processEvents();
        pages = document->pageCount();
        opened = BenchMemory::statusMegabytes("VmRSS:");
        BenchMemory::resetPeak();
        state.ResumeTiming();
        written = format.save(saved);
        state.PauseTiming();
        peak = BenchMemory::statusMegabytes("VmHWM:");
        delete document;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["rss_opened_MB"] = opened;
    state.counters["save_peak_MB"] = peak;
    state.counters["save_above_open_MB"] = peak - opened;
    state.counters["file_MB"] = QFileInfo(saved).size() / (1024.0 * 1024.0);
    if (!written)
        state.SkipWithError("the lesson could not be saved");
    else if (peak - opened > boundMegabytes)
        state.SkipWithError("saving the lesson needed more than 100 MB beyond what the open left");
}
BENCHMARK(BM_SavePictureLesson)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    BenchSetup setup;
    setup.settingsFolder = scratch()->path();
    return runBenchmarks(argc, argv, setup);
}
