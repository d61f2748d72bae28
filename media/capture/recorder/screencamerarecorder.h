#pragma once

#include "media/capture/recorder/recordercommand.h"

#include <QMap>
#include <QObject>
#include <QProcess>
#include <QRect>

// Records the screen into a video file by running ffmpeg as a child process; no window of its
// own. A recording is stopped by "q" on ffmpeg's standard input, so that ffmpeg finishes the file.
class ScreenCameraRecorder : public QObject
{
    Q_OBJECT
public:
    explicit ScreenCameraRecorder(QObject *parent = nullptr);
    // With the ffmpeg program given (empty: none is installed).
    ScreenCameraRecorder(const QString &ffmpegProgram, QObject *parent);
    ~ScreenCameraRecorder() override;

    bool isFfmpegAvailable() const { return m_ffmpegAvailable; }
    bool isRunning() const { return m_running; }
    // The arguments of the last recording started, for the log and for tests.
    QStringList lastArguments() const { return m_lastArguments; }
    // The arguments for a request with the devices of the last listing.
    QStringList recordingArguments(const RecordingRequest &request) const;
    // The sound source a recording takes unless the teacher picks another: the first of the last
    // listing that was found to record; empty when none does.
    QString defaultAudioDevice() const { return m_defaultAudioDevice; }
    // Where the program's crash notice comes from (a signal without arguments): every recorder
    // made afterwards stops its ffmpeg on it, so that no recording outlives the program.
    static void setCrashNotifier(QObject *notifier, const char *signal);

signals:
    void started();
    void stopped();
    void ffmpegError(QString message);

public slots:
    void start(const QString &path, const QSize &inputSize, const QSize &outputSize, const QString &audio,
               const QString &fps = QStringLiteral("15"), int x = 0, int y = 0);
    void stop();
    void updateAudioDevices();
    QStringList getAudioDevices() const;

private slots:
    void ffmpegStatusChanged(QProcess::ProcessState state);
    void onFinish(int exitCode, QProcess::ExitStatus status);
    void onProcessError(QProcess::ProcessError error);
    void readFfmpegOutput();
    void crashHandler();

private:
    void init(const QString &ffmpegProgram);
    void connectProcess();
    void disconnectProcess();
    void stopSequence();
    void endRequest();
    bool sourceRecords(const QString &device) const;
    QString missingMessage() const;

    QProcess m_process;
    // From start() until the recorder has said stopped for it.
    bool m_requested = false;
    // Whether a stop was asked for: ffmpeg then ends as it should.
    bool m_stopAsked = false;
    // The end of ffmpeg's error output, read as it comes: its last words say why it stopped.
    QByteArray m_errorTail;
    QString m_defaultAudioDevice;
    bool m_running = false;
    bool m_ffmpegAvailable = false;
    QMap<QString, QString> m_audioDevices;
    QString m_ffmpegPath;
    QStringList m_lastArguments;
};
