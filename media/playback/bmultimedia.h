#pragma once

#include "document/bimage.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QRunnable>
#include <QSize>
#include <QStringList>

#include <atomic>
#include <cstdarg>
#include <vector>

struct libvlc_instance_t;
struct libvlc_media_t;
struct libvlc_media_player_t;
struct libvlc_event_manager_t;
struct libvlc_event_t;
struct vlc_log_t;

// A video or sound clip, a stream or a capture device on a page. It is an image whose picture is
// the current video frame (or a loudspeaker for sound), so selection, undo, the classroom and
// the document formats treat it as an image with a few more properties. Each object owns its
// own libvlc instance and at most one player; libvlc decodes straight into the painted frame.
class BMultimedia : public BImage
{
    Q_OBJECT
public:
    explicit BMultimedia(const QString &id = QString(), bool logVlcErrors = false);
    BMultimedia(const BMultimedia &other);
    ~BMultimedia() override;

    BObject *clone() const override;
    void initialize() override;
    BProperties properties(int mode = 0) override;
    void setProperties(const BProperties &map) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    virtual bool openMediaAt(const QPointF &point, const QString &path, bool localHint);
    virtual bool openMedia(const QString &path, bool localHint);

    QString sourceUrl() const;
    void setMediaOptions(const QStringList &options) { m_mediaOptions = options; }
    void setCaptureSize(const QSize &size);
    void setCaptureDevice(const QString &device) { m_captureDevice = device; }
    QString captureDevice() const { return m_captureDevice; }
    void stopCapture();
    void setAutoPlay(bool on) { m_autoPlay = on; }
    static QList<QPair<QString, QString>> cameraDevices();

    // Queries
    bool isPlaying() const;
    bool isMuted() const;
    int volume() const { return m_volume; }
    float playbackRate() const;
    int mediaState() const;
    int durationSeconds() const { return int(m_duration / 1000); }
    qint64 durationMs() const { return m_duration; }
    int currentTimeSeconds() const;
    qint64 currentTimeMs() const;
    bool isCaptureDevice() const { return m_isCaptureDevice; }
    bool isStream() const { return m_sizePending; }
    bool isLooping() const { return m_loopPlayback; }
    void setLoopPlayback(bool on) { m_loopPlayback = on; }
    void setRate(double rate);
    double rate() const { return m_rate; }
    QStringList takeVlcErrors();
    // Why the file the last open took will play nothing (libvlc found neither sound nor picture
    // in it); empty when it plays or cannot be told at the open.
    QString playProblem() const { return m_playProblem; }

