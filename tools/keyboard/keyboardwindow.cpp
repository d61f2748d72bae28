// The board's requests for the on-screen keyboard reach the one keyboard of the program.
#include "board/toolwindowhook.h"
#include "widgets/keyboard/keyboard.h"

namespace {
const ToolWindowHook::Registration keyboardWindow{
    QStringLiteral("Keyboard"), [](QWidget *parent) -> QWidget * { return Keyboard::instance(parent); },
    [](QWidget *window) {
        if (auto *keyboard = qobject_cast<Keyboard *>(window))
            keyboard->showKeyboard();
    }};
} // namespace
