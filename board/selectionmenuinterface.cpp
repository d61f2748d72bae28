/*
 * Holds the one registered menu factory behind registered(): setFactory replaces it, and create
 * calls it or gives null while it is empty.
 */
#include "board/selectionmenuinterface.h"

#include "board/registeredfactory.h"

SelectionMenuInterface::~SelectionMenuInterface() = default;

namespace SelectionMenuHook {
namespace {
Factory &registered()
{
    return registeredFactory<Factory, SelectionMenuInterface>();
}
} // namespace

void setFactory(const Factory &factory)
{
    registered() = factory;
}

SelectionMenuInterface *create(QWidget *parent)
{
    return registered() ? registered()(parent) : nullptr;
}

} // namespace SelectionMenuHook
