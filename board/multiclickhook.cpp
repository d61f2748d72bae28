/*
 * Stores the function that makes the click-by-click input item and calls it for a parent; until
 * one is set, create() gives null.
 */
#include "board/multiclickhook.h"

#include "board/registeredfactory.h"

MultiClickInput::~MultiClickInput() = default;

namespace MultiClickHook {
namespace {
struct Items;
} // namespace

void setFactory(const Factory &factory)
{
    registeredFactory<Factory, Items>() = factory;
}

MultiClickInput *create(QObject *parent)
{
    const Factory &factory = registeredFactory<Factory, Items>();
    return factory ? factory(parent) : nullptr;
}

} // namespace MultiClickHook
