// A lesson opened the way the program opens it, and what the teacher does next: the main window
// at 1920 x 1080 opens a document of handwriting (pages of 500 strokes, or one page of many)
// until its board has painted the first page; a page turn (the Next button's slot) until the new
// page has painted, also back to the page shown before; a zoom step until the board is sharp
// again (the ink layer rendered anew at the new scale), counted in frames of 60 Hz; the lesson
// saved by the window's save; a stroke of the shape pen drawn on the board until its shape has
// painted.
//   build/bench/bench_lesson --benchmark_filter=BM_OpenInWindow
// Counters: cpu_s, the CPU time of all the program's threads from the open until it has gone
// quiet; peak_mib, the peak resident memory of the open above what was resident before it;
// stays_mib, what stays resident once it is quiet, and kib_per_stroke of that.
// BM_WriteLesson writes a lesson for bench/lesson_compare.py: LESSON_BENCH_FILE names it,
// LESSON_BENCH_PAGES and LESSON_BENCH_STROKES (per page) its size. BM_SaveInWindow keeps what it
// saved as LESSON_BENCH_SAVED when that is set, for Python's zipfile to write the same entries.
#include "app/mainwindow/mainwindow.h"
#include "bench/support/benchmemory.h"
#include "bench/support/benchsupport.h"
#include "bench/support/strokedocument.h"
#include "board/graphicsview.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double FrameMs = 1000.0 / 60;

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

QTemporaryDir *scratch()
{
    static QTemporaryDir folder;
    return &folder;
}

// The lesson of that size, written once per run in a process of its own, so that what making it
// holds does not count in an open's memory.
QString lesson(int pages, int strokes)
{
    const QString path = scratch()->filePath(QStringLiteral("lesson-%1x%2.sorvel").arg(pages).arg(strokes));
    if (QFileInfo(path).isFile())
        return path;
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LESSON_BENCH_FILE"), path);
    environment.insert(QStringLiteral("LESSON_BENCH_PAGES"), QString::number(pages));
    environment.insert(QStringLiteral("LESSON_BENCH_STROKES"), QString::number(strokes));
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--benchmark_filter=BM_WriteLesson")});
    writer.waitForFinished(-1);
    return QFileInfo(path).isFile() ? path : QString();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // every thread of the process
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the paints of the board's viewport.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The program's main window, shown at full HD, with its board watched.
struct Program
{
    Program()
    {
        window = std::make_unique<MainWindow>();
        window->resize(1920, 1080);
        window->show();
        window->boardView()->viewport()->installEventFilter(&counter);
        QApplication::processEvents();
    }
    ~Program() { window->boardView()->viewport()->removeEventFilter(&counter); }

    // Handles events, waiting for them, until the board has painted after what came before;
    // false after 60 s.
    bool untilPainted(int paintsBefore)
    {
        QTimer limit;
        limit.start(60000);
        while (counter.paints == paintsBefore && limit.isActive())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return counter.paints > paintsBefore;
    }
    // Handles events until the program uses next to no CPU: the other threads' work after the
    // painted board counts too.
    void untilQuiet()
    {
        QElapsedTimer limit;
        limit.start();
        for (;;) {
            const double before = cpuSeconds();
            QEventLoop idle;
            QTimer::singleShot(200, &idle, &QEventLoop::quit);
            idle.exec();
            if (cpuSeconds() - before < 0.02 || limit.elapsed() > 60000)
                return;
        }
    }
    void drainDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    std::unique_ptr<MainWindow> window;
    PaintCounter counter;
};

Program &program()
{
    static Program *shown = new Program; // lives until the end: the window takes the singletons
    return *shown;
}

void BM_OpenInWindow(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const int strokes = int(state.range(1));
    const QString path = lesson(pages, strokes);
    if (path.isEmpty()) {
        state.SkipWithError("the lesson could not be written");
        return;
    }
    Program &shown = program();
    double cpu = 0, peak = 0, stays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.window->newDocument();
        shown.drainDeletes();
        shown.untilQuiet();
        const double resident = BenchMemory::statusMegabytes("VmRSS:");
        BenchMemory::resetPeak();
        const double cpuBefore = cpuSeconds();
        const int paints = shown.counter.paints;
        state.ResumeTiming();
        shown.window->openFile(path, true, false);
        if (!shown.untilPainted(paints))
            state.SkipWithError("the board did not paint");
        state.PauseTiming();
        if (shown.window->boardDocument()->pageCount() != pages)
            state.SkipWithError("the lesson did not open whole");
        shown.untilQuiet();
        cpu += cpuSeconds() - cpuBefore;
        peak += BenchMemory::statusMegabytes("VmHWM:") - resident;
        stays += BenchMemory::statusMegabytes("VmRSS:") - resident;
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["cpu_s"] = cpu / runs;
    state.counters["peak_mib"] = peak / runs;
    state.counters["stays_mib"] = stays / runs;
    state.counters["kib_per_stroke"] = stays / runs * 1024 / (double(pages) * strokes);
}
BENCHMARK(BM_OpenInWindow)
    ->Args({100, 500})
    ->Args({300, 500})
    ->Args({1, 40000})
    ->ArgNames({"pages", "strokes"})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(fraction * (values.size() - 1) + 0.5)));
}

