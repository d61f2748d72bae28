// A class under load: 60 students, each from a computer of its own, join the teacher peer in one
// burst, each must be acknowledged exactly once, then strokes go to all of them. Reports the time
// from handing a stroke to the teacher's thread until each student has its frame (p50, p95) and
// the program's resident memory.
// And a class under attack: guessers on 64 connections from 8 computers try all 10,000
// four-digit passwords against the real teacher, whose join answers follow a clock moved on to
// each next answer; reports how long the whole space takes on that clock.
// Runs in a network namespace of its own; without one it reports an error and measures nothing.
#include "bench/support/benchsupport.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "passwordguessers.h"
#include "testpeer.h"

#include "app/settings/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int Students = 60;
constexpr int Strokes = 30;
constexpr int WaitMs = 20000;

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(size_t(p * double(values.size() - 1)));
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

int countOf(const QList<QByteArray> &texts, const QByteArray &part)
{
    return int(
        std::count_if(texts.begin(), texts.end(), [&](const QByteArray &t) { return t.contains(part); }));
}

// Sleeps in the event loop between checks, so the teacher's thread has the processor to itself
// while nothing arrives; the ticker bounds each sleep.
template <typename Condition> bool waitFor(Condition condition)
{
    QTimer ticker;
    ticker.start(2);
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < WaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return condition();
}

BPropertiesList stroke(int number)
{
    BProperties map;
    map.insert(QStringLiteral("objectId"), QStringLiteral("stroke%1").arg(number));
    map.insert(QStringLiteral("pageId"), QStringLiteral("page.0001"));
    map.insert(QStringLiteral("objectType"), QStringLiteral("T_PEN_PEN"));
    map.insert(QStringLiteral("path"), QString(600, QLatin1Char('A')));
    return {map};
}

bool isolated(benchmark::State &state)
{
    if (ClassroomNetwork::isIsolated() || ClassroomNetwork::isolate()) {
        ClassroomNetwork::usePorts();
        return true;
    }
    state.SkipWithError("no network namespace of its own could be made (needs unshare and ip)");
    return false;
}

void BM_ClassOfSixtyStudents(benchmark::State &state)
{
    if (!isolated(state))
        return;
    std::vector<double> latencies;
    double joinMs = 0, memoryBefore = 0, memoryAfter = 0;
    int ackedOnce = 0;
    for (auto _ : state) {
        QThread thread;
        auto *teacher = new Teacher(QStringLiteral("2.1.0.1901"));
        teacher->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, teacher, &QObject::deleteLater);
        thread.start();
        QString id;
        QMetaObject::invokeMethod(
            teacher,
            [teacher] { return teacher->createClassRoom(QStringLiteral("5A"), QStringLiteral("pw")); },
            Qt::BlockingQueuedConnection, &id);
        memoryBefore = residentMiB();

        std::vector<std::unique_ptr<FakePeer>> students;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Students; ++i) {
            auto student = std::make_unique<FakePeer>();
            if (!student->connectFrom(ClassroomNetwork::computer(i + 1),
                                      QHostAddress(QHostAddress::LocalHost),
                                      Settings::instance()->tcpPort())) {
                state.SkipWithError("a student could not connect");
                break;
            }
            student->sendText(ClassroomNetwork::message(
                QStringLiteral("peerId=\"s%1\" peerName=\"Student %1\" className=\"5A\" classPassword=\"pw\" "
                               "teacherId=\"%2\" action=\"join\" additonalMessage=\"\"")
                    .arg(i)
                    .arg(id)));
            students.push_back(std::move(student));
        }
        const auto allAcked = [&] {
            return std::all_of(students.begin(), students.end(), [](const std::unique_ptr<FakePeer> &s) {
                return countOf(s->texts(), "action=\"acknowledged\"") >= 1;
            });
        };
        if (!waitFor(allAcked))
            state.SkipWithError("not every student was acknowledged in time");
        joinMs = double(clock.elapsed());
        // Late doubles would arrive within another acknowledgement delay.
        QElapsedTimer settle;
        settle.start();
        waitFor([&] { return settle.elapsed() >= 3 * Teacher::AcknowledgementDelayMs; });
        ackedOnce =
            int(std::count_if(students.begin(), students.end(), [](const std::unique_ptr<FakePeer> &s) {
                return countOf(s->texts(), "action=\"acknowledged\"") == 1;
            }));

        for (int n = 0; n < Strokes; ++n) {
            const QByteArray mark = QStringLiteral("stroke%1\"").arg(n).toUtf8();
            std::vector<qint64> arrived(students.size(), -1);
            clock.restart();
            QMetaObject::invokeMethod(teacher,
                                      [teacher, n] { teacher->sendDocumentUpdate(stroke(n), false); });
            const auto allArrived = [&] {
                bool all = true;
                for (size_t i = 0; i < students.size(); ++i) {
                    if (arrived[i] < 0 && countOf(students[i]->texts(), mark) > 0)
                        arrived[i] = clock.nsecsElapsed();
                    all = all && arrived[i] >= 0;
                }
                return all;
            };
            if (!waitFor(allArrived)) {
                state.SkipWithError("a stroke did not reach every student in time");
                break;
            }
            for (qint64 ns : arrived)
                latencies.push_back(double(ns) / 1e6);
        }
        memoryAfter = residentMiB();
        QMetaObject::invokeMethod(
            teacher, [teacher] { teacher->closeClassRoom(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    state.counters["students"] = Students;
    state.counters["acked_once"] = ackedOnce;
    state.counters["join_burst_ms"] = joinMs;
    state.counters["stroke_p50_ms"] = percentile(latencies, 0.50);
    state.counters["stroke_p95_ms"] = percentile(latencies, 0.95);
    state.counters["deliveries"] = double(latencies.size());
    state.counters["rss_open_MiB"] = memoryBefore;
    state.counters["rss_after_MiB"] = memoryAfter;
}
BENCHMARK(BM_ClassOfSixtyStudents)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GuessingEveryFourDigitPassword(benchmark::State &state)
{
    if (!isolated(state))
        return;
    const int guesses = 10000;
    GuessingRun run;
    qint64 classMs = 0;
    for (auto _ : state) {
        classMs = 0;
        Teacher teacher(QStringLiteral("2.1.0.1901"));
        teacher.setJoinClock([&classMs] { return classMs; });
        // The last password tried is the right one.
        teacher.createClassRoom(QStringLiteral("5A"), QStringLiteral("9999"));
        run = guessPasswords(teacher, classMs, guesses, 8, 64);
        if (!run.error.isEmpty())
            state.SkipWithError(run.error.toUtf8().constData());
        teacher.closeClassRoom();
    }
    state.counters["guesses"] = run.answered;
    state.counters["right_at_hours"] = double(run.rightAtMs) / 3.6e6;
    state.counters["whole_space_hours"] = double(classMs) / 3.6e6;
    state.counters["ms_per_guess"] = double(run.msPerGuess);
}
BENCHMARK(BM_GuessingEveryFourDigitPassword)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
