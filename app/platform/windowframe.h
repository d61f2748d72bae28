#pragma once

// The width of the invisible border that the desktop puts left of a framed window's visible edge
// (Windows draws its resize border that way, 8 pixels wide): a framed window moved that far left
// shows its edge where it was meant to be.
namespace Platform {
int invisibleFrameBorder();
}
