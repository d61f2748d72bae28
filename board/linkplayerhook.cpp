/*
 * Stores the function that makes link players and calls it on request; setFactory() replaces an
 * earlier one, and create() gives null while none is set.
 */
#include "board/linkplayerhook.h"

#include "board/registeredfactory.h"

LinkPlayer::~LinkPlayer() = default;

namespace LinkPlayerHook {
namespace {
struct Players;
} // namespace

void setFactory(const Factory &factory)
{
    registeredFactory<Factory, Players>() = factory;
}

LinkPlayer *create(QObject *parent)
{
    const Factory &factory = registeredFactory<Factory, Players>();
    return factory ? factory(parent) : nullptr;
}

} // namespace LinkPlayerHook