// The lesson of 100 pages open in the window, at its first page.
bool openHundredPages(benchmark::State &state)
{
    const QString path = lesson(100, 500);
    Program &shown = program();
    if (path.isEmpty() || shown.window->boardDocument()->pageCount() != 100) {
        shown.window->openFile(path, true, false);
        shown.untilQuiet();
    }
    if (shown.window->boardDocument()->pageCount() != 100) {
        state.SkipWithError("the lesson did not open");
        return false;
    }
    shown.window->boardDocument()->setCurrentPage(0);
    shown.untilQuiet();
    return true;
}

// A turn of the page by the window's button slot, timed in milliseconds to the slot's return and
// until the board has painted; the program falls quiet before the next one.
struct Turn
{
    double call = 0;
    double painted = 0;
};
Turn timedTurn(Program &shown, benchmark::State &state, bool forward)
{
    Turn turn;
    QElapsedTimer clock;
    const int paints = shown.counter.paints;
    clock.start();
    if (forward)
        shown.window->nextPage();
    else
        shown.window->previousPage();
    turn.call = clock.nsecsElapsed() / 1e6;
    if (!shown.untilPainted(paints))
        state.SkipWithError("the page did not paint");
    turn.painted = clock.nsecsElapsed() / 1e6;
    state.PauseTiming();
    shown.untilQuiet();
    state.ResumeTiming();
    return turn;
}

// A turn to a page not shown before, until that page has painted.
void BM_PageTurn(benchmark::State &state)
{
    if (!openHundredPages(state))
        return;
    Program &shown = program();
    BDocument *document = shown.window->boardDocument();
    std::vector<double> turns;
    std::vector<double> calls;
    for (auto _ : state) {
        if (document->currentPageIndex() + 1 >= document->pageCount()) {
            state.PauseTiming();
            document->setCurrentPage(0);
            shown.untilQuiet();
            state.ResumeTiming();
        }
        const Turn turn = timedTurn(shown, state, true);
        calls.push_back(turn.call);
        turns.push_back(turn.painted);
    }
    state.counters["p50_ms"] = percentile(turns, 0.5);
    state.counters["p95_ms"] = percentile(turns, 0.95);
    // of which the turn itself, before the new page is painted
    state.counters["turn_p50_ms"] = percentile(calls, 0.5);
}
BENCHMARK(BM_PageTurn)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

// Turns back and forth between two pages, until the page turned to has painted: the teacher
// going back to what was on the board a moment ago.
void BM_PageTurnBack(benchmark::State &state)
{
    if (!openHundredPages(state))
        return;
    Program &shown = program();
    BDocument *document = shown.window->boardDocument();
    document->setCurrentPage(10);
    shown.untilQuiet();
    std::vector<double> turns;
    for (auto _ : state)
        turns.push_back(timedTurn(shown, state, document->currentPageIndex() == 10).painted);
    state.counters["p50_ms"] = percentile(turns, 0.5);
    state.counters["p95_ms"] = percentile(turns, 0.95);
}
BENCHMARK(BM_PageTurnBack)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

