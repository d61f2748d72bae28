/*
 * Plays sound, video and capture sources on the board through libvlc. Each object owns one libvlc
 * instance for its lifetime and replaces its player whenever openMedia gets as far as making a new
 * one. Opening resolves the source, builds and parses the medium, prepares the output, attaches
 * the events and starts playback. Until the first frames arrive, libvlc's state says little about
 * what the user asked for, so the control and query methods go by the wanted state kept in
 * m_autoPlay, m_pauseWanted and m_pauseQueued. Closing hands the blocking stop to a pool thread.
 */
#include "media/playback/bmultimedia.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"

#include <QCameraInfo>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <vlc/vlc.h>

namespace {
// The libvlc events the object follows, attached with its player and detached before release.
constexpr libvlc_event_type_t playerEvents[] = {libvlc_MediaPlayerPlaying, libvlc_MediaPlayerEndReached,
                                                libvlc_MediaPlayerEncounteredError,
                                                libvlc_MediaPlayerTimeChanged};
} // namespace

BMultimedia::BMultimedia(const QString &id, bool logVlcErrors) : BImage(id), m_logVlcErrors(logVlcErrors)
{
    initialize();
}

BMultimedia::BMultimedia(const BMultimedia &other) : BImage(other), m_logVlcErrors(other.m_logVlcErrors)
{
    // Runs before the copying because resetFields would overwrite the copied values. The options
    // and the rate must in turn be in place before openMedia, which applies them.
    initialize();
    m_autoPlay = other.m_autoPlay.load();
    m_loopPlayback = other.m_loopPlayback;
    m_defaultVolume = other.m_defaultVolume;
    m_volume = other.m_volume;
    m_captureWidth = other.m_captureWidth;
    m_captureHeight = other.m_captureHeight;
    m_mediaOptions = other.m_mediaOptions;
    m_captureDevice = other.m_captureDevice;
    m_centreInView = other.m_centreInView;
    m_fitToView = other.m_fitToView;
    m_scaleItem = other.m_scaleItem;
    m_rate = other.m_rate;
    // The original's position and translation are folded into one translation: position (10, 5)
    // with translation (100, 50) gives (110, 55). Scaling or rotation in its transform is not
    // taken over here.
    setTransform(QTransform::fromTranslate(other.pos().x() + other.transform().dx(),
                                           other.pos().y() + other.transform().dy()));
    // A copy is what its original is: one whose source was never opened (a peer's map may name a
    // file that is not the peer's to open here) opens nothing either.
    if (other.m_player)
        openMedia(other.fileSource(), other.m_isLocal);
    else
        setSourcePath(other.fileSource());
}

BMultimedia::~BMultimedia()
{
    // The player goes before the instance it was made from, and the log callback is unset while
    // this object, its argument, still exists.
    releasePlayer();
    if (m_instance) {
        if (m_logVlcErrors)
            libvlc_log_unset(m_instance);
        libvlc_release(m_instance);
    }
}

BObject *BMultimedia::clone() const
{
    return new BMultimedia(*this);
}

void BMultimedia::resetFields()
{
    m_autoPlay = false;
    setHasMedia(true);
    m_loopPlayback = true;
    m_isCaptureDevice = false;
    m_defaultVolume = 100;
    m_isLocal = true;
}

