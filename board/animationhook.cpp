/*
 * Holds one factory each for replays, replay bars and effect forms, which setters replace and
 * create functions call. Creation gives null until a factory is registered.
 */
#include "board/animationhook.h"

#include "board/registeredfactory.h"

namespace AnimationHook {
namespace {
// Tags that are never defined; they serve only as template arguments that tell the registered
// factories apart.
struct Replays;
struct Bars;
struct Forms;
} // namespace

// Defined out of line, so the class has one virtual function here to anchor its vtable.
PageReplay::~PageReplay() = default;

void setReplayFactory(const ReplayFactory &factory)
{
    registeredFactory<ReplayFactory, Replays>() = factory;
}

void setReplayBarFactory(const ReplayBarFactory &factory)
{
    registeredFactory<ReplayBarFactory, Bars>() = factory;
}

void setEffectFormFactory(const EffectFormFactory &factory)
{
    registeredFactory<EffectFormFactory, Forms>() = factory;
}

PageReplay *createReplay(BPage *page, QObject *parent)
{
    const ReplayFactory &factory = registeredFactory<ReplayFactory, Replays>();
    // Tested first, because calling an empty std::function throws.
    return factory ? factory(page, parent) : nullptr;
}

QWidget *createReplayBar(PageReplay *replay, QWidget *parent)
{
    const ReplayBarFactory &factory = registeredFactory<ReplayBarFactory, Bars>();
    return factory ? factory(replay, parent) : nullptr;
}

QWidget *createEffectForm(const BObjectList &objects, QWidget *parent)
{
    const EffectFormFactory &factory = registeredFactory<EffectFormFactory, Forms>();
    return factory ? factory(objects, parent) : nullptr;
}

} // namespace AnimationHook
