#pragma once

namespace Platform {
// Hands the memory that the heap keeps after frees back to the system. The start's helper
// threads (and a load's readers) leave their malloc arenas full of freed blocks, which would
// otherwise stay in the resident size for the program's whole life.
void releaseFreedMemory();
} // namespace Platform
