/*
 * Collects the strokes of a hand-drawn mind map and builds one MindMap from each root. A closed
 * shape on free ground becomes a node, a stroke between two nodes links them, and a stroke over a
 * single node is kept for its title. Titles are read only in buildChart, which then walks down
 * from each node without a parent. Strokes are held by guarded pointers and may vanish, while the
 * raw pointers in the node infos serve as keys into m_nodeByStroke.
 */
#include "recognition/charts/annoscriptmindmap.h"

#include "app/services/codecs.h"
#include "app/settings/settings.h"
#include "document/bpath.h"
#include "document/bpathcurves.h"
#include "document/toolselection.h"
#include "objects/mindmap/mindmap.h"
#include "objects/mindmap/mindmapnodedata.h"

#include <QDebug>
#include <QLineF>

#include <cmath>

namespace {

using Shape = GeneralShapesRecognizer;

bool isNodeShape(int shapeClass)
{
    return shapeClass == Shape::Ellipse || shapeClass == Shape::Hexagon || shapeClass == Shape::PentagonUp ||
           shapeClass == Shape::PentagonDown;
}

// A stroke that is null or has no graphics item gives an empty rectangle, which contains no point
// and intersects no box, so it is not hit.
QRectF boundsOf(const BObject *stroke)
{
    return stroke && stroke->graphicsItem() ? stroke->graphicsItem()->boundingRect() : QRectF();
}

} // namespace

AnnoscriptMindMap::AnnoscriptMindMap(QObject *parent) : AnnoscriptRecognizer(parent) {}

// Leaves out strokes deleted since they were drawn and keeps the order of drawing, which decides
// between overlapping nodes.
QList<BPath *> AnnoscriptMindMap::nodeStrokes() const
{
    QList<BPath *> strokes;
    for (const QPointer<BPath> &stroke : m_nodeStrokes) {
        if (stroke)
            strokes.append(stroke.data());
    }
    return strokes;
}

QPointF AnnoscriptMindMap::centreOf(const BObject *stroke)
{
    return boundsOf(stroke).center();
}

// Where nodes overlap, the one drawn first wins.
BObject *AnnoscriptMindMap::nodeAt(const QPointF &point) const
{
    for (BPath *stroke : nodeStrokes()) {
        if (boundsOf(stroke).contains(point))
            return stroke;
    }
    return nullptr;
}

bool AnnoscriptMindMap::processStroke(BObject *stroke, const QPainterPath &path)
{
    auto *drawn = dynamic_cast<BPath *>(stroke);
    if (!drawn)
        return false;
    const QRectF box = path.controlPointRect().normalized();
    if (!isNodeShape(m_shapeRecognizer.recognize(flattenPath(path))))
        return connectNodes(stroke, path);
    // A circle over a node is a letter of its title (an o).
    for (BPath *node : nodeStrokes()) {
        if (box.intersects(boundsOf(node)))
            return addDescription(stroke, path);
    }
    auto info = std::make_shared<MindMapNodeInfo>();
    info->id = generateUniqueId(6);
    info->rect = box;
    // Both maps share one info and the stroke list grows with them, so addDescription and
    // connectNodes can look up a node's stroke without a null check.
    m_nodeById.insert(info->id, info);
    m_nodeByStroke.insert(stroke, info);
    m_nodeStrokes.append(drawn);
    return true;
}

bool AnnoscriptMindMap::addDescription(BObject *stroke, const QPainterPath &path)
{
    auto *drawn = dynamic_cast<BPath *>(stroke);
    const QRectF box = path.controlPointRect().normalized();
    BPath *owner = nullptr;
    for (BPath *node : nodeStrokes()) {
        // No break here: of several nodes met, the one drawn last gets the stroke, unlike in
        // nodeAt.
        if (box.intersects(boundsOf(node)))
            owner = node;
    }
    if (!drawn || !owner) {
        showMessage(tr("Cannot find object for description"));
        return false;
    }
    m_nodeByStroke.value(owner)->descriptionStrokes.append(drawn);
    return true;
}

// Only the first and last points count: the node under the start becomes the parent, the one under
// the end the child. A false result leaves the node infos unchanged.
bool AnnoscriptMindMap::connectNodes(BObject *stroke, const QPainterPath &path)
{
    if (nodeStrokes().isEmpty()) {
        showMessage(tr("Draw base first"));
        return false;
    }
    if (path.elementCount() == 0) {
        showMessage(tr("Cannot find object to connect"));
        return false;
    }
    BObject *from = nodeAt(path.elementAt(0));
    BObject *to = nodeAt(path.elementAt(path.elementCount() - 1));
    if (!from || !to) {
        showMessage(tr("Cannot find object to connect"));
        return false;
    }
    if (from == to)
        return addDescription(stroke, path);
    const std::shared_ptr<MindMapNodeInfo> parent = m_nodeByStroke.value(from);
    const std::shared_ptr<MindMapNodeInfo> child = m_nodeByStroke.value(to);
    // Checked both ways, so a stroke from a child back to its parent is refused as well.
    if (parent->children.contains(to) || child->children.contains(from)) {
        showMessage(tr("Connection already exists"));
        return false;
    }
    if (child->parent) {
        showMessage(tr("Node can have only one parent"));
        return false;
    }
    parent->children.append(to);
    child->parent = from;
    // Counter-clockwise from the right: a child straight above its parent gets 90, one straight
    // below 270.
    child->angle = QLineF(centreOf(from), centreOf(to)).angle();
    auto *drawn = dynamic_cast<BPath *>(stroke);
    m_connectionStrokes.append(drawn);
    if (drawn)
        turnIntoArrow(drawn);
    return true;
}

