#include "board/officeimporthook.h"

namespace OfficeImportHook {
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

QObject *create(QObject *parent)
{
    return registered() ? registered()(parent) : nullptr;
}

} // namespace OfficeImportHook
