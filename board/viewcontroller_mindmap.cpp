// ViewController: the mind maps of the main board, reached through what the mind-map code
// registers.
#include "board/viewcontroller.h"

#include "board/mindmaphook.h"
#include "board/selection.h"
#include "document/bobject.h"

#include <QDebug>

// Created on first use. If the hook yields null, nothing is remembered and the next call tries
// again, so callers must test the result each time.
MindMapHook::Maps *ViewController::mindMaps()
{
    if (!m_mindMaps)
        m_mindMaps = MindMapHook::create(this);
    return m_mindMaps;
}

MindMapManager *ViewController::mindMapManager()
{
    MindMapHook::Maps *maps = mindMaps();
    return maps ? maps->manager() : nullptr;
}

MindMap *ViewController::createMindMap(QString id, QString pageId)
{
    MindMapHook::Maps *maps = mindMaps();
    return maps ? maps->createMindMap(id, pageId) : nullptr;
}

void ViewController::recordMindMapChange(MindMap *map)
{
    if (MindMapHook::Maps *maps = mindMaps())
        maps->recordMindMapChange(map);
}

void ViewController::restoreMindMaps(const BPropertiesList &maps)
{
    if (MindMapHook::Maps *registry = mindMaps())
        registry->restoreMindMaps(maps);
}

void ViewController::detachMindMapNode(BObject *node)
{
    if (MindMapHook::Maps *maps = mindMaps())
        maps->detachNode(node);
}

// Adds the states of the maps behind any mind-map nodes among the objects, through the two lists
// passed in.
void ViewController::addRecordedStates(const BObjectList &objects, BPropertiesList &oldList,
                                       BPropertiesList &newList)
{
    BObjectList nodes;
    for (BObject *object : objects) {
        if (dynamic_cast<MindMapNodeFace *>(object))
            nodes.append(object);
    }
    // Leaving here also avoids creating the maps object for a change that touches no node.
    if (nodes.isEmpty())
        return;
    if (MindMapHook::Maps *maps = mindMaps())
        maps->appendMapStates(nodes, oldList, newList);
}

void ViewController::editMindMap()
{
    MindMapHook::Maps *maps = mindMaps();
    if (!maps) {
        qDebug() << "ViewController: no mind maps on this board";
        return;
    }
    BObjectList nodes;
    for (BObject *object : selection()->selectedObjects()) {
        if (dynamic_cast<MindMapNodeFace *>(object))
            nodes.append(object);
    }
    // Other selected objects have been filtered out; the list may be empty when no node is
    // selected.
    maps->editNodes(nodes);
}

void ViewController::selectMindMap()
{
    setCurrentItem(nullptr);
    Selection *frame = selection();
    for (BObject *object : frame->selectedObjects()) {
        // The first node found answers for the selection and the loop ends there, so with nodes of
        // two maps selected, the one listed first decides. Returning at once also means the loop
        // does not go on after the frame has been handed over.
        if (auto *node = dynamic_cast<MindMapNodeFace *>(object)) {
            node->notifySelectAll(frame);
            return;
        }
    }
}
