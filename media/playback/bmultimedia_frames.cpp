// How libvlc's frames reach the page, libvlc's events and its log.
#include "media/playback/bmultimedia.h"

#include "app/settings/settings.h"
#include "document/boardcontroller.h"
#include "document/toolselection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <vlc/vlc.h>

#include <cstdio>

namespace {

// Moves libvlc's decoded pictures to the board and turns its events into signals. libvlc writes
// into memory that makeFrame lays out: lockFrame names the buffer, displayFrame publishes it and
// posts an event, and event() repaints. These callbacks do not run on the board's thread, so they
// share state through atomics, the frame lock and the error lock, and leave restarts and pauses to
// queued calls. A clip of unknown size starts on a provisional frame, and delayedResize starts it
// again once the size is known. Still pictures for sound or clips played elsewhere replace the
// decoding buffers.
constexpr QEvent::Type FrameDisplayed = QEvent::Type(1001);
constexpr QEvent::Type DelayedResize = QEvent::Type(1002);

// The size of the first video track, as the parse of the medium read it.
bool videoTrackSize(libvlc_media_player_t *player, unsigned &width, unsigned &height)
{
    // libvlc returns 0 here on success. Before a picture has been decoded the player may not know
    // the size, so the medium's track list is the second source.
    if (libvlc_video_get_size(player, 0, &width, &height) == 0 && width > 0 && height > 0)
        return true;
    // This call hands out a reference of our own, so every path past the null check must reach the
    // release below.
    libvlc_media_t *medium = libvlc_media_player_get_media(player);
    if (!medium)
        return false;
    libvlc_media_track_t **tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(medium, &tracks);
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (tracks[i]->i_type == libvlc_track_video && tracks[i]->video->i_width > 0 &&
            tracks[i]->video->i_height > 0) {
            width = tracks[i]->video->i_width;
            height = tracks[i]->video->i_height;
            found = true;
        }
    }
    if (tracks)
        libvlc_media_tracks_release(tracks, count);
    libvlc_media_release(medium);
    return found;
}

} // namespace

// Both the image and libvlc must agree on the row length, width times depth, which is given
// explicitly because QImage would otherwise assume rows padded to four bytes. A 321 pixel wide
// RGB16 row takes 642 bytes here, not 644. Assigning the vectors can move their memory, which is
// why no decoding may be under way.
void BMultimedia::makeFrame(const QSize &size, bool wide, bool prepared)
{
    const QImage::Format format = wide ? QImage::Format_RGB32 : QImage::Format_RGB16;
    const int depth = wide ? 4 : 2;
    // A view on our pixels: copies made for painting or saving never own what libvlc writes.
    const auto buffer = [&](std::vector<uchar> &pixels) {
        pixels.assign(size_t(size.width()) * size_t(size.height()) * size_t(depth), 0);
        QImage image(pixels.data(), size.width(), size.height(), size.width() * depth, format);
        if (prepared)
            prepareFrame(image);
        else
            image.fill(Qt::black);
        return image;
    };
    const QImage image = buffer(m_pixels);
    m_frameBits = m_pixels.data();
    setFrame(image);
    QMutexLocker lock(&m_frameLock);
    // Buffer 0 is shown first, so the first picture libvlc decodes goes to buffer 1.
    m_shown = 0;
    if (m_doubleBuffered) {
        m_buffers[0] = image;
        m_buffers[1] = buffer(m_backPixels);
    } else {
        dropBackBuffer();
    }
}

// Callers already hold m_frameLock, and QMutex is not recursive, so it must not be locked again
// here. The null images also tell paint() to use the plain BImage path, and the pointers it gave
// the base class are withdrawn because they refer to m_buffers.
void BMultimedia::dropBackBuffer()
{
    m_buffers[0] = QImage();
    m_buffers[1] = QImage();
    m_backPixels.clear();
    setExternalFrame(false);
    setFramePointers(nullptr, nullptr);
}

void BMultimedia::prepareFrame(QImage &image)
{
    image.fill(Qt::black);
}