void BMultimedia::initialize()
{
    // BImage's constructor calls this before the object is one: only the image part then.
    BImage::initialize();
    // An existing instance means the set-up below has been done; repeating it would connect the
    // signals twice and lose the instance pointer.
    if (m_instance)
        return;
    resetFields();
    connect(this, &BMultimedia::replaySignal, this, &BMultimedia::replaySlot);
    connect(this, &BMultimedia::pauseSignal, this, &BMultimedia::pauseToggle);
    connect(this, &BMultimedia::playerIsPlaying, this, &BMultimedia::changeVolumeOnPLaying);
    const char *const arguments[] = {"-I",
                                     "dummy",
                                     "--verbose",
                                     "0",
                                     "--no-osd",
                                     "--no-xlib",
                                     "--no-media-library",
                                     "--no-plugins-cache",
                                     "--live-caching=300",
                                     "--intf=dummy",
                                     "--avcodec-dr",
                                     "--avcodec-fast",
                                     "--avcodec-hurry-up",
                                     "--avcodec-skiploopfilter=4",
                                     "--avcodec-workaround-bugs",
                                     "--avcodec-hw=any"};
    // On failure the object lives on without an instance, and openMedia then returns false at
    // once.
    m_instance = libvlc_new(int(sizeof(arguments) / sizeof(arguments[0])), arguments);
    if (!m_instance) {
        if (QDir(QCoreApplication::applicationDirPath()).exists(QStringLiteral("plugins")))
            qWarning() << "Error: unable to create VLC Instance.";
        else
            qWarning() << "LibVLC error: missing plugin directory.";
        return;
    }
    if (m_logVlcErrors)
        libvlc_log_set(m_instance, &BMultimedia::logCallback, this);
}

bool BMultimedia::openMediaAt(const QPointF &point, const QString &path, bool localHint)
{
    // The item is placed by its transform, which is replaced even when opening fails afterwards.
    setTransform(QTransform::fromTranslate(point.x(), point.y()));
    return openMedia(path, localHint);
}

bool BMultimedia::isSoundFile(const QString &path) const
{
    // Judged by the part of the name after the last dot, without looking into the file.
    return Settings::instance()->audioFormats().contains(QFileInfo(path).suffix());
}

