/*
 * Keeps the two menu factories in function-local statics, which the setters replace and the other
 * functions call.
 */
#include "board/boardmenuhooks.h"

namespace {
// Built at the first call, so a static Registration in another source file can use it whatever the
// initialisation order.
BoardMenuHooks::ContextMenuFactory &menuFactory()
{
    static BoardMenuHooks::ContextMenuFactory factory;
    return factory;
}

BoardMenuHooks::ChooserFactory &chooserFactory()
{
    static BoardMenuHooks::ChooserFactory factory;
    return factory;
}
} // namespace

void BoardMenuHooks::setContextMenuFactory(const ContextMenuFactory &factory)
{
    menuFactory() = factory;
}

ObjectContextMenu *BoardMenuHooks::contextMenu()
{
    // The first pair of brackets fetches the stored factory, the second calls it.
    return menuFactory() ? menuFactory()() : nullptr;
}

void BoardMenuHooks::setChooserFactory(const ChooserFactory &factory)
{
    chooserFactory() = factory;
}

BackgroundChooser *BoardMenuHooks::createChooser(QWidget *parent)
{
    return chooserFactory() ? chooserFactory()(parent) : nullptr;
}
