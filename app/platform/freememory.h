#pragma once

namespace Platform {
// Gives the memory the allocator holds free but unused back to the system (the arenas of threads
// that have finished a burst of work keep it otherwise).
void releaseFreeMemory();
} // namespace Platform
