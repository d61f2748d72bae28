#pragma once

#include "document/bproperties.h"

#include <QStringList>

class BPage;

// What the board's classroom sync asks of the owner of the board document when it rebuilds the
// whole document from a received list: the document manager implements it.
class DocumentPages
{
public:
    virtual ~DocumentPages() = default;

    virtual BPage *pageById(const QString &id) const = 0;
    // Removes every page and clears the undo history.
    virtual void removeAllPages() = 0;
    // Creates or updates the page of the map; true when it is the page to show.
    virtual bool applyPageUpdate(const BProperties &page, bool noUndo) = 0;
    virtual void removePagesNotIn(const QStringList &pageIds) = 0;
};
