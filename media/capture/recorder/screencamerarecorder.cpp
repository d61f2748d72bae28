// The ffmpeg child process of a screen recording: start, stop with "q", the sound devices and
// ffmpeg's last words turned into messages.
#include "media/capture/recorder/screencamerarecorder.h"

#include "app/platform/screenrecording.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {
constexpr int kWaitMs = 30000;
// ffmpeg's time to finish the file after "q" when the program is going down.
constexpr int kCrashWaitMs = 3000;
// ffmpeg reports a few lines a second while it records; its reason for stopping is near the end.
constexpr int kErrorTailBytes = 64 * 1024;
// A sound source answers a short recording within a second, or refuses at once.
constexpr int kSourceProbeMs = 5000;
// ffmpeg's exit code after it finished the file on an interrupt.
constexpr int kInterruptedExitCode = 255;

QPointer<QObject> s_crashNotifier;
QByteArray s_crashSignal;
} // namespace

void ScreenCameraRecorder::setCrashNotifier(QObject *notifier, const char *signal)
{
    s_crashNotifier = notifier;
    s_crashSignal = signal;
}

ScreenCameraRecorder::ScreenCameraRecorder(QObject *parent) : QObject(parent)
{
    init(Platform::ffmpegProgram());
}

ScreenCameraRecorder::ScreenCameraRecorder(const QString &ffmpegProgram, QObject *parent) : QObject(parent)
{
    init(ffmpegProgram);
}

void ScreenCameraRecorder::init(const QString &ffmpegProgram)
{
    m_ffmpegPath = ffmpegProgram;
    qDebug() << "FFMPEG path: " << m_ffmpegPath;
    const QFileInfo program(m_ffmpegPath);
    m_ffmpegAvailable = !m_ffmpegPath.isEmpty() && program.isFile() && program.isExecutable();
    if (!m_ffmpegAvailable)
        qWarning() << "FFMPEG path is invalid!" << m_ffmpegPath;
    m_running = false;
    // ffmpeg's own notes go to the error channel; the listing is read from both.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    connectProcess();
    connect(&m_process, &QProcess::errorOccurred, this, &ScreenCameraRecorder::onProcessError);
    connect(&m_process, &QProcess::readyReadStandardError, this, &ScreenCameraRecorder::readFfmpegOutput);
    if (s_crashNotifier)
        connect(s_crashNotifier, s_crashSignal.constData(), this, SLOT(crashHandler()));
    updateAudioDevices();
}

void ScreenCameraRecorder::crashHandler()
{
    qDebug() << "ScreenCameraRecorder:: crash handler";
    stopSequence();
    // Only this recorder's own child is ended: other ffmpeg programs of the user are not ours.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(kCrashWaitMs))
        m_process.kill();
}

ScreenCameraRecorder::~ScreenCameraRecorder()
{
    disconnectProcess();
    disconnect(&m_process, nullptr, this, nullptr);
    stopSequence();
    // ffmpeg finishes the file after "q"; it is given the time to, then ended with the recorder.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(kWaitMs))
        m_process.kill();
    m_process.waitForFinished(kWaitMs);
}

QString ScreenCameraRecorder::missingMessage() const
{
    return tr("FFMPEG cannot be found\nPlease reinstall the appliaction to fix the problem");
}

void ScreenCameraRecorder::connectProcess()
{
    connect(&m_process, &QProcess::stateChanged, this, &ScreenCameraRecorder::ffmpegStatusChanged);
    connect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &ScreenCameraRecorder::onFinish);
}

void ScreenCameraRecorder::disconnectProcess()
{
    disconnect(&m_process, &QProcess::stateChanged, this, &ScreenCameraRecorder::ffmpegStatusChanged);
    disconnect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
               &ScreenCameraRecorder::onFinish);
}

QStringList ScreenCameraRecorder::recordingArguments(const RecordingRequest &request) const
{
    const QString audio = m_audioDevices.contains(request.audio) ? request.audio : QString();
    const QRect source(request.x, request.y, request.inputSize.width(), request.inputSize.height());
    return Platform::screenRecordingInput(source, audio, request.fps) +
           RecorderCommand::outputArguments(request);
}

void ScreenCameraRecorder::start(const QString &path, const QSize &inputSize, const QSize &outputSize,
                                 const QString &audio, const QString &fps, int x, int y)
{
    if (!m_ffmpegAvailable) {
        emit stopped();
        emit ffmpegError(missingMessage());
        return;
    }
    if (m_process.state() != QProcess::NotRunning) {
        qWarning() << "ScreenCameraRecorder: a recording is still running";
        return;
    }
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        qWarning() << "Error: unable to remove previouse video on:" << path;
        emit stopped();
        emit ffmpegError(
            tr("Error: unable to remove previouse video:\n%1\nAccess is denied or file is still used.")
                .arg(path));
        return;
    }
    RecordingRequest request;
    request.path = path;
    request.inputSize = inputSize;
    request.outputSize = outputSize;
    request.audio = audio;
    request.fps = fps;
    request.x = x;
    request.y = y;
    m_lastArguments = recordingArguments(request);
    qDebug() << "FFMPEG command:" << RecorderCommand::logLine(m_ffmpegPath, m_lastArguments);
    m_requested = true;
    m_stopAsked = false;
    m_errorTail.clear();
    m_process.start(m_ffmpegPath, m_lastArguments, QIODevice::ReadWrite);
}

void ScreenCameraRecorder::stop()
{
    if (!m_ffmpegAvailable) {
        emit ffmpegError(missingMessage());
        return;
    }
    stopSequence();
}

