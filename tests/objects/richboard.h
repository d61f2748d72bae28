#pragma once

#include "document/bobject.h"
#include "document/bpage.h"

#include <QList>

class Table;
class ViewController;

namespace RichBoard {

// The page's objects of one kind, in page order.
template <class Kind> QList<Kind *> objectsOf(BPage *page)
{
    QList<Kind *> found;
    for (BObject *object : page->objects()) {
        if (auto *kind = dynamic_cast<Kind *>(object))
            found.append(kind);
    }
    return found;
}

// A table of this size made as the table dialog makes it, on the controller's page and selected;
// null when none was made.
Table *newTable(ViewController *controller, int rows, int columns);

} // namespace RichBoard
