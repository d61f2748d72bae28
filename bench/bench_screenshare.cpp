// Sharing the screen with the class: ffmpeg grabs an X screen of the benchmark's own (1280 x 720)
// and streams it to the classroom group by UDP (type 0), or libvlc grabs it and serves it over
// HTTP (type 1), and 1 or 10 viewer page objects in this process show it.
// The viewers' network cache is 300 ms or the setting's default of 3000 ms.
// Reports the frames each viewer shows per second and the delay from a change of the screen (the
// root window turned another colour, timed when xsetroot returns) to the first viewer frame that
// shows it: the mean and the worst of 10 changes, over all viewers.
// Runs in a network namespace of its own, multicast on its loopback only; without one it reports
// an error and measures nothing.
#include "bench/support/benchsupport.h"
#include "classroomnetwork.h"

#include "app/settings/settings.h"
#include "media/screenshare/screenshare.h"
#include "media/screenshare/screensharewidget.h"

#include <QColor>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QSize ScreenSize(1280, 720);

// Counts the frames libvlc hands a viewer (each one an event of the object's own).
class FrameCounter : public QObject
{
public:
    int frames = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Type(1001))
            ++frames;
        return false;
    }
};

struct Screen
{
    QProcess server;
    QString display;
    QTemporaryDir pictures;

    bool start()
    {
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-screen", "0",
                      QStringLiteral("%1x%2x24").arg(ScreenSize.width()).arg(ScreenSize.height()),
                      "-nolisten", "tcp"});
        if (!server.waitForStarted(10000))
            return false;
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && !said.endsWith('\n')) {
            server.waitForReadyRead(100);
            said += server.readAllStandardOutput();
        }
        display = QStringLiteral(":") + QString::fromLatin1(said.trimmed());
        return said.endsWith('\n');
    }
    bool paint(const QString &colour) const
    {
        QProcess paint;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        paint.setProcessEnvironment(environment);
        // ImageMagick tiles the root window with the picture and returns once it is painted.
        QImage tile(64, 36, QImage::Format_RGB32);
        tile.fill(QColor(colour));
        const QString path = pictures.filePath(colour + QStringLiteral(".png"));
        if (!QFileInfo::exists(path) && !tile.save(path))
            return false;
        paint.start(QStringLiteral("display"), {"-window", "root", path});
        return paint.waitForFinished(10000);
    }
    ~Screen()
    {
        server.terminate();
        server.waitForFinished(5000);
    }
};

bool shows(const ScreenShareWidget &viewer, const QColor &colour)
{
    const QImage frame = viewer.toImage();
    if (frame.isNull() || frame.size() != ScreenSize)
        return false;
    // Away from the pointer, which the grab draws in the middle.
    const QColor seen = frame.pixelColor(frame.width() / 4, frame.height() / 4);
    return qAbs(seen.red() - colour.red()) < 40 && qAbs(seen.green() - colour.green()) < 40 &&
           qAbs(seen.blue() - colour.blue()) < 40;
}

void BM_ScreenShare(benchmark::State &state)
{
    if (!ClassroomNetwork::isIsolated() && !ClassroomNetwork::isolate()) {
        state.SkipWithError("no network namespace of its own could be made (needs unshare and ip)");
        return;
    }
    Screen screen;
    if (!screen.start() || !screen.paint(QStringLiteral("black"))) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    Settings *settings = Settings::instance();
    const int type = int(state.range(2));
    settings->setScreenShareCaptureType(type);
    // libvlc grabs the display the program runs on: the benchmark's screen, at its size.
    qputenv("DISPLAY", screen.display.toLocal8Bit());
    settings->setScreenShareResolution(
        QStringLiteral("%1x%2").arg(ScreenSize.width()).arg(ScreenSize.height()));
    // The program's own arguments, with the benchmark's screen to grab.
    QStringList arguments =
        ScreenShare::ffmpegArguments(settings, {screen.display, QRect(QPoint(0, 0), ScreenSize)}, QString());
    arguments.removeLast();
    settings->setFfmpegOptions(arguments.join(QLatin1Char(' ')));
    settings->setScreenShareVlcCache(int(state.range(1)));
    const int count = int(state.range(0));
    for (auto _ : state) {
        ScreenShare server(QHostAddress(QStringLiteral("239.0.0.1")));
        if (!server.startServer()) {
            state.SkipWithError("the share did not start");
            return;
        }
        std::vector<std::unique_ptr<ScreenShareWidget>> viewers;
        std::vector<std::unique_ptr<FrameCounter>> counters;
        for (int i = 0; i < count; ++i) {
            viewers.push_back(std::make_unique<ScreenShareWidget>());
            counters.push_back(std::make_unique<FrameCounter>());
            viewers.back()->installEventFilter(counters.back().get());
            viewers.back()->openMedia(
                type == 1 ? server.target() : QStringLiteral("udp://@") + server.target(), true);
        }
        const auto everyViewer = [&](const QColor &colour) {
            return std::all_of(viewers.begin(), viewers.end(),
                               [&](const auto &viewer) { return shows(*viewer, colour); });
        };
        QElapsedTimer clock;
        clock.start();
        while (!everyViewer(Qt::black) && clock.elapsed() < 60000)
            QTest::qWait(5);
        if (!everyViewer(Qt::black)) {
            state.SkipWithError("the viewers never showed the share");
            return;
        }
        // Frames per second, over five seconds of a still screen.
        for (auto &counter : counters)
            counter->frames = 0;
        clock.restart();
        while (clock.elapsed() < 5000)
            QTest::qWait(20);
        double frames = 0;
        for (auto &counter : counters)
            frames += counter->frames;
        const double fps = frames / count / (clock.elapsed() / 1000.0);
        // Delays of ten changes of the screen.
        std::vector<double> delays;
        const QList<QColor> colours{Qt::red, Qt::blue};
        for (int change = 0; change < 10; ++change) {
            const QColor colour = colours.at(change % 2);
            screen.paint(colour.name());
            QElapsedTimer since;
            since.start();
            std::vector<bool> seen(viewers.size(), false);
            int left = count;
            while (left > 0 && since.elapsed() < 20000) {
                for (size_t i = 0; i < viewers.size(); ++i) {
                    if (!seen[i] && shows(*viewers[i], colour)) {
                        seen[i] = true;
                        delays.push_back(since.nsecsElapsed() / 1e6);
                        --left;
                    }
                }
                QTest::qWait(2);
            }
        }
        server.stopServer();
        if (delays.empty()) {
            state.SkipWithError("no change of the screen reached a viewer");
            return;
        }
        double sum = 0;
        for (double delay : delays)
            sum += delay;
        state.counters["viewer_fps"] = fps;
        state.counters["delay_mean_ms"] = sum / delays.size();
        state.counters["delay_worst_ms"] = *std::max_element(delays.begin(), delays.end());
        state.counters["changes_seen"] = double(delays.size()) / count;
    }
}
// The viewers' network cache: short, and the setting's default; ffmpeg by UDP, libvlc by HTTP.
BENCHMARK(BM_ScreenShare)
    ->ArgNames({"viewers", "cache_ms", "type"})
    ->Args({1, 300, 0})
    ->Args({10, 300, 0})
    ->Args({1, 3000, 0})
    ->Args({1, 300, 1})
    ->Args({10, 300, 1})
    ->Args({1, 3000, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
