// Map -> object -> map for a page of 1,000 text and group objects, the path every undo step,
// classroom update and file save takes.
#include "bench/support/benchsupport.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/btext.h"

#include <benchmark/benchmark.h>

namespace {

// 800 texts and 200 groups of two texts each.
BPropertiesList pageMaps()
{
    BPage page;
    // Integer division fills rows of 40: i = 799 gives x = 39 * 30 = 1170 and y = 19 * 40 = 760,
    // so the loose texts start above the group members at y 900 and 940.
    for (int i = 0; i < 800; ++i)
        page.addObject(new BText(i % 40 * 30, i / 40 * 40, 120, 30,
                                 QStringLiteral("<p>Text <b>%1</b> on the board</p>").arg(i)));
    for (int i = 0; i < 200; ++i) {
        auto *a = new BText(i * 5, 900, 80, 30, QStringLiteral("member a%1").arg(i));
        auto *b = new BText(i * 5, 940, 80, 30, QStringLiteral("member b%1").arg(i));
        page.addObject(a);
        page.addObject(b);
        page.groupObjects({a, b});
    }
    BPropertiesList maps;
    // Known properties are cleared before each read, here and in the timed round trip; the
    // unchanged-page benchmark reads without that step.
    for (BObject *object : page.objects(true)) {
        object->clearKnownProperties();
        maps.append(object->properties());
    }
    return maps;
}

void BM_PageMapsToObjectsToMaps(benchmark::State &state)
{
    const BPropertiesList maps = pageMaps();
    for (auto _ : state) {
        // A fresh page per iteration means the maps never meet objects left by an earlier round.
        // Its construction and destruction fall inside the timed loop.
        BPage page(QStringLiteral("page.bench"));
        for (const BProperties &map : maps)
            page.applyObjectProperties(map);
        int keys = 0;
        for (BObject *object : page.objects(true)) {
            object->clearKnownProperties();
            keys += object->properties().size();
        }
        benchmark::DoNotOptimize(keys);
    }
    state.SetItemsProcessed(state.iterations() * maps.size());
}
BENCHMARK(BM_PageMapsToObjectsToMaps)->Unit(benchmark::kMillisecond);

void BM_ChangedPropertiesOfUnchangedPage(benchmark::State &state)
{
    const BPropertiesList maps = pageMaps();
    BPage page(QStringLiteral("page.bench"));
    // Filled once, outside the timing; every iteration then reads the same page with no edit in
    // between.
    for (const BProperties &map : maps)
        page.applyObjectProperties(map);
    for (auto _ : state) {
        int keys = 0;
        for (BObject *object : page.objects(false))
            keys += object->properties().size();
        benchmark::DoNotOptimize(keys);
    }
    // Counts the maps applied, not the objects that objects(false) returns.
    state.SetItemsProcessed(state.iterations() * maps.size());
}
BENCHMARK(BM_ChangedPropertiesOfUnchangedPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
