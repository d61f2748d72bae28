/*
 * Keeps one factory per format number; a later registration replaces an earlier one.
 */
#include "files/formatregistry.h"

#include <QHash>

namespace FormatRegistry {
namespace {

QHash<int, Factory> &factories()
{
    // Built on first use, so static Registration objects may run in any order.
    static QHash<int, Factory> table;
    return table;
}

} // namespace

void registerFormat(int format, const Factory &factory)
{
    factories().insert(format, factory);
}

Factory factoryFor(int format)
{
    return factories().value(format);
}

} // namespace FormatRegistry
