#pragma once

#include "document/bproperties.h"

#include <QHash>
#include <QPointer>
#include <QVector>

#include <functional>

class BObjectListUndo;
class BPage;

// The maps of the step that stands for a file just read: every object as the file gave it. They
// are made page by page, a page's when the board first shows it and the rest when the history is
// read or extended, a page removed or moved, or the program idle; an object of a page never shown
// cannot have changed before. Making an object's map is also what makes its known values, against
// which its first change is recorded.
class LoadBaseline
{
public:
    // Which objects the step records (the lasso, the lines of mind maps and laser strokes not).
    using Recorded = std::function<bool(const BObject *)>;

    LoadBaseline(BObjectListUndo *step, const QList<BPage *> &pages, Recorded recorded);

    BObjectListUndo *step() const { return _step; }
    bool isComplete() const { return _pending == 0; }
    // Makes the maps of the page's objects when they are not made yet.
    void completePage(BPage *page);
    // Makes the maps of the next pages in page order until about `objects` objects are done;
    // true when every page is done.
    bool completeSome(int objects);
    // Makes what is left and gives the step its lists, in page order.
    void completeAll();

private:
    struct Slot
    {
        QPointer<BPage> page;
        bool done = false;
        BPropertiesList before;
        BPropertiesList after;
    };
    int fill(Slot &slot);

    BObjectListUndo *_step;
    QVector<Slot> _slots;
    QHash<const BPage *, int> _slotOf;
    Recorded _recorded;
    int _pending = 0;
    int _next = 0;
    bool _given = false;
};
