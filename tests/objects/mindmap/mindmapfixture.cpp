/*
 * Builds small mind maps from plain node lists and turns the mind maps on a page back into text
 * that can be compared. A node list becomes a tree of styled records, which is handed to a new map
 * after its id and centre. The text is gathered from two sides: the page's objects give the nodes
 * and a count of connection lines, and the manager's maps give the lines they hold. Where the two
 * sides disagree, an extra entry or a suffix says so.
 */
#include "mindmapfixture.h"

#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "objects/mindmap/bmindmap.h"
#include "objects/mindmap/mindmap.h"
#include "objects/mindmap/mindmapmanager.h"

#include <QGraphicsItem>
#include <QSet>

namespace MindMapFixture {

MindMapTree treeOf(const QList<Node> &nodes)
{
    MindMapTree tree;
    for (const Node &node : nodes) {
        auto record = MindMapNodeRecord::create();
        record->id = node.id;
        record->title = node.title;
        record->angle = node.angle;
        record->parentId = node.parent;
        record->penColor = Qt::black;
        record->penSize = 2;
        record->fillColor = QColor(153, 204, 51);
        record->fontColor = Qt::black;
        record->font = QFont(QStringLiteral("DejaVu Sans"), 12);
        if (!tree.root)
            tree.root = record;
        // A parent learns of its child only if its own record is already in the tree, so parents
        // must come before children in the list. With b listed before its parent a, b keeps its
        // parentId but a's connections stay empty. The records are shared pointers, so the append
        // reaches the stored record.
        if (MindMapNodeRecord parent = tree.records.value(node.parent))
            parent->connections.append(node.id);
        tree.records.insert(node.id, record);
    }
    return tree;
}

MindMap *buildMap(const QString &id, const QPointF &centre, const QList<Node> &nodes)
{
    auto *map = new MindMap;
    map->setId(id);
    map->setCentre(centre);
    map->setTree(treeOf(nodes));
    return map;
}

QPointF lineStart(const BPath *line)
{
    return line->sceneTransform().map(line->path().pointAtPercent(0));
}

QPointF lineEnd(const BPath *line)
{
    return line->sceneTransform().map(line->path().pointAtPercent(1));
}

namespace {

QString point(const QPointF &at)
{
    return QStringLiteral("(%1,%2)").arg(qRound(at.x() * 10) / 10.0).arg(qRound(at.y() * 10) / 10.0);
}

} // namespace

QStringList describe(BPage *page, MindMapManager *manager)
{
    QStringList text;
    QSet<QString> maps;
    int lines = 0;
    for (BObject *object : page->objects()) {
        if (object->objectType() == ToolSelection::T_MINDMAP_LINE) {
            ++lines;
            continue;
        }
        auto *node = dynamic_cast<BMindMap *>(object);
        if (!node || !node->nodeData())
            continue;
        const MindMapNodeData &record = *node->nodeData();
        maps.insert(node->mindMapId());
        text.append(
            QStringLiteral("node %1 of %2 under '%3' children '%4' title '%5' font '%6' colours %7 %8 "
                           "%9 border %10 at %11 size %12x%13%14")
                .arg(node->objectId(), node->mindMapId(), record.parentId,
                     record.connections.join(QLatin1Char(';')), record.title, record.font.toString(),
                     record.penColor.name(QColor::HexArgb), record.fillColor.name(QColor::HexArgb),
                     record.fontColor.name(QColor::HexArgb))
                .arg(record.penSize)
                .arg(point(QPointF(node->transform().dx(), node->transform().dy())))
                .arg(node->size().width())
                .arg(node->size().height())
                .arg(node->isVisible() ? QString() : QStringLiteral(" hidden")));
    }
    int drawn = 0;
    for (const QString &id : qAsConst(maps)) {
        // Without a manager, each map named by a node is reported as not registered.
        MindMap *map = manager ? manager->mindMap(id) : nullptr;
        if (!map) {
            text.append(QStringLiteral("map %1 not registered").arg(id));
            continue;
        }
        const QMap<QString, BPath *> arrows = map->arrows();
        for (auto it = arrows.constBegin(); it != arrows.constEnd(); ++it) {
            const BPath *line = it.value();
            if (!line)
                continue;
            ++drawn;
            text.append(QStringLiteral("line %1 from %2 to %3%4%5")
                            .arg(it.key(), point(lineStart(line)), point(lineEnd(line)),
                                 line->isVisible() ? QString() : QStringLiteral(" hidden"),
                                 page->objects().contains(const_cast<BPath *>(line))
                                     ? QString()
                                     : QStringLiteral(" off the page")));
        }
    }
    // Line objects on the page that no map holds show up here as a difference: three on the page
    // and two held by maps add one entry.
    if (drawn != lines)
        text.append(QStringLiteral("%1 lines on the page, %2 drawn by maps").arg(lines).arg(drawn));
    // Page order and QSet order must not show in the result, so the entries are sorted last.
    text.sort();
    return text;
}

} // namespace MindMapFixture
