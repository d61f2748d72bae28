#pragma once

// Whether a compositing manager draws the windows of the screen the program runs on, so that a
// translucent window shows what lies below it. Without one (a bare X server) such a window shows
// black, and desktop mode draws over a picture of the desktop instead.
namespace Platform {
bool hasCompositor();
}
