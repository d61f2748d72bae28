// The teacher hands out files as two computers on one cable see it: this process is the teacher
// (the program's window and transports), the other process, in a network namespace of its own at
// the other end of a veth pair, is the program's own receiving side (writing to disk) or a class
// of fake students that speak the protocol, hash what arrives and keep none of it. Beside each
// run, socat carries the same bytes over the same cable: one 200 MiB file to one receiver, and a
// 100 MiB file to 1, 10 and 40 students at once, whose floor is socat sending the same bytes to
// as many sockets at once. Reports the times, the teacher's processor time and peak memory, and
// checks every copy's SHA-256 against the file's. The UDP data path sends 100 MiB to 40 once; a
// gibibyte goes whole over TCP and to two over UDP; with a speed limit set, the bytes sent in
// each of the sender's one-second windows are measured. Runs as root (network namespaces) with
// socat installed; without them it reports an error and measures nothing.
#include "bench/support/benchmemory.h"
#include "bench/support/benchsupport.h"
#include "classroomnetwork.h"
#include "exchangepeers.h"
#include "exchangestudents.h"
#include "vethpair.h"

#include "app/settings/settings.h"
#include "exchange/filepeerinfo.h"
#include "exchange/localexchange.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"
#include "exchange/wire/filedigest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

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
template <typename Condition> bool waitFor(Condition condition, int timeoutMs, int tickMs = 50)
{
    QTimer ticker;
    ticker.start(tickMs);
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
    FileDigest hash;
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
        hash.add(part);
        if (file.write(part) != n)
            return QByteArray();
        done += n;
    }
    return hash.hex().toLatin1();
}

QByteArray fileSha(const QString &path)
{
    QFile file(path);
    FileDigest hash;
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    while (!file.atEnd())
        hash.add(file.read(1 << 20));
    return hash.hex().toLatin1();
}

