/*
 * Stores a getter rather than the service itself, so the service is looked up anew at every
 * instance() call.
 */
#include "board/annoscripthook.h"

#include "board/registeredfactory.h"

namespace AnnoscriptHook {
namespace {
struct Services;
} // namespace

void setInstance(const Instance &instance)
{
    registeredFactory<Instance, Services>() = instance;
}

Service *instance()
{
    const Instance &get = registeredFactory<Instance, Services>();
    return get ? get() : nullptr;
}

} // namespace AnnoscriptHook