// Chooses the size in order: the video track, then a capture size set beforehand, then 320x240
// with m_sizePending, which makes onPlayerEvent ask for a resize later. It needs m_player and must
// run before playback starts, as it lays out the memory that the callbacks hand to libvlc.
void BMultimedia::setupVideoOutput()
{
    unsigned width = 0, height = 0;
    QSize size;
    if (videoTrackSize(m_player, width, height)) {
        size = QSize(int(width), int(height));
        qDebug() << "Info: got media resolution: [" << width << "x" << height << "]";
    } else if (m_captureWidth < 0 || m_captureHeight < 0) {
        qDebug() << "Warning: unable to retrieve media resolution."
                 << "Object id:" << objectId() << "source:" << fileSource();
        size = QSize(320, 240);
        m_sizePending = true;
    } else {
        size = QSize(m_captureWidth, m_captureHeight);
        qDebug() << "Info: setting camera resolution to:" << size;
    }
    // Screen capture gets 32 bits a pixel, other sources 16. The chroma has to match the image
    // format makeFrame picks from the same flag: RV32 with RGB32, RV16 with RGB16.
    const bool wide = fileSource().startsWith(QLatin1String("screen://"), Qt::CaseInsensitive);
    const char *chroma = wide ? "RV32" : "RV16";
    makeFrame(size, wide, false);
    qDebug() << "Media info:"
             << "Video format" << chroma << "bits:" << (wide ? 4 : 2) << size.width() << size.height()
             << "media durration:" << m_duration.load();
    libvlc_video_set_callbacks(m_player, &BMultimedia::lockFrame, &BMultimedia::unlockFrame,
                               &BMultimedia::displayFrame, this);
    // The last argument is the bytes in a row and must equal the one in makeFrame: 320 pixels of
    // RV16 give 640.
    libvlc_video_set_format(m_player, chroma, unsigned(size.width()), unsigned(size.height()),
                            unsigned(size.width() * (wide ? 4 : 2)));
}

void *BMultimedia::lockFrame(void *opaque, void **planes)
{
    auto *self = static_cast<BMultimedia *>(opaque);
    if (!self) {
        qWarning() << "NULL lock context";
        return nullptr;
    }
    // With one buffer libvlc writes straight into the painted pixels, and the null picture tells
    // displayFrame that there is nothing to swap.
    if (!self->m_doubleBuffered) {
        planes[0] = self->m_frameBits;
        return nullptr;
    }
    // The buffer not shown; the picture handed back names it, so that its display shows it.
    QMutexLocker lock(&self->m_frameLock);
    const int back = 1 - self->m_shown;
    planes[0] = back == 0 ? self->m_pixels.data() : self->m_backPixels.data();
    // One is added so that buffer 0 does not become a null picture. With m_shown at 0, back is 1
    // and the value is 2; displayFrame subtracts one and shows buffer 1. The lock covers only the
    // choice, not libvlc's writing.
    return reinterpret_cast<void *>(quintptr(back + 1));
}

void BMultimedia::unlockFrame(void *opaque, void *, void *const *)
{
    if (!opaque)
        qWarning() << "NULL unlock context";
}

void BMultimedia::displayFrame(void *opaque, void *picture)
{
    auto *self = static_cast<BMultimedia *>(opaque);
    if (!self)
        return;
    if (self->m_doubleBuffered && picture) {
        // The frame is whole by now: it becomes the shown one, never while it is painted.
        QMutexLocker lock(&self->m_frameLock);
        self->m_shown = int(reinterpret_cast<quintptr>(picture)) - 1;
    }
    // Widgets and scene items belong to the board's thread, so the repaint is posted; Qt owns the
    // event from here on.
    QCoreApplication::postEvent(self, new QEvent(FrameDisplayed));
}

void BMultimedia::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (!m_doubleBuffered || m_buffers[0].isNull()) {
        BImage::paint(painter, option, widget);
        return;
    }
    // Held until BImage::paint returns, so displayFrame cannot swap the buffers and libvlc cannot
    // be given the one being painted.
    QMutexLocker lock(&m_frameLock);
    setFramePointers(&m_buffers[m_shown], &m_buffers[1 - m_shown]);
    setExternalFrame(true);
    BImage::paint(painter, option, widget);
}

bool BMultimedia::event(QEvent *event)
{
    if (event->type() == FrameDisplayed) {
        checkLibvlcError();
        update();
        return true;
    }
    if (event->type() == DelayedResize) {
        delayedResize();
        return true;
    }
    return BImage::event(event);
}

