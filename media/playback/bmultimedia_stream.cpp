// Opening a live network stream, whose size and length are known only once it plays.
#include "media/playback/bmultimedia.h"

#include <QDebug>

#include <vlc/vlc.h>

bool BMultimedia::openStream(const QString &location, const QStringList &options, const QSize &frameSize)
{
    if (!m_instance)
        return false;
    setSourcePath(location);
    m_isLocal = false;
    m_playProblem.clear();
    if (location.isEmpty()) {
        if (m_player)
            libvlc_media_player_stop(m_player);
        qDebug() << "File source is empty!";
        return false;
    }
    qDebug() << "Info: opening file" << location << "autoplay:" << m_autoPlay.load();
    libvlc_media_t *medium = libvlc_media_new_location(m_instance, location.toUtf8().constData());
    checkLibvlcError();
    if (!medium) {
        qWarning() << "Error: unable to create media object."
                   << "source:" << location;
        return false;
    }
    if (!playerFromMedium(medium, options, false))
        return false;
    // The real size always comes through the delayed resize, once the stream plays.
    m_sizePending = true;
    // Frames arrive at the stream's pace, not the board's: each is shown only once it is whole.
    m_doubleBuffered = true;
    const QSize size = frameSize.isValid() && !frameSize.isEmpty() ? frameSize : QSize(320, 240);
    makeFrame(size, true, true);
    qDebug() << "Media info:"
             << "Video format"
             << "RV32"
             << "bits:" << 4 << size.width() << size.height();
    libvlc_video_set_callbacks(m_player, &BMultimedia::lockFrame, &BMultimedia::unlockFrame,
                               &BMultimedia::displayFrame, this);
    libvlc_video_set_format(m_player, "RV32", unsigned(size.width()), unsigned(size.height()),
                            unsigned(size.width() * 4));
    libvlc_media_release(medium);
    attachPlayerEvents();
    prepareGeometryChange();
    replaceContent(QPixmap(), QRectF(QPointF(0, 0), QSizeF(size)));
    startPlayer();
    emit isPlayState(true);
    setLiveFrame(true);
    return true;
}
