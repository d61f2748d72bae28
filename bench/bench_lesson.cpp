// A lesson opened the way the program opens it, and what the teacher does next: the main window
// at 1920 x 1080 opens a document of handwriting (pages of 500 strokes, or one page of many)
// until its board has painted the first page, with the CPU time of all threads and the memory
// it takes; a page turn until the new page has painted; a zoom step until the board is sharp.
//   build/bench/bench_lesson --benchmark_filter=BM_OpenInWindow
// BM_WriteLesson writes a lesson for bench/lesson_compare.py: LESSON_BENCH_FILE names it,
// LESSON_BENCH_PAGES and LESSON_BENCH_STROKES (per page) its size.
#include "bench/support/benchsupport.h"
#include "bench/support/strokedocument.h"

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

void BM_WriteLesson(benchmark::State &state)
{
    const QString path = qEnvironmentVariable("LESSON_BENCH_FILE");
    if (path.isEmpty()) {
        state.SkipWithError("LESSON_BENCH_FILE names no file");
        return;
    }
    StrokeDocument lesson;
    lesson.pages = environmentNumber("LESSON_BENCH_PAGES", 100);
    lesson.strokesPerPage = environmentNumber("LESSON_BENCH_STROKES", 500);
    for (auto _ : state) {
        if (!lesson.write(path))
            state.SkipWithError("the lesson could not be written");
    }
}
BENCHMARK(BM_WriteLesson)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
