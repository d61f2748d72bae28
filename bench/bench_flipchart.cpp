// Importing a generated flipchart of 100 pages, each with a coloured background, a rectangle, an
// ellipse, lines, a text of two paragraphs, a picture, a page link and an effect: from the file to
// the board document, raw folder and dumps included. BM_WriteDensePage writes a flipchart of one
// page of $LUMORA_FLIPCHART_OBJECTS rectangles (default 100,000) as $LUMORA_FLIPCHART_FILE for
// bench/program_save.py, which times the program loading and saving it.
#include "bench/support/benchsupport.h"
#include "document/bdocument.h"
#include "import/flipchart/prometheanfile.h"
#include "lessonfixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace FlipchartWriter;

namespace {

constexpr int Pages = 100;

QTemporaryDir *scratch()
{
    static QTemporaryDir folder;
    return &folder;
}

// The lesson's first page a hundred times, each with a picture as well.
QByteArray generatedFlipchart()
{
    Builder builder;
    const QByteArray png = pngPicture(QSize(64, 48), QColor(40, 90, 200));
    for (int p = 0; p < Pages; ++p) {
        const int page = addLessonPage(builder).page;
        Placement photo;
        photo.x = 600;
        photo.y = 450;
        photo.naturalWidth = 64;
        photo.naturalHeight = 48;
        photo.scaleX = 2;
        photo.scaleY = 2;
        photo.order = 6;
        builder.addImage(page, photo, png, QStringLiteral("png"));
    }
    return builder.build();
}

bool writeFlipchart(benchmark::State &state, const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) <= 0) {
        state.SkipWithError("could not write the flipchart");
        return false;
    }
    return true;
}

// Each iteration imports the file into a new board document, which goes untimed afterwards.
void importEach(benchmark::State &state, const QString &path, int pages)
{
    PrometheanFile format;
    for (auto _ : state) {
        state.PauseTiming();
        auto *document = new BDocument(BDocument::Board);
        format.setDocument(document);
        state.ResumeTiming();
        format.load(path);
        state.PauseTiming();
        if (document->pageCount() != pages)
            state.SkipWithError("the pages did not come in");
        delete document;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_ImportFlipchart(benchmark::State &state)
{
    const QString path = scratch()->filePath(QStringLiteral("lesson.flipchart"));
    if (!writeFlipchart(state, path, generatedFlipchart()))
        return;
    importEach(state, path, Pages);
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ImportFlipchart)->Unit(benchmark::kMillisecond);

// Pages that all hold the records of one rectangle: ten times the pages should take about ten
// times as long.
void BM_ImportSharedRecords(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QString path = scratch()->filePath(QStringLiteral("shared-%1.flipchart").arg(pages));
    if (!writeFlipchart(state, path, pagesSharingRecords(pages)))
        return;
    importEach(state, path, pages);
}
BENCHMARK(BM_ImportSharedRecords)
    ->ArgName("pages")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_WriteDensePage(benchmark::State &state)
{
    const QString path = qEnvironmentVariable("LUMORA_FLIPCHART_FILE");
    const int objects = qEnvironmentVariableIsSet("LUMORA_FLIPCHART_OBJECTS")
                            ? qEnvironmentVariableIntValue("LUMORA_FLIPCHART_OBJECTS")
                            : 100000;
    if (path.isEmpty() || objects <= 0) {
        state.SkipWithError("LUMORA_FLIPCHART_FILE names no file to write");
        return;
    }
    for (auto _ : state) {
        Builder builder;
        const int page = builder.addPage(1024, 768);
        for (int i = 0; i < objects; ++i) {
            Placement place;
            place.x = (i % 100) * 10;
            place.y = (i / 100 % 75) * 10;
            place.naturalWidth = 8;
            place.naturalHeight = 8;
            place.order = i;
            // kind 7: a shape
            builder.addShape(page, 7, place, {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}}, Line());
        }
        if (!writeFlipchart(state, path, builder.build()))
            return;
    }
    state.counters["objects"] = objects;
    state.counters["file_MB"] = QFileInfo(path).size() / (1024.0 * 1024.0);
}
BENCHMARK(BM_WriteDensePage)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    BenchSetup setup;
    setup.settingsFolder = scratch()->path();
    return runBenchmarks(argc, argv, setup);
}
