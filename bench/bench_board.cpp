// Input-to-paint latency of a stroke drawn on the board: from the moment a mouse move is handed
// to the board view until the paint that shows the extended stroke has ended, on a page that
// already holds 0, 1,000 or 10,000 strokes.
#include "bench/support/benchsupport.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Counts the paints of the viewport, so a measurement ends only after a paint really happened.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter sees the event before the viewport paints, but the painting is done inside
        // the same processEvents call, so it is over once the waiting loop looks at the count.
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on; true would swallow the paint being measured.
        return false;
    }
};

void fillPage(BPage *page, int strokes)
{
    // A fixed seed puts the same strokes on the page in each run, so results can be compared.
    QRandomGenerator random(7);
    for (int i = 0; i < strokes; ++i) {
        auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
        QPointF at(random.bounded(1200.0), random.bounded(760.0));
        QPainterPath path(at);
        for (int j = 0; j < 12; ++j) {
            at += QPointF(random.bounded(12.0) - 6, random.bounded(12.0) - 6);
            path.lineTo(at);
        }
        stroke->setPath(path, false);
        stroke->finishDrawing();
        page->addObject(stroke);
    }
}

void send(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank: for 1000 values and 0.95, 0.95 * 999 + 0.5 = 949.55 gives index
    // 949.
    const size_t index = std::min(values.size() - 1, size_t(fraction * (values.size() - 1) + 0.5));
    return values.at(index);
}

void BM_StrokeInputToPaint(benchmark::State &state)
{
    ViewController *controller = ViewController::instanceWithParent(nullptr);
    BDocument document(BDocument::Board, controller);
    GraphicsView view(nullptr, ToolSelection::instance());
    view.setObjectName(QStringLiteral("view"));
    view.resize(1280, 800);
    controller->setBoardDocument(&document);
    controller->updateViewScale(&view);
    controller->setPage(document.currentPage());
    fillPage(document.currentPage(), int(state.range(0)));
    view.show();
    QApplication::processEvents();
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);

    PaintCounter counter;
    QWidget *port = view.viewport();
    port->installEventFilter(&counter);
    std::vector<double> latencies;
    QElapsedTimer clock;
    int stroke = 0;
    for (auto _ : state) {
        // The start moves on with each stroke, (100, 100), then (137, 153); the remainders keep x
        // below 1000, and 40 moves of 6 add 240, which stays inside the width of 1280.
        const QPoint start(100 + (stroke * 37) % 900, 100 + (stroke * 53) % 500);
        ++stroke;
        send(port, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QApplication::processEvents();
        for (int i = 1; i <= 40; ++i) {
            const QPoint at = start + QPoint(i * 6, (i % 7) * 3);
            // Read before the move is sent, since a paint may already happen during sendEvent.
            const int before = counter.paints;
            clock.start();
            send(port, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            // A move that causes no paint ends after a second and enters the latencies as about
            // 1000 ms instead of hanging the run.
            while (counter.paints == before && clock.elapsed() < 1000)
                QApplication::processEvents();
            latencies.push_back(clock.nsecsElapsed() / 1e6);
        }
        send(port, QEvent::MouseButtonRelease, start + QPoint(240, 0), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        // Taking the stroke back keeps the page at its set number of strokes for the next
        // iteration.
        document.undo();
        QApplication::processEvents();
    }
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p95_ms"] = percentile(latencies, 0.95);
    state.counters["moves"] = double(latencies.size());
    // The controller outlives the local view and document, so it has to let go of them before they
    // are destroyed.
    port->removeEventFilter(&counter);
    controller->setPage(nullptr);
    controller->updateViewScale(nullptr);
    controller->setBoardDocument(nullptr);
}
// 25 iterations of 40 moves give 1000 latencies per page size. The benchmark's own time also
// covers press, release and undo; the counters hold the move latencies alone.
BENCHMARK(BM_StrokeInputToPaint)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(25);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
