// Keyboard: the system's touch keyboard, and the program's own window where there is none.
#include "widgets/keyboard/keyboard.h"

#include "app/platform/touchkeyboard.h"
#include "widgets/keyboard/keyboardicon.h"

#include <QApplication>
#include <QDebug>

// Where the system has no touch keyboard, the program's own window stands in for it: shown,
// it counts as the keyboard being up, and putting the keyboard away hides it.
bool Keyboard::isSystemKeyboardVisible() const
{
    return isVisible() || Platform::isTouchKeyboardVisible();
}

void Keyboard::keyboardIconClicked()
{
    m_keyboardIcon->hide();
    if (isSystemKeyboardVisible())
        qDebug() << "OSK icon clicked, osk already executed.";
    else if (!Platform::openTouchKeyboard())
        showKeyboardWindow();
    m_skipNextFocusIn = true;
    if (m_iconWidget)
        m_iconWidget->activateWindow();
}

void Keyboard::hideKeyboard()
{
    Platform::closeTouchKeyboard();
    if (isVisible())
        hide();
}

void Keyboard::showKeyboardWindow()
{
    if (!m_target)
        m_target = m_iconWidget ? m_iconWidget.data() : QApplication::focusWidget();
    connectFocusChanged();
    keyboardStarted();
    if (!isVisible())
        placeOnScreen();
    show();
    followModalDialog();
    raise();
}
