#pragma once

#include <functional>

class IOPages;

// Lets each document format register its format object from its own file, keyed by
// BDocumentManager::SupportedFormats, so the manager names no format class.
namespace FormatRegistry {

using Factory = std::function<IOPages *()>;

void registerFormat(int format, const Factory &factory);
// Empty when the format is not built.
Factory factoryFor(int format);

// For a static object in a format's source file.
struct Registration
{
    Registration(int format, const Factory &factory) { registerFormat(format, factory); }
};

} // namespace FormatRegistry
