#include "board/selectionmenuinterface.h"

SelectionMenuInterface::~SelectionMenuInterface() = default;

namespace SelectionMenuHook {
namespace {
Factory &registered()
{
    static Factory factory;
    return factory;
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
