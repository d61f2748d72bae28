#pragma once

#include "document/bproperties.h"

#include <QStringList>

#include <functional>

class BPage;
class QObject;
class QUndoStack;
class QWidget;

// The page replay, its control bar and the object effect form are kinds of the objects folder,
// above the board; they register here how they are made, so the main board opens them without
// including them.
namespace AnimationHook {

// The replay of one page as the board drives it. Its object() carries the signals
// animationFinished() and toBeDeleted() (a replay that cannot start deletes itself after it).
class PageReplay
{
public:
    virtual ~PageReplay();
    virtual QObject *object() = 0;
    // The steps of the page's objects with these ids (all the page's objects when empty), from
    // the stack's done commands; the page shows its final state afterwards.
    virtual void buildFromHistory(QUndoStack *stack, const QStringList &objectIds) = 0;
    virtual BPropertiesList stepsAsProperties() const = 0;
    virtual int stepCount() const = 0;
    virtual bool isRunning() const = 0;
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void setSpeed(double factor) = 0;
    virtual void setLoopCount(int count) = 0;
    virtual void restoreObjects() = 0;
    virtual void deleteRemovedObjects() = 0;
};

// A replay of the page, a child of the parent, not built yet.
using ReplayFactory = std::function<PageReplay *(BPage *page, QObject *parent)>;
// The control bar of a replay over the parent widget; the bar owns the replay from then on and
// deletes itself when closed. Its signals: animationAction(QString,QString) for every act of the
// user, aboutToClose() before it goes.
using ReplayBarFactory = std::function<QWidget *(PageReplay *replay, QWidget *parent)>;
// The effect settings form of the objects, over the parent; it applies what it shows whenever it
// closes and deletes itself then.
using EffectFormFactory = std::function<QWidget *(const BObjectList &objects, QWidget *parent)>;

void setReplayFactory(const ReplayFactory &factory);
void setReplayBarFactory(const ReplayBarFactory &factory);
void setEffectFormFactory(const EffectFormFactory &factory);
// Each null when nothing is registered.
PageReplay *createReplay(BPage *page, QObject *parent);
QWidget *createReplayBar(PageReplay *replay, QWidget *parent);
QWidget *createEffectForm(const BObjectList &objects, QWidget *parent);

struct Registration
{
    explicit Registration(const ReplayFactory &factory) { setReplayFactory(factory); }
    explicit Registration(const ReplayBarFactory &factory) { setReplayBarFactory(factory); }
    explicit Registration(const EffectFormFactory &factory) { setEffectFormFactory(factory); }
};

} // namespace AnimationHook
