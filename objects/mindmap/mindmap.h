#pragma once

#include "board/selection.h"
#include "document/bproperties.h"
#include "objects/mindmap/mindmapnodedata.h"

#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

class BMindMap;
class BPath;

namespace MindMapLines {
// Where the line from a parent ends on its child: the middle of the child's side that faces the
// parent, by the line's angle (degrees, counter-clockwise, 0 pointing right).
QPointF lineEnd(double angle, const QPointF &childCentre, const QSizeF &childSize);
} // namespace MindMapLines

// Ties the nodes of one mind map together: draws a line from every parent to each of its children,
// lays out the nodes of a recognised tree, moves lines with their nodes, folds and unfolds
// subtrees, removes a node's subtree with it and selects the whole map. The nodes are page objects
// and carry all that is stored; the lines are made again from them and never stored. Every table
// here only refers to objects the pages own: a deleted one reads as absent.
class MindMap : public QObject
{
    Q_OBJECT
public:
    explicit MindMap(QObject *parent = nullptr);
    ~MindMap() override;

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString pageId() const { return m_pageId; }
    void setPageId(const QString &id) { m_pageId = id; }
    // The z of the nodes; the lines lie one below. The board sets it once a recognised map is on
    // its page.
    int zValue() const { return m_zValue; }
    void setZValue(int z) { m_zValue = z; }
    QPointF centre() const { return m_centre; }
    void setCentre(const QPointF &centre) { m_centre = centre; }

    // The nodes in order of creation or of setNodes, those still there.
    QList<BMindMap *> nodes() const;
    // The lines by "parent id:child id"; a dropped line reads null.
    QMap<QString, BPath *> arrows() const;
    // The rectangles the layout gave its nodes, relative to the centre.
    QMap<QString, QRectF> placedRects() const { return m_placed; }

    // Creates, lays out and connects a node per record of the tree, then hands the map to the
    // board, which puts it on the current page as one undo step.
    void setTree(const MindMapTree &tree);
    // Adopts nodes already on a page, as they stand, and makes their lines.
    void setNodes(const QList<BMindMap *> &nodes);
    bool containsNode(const BObject *node) const;
    // The node's entry stays, pointing at nothing.
    void forgetNode(const BObject *node);

    // The map's own map with its nodes' ids (the new state of a recorded change), and without
    // them (the old state).
    BPropertiesList properties() const;
    BProperties propertyHash() const;
    // An undo step or a classroom update: takes the page id, adopts the nodes that came back and
    // brings every line up to date.
    void setProperties(const BProperties &map);
    // Takes every line off its page; the keys stay, so the lines come back with setProperties.
    void syncArrows();
    void updateArrowGeometry(const QString &key);

signals:
    void addObjectsToScene(BObjectList objects);
    void removeObjectsFromScene(BObjectList objects);

public slots:
    void onNodeMoved();
    void onNodeRemoved(QString itemId, QString parentId, QStringList childrens);
    void toggleNode();
    void setNodeVisible(BMindMap *node, bool visible);
    void selectAllNodes(QPointer<Selection> selection);

private:
    // Layout of a recognised tree (mindmap_layout.cpp).
    void rebuild();
    void createNode(const MindMapNodeRecord &record, QSet<QString> &made);
    void placeNode(BMindMap *node);
    bool overlapsPlaced(const QRectF &candidate) const;
    // Lines (mindmap_lines.cpp).
    void createArrows();
    void addMissingLines();
    BPath *createLine() const;
    BMindMap *nodeFor(const QString &id);
    BMindMap *findOnPage(const QString &id) const;

    void adopt(BMindMap *node);
    void listNode(BMindMap *node);

    QString m_pageId;
    QString m_id;
    MindMapTree m_tree;
    QMap<QString, QPointer<BMindMap>> m_nodes;
    QMap<QString, QRectF> m_placed;
    QList<QPointer<BMindMap>> m_nodeList;
    QMap<QString, QPointer<BPath>> m_lines;
    QPointF m_centre;
    int m_zValue = 0;
};
