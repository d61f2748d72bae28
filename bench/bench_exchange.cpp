// The teacher hands out a file to the class: a 100 MiB file to 40 students over TCP (one after
// another, as the one connection of the teacher's program carries them) and over the UDP data
// path (once, to all of them). The students are fakes in a process of their own that speak the
// protocol, hash what arrives and throw it away; the teacher is the program's window and
// transports in this process. Reports the time, the throughput, the teacher's peak memory over
// what it held before, and checks every student's SHA-256 against the file's.
// A gibibyte goes whole to the program's own receiving side (in a process of its own, writing to
// disk) over TCP and to two over UDP; the saved files' SHA-256 must be the sent one's.
// With a speed limit set, the bytes sent in each of the sender's one-second windows are measured.
// Runs in a network namespace of its own; without one it reports an error and measures nothing.
#include "bench/support/benchmemory.h"
#include "bench/support/benchsupport.h"
#include "classroomnetwork.h"
#include "exchangepeers.h"
#include "exchangestudents.h"

#include "app/settings/settings.h"
#include "exchange/filepeerinfo.h"
#include "exchange/localexchange.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

constexpr quint16 FilePort = 63002;
constexpr quint16 UdpPort = 63010;
constexpr int ClassSize = 40;

bool isolated(benchmark::State &state)
{
    if (ClassroomNetwork::isIsolated() || ClassroomNetwork::isolate())
        return true;
    state.SkipWithError("no network namespace of its own could be made (needs unshare and ip)");
    return false;
}

// Sleeps in the event loop between checks, so that the process counts only the teacher's work;
// the ticker bounds each sleep.
template <typename Condition> bool waitFor(Condition condition, int timeoutMs)
{
    QTimer ticker;
    ticker.start(50);
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return condition();
}

// A file of the size with bytes that do not compress, written a mebibyte at a time; its SHA-256.
QByteArray writeSource(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    quint64 x = 0x9e3779b97f4a7c15ULL;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const int n = int(qMin<qint64>(block.size(), size - done));
        auto *words = reinterpret_cast<quint64 *>(block.data());
        for (int i = 0; i < (n + 7) / 8; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            words[i] = x;
        }
        const QByteArray part = block.left(n);
        hash.addData(part);
        if (file.write(part) != n)
            return QByteArray();
        done += n;
    }
    return hash.result().toHex();
}

