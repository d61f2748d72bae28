// Adding objects to a page: n ready-made strokes added one after another, and n rectangles made
// and added by the factory that importers use, for 1,000 up to 100,000 objects. Each one goes on
// top of the page, so the cost per object must not grow with the page. And the heap a pen stroke
// read from a map keeps on a page that is not shown.
#include "bench/support/benchsupport.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

BPath *newStroke(int i)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    const QPointF at((i * 37) % 1200, (i * 53) % 760);
    QPainterPath path(at);
    path.lineTo(at + QPointF(8, 3));
    path.lineTo(at + QPointF(14, -2));
    stroke->setPath(path, false);
    stroke->finishDrawing();
    return stroke;
}

void dropPage(std::unique_ptr<BPage> &page)
{
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_AddObjects(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<BPage>();
        std::vector<BPath *> strokes;
        strokes.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            strokes.push_back(newStroke(i));
        state.ResumeTiming();
        for (BPath *stroke : strokes)
            page->addObject(stroke);
        state.PauseTiming();
        if (strokes.back()->zValue() != count - 1)
            state.SkipWithError("the last stroke is not on top");
        dropPage(page);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_AddObjects)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_AddRectanglesByFactory(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<BPage>();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            page->addRectangle(QRectF((i * 37) % 1200, (i * 53) % 760, 40, 30), QString());
        state.PauseTiming();
        dropPage(page);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_AddRectanglesByFactory)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// 20,000 pen strokes of 24 points each read from their maps, as a document reader makes them;
// then what a page that is not shown lets go (maps, map texts, pictures). Counters: the heap in
// use per stroke and the size of the stroke object itself.
void BM_HeapPerStrokeFromMap(benchmark::State &state)
{
    const int count = 20000;
    BPath source(ToolSelection::T_PEN_PEN);
    QPainterPath path(QPointF(100, 100));
    for (int i = 1; i < 24; ++i)
        path.lineTo(100 + i * 7, 100 + (i % 2) * 9);
    source.setPath(path, false);
    source.finishDrawing();
    // as a file gives it: every text read, none null
    BProperties map = propertiesFromString(propertiesToString(source.properties(), 0));
    double perStroke = 0;
    for (auto _ : state) {
        auto page = std::make_unique<BPage>();
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < count; ++i) {
            map.insert(Keys::ObjectId, QStringLiteral("s%1").arg(i, 7, 10, QLatin1Char('0')));
            BObject *object = page->applyObjectProperties(map);
            object->clearKnownProperties();
            object->dropMapTexts();
            object->dropPictures();
        }
        const size_t after = mallinfo2().uordblks;
        perStroke = double(after - before) / count;
        dropPage(page);
    }
    state.counters["heap_per_stroke"] = perStroke;
    state.counters["sizeof_stroke"] = double(sizeof(BPath));
}
BENCHMARK(BM_HeapPerStrokeFromMap)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
