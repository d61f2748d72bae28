// Ink while it is drawn and once it is on the page: the cost of one input point of a stroke, and
// one frame of a page of 1,000 or 10,000 strokes of 100 points, painted from the strokes' own
// pixmaps or from their paths, on its own or through the board view with its settled-ink layer.
// Messages go to the program's log file, as in the program.
#include "app/settings/settings.h"
#include "bench/support/benchsupport.h"
#include "board/graphicsview.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/drawingbufferpool.h"
#include "document/toolselection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const QSize FrameSize(1920, 1080);

void useFullHdScreen()
{
    DrawingBufferPool::instance().setGeometrySource([] {
        DrawingBufferPool::ViewGeometry g;
        g.screen = QRect(QPoint(0, 0), FrameSize);
        g.sceneOriginOnScreen = QPoint(0, 0);
        return g;
    });
}

ToolSelection *tools()
{
    static ToolSelection *selection = new ToolSelection;
    return selection;
}

void setParams(int width, const QColor &color)
{
    ToolSelection::ToolParams params;
    params.width = width;
    params.color = color;
    QPixmap texture(16, 16);
    texture.fill(QColor(120, 40, 40));
    params.pixmap = texture;
    tools()->setCurrentParams(params, false);
}

// A wandering hand-drawn line of 100 points within a small area.
QPainterPath strokePath(QRandomGenerator &random, const QPointF &start)
{
    QPainterPath path(start);
    QPointF p = start;
    double angle = random.bounded(360.0);
    for (int i = 1; i < 100; ++i) {
        angle += random.bounded(60.0) - 30.0;
        p += QPointF(qCos(qDegreesToRadians(angle)), qSin(qDegreesToRadians(angle))) * 1.5;
        path.lineTo(p);
    }
    return path;
}

struct InkPage
{
    std::unique_ptr<BPage> page;
    int count = 0;
    bool cached = false;
};

std::vector<InkPage> &inkPages()
{
    static std::vector<InkPage> pages;
    return pages;
}

// Pages are built once per size and kind and reused by the repetitions; they go while the
// application still exists, as their objects need it.
BPage *inkPage(int count, bool cached)
{
    std::vector<InkPage> &pages = inkPages();
    if (pages.empty())
        qAddPostRoutine([] { inkPages().clear(); });
    for (const InkPage &p : pages) {
        if (p.count == count && p.cached == cached)
            return p.page.get();
    }
    Settings::instance()->setUsePenCache(cached);
    setParams(3, QColor(20, 40, 160));
    QRandomGenerator random(count);
    auto page = std::make_unique<BPage>();
    page->setSceneRect(QRectF(QPointF(0, 0), FrameSize));
    for (int i = 0; i < count; ++i) {
        auto *path = new BPath(ToolSelection::T_PEN_PEN, QString(), nullptr, tools());
        path->finishDrawing();
        const QPointF start(random.bounded(40, FrameSize.width() - 40),
                            random.bounded(40, FrameSize.height() - 40));
        path->setPath(strokePath(random, start), true);
        page->addObject(path);
    }
    Settings::instance()->setUsePenCache(true);
    pages.push_back({std::move(page), count, cached});
    return pages.back().page.get();
}

void BM_AddInputPoint(benchmark::State &state)
{
    const int type = int(state.range(0));
    const bool penCache = state.range(1) != 0;
    Settings::instance()->setUsePenCache(penCache);
    useFullHdScreen();
    setParams(type == ToolSelection::T_PEN_HIGHTLIGHTER ? 16 : 4, Qt::black);
    QRandomGenerator random(7);
    std::unique_ptr<BPath> path;
    QPointF last;
    int points = 0;
    for (auto _ : state) {
        if (!path || points == 100) {
            state.PauseTiming();
            if (path) {
                path->endStroke();
                path->finishDrawing();
            }
            path = std::make_unique<BPath>(type, QString(), nullptr, tools());
            last = QPointF(random.bounded(200, 1700), random.bounded(200, 900));
            state.ResumeTiming();
            path->startStroke(last);
            points = 1;
            continue;
        }
        const QPointF next = last + QPointF(random.bounded(7.0) - 2.0, random.bounded(7.0) - 3.0);
        path->addPoint(last, next);
        last = next;
        ++points;
    }
    const bool buffers = path && path->usesCache();
    if (path) {
        path->endStroke();
        path->finishDrawing();
    }
    Settings::instance()->setUsePenCache(true);
    state.SetLabel(ToolSelection::toolName(type).toStdString() +
                   (buffers ? " through the drawing buffers" : ""));
}
BENCHMARK(BM_AddInputPoint)
    ->Args({ToolSelection::T_PEN_PEN, 1})
    ->Args({ToolSelection::T_PEN_PEN, 0})
    ->Args({ToolSelection::T_PEN_HIGHTLIGHTER, 1})
    ->Args({ToolSelection::T_PEN_PAINT_BRUSH, 1})
    ->Args({ToolSelection::T_PEN_CHINESE_BRUSH, 1})
    ->Args({ToolSelection::T_PEN_TEXTURE, 1})
    ->Unit(benchmark::kMicrosecond);

