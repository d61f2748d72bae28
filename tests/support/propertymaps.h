#pragma once

#include "document/bproperties.h"

class BPage;

// The map with the keys that change on their own (the clock) left out.
BProperties withoutTimestamps(BProperties map);
BPropertiesList withoutTimestamps(const BPropertiesList &list);

// Every object map of a page, complete, back to front, without the keys that change on their own.
BPropertiesList objectMaps(BPage *page);
