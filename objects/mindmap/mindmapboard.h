#pragma once

#include "board/mindmaphook.h"

#include <QPointer>

class BMindMap;
class MindMapConfig;
class BPage;

// The mind maps of the main board: the registry and the board operations that keep it in step
// with the pages (recording, undo, classroom updates, deletions, loaded documents), and the
// settings panel.
class MindMapBoard : public MindMapHook::Maps
{
public:
    explicit MindMapBoard(ViewController *controller);
    ~MindMapBoard() override;

    MindMapManager *manager() override;
    MindMap *createMindMap(const QString &id, const QString &pageId) override;
    void recordMindMapChange(MindMap *map) override;
    bool hasMindMap(const QString &id) override;
    void restoreMindMaps(const BPropertiesList &maps) override;
    void detachNode(BObject *node) override;
    void clear() override;
    void appendMapStates(const BObjectList &nodes, BPropertiesList &oldList,
                         BPropertiesList &newList) override;
    void appendCreatedMapStates(const BObjectList &nodes, BPropertiesList &oldList,
                                BPropertiesList &newList) override;
    void editNodes(const BObjectList &nodes) override;

    // The panel, once editNodes has made it.
    MindMapConfig *config() const;

private:
    BPage *pageOf(const QString &pageId) const;
    // The registered map of the node's id, made from its page when there is none.
    MindMap *mapOfNode(BMindMap *node);
    QList<MindMap *> mapsOfNodes(const BObjectList &nodes);

    ViewController *m_controller;
    QPointer<MindMapManager> m_manager;
    QPointer<MindMapConfig> m_config;
};