// One frame of the whole page, as the board paints it: the scene finds the strokes in the frame
// through its index and paints each.
void BM_PaintPage(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool cached = state.range(1) != 0;
    BPage *page = inkPage(count, cached);
    QImage frame(FrameSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        page->render(&painter, QRectF(QPointF(0, 0), FrameSize), QRectF(QPointF(0, 0), FrameSize));
    }
    state.SetLabel(cached ? "from the caches" : "from the paths");
}
BENCHMARK(BM_PaintPage)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

// What the board view repaints while a stroke is drawn: a small dirty area, whose strokes the
// scene's index finds among the 10,000.
void BM_PaintDirtyArea(benchmark::State &state)
{
    BPage *page = inkPage(10000, true);
    const QRectF area(800, 400, 256, 256);
    QImage frame(FrameSize, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&frame);
        painter.setClipRect(area);
        page->render(&painter, area, area);
    }
    state.SetLabel("256 x 256 of the page");
}
BENCHMARK(BM_PaintDirtyArea)->Unit(benchmark::kMillisecond);

// The floor under the frame: the strokes' pixmaps drawn straight onto it, without the scene.
void BM_BlitCachesOnly(benchmark::State &state)
{
    BPage *page = inkPage(int(state.range(0)), true);
    const BObjectList objects = page->objects(true);
    QImage frame(FrameSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        for (BObject *object : objects) {
            auto *path = static_cast<BPath *>(object);
            painter.drawPixmap(path->cacheOffset(), path->cachePixmap());
        }
    }
}
BENCHMARK(BM_BlitCachesOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same frame through a board view, which paints the exposed area of its viewport.
void BM_PaintPageInView(benchmark::State &state)
{
    const int count = int(state.range(0));
    BPage *page = inkPage(count, true);
    QGraphicsView view(page);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(FrameSize);
    view.setSceneRect(QRectF(QPointF(0, 0), FrameSize));
    QPixmap frame(FrameSize);
    for (auto _ : state) {
        frame.fill(Qt::white);
        view.viewport()->render(&frame);
    }
    state.SetLabel("from the caches");
}
BENCHMARK(BM_PaintPageInView)->Arg(10000)->Unit(benchmark::kMillisecond);

// Full frames of the 10,000-stroke page through the board view: frames with nothing changed,
// frames while a stroke is being drawn on top (one input point per frame), and frames of a board
// panned by whole pixels or zoomed between frames. With the layer off every stroke is painted
// every frame.
enum class FrameCase { Unchanged, Drawing, Panned, Zoomed };

void BM_BoardViewFrame(benchmark::State &state)
{
    const auto frameCase = FrameCase(state.range(0));
    const bool layered = state.range(1) != 0;
    BPage *page = inkPage(10000, true);
    GraphicsView view(nullptr, tools());
    // as the board controller sets up its view: the scene origin stays where the view puts it
    view.setTransformationAnchor(QGraphicsView::NoAnchor);
    view.setResizeAnchor(QGraphicsView::NoAnchor);
    view.resize(FrameSize);
    view.setScene(page);
    view.setInkLayerEnabled(layered);
    QPixmap frame(FrameSize);
    frame.fill(Qt::white);
    view.viewport()->render(&frame);

    std::unique_ptr<BPath> stroke;
    QPointF last(300, 300);
    QRandomGenerator random(3);
    auto startStroke = [&] {
        stroke = std::make_unique<BPath>(ToolSelection::T_PEN_PEN, QString(), nullptr, tools());
        page->addObject(stroke.get());
        stroke->startStroke(last);
    };
    auto endStroke = [&] {
        stroke->endStroke();
        stroke->finishDrawing();
        page->removeObject(stroke.release(), true);
    };
    if (frameCase == FrameCase::Drawing) {
        setParams(4, Qt::black);
        startStroke();
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (frameCase == FrameCase::Drawing) {
            // a scribble that stays on the offscreen screen the buffers are sized to
            const QPointF next(200 + random.bounded(400.0), 200 + random.bounded(300.0));
            stroke->addPoint(last, (last + next) / 2);
            last = (last + next) / 2;
            if (step % 400 == 0) {
                state.PauseTiming();
                endStroke();
                startStroke();
                view.viewport()->render(&frame);
                state.ResumeTiming();
            }
        } else if (frameCase == FrameCase::Panned) {
            const int dx = (step / 20) % 2 == 0 ? 3 : -3;
            view.setTransform(QTransform::fromTranslate(view.transform().dx() + dx, 0));
        } else if (frameCase == FrameCase::Zoomed) {
            view.setZoom(step % 2 == 0 ? 1.0 : 1.1, false);
        }
        frame.fill(Qt::white);
        view.viewport()->render(&frame);
    }
    if (stroke)
        endStroke();
    state.counters["rendered_px"] = double(view.inkLayer().renderedPixels());
    state.counters["layered"] = view.inkLayer().layeredCount();
    view.setScene(nullptr);
    const char *names[] = {"nothing changed", "while a stroke is drawn", "panned 3 pixels", "zoomed"};
    state.SetLabel(std::string(names[int(frameCase)]) +
                   (layered ? ", settled-ink layer" : ", every stroke painted"));
}
BENCHMARK(BM_BoardViewFrame)
    ->ArgsProduct({{int(FrameCase::Unchanged), int(FrameCase::Drawing), int(FrameCase::Panned),
                    int(FrameCase::Zoomed)},
                   {1, 0}})
    ->Unit(benchmark::kMillisecond);

// Counts the frames a widget paints.
class FrameCounter : public QObject
{
public:
    explicit FrameCounter(QWidget *widget) { widget->installEventFilter(this); }
    int frames = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++frames;
        return false;
    }
};

