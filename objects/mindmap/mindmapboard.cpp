/*
 * Ties the board controller to the mind maps: a factory registered with the hook builds the object
 * through which maps are found, made, recorded and restored by id. Work on a node goes from its
 * map id to the manager, and an id the manager does not know gets a map built from the nodes on
 * its page. Changes leave as paired lists of old and new properties, where a map flagged
 * DeleteObject stands for one that is not there; restoreMindMaps reads the same flag when such a
 * list comes back. The manager and the settings panel are made on first use.
 */
#include "objects/mindmap/mindmapboard.h"

#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "objects/mindmap/bmindmap.h"
#include "objects/mindmap/mindmap.h"
#include "objects/mindmap/mindmapconfig.h"
#include "objects/mindmap/mindmapmanager.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Built during static initialisation, so the factory is handed over without a call from other
// code. The cast makes the lambda return the interface pointer instead of MindMapBoard *.
const MindMapHook::Registration mindmapboardRegistration([](ViewController *controller) {
    return static_cast<MindMapHook::Maps *>(new MindMapBoard(controller));
});

// Property lists mix nodes and maps (recordMindMapChange fills them that way); the type entry
// picks out the maps.
bool isMindMapMap(const BProperties &map)
{
    return map.value(Keys::ObjectType) == ToolSelection::toolName(ToolSelection::T_MINDMAP);
}

} // namespace

MindMapBoard::MindMapBoard(ViewController *controller) : m_controller(controller) {}

MindMapBoard::~MindMapBoard() = default;

MindMapConfig *MindMapBoard::config() const
{
    return m_config.data();
}

// The QPointer turns null if the manager is destroyed elsewhere, and the next call then makes a
// new, empty one.
MindMapManager *MindMapBoard::manager()
{
    if (!m_manager)
        m_manager = new MindMapManager(m_controller);
    return m_manager;
}

BPage *MindMapBoard::pageOf(const QString &pageId) const
{
    BDocument *document = m_controller->currentDocument();
    return document ? document->pageById(pageId) : nullptr;
}

// Builds a map from what the page already holds: the nodes that carry its id. An empty pageId
// means the page shown now. When no page is found the map is still registered, but without nodes.
// Nothing here checks whether the id is taken, so the callers in this class ask the manager first.
MindMap *MindMapBoard::createMindMap(const QString &id, const QString &pageId)
{
    auto *map = new MindMap;
    map->setId(id);
    BPage *current = m_controller->page();
    map->setPageId(pageId.isEmpty() && current ? current->pageId() : pageId);
    BPage *page = pageOf(map->pageId());
    QList<BMindMap *> nodes;
    if (page) {
        for (BObject *object : page->objects()) {
            auto *node = dynamic_cast<BMindMap *>(object);
            if (node && node->mindMapId() == id)
                nodes.append(node);
        }
    }
    map->setNodes(nodes);
    const QMap<QString, BPath *> lines = map->arrows();
    if (page) {
        for (BPath *line : lines) {
            if (!line)
                continue;
            line->setPageId(page->pageId());
            page->addObject(line);
        }
    }
    for (BMindMap *node : map->nodes())
        BPage::setObjectZValue(node, map->zValue());
    // A line starts at the centre of its parent node, so it must lie below the nodes or it would
    // be drawn across the parent. With the map at 7 the nodes are at 7 and the lines at 6.
    for (BPath *line : lines) {
        if (line)
            BPage::setObjectZValue(line, map->zValue() - 1);
    }
    manager()->addMindMap(map);
    return map;
}

// Last step of MindMap::rebuild: puts the new lines and nodes on the page shown now, settles their
// heights and records the whole build as one change. Without a map or a page it returns before
// anything is registered or recorded.
void MindMapBoard::recordMindMapChange(MindMap *map)
{
    BPage *page = m_controller->page();
    if (!map || !page) {
        qDebug() << "MindMapBoard: no page to put the mind map on";
        return;
    }
    map->setPageId(page->pageId());
    manager()->addMindMap(map);
    const QMap<QString, BPath *> lines = map->arrows();
    for (BPath *line : lines) {
        if (line)
            m_controller->addObjectToPage(line, true);
    }
    const QList<BMindMap *> nodes = map->nodes();
    for (BMindMap *node : nodes)
        m_controller->addObjectToPage(node, true);
    // The map takes the height its nodes reached on the page, so that its lines, made again later
    // one below it, stay over what lies under the map.
    const int z = int(page->maxZValue());
    // The cast drops a fraction: a highest value of 12.6 gives 12 for the map and its nodes and 11
    // for the lines.
    map->setZValue(z);
    for (BMindMap *node : nodes)
        BPage::setObjectZValue(node, z);
    for (BPath *line : lines) {
        if (line)
            BPage::setObjectZValue(line, z - 1);
    }
    BPropertiesList oldList;
    BPropertiesList newList;
    for (BMindMap *node : nodes) {
        // createMindMap finds the nodes of a map by this id, so it is set before the node's state
        // is taken for the record.
        node->setMindMapId(map->id());
        oldList.append(node->takeChangedProperties());
        newList.append(node->properties(0));
    }
    // The old side says that the map did not exist: given back to restoreMindMaps, the flag leads
    // to syncArrows, which takes the lines off the scene.
    BProperties absent = map->propertyHash();
    absent.insert(Keys::DeleteObject, Keys::One);
    oldList.append(absent);
    newList += map->properties();
    m_controller->recordPropertyLists(ViewController::tr("Object state has changed"), oldList, newList);
}

