#pragma once

#include <functional>

class QMenu;

// Acts on a menu once it is open, from inside the menu's own event loop (exec() returns only when
// the menu closes, so the test cannot act after the call that opens it).
void whenMenuOpen(QMenu *menu, const std::function<void(QMenu *)> &act);