// Restarts the player on a frame of the real size. State and time are read before the stop, which
// loses both, and the stop comes before makeFrame because that replaces the memory libvlc writes
// to.
void BMultimedia::delayedResize()
{
    if (!m_player)
        return;
    const libvlc_state_t state = libvlc_media_player_get_state(m_player);
    const qint64 time = libvlc_media_player_get_time(m_player);
    libvlc_media_player_stop(m_player);
    unsigned width = 0, height = 0;
    if (!videoTrackSize(m_player, width, height))
        return;
    // Without a board view this stays invalid; then nothing is fitted and scaled keeps its
    // negative width, which skips the scaling and centring below.
    QSize view;
    if (BoardController *controller = BoardController::mainController()) {
        if (QGraphicsView *board = controller->boardView())
            view = board->viewport()->size();
    }
    const QSize video{int(width), int(height)};
    QSizeF scaled(-1, -1);
    QSize size = video;
    // A 1920x1080 video in a 1280x800 view fits as 1280x720. Without m_scaleItem libvlc decodes at
    // that size; with it the frame stays 1920x1080 and the item is scaled by 1280/1920. Centring
    // then puts it at (0, 40).
    if (m_fitToView && view.isValid()) {
        scaled = QSizeF(video.scaled(view, Qt::KeepAspectRatio));
        if (!m_scaleItem)
            size = scaled.toSize();
    }
    makeFrame(size, true, true);
    libvlc_video_set_format(m_player, "RV32", unsigned(size.width()), unsigned(size.height()),
                            unsigned(size.width() * 4));
    // libvlc ignores a time set before it plays: the seek waits for the Playing event.
    m_pendingSeek = int(time);
    // Paused, or with a pause on its way, it waits again on the first frames of the new start.
    if (m_pauseQueued.exchange(false) || state != libvlc_Playing)
        m_autoPlay = false;
    m_framesSeen = false;
    if (libvlc_media_player_play(m_player) != 0)
        qWarning() << "Error: unable to start video playback.";
    qDebug() << "Info: delayed multimedia resize for item" << objectId() << "source:" << fileSource()
             << "to resolution:" << size;
    // Only an item that is untransformed or merely moved takes the new size; one that was scaled
    // or rotated keeps its content rectangle.
    if (transform().type() <= QTransform::TxTranslate)
        replaceContent(QPixmap(), QRectF(contentRect().topLeft(), QSizeF(size)));
    if (m_scaleItem && scaled.width() > 0)
        setScale(scaled.width() / size.width());
    if (m_centreInView && scaled.width() > 0)
        moveTo(QPointF((view.width() - scaled.width()) * 0.5, (view.height() - scaled.height()) * 0.5));
    emit requestRectUpdate();
    update();
}

// Runs on a libvlc thread. Signals to objects of the board's thread are queued by Qt's automatic
// connections, and this also holds for the replay of a looping clip, which is only requested here.
void BMultimedia::onPlayerEvent(const libvlc_event_t *event, void *data)
{
    auto *self = static_cast<BMultimedia *>(data);
    switch (event->type) {
    case libvlc_MediaPlayerPlaying:
        emit self->playerIsPlaying();
        break;
    case libvlc_MediaPlayerEndReached:
        if (self->m_loopPlayback)
            emit self->replaySignal();
        else
            emit self->isPlayState(false);
        break;
    case libvlc_MediaPlayerEncounteredError: {
        const char *text = libvlc_errmsg();
        qWarning() << "Error: received libvlc MediaPlayerEncounteredError:"
                   << QString::fromUtf8(text ? text : "");
        emit self->error(self->takeVlcErrors().join(QString()));
        break;
    }
    case libvlc_MediaPlayerTimeChanged: {
        libvlc_media_player_t *player = self->m_player;
        if (!player)
            break;
        // A capture device reports elapsed time only and leaves before the length, first-frame and
        // resize steps.
        if (self->m_isCaptureDevice) {
            emit self->timeElapsed(event->u.media_player_time_changed.new_time);
            break;
        }
        // The length may not be known at the first time change, so it is asked for again until it
        // is above zero; a negative answer counts as 0.
        if (self->m_duration <= 0) {
            self->m_duration = qMax<qint64>(0, libvlc_media_player_get_length(player));
            emit self->durationChanged();
        }
        // An object without autoplay shows its first frames and waits, as does one paused while
        // it still opened; libvlc is not to be driven from inside its own event, so the pause
        // goes to the board's thread.
        self->m_framesSeen = true;
        // The exchange makes this true once per start without autoplay: the first time change
        // finds false and stores true, the next finds true. delayedResize sets it back to false
        // when the restarted clip has to wait again.
        const bool firstFrames = !self->m_autoPlay.exchange(true);
        const bool wanted = self->m_pauseWanted.exchange(false);
        if (firstFrames || wanted)
            self->m_pauseQueued = true;
        unsigned width = 0, height = 0;
        // If the size cannot be read yet, m_sizePending stays set and the next time change tries
        // again.
        if (self->m_sizePending && libvlc_video_get_size(player, 0, &width, &height) == 0 && width > 0 &&
            height > 0) {
            // The resize starts the player again, and the pause comes with that start.
            self->m_sizePending = false;
            QCoreApplication::postEvent(self, new QEvent(DelayedResize));
        } else if (firstFrames || wanted) {
            QMetaObject::invokeMethod(self, "pauseOnFirstFrames", Qt::QueuedConnection);
        }
        break;
    }
    default:
        break;
    }
}

