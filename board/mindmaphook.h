#pragma once

#include "document/bproperties.h"

#include <QColor>
#include <QString>

#include <functional>

class MindMap;
class MindMapManager;
class Selection;
class ViewController;

// Mind maps are kinds of the objects folder, above the board. A node object implements this face,
// so the selection frame and the board controller reach it without including it; the controller
// emits the node's signals on its behalf through it.
class MindMapNodeFace
{
public:
    virtual ~MindMapNodeFace() = default;

    virtual QString mindMapId() const = 0;
    // The frame's style commands: fill colour, fill alpha (0 to 255), border colour and width.
    virtual void setFillColor(const QColor &color) = 0;
    virtual void setFillOpacity(double alpha) = 0;
    virtual void setStrokeColor(const QColor &color) = 0;
    virtual void setStrokeWidth(int width) = 0;

    // The frame moved the node.
    virtual void notifyMoved() = 0;
    // The board is about to remove the node.
    virtual void notifyRemoved() = 0;
    // An unmoved tap on the node while it is the only object in the frame.
    virtual void notifyTapped() = 0;
    // The select-mind-map command found the node in the frame.
    virtual void notifySelectAll(Selection *frame) = 0;
};

// The mind maps of the main board: their registry and the operations that keep it in step with the
// pages. The mind-map code registers how it is made; without it, nodes are plain objects.
namespace MindMapHook {

class Maps
{
public:
    virtual ~Maps() = default;

    // Made on first use, a child of the controller.
    virtual MindMapManager *manager() = 0;
    // The map of nodes already on a page (the current one for an empty page id), registered.
    virtual MindMap *createMindMap(const QString &id, const QString &pageId) = 0;
    // A map the mind-map code has just built: on the page, registered, one undo step.
    virtual void recordMindMapChange(MindMap *map) = 0;
    virtual bool hasMindMap(const QString &id) = 0;
    // The "T_MINDMAP" maps an undo step or a classroom update applies.
    virtual void restoreMindMaps(const BPropertiesList &maps) = 0;
    // A node the page is about to delete.
    virtual void detachNode(BObject *node) = 0;
    // A document was loaded or replaced: the old maps are forgotten.
    virtual void clear() = 0;
    // The maps of the changed nodes: their state before (old) and after (new) the change.
    virtual void appendMapStates(const BObjectList &nodes, BPropertiesList &oldList,
                                 BPropertiesList &newList) = 0;
    // The same for nodes a file has just brought: their maps are made now, so before the change
    // there were none.
    virtual void appendCreatedMapStates(const BObjectList &nodes, BPropertiesList &oldList,
                                        BPropertiesList &newList) = 0;
    // The settings panel for the nodes.
    virtual void editNodes(const BObjectList &nodes) = 0;
};

using Factory = std::function<Maps *(ViewController *controller)>;

void setFactory(const Factory &factory);
// Null when no mind-map code is registered.
Maps *create(ViewController *controller);

struct Registration
{
    explicit Registration(const Factory &factory) { setFactory(factory); }
};

} // namespace MindMapHook
