// The media object's property map, how a map drives the running player, and how pages,
// readers and the board make media objects.
#include "media/playback/bmultimedia.h"

#include "board/mediaobjecthook.h"
#include "document/bpage.h"
#include "document/mappaths.h"
#include "document/mediafactory.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QThreadPool>
#include <QUrl>

#include <vlc/vlc.h>

namespace {

// A map's source may name a file of this machine only where the map's origin allows it.
bool mayOpenSource(const QString &source)
{
    // A plain absolute path becomes a file URL here and is judged by MapPaths::mayOpen. Anything
    // that is not a local file, such as a stream's location, is refused only under NoPaths.
    const QUrl url = QUrl::fromUserInput(source);
    const QString local = url.isLocalFile() ? url.toLocalFile() : QString();
    return local.isEmpty() ? MapPaths::currentPolicy() != PathPolicy::NoPaths : MapPaths::mayOpen(local);
}

BObject *buildFromMap(BPage *page, const BProperties &map)
{
    auto *media = new BMultimedia(map.value(Keys::ObjectId), false);
    // added first, so that the map's stacking order is the one that stays
    page->addAndApply(media, map);
    // A map marked internal, whatever the value of that key, is not opened here, and neither is an
    // object that applying the map already set playing.
    if (!map.contains(Keys::IsInternal) && !media->isPlaying()) {
        const QString source = media->sourceUrl();
        if (mayOpenSource(source)) {
            media->openMedia(source, true);
        } else {
            qDebug() << "BMultimedia: source" << source << "not opened for this map";
            if (MapPaths::currentPolicy() == PathPolicy::NoPaths)
                media->showPlaysElsewhere();
        }
    }
    return media;
}

const ObjectRegistry::Registration mediaKinds(ToolSelection::T_MULTIMEDIA, buildFromMap);

// The value itself is not used; initialising it runs the registration during static
// initialisation. The three functions create a media object, open another path in an existing one,
// and tell why an opened file will not play.
const bool bmultimediaPropertiesRegistration = [] {
    MediaFactory::registerMedia(
        [](const QString &id, const QString &path, bool autoPlay) -> BObject * {
            auto *media = new BMultimedia(id, false);
            // Set before the open, so that the first frames of the new player already find the
            // wanted value.
            media->setAutoPlay(autoPlay);
            if (!media->openMedia(path, true)) {
                // Nobody else has received the object yet, so a failed open must delete it here.
                delete media;
                return nullptr;
            }
            return media;
        },
        [](BObject *object, const QString &path, bool autoPlay) {
            // Objects of other kinds give null and are answered with false, so the caller may pass
            // any object.
            auto *media = dynamic_cast<BMultimedia *>(object);
            if (!media)
                return false;
            media->setAutoPlay(autoPlay);
            return media->openMedia(path, true);
        },
        [](const BObject *object) {
            const auto *media = dynamic_cast<const BMultimedia *>(object);
            return media ? media->playProblem() : QString();
        });
    return true;
}();

// The board stops videos that leave it and keeps copies from starting by themselves.
const MediaObjectHook::Registration
    boardOperations({[](BObject *object) {
                         if (auto *media = dynamic_cast<BMultimedia *>(object))
                             media->stop();
                     },
                     [](BObject *object, bool on) {
                         if (auto *media = dynamic_cast<BMultimedia *>(object))
                             media->setAutoPlay(on);
                     }});

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

BProperties BMultimedia::properties(int mode)
{
    BProperties map = BImage::properties(mode);
    putProperty(Keys::IsLocal, flag(m_isLocal), map);
    // Milliseconds, or 0 without a player. As 32 bits this reaches a little under 25 days.
    putProperty(Keys::MediaPosition,
                QString::number(m_player ? qint32(libvlc_media_player_get_time(m_player)) : 0), map);
    putProperty(Keys::MediaVolume, QString::number(m_volume), map);
    putProperty(Keys::MediaMute, flag(isMuted()), map);
    putProperty(Keys::MediaState, QString::number(mediaState()), map);
    putProperty(Keys::AutoPlay, flag(m_autoPlay), map);
    putProperty(Keys::LoopPlayback, flag(m_loopPlayback), map);
    putProperty(Keys::DefaultVolume, QString::number(m_defaultVolume), map);
    putProperty(Keys::PlaybackSpeed, QString::number(m_rate, 'g', 6), map);
    return map;
}

void BMultimedia::setProperties(const BProperties &map)
{
    // Kept from before the base class applies the map, so that the test further down can tell
    // whether the map names another source.
    const QString source = fileSource();
    BImage::setProperties(map);
    if (map.contains(Keys::IsLocal))
        m_isLocal = map.value(Keys::IsLocal).toInt() != 0;
    // Stored even without a player, so the position is not lost when this method returns early.
    if (map.contains(Keys::MediaPosition))
        m_pendingSeek = map.value(Keys::MediaPosition).toInt();
    // A map without a volume means full volume, and one without a mute key means not muted,
    // because an empty string converts to 0.
    const int volume = map.contains(Keys::MediaVolume) ? map.value(Keys::MediaVolume).toInt() : 100;
    const bool mute = map.value(Keys::MediaMute).toInt() != 0;
    bool known = false;
    const int state = map.value(Keys::MediaState).toInt(&known);
    if (map.contains(Keys::AutoPlay))
        m_autoPlay = map.value(Keys::AutoPlay).toInt() != 0;
    if (map.contains(Keys::LoopPlayback))
        m_loopPlayback = map.value(Keys::LoopPlayback).toInt() != 0;
    if (map.contains(Keys::DefaultVolume))
        m_defaultVolume = map.value(Keys::DefaultVolume).toInt();
    if (map.contains(Keys::PlaybackSpeed)) {
        bool parsed = false;
        double rate = map.value(Keys::PlaybackSpeed).toDouble(&parsed);
        // Zero, negative or unreadable speeds fall back to normal speed instead of reaching the
        // player.
        if (!parsed || rate <= 0) {
            qWarning() << "Warning, uable to parse video playback speed.";
            rate = 1.0;
        }
        if (!qFuzzyCompare(rate, m_rate))
            setRate(rate);
    }
    // With a changed source the player still holds the former clip, so position, state and volume
    // of the map must not be applied to it. The fields set above do keep the map's values.
    if (fileSource() != source || !m_player)
        return;
    // Small differences are ignored, as a jump for each map would make playback stutter: with the
    // player at 5000 ms a position of 5150 changes nothing, while 5300 seeks.
    if (m_pendingSeek != -1 && qAbs(libvlc_media_player_get_time(m_player) - m_pendingSeek) > 200) {
        libvlc_media_player_set_time(m_player, m_pendingSeek);
        m_pendingSeek = -1;
    }
    // A missing or unreadable state becomes -1, which applyMediaState only logs.
    applyMediaState(known ? state : -1);
    libvlc_audio_set_mute(m_player, mute ? 1 : 0);
    setVolume(volume);
}

// State 0 stops, 1 pauses and 2 plays. pauseToggle flips whatever is current, so each case checks
// isPlaying first; receiving the same state twice would otherwise undo it.
void BMultimedia::applyMediaState(int state)
{
    switch (state) {
    case 0: {
        auto *job = new StopVlc;
        // The player must be given to the job before it starts, since run() may begin on a pool
        // thread at once. The pool deletes the job afterwards, as its constructor asks.
        job->setPlayer(m_player);
        QThreadPool::globalInstance()->start(job);
        break;
    }
    case 1: {
        if (fileSource().isEmpty())
            break;
        if (isPlaying())
            pauseToggle();
        break;
    }
    case 2:
        if (!isPlaying())
            pauseToggle();
        break;
    case -1:
        qDebug() << "Medis source error";
        break;
    default:
        break;
    }
}
