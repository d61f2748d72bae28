/*
 * Holds one Builder whose two functions may each be empty: create then gives null and relayout
 * does nothing. A later setBuilder replaces both at once.
 */
#include "board/splitmenuhook.h"

#include "board/registeredfactory.h"

namespace SplitMenuHook {

namespace {
Builder &registered()
{
    return registeredFactory<Builder, Builder>();
}
} // namespace

void setBuilder(const Builder &builder)
{
    registered() = builder;
}

QWidget *create(QWidget *half, int position, ToolSelection *tools, BDocument *document)
{
    const Builder &builder = registered();
    return builder.create ? builder.create(half, position, tools, document) : nullptr;
}

void relayout(QWidget *menu)
{
    const Builder &builder = registered();
    if (menu && builder.relayout)
        builder.relayout(menu);
}

} // namespace SplitMenuHook
