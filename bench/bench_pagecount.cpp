// Opening and saving documents against their size: 100, 1,000 and 10,000 pages of one stroke
// each in every format the program opens, and one stroke of many points. The time per page (or
// per point) shows whether the growth is linear.
//   build/bench/bench_pagecount --benchmark_filter='Open/sorvel'
// With LUMORA_BENCH_DOCUMENTS naming a folder, the documents are written there and kept (to be
// opened in the program: bench/program_pages.py).
#include "bench/support/benchsupport.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/inkstyle.h"
#include "document/toolselection.h"
#include "files/iopages.h"
#include "files/iwb/iwbfile.h"
#include "files/smart/smartfile.h"
#include "files/sorvel/sorvelfile.h"
#include "flipchartwriter.h"
#include "import/flipchart/prometheanfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTemporaryDir>

#include <cmath>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

enum Format { Sorvel, Iwb, Smart, Flipchart };
const char *const suffixes[] = {"sorvel", "iwb", "notebook", "flipchart"};

QTemporaryDir *scratch()
{
    static QTemporaryDir folder;
    return &folder;
}

QString documentPath(const QString &name)
{
    static const QString kept = qEnvironmentVariable("LUMORA_BENCH_DOCUMENTS");
    return kept.isEmpty() ? scratch()->filePath(name) : QDir(kept).filePath(name);
}

std::unique_ptr<IOPages> formatObject(Format format)
{
    switch (format) {
    case Sorvel:
        return std::make_unique<SorvelFile>();
    case Iwb:
        return std::make_unique<IwbFile>();
    case Smart:
        return std::make_unique<SmartFile>();
    case Flipchart:
        return std::make_unique<PrometheanFile>();
    }
    return nullptr;
}

// A stroke of the plain pen, or of the fancy pen stamping a small picture along its way.
void addStroke(BPage *page, int points, int seed, bool fancy = false)
{
    auto *path = new BPath(fancy ? ToolSelection::T_PEN_FANCY : ToolSelection::T_PEN_PEN);
    if (fancy) {
        QPixmap stamp(6, 6);
        stamp.fill(QColor(200, 30, 90));
        path->addPenInk(InkStyle(stamp));
    }
    // a scribble over the page, a pixel or two between points, as a long stroke is drawn
    const auto pointAt = [seed](int i) {
        return QPointF(900 + 800 * std::sin(i * 0.0011 + seed), 500 + 420 * std::sin(i * 0.0017 + seed));
    };
    QPointF at = pointAt(0);
    if (fancy) {
        // fancy ink comes from files, as a path
        QPainterPath line(at);
        for (int i = 1; i < points; ++i)
            line.lineTo(pointAt(i));
        path->finishDrawing();
        path->setPath(line, true);
        page->addObject(path);
        return;
    }
    path->startStroke(at);
    for (int i = 1; i < points; ++i) {
        const QPointF next = pointAt(i);
        path->addPoint(at, next);
        at = next;
    }
    path->endStroke();
    path->finishDrawing();
    page->addObject(path);
}

QByteArray flipchartOfPages(int pages)
{
    FlipchartWriter::Builder builder;
    for (int p = 0; p < pages; ++p) {
        const int page = builder.addPage(1024, 768);
        FlipchartWriter::Placement place;
        place.x = 100 + p % 500;
        place.y = 100;
        place.naturalWidth = 200;
        place.naturalHeight = 100;
        // kind 7: a shape (2 would be the page's settings once more)
        builder.addShape(page, 7, place, {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}},
                         FlipchartWriter::Line());
    }
    return builder.build();
}

// The document of that many pages in that format, written once per run.
QString documentFile(Format format, int pages, int pointsPerStroke, bool fancy = false)
{
    const QString path = documentPath(QStringLiteral("doc-%1-%2%3.%4")
                                          .arg(pages)
                                          .arg(pointsPerStroke)
                                          .arg(QLatin1String(fancy ? "-fancy" : ""))
                                          .arg(QLatin1String(suffixes[format])));
    if (QFileInfo(path).isFile())
        return path;
    if (format == Flipchart) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(flipchartOfPages(pages)) <= 0)
            return QString();
        return path;
    }
    BDocument document(BDocument::Board);
    document.setUndoEnabled(false);
    for (int p = 0; p < pages; ++p)
        addStroke(document.addPage(QString(), QStringLiteral("Default")), pointsPerStroke, p, fancy);
    std::unique_ptr<IOPages> io = formatObject(format);
    io->setDocument(&document);
    const bool saved = io->save(path);
    // what the pages posted is delivered first: a page let go of with its events still queued
    // looks through the whole queue for them
    QCoreApplication::sendPostedEvents();
    return saved ? path : QString();
}

