/*
 * Walks the objects of a page for a visitor, in sorted order; a null page gives no visits.
 */
#include "document/bobjectaction.h"

#include "document/bpage.h"

BObjectAction::~BObjectAction() = default;

BPageAction::~BPageAction() = default;

void BPageAction::forEachObject(BPage *page, BObjectAction &action)
{
    if (!page)
        return;
    const BObjectList sorted = page->objects(true);
    for (BObject *object : sorted)
        action.visit(object);
}
