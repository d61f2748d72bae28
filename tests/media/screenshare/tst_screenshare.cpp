// The screen-share server: ffmpeg's argument list, where ffmpeg is found, a process left from an
// earlier run ended only when it is our ffmpeg, and a share sent by UDP in the test's own network
// namespace reaching the viewer page object, hostile datagrams on its port included.
#include "app/settings/settings.h"
#include "classroomnetwork.h"
#include "document/boardcontroller.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "media/screenshare/screenshare.h"
#include "media/screenshare/screensharewidget.h"
#include "sharefixture.h"
#include "testclips.h"

#include <QApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <csignal>
#include <limits>
#include <sys/types.h>

// Settings are global to the program, so init() puts them back before every row and a test may
// change them freely. The tests that send a stream skip themselves outside an isolated network.
class TstScreenShare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void arguments_data();
    void arguments();
    void availability_data();
    void availability();
    void strayProcess_data();
    void strayProcess();
    void shareReachesTheViewer();
    void hostileDatagrams_data();
    void hostileDatagrams();
    void viewerPlacement();
    void crashEndsTheShare();
    void viewerFitsTheFreeView_data();
    void viewerFitsTheFreeView();

private:
    // Signal 0 delivers nothing; the call only reports whether the process exists and may be
    // signalled.
    static bool processAlive(qint64 pid) { return ::kill(pid_t(pid), 0) == 0; }
    static QHostAddress group() { return QHostAddress(QStringLiteral("239.0.0.1")); }
    // The id as the settings file holds it, not only the store in memory.
    static int storedPid()
    {
        QSettings file(Settings::instance()->settingsFilePath(), QSettings::IniFormat);
        // The key may be found with or without its group name. A missing key reads as 0, the same
        // value as "no process saved".
        return file.value(QStringLiteral("General/ffmpegPID"), file.value(QStringLiteral("ffmpegPID")))
            .toInt();
    }
};

void TstScreenShare::initTestCase()
{
    initProgramSettings();
    // A skip in initTestCase() skips the whole class, the tests that only build an argument list
    // included.
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        QSKIP("ffmpeg is not installed");
}

// Qt Test calls this before each data row, not just once for each function. The expected lists in
// arguments_data() rest on the 25, 1024 and 18 set here.
void TstScreenShare::init()
{
    Settings *settings = Settings::instance();
    settings->setScreenShareCaptureType(0);
    settings->setScreenShareFPS(25);
    settings->setScreenShareBufSize(1024);
    settings->setScreenShareQuality(18);
    settings->setScreenShareResolution(QString());
    settings->setFfmpegOptions(QString());
    settings->setFfmpegPID(0);
    settings->setScreenShareVlcCache(3000);
}

void TstScreenShare::arguments_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QStringList>("expected");
    // The part after the size is the same for the rows that grab the screen. Its "-crf" 18 is the
    // quality from init(), and "-g" 25 equals the frame rate.
    const QStringList tail{"-vcodec",
                           "libx264",
                           "-crf",
                           "18",
                           "-tune",
                           "zerolatency",
                           "-preset",
                           "ultrafast",
                           "-pix_fmt",
                           "yuv420p",
                           "-g",
                           "25",
                           "-f",
                           "mpegts",
                           "-threads",
                           "2",
                           "-pkt_size",
                           "1316",
                           "udp://239.0.0.1:10523"};
    // The buffer setting of 1024 has to come out as 1024000000. The input ":7+0,0" joins the
    // display with the left top corner of the captured rectangle, and "-video_size" is that
    // rectangle's size.
    const QStringList head{"-framerate", "25",          "-rtbufsize", "1024000000", "-f",
                           "x11grab",    "-video_size", "1920x1080",  "-i",         ":7+0,0"};
    QTest::newRow("defaults on a 1920 x 1080 screen")
        << QString() << QString() << (head + QStringList{"-s", "1920x1080"} + tail);
    QTest::newRow("own options of only spaces count as none")
        << QStringLiteral("   ") << QString() << (head + QStringList{"-s", "1920x1080"} + tail);
    QTest::newRow("a bare width goes to the size as it stands")
        << QString() << QStringLiteral("1280") << (head + QStringList{"-s", "1280"} + tail);
    // Own options replace the whole grab and encoder list; just the address is added at the end.
    // The leading, doubled and trailing spaces must not turn into empty arguments, which ffmpeg
    // would take for file names.
    QTest::newRow("own options: no empty argument, the output last")
        << QStringLiteral(" -f  lavfi -i testsrc ") << QString()
        << QStringList{"-f", "lavfi", "-i", "testsrc", "udp://239.0.0.1:10523"};
}

