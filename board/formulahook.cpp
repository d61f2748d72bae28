/*
 * Stores one factory for the formula facade and calls it on request.
 */
#include "board/formulahook.h"

#include "board/registeredfactory.h"

namespace FormulaHook {
namespace {
// Needs no definition: it is only the key of the slot.
struct Facade;
} // namespace

void setFactory(const Factory &factory)
{
    registeredFactory<Factory, Facade>() = factory;
}

QObject *create(QObject *parent)
{
    const Factory &factory = registeredFactory<Factory, Facade>();
    return factory ? factory(parent) : nullptr;
}

} // namespace FormulaHook
