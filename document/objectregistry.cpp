#include "document/objectregistry.h"

#include "board/toolselection.h"

#include <QHash>

namespace ObjectRegistry {
namespace {

QHash<int, Builder> &builders()
{
    static QHash<int, Builder> table;
    return table;
}

QHash<int, Creator> &creators()
{
    static QHash<int, Creator> table;
    return table;
}

} // namespace

void registerKind(int typeOrCategory, const Builder &builder)
{
    builders().insert(typeOrCategory, builder);
}

Builder builderFor(int type)
{
    const QHash<int, Builder> &table = builders();
    auto it = table.constFind(type);
    if (it != table.constEnd())
        return it.value();
    it = table.constFind(ToolSelection::toolGroup(type));
    return it != table.constEnd() ? it.value() : Builder();
}

void registerCreator(int type, const Creator &creator)
{
    creators().insert(type, creator);
}

Creator creatorFor(int type)
{
    return creators().value(type);
}

} // namespace ObjectRegistry