void TstScreenShare::arguments()
{
    QFETCH(QString, options);
    QFETCH(QString, resolution);
    QFETCH(QStringList, expected);
    Settings *settings = Settings::instance();
    settings->setFfmpegOptions(options);
    settings->setScreenShareResolution(resolution);
    // A made-up display and rectangle stand in for a real screen, so the result does not depend on
    // the machine that runs the test.
    const ScreenShare::Capture capture{QStringLiteral(":7"), QRect(0, 0, 1920, 1080)};
    QCOMPARE(ScreenShare::ffmpegArguments(settings, capture, QStringLiteral("239.0.0.1:10523")), expected);
}

void TstScreenShare::availability_data()
{
    QTest::addColumn<bool>("withFfmpeg");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("available");
    QTest::newRow("ffmpeg on the path and a group") << true << QStringLiteral("239.0.0.1") << true;
    QTest::newRow("no ffmpeg anywhere") << false << QStringLiteral("239.0.0.1") << false;
    QTest::newRow("no group address") << true << QString() << false;
}

void TstScreenShare::availability()
{
    QFETCH(bool, withFfmpeg);
    QFETCH(QString, address);
    QFETCH(bool, available);
    QTemporaryDir empty;
    // The server is given a folder to search: the one where ffmpeg was really found, or an empty
    // one. The second row expects no ffmpeg although it is installed, so the given folder has to
    // take the place of the usual search.
    const QString system = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))).absolutePath();
    ScreenShare server(address.isEmpty() ? QHostAddress() : QHostAddress(address),
                       {withFfmpeg ? system : empty.path()});
    QCOMPARE(server.isAvailable(), available);
    // The reason is empty exactly when the server is available.
    QCOMPARE(server.unavailableReason().isEmpty(), available);
    if (!withFfmpeg)
        QVERIFY(server.unavailableReason().contains(QLatin1String("ffmpeg")));
    // A share that cannot be made is not started, and nothing is left running.
    if (!available) {
        QVERIFY(!server.startServer());
        QVERIFY(!server.isRunning());
    }
}

void TstScreenShare::strayProcess_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("ended");
    QTest::newRow("our ffmpeg left running") << QStringLiteral("ffmpeg") << true;
    QTest::newRow("another program under the saved id") << QStringLiteral("sleep") << false;
    QTest::newRow("the saved id names no process") << QString() << false;
}

