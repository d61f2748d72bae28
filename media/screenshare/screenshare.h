#pragma once

#include "board/screensharehook.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRect>
#include <QStringList>

class Settings;
struct libvlc_instance_t;

// Streams this computer's screen to the class, by one of two capture types chosen at every start:
// 0, ffmpeg, a program of its own, grabs the X screen that shows the board, encodes H.264 and
// sends an MPEG transport stream by UDP to the classroom group address and a port drawn at every
// start; 1, a libvlc broadcast in this program grabs the X screen and serves the transport stream
// over HTTP on the classroom interface's address. One per program, made by the board controller.
class ScreenShare : public ScreenShareServer
{
    Q_OBJECT

public:
    // ffmpeg is looked for in the program's folder (bins/ffmpeg, then ffmpeg), then in the
    // folders given, or on the path when none are given.
    explicit ScreenShare(const QHostAddress &group, const QStringList &searchFolders = QStringList());
    ~ScreenShare() override;

    bool isAvailable() const override { return m_available; }
    bool isRunning() const override { return m_running; }
    QString target() const override { return m_target; }
    bool startServer() override;
    void stopServer() override;
    QString unavailableReason() const override;

    QString ffmpegPath() const { return m_ffmpegPath; }
    qint64 processId() const { return m_process.processId(); }

    // Where the grab is taken: the X display and the screen's rectangle on it.
    struct Capture
    {
        QString display;
        QRect screen;
    };
    // The argument list of one start, the UDP output to the target last.
    static QStringList ffmpegArguments(const Settings *settings, const Capture &capture,
                                       const QString &target);
    // The capture of the screen that shows the board.
    static Capture boardCapture();
    // Ends a process left from an earlier run (its id is in the settings) only when it runs our
    // ffmpeg; true when one was ended.
    bool endStrayProcess();

    // Frames between two key frames of a type-1 share; 0 (the default) keeps the encoder's own.
    // A viewer that joins a running share sees its first picture at the next key frame.
    void setKeyFrameInterval(int frames) { m_keyFrameInterval = qMax(0, frames); }
    int keyFrameInterval() const { return m_keyFrameInterval; }

    // The signal that says the program is going down; a running share listens to it, so that no
    // ffmpeg keeps streaming after the program has gone (nothing listens while none runs).
    static void setCrashNotifier(QObject *notifier, const char *signal);

    // This computer's address on the classroom network: the one the system sends to the group
    // address from; null when no route leads there.
    static QHostAddress classroomAddress(const QHostAddress &group);
    // The libvlc output chain of a type-1 share: the settings' quality and output size (the
    // screen's unless the resolution is "width x height"), served on the address given.
    static QString vlcOutputChain(const Settings *settings, const QSize &screen, const QHostAddress &bind);

public slots:
    void crashHandler();

private slots:
    void serverStoppedCallback();
    void serverErrorCallback();
    void logFfmpegProcOutput();
    void logFfmpegProcError();

private:
    bool startFfmpeg();
    bool startVlc();
    void stopVlc();
    void releaseVlc();
    void drawTarget();
    void listenForCrash(bool on);
    void appendLog(const QByteArray &bytes);

    bool m_available = false;
    bool m_running = false;
    QString m_ffmpegPath;
    QProcess m_process;
    QString m_target;
    QString m_address;
    QFile m_log;
    libvlc_instance_t *m_vlc = nullptr;
    // The capture type of the share that runs: a stop ends that share whatever the setting says now.
    int m_runningType = -1;
    int m_keyFrameInterval = 0;
};