bool BMultimedia::openMedia(const QString &path, bool localHint)
{
    if (!m_instance)
        return false;
    qDebug() << "Setting file source: " << path;
    QString source = path;
    const bool remote =
        source.startsWith(QDir::toNativeSeparators(QStringLiteral("\\")), Qt::CaseInsensitive) ||
        source.startsWith(QLatin1String("rtsp"), Qt::CaseInsensitive) ||
        source.startsWith(QLatin1String("udp"), Qt::CaseInsensitive);
    // A source without a scheme is a file, whatever its map says: handed to the player as an
    // address, the player tried its network kinds on it and could end the program when stopped.
    const bool local = (localHint && !remote) || !source.contains(QLatin1String("://"));
    m_isLocal = local;
    // An empty source stops the current player but keeps it, so the object can still be played or
    // released normally.
    if (source.isEmpty()) {
        setSourcePath(source);
        if (m_player)
            libvlc_media_player_stop(m_player);
        qDebug() << "File source is empty!";
        return false;
    }
    // On this system the path after "file://" keeps its own "/": the URL names the file.
    if (local && source.startsWith(QLatin1String("file:///")))
        source = QUrl(source).toLocalFile();
    // Stored before the existence check, so the object keeps naming a file that is missing. In
    // that case an earlier player is left as it was.
    setSourcePath(source);
    if (local && !QFileInfo::exists(source)) {
        qDebug() << "File:" << source << " not found";
        return false;
    }
    const bool sound = isSoundFile(source);
    // Sound brings no frames of its own, so a square picture is drawn for it, its side being the
    // icon width times the interface scale.
    if (sound) {
        setFlag(QGraphicsItem::ItemSendsGeometryChanges);
        const int side = int(Settings::instance()->audioIconSize().width() * Settings::instance()->uiScale());
        renderAudioPicture(QSize(side, side));
    }
    const QString mediaPath = local ? QDir::toNativeSeparators(source) : source;
    qDebug() << "Info: opening file" << mediaPath << "is local:" << local << "autoplay:" << m_autoPlay.load();
    const QByteArray utf8 = mediaPath.toUtf8();
    libvlc_media_t *medium = local ? libvlc_media_new_path(m_instance, utf8.constData())
                                   : libvlc_media_new_location(m_instance, utf8.constData());
    if (!medium) {
        qWarning() << "Error: unable to create media object."
                   << "Is local:" << local << "source:" << source;
        return false;
    }
    // On failure playerFromMedium has already released the medium; releasing it here as well would
    // be one release too many.
    if (!playerFromMedium(medium, m_mediaOptions, local))
        return false;
    // Set only now because releasePlayer, called while the new player was made, clears the flag.
    // Capture sources start by themselves and keep the current volume.
    m_isCaptureDevice = mediaPath.startsWith(QLatin1String("dshow://"));
    if (m_isCaptureDevice)
        m_autoPlay = true;
    else
        m_volume = m_defaultVolume;
    // Parsing runs in the background with a limit of 5000 ms. The loop below blocks the calling
    // thread for at most 500 sleeps of 10 ms, since the track check and the duration need the
    // result.
    libvlc_media_parse_with_options(medium, libvlc_media_parse_local, 5000);
    // The open is synchronous: wait, bounded, for the parse to have read the tracks.
    for (int waited = 0; waited < 5000 && libvlc_media_get_parsed_status(medium) == 0; waited += 10)
        QThread::msleep(10);
    // A problem found here is recorded and logged, but opening goes on. Remote and capture sources
    // are not judged, as they may have no tracks to show yet.
    m_playProblem = local && !m_isCaptureDevice ? unplayableReason(medium) : QString();
    if (!m_playProblem.isEmpty())
        qWarning() << "Warning: nothing to play in" << source << m_playProblem;
    // libvlc gives -1 for an unknown length; it is kept as 0, which makes seekTo ignore requests.
    m_duration = qMax<qint64>(0, libvlc_media_get_duration(medium));
    m_sizePending = false;
    if (sound) {
        setObjectType(ToolSelection::T_AUDIO_VLC);
    } else {
        setObjectType(ToolSelection::T_VIDEO_VLC);
        setupVideoOutput();
    }
    // The player holds its own reference to the medium, so this one can go once the parse results
    // have been read.
    libvlc_media_release(medium);
    // Attached before startPlayer so that the first events are not missed. There is no exit
    // between making the player and this call, and releasePlayer relies on that when it detaches.
    attachPlayerEvents();
    // Qt's scene index needs this call before the bounding rectangle changes, or it keeps looking
    // for the item in its old area.
    prepareGeometryChange();
    replaceContent(QPixmap(), QRectF(QPointF(0, 0), QSizeF(frame().size())));
    QPainterPath shapePath;
    shapePath.addRect(QRectF(QPointF(0, 0), QSizeF(frame().size())));
    setShapePath(shapePath);
    // A new player runs at normal speed, so a rate chosen earlier or copied from another object
    // has to be set again.
    if (!qFuzzyCompare(m_rate, 1.0))
        setRate(m_rate);
    startPlayer();
    emit isPlayState(true);
    setLiveFrame(true);
    return true;
}

// A parsed file in which libvlc found no track at all plays as a black box and then fails: a clip
// cut short (an MP4 without its index) or one libvlc cannot read.
QString BMultimedia::unplayableReason(libvlc_media_t *medium)
{
    const libvlc_media_parsed_status_t parsed = libvlc_media_get_parsed_status(medium);
    if (parsed == libvlc_media_parsed_status_failed)
        return tr("the player cannot read it: the file is damaged or of an unknown kind.");
    // An unfinished or skipped parse proves nothing about the file, so an empty reason is
    // returned, which means no known problem.
    if (parsed != libvlc_media_parsed_status_done)
        return QString();
    libvlc_media_track_t **tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(medium, &tracks);
    // Only the track array is released; the count was returned separately and stays valid.
    if (tracks)
        libvlc_media_tracks_release(tracks, count);
    return count == 0
               ? tr("it holds no sound or picture the player can read: the file is damaged or cut short.")
               : QString();
}

