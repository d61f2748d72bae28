#pragma once

namespace Platform {
// The system's touch keyboard: the program asks for it on touch boards. Where the system has
// none, opening does nothing and the keyboard counts as hidden.
// True when the request reached a touch keyboard.
bool openTouchKeyboard();
void closeTouchKeyboard();
bool isTouchKeyboardVisible();
} // namespace Platform
