/*
 * Streams the screen to the classroom's group address, through an ffmpeg child process or through
 * libvlc as a setting decides. Starting ffmpeg first clears up a process left by an earlier run,
 * then draws a port, builds the command line and stores the new process id in the settings, where
 * a later run can find it. Signals of the process feed the log and report its end, which resets
 * the running state whether the share was stopped or ended by itself.
 */
#include "media/screenshare/screenshare.h"

#include "app/settings/settings.h"
#include "document/boardcontroller.h"
#include "media/screenshare/screensharewidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <csignal>
#include <sys/types.h>

namespace {

// A copy beside the program wins over an installed one, with its bins folder tried first. Given
// search folders replace the system path but not those two places. The result is empty when
// nothing is found.
QString findFfmpeg(const QStringList &searchFolders)
{
    const QDir own(QCoreApplication::applicationDirPath());
    for (const QString &name : {QStringLiteral("bins/ffmpeg"), QStringLiteral("ffmpeg")}) {
        const QFileInfo file(own.filePath(name));
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return searchFolders.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))
                                   : QStandardPaths::findExecutable(QStringLiteral("ffmpeg"), searchFolders);
}

// Becomes null when the notifier is deleted, which turns listenForCrash into a no-op.
QPointer<QObject> s_crashNotifier;
// Holds the signal in the text form of the SIGNAL macro, because the connection is made by string.
QByteArray s_crashSignal;

const ScreenShareHook::Registration screenshareRegistration(
    [](const QHostAddress &group) -> ScreenShareServer * { return new ScreenShare(group); },
    []() -> BObject * { return new ScreenShareWidget(); });

} // namespace

// Notifier and signal are shared by all ScreenShare objects and are read when a share starts, so
// they have to be set before that.
void ScreenShare::setCrashNotifier(QObject *notifier, const char *signal)
{
    s_crashNotifier = notifier;
    s_crashSignal = signal;
}

void ScreenShare::listenForCrash(bool on)
{
    if (!s_crashNotifier)
        return;
    // The unique connection keeps one crash from calling the handler twice after repeated starts.
    if (on)
        connect(s_crashNotifier, s_crashSignal.constData(), this, SLOT(crashHandler()), Qt::UniqueConnection);
    else
        disconnect(s_crashNotifier, s_crashSignal.constData(), this, SLOT(crashHandler()));
}

// Availability is settled once, here: ffmpeg installed later is noticed by a new object, not by
// this one. A null group leaves the address empty and so makes the share unavailable.
ScreenShare::ScreenShare(const QHostAddress &group, const QStringList &searchFolders)
{
    m_ffmpegPath = findFfmpeg(searchFolders);
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &ScreenShare::serverStoppedCallback);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ScreenShare::logFfmpegProcOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, &ScreenShare::logFfmpegProcError);
    m_address = group.isNull() ? QString() : group.toString();
    m_available = !m_ffmpegPath.isEmpty() && !m_address.isEmpty();
    m_log.setFileName(QDir(Settings::instance()->settingsPath()).filePath(QStringLiteral("screenshare.log")));
}

