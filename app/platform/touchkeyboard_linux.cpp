#include "app/platform/touchkeyboard.h"

#include <QDebug>

// The Linux desktops here bring no touch keyboard the program could start by itself; the teacher
// uses the desktop's own on-screen keyboard.
bool Platform::openTouchKeyboard()
{
    qDebug() << "Platform: no system touch keyboard to open";
    return false;
}

void Platform::closeTouchKeyboard() {}

bool Platform::isTouchKeyboardVisible()
{
    return false;
}