void TstScreenShare::strayProcess()
{
    QFETCH(QString, program);
    QFETCH(bool, ended);
    ScreenShare server(group());
    QProcess stray;
    // This is 2147483646, which still fits the int setting but lies far above the process ids that
    // Linux hands out. It serves the row without a program.
    qint64 pid = std::numeric_limits<int>::max() - 1;
    // The server's own path is used, so that the process is the very program the server would run.
    // It makes tiny pictures without end and throws them away, and so stays alive until it is
    // ended.
    if (program == QLatin1String("ffmpeg"))
        stray.start(server.ffmpegPath(), {"-nostdin", "-loglevel", "quiet", "-f", "lavfi", "-i",
                                          "nullsrc=size=16x16:rate=5", "-f", "null", "-"});
    else if (!program.isEmpty())
        stray.start(program, {"600"});
    if (!program.isEmpty()) {
        QVERIFY(stray.waitForStarted(10000));
        pid = stray.processId();
    }
    // The id is saved after the server is built, so it is the explicit call below that has to deal
    // with it.
    Settings::instance()->setFfmpegPID(int(pid));
    QCOMPARE(server.endStrayProcess(), ended);
    // The saved id is cleared in all three rows, whether or not a process was ended.
    QCOMPARE(Settings::instance()->ffmpegPID(), 0);
    QCOMPARE(storedPid(), 0);
    if (!program.isEmpty()) {
        if (ended) {
            QVERIFY(stray.waitForFinished(10000));
        } else {
            // A program that is not our ffmpeg must survive the call. The test then ends it
            // itself, as it would otherwise sleep for 600 seconds.
            QVERIFY(processAlive(pid));
            stray.kill();
            stray.waitForFinished(10000);
        }
    }
}

void TstScreenShare::shareReachesTheViewer()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("no network namespace of its own: the share must not reach the machine's network");
    Settings *settings = Settings::instance();
    settings->setFfmpegOptions(ShareFixture::patternOptions());
    ScreenShare server(group());
    QVERIFY(server.isAvailable());
    // The spy lives through both turns and its count adds up, which is why the turn number is used
    // as the limit below.
    QSignalSpy stopped(&server, &ScreenShareServer::serverStopped);
    QStringList targets;
    // The second turn shows that a stopped server can be started again, with a new target, log and
    // process id.
    for (int share = 0; share < 2; ++share) {
        QVERIFY(server.startServer());
        QVERIFY(server.isRunning());
        const QRegularExpressionMatch target =
            QRegularExpression(QStringLiteral("^239\\.0\\.0\\.1:(\\d+)$")).match(server.target());
        QVERIFY2(target.hasMatch(), qPrintable(server.target()));
        QVERIFY(target.captured(1).toInt() >= 10000 && target.captured(1).toInt() <= 10999);
        targets.append(server.target());
        // The id has to be in the settings as soon as the share runs, since endStrayProcess()
        // relies on it to find a process left by an earlier run.
        QCOMPARE(settings->ffmpegPID(), int(server.processId()));
        QCOMPARE(storedPid(), int(server.processId()));
        // Every start writes a fresh log: the command line first.
        QFile log(QDir(settings->settingsPath()).filePath(QStringLiteral("screenshare.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // An empty Capture is enough to rebuild the command line: with own options set, the
        // capture does not enter the arguments.
        QCOMPARE(QString::fromLatin1(log.readLine()).trimmed(),
                 server.ffmpegPath() + QLatin1Char(' ') +
                     ScreenShare::ffmpegArguments(settings, ScreenShare::Capture(), server.target())
                         .join(QLatin1Char(' ')));
        ScreenShareWidget viewer;
        // In VLC's address form the "@" means to listen on the group and port rather than to
        // connect to a host.
        QVERIFY(viewer.openMedia(QStringLiteral("udp://@") + server.target(), true));
        QCOMPARE(viewer.objectType(), int(ToolSelection::T_SCREENSHARE_WIDGET));
        QTRY_VERIFY_WITH_TIMEOUT(ShareFixture::showsPattern(viewer), 60000);
        // The stream's own size, once the first picture told it.
        QTRY_COMPARE_WITH_TIMEOUT(viewer.frameSize(), QSize(320, 240), 30000);
        server.stopServer();
        QVERIFY(!server.isRunning());
        QCOMPARE(settings->ffmpegPID(), 0);
        QCOMPARE(storedPid(), 0);
        // The signal may have come before this line or may still be on its way. The count is
        // looked at first, because wait() returns true only for a further signal: in turn 0 a
        // count of 1 is enough, in turn 1 it takes 2.
        QVERIFY(stopped.count() > share || stopped.wait(30000));
    }
    // Two shares give exactly two signals, so a stop is not reported twice.
    QCOMPARE(stopped.count(), 2);
    QVERIFY(!server.isRunning());
}

void TstScreenShare::hostileDatagrams_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("random bytes") << 0;
    QTest::newRow("truncated transport packets") << 1;
    QTest::newRow("oversized datagrams") << 2;
    QTest::newRow("a flood of sync bytes") << 3;
}

void TstScreenShare::hostileDatagrams()
{
    QFETCH(int, kind);
    if (!ClassroomNetwork::isIsolated())
        QSKIP("no network namespace of its own: the share must not reach the machine's network");
    Settings::instance()->setFfmpegOptions(ShareFixture::patternOptions());
    // The viewer buffers less here than the 3000 set by init().
    Settings::instance()->setScreenShareVlcCache(500);
    ScreenShare server(group());
    QVERIFY(server.startServer());
    // The target splits into the address at index 0 and the port at index 1, both needed to send
    // to the stream's own port.
    const QStringList parts = server.target().split(QLatin1Char(':'));
    ScreenShareWidget viewer;
    // The viewer is opened before the datagrams are sent, so that they reach it mixed with the
    // real stream.
    QVERIFY(viewer.openMedia(QStringLiteral("udp://@") + server.target(), true));
    // Spoofed datagrams on the stream's port, while the real stream runs.
    QUdpSocket spoofer;
    // A fixed seed for each kind makes every run send the same bytes, so a failure can be
    // repeated.
    QRandomGenerator random(kind + 1);
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes;
        switch (kind) {
        case 0:
            // The same size as the real stream's datagrams, so only the content is wrong.
            bytes.resize(1316);
            for (char &byte : bytes)
                byte = char(random.bounded(256));
            break;
        case 1:
            // A transport packet has 188 bytes and starts with 0x47. Here the right first byte is
            // followed by 0 to 186 others, so the length is 1 to 187 and the packet is always cut
            // short.
            bytes = QByteArray(1, char(0x47)) + QByteArray(int(random.bounded(187u)), char(0xff));
            break;
        case 2:
            // Close to the largest UDP payload over IPv4, 65507 bytes, and about fifty times the
            // size the stream uses.
            bytes = QByteArray(65000, char(random.bounded(256)));
            break;
        default:
            // Seven packets' length, 1316 bytes, in which every byte looks like the start of a
            // packet.
            bytes = QByteArray(188 * 7, char(0x47));
            break;
        }
        spoofer.writeDatagram(bytes, QHostAddress(parts.at(0)), quint16(parts.at(1).toInt()));
    }
    // The viewer survives them and shows the share.
    QTRY_VERIFY_WITH_TIMEOUT(ShareFixture::showsPattern(viewer), 60000);
    server.stopServer();
}

