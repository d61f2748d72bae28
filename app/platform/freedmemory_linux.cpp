/*
 * Trims the glibc heap with no spare kept; does nothing elsewhere.
 */
#include "app/platform/freedmemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Platform