void BMultimedia::logCallback(void *data, int level, const vlc_log_t *, const char *format, va_list arguments)
{
    if (level != LIBVLC_ERROR || !data)
        return;
    // Longer messages are cut to 1023 bytes plus the terminator.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    QString message = QString::fromUtf8(buffer);
    // The longer phrase goes first: removing the bare name first would leave a stray "is" in the
    // message.
    message.remove(QStringLiteral("VLC is"), Qt::CaseInsensitive);
    message.remove(QStringLiteral("VLC"), Qt::CaseInsensitive);
    static_cast<BMultimedia *>(data)->appendVlcError(message);
}

void BMultimedia::appendVlcError(const QString &message)
{
    if (message.isEmpty())
        return;
    qDebug() << "VLC error:" << message;
    QMutexLocker lock(&m_errorsLock);
    m_vlcErrors.append(message);
}

// Hands over the collected messages and empties the list, so each is reported once. Every message
// ends in a newline, which lets onPlayerEvent join them with nothing between. The lock is needed
// because the log callback appends from libvlc's threads.
QStringList BMultimedia::takeVlcErrors()
{
    QMutexLocker lock(&m_errorsLock);
    QStringList taken;
    for (const QString &message : qAsConst(m_vlcErrors))
        taken.append(message + QLatin1Char('\n'));
    m_vlcErrors.clear();
    return taken;
}

void BMultimedia::checkLibvlcError()
{
    const char *text = libvlc_errmsg();
    if (text && *text)
        qDebug() << "Vlc error: " << QString::fromUtf8(text);
    libvlc_clearerr();
}

// ---- the loudspeaker of sound objects and the frame helpers

void BMultimedia::renderAudioPicture(const QSize &size)
{
    QSvgRenderer svg(QStringLiteral(":/mediaPlayer/icons/MediaPlayer/audio_item.svg"));
    // A missing drawing or an empty size leaves the current picture in place.
    if (!svg.isValid() || size.isEmpty())
        return;
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        qWarning() << "BMultimedia: error loading SVG, img is null" << picture.isNull();
        return;
    }
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    svg.render(&painter);
    painter.end();
    {
        QMutexLocker lock(&m_frameLock);
        dropBackBuffer();
    }
    m_pixels.clear();
    m_frameBits = nullptr;
    setFrame(picture);
    update();
}

QVariant BMultimedia::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The loudspeaker is drawn anew at its size on the scene, so it stays sharp when enlarged: a
    // 48x48 icon scaled by 2 is rendered at 96x96. Comparing sizes first avoids rendering again
    // when the transform leaves the size alone.
    if (change == ItemTransformHasChanged && objectType() == ToolSelection::T_AUDIO_VLC) {
        const QSize shown = sceneBoundingRect().size().toSize();
        if (shown != frame().size())
            renderAudioPicture(shown);
    }
    return BImage::itemChange(change, value);
}

// Only the width decides the scale and the height follows in proportion: 640x360 content fitted to
// a width of 320 gets 0.5 and is 180 high. Content without width is only moved.
void BMultimedia::fitToRect(const QRectF &rect)
{
    prepareGeometryChange();
    if (contentRect().width() > 0)
        setScale(rect.width() / contentRect().width());
    moveTo(rect.topLeft());
}

void BMultimedia::showPlaysElsewhere()
{
    if (objectType() == ToolSelection::T_AUDIO_VLC) {
        const int side = int(Settings::instance()->audioIconSize().width() * Settings::instance()->uiScale());
        renderAudioPicture(contentRect().isEmpty() ? QSize(side, side) : contentRect().size().toSize());
        setLiveFrame(true);
        return;
    }
    QSize size = contentRect().size().toSize();
    // A map may bring no usable size, and the text needs room, so a side under 16 gives 320x240 at
    // the same corner.
    if (size.width() < 16 || size.height() < 16) {
        size = QSize(320, 240);
        replaceContent(QPixmap(), QRectF(contentRect().topLeft(), QSizeF(size)));
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(38, 41, 47));
    QPainter painter(&picture);
    QFont font = painter.font();
    // A twelfth of the height, kept within 10 to 40 pixels: 240 high gives 20, 600 high gives 40.
    font.setPixelSize(qBound(10, size.height() / 12, 40));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect text = picture.rect().adjusted(size.width() / 10, 0, -size.width() / 10, 0);
    painter.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, tr("The video plays on the teacher's board."));
    painter.end();
    {
        QMutexLocker lock(&m_frameLock);
        dropBackBuffer();
    }
    m_pixels.clear();
    m_frameBits = nullptr;
    setFrame(picture);
    // the teacher's later maps change its state, never this picture
    setLiveFrame(true);
    update();
}

void BMultimedia::setPlaceholderPicture(const QRectF &rect, const QColor &color)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QPixmap pixmap(rect.size().toSize());
    pixmap.fill(color);
    replaceContent(pixmap, rect);
}
