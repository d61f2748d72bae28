#pragma once

#include <functional>

// What stands in for a guarded call: the work runs in a copy of the process, so that a reader of
// Qt's that ends the program on damaged input (which nothing in the program can catch) ends only
// the copy. Nothing the work changes reaches the program.
namespace Platform {
// Whether the work ended within timeoutMs, true, without the copy crashing. A work that cannot be
// tried (no copy could be made) counts as ended well.
bool survives(const std::function<bool()> &work, int timeoutMs);
} // namespace Platform
