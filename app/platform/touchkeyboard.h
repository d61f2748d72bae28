#pragma once

namespace Platform {
// The system's touch keyboard, here the desktop's "onboard": shown and hidden over its D-Bus
// interface, started (as a program, no shell) when it is installed but not running. Where the
// system has none, opening reports false and the keyboard counts as hidden.
// True when the request reached a touch keyboard.
bool openTouchKeyboard();
void closeTouchKeyboard();
bool isTouchKeyboardVisible();
} // namespace Platform