// Two lines back from the end, each 30 degrees off the stroke's last stretch.
void AnnoscriptMindMap::turnIntoArrow(BPath *stroke)
{
    QPainterPath path = stroke->path();
    const QPointF end = path.pointAtPercent(1);
    const QPointF before = path.pointAtPercent(0.9);
    const double length = distance(before, end);
    // Without a direction there is no head to draw, and the division below would be by zero.
    if (length == 0)
        return;
    // acos covers only half a turn, 0 to pi. Screen y grows downwards, so an end at or below the
    // earlier point takes the angle from the other half.
    double theta = std::acos((end.x() - before.x()) / length);
    if (end.y() - before.y() >= 0)
        theta = 2 * M_PI - theta;
    const double reach = ToolSelection::instance()->currentParams().width + 15;
    // For a stroke going right and a reach of 20, the two lines end about 17.3 left of the tip,
    // one 10 above it and one 10 below.
    for (const double turn : {M_PI / 3, 2 * M_PI / 3}) {
        path.moveTo(end);
        path.lineTo(end.x() - reach * std::sin(theta + turn), end.y() - reach * std::cos(theta + turn));
    }
    stroke->setPath(path, true);
}

// Walks down from the root with a work list: if the root has children A and B, and A has a child
// C, the order is root, A, C, B. Links between strokes become ids in the records.
MindMapTree AnnoscriptMindMap::treeOf(const std::shared_ptr<MindMapNodeInfo> &root) const
{
    MindMapTree tree;
    QList<std::shared_ptr<MindMapNodeInfo>> toVisit{root};
    while (!toVisit.isEmpty()) {
        const std::shared_ptr<MindMapNodeInfo> node = toVisit.takeFirst();
        // connectNodes allows one parent per node, so a repeat is not expected; the check keeps
        // the walk finite regardless.
        if (!node || tree.records.contains(node->id))
            continue;
        MindMapNodeRecord record(new MindMapNodeData);
        record->id = node->id;
        record->title = node->text;
        record->angle = node->angle;
        if (const std::shared_ptr<MindMapNodeInfo> parent = m_nodeByStroke.value(node->parent))
            record->parentId = parent->id;
        QList<std::shared_ptr<MindMapNodeInfo>> children;
        for (BObject *child : node->children) {
            const std::shared_ptr<MindMapNodeInfo> info = m_nodeByStroke.value(child);
            if (!info)
                continue;
            record->connections.append(info->id);
            children.append(info);
        }
        record->penColor = Qt::black;
        record->penSize = 2;
        record->fillColor = QColor(153, 204, 51, 255);
        record->fontColor = Qt::black;
        record->font = Settings::instance()->defaultFont();
        if (!tree.root)
            tree.root = record;
        tree.records.insert(record->id, record);
        // Depth first: a node's children come right after it, in the order they were connected.
        toVisit = children + toVisit;
    }
    return tree;
}

// Reads all titles before making any map, so a failed reading returns with nothing built and the
// drawing kept.
void AnnoscriptMindMap::buildChart()
{
    if (refusesWhileReading("building the mind map"))
        return;
    // Holding the infos here keeps them alive even if the drawing is cleared during a reading.
    QList<std::shared_ptr<MindMapNodeInfo>> nodes;
    for (BPath *stroke : nodeStrokes())
        nodes.append(m_nodeByStroke.value(stroke));
    setTextEntryMode(true);
    for (const std::shared_ptr<MindMapNodeInfo> &node : qAsConst(nodes)) {
        m_textStrokes = node->descriptionStrokes;
        if (!readHandwriting()) {
            setTextEntryMode(false);
            return;
        }
        node->text = m_recognizedText;
    }
    setTextEntryMode(false);
    QList<std::shared_ptr<MindMapNodeInfo>> roots;
    for (const std::shared_ptr<MindMapNodeInfo> &node : qAsConst(nodes)) {
        if (!node->parent)
            roots.append(node);
    }
    // Links can close a ring: 1 to 2, 2 to 3, then 3 to 1, since 1 had no parent yet. Each of the
    // three then has a parent, and no tree has a place to start.
    if (!nodes.isEmpty() && roots.isEmpty()) {
        showMessage(tr("Cannot create MindMap without root object"));
        return;
    }
    for (const std::shared_ptr<MindMapNodeInfo> &root : qAsConst(roots)) {
        auto *map = new MindMap();
        map->setId(generateUniqueId(6));
        map->setCentre(root->rect.center());
        map->setTree(treeOf(root));
    }
    clear();
}

void AnnoscriptMindMap::clear()
{
    dropDrawing();
    // Gathered before the maps are emptied, because the title strokes are reached only through the
    // infos.
    BObjectList strokes = ChartStrokes::alive(m_nodeStrokes) + ChartStrokes::alive(m_connectionStrokes);
    for (const std::shared_ptr<MindMapNodeInfo> &info : qAsConst(m_nodeById))
        strokes += ChartStrokes::alive(info->descriptionStrokes);
    // Emptied before the signal, so a slot that calls back finds no drawing left.
    m_nodeByStroke.clear();
    m_nodeStrokes.clear();
    m_connectionStrokes.clear();
    m_nodeById.clear();
    emit processAuxilaryObjects({}, strokes);
}
