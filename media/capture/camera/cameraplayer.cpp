// libvlc behind the document camera: frames painted by the window, the time for its clock.
#include "media/capture/camera/cameraplayer.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>

#include <vlc/vlc.h>

// A failed start leaves m_vlc null; isAvailable() then reports false and open() refuses.
CameraPlayer::CameraPlayer(QObject *parent) : QObject(parent)
{
    const char *arguments[] = {"--no-video-title-show", "--quiet", "--no-xlib"};
    m_vlc = libvlc_new(int(sizeof(arguments) / sizeof(arguments[0])), arguments);
    if (!m_vlc)
        qWarning() << "CameraPlayer: libvlc could not be started";
}

// The player has to be gone before the libvlc instance it was made from is released.
CameraPlayer::~CameraPlayer()
{
    stop();
    if (m_vlc)
        libvlc_release(m_vlc);
}

// Ends whatever was playing, even if the new location then fails to open. Callbacks, format and
// options are all set before play, since libvlc reads them when playback starts.
bool CameraPlayer::open(const QString &location, const QStringList &options, const QSize &size)
{
    stop();
    if (!m_vlc || size.isEmpty())
        return false;
    libvlc_media_t *media = libvlc_media_new_location(m_vlc, location.toUtf8().constData());
    if (!media)
        return false;
    for (const QString &option : options)
        libvlc_media_add_option(media, option.toUtf8().constData());
    m_player = libvlc_media_player_new_from_media(media);
    // The player keeps its own reference to the media, so this one can go at once.
    libvlc_media_release(media);
    if (!m_player)
        return false;
    {
        QMutexLocker locker(&m_mutex);
        m_size = size;
        // RGB32 takes four bytes a pixel, so lines have no padding and match the pitch given to
        // libvlc: 640 pixels make 2560 bytes.
        m_buffer = QImage(size, QImage::Format_RGB32);
        m_buffer.fill(Qt::black);
    }
    libvlc_video_set_callbacks(m_player, &CameraPlayer::lockFrame, &CameraPlayer::unlockFrame,
                               &CameraPlayer::displayFrame, this);
    // The exact size: the one libvlc reports is padded.
    libvlc_video_set_format(m_player, "RV32", unsigned(size.width()), unsigned(size.height()),
                            unsigned(size.width() * 4));
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_player);
    libvlc_event_attach(events, libvlc_MediaPlayerPlaying, &CameraPlayer::onEvent, this);
    libvlc_event_attach(events, libvlc_MediaPlayerTimeChanged, &CameraPlayer::onEvent, this);
    libvlc_event_attach(events, libvlc_MediaPlayerEncounteredError, &CameraPlayer::onEvent, this);
    libvlc_audio_set_volume(m_player, m_volume);
    m_location = location;
    // True only means that playback was started; later failures arrive as playerError().
    return libvlc_media_player_play(m_player) == 0;
}

// Events are detached first so that none arrives during the teardown. Never call this with m_mutex
// held: stopping waits for libvlc's video thread, which may itself be waiting for that mutex in a
// callback. The last frame stays available.
void CameraPlayer::stop()
{
    if (!m_player)
        return;
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_player);
    libvlc_event_detach(events, libvlc_MediaPlayerPlaying, &CameraPlayer::onEvent, this);
    libvlc_event_detach(events, libvlc_MediaPlayerTimeChanged, &CameraPlayer::onEvent, this);
    libvlc_event_detach(events, libvlc_MediaPlayerEncounteredError, &CameraPlayer::onEvent, this);
    libvlc_media_player_stop(m_player);
    libvlc_media_player_release(m_player);
    m_player = nullptr;
    m_location.clear();
}

bool CameraPlayer::isPlaying() const
{
    return m_player && libvlc_media_player_is_playing(m_player);
}

QSize CameraPlayer::frameSize() const
{
    QMutexLocker locker(&m_mutex);
    return m_frame.size();
}

// The returned image stays unchanged, because displayFrame() replaces m_frame and does not draw
// into it.
QImage CameraPlayer::currentFrame() const
{
    QMutexLocker locker(&m_mutex);
    return m_frame;
}

// The value is remembered, so it may be set before open(), which applies it to the new player.
void CameraPlayer::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    if (m_player)
        libvlc_audio_set_volume(m_player, m_volume);
}

// Returns with the mutex still held; unlockFrame() releases it once libvlc has written the
// picture. With a single buffer there is no picture to identify, hence the null result.
void *CameraPlayer::lockFrame(void *opaque, void **planes)
{
    auto *self = static_cast<CameraPlayer *>(opaque);
    self->m_mutex.lock();
    planes[0] = self->m_buffer.bits();
    return nullptr;
}

void CameraPlayer::unlockFrame(void *opaque, void *, void *const *)
{
    static_cast<CameraPlayer *>(opaque)->m_mutex.unlock();
}

void CameraPlayer::displayFrame(void *opaque, void *)
{
    auto *self = static_cast<CameraPlayer *>(opaque);
    {
        QMutexLocker locker(&self->m_mutex);
        // A deep copy, as libvlc overwrites the buffer with the next picture.
        self->m_frame = self->m_buffer.copy();
    }
    QMetaObject::invokeMethod(self, "frameReady", Qt::QueuedConnection);
}

// libvlc's threads: the signals reach the window queued.
void CameraPlayer::onEvent(const libvlc_event_t *event, void *opaque)
{
    auto *self = static_cast<CameraPlayer *>(opaque);
    switch (event->type) {
    case libvlc_MediaPlayerPlaying:
        QMetaObject::invokeMethod(self, "playerIsPlaying", Qt::QueuedConnection);
        break;
    case libvlc_MediaPlayerTimeChanged: {
        // Read out here because the event is valid only during the callback, while the lambda runs
        // later.
        const qint64 ms = event->u.media_player_time_changed.new_time;
        QMetaObject::invokeMethod(
            self, [self, ms] { emit self->timeElapsed(ms); }, Qt::QueuedConnection);
        break;
    }
    case libvlc_MediaPlayerEncounteredError:
        QMetaObject::invokeMethod(self, "playerError", Qt::QueuedConnection);
        break;
    default:
        break;
    }
}
