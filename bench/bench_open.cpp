// Opening one native document in a process of its own, for its time and its memory: the peak
// resident size during the open and what stays resident after it, next to the file's size, and
// the same after every page has been shown once on a board view of 1920 x 1080.
//   LUMORA_OPEN_FILE=doc.sorvel build/bench/bench_open
// Without LUMORA_OPEN_FILE the document of pictures and strokes below is made (88 pages, about
// 190 MB, kept as $LUMORA_PICTURE_DOC, default: sorvel-pictures.sorvel in the temp folder) and
// opened. Run one benchmark per process (--benchmark_filter): the peak is the process's.
#include "bench/support/benchsupport.h"
#include "board/graphicsview.h"
#include "board/toolselection.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "files/sorvel/sorvelfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int PicturePages = 88;
constexpr int StrokesPerPicturePage = 40;

QTemporaryDir *scratch()
{
    static QTemporaryDir folder;
    return &folder;
}

// Kilobytes of a line of /proc/self/status ("VmHWM:", "VmRSS:").
double statusMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// From here the peak resident size counts again from what is resident now.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A photograph-like picture: smooth colour fields with grain, which JPEG cannot shrink much.
QString writePhoto(int index)
{
    const QString path = scratch()->filePath(QStringLiteral("photo-%1.jpg").arg(index));
    QImage image(2600, 1700, QImage::Format_RGB32);
    QRandomGenerator random(quint32(index + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(90));
            line[x] =
                qRgb((x / 7 + index * 13 + grain) & 255, (y / 5 + grain) & 255, ((x + y) / 9 + grain) & 255);
        }
    }
    image.save(path, "JPEG", 88);
    return path;
}

QString pictureDocument()
{
    const QByteArray named = qgetenv("LUMORA_PICTURE_DOC");
    const QString path = named.isEmpty() ? QDir::temp().filePath(QStringLiteral("sorvel-pictures.sorvel"))
                                         : QString::fromLocal8Bit(named);
    if (QFileInfo(path).isFile())
        return path;
    BDocument document(BDocument::Board);
    document.clear();
    QRandomGenerator random(11);
    for (int p = 0; p < PicturePages; ++p) {
        BPage *page =
            p == 0 ? document.currentPage() : document.addPage(QString(), QStringLiteral("Default"));
        auto *image = new BImage;
        image->loadImage(QPointF(40, 40), writePhoto(p), false);
        image->scaleToRect(QSizeF(1300, 850));
        page->addObject(image);
        for (int s = 0; s < StrokesPerPicturePage; ++s) {
            auto *path = new BPath(ToolSelection::T_PEN_PEN);
            QPointF at(random.bounded(1800.0), random.bounded(1000.0));
            path->startStroke(at);
            for (int i = 1; i < 24; ++i) {
                const QPointF next = at + QPointF(random.bounded(14.0) - 7, random.bounded(14.0) - 7);
                path->addPoint(at, next);
                at = next;
            }
            path->endStroke();
            path->finishDrawing();
            page->addObject(path);
        }
    }
    SorvelFile format;
    format.setDocument(&document);
    format.save(path);
    return path;
}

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
        before = statusMegabytes("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        format.load(path);
        if (turnPages)
            turnEveryPage(document, view);
        state.PauseTiming();
        QCoreApplication::processEvents();
        peak = statusMegabytes("VmHWM:");
        after = statusMegabytes("VmRSS:");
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

} // namespace

int main(int argc, char **argv)
{
    BenchSetup setup;
    setup.settingsFolder = scratch()->path();
    return runBenchmarks(argc, argv, setup);
}
