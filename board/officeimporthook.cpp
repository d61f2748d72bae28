/*
 * Keeps one registered way to make an importer and calls it on request, giving null until
 * setFactory has run.
 */
#include "board/officeimporthook.h"

#include "board/registeredfactory.h"

namespace OfficeImportHook {
namespace {
struct Importer;

Factory &registered()
{
    return registeredFactory<Factory, Importer>();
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
