#pragma once

#include "document/bproperties.h"

#include <functional>

class BPage;

// The map without the keys that drop names.
BProperties withoutKeys(BProperties map, const std::function<bool(const QString &key)> &drop);
// The map with the keys that change on their own (the clock) left out.
BProperties withoutTimestamps(BProperties map);
BPropertiesList withoutTimestamps(const BPropertiesList &list);

// Every object map of a page, complete, back to front, without the keys that change on their own.
BPropertiesList objectMaps(BPage *page);