    // Frames
    QSize frameSize() const { return frame().size(); }
    QImage swappedFrame() const { return frame().rgbSwapped(); }
    void fitToRect(const QRectF &rect);
    void setPlaceholderPicture(const QRectF &rect, const QColor &color);
    // Instead of a black frame, where the clip is not opened here (a peer's map names a file of
    // the peer's computer): a picture saying that it plays on the teacher's board.
    void showPlaysElsewhere();

public slots:
    virtual void onResize();
    void play();
    void pauseToggle();
    void pause();
    void stop();
    void close();
    void seekTo(float pos);
    void muteToggle();
    void setVolume(int volume);
    void delayedSetVolume(int volume) { m_volume = volume; }
    void delayedApplyVolume() { setVolume(m_volume); }
    void changeVolumeOnPLaying();
    void dshowMute() { setVolume(0); }

signals:
    void pauseSignal();
    void replaySignal();
    void playerIsPlaying();
    void currentPos(float pos);
    void isPlayState(bool playing);
    void timeElapsed(qint64 elapsedMs);
    void durationChanged();
    void error(const QString &messages);

protected:
    bool event(QEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    virtual void prepareFrame(QImage &image);
    void renderAudioPicture(const QSize &size);
    // A live stream by its location: no file checks, no length, the options on the medium, and
    // a prepared frame of the given size until the stream's own size is known.
    bool openStream(const QString &location, const QStringList &options, const QSize &frameSize);
    // How the delayed resize places the picture once the stream's size is known.
    void setViewFit(bool centre, bool fit, bool scale)
    {
        m_centreInView = centre;
        m_fitToView = fit;
        m_scaleItem = scale;
    }

private slots:
    void replaySlot();
    void pauseOnFirstFrames();

private:
    static void onPlayerEvent(const libvlc_event_t *event, void *data);
    static void logCallback(void *data, int level, const vlc_log_t *context, const char *format,
                            va_list arguments);
    static void *lockFrame(void *opaque, void **planes);
    static void unlockFrame(void *opaque, void *picture, void *const *planes);
    static void displayFrame(void *opaque, void *picture);

    void resetFields();
    void releasePlayer();
    // A player of the medium with the options added; the old player goes first. False (the medium
    // released) when libvlc makes none.
    bool playerFromMedium(libvlc_media_t *medium, const QStringList &options, bool local);
    static QString unplayableReason(libvlc_media_t *medium);
    void attachPlayerEvents();
    void checkLibvlcError();
    void appendVlcError(const QString &message);
    bool isSoundFile(const QString &path) const;
    void setupVideoOutput();
    // A black frame of the size whose pixels libvlc writes; only while no player runs.
    void makeFrame(const QSize &size, bool wide, bool prepared);
    // Back to one buffer; under the frame lock.
    void dropBackBuffer();
    void delayedResize();
    void applyMediaState(int state);
    // libvlc's states before the first frames: NothingSpecial, Opening, Buffering.
    static bool isOpening(int state);
    // Opening, or started by libvlc with no frame of this start yet: libvlc may say it plays
    // before a byte of the clip is there.
    bool beforeFirstFrames(int state) const;
    void startPlayer();

    libvlc_media_player_t *m_player = nullptr;
    libvlc_event_manager_t *m_eventManager = nullptr;
    libvlc_instance_t *m_instance = nullptr;
    bool m_isLocal = true;
    std::atomic<bool> m_autoPlay{false};
    // A pause pressed while the clip still opened, made at its first frames.
    std::atomic<bool> m_pauseWanted{false};
    // A pause on its way to the board's thread, which a press before it arrives cancels.
    std::atomic<bool> m_pauseQueued{false};
    // The first frames of the player's latest start have come.
    std::atomic<bool> m_framesSeen{false};
    bool m_loopPlayback = true;
    bool m_isCaptureDevice = false;
    std::atomic<qint64> m_duration{0};
    int m_defaultVolume = 100;
    int m_volume = 100;
    int m_captureWidth = -1;
    int m_captureHeight = -1;
    std::atomic<bool> m_sizePending{false};
    bool m_centreInView = false;
    bool m_fitToView = false;
    bool m_scaleItem = false;
    QStringList m_mediaOptions;
    QString m_captureDevice;
    int m_pendingSeek = -1;
    bool m_logVlcErrors = false;
    double m_rate = 1.0;
    QString m_playProblem;
    QMutex m_errorsLock;
    QStringList m_vlcErrors;
    // The pixels libvlc decodes into; the painted frame is a view on them, so nothing is copied.
    std::vector<uchar> m_pixels;
    uchar *m_frameBits = nullptr;
    // A live stream is double buffered: libvlc writes the buffer that is not shown, and the
    // shown one changes only at display, so a painted frame is always one whole frame. The
    // lock guards which buffer is shown while the painter reads it.
    bool m_doubleBuffered = false;
    std::vector<uchar> m_backPixels;
    QImage m_buffers[2];
    int m_shown = 0;
    QMutex m_frameLock;
};

// Stops one player on the thread pool, so that a slow stop does not block the board; it holds
// its own reference, so the player outlives a release by the object.
class StopVlc : public QRunnable
{
public:
    StopVlc() { setAutoDelete(true); }
    void setPlayer(libvlc_media_player_t *player);
    void run() override;

private:
    libvlc_media_player_t *m_player = nullptr;
};
