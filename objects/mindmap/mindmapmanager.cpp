/*
 * Keeps the registered maps in a list, which holds their order, and in an index by id for lookup.
 * Both hold the same maps, so code that adds or drops one must change the two together.
 */
#include "objects/mindmap/mindmapmanager.h"

#include "objects/mindmap/mindmap.h"

#include <QDebug>

MindMapManager::MindMapManager(QObject *parent) : QObject(parent) {}

MindMapManager::~MindMapManager()
{
    qDeleteAll(m_maps);
}

void MindMapManager::addMindMap(MindMap *map)
{
    if (!map || m_maps.contains(map))
        return;
    if (MindMap *earlier = m_mapsById.value(map->id())) {
        qWarning() << "MindMapManager: a second map for" << map->id() << "replaces the first";
        // Only the list needs this removal: the insert below overwrites the index entry of the
        // same id.
        m_maps.removeOne(earlier);
        earlier->deleteLater();
    }
    m_maps.append(map);
    m_mapsById.insert(map->id(), map);
}

MindMap *MindMapManager::mindMap(const QString &id) const
{
    return m_mapsById.value(id);
}

MindMap *MindMapManager::mindMapContaining(const BObject *node) const
{
    for (MindMap *map : m_maps) {
        if (map->containsNode(node))
            return map;
    }
    return nullptr;
}

// A map may be the one whose signal led here: it is deleted later, not now.
void MindMapManager::clear()
{
    for (MindMap *map : qAsConst(m_maps))
        map->deleteLater();
    m_maps.clear();
    m_mapsById.clear();
}
