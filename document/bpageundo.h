#pragma once

#include "document/bobjectlistundo.h"

class BPage;

// Undo of page-list and page-property changes: its lists hold page maps (with the object maps of
// the pages concerned); both lists must be filled for it to act.
class BPageUndo : public BObjectListUndo
{
public:
    explicit BPageUndo(const QString &text, QUndoCommand *parent = nullptr);
    ~BPageUndo() override;

    void undo() override;
    void redo() override;

    void setPageProperties(const BPropertiesList &oldList, const BPropertiesList &newList);
    void setPageCreation(BPage *page);
    void setPagesDeletion(const BPropertiesList &pages, const BProperties &replacement);
    bool isValid() const;
};
