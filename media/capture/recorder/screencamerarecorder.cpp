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
    return Platform::screenRecordingInput(source, audio) + RecorderCommand::outputArguments(request);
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
    m_process.write("q");
    m_process.waitForBytesWritten(kWaitMs);
}

void ScreenCameraRecorder::ffmpegStatusChanged(QProcess::ProcessState state)
{
    if (state == QProcess::Running && !m_running) {
        emit started();
        m_running = true;
    } else if (state == QProcess::NotRunning && m_running) {
        emit stopped();
        m_running = false;
    }
}

void ScreenCameraRecorder::onFinish(int, QProcess::ExitStatus)
{
    const QString output = QString::fromLocal8Bit(m_process.readAllStandardError());
    m_process.readAllStandardOutput();
    if (output.isEmpty())
        return;
    const QString message = RecorderCommand::errorMessage(output);
    if (!message.isEmpty())
        emit ffmpegError(message);
    qDebug() << "FFMPEG path: " << m_ffmpegPath;
}

// A program that cannot be started at all would leave the window waiting with no word.
void ScreenCameraRecorder::onProcessError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart || m_running)
        return;
    qWarning() << "ScreenCameraRecorder: ffmpeg failed to start:" << m_process.errorString();
    emit stopped();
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
    m_audioDevices = Platform::parseAudioSources(QString::fromLocal8Bit(listing.readAllStandardOutput()));
}

QStringList ScreenCameraRecorder::getAudioDevices() const
{
    return m_audioDevices.keys();
}
