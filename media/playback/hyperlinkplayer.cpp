#include "media/playback/hyperlinkplayer.h"

#include "media/playback/bmultimedia.h"

namespace {
const LinkPlayerHook::Registration linkPlayers([](QObject *parent) { return new HyperlinkPlayer(parent); });
} // namespace

HyperlinkPlayer::HyperlinkPlayer(QObject *parent)
    : LinkPlayer(parent), m_media(new BMultimedia(QString(), false))
{
    // libvlc reports a failure on its own thread: the board hears of it on its own.
    connect(m_media.get(), &BMultimedia::error, this, [this] {
        if (!m_media->fileSource().isEmpty())
            emit failed(m_media->fileSource());
    });
    // A file libvlc opens but finds no sound in ends at once, again and again as it loops.
    connect(
        m_media.get(), &BMultimedia::replaySignal, this,
        [this] {
            const QString source = m_media->fileSource();
            if (source.isEmpty() || m_media->durationMs() > 0)
                return;
            m_media->openMediaAt(QPointF(0, 0), QString(), true);
            emit failed(source);
        },
        Qt::QueuedConnection);
}

HyperlinkPlayer::~HyperlinkPlayer() = default;

QString HyperlinkPlayer::sourceUrl() const
{
    return m_media->sourceUrl();
}

void HyperlinkPlayer::setAutoPlay(bool on)
{
    m_media->setAutoPlay(on);
}

bool HyperlinkPlayer::openMediaAt(const QPointF &point, const QString &path, bool localHint)
{
    return m_media->openMediaAt(point, path, localHint);
}

void HyperlinkPlayer::pauseToggle()
{
    m_media->pauseToggle();
}

int HyperlinkPlayer::mediaState() const
{
    return m_media->mediaState();
}

qint64 HyperlinkPlayer::currentTimeMs() const
{
    return m_media->currentTimeMs();
}