QHostAddress student(int n)
{
    return VethPair::student(n);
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

// The other process, the fake students or the program's receiving side, on the other end of
// the cable.
class OtherSide
{
public:
    bool start(QStringList arguments, int students)
    {
        arguments << QStringLiteral("--veth") << QString::number(students);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
        return m_process.waitForStarted(10000) &&
               waitFor([this] { return read().contains("netns"); }, 30000) &&
               VethPair::connectTo(m_process.processId()) &&
               waitFor([this] { return read().contains("ready"); }, 30000);
    }
    ~OtherSide()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
        VethPair::disconnect();
    }
    QByteArray read()
    {
        m_said += m_process.readAllStandardOutput();
        return m_said;
    }
    // Its processor time so far, all threads: so that a run shows it was not what held things up.
    double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        const QByteArrayList fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return 0;
        return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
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

// socat over the same cable: listeners in the other side's namespace that write what they get
// to a file (the receiving program's folder) or to nothing (the fake students keep nothing), and
// senders here. The time is the wall time until every listener has all of it; the processor
// time is the senders'.
struct SocatRun
{
    double seconds = -1;
    double senderCpuSeconds = 0;
};

constexpr int SocatPort = 7000;

using Processes = std::vector<std::unique_ptr<QProcess>>;

bool startListeners(Processes &listeners, const QList<QHostAddress> &targets, const QString &saveFolder)
{
    for (int i = 0; i < targets.size(); ++i) {
        auto listener = std::make_unique<QProcess>();
        const QString sink = saveFolder.isEmpty()
                                 ? QStringLiteral("OPEN:/dev/null")
                                 : QStringLiteral("CREATE:%1/socat-%2.bin").arg(saveFolder).arg(i);
        listener->start(
            QStringLiteral("nsenter"),
            {"-t", VethPair::otherNamespacePid(), "-n", "socat", "-d", "-d", "-u",
             QStringLiteral("TCP-LISTEN:%1,bind=%2,reuseaddr").arg(SocatPort).arg(targets.at(i).toString()),
             sink});
        QByteArray said;
        if (!listener->waitForStarted(10000) ||
            !waitFor([&] { return said.append(listener->readAllStandardError()).contains("listening on"); },
                     10000))
            return false;
        listeners.push_back(std::move(listener));
    }
    return true;
}

bool allEnded(const Processes &listeners)
{
    return waitFor(
        [&] {
            return std::all_of(listeners.begin(), listeners.end(), [](const std::unique_ptr<QProcess> &p) {
                return p->state() == QProcess::NotRunning;
            });
        },
        10 * 60 * 1000, 5);
}

SocatRun socat(const QString &source, const QList<QHostAddress> &targets, const QString &saveFolder)
{
    SocatRun run;
    Processes listeners;
    if (!startListeners(listeners, targets, saveFolder))
        return run;
    Processes senders;
    QElapsedTimer clock;
    clock.start();
    for (const QHostAddress &target : targets) {
        senders.push_back(std::make_unique<QProcess>());
        senders.back()->start(QStringLiteral("/usr/bin/time"),
                              {"-f", "cpu %U %S", "socat", "-u", QStringLiteral("FILE:%1").arg(source),
                               QStringLiteral("TCP:%1:%2").arg(target.toString()).arg(SocatPort)});
    }
    const bool ended = allEnded(listeners);
    const double seconds = clock.elapsed() / 1000.0;
    for (const std::unique_ptr<QProcess> &sender : senders) {
        sender->waitForFinished(60000);
        for (const QByteArray &line : sender->readAllStandardError().split('\n')) {
            const QByteArrayList words = line.trimmed().split(' ');
            if (words.size() == 3 && words.first() == "cpu")
                run.senderCpuSeconds += words.at(1).toDouble() + words.at(2).toDouble();
        }
    }
    if (ended)
        run.seconds = seconds;
    if (!saveFolder.isEmpty()) {
        for (int i = 0; i < targets.size(); ++i)
            QFile::remove(QStringLiteral("%1/socat-%2.bin").arg(saveFolder).arg(i));
    }
    return run;
}

// The floor of one thread, as the teacher's program has one for its connections: this thread
// writes the file, read into memory first, to every socket at once as each takes more, into
// socat's listeners.
SocatRun oneThread(const QString &source, const QList<QHostAddress> &targets)
{
    SocatRun run;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return run;
    const QByteArray content = file.readAll();
    Processes listeners;
    if (!startListeners(listeners, targets, QString()))
        return run;
    struct Sink
    {
        int fd = -1;
        qint64 sent = 0;
    };
    std::vector<Sink> sinks;
    for (const QHostAddress &target : targets) {
        Sink sink;
        sink.fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(SocatPort);
        address.sin_addr.s_addr = htonl(target.toIPv4Address());
        if (sink.fd < 0 || ::connect(sink.fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            return run;
        ::fcntl(sink.fd, F_SETFL, ::fcntl(sink.fd, F_GETFL) | O_NONBLOCK);
        sinks.push_back(sink);
    }
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpu = std::clock();
    size_t open = sinks.size();
    std::vector<pollfd> polls(sinks.size());
    while (open > 0) {
        for (size_t i = 0; i < sinks.size(); ++i)
            polls[i] = {sinks[i].sent < content.size() ? sinks[i].fd : -1, POLLOUT, 0};
        if (::poll(polls.data(), nfds_t(polls.size()), 10000) <= 0)
            break;
        for (size_t i = 0; i < sinks.size(); ++i) {
            if (!(polls[i].revents & POLLOUT))
                continue;
            Sink &sink = sinks[i];
            const ssize_t n =
                ::send(sink.fd, content.constData() + sink.sent,
                       size_t(qMin<qint64>(256 * 1024, content.size() - sink.sent)), MSG_NOSIGNAL);
            if (n > 0)
                sink.sent += n;
            if (sink.sent == content.size()) {
                ::shutdown(sink.fd, SHUT_WR);
                --open;
            }
        }
    }
    run.senderCpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    const bool ended = open == 0 && allEnded(listeners);
    if (ended)
        run.seconds = clock.elapsed() / 1000.0;
    for (const Sink &sink : sinks)
        ::close(sink.fd);
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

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
Measured sendAndWait(TeacherSide &teacher, const QString &source, Condition arrived, int timeoutMs,
                     int tickMs = 50)
{
    Measured run;
    run.rssBefore = BenchMemory::statusMegabytes("VmRSS:");
    BenchMemory::resetPeak();
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpu = std::clock();
    teacher.send(source);
    run.done = waitFor(arrived, timeoutMs, tickMs);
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

// A file of the size whose text compresses about threefold, as a worksheet's does.
QByteArray writeText(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QByteArray();
    FileDigest hash;
    const QByteArrayList words = QByteArray("the a of exercise page fraction answer draw write read "
                                            "number teacher class lesson board 12 34 5 678 note sum")
                                     .split(' ');
    quint64 x = 88172645463325252ULL;
    QByteArray block;
    for (qint64 done = 0; done < size;) {
        block.clear();
        while (block.size() < (1 << 20)) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            block += words.at(int(x % quint64(words.size())));
            block += (x >> 32) % 11 == 0 ? ".\n" : " ";
        }
        const QByteArray part = block.left(int(qMin<qint64>(block.size(), size - done)));
        hash.add(part);
        if (file.write(part) != part.size())
            return QByteArray();
        done += part.size();
    }
    return hash.hex().toLatin1();
}

// One 200 MiB file to the program's own receiving side over the cable, beside socat on the same
// cable into the same folder; range(0) 1 for text instead of bytes that do not compress. Medians
// of five runs each, taken in turns.
void BM_OneFileBesideSocat(benchmark::State &state)
{
    if (!isolated(state))
        return;
    const bool text = state.range(0) == 1;
    const qint64 size = qint64(200) << 20;
    QTemporaryDir sources;
    QTemporaryDir saved;
    const QString source = sources.filePath(QStringLiteral("film.bin"));
    const QByteArray sha = text ? writeText(source, size) : writeSource(source, size);
    constexpr int Runs = 5;
    for (auto _ : state) {
        setPath(false);
        Settings::instance()->setSpeedLimit(0);
        OtherSide receiver;
        if (!receiver.start({QStringLiteral("--receiver"), QString::number(FilePort), saved.path()}, 1)) {
            state.SkipWithError("the receiving program did not start");
            return;
        }
        QList<double> socatSeconds;
        TeacherSide teacher(1);
        QList<double> seconds;
        QList<double> cpu;
        // Taken in turns, so that both see the machine as busy as it is.
        for (int i = 0; i < Runs; ++i) {
            socatSeconds.append(socat(source, {student(0)}, saved.path()).seconds);
            const QString arrived = saved.filePath(QStringLiteral("film.bin"));
            const Measured run = sendAndWait(
                teacher, source, [&] { return teacher.queueEmpty() && QFileInfo(arrived).size() == size; },
                10 * 60 * 1000, 5);
            if (!run.done || fileSha(arrived) != sha) {
                state.SkipWithError("the file did not arrive whole");
                return;
            }
            seconds.append(run.seconds);
            cpu.append(run.cpuSeconds);
            QFile::remove(arrived);
        }
        if (socatSeconds.contains(-1)) {
            state.SkipWithError("socat did not carry the file (is it installed?)");
            return;
        }
        state.counters["file_MiB"] = double(size >> 20);
        state.counters["socat_s"] = median(socatSeconds);
        state.counters["program_s"] = median(seconds);
        state.counters["times_socat"] = median(seconds) / median(socatSeconds);
        state.counters["teacher_cpu_s"] = median(cpu);
        state.counters["program_MiB_per_s"] = double(size >> 20) / median(seconds);
    }
}
BENCHMARK(BM_OneFileBesideSocat)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// 100 MiB to a class of range(0) students over TCP, each on a connection of its own, beside the
// floor: socat sending the same bytes to as many sockets at once over the same cable, one
// process each, and one thread here writing them to as many sockets, as the teacher's program
// has one thread for its connections. Reports the times and the senders' processor time,
// medians of three runs taken in turns.
void BM_ClassBesideTheFloor(benchmark::State &state)
{
    if (!isolated(state))
        return;
    const int students = int(state.range(0));
    const qint64 size = qint64(100) << 20;
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("lesson.bin"));
    const QByteArray sha = writeSource(source, size);
    constexpr int Runs = 3;
    for (auto _ : state) {
        setPath(false);
        Settings::instance()->setSpeedLimit(0);
        OtherSide room;
        if (!room.start({QStringLiteral("--students"), QString::number(FilePort), QString::number(UdpPort)},
                        students)) {
            state.SkipWithError("the fake students did not start");
            return;
        }
        QList<QHostAddress> targets;
        for (int i = 0; i < students; ++i)
            targets.append(student(i));
        TeacherSide teacher(students);
        QList<double> floorSeconds, floorCpu, threadSeconds, threadCpu, seconds, cpu, roomCpu, peak;
        // Taken in turns, so that both see the machine as busy as it is.
        for (int i = 0; i < Runs; ++i) {
            const SocatRun floor = socat(source, targets, QString());
            const SocatRun single = oneThread(source, targets);
            if (floor.seconds < 0 || single.seconds < 0) {
                state.SkipWithError("socat did not carry the file (is it installed?)");
                return;
            }
            floorSeconds.append(floor.seconds);
            floorCpu.append(floor.senderCpuSeconds);
            threadSeconds.append(single.seconds);
            threadCpu.append(single.senderCpuSeconds);
            const int before = room.reports().size();
            const double roomBefore = room.cpuSeconds();
            const Measured run = sendAndWait(
                teacher, source,
                [&] { return teacher.queueEmpty() && room.reports().size() == before + students; },
                20 * 60 * 1000, 10);
            roomCpu.append(room.cpuSeconds() - roomBefore);
            int whole = 0;
            for (const QByteArrayList &report : room.reports().mid(before))
                whole += report.at(2).toLongLong() == size && report.at(3) == sha ? 1 : 0;
            if (!run.done || whole != students) {
                state.SkipWithError(qPrintable(
                    QStringLiteral("%1 of %2 students got the file whole").arg(whole).arg(students)));
                return;
            }
            seconds.append(run.seconds);
            cpu.append(run.cpuSeconds);
            peak.append(run.peakOverBefore);
        }
        state.counters["students"] = students;
        state.counters["floor_s"] = median(floorSeconds);
        state.counters["floor_cpu_s"] = median(floorCpu);
        state.counters["one_thread_floor_s"] = median(threadSeconds);
        state.counters["one_thread_floor_cpu_s"] = median(threadCpu);
        state.counters["program_s"] = median(seconds);
        state.counters["times_floor"] = median(seconds) / median(floorSeconds);
        state.counters["times_one_thread_floor"] = median(seconds) / median(threadSeconds);
        state.counters["teacher_cpu_s"] = median(cpu);
        state.counters["teacher_cpu_per_student_s"] = median(cpu) / students;
        state.counters["students_cpu_s"] = median(roomCpu);
        state.counters["peak_over_before_MiB"] = median(peak);
    }
}
BENCHMARK(BM_ClassBesideTheFloor)
    ->ArgName("students")
    ->Arg(1)
    ->Arg(10)
    ->Arg(40)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// 100 MiB to the class of 40 over the UDP data path: once, to all of them.
void BM_FileToTheClassOverUdp(benchmark::State &state)
{
    if (!isolated(state))
        return;
    const qint64 size = qint64(100) << 20;
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("lesson.bin"));
    const QByteArray sha = writeSource(source, size);
    for (auto _ : state) {
        setPath(true);
        Settings::instance()->setSpeedLimit(0);
        OtherSide students;
        if (!students.start(
                {QStringLiteral("--students"), QString::number(FilePort), QString::number(UdpPort)},
                ClassSize)) {
            state.SkipWithError("the fake students did not start");
            return;
        }
        TeacherSide teacher(ClassSize);
        const Measured run = sendAndWait(
            teacher, source, [&] { return teacher.queueEmpty() && students.reports().size() == ClassSize; },
            40 * 60 * 1000);
        int whole = 0;
        for (const QByteArrayList &report : students.reports())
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
BENCHMARK(BM_FileToTheClassOverUdp)->Unit(benchmark::kSecond)->Iterations(1);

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
        if (!receiver.start({QStringLiteral("--receiver"), QString::number(FilePort), saved.path()},
                            recipients)) {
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
                {QStringLiteral("--students"), QString::number(FilePort), QString::number(UdpPort)}, 1)) {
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
    // The other side first moves onto its end of the cable.
    if (argc >= 3 && qstrcmp(argv[argc - 2], "--veth") == 0) {
        if (!VethPair::enterOtherSide(QByteArray(argv[argc - 1]).toInt()))
            return 2;
        argc -= 2;
    }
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
