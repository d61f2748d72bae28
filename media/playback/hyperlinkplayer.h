#pragma once

#include "board/linkplayerhook.h"

#include <memory>

class BMultimedia;

// The board's player of links to sounds: a media object of its own that no page holds, playing
// as soon as a sound is opened.
class HyperlinkPlayer : public LinkPlayer
{
    Q_OBJECT

public:
    explicit HyperlinkPlayer(QObject *parent = nullptr);
    ~HyperlinkPlayer() override;

    QString sourceUrl() const override;
    void setAutoPlay(bool on) override;
    bool openMediaAt(const QPointF &point, const QString &path, bool localHint) override;
    void pauseToggle() override;
    int mediaState() const override;
    qint64 currentTimeMs() const override;

private:
    std::unique_ptr<BMultimedia> m_media;
};