bool BMultimedia::playerFromMedium(libvlc_media_t *medium, const QStringList &options, bool local)
{
    // The options belong to the medium and are added before a player is made from it.
    for (const QString &option : options) {
        qDebug() << "Set option:" << option;
        libvlc_media_add_option(medium, option.toUtf8().constData());
        checkLibvlcError();
    }
    // The caller may pass m_mediaOptions itself as options, so it is cleared only after the loop
    // has read it. The options therefore serve one opening.
    m_mediaOptions.clear();
    releasePlayer();
    // Assigned after releasePlayer, which resets it to true.
    m_isLocal = local;
    // The medium stays the caller's to release on success; on failure it is released here.
    m_player = libvlc_media_player_new_from_media(medium);
    if (!m_player) {
        libvlc_media_release(medium);
        qWarning() << "Error: unable to create player from media.";
        return false;
    }
    libvlc_video_set_key_input(m_player, 0);
    libvlc_video_set_mouse_input(m_player, 0);
    return true;
}

void BMultimedia::attachPlayerEvents()
{
    // The event manager belongs to the player and has to be fetched again for each new one.
    // Detaching needs the same event type, callback and object pointer as given here.
    m_eventManager = libvlc_media_player_event_manager(m_player);
    for (libvlc_event_type_t type : playerEvents)
        libvlc_event_attach(m_eventManager, type, &BMultimedia::onPlayerEvent, this);
}

void BMultimedia::startPlayer()
{
    // The flags of the previous run are cleared before playback starts; clearing them later could
    // wipe out what the new run has already reported.
    m_pauseWanted = false;
    m_pauseQueued = false;
    m_framesSeen = false;
    // A player that has reached its end does not start again by play alone. The stop also means
    // that each call begins from the start of the source.
    libvlc_media_player_stop(m_player);
    if (libvlc_media_player_play(m_player) != 0)
        qWarning() << "Error: unable to start video playback.";
}

void BMultimedia::releasePlayer()
{
    if (m_player) {
        // Events are detached first, so that the stop below is not reported to an object that is
        // letting go of its player.
        for (libvlc_event_type_t type : playerEvents)
            libvlc_event_detach(m_eventManager, type, &BMultimedia::onPlayerEvent, this);
        m_eventManager = nullptr;
        // The frame is not to be written any more: the player stops before it lets the pixels go.
        libvlc_media_player_stop(m_player);
        libvlc_video_set_callbacks(m_player, nullptr, nullptr, nullptr, nullptr);
        libvlc_media_player_release(m_player);
        m_player = nullptr;
    }
    m_loopPlayback = true;
    m_isCaptureDevice = false;
    m_defaultVolume = 100;
    m_isLocal = true;
}

QString BMultimedia::sourceUrl() const
{
    return QUrl::fromUserInput(fileSource()).toString();
}

void BMultimedia::setCaptureSize(const QSize &size)
{
    m_captureWidth = size.width();
    m_captureHeight = size.height();
}

void BMultimedia::stopCapture()
{
    if (!m_player)
        return;
    // The player is kept, so play can start it again, while the device name is forgotten.
    libvlc_media_player_stop(m_player);
    m_captureDevice.clear();
}

QList<QPair<QString, QString>> BMultimedia::cameraDevices()
{
    QList<QPair<QString, QString>> devices;
    // Each pair holds the readable description first and the system's device name second.
    for (const QCameraInfo &camera : QCameraInfo::availableCameras())
        devices.append({camera.description(), camera.deviceName()});
    qDebug() << "Found camera devices:" << devices;
    return devices;
}

// ---- control

void BMultimedia::replaySlot()
{
    // Listeners see position 0 and a stopped state before play reports the new run. Without a
    // player nothing is sent, and play returns as well.
    if (m_player) {
        libvlc_media_player_set_pause(m_player, 1);
        libvlc_media_player_set_position(m_player, 0);
        emit currentPos(0);
        emit isPlayState(false);
        m_autoPlay = true;
    }
    play();
}