void TstScreenShare::viewerPlacement()
{
    // Before any stream the viewer shows its placeholder, and it lies above every object.
    ScreenShareWidget viewer;
    QVERIFY(viewer.openMedia(QStringLiteral("udp://@239.0.0.1:10999"), true));
    QVERIFY(ShareFixture::showsPlaceholder(viewer));
    // No page is involved here, so the call a page would make is made by hand. The height and
    // position checked below are those that hold after it.
    viewer.addedToPage();
    // At this magnitude a double cannot tell such small steps apart, so the expected value is the
    // largest finite double itself.
    QCOMPARE(viewer.zValue(), std::numeric_limits<double>::max() - 10 + 1);
    QCOMPARE(viewer.mapToScene(QPointF(0, 0)), QPointF(0, 0));
    QCOMPARE(viewer.fileSource(), QStringLiteral("udp://@239.0.0.1:10999"));
}

namespace {
// Says the program is going down, and counts who listens.
class CrashNotifier : public QObject
{
    Q_OBJECT
public:
    // receivers() is protected in QObject, so only a subclass can offer the count to the test. It
    // wants the signal in its string form.
    int listeners() const { return receivers(SIGNAL(crashed())); }
signals:
    void crashed();
};
} // namespace

void TstScreenShare::crashEndsTheShare()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("no network namespace of its own: the share must not reach the machine's network");
    Settings::instance()->setFfmpegOptions(ShareFixture::patternOptions());
    CrashNotifier notifier;
    // The notifier is set for the class, not for one server, and is in place before the server is
    // built. The server connects to it in startServer() and lets go once the share has ended,
    // which the counts 0, 1 and 0 follow.
    ScreenShare::setCrashNotifier(&notifier, SIGNAL(crashed()));
    ScreenShare server(group());
    // Nothing listens while no share runs: the crash path emits only when someone does.
    QCOMPARE(notifier.listeners(), 0);
    QVERIFY(server.startServer());
    QCOMPARE(notifier.listeners(), 1);
    QSignalSpy stopped(&server, &ScreenShareServer::serverStopped);
    emit notifier.crashed();
    // The server has to end the share by itself after the signal: stopServer() is not called in
    // this test.
    QVERIFY(stopped.wait(30000));
    QVERIFY(!server.isRunning());
    QCOMPARE(notifier.listeners(), 0);
    // The notifier is a local object, so the class must not keep its address after the return.
    ScreenShare::setCrashNotifier(nullptr, nullptr);
}

