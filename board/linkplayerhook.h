#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>

// What a board needs to play the sounds its links name: one player that lies on no page. The
// media layer, above the board, registers how it is made; without it links to sounds cannot play.
class LinkPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~LinkPlayer() override;

    // The source as URL text; empty without one.
    virtual QString sourceUrl() const = 0;
    virtual void setAutoPlay(bool on) = 0;
    // Opens the path (an empty one ends playback); false when it cannot be opened.
    virtual bool openMediaAt(const QPointF &point, const QString &path, bool localHint) = 0;
    virtual void pauseToggle() = 0;
    // 2 playing (or about to), 1 paused, 0 stopped or ended, -1 without a player.
    virtual int mediaState() const = 0;
    virtual qint64 currentTimeMs() const = 0;

signals:
    // The opened source turned out to be unplayable while it played.
    void failed(const QString &source);
};

namespace LinkPlayerHook {

// A player owned by the parent (a QObject child that deletes it).
using Factory = std::function<LinkPlayer *(QObject *parent)>;
void setFactory(const Factory &factory);
// Null when no media layer is registered.
LinkPlayer *create(QObject *parent);

struct Registration
{
    explicit Registration(const Factory &factory) { setFactory(factory); }
};

} // namespace LinkPlayerHook