ScreenShare::~ScreenShare()
{
    releaseVlc();
    // No ffmpeg keeps streaming once the program has gone.
    if (m_process.state() != QProcess::NotRunning) {
        // Cut before the kill, because waitForFinished would otherwise deliver the finished signal
        // and run serverStoppedCallback on an object being destroyed.
        m_process.disconnect(this);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Tests the same two conditions that make up m_available, so an empty text means that ffmpeg can
// be used. With both missing, the program is named first.
QString ScreenShare::unavailableReason() const
{
    if (m_ffmpegPath.isEmpty())
        return tr("The screen cannot be shared: the program ffmpeg was not found in the program's folder "
                  "or on the path. Install ffmpeg and start the program again.");
    if (m_address.isEmpty())
        return tr("The screen cannot be shared: the classroom has no group address.");
    return QString();
}

// The bound is exclusive, so ports run from 10000 to 10999; a drawn 437 gives 10437.
void ScreenShare::drawTarget()
{
    const int port = 10000 + int(QRandomGenerator::global()->bounded(1000u));
    m_target = m_address + QLatin1Char(':') + QString::number(port);
}

// Prefers the screen that shows the board's window and falls back to the primary one when there is
// no controller, board widget or screen for it.
ScreenShare::Capture ScreenShare::boardCapture()
{
    Capture capture;
    capture.display = qEnvironmentVariable("DISPLAY");
    QScreen *screen = nullptr;
    if (BoardController *controller = BoardController::mainController()) {
        if (QWidget *widget = controller->boardWidget())
            screen = widget->window()->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        capture.screen = screen->geometry();
    return capture;
}

// The user's own options replace the whole default list, input and codec included; just the target
// is still added at the end. They are split at spaces without regard to quotes, so a value
// containing a space falls apart.
QStringList ScreenShare::ffmpegArguments(const Settings *settings, const Capture &capture,
                                         const QString &target)
{
    QStringList arguments;
    const QString own = settings->ffmpegOptions().trimmed();
    if (!own.isEmpty()) {
        arguments = own.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    } else {
        // Serves as the capture rate and also as the longest distance between key frames. At 25
        // both are 25, so a viewer who joins late waits about one second for a full picture.
        const QString fps = QString::number(settings->screenShareFPS());
        const QSize screen = capture.screen.size();
        // Describes the captured area, and also the output size when no resolution is set. A
        // second screen of 1920x1080 to the right of an equal one on display :0 gives the input
        // ":0+1920,0".
        const QString screenSize = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        const QString resolution = settings->screenShareResolution();
        // x11grab takes the display, the screen's corner and its size as the input.
        arguments
            << QStringLiteral("-framerate") << fps << QStringLiteral("-rtbufsize")
            << QString::number(settings->screenShareBufSize()) + QStringLiteral("000000")
            << QStringLiteral("-f") << QStringLiteral("x11grab") << QStringLiteral("-video_size")
            << screenSize << QStringLiteral("-i")
            << QStringLiteral("%1+%2,%3").arg(capture.display).arg(capture.screen.x()).arg(capture.screen.y())
            << QStringLiteral("-s") << (resolution.isEmpty() ? screenSize : resolution)
            << QStringLiteral("-vcodec") << QStringLiteral("libx264") << QStringLiteral("-crf")
            << QString::number(settings->screenShareQuality()) << QStringLiteral("-tune")
            << QStringLiteral("zerolatency") << QStringLiteral("-preset") << QStringLiteral("ultrafast")
            << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-g") << fps
            << QStringLiteral("-f") << QStringLiteral("mpegts") << QStringLiteral("-threads")
            << QStringLiteral("2") << QStringLiteral("-pkt_size") << QStringLiteral("1316");
    }
    arguments << QStringLiteral("udp://") + target;
    return arguments;
}

// Returns true just when a leftover process was really killed. The id of the process this object
// runs is excluded.
bool ScreenShare::endStrayProcess()
{
    Settings *settings = Settings::instance();
    const int pid = settings->ffmpegPID();
    bool ended = false;
    if (pid > 0 && pid != m_process.processId() && !m_ffmpegPath.isEmpty()) {
        // An id from an earlier run may now name any process: only our own ffmpeg is ended.
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        // The link in /proc holds a resolved path, so ours must be made canonical before
        // comparing. The link reads as empty when the process is gone or may not be inspected, and
        // then nothing is killed.
        if (!exe.isEmpty() && exe == QFileInfo(m_ffmpegPath).canonicalFilePath()) {
            qDebug() << "Stray ffmpeg process found. Killing...";
            ended = ::kill(pid_t(pid), SIGKILL) == 0;
        } else {
            qDebug() << "ScreenShare: process" << pid << "of the last share is not our ffmpeg; left alone";
        }
    }
    // The id is forgotten whatever the outcome, so a later start does not judge the same number
    // again.
    if (pid != 0) {
        settings->setFfmpegPID(0);
        settings->writeSettings();
    }
    return ended;
}

// The type is recorded on success alone, for stopServer to find the backend that was started. An
// unknown type starts nothing and returns false.
bool ScreenShare::startServer()
{
    const int type = Settings::instance()->screenShareCaptureType();
    bool started = false;
    if (type == 0)
        started = startFfmpeg();
    else if (type == 1)
        started = startVlc();
    else
        qDebug() << "ScreenShare: capture type" << type << "is none of 0 (ffmpeg) and 1 (libvlc)";
    if (started)
        m_runningType = type;
    return started;
}

bool ScreenShare::startFfmpeg()
{
    Settings *settings = Settings::instance();
    endStrayProcess();
    drawTarget();
    // A process that is still ending counts as running, so a start soon after a stop can be
    // refused.
    if (!m_available || m_process.state() != QProcess::NotRunning)
        return false;
    const QStringList arguments = ffmpegArguments(settings, boardCapture(), m_target);
    const QString commandLine = m_ffmpegPath + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    // The log covers one share: it is emptied here and begins with the command line. If it cannot
    // be opened the share still runs, and appendLog drops the output.
    m_log.close();
    if (m_log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_log.write(commandLine.toLatin1() + '\n');
        m_log.flush();
    }
    m_process.start(m_ffmpegPath, arguments, QIODevice::ReadWrite);
    // Stored before the wait, so that a program that dies during it leaves an id for
    // endStrayProcess to find. It is stored again once the start is confirmed.
    settings->setFfmpegPID(int(m_process.processId()));
    settings->writeSettings();
    qDebug().noquote() << "Starting ffmpeg server: " + commandLine;
    // Blocks the caller until ffmpeg has started or failed, for 30 seconds at most.
    m_running = m_process.waitForStarted(30000);
    if (m_running) {
        settings->setFfmpegPID(int(m_process.processId()));
        settings->writeSettings();
    }
    listenForCrash(m_running);
    return m_running;
}

void ScreenShare::stopServer()
{
    // A change of the capture type while a share runs must not leave that share streaming.
    const int type = m_running ? m_runningType : Settings::instance()->screenShareCaptureType();
    if (type == 1) {
        stopVlc();
    } else if (type == 0 && m_available) {
        // The kill does not wait: the finished signal arrives later through the event loop, and
        // serverStoppedCallback then drops the crash connection and emits serverStopped.
        m_process.kill();
        Settings::instance()->setFfmpegPID(0);
        Settings::instance()->writeSettings();
        m_log.close();
    }
    m_running = false;
    m_runningType = -1;
}

// Also runs when ffmpeg ends by itself. The state is reset before the signal goes out, so its
// listeners see no share running. The stored id stays, and the next start checks it.
void ScreenShare::serverStoppedCallback()
{
    listenForCrash(false);
    m_running = false;
    m_runningType = -1;
    emit serverStopped();
}

void ScreenShare::serverErrorCallback()
{
    m_running = false;
    m_runningType = -1;
    emit serverError();
}

// Flushes after each piece so that the log is current on disk even if the program dies. Output
// that arrives after stopServer has closed the file is dropped.
void ScreenShare::appendLog(const QByteArray &bytes)
{
    if (!m_log.isOpen() || bytes.isEmpty())
        return;
    m_log.write(bytes);
    m_log.flush();
}

void ScreenShare::logFfmpegProcOutput()
{
    appendLog(m_process.readAllStandardOutput());
}

// ffmpeg writes its messages and progress to standard error, so the bulk of the log comes through
// here.
void ScreenShare::logFfmpegProcError()
{
    appendLog(m_process.readAllStandardError());
}

// Keeps ffmpeg from streaming on after a crash. It neither waits nor touches the settings; the
// stored id remains for the next start to check.
void ScreenShare::crashHandler()
{
    qDebug() << "ScreenShare:: crash handler";
    if (Settings::instance()->screenShareCaptureType() == 0 && m_process.state() != QProcess::NotRunning)
        m_process.kill();
}