// A zoom step as the menus' zoom buttons make it (a tenth more or less) on a shown board view,
// timed until the frame that shows the settled ink rendered at the new zoom: the view first
// shows its earlier picture transformed, then renders it again while it is idle. The event loop
// runs as in the program. Reported: the time to the sharp frame, the frames painted until then
// and that time in 60 Hz frames (the goal is two). Three rounds of the eight steps (four in, four
// out), so that every run averages the same zooms.
void BM_SharpFrameAfterZoom(benchmark::State &state)
{
    const int count = int(state.range(0));
    BPage *page = inkPage(count, true);
    GraphicsView view(nullptr, tools());
    view.setTransformationAnchor(QGraphicsView::NoAnchor);
    view.setResizeAnchor(QGraphicsView::NoAnchor);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(FrameSize);
    view.setScene(page);
    view.show();
    FrameCounter counter(view.viewport());
    const auto settle = [&view, &counter](int framesBefore) {
        QElapsedTimer bound;
        bound.start();
        while ((view.inkLayer().isRefining() || counter.frames == framesBefore) && bound.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    view.viewport()->update();
    settle(counter.frames);

    int step = 0;
    int frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const int before = counter.frames;
        QElapsedTimer timer;
        timer.start();
        view.setZoom((step++ / 4) % 2 == 0 ? 0.1 : -0.1, true);
        settle(before);
        const double elapsed = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        frames += counter.frames - before;
    }
    const double steps = double(state.iterations());
    state.counters["frames_to_sharp"] = frames / steps;
    state.counters["in_60Hz_frames"] = seconds / steps * 60.0;
    view.setScene(nullptr);
    state.SetLabel(std::to_string(count) + " strokes, zoom step of a tenth");
}
BENCHMARK(BM_SharpFrameAfterZoom)
    ->Arg(500)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(24)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    BenchSetup setup;
    setup.messagesToLog = true;
    return runBenchmarks(argc, argv, setup);
}
