#pragma once

#include "document/bproperties.h"

#include <QHash>
#include <QPointer>
#include <QVector>

#include <functional>

class BObjectListUndo;
class BPage;

// The maps of the step that stands for a file just read: every object as the file gave it. They
// are made page by page: a page's when the board first shows it or something may change its
// objects, the rest only when the history is read. An object of a page never shown cannot have
// changed since the load, so its map made then is the one the file gave; until then it keeps no
// map at all. Making an object's map is also what makes its known values, against which its first
// change is recorded.
class LoadBaseline
{
public:
    // Which objects the step records (the lasso, the lines of mind maps and laser strokes not).
    using Recorded = std::function<bool(const BObject *)>;

    LoadBaseline(BObjectListUndo *step, const QList<BPage *> &pages, Recorded recorded);

    BObjectListUndo *step() const { return _step; }
    // The step is gone (the history cleared or past its limit): the pages shown later still make
    // their objects' known values, so that a first change is undone to the file, but no lists.
    void forgetStep();
    bool isComplete() const { return _pending == 0; }
    // Whether the page's objects have their maps (or are none of the file's).
    bool isPageDone(const BPage *page) const;
    // Makes the maps of the page's objects when they are not made yet.
    void completePage(BPage *page);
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
    void fill(Slot &slot);

    BObjectListUndo *_step;
    QVector<Slot> _slots;
    QHash<const BPage *, int> _slotOf;
    Recorded _recorded;
    int _pending = 0;
    bool _given = false;
};
