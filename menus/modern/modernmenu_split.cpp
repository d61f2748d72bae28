// The modern menu as the menu of a split-screen half: its split form, registered with the board.
#include "menus/modern/modernmenu.h"

#include "board/splitmenuhook.h"

namespace {

const SplitMenuHook::Registration modernmenuSplitRegistration({
    [](QWidget *half, int position, ToolSelection *tools, BDocument *document) -> QWidget * {
        auto *menu = new ModernMenu(half, 1, ModernMenuPos(position), tools);
        menu->setDocument(document);
        return menu;
    },
    [](QWidget *menu) {
        if (auto *modern = qobject_cast<ModernMenu *>(menu))
            modern->updateMenu();
    },
});

} // namespace
