/*
 * Brings property maps into a form in which two of them can be compared: withoutKeys() does the
 * filtering, the timestamp versions tell it which keys to drop, and objectMaps() applies that to
 * the objects of a page.
 */
#include "propertymaps.h"

#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"

BProperties withoutKeys(BProperties map, const std::function<bool(const QString &key)> &drop)
{
    // erase() already returns the next position, so stepping on after it would skip a key.
    for (auto it = map.begin(); it != map.end();) {
        if (drop(it.key()))
            it = map.erase(it);
        else
            ++it;
    }
    return map;
}

BProperties withoutTimestamps(BProperties map)
{
    return withoutKeys(std::move(map), [](const QString &key) {
        return key == Keys::Timestamp || key.endsWith(QLatin1String("_timestamp"));
    });
}

BPropertiesList withoutTimestamps(const BPropertiesList &list)
{
    BPropertiesList result;
    for (const BProperties &map : list)
        result.append(withoutTimestamps(map));
    return result;
}

BPropertiesList objectMaps(BPage *page)
{
    BPropertiesList list;
    for (BObject *object : page->objects(true)) {
        object->clearKnownProperties();
        list.append(withoutTimestamps(object->properties(0)));
    }
    return list;
}
