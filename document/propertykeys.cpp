/*
 * Expands the key list once more, into an array of text lengths and texts built at first use.
 */
#include "document/propertykeys.h"

namespace Keys {

const std::array<Entry, Count> &table()
{
#define LUMORA_KEY(name, text) Entry{int(sizeof(text) - 1), text},
    static const std::array<Entry, Count> entries = {{
#include "document/propertykeys.inc"
    }};
#undef LUMORA_KEY
    return entries;
}

} // namespace Keys