// Asks the registry only: nodes on a page whose map has not been made yet give false.
bool MindMapBoard::hasMindMap(const QString &id)
{
    return manager()->mindMap(id) != nullptr;
}

void MindMapBoard::restoreMindMaps(const BPropertiesList &maps)
{
    for (const BProperties &hash : maps) {
        if (!isMindMapMap(hash))
            continue;
        const QString id = hash.value(Keys::ObjectId);
        MindMap *map = manager()->mindMap(id);
        if (!map)
            map = createMindMap(id, hash.value(Keys::PageId));
        // A hash without the flag counts as present. A deleted map loses its lines but stays
        // registered, so a later hash without the flag reaches the same object.
        if (hash.value(Keys::DeleteObject, Keys::Zero) == Keys::One)
            map->syncArrows();
        else
            map->setProperties(hash);
    }
}

// The map is looked up by id before one is made: a node already dropped from its map's tables
// (its removal ran first) still belongs to that map, and one id has one map.
void MindMapBoard::detachNode(BObject *object)
{
    auto *node = dynamic_cast<BMindMap *>(object);
    if (!node)
        return;
    MindMap *map = manager()->mindMapContaining(node);
    if (!map)
        map = manager()->mindMap(node->mindMapId());
    if (!map)
        map = createMindMap(node->mindMapId(), node->pageId());
    map->forgetNode(node);
}

void MindMapBoard::clear()
{
    manager()->clear();
}

MindMap *MindMapBoard::mapOfNode(BMindMap *node)
{
    MindMap *map = manager()->mindMap(node->mindMapId());
    return map ? map : createMindMap(node->mindMapId(), node->pageId());
}

// Each map is given once, in the order of its first node: nodes of maps A, B, A give A, B.
QList<MindMap *> MindMapBoard::mapsOfNodes(const BObjectList &nodes)
{
    QList<MindMap *> maps;
    for (BObject *object : nodes) {
        auto *node = dynamic_cast<BMindMap *>(object);
        if (!node)
            continue;
        MindMap *map = mapOfNode(node);
        if (!maps.contains(map))
            maps.append(map);
    }
    return maps;
}

void MindMapBoard::appendMapStates(const BObjectList &nodes, BPropertiesList &oldList,
                                   BPropertiesList &newList)
{
    for (MindMap *map : mapsOfNodes(nodes)) {
        oldList.append(map->propertyHash());
        newList += map->properties();
    }
}

// Like appendMapStates, but the old side is flagged as deleted, so that stepping back removes the
// lines of the map and stepping forward sets its properties.
void MindMapBoard::appendCreatedMapStates(const BObjectList &nodes, BPropertiesList &oldList,
                                          BPropertiesList &newList)
{
    for (MindMap *map : mapsOfNodes(nodes)) {
        BProperties absent = map->propertyHash();
        absent.insert(Keys::DeleteObject, Keys::One);
        oldList.append(absent);
        newList += map->properties();
    }
}

void MindMapBoard::editNodes(const BObjectList &nodes)
{
    auto *parent = qobject_cast<QWidget *>(m_controller->parent());
    if (!m_config) {
        m_config = new MindMapConfig(parent);
        // Connected only when the panel is made. Connecting at each call would report one edit
        // several times.
        QObject::connect(m_config, &MindMapConfig::objectPropertyChanged, m_controller,
                         qOverload<BObject *>(&ViewController::requestObjectPropertiesChanged));
    }
    QList<BMindMap *> list;
    for (BObject *object : nodes) {
        if (auto *node = dynamic_cast<BMindMap *>(object))
            list.append(node);
    }
    m_config->setNodes(list);
    QRect area;
    if (parent) {
        // A child widget is moved in its parent's coordinates, so the parent's rect, which starts
        // at 0, 0, is the right area. Without a parent the panel is a window and needs screen
        // coordinates, taken from the screen that shows the view if there is one.
        area = parent->rect();
    } else {
        QScreen *screen = QGuiApplication::primaryScreen();
        if (GraphicsView *view = m_controller->view())
            screen = view->screen();
        area = screen ? screen->availableGeometry() : QRect();
    }
    // Centres the panel: in a parent of 1920 by 1080, a panel of 664 by 368 goes to 628, 356.
    m_config->move(area.x() + int(area.width() / 2.0 - m_config->width() / 2.0),
                   area.y() + int(area.height() / 2.0 - m_config->height() / 2.0));
    m_config->show();
    m_config->raise();
}
