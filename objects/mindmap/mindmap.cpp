/*
 * Keeps the nodes of one mind map and the lines between them in step. Nodes arrive through
 * setTree, setNodes or setProperties, and adopt() connects their signals, through which moving,
 * removing, tapping and selecting reach the slots here. Lines are found by a key built from parent
 * and child id, while each node's record names its parent and children. The tables hold guarded
 * pointers, so an entry can outlive its object and read as null; lookups have to allow for that.
 */
#include "objects/mindmap/mindmap.h"

#include "board/viewcontroller.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "objects/mindmap/bmindmap.h"
#include "objects/mindmap/mindmapkeys.h"

#include <QDebug>
#include <QSet>

namespace {

// setProperties splits the key at the colon and onNodeRemoved searches for the part before it, so
// ids must not contain a colon themselves.
QString lineKey(const QString &parentId, const QString &childId)
{
    return parentId + QLatin1Char(':') + childId;
}

// A map's own map names its nodes; beyond this many, a received one is damaged or hostile.
constexpr int MostNamedNodes = 5000;

// Never on a page: the map made it and nobody took it.
bool isUnplaced(const BObject *object)
{
    // Both conditions must hold: an object that has a page id or sits in a scene is left alone by
    // the destructor.
    return object->pageId().isEmpty() && (!object->graphicsItem() || !object->graphicsItem()->scene());
}

} // namespace

MindMap::MindMap(QObject *parent) : QObject(parent) {}

MindMap::~MindMap()
{
    // What the map made for a page it never reached is the map's to delete; the rest is the pages'.
    for (const QPointer<BPath> &line : qAsConst(m_lines)) {
        if (line && isUnplaced(line))
            delete line.data();
    }
    for (const QPointer<BMindMap> &node : qAsConst(m_nodeList)) {
        if (node && isUnplaced(node))
            delete node.data();
    }
}

QList<BMindMap *> MindMap::nodes() const
{
    QList<BMindMap *> list;
    for (const QPointer<BMindMap> &node : m_nodeList) {
        if (node)
            list.append(node);
    }
    return list;
}

QMap<QString, BPath *> MindMap::arrows() const
{
    QMap<QString, BPath *> lines;
    for (auto it = m_lines.constBegin(); it != m_lines.constEnd(); ++it)
        lines.insert(it.key(), it.value().data());
    return lines;
}

void MindMap::setTree(const MindMapTree &tree)
{
    m_tree = tree;
    rebuild();
}

void MindMap::setNodes(const QList<BMindMap *> &nodes)
{
    // The map starts over from the given nodes; clearing drops the references without deleting the
    // objects.
    m_nodes.clear();
    m_placed.clear();
    m_nodeList.clear();
    m_lines.clear();
    m_tree.records.clear();
    m_tree.root.clear();
    for (BMindMap *node : nodes) {
        if (!node)
            continue;
        m_nodes.insert(node->objectId(), node);
        m_nodeList.append(node);
        if (const MindMapNodeRecord record = node->nodeRecord()) {
            m_tree.records.insert(node->objectId(), record);
            // A node without a parent is taken as the root. If several qualify, the last in the
            // list decides both the root and the z: a node at z 4 gives 5.
            if (record->parentId.isEmpty()) {
                m_tree.root = record;
                m_zValue = int(node->zValue() + 1);
            }
        }
        adopt(node);
    }
    // Comes after the loop, when all nodes are in the tables, because a child may be listed before
    // its parent.
    createArrows();
}

bool MindMap::containsNode(const BObject *node) const
{
    // Tests for the key, not the pointer, so a node passed to forgetNode still counts as
    // contained.
    return node && m_nodes.contains(node->objectId());
}

void MindMap::forgetNode(const BObject *node)
{
    // Keeping the key lets properties() go on naming the node and lets setProperties look for it
    // on the page again, whereas onNodeRemoved drops the entry altogether.
    if (node)
        m_nodes.insert(node->objectId(), nullptr);
}

