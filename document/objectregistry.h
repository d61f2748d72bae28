#pragma once

#include "document/bproperties.h"

#include <QRectF>

#include <functional>

class BObject;
class BPage;
class ToolSelection;

// Lets each object kind, from its own folder, tell the page how to rebuild it from a property map,
// so the document model needs none of the higher folders. A builder creates the object, adds it to
// the page and gives it the map, in the order its kind needs; it returns the object or null.
namespace ObjectRegistry {

using Builder = std::function<BObject *(BPage *page, const BProperties &map)>;

// Registers a builder for one type code, or for a whole category (the group of ToolSelection).
void registerKind(int typeOrCategory, const Builder &builder);
// The builder of the type itself, else of its category; empty when the kind is not built.
Builder builderFor(int type);

// For a static object in a kind's source file: ObjectRegistry::Registration r(T_TEXT, build);
struct Registration
{
    Registration(int typeOrCategory, const Builder &builder) { registerKind(typeOrCategory, builder); }
    Registration(std::initializer_list<int> types, const Builder &builder)
    {
        for (int type : types)
            registerKind(type, builder);
    }
};

// A kind whose new objects the board's tools make without knowing the kind: the creator makes one
// for the rectangle in which the board creates objects, styled by the board's tool selection, not
// yet on a page.
using Creator = std::function<BObject *(const QRectF &rect, ToolSelection *tools)>;
// Which boards make the kind: only the main board, or the split-screen halves as well.
enum class Boards { MainOnly, Every };
void registerCreator(int type, const Creator &creator, Boards boards = Boards::MainOnly);
// Empty when the kind has none, or when the board asking is not one that makes it.
Creator creatorFor(int type, bool mainBoard = true);

struct CreatorRegistration
{
    CreatorRegistration(int type, const Creator &creator, Boards boards = Boards::MainOnly)
    {
        registerCreator(type, creator, boards);
    }
    CreatorRegistration(std::initializer_list<int> types, const Creator &creator,
                        Boards boards = Boards::MainOnly)
    {
        for (int type : types)
            registerCreator(type, creator, boards);
    }
};

} // namespace ObjectRegistry
