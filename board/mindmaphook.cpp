/*
 * Stores the function that makes the mind map registry for a controller; create() gives null until
 * setFactory() has supplied one.
 */
#include "board/mindmaphook.h"

#include "board/registeredfactory.h"

namespace MindMapHook {
namespace {
Factory &registered()
{
    return registeredFactory<Factory, Maps>();
}
} // namespace

void setFactory(const Factory &factory)
{
    registered() = factory;
}

Maps *create(ViewController *controller)
{
    return registered() ? registered()(controller) : nullptr;
}

} // namespace MindMapHook