BProperties MindMap::propertyHash() const
{
    BProperties map;
    map.insert(Keys::ObjectId, m_id);
    map.insert(Keys::ObjectType, ToolSelection::toolName(ToolSelection::T_MINDMAP));
    map.insert(Keys::PageId, m_pageId);
    return map;
}

BPropertiesList MindMap::properties() const
{
    BProperties map = propertyHash();
    // The keys include nodes that are gone at the moment, so their ids stay in the written list.
    map.insert(MindMapKeys::Children, QStringList(m_nodes.keys()).join(Keys::Separator));
    return {map};
}

void MindMap::setProperties(const BProperties &map)
{
    const QString pageId = map.value(Keys::PageId);
    if (!pageId.isEmpty())
        m_pageId = pageId;
    // Nodes an undo step or an update has just put back on the page are this map's again.
    QStringList ids = m_nodes.keys();
    const QString named = map.value(MindMapKeys::Children);
    if (!named.isEmpty()) {
        QStringList listed = named.split(Keys::Separator, Qt::SkipEmptyParts);
        if (listed.size() > MostNamedNodes) {
            qWarning() << "MindMap:" << m_id << "names" << listed.size() << "nodes; the first"
                       << MostNamedNodes << "are looked for";
            listed = listed.mid(0, MostNamedNodes);
        }
        ids += listed;
    }
    for (const QString &id : qAsConst(ids)) {
        // Skips nodes that are still there, and ids occurring both in the table and in the
        // received list once the first one is found. A deleted node reads as null and is looked up
        // again.
        if (m_nodes.value(id))
            continue;
        BMindMap *node = findOnPage(id);
        // The node must name this map as its own; the id alone does not make it a member.
        if (node && node->mindMapId() == m_id) {
            m_nodes.insert(id, node);
            listNode(node);
            adopt(node);
        }
    }
    // A step that deleted nodes deleted them without their lines: those go now, and come back
    // with their nodes.
    ViewController *controller = ViewController::instance();
    // Loops over a copy of the keys because take() below changes m_lines.
    const QStringList keys = m_lines.keys();
    for (const QString &key : keys) {
        const QStringList parts = key.split(QLatin1Char(':'));
        // Both ends must be present for a line to stay; otherwise its entry is dropped, along with
        // the line if that still exists.
        if (nodeFor(parts.first()) && nodeFor(parts.last())) {
            updateArrowGeometry(key);
            continue;
        }
        if (BPath *line = m_lines.take(key))
            controller->removeSceneObject(line);
    }
    // Runs last, when the returned nodes are adopted and stale entries are gone, so lines are
    // added against up-to-date tables.
    addMissingLines();
}

// A node can be adopted more than once, and the unique connections keep each slot from running
// twice per signal; a doubled toggleNode would undo itself.
void MindMap::adopt(BMindMap *node)
{
    connect(node, &BMindMap::itemMoved, this, &MindMap::onNodeMoved, Qt::UniqueConnection);
    connect(node, &BMindMap::itemRemoved, this, &MindMap::onNodeRemoved, Qt::UniqueConnection);
    connect(node, &BMindMap::doubleClicked, this, &MindMap::toggleNode, Qt::UniqueConnection);
    connect(node, &BMindMap::selectAllNodes, this, &MindMap::selectAllNodes, Qt::UniqueConnection);
}

// A node of this id that came back takes the place of the one that went.
void MindMap::listNode(BMindMap *node)
{
    // The whole list is searched before a gap is filled. If a dead entry stood ahead of the node's
    // own, a single loop would put the node in twice.
    for (QPointer<BMindMap> &listed : m_nodeList) {
        if (listed == node)
            return;
    }
    for (QPointer<BMindMap> &listed : m_nodeList) {
        if (!listed) {
            listed = node;
            return;
        }
    }
    m_nodeList.append(node);
}

