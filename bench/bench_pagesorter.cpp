// The page sorter against the page count: showing a document of 100 to 100,000 pages in it, and
// turning a page while it shows them. Only the tiles on screen are made, so both should stay
// nearly flat; the tiles counter says how many exist.
//   build/bench/bench_pagesorter
#include "bench/support/benchsupport.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "panels/pages/pagecontainer.h"
#include "panels/pages/pagesdialog.h"
#include "widgets/custompagewidget.h"

#include <QCoreApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A board document of that many empty pages, as a reader leaves it.
std::unique_ptr<BDocument> documentOfPages(int pages)
{
    auto document = std::make_unique<BDocument>(BDocument::Board);
    document->setUndoEnabled(false);
    for (int i = 1; i < pages; ++i)
        document->addPage(QString(), QStringLiteral("Default"));
    document->setUndoEnabled(true);
    return document;
}

// A sorter on screen in a window of the board's size.
struct Sorter
{
    Sorter()
    {
        window.resize(1920, 1080);
        dialog = new PagesDialog(&window);
        dialog->resize(456, 1000);
        window.show();
        dialog->show();
        QCoreApplication::processEvents();
    }
    QWidget window;
    PagesDialog *dialog;
};

void BM_ShowDocument(benchmark::State &state)
{
    const int pages = int(state.range(0));
    std::unique_ptr<BDocument> document = documentOfPages(pages);
    Sorter sorter;
    for (auto _ : state) {
        sorter.dialog->setDocument(document.get());
        QCoreApplication::processEvents();
        state.PauseTiming();
        sorter.dialog->setDocument(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    sorter.dialog->setDocument(document.get());
    QCoreApplication::processEvents();
    state.counters["tiles"] = sorter.dialog->tiles().size();
    state.counters["pages"] = sorter.dialog->container()->count();
}

// To the last page and back to the first, the sorter following and scrolling to each.
void BM_TurnToFarPage(benchmark::State &state)
{
    const int pages = int(state.range(0));
    std::unique_ptr<BDocument> document = documentOfPages(pages);
    Sorter sorter;
    sorter.dialog->setDocument(document.get());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (int page : {pages - 1, 0}) {
            document->setCurrentPage(page);
            sorter.dialog->showTile(page);
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["tiles"] = sorter.dialog->tiles().size();
}

void pageCounts(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("pages")->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ShowDocument)->Apply(pageCounts);
BENCHMARK(BM_TurnToFarPage)->Apply(pageCounts);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
