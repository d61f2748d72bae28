#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QStringList>

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_event_t;

// Plays a capture location through libvlc into an image the window paints: the camera's live
// picture, and with a stream output option the same picture written to a file.
class CameraPlayer : public QObject
{
    Q_OBJECT
public:
    explicit CameraPlayer(QObject *parent = nullptr);
    ~CameraPlayer() override;

    bool isAvailable() const { return m_vlc != nullptr; }
    // Opens the location with the options (each one libvlc media option); frames come at size.
    bool open(const QString &location, const QStringList &options, const QSize &size);
    // Stops the player; a file being written is finished.
    void stop();
    bool isPlaying() const;
    QString location() const { return m_location; }
    QSize frameSize() const;
    QImage currentFrame() const;
    void setVolume(int volume);

signals:
    void playerIsPlaying();
    void timeElapsed(const qint64 &elapsedMs);
    void frameReady();
    void playerError();

private:
    static void *lockFrame(void *opaque, void **planes);
    static void unlockFrame(void *opaque, void *picture, void *const *planes);
    static void displayFrame(void *opaque, void *picture);
    static void onEvent(const libvlc_event_t *event, void *opaque);

    libvlc_instance_t *m_vlc = nullptr;
    libvlc_media_player_t *m_player = nullptr;
    mutable QMutex m_mutex;
    QImage m_buffer;
    QImage m_frame;
    QSize m_size;
    QString m_location;
    int m_volume = 0;
};