void MindMap::onNodeMoved()
{
    // sender() is set only while a signal is being delivered, so a direct call ends here without
    // effect.
    auto *node = qobject_cast<BMindMap *>(sender());
    if (!node || !node->nodeData())
        return;
    const MindMapNodeData *record = node->nodeData();
    // One line runs to each child and at most one to the parent. For a node P with children A and
    // B, the keys P:A and P:B are updated, then the one from P's own parent.
    for (const QString &child : record->connections)
        updateArrowGeometry(lineKey(node->objectId(), child));
    if (BMindMap *parent = m_nodes.value(record->parentId))
        updateArrowGeometry(lineKey(parent->objectId(), node->objectId()));
}

void MindMap::onNodeRemoved(QString itemId, QString parentId, QStringList childrens)
{
    ViewController *controller = ViewController::instance();
    // The list entry is found through m_nodes, so this must come before the id is removed there.
    if (BMindMap *node = m_nodes.value(itemId))
        m_nodeList.removeOne(node);
    // Gone before the children are handled, so in a damaged map a descendant that names this node
    // as its child no longer finds it, and the chain of removals ends.
    m_nodes.remove(itemId);
    m_placed.remove(itemId);
    if (!parentId.isEmpty()) {
        const QString key = lineKey(parentId, itemId);
        if (BPath *line = m_lines.value(key))
            controller->removeSceneObject(line);
        m_lines.remove(key);
    }
    // Each child's removal takes its own subtree and the line to it.
    for (const QString &id : childrens) {
        if (BMindMap *child = m_nodes.value(id))
            controller->removeSceneObject(child);
    }
    // Lines to children that were not there go too: nothing is left to draw them to.
    const QString prefix = itemId + QLatin1Char(':');
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (!it.key().startsWith(prefix)) {
            ++it;
            continue;
        }
        if (BPath *line = it.value())
            controller->removeSceneObject(line);
        // erase() returns the next entry, so the iterator is advanced by hand only for lines that
        // stay.
        it = m_lines.erase(it);
    }
}

void MindMap::toggleNode()
{
    auto *node = qobject_cast<BMindMap *>(sender());
    if (!node)
        return;
    // The flag flips first and its new value is what the subtree gets: tapping an expanded node
    // hides everything below it.
    node->setExpanded(!node->isExpanded());
    setNodeVisible(node, node->isExpanded());
}

// Walked without recursion: a damaged map may hold a cycle or a very long chain.
void MindMap::setNodeVisible(BMindMap *node, bool visible)
{
    // Applies one visibility to the whole subtree, whatever the expanded flags of the nodes inside
    // it say. The starting node is not changed unless a cycle leads back to it.
    if (!node)
        return;
    QList<BMindMap *> pending{node};
    QSet<BMindMap *> seen{node};
    while (!pending.isEmpty()) {
        BMindMap *parent = pending.takeLast();
        if (!parent->nodeData())
            continue;
        for (const QString &id : parent->nodeData()->connections) {
            BMindMap *child = m_nodes.value(id);
            if (!child)
                continue;
            const QString childId = child->nodeData() ? child->nodeData()->id : child->objectId();
            if (BPath *line = m_lines.value(lineKey(parent->nodeData()->id, childId)))
                line->setVisible(visible);
            child->setVisible(visible);
            // With A naming B and B naming A, A is marked from the start and B is queued once; on
            // the way back A is not queued again, and the loop ends.
            if (!seen.contains(child)) {
                seen.insert(child);
                pending.append(child);
            }
        }
    }
}

void MindMap::selectAllNodes(QPointer<Selection> selection)
{
    // The guarded pointer reads null if the selection was deleted before the slot ran.
    if (!selection)
        return;
    // Emptied first, so that the selection ends up with the nodes of this map and nothing picked
    // earlier.
    selection->removeSelectedItems();
    for (BMindMap *node : nodes())
        selection->addObject(node);
}
