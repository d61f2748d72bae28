#include "document/loadbaseline.h"

#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/sharedtexts.h"

LoadBaseline::LoadBaseline(BObjectListUndo *step, const QList<BPage *> &pages, Recorded recorded)
    : _step(step), _recorded(std::move(recorded))
{
    _slots.resize(pages.size());
    _slotOf.reserve(pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        _slots[i].page = pages.at(i);
        _slotOf.insert(pages.at(i), i);
    }
    _pending = pages.size();
}

int LoadBaseline::fill(Slot &slot)
{
    if (slot.done)
        return 0;
    slot.done = true;
    --_pending;
    if (!slot.page)
        return 0;
    // equal keys and values of the page's maps are held once
    const SharedTexts sharedTexts;
    int made = 0;
    for (BObject *object : slot.page->objects()) {
        if (!_recorded(object))
            continue;
        slot.before.append(object->takeChangedProperties());
        // A save since the load made the known values whole already; the step wants every key.
        if (!object->knownProperties().isEmpty())
            object->clearKnownProperties();
        slot.after.append(object->reportProperties(0));
        ++made;
    }
    return made;
}

void LoadBaseline::completePage(BPage *page)
{
    const auto found = _slotOf.constFind(page);
    if (found != _slotOf.constEnd())
        fill(_slots[found.value()]);
}

bool LoadBaseline::completeSome(int objects)
{
    int made = 0;
    while (_next < _slots.size() && made < objects)
        made += fill(_slots[_next++]) + 1;
    return isComplete();
}

void LoadBaseline::completeAll()
{
    for (Slot &slot : _slots)
        fill(slot);
    if (_given)
        return;
    _given = true;
    BPropertiesList before;
    BPropertiesList after;
    for (Slot &slot : _slots) {
        before += slot.before;
        after += slot.after;
        slot.before.clear();
        slot.after.clear();
    }
    if (_step)
        _step->setPropertyLists(before, after);
}