namespace {
// A board whose free view the test sets.
class FreeView : public BoardController
{
public:
    // Set directly by the test; the override passes it on to whoever asks the main controller for
    // the free view.
    QRectF free;
    QRectF freeBoardRect() const override { return free; }
};
} // namespace

// The smaller of the two ratios wins and the rest is split evenly. For 1920 x 1080 on 1600 x 800
// the height decides: 800 / 1080 gives a width of 1422, leaving (1600 - 1422) / 2 = 89 at each
// side. On 960 x 1000 the width decides: 0.5 gives a height of 540, leaving (1000 - 540) / 2 = 230
// above.
void TstScreenShare::viewerFitsTheFreeView_data()
{
    QTest::addColumn<QSize>("stream");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("position");
    QTest::newRow("a wide stream on a flatter view")
        << QSize(1920, 1080) << QSize(1600, 800) << 1422.0 / 1920 << QPointF(89, 0);
    QTest::newRow("the same shape") << QSize(1280, 720) << QSize(1280, 720) << 1.0 << QPointF(0, 0);
    QTest::newRow("a taller view") << QSize(1920, 1080) << QSize(960, 1000) << 0.5 << QPointF(0, 230);
}

void TstScreenShare::viewerFitsTheFreeView()
{
    QFETCH(QSize, stream);
    QFETCH(QSize, view);
    QFETCH(double, scale);
    QFETCH(QPointF, position);
    FreeView board;
    // The main controller is global, so the one found here is kept and put back at the end, before
    // the local board goes away.
    BoardController *before = BoardController::mainController();
    BoardController::setMainController(&board);
    // The frame takes the free view's size at the open: here the stream's.
    board.free = QRectF(QPointF(0, 0), QSizeF(stream));
    ScreenShareWidget viewer;
    QVERIFY(viewer.openMedia(QStringLiteral("udp://@239.0.0.1:10998"), true));
    QCOMPARE(viewer.frameSize(), stream);
    // The main window's resize has settled at the new free view.
    board.free = QRectF(QPointF(0, 0), QSizeF(view));
    viewer.onResize();
    // The tolerance covers the rounding to whole pixels: 1422 / 1920 is 0.740625, while 800 / 1080
    // is about 0.740741. The position below is compared far more strictly.
    QVERIFY2(qAbs(viewer.scale() - scale) < 1e-3, qPrintable(QString::number(viewer.scale())));
    // Where the picture's corner lies on the page.
    QCOMPARE(viewer.mapToScene(QPointF(0, 0)), position);
    BoardController::setMainController(before);
}

CLASSROOM_NETWORK_TEST_MAIN(TstScreenShare)
#include "tst_screenshare.moc"
