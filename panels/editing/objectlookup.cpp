/*
 * Gets the current document by way of the view controller and searches its pages for an object by
 * id.
 */
#include "panels/editing/objectlookup.h"

#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/documentpages.h"

BDocument *ObjectLookup::currentDocument()
{
    ViewController *controller = ViewController::instance();
    if (DocumentPages *manager = controller->documentManager())
        return manager->currentDocument();
    // Reached only when there is no document manager, not when the manager has no current
    // document.
    return controller->currentDocument();
}

BObject *ObjectLookup::findObject(const QString &id)
{
    BDocument *document = currentDocument();
    if (!document || id.isEmpty())
        return nullptr;
    for (BPage *page : document->pages()) {
        if (BObject *object = page->findObject(id, true))
            return object;
    }
    return nullptr;
}
