// Turning the page, undoing the turn and removing pages against the page count: 1,000, 10,000
// and 100,000 empty pages. A time that stays flat per turn, and grows with the pages only
// linearly for a removal of them all, shows that none walks every page for each one.
//   build/bench/bench_pageturn --benchmark_filter='Turn'
#include "bench/support/benchsupport.h"
#include "document/bdocument.h"
#include "document/bpage.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<BDocument> documentOf(int pages)
{
    auto document = std::make_unique<BDocument>(BDocument::Board);
    document->setUndoEnabled(false);
    for (int p = 1; p < pages; ++p)
        document->addPage(QString(), QStringLiteral("Default"));
    document->setUndoEnabled(true);
    document->undoStack()->clear();
    // as in the program, where the event loop runs between reading and turning: a page let go of
    // with its events still queued looks through the whole queue for them
    QCoreApplication::sendPostedEvents();
    return document;
}

QStringList idsOf(const BDocument &document)
{
    QStringList ids;
    for (BPage *page : document.pages())
        ids.append(page->pageId());
    return ids;
}

// One turn to a page far away, as a step of undo.
void BM_Turn(benchmark::State &state)
{
    const int pages = int(state.range(0));
    std::unique_ptr<BDocument> document = documentOf(pages);
    int turn = 0;
    for (auto _ : state)
        document->setCurrentPage((++turn * 7919) % pages);
    state.counters["pages"] = pages;
}

// A turn taken back and given again.
void BM_TurnUndoRedo(benchmark::State &state)
{
    const int pages = int(state.range(0));
    std::unique_ptr<BDocument> document = documentOf(pages);
    document->setCurrentPage(pages / 2);
    for (auto _ : state) {
        document->undo();
        document->redo();
    }
    state.counters["pages"] = pages;
}

// Every second page removed at once, as the pages panel removes a selection.
void BM_RemoveHalf(benchmark::State &state)
{
    const int pages = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BDocument> document = documentOf(pages);
        QStringList ids;
        const QStringList all = idsOf(*document);
        for (int i = 0; i < all.size(); i += 2)
            ids.append(all.at(i));
        state.ResumeTiming();
        document->removePages(ids);
        state.PauseTiming();
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

// One page removed from the middle.
void BM_RemoveOne(benchmark::State &state)
{
    const int pages = int(state.range(0));
    std::unique_ptr<BDocument> document = documentOf(pages);
    for (auto _ : state) {
        state.PauseTiming();
        document->addPage(QString(), QStringLiteral("Default"));
        const QString id = document->page(document->pageCount() / 2)->pageId();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        document->removePage(id);
    }
    state.counters["pages"] = pages;
}

void pageCounts(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("pages")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Turn)->Apply(pageCounts);
BENCHMARK(BM_TurnUndoRedo)->Apply(pageCounts);
BENCHMARK(BM_RemoveHalf)->Apply(pageCounts)->Iterations(1);
BENCHMARK(BM_RemoveOne)->Apply(pageCounts);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
