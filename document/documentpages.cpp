/*
 * Holds one process-wide factory through which create makes the concrete DocumentPages; a later
 * setFactory replaces the earlier one, and an empty factory unregisters it.
 */
#include "document/documentpages.h"

namespace {

DocumentPages::Factory &documentPagesFactory()
{
    static DocumentPages::Factory factory;
    return factory;
}

} // namespace

void DocumentPages::setFactory(const Factory &factory)
{
    documentPagesFactory() = factory;
}

DocumentPages *DocumentPages::create(BoardController *controller, QObject *parent)
{
    return documentPagesFactory() ? documentPagesFactory()(controller, parent) : nullptr;
}