void BMultimedia::play()
{
    if (!m_player)
        return;
    // This restarts the source instead of resuming it; a paused clip is resumed through
    // pauseToggle.
    startPlayer();
    emit isPlayState(true);
}

void BMultimedia::pauseToggle()
{
    if (!m_player)
        return;
    const libvlc_state_t state = libvlc_media_player_get_state(m_player);
    if (state == libvlc_Ended) {
        libvlc_media_player_set_position(m_player, 0);
        play();
        return;
    }
    // libvlc toggles by its own state, and a clip still opening is not yet playing to it: the
    // press would resume instead of pause. Nor can a pause be seen before the first frames. The
    // wanted state flips, and the first frames apply it.
    if (beforeFirstFrames(state)) {
        // With autoplay on, a first press during opening finds isPlaying true, sets m_pauseWanted
        // and reports false. A second press finds isPlaying false, clears the wish and reports
        // true.
        const bool pauseNow = isPlaying();
        m_pauseWanted = pauseNow;
        // Before the first frames isPlaying needs both m_autoPlay and no wanted pause, so a clip
        // opened without autoplay needs the flag set to count as playing.
        if (!pauseNow)
            m_autoPlay = true;
        emit isPlayState(!pauseNow);
        return;
    }
    // A pause asked for the first frames and not yet made: the press plays on instead.
    if (state == libvlc_Playing && m_pauseQueued.exchange(false)) {
        emit isPlayState(true);
        return;
    }
    libvlc_media_player_pause(m_player);
}

void BMultimedia::pause()
{
    // The check keeps a second call harmless: pauseToggle on a paused clip would resume it.
    if (isPlaying())
        pauseToggle();
}

void BMultimedia::pauseOnFirstFrames()
{
    // The exchange reads and clears the flag in one step, so a queued pause is taken either here
    // or by a press in pauseToggle, not by both.
    if (m_player && m_pauseQueued.exchange(false))
        libvlc_media_player_set_pause(m_player, 1);
}

void BMultimedia::stop()
{
    if (!m_player)
        return;
    // The player is paused and rewound instead of stopped in libvlc, so it stays loaded and can be
    // resumed.
    libvlc_media_player_set_pause(m_player, 1);
    libvlc_media_player_set_position(m_player, 0);
    emit currentPos(0);
    emit isPlayState(false);
    m_autoPlay = true;
}

void BMultimedia::close()
{
    if (m_player) {
        // Stopping may block until libvlc's threads have ended, so it runs on a pool thread. The
        // job takes its own reference, which keeps the player alive even if this object releases
        // its own meanwhile.
        auto *job = new StopVlc;
        job->setPlayer(m_player);
        QThreadPool::globalInstance()->start(job);
    }
    m_captureDevice.clear();
    m_mediaOptions.clear();
}

// The position is a fraction of the length, not a time: 0.5 is the middle.
void BMultimedia::seekTo(float pos)
{
    // Before the length is known libvlc has nowhere to go.
    if (m_player && m_duration > 0)
        libvlc_media_player_set_position(m_player, pos);
}

void BMultimedia::muteToggle()
{
    if (m_player)
        libvlc_audio_toggle_mute(m_player);
}

void BMultimedia::setVolume(int volume)
{
    if (!m_player)
        return;
    if (libvlc_audio_set_volume(m_player, volume) != 0)
        qDebug() << "Info: unable to set vlume to:" << volume
                 << "state:" << libvlc_media_player_get_state(m_player);
    else if (volume != m_volume)
        qDebug() << "Info: volume set to:" << volume;
    // Remembered even when libvlc refuses it, as it may before an audio output exists;
    // changeVolumeOnPLaying compares against this value once playback runs.
    m_volume = volume;
}