QByteArray fileSha(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

QHostAddress student(int n)
{
    return ClassroomNetwork::computer(n);
}

// The teacher's side: the window with the class in its recipient list, and its transports.
class TeacherSide
{
public:
    explicit TeacherSide(int students)
    {
        Settings *settings = Settings::instance();
        settings->setFileServerPort(FilePort);
        settings->setMaxFileSize(0);
        m_window = FileExchangeWidget::instance();
        m_window->peerList()->clear();
        for (int i = 0; i < students; ++i) {
            auto *row = new QTreeWidgetItem(m_window->peerList());
            row->setText(0, QStringLiteral("Student %1").arg(i + 1));
            row->setData(0, LocalExchange::PeerIdRole, QStringLiteral("s%1").arg(i + 1));
            row->setData(0, LocalExchange::PeerAddressRole, student(i).toString());
            row->setSelected(true);
        }
        // Its own file server finds the students' port taken; the teacher only sends here.
        m_local = std::make_unique<LocalExchange>();
        // What the teacher's program marks on every transfer it makes.
        m_window->disconnect(SIGNAL(sendFileToLocalPeer(FilePeerInfo *)));
        QObject::connect(m_window, &FileExchangeWidget::sendFileToLocalPeer, m_local.get(),
                         [this](FilePeerInfo *record) {
                             record->senderIsTeacher = true;
                             m_local->sendFileToLocalPeer(record);
                         });
    }
    ~TeacherSide() { m_window->disconnect(SIGNAL(sendFileToLocalPeer(FilePeerInfo *))); }

    void send(const QString &path)
    {
        m_window->addFileToQueue(
            UiFileInfo(PT_LOCAL, QString(), QString(), QString(), QStringLiteral("Tess"), QStringList{path}));
    }
    bool queueEmpty() const { return m_window->sendQueue()->topLevelItemCount() == 0; }
    FileExchangeWidget *window() const { return m_window; }

private:
    FileExchangeWidget *m_window = nullptr;
    std::unique_ptr<LocalExchange> m_local;
};

// The other process: the fake students or the program's receiving side.
class OtherSide
{
public:
    bool start(const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
        return m_process.waitForStarted(10000) && waitFor([this] { return read().contains("ready"); }, 30000);
    }
    ~OtherSide()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    QByteArray read()
    {
        m_said += m_process.readAllStandardOutput();
        return m_said;
    }
    // The lines "done <student> <bytes> <sha256>" said so far.
    QList<QByteArrayList> reports()
    {
        QList<QByteArrayList> done;
        for (const QByteArray &line : read().split('\n')) {
            const QByteArrayList words = line.trimmed().split(' ');
            if (words.size() == 4 && words.first() == "done")
                done.append(words);
        }
        return done;
    }

private:
    QProcess m_process;
    QByteArray m_said;
};

// One send of the file by the teacher, timed until the condition holds: the wall time, the teacher's
// processor time and its peak memory over what it held before.
struct Measured
{
    bool done = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double rssBefore = 0;
    double peakOverBefore = 0;
};

template <typename Condition>
Measured sendAndWait(TeacherSide &teacher, const QString &source, Condition arrived, int timeoutMs)
{
    Measured run;
    run.rssBefore = BenchMemory::statusMegabytes("VmRSS:");
    BenchMemory::resetPeak();
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpu = std::clock();
    teacher.send(source);
    run.done = waitFor(arrived, timeoutMs);
    run.seconds = clock.elapsed() / 1000.0;
    run.cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    run.peakOverBefore = BenchMemory::statusMegabytes("VmHWM:") - run.rssBefore;
    return run;
}

// What every send reports: its time, the bytes it delivered a second, the teacher's work and memory.
void report(benchmark::State &state, const Measured &run, double deliveredMiB)
{
    state.counters["seconds"] = run.seconds;
    state.counters["delivered_MiB_per_s"] = deliveredMiB / run.seconds;
    state.counters["teacher_cpu_s"] = run.cpuSeconds;
    state.counters["rss_before_MiB"] = run.rssBefore;
    state.counters["peak_over_before_MiB"] = run.peakOverBefore;
}

void setPath(bool udp)
{
    Settings::instance()->setFileExchangeUseUDP(udp);
    Settings::instance()->setFileExchangeUseMulticast(false);
}

// 100 MiB to the class; range(0) 1 for UDP.
void BM_FileToTheClass(benchmark::State &state)
{
    if (!isolated(state))
        return;
    const bool udp = state.range(0) == 1;
    const qint64 size = qint64(100) << 20;
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("lesson.bin"));
    const QByteArray sha = writeSource(source, size);
    for (auto _ : state) {
        setPath(udp);
        Settings::instance()->setSpeedLimit(0);
        OtherSide students;
        if (!students.start(
                {QStringLiteral("--students"), QString::number(FilePort), QString::number(UdpPort)})) {
            state.SkipWithError("the fake students did not start");
            return;
        }
        TeacherSide teacher(ClassSize);
        const Measured run = sendAndWait(
            teacher, source, [&] { return teacher.queueEmpty() && students.reports().size() == ClassSize; },
            40 * 60 * 1000);
        const QList<QByteArrayList> reports = students.reports();
        int whole = 0;
        for (const QByteArrayList &report : reports)
            whole += report.at(2).toLongLong() == size && report.at(3) == sha ? 1 : 0;
        if (!run.done || whole != ClassSize) {
            state.SkipWithError(
                qPrintable(QStringLiteral("%1 of %2 students got the file whole").arg(whole).arg(ClassSize)));
            return;
        }
        state.counters["students"] = ClassSize;
        state.counters["file_MiB"] = double(size >> 20);
        report(state, run, double(size >> 20) * ClassSize);
    }
}
BENCHMARK(BM_FileToTheClass)->ArgName("udp")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// A gibibyte to the program's own receiving side: over TCP to one, over UDP to two.
void BM_GibibyteArrivesWhole(benchmark::State &state)
{
    if (!isolated(state))
        return;
    const bool udp = state.range(0) == 1;
    const int recipients = udp ? 2 : 1;
    const qint64 size = qint64(1) << 30;
    QTemporaryDir sources;
    QTemporaryDir saved;
    const QString source = sources.filePath(QStringLiteral("term.bin"));
    const QByteArray sha = writeSource(source, size);
    for (auto _ : state) {
        setPath(udp);
        Settings::instance()->setSpeedLimit(0);
        OtherSide receiver;
        if (!receiver.start({QStringLiteral("--receiver"), QString::number(FilePort), saved.path()})) {
            state.SkipWithError("the receiving program did not start");
            return;
        }
        TeacherSide teacher(recipients);
        const auto arrived = [&] {
            const QFileInfoList files = QDir(saved.path()).entryInfoList(QDir::Files | QDir::Hidden);
            return teacher.queueEmpty() && files.size() == recipients &&
                   std::all_of(files.begin(), files.end(), [&](const QFileInfo &file) {
                       return !file.fileName().endsWith(QLatin1String(".part")) && file.size() == size;
                   });
        };
        const Measured run = sendAndWait(teacher, source, arrived, 30 * 60 * 1000);
        int whole = 0;
        for (const QFileInfo &file : QDir(saved.path()).entryInfoList(QDir::Files | QDir::Hidden))
            whole += fileSha(file.filePath()) == sha ? 1 : 0;
        if (!run.done || whole != recipients) {
            state.SkipWithError(qPrintable(
                QStringLiteral("%1 of %2 saved files are the sent one").arg(whole).arg(recipients)));
            return;
        }
        state.counters["recipients"] = recipients;
        state.counters["sha256_equal"] = whole;
        report(state, run, 1024.0 * recipients);
    }
}
BENCHMARK(BM_GibibyteArrivesWhole)->ArgName("udp")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// The speed limit of the settings (range(0) KiB/s) on one transfer of the teacher's: the bytes
// sent in each one-second window, as the sender's window counts them.
void BM_SpeedLimitPerWindow(benchmark::State &state)
{
    if (!isolated(state))
        return;
    const int limitKiB = int(state.range(0));
    const qint64 size = qint64(limitKiB) * 1024 * 6;
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("limited.bin"));
    const QByteArray sha = writeSource(source, size);
    for (auto _ : state) {
        setPath(false);
        Settings::instance()->setSpeedLimit(limitKiB);
        OtherSide students;
        if (!students.start(
                {QStringLiteral("--students"), QString::number(FilePort), QString::number(UdpPort)})) {
            state.SkipWithError("the fake student did not start");
            return;
        }
        TeacherSide teacher(1);
        // The row's progress is the sender's count at each one-second tick.
        QList<qint64> ticks;
        QTreeWidget *queue = teacher.window()->sendQueue();
        const QMetaObject::Connection watch = QObject::connect(
            queue->model(), &QAbstractItemModel::dataChanged, queue, [&](const QModelIndex &index) {
                if (index.column() != QueueRow::ProgressColumn)
                    return;
                const qint64 done = index.data(QueueRow::DoneRole).toLongLong();
                if (ticks.isEmpty() || ticks.last() != done)
                    ticks.append(done);
            });
        const Measured run = sendAndWait(
            teacher, source, [&] { return teacher.queueEmpty() && students.reports().size() == 1; },
            10 * 60 * 1000);
        QObject::disconnect(watch);
        const QList<QByteArrayList> reports = students.reports();
        if (!run.done || reports.isEmpty() || reports.first().at(3) != sha) {
            state.SkipWithError("the file did not arrive whole");
            return;
        }
        qint64 largest = 0;
        for (int i = 1; i < ticks.size(); ++i)
            largest = qMax(largest, ticks.at(i) - ticks.at(i - 1));
        largest = qMax(largest, ticks.value(0));
        state.counters["limit_KiB_per_s"] = limitKiB;
        state.counters["largest_window_KiB"] = double(largest) / 1024.0;
        state.counters["windows"] = ticks.size();
        state.counters["average_KiB_per_s"] = double(size) / 1024.0 / run.seconds;
    }
}
BENCHMARK(BM_SpeedLimitPerWindow)
    ->ArgName("KiB_per_s")
    ->Arg(512)
    ->Arg(2048)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    quint16 port = 0;
    QString folder;
    if (isReceivingProgram(argc, argv, &port, &folder)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QTemporaryDir settings;
        qputenv("oxalDocumentLocation", settings.path().toLocal8Bit());
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        QApplication app(argc, argv);
        return runReceivingProgram(port, folder);
    }
    if (argc == 4 && qstrcmp(argv[1], "--students") == 0) {
        QCoreApplication app(argc, argv);
        return runFakeStudents(quint16(QByteArray(argv[2]).toUInt()), quint16(QByteArray(argv[3]).toUInt()));
    }
    return runBenchmarks(argc, argv);
}
