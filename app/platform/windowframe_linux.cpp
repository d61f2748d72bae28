#include "app/platform/windowframe.h"

// X11 window managers draw their borders where they are seen, and a bare X server draws none:
// a framed window needs no shift to show its edge at its place.
namespace Platform {

int invisibleFrameBorder()
{
    return 0;
}

} // namespace Platform
