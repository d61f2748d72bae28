// MindMap: the connection lines, made from the nodes and never stored.
#include "objects/mindmap/mindmap.h"

#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "objects/mindmap/bmindmap.h"

#include <QDebug>
#include <QLineF>

QPointF MindMapLines::lineEnd(double angle, const QPointF &childCentre, const QSizeF &childSize)
{
    const double w = childSize.width();
    const double h = childSize.height();
    if (angle > 30 && angle <= 150)
        return QPointF(childCentre.x(), childCentre.y() + h / 2);
    if (angle > 150 && angle <= 210)
        return QPointF(childCentre.x() + w / 2, childCentre.y());
    if (angle > 210 && angle <= 330)
        return QPointF(childCentre.x(), childCentre.y() - h / 2);
    return QPointF(childCentre.x() - w / 2, childCentre.y());
}

namespace {

QPointF nodeCentre(const BMindMap *node)
{
    const QTransform transform = node->transform();
    return QPointF(transform.dx(), transform.dy()) + node->boundingRect().center();
}

// A line is drawn with its parent's border, as the parent's map stores it: lines are made anew
// whenever a map is built, and the tool current at that moment must not change how they look.
void takeParentLook(BPath *line, const BMindMap *parent)
{
    const MindMapNodeData *record = parent->nodeData();
    if (!record)
        return;
    const QColor color = record->penColor.isValid() ? record->penColor : QColor(Qt::black);
    if (line->pen().color() != color)
        line->setPenColor(color);
    if (line->pen().width() != record->penSize)
        line->setPenWidth(record->penSize);
    if (line->pen().style() != Qt::SolidLine)
        line->setPenStyle(Qt::SolidLine);
    if (line->brush().style() != Qt::NoBrush)
        line->setBrush(QBrush());
}

} // namespace

BPath *MindMap::createLine() const
{
    auto *line = new BPath(ToolSelection::T_MINDMAP_LINE);
    line->setDrawingDuration(1);
    line->finishDrawing();
    line->setSelected(false);
    return line;
}

void MindMap::createArrows()
{
    for (const QPointer<BMindMap> &node : qAsConst(m_nodeList)) {
        if (!node || !node->nodeData())
            continue;
        for (const QString &child : node->nodeData()->connections) {
            const QString key = node->objectId() + QLatin1Char(':') + child;
            // A child removed with its branch stays named by its parent: no line leads to it until
            // it comes back (setProperties). A child named twice has one line.
            if (!m_nodes.value(child) && !findOnPage(child))
                continue;
            if (!m_lines.value(key))
                m_lines.insert(key, createLine());
            updateArrowGeometry(key);
        }
    }
}

// The pairs of parent and child that have no line yet, for the nodes that are there.
void MindMap::addMissingLines()
{
    const auto nodes = m_nodes;
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
        BMindMap *node = it.value();
        if (!node || !node->nodeData())
            continue;
        for (const QString &child : node->nodeData()->connections) {
            const QString key = node->objectId() + QLatin1Char(':') + child;
            if (!m_lines.contains(key) && (m_nodes.value(child) || findOnPage(child)))
                updateArrowGeometry(key);
        }
    }
}

BMindMap *MindMap::findOnPage(const QString &id) const
{
    BDocument *document = ViewController::instance()->currentDocument();
    BPage *page = document ? document->pageById(m_pageId) : nullptr;
    return page ? dynamic_cast<BMindMap *>(page->findObject(id, false)) : nullptr;
}

// A node not known yet is looked up on the map's page; what the lookup gives, even nothing, is
// entered, and a later lookup of a missing node tries again.
BMindMap *MindMap::nodeFor(const QString &id)
{
    if (BMindMap *node = m_nodes.value(id))
        return node;
    BMindMap *node = findOnPage(id);
    m_nodes.insert(id, node);
    if (node) {
        listNode(node);
        adopt(node);
    }
    return node;
}

void MindMap::updateArrowGeometry(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char(':'));
    BMindMap *parent = nodeFor(parts.first());
    BMindMap *child = nodeFor(parts.last());

    BPath *line = m_lines.value(key);
    if (!line) {
        line = createLine();
        ViewController *controller = ViewController::instance();
        BDocument *document = controller->currentDocument();
        BPage *page = document ? document->pageById(m_pageId) : nullptr;
        // The map's own page, which need not be the one shown when an undo step comes back.
        if (page && page != controller->page()) {
            page->addObject(line);
        } else {
            controller->addObjectUnselected(line);
        }
        m_lines.insert(key, line);
    }
    if (!parent || !child) {
        qDebug() << "MindMap::updateArrowGeometry" << key << "Cannot find objects for arrow";
        line->hide();
        return;
    }
    if (!parent->graphicsItem() || !child->graphicsItem()) {
        qDebug() << "MindMap::updateArrowGeometry" << key << "Cannot find graphic item for arrow";
        line->hide();
        return;
    }
    // A line into a folded branch stays folded with it.
    line->setVisible(parent->isVisible() && child->isVisible());
    takeParentLook(line, parent);
    const QPointF from = nodeCentre(parent);
    const QPointF centre = nodeCentre(child);
    const double angle = QLineF(from, centre).angle();
    const QPointF to = MindMapLines::lineEnd(angle, centre, child->size());
    line->setArcLine(QRectF(from, to));
    BPage::setObjectZValue(line, m_zValue - 1);
    qDebug() << "MindMap::updateArrowGeometry" << key << "angle" << angle << from << to;
}

void MindMap::syncArrows()
{
    ViewController *controller = ViewController::instance();
    for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
        if (BPath *line = it.value())
            controller->removeSceneObject(line);
        it.value() = nullptr;
    }
}
