// MindMap: the layout of a recognised tree around its centre.
#include "objects/mindmap/mindmap.h"

#include "board/viewcontroller.h"
#include "objects/mindmap/bmindmap.h"

#include <QSet>
#include <QTransform>

namespace {
// How far out the first place for a child lies, in parent-to-child distances, and how far each
// next try moves out.
constexpr double FirstReach = 1.2;
constexpr double ReachStep = 0.1;
} // namespace

void MindMap::rebuild()
{
    BObjectList dropped;
    for (const QPointer<BMindMap> &node : qAsConst(m_nodes)) {
        if (node)
            dropped.append(node);
    }
    emit removeObjectsFromScene(dropped);
    m_nodes.clear();
    m_placed.clear();
    m_nodeList.clear();
    m_lines.clear();
    QSet<QString> made;
    createNode(m_tree.root, made);
    createArrows();
    ViewController::instance()->recordMindMapChange(this);
}

// Depth first, each child right after its parent; a record met again (a damaged tree) once only.
void MindMap::createNode(const MindMapNodeRecord &record, QSet<QString> &made)
{
    if (!record || made.contains(record->id))
        return;
    made.insert(record->id);
    auto *node = new BMindMap(record->id);
    node->setNodeData(record);
    adopt(node);
    m_nodeList.append(node);
    const bool isRoot = record == m_tree.root;
    if (isRoot) {
        const QSizeF size = node->size();
        node->setTransform(
            QTransform::fromTranslate(m_centre.x() - size.width() / 2, m_centre.y() - size.height() / 2));
        m_placed.insert(node->objectId(),
                        QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
    } else {
        placeNode(node);
    }
    m_nodes.insert(node->objectId(), node);
    if (isRoot)
        m_zValue = int(node->zValue() + 1);
    node->setZValue(m_zValue);
    for (const QString &id : record->connections)
        createNode(m_tree.records.value(id), made);
}

// On the ray from the parent's centre at the node's angle, moving out until the node's rectangle
// overlaps no placed one.
void MindMap::placeNode(BMindMap *node)
{
    const MindMapNodeData *record = node->nodeData();
    const QRectF parent = m_placed.value(record->parentId, QRectF(0, 0, 0, 0));
    const QPointF from(parent.x() + parent.width() / 2, parent.y() + parent.height() / 2);
    const QSizeF size = node->size();
    const double reach = size.width() / 2 + parent.width() / 2;
    QRectF candidate;
    for (double factor = FirstReach;; factor += ReachStep) {
        QTransform ray;
        ray.rotate(-record->angle);
        ray.translate(factor * reach, 0);
        candidate = QRectF(from.x() + ray.dx(), from.y() + ray.dy(), size.width(), size.height());
        if (!overlapsPlaced(candidate))
            break;
    }
    m_placed.insert(node->objectId(), candidate);
    node->setTransform(QTransform::fromTranslate(candidate.x() + m_centre.x(), candidate.y() + m_centre.y()));
}

// Rectangles that only share an edge leave each other free.
bool MindMap::overlapsPlaced(const QRectF &candidate) const
{
    for (const QRectF &placed : m_placed) {
        const QRectF common = candidate.intersected(placed);
        if (common.width() > 0 && common.height() > 0)
            return true;
    }
    return false;
}
