/*
 * Keeps two tables keyed by type code, one of builders and one of creators. Registration fills
 * them, a later entry replacing an earlier one, and the lookups answer with an empty function when
 * nothing fits.
 */
#include "document/objectregistry.h"

#include "document/toolselection.h"

#include <QHash>

namespace ObjectRegistry {
namespace {

// A static inside a function is made at its first use, so registration objects in other source
// files can fill it before main, in any order.
QHash<int, Builder> &builders()
{
    static QHash<int, Builder> table;
    return table;
}

struct CreatorEntry
{
    Creator creator;
    Boards boards = Boards::MainOnly;
};

QHash<int, CreatorEntry> &creators()
{
    static QHash<int, CreatorEntry> table;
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
    // Nothing under the type itself: the builder of its tool group serves.
    it = table.constFind(ToolSelection::toolGroup(type));
    return it != table.constEnd() ? it.value() : Builder();
}

void registerCreator(int type, const Creator &creator, Boards boards)
{
    creators().insert(type, CreatorEntry{creator, boards});
}

Creator creatorFor(int type, bool mainBoard)
{
    const CreatorEntry entry = creators().value(type);
    if (!mainBoard && entry.boards != Boards::Every)
        return Creator();
    return entry.creator;
}

} // namespace ObjectRegistry
