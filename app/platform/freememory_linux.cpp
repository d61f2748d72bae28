/*
 * Calls malloc_trim() with zero padding on glibc, otherwise does nothing.
 */
#include "app/platform/freememory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void releaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Platform