// A zoom step in and out again until the board is sharp: the ink layer has rendered the page
// anew at the new scale. frames: how many 60 Hz frames that took.
void BM_SharpZoom(benchmark::State &state)
{
    if (!openHundredPages(state))
        return;
    Program &shown = program();
    const GraphicsView *view = shown.window->boardView();
    std::vector<double> sharp;
    QElapsedTimer clock;
    bool in = true;
    for (auto _ : state) {
        const int paints = shown.counter.paints;
        clock.start();
        if (in)
            shown.window->zoomIn();
        else
            shown.window->zoomOut();
        in = !in;
        if (!shown.untilPainted(paints))
            state.SkipWithError("the board did not paint");
        QTimer limit;
        limit.start(10000);
        while (view->inkLayer().isRefining() && limit.isActive())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        sharp.push_back(clock.nsecsElapsed() / 1e6);
        state.PauseTiming();
        shown.untilQuiet();
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = percentile(sharp, 0.5);
    state.counters["frames_p50"] = percentile(sharp, 0.5) / FrameMs;
    state.counters["frames_p95"] = percentile(sharp, 0.95) / FrameMs;
}
BENCHMARK(BM_SharpZoom)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// The lesson of 100 pages saved by the window as the save dialog saves it, each save over the
// last. The pages not shown since the open have no maps yet, as after an open.
void BM_SaveInWindow(benchmark::State &state)
{
    if (!openHundredPages(state))
        return;
    Program &shown = program();
    const QString path = scratch()->filePath(QStringLiteral("saved.sorvel"));
    for (auto _ : state) {
        if (!shown.window->saveFile(path))
            state.SkipWithError("the lesson was not saved");
        state.PauseTiming();
        shown.untilQuiet();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    const QString kept = qEnvironmentVariable("LESSON_BENCH_SAVED");
    if (!kept.isEmpty()) {
        QFile::remove(kept);
        QFile::copy(path, kept);
    }
}
BENCHMARK(BM_SaveInWindow)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Calls back at each paint of what it watches, as the paint begins.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> seen) : m_seen(std::move(seen)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_seen();
        return false;
    }

private:
    std::function<void()> m_seen;
};

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A stroke of the shape pen drawn on the empty board: a hand-drawn oval of the given width, 120
// moves, then the pen lifted. release_ms: what the release itself takes on the GUI thread;
// p50_ms and p95_ms: from the release until the board begins the paint that shows the shape in
// place of the stroke (what the teacher waits for), and frames_p95 that in 60 Hz frames.
void BM_ShapeAtPenUp(benchmark::State &state)
{
    const int width = int(state.range(0));
    Program &shown = program();
    shown.window->newDocument();
    shown.drainDeletes();
    shown.untilQuiet();
    BDocument *document = shown.window->boardDocument();
    QWidget *port = shown.window->boardView()->viewport();
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_SHAPE_FREE);
    const QPoint centre = port->rect().center();
    std::vector<double> shownAfter;
    std::vector<double> releases;
    QElapsedTimer clock;
    for (auto _ : state) {
        std::vector<QPoint> points;
        for (int i = 0; i <= 120; ++i) {
            const double a = 2 * M_PI * i / 120;
            // a little unsteady, as a hand is
            const double wobble = 1 + 0.02 * std::sin(7 * a);
            points.push_back(centre + QPoint(int(width / 2 * wobble * std::cos(a)),
                                             int(width * 0.3 * wobble * std::sin(a))));
        }
        sendMouse(port, QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
        QApplication::processEvents();
        for (size_t i = 1; i < points.size(); ++i)
            sendMouse(port, QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
        BPage *page = document->currentPage();
        const auto shapeShown = [page] {
            const BObjectList objects = page->objects();
            return objects.size() == 1 && objects.first()->objectType() == ToolSelection::T_SHAPE_ELLIPSE;
        };
        clock.start();
        double painted = -1;
        PaintWatch watch([&] {
            if (painted < 0 && shapeShown())
                painted = clock.nsecsElapsed() / 1e6;
        });
        port->installEventFilter(&watch);
        sendMouse(port, QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
        releases.push_back(clock.nsecsElapsed() / 1e6);
        QTimer limit;
        limit.start(10000);
        while (painted < 0 && limit.isActive())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        port->removeEventFilter(&watch);
        if (painted < 0) {
            state.SkipWithError("the stroke did not become an ellipse on the board");
            break;
        }
        shownAfter.push_back(painted);
        state.PauseTiming();
        document->undo();
        shown.untilQuiet();
        state.ResumeTiming();
    }
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
    state.counters["release_ms"] = percentile(releases, 0.5);
    state.counters["p50_ms"] = percentile(shownAfter, 0.5);
    state.counters["p95_ms"] = percentile(shownAfter, 0.95);
    state.counters["frames_p95"] = percentile(shownAfter, 0.95) / FrameMs;
}
BENCHMARK(BM_ShapeAtPenUp)
    ->Arg(100)
    ->Arg(300)
    ->Arg(800)
    ->ArgName("width")
    ->Iterations(15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Messages go to the program's log, as in the program; the settings stay in the scratch folder.
    BenchSetup setup;
    setup.messagesToLog = true;
    setup.settingsFolder = scratch()->path();
    return runBenchmarks(argc, argv, setup);
}
