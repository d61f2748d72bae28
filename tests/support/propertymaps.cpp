#include "propertymaps.h"

#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"

BProperties withoutTimestamps(BProperties map)
{
    for (auto it = map.begin(); it != map.end();) {
        if (it.key() == Keys::Timestamp || it.key().endsWith(QLatin1String("_timestamp")))
            it = map.erase(it);
        else
            ++it;
    }
    return map;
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
