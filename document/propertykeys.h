#pragma once

#include <QLatin1String>

#include <array>

// The one table of key texts that property maps, page maps and classroom messages share.
namespace Keys {

struct Entry
{
    int length;
    const char *text;
};

#define LUMORA_KEY(name, text) inline constexpr QLatin1String name{text, int(sizeof(text) - 1)};
#include "document/propertykeys.inc"
#undef LUMORA_KEY

inline constexpr int Count = 182;

// Every entry in table order.
const std::array<Entry, Count> &table();

} // namespace Keys
