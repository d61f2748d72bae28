/*
 * Fills one slot per page with the before and after maps of that page's objects. completePage
 * fills a single slot through the page-to-index hash, completeAll fills those left and joins the
 * slots' lists for the step. A slot is filled at most once, and the step receives its lists at
 * most once.
 */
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

void LoadBaseline::forgetStep()
{
    _step = nullptr;
    // Counts the lists as given, so a later completeAll still fills the slots but returns before
    // it joins anything.
    _given = true;
    for (Slot &slot : _slots) {
        slot.before.clear();
        slot.after.clear();
    }
}

void LoadBaseline::fill(Slot &slot)
{
    if (slot.done)
        return;
    // Marked and counted before the page is looked at, so a page deleted since the load also
    // brings _pending down and isComplete can become true.
    slot.done = true;
    --_pending;
    if (!slot.page)
        return;
    // equal keys and values of the page's maps are held once
    const SharedTexts sharedTexts;
    for (BObject *object : slot.page->objects()) {
        if (!_recorded(object))
            continue;
        if (!_step) {
            // known values only; an object a save reported knows them already
            if (object->knownProperties().isEmpty())
                object->reportProperties(0);
            continue;
        }
        slot.before.append(object->takeChangedProperties());
        // A save since the load made the known values whole already; the step wants every key.
        if (!object->knownProperties().isEmpty())
            object->clearKnownProperties();
        // Both lists grow by one entry per object in the same pass, which keeps their entries
        // paired by position.
        slot.after.append(object->reportProperties(0));
    }
}

bool LoadBaseline::isPageDone(const BPage *page) const
{
    // A page without a slot was not in the constructor's list, so nothing is owed for it and it
    // counts as done.
    const auto found = _slotOf.constFind(page);
    return found == _slotOf.constEnd() || _slots.at(found.value()).done;
}

void LoadBaseline::completePage(BPage *page)
{
    const auto found = _slotOf.constFind(page);
    if (found != _slotOf.constEnd())
        fill(_slots[found.value()]);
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