void ScreenCameraRecorder::stopSequence()
{
    if (m_process.state() == QProcess::NotRunning) {
        qWarning() << "Warning: closing on process that is not running.";
        return;
    }
    m_stopAsked = true;
    if (Platform::askRecordingToFinish(m_process.processId()))
        return;
    m_process.write("q");
    m_process.waitForBytesWritten(kWaitMs);
}

// The recording runs from the moment ffmpeg says it records, not from the moment it was started:
// it opens the screen and the sound first, which takes a while, and the clock would run ahead.
void ScreenCameraRecorder::readFfmpegOutput()
{
    m_errorTail += m_process.readAllStandardError();
    if (!m_running && m_requested && m_process.state() == QProcess::Running &&
        RecorderCommand::isRecording(QString::fromLocal8Bit(m_errorTail))) {
        m_running = true;
        qDebug() << "ScreenCameraRecorder: recording";
        emit started();
    }
    if (m_errorTail.size() > kErrorTailBytes)
        m_errorTail = m_errorTail.right(kErrorTailBytes);
}

void ScreenCameraRecorder::ffmpegStatusChanged(QProcess::ProcessState state)
{
    if (state == QProcess::NotRunning)
        endRequest();
}

// Once per start: the window waits for stopped also when ffmpeg gave up before recording.
void ScreenCameraRecorder::endRequest()
{
    if (!m_requested)
        return;
    m_requested = false;
    m_running = false;
    emit stopped();
}

void ScreenCameraRecorder::onFinish(int exitCode, QProcess::ExitStatus status)
{
    m_errorTail += m_process.readAllStandardError();
    m_process.readAllStandardOutput();
    const QString output = QString::fromLocal8Bit(m_errorTail);
    m_errorTail.clear();
    const bool asked = m_stopAsked;
    m_stopAsked = false;
    const bool endedWell =
        status == QProcess::NormalExit && (exitCode == 0 || (asked && exitCode == kInterruptedExitCode));
    const QString known = RecorderCommand::errorMessage(output);
    const QString reason = RecorderCommand::ffmpegReason(output);
    if (!known.isEmpty()) {
        emit ffmpegError(reason.isEmpty() ? known : known + QLatin1Char('\n') + reason);
    } else if (!endedWell && !(asked && status == QProcess::CrashExit)) {
        qWarning() << "ScreenCameraRecorder: ffmpeg ended with" << exitCode << status << reason;
        emit ffmpegError(reason.isEmpty() ? tr("ffmpeg ended with the code %1.").arg(exitCode)
                                          : tr("ffmpeg: %1").arg(reason));
    }
    if (!output.isEmpty())
        qDebug() << "FFMPEG path: " << m_ffmpegPath;
}

// A program that cannot be started at all would leave the window waiting with no word.
void ScreenCameraRecorder::onProcessError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart || m_running)
        return;
    qWarning() << "ScreenCameraRecorder: ffmpeg failed to start:" << m_process.errorString();
    endRequest();
    emit ffmpegError(tr("Unable to start ffmpeg: %1").arg(m_process.errorString()));
}

void ScreenCameraRecorder::updateAudioDevices()
{
    if (!m_ffmpegAvailable) {
        emit ffmpegError(missingMessage());
        return;
    }
    m_audioDevices.clear();
    // A process of its own: the listing emits neither started nor stopped.
    QProcess listing;
    listing.start(m_ffmpegPath, Platform::audioSourceListArguments(), QIODevice::ReadOnly);
    if (listing.waitForStarted(kWaitMs) && !listing.waitForFinished(kWaitMs)) {
        qWarning() << "ScreenCameraRecorder: the device listing did not finish";
        listing.kill();
        listing.waitForFinished(kWaitMs);
    }
    const QString output = QString::fromLocal8Bit(listing.readAllStandardOutput());
    m_audioDevices = Platform::parseAudioSources(output);
    m_defaultAudioDevice.clear();
    const QStringList candidates =
        Platform::audioSourcesToTry(m_audioDevices, Platform::defaultAudioSource(output));
    for (const QString &device : candidates) {
        if (sourceRecords(device)) {
            m_defaultAudioDevice = device;
            break;
        }
    }
    qDebug() << "ScreenCameraRecorder: sound sources" << m_audioDevices.keys() << "recording with"
             << (m_defaultAudioDevice.isEmpty() ? QStringLiteral("none") : m_defaultAudioDevice);
}

// A listed source may still be one that cannot open here (a sound server that does not run):
// it is asked for a moment of sound first.
bool ScreenCameraRecorder::sourceRecords(const QString &device) const
{
    QProcess probe;
    probe.start(m_ffmpegPath, Platform::audioSourceProbeArguments(device), QIODevice::ReadOnly);
    if (!probe.waitForStarted(kSourceProbeMs))
        return false;
    if (!probe.waitForFinished(kSourceProbeMs)) {
        probe.kill();
        probe.waitForFinished(kSourceProbeMs);
        qDebug() << "ScreenCameraRecorder: the sound source" << device << "did not answer";
        return false;
    }
    const bool records = probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    if (!records)
        qDebug() << "ScreenCameraRecorder: the sound source" << device << "does not record:"
                 << RecorderCommand::ffmpegReason(QString::fromLocal8Bit(probe.readAllStandardError()));
    return records;
}

QStringList ScreenCameraRecorder::getAudioDevices() const
{
    return m_audioDevices.keys();
}