// Made once and let go before anything is timed: the pages of the document written still hold
// their ids until their deletion is processed.
QString writtenDocument(Format format, int pages, int pointsPerStroke, bool fancy = false)
{
    const QString path = documentFile(format, pages, pointsPerStroke, fancy);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return path;
}

void BM_Open(benchmark::State &state, Format format)
{
    const int pages = int(state.range(0));
    const QString path = writtenDocument(format, pages, 12);
    if (path.isEmpty()) {
        state.SkipWithError("the document could not be written");
        return;
    }
    int read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *document = new BDocument(BDocument::Board);
        std::unique_ptr<IOPages> io = formatObject(format);
        io->setDocument(document);
        state.ResumeTiming();
        io->load(path);
        state.PauseTiming();
        read = document->pageCount();
        // as in the program, where the event loop runs between opening and closing
        QCoreApplication::processEvents();
        delete document;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["pages"] = read;
    state.counters["file_KB"] = QFileInfo(path).size() / 1024.0;
}

void BM_Save(benchmark::State &state, Format format)
{
    const int pages = int(state.range(0));
    BDocument document(BDocument::Board);
    document.setUndoEnabled(false);
    for (int p = 0; p < pages; ++p)
        addStroke(document.addPage(QString(), QStringLiteral("Default")), 12, p);
    std::unique_ptr<IOPages> io = formatObject(format);
    io->setDocument(&document);
    const QString path = scratch()->filePath(QStringLiteral("saved.") + QLatin1String(suffixes[format]));
    for (auto _ : state) {
        if (!io->save(path))
            state.SkipWithError("the document could not be saved");
    }
}

// One page holding one stroke of that many points.
void BM_OpenLongStroke(benchmark::State &state, Format format, bool fancy)
{
    const int points = int(state.range(0));
    const QString path = writtenDocument(format, 1, points, fancy);
    if (path.isEmpty()) {
        state.SkipWithError("the document could not be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto *document = new BDocument(BDocument::Board);
        std::unique_ptr<IOPages> io = formatObject(format);
        io->setDocument(document);
        state.ResumeTiming();
        io->load(path);
        state.PauseTiming();
        QCoreApplication::processEvents();
        delete document;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["file_KB"] = QFileInfo(path).size() / 1024.0;
}

// The fancy pen's picture stamped along a stroke of that many points, once over a full-HD frame.
void BM_PaintFancyStroke(benchmark::State &state)
{
    const int points = int(state.range(0));
    BPage page(QString(), nullptr);
    addStroke(&page, points, 0, true);
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        page.render(&painter, QRectF(), QRectF(0, 0, 1920, 1080));
    }
}

void pageCounts(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("pages")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
}

// as many pages as a hostile document may bring
void manyPageCounts(benchmark::internal::Benchmark *bench)
{
    pageCounts(bench);
    bench->Arg(100000);
}

void pointCounts(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("points")
        ->Arg(10000)
        ->Arg(100000)
        ->Arg(2000000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

BENCHMARK_CAPTURE(BM_Open, sorvel, Sorvel)->Apply(manyPageCounts);
BENCHMARK_CAPTURE(BM_Open, iwb, Iwb)->Apply(manyPageCounts);
BENCHMARK_CAPTURE(BM_Open, notebook, Smart)->Apply(manyPageCounts);
BENCHMARK_CAPTURE(BM_Open, flipchart, Flipchart)->Apply(manyPageCounts);
BENCHMARK_CAPTURE(BM_Save, sorvel, Sorvel)->Apply(pageCounts);
BENCHMARK_CAPTURE(BM_Save, iwb, Iwb)->Apply(pageCounts);
BENCHMARK_CAPTURE(BM_Save, notebook, Smart)->Apply(pageCounts);
BENCHMARK_CAPTURE(BM_OpenLongStroke, sorvel, Sorvel, false)->Apply(pointCounts);
BENCHMARK_CAPTURE(BM_OpenLongStroke, notebook, Smart, false)->Apply(pointCounts);
BENCHMARK_CAPTURE(BM_OpenLongStroke, notebook_fancy, Smart, true)->Apply(pointCounts);
BENCHMARK(BM_PaintFancyStroke)->Apply(pointCounts);

} // namespace

int main(int argc, char **argv)
{
    BenchSetup setup;
    setup.settingsFolder = scratch()->path();
    return runBenchmarks(argc, argv, setup);
}