void BMultimedia::changeVolumeOnPLaying()
{
    if (!m_player)
        return;
    // Capture sources leave here, so neither the volume comparison nor a pending seek applies to
    // them.
    if (m_isCaptureDevice) {
        QTimer::singleShot(500, this, &BMultimedia::dshowMute);
        return;
    }
    if (libvlc_audio_get_volume(m_player) != m_volume)
        QTimer::singleShot(100, this, &BMultimedia::delayedApplyVolume);
    // A value of -1 means no seek is waiting. Differences up to 200 ms are tolerated: a wish for
    // 5000 ms seeks from 120 ms but not from 4900 ms.
    if (m_pendingSeek != -1 && qAbs(libvlc_media_player_get_time(m_player) - m_pendingSeek) > 200) {
        libvlc_media_player_set_time(m_player, m_pendingSeek);
        m_pendingSeek = -1;
    }
}

void BMultimedia::onResize()
{
    qDebug() << "BMultimedia::onResize()";
}

// ---- queries

bool BMultimedia::isPlaying() const
{
    if (!m_player || fileSource().isEmpty())
        return false;
    const libvlc_state_t state = libvlc_media_player_get_state(m_player);
    // Until frames arrive the answer is what was asked for, not what libvlc is doing; afterwards a
    // queued pause already counts as not playing.
    if (beforeFirstFrames(state))
        return m_autoPlay && !m_pauseWanted;
    if (state == libvlc_Playing)
        return !m_pauseQueued;
    return false;
}

bool BMultimedia::beforeFirstFrames(int state) const
{
    // libvlc can report Playing before a picture has arrived, so that state counts as started only
    // once m_framesSeen is set.
    return isOpening(state) || (state == libvlc_Playing && !m_framesSeen);
}

bool BMultimedia::isOpening(int state)
{
    return state == libvlc_NothingSpecial || state == libvlc_Opening || state == libvlc_Buffering;
}

bool BMultimedia::isMuted() const
{
    return m_player && libvlc_audio_get_mute(m_player) != 0;
}

float BMultimedia::playbackRate() const
{
    return m_player ? libvlc_media_player_get_rate(m_player) : 1.0f;
}

int BMultimedia::mediaState() const
{
    // The results are 2 for playing, 1 for paused, 0 for stopped or ended, and -1 for no player or
    // an error.
    if (!m_player)
        return -1;
    const libvlc_state_t state = libvlc_media_player_get_state(m_player);
    // Still opening, the clip is in the state it is to take once it plays.
    if (beforeFirstFrames(state))
        return isPlaying() ? 2 : 1;
    switch (state) {
    case libvlc_Playing:
        return 2;
    case libvlc_Paused:
        return 1;
    case libvlc_Stopped:
    case libvlc_Ended:
        return 0;
    default:
        return -1;
    }
}

qint64 BMultimedia::currentTimeMs() const
{
    return m_player ? libvlc_media_player_get_time(m_player) : -1;
}

int BMultimedia::currentTimeSeconds() const
{
    const qint64 time = currentTimeMs();
    // Negative times are caught before the division, since -1 / 1000 is 0 and would look like the
    // start. Otherwise part seconds are dropped: 1999 ms gives 1.
    return time < 0 ? -1 : int(time / 1000);
}

void BMultimedia::setRate(double rate)
{
    // Kept even without a player, so that openMedia can apply it to the next one.
    m_rate = rate;
    if (m_player && libvlc_media_player_set_rate(m_player, float(rate)) == -1)
        qWarning() << "Error, unable to set playback rate to:" << rate;
}

// ---- the stop job

void StopVlc::setPlayer(libvlc_media_player_t *player)
{
    if (m_player)
        libvlc_media_player_release(m_player);
    m_player = player;
    // The job's own reference, given back in run or when another player is set.
    if (m_player)
        libvlc_media_player_retain(m_player);
}

void StopVlc::run()
{
    if (!m_player)
        return;
    // The stop comes before the release because this may be the last reference. Clearing the
    // pointer afterwards makes a second run do nothing.
    libvlc_media_player_stop(m_player);
    libvlc_media_player_release(m_player);
    m_player = nullptr;
}
