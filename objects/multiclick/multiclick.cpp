/*
 * Turns presses, moves and releases into a polyline, word strokes, separate lines or forces from a
 * common origin, depending on the tool. An entry needs setTool before setViewScale, which reads
 * the tool to choose pens and pictures, clears the previous entry and places the first node and
 * the ok picture. Mouse events and direct calls meet in press, move and release, which change the
 * path or the nodes, widen the bounds and ask for a repaint. The result stays readable through
 * path, strokes and forceArrows after finishMultiClickAdd, until the next reset.
 */
#include "objects/multiclick/multiclick.h"

#include "document/toolselection.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLineF>
#include <QtMath>

namespace {

// Built during static initialisation, this passes the hook a factory, so that an input can be made
// from a parent alone, without naming MultiClick.
const MultiClickHook::Registration items(MultiClickHook::Factory([](QObject *parent) -> MultiClickInput * {
    return new MultiClick(parent);
}));

const QString bluePath = QStringLiteral(":/icons/icons/cursor/multiClickBlueNode.png");
const QString blackPath = QStringLiteral(":/icons/icons/cursor/multiClickBlackNode.png");
const QString okPath = QStringLiteral(":/icons/icons/cursor/multiClickOk.png");

QSizeF sizeOf(const QPixmap *picture)
{
    return picture ? QSizeF(picture->size()) : QSizeF();
}

QPointF half(const QPixmap &picture)
{
    return QPointF(picture.width() / 2.0, picture.height() / 2.0);
}

QRectF square(const QPointF &topLeft, double side)
{
    return QRectF(topLeft, QSizeF(side, side));
}

// The rectangle carries a direction, so its size may be negative and must not be normalised: from
// (10, 40) to (30, 15) gives top left (10, 40) and size (20, -25).
QRectF lineRect(const QPointF &from, const QPointF &to)
{
    return QRectF(from, QSizeF(to.x() - from.x(), to.y() - from.y()));
}

bool coincide(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) <= 1e-12 && qAbs(a.y() - b.y()) <= 1e-12;
}

} // namespace

// ---- nodes

QPointF MultiClickNode::startCentre() const
{
    const QSizeF size = sizeOf(startPicture);
    return start + QPointF(size.width() / 2, size.height() / 2);
}

QPointF MultiClickNode::endCentre() const
{
    const QSizeF size = sizeOf(endPicture);
    return end + QPointF(size.width() / 2, size.height() / 2);
}

QRectF MultiClickNode::startRect() const
{
    return startPicture ? QRectF(start, sizeOf(startPicture)) : QRectF();
}

QRectF MultiClickNode::endRect() const
{
    return endPicture ? QRectF(end, sizeOf(endPicture)) : QRectF();
}

// Shortens the line between the centres by half the end picture's width. With centres (0, 0) and
// (100, 0) and a picture 20 wide, the length becomes 90 and the anchor (90, 0). Coinciding centres
// return early, because a line without length has no direction to shorten along.
QPointF MultiClickNode::endAnchor() const
{
    const QPointF from = startCentre();
    const QPointF to = endCentre();
    if (coincide(from, to))
        return from;
    QLineF line(from, to);
    line.setLength(line.length() - sizeOf(endPicture).width() / 2);
    return line.p2();
}

// ---- the item

MultiClick::MultiClick(QObject *parent) : QObject(parent)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    // Without this flag setFocus in setViewScale would have no effect, and focusOutEvent could not
    // end an entry.
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    loadPictures();
    m_timer.setSingleShot(true);
    m_timer.setInterval(WordTimeout);
    // A change of tool and the end of the word pause both lead straight to the finishing signal,
    // so receivers need to listen to that one only.
    connect(ToolSelection::instance(), &ToolSelection::currentToolChanged, this,
            &MultiClick::finishMultiClickAdd);
    connect(&m_timer, &QTimer::timeout, this, &MultiClick::finishMultiClickAdd);
}

// Whoever deletes it first, the controller (its parent) or the scene it is on, the other lets go.
MultiClick::~MultiClick() = default;

const MultiClickNode *MultiClick::node(int index) const
{
    return index >= 0 && index < nodeCount() ? m_nodes.at(size_t(index)).get() : nullptr;
}

// Nodes point at these three pixmap members, so loading anew replaces their contents and leaves
// the nodes' pointers valid. Each load starts from the resource, not from the scaled picture, so
// repeated changes of scale do not add up.
void MultiClick::loadPictures()
{
    const auto load = [this](const QString &path) {
        QPixmap picture(path);
        if (picture.isNull())
            qWarning() << "MultiClick: the node picture" << path << "is missing";
        if (m_viewScale != 1.0 && !picture.isNull())
            picture = picture.scaled(int(picture.width() * m_viewScale), int(picture.height() * m_viewScale),
                                     Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return picture;
    };
    m_blueNode = load(bluePath);
    m_blackNode = load(blackPath);
    m_okPicture = load(okPath);
}

// The bounds only widen until reset. A null rectangle, as a node without a picture gives, adds
// nothing. The scene must hear of the change before m_bounds takes its new value, or its index
// would keep the old area.
void MultiClick::grow(const QRectF &rect)
{
    const QRectF grown = m_bounds.isNull() ? rect.normalized() : m_bounds.united(rect.normalized());
    if (grown == m_bounds)
        return;
    prepareGeometryChange();
    m_bounds = grown;
}

void MultiClick::growByPoint(const QPointF &point)
{
    grow(square(point, m_toolPen.widthF()));
}

bool MultiClick::isForce() const
{
    return m_tool == ToolSelection::T_PHYSICAL_FORCE;
}

bool MultiClick::isLineTool() const
{
    return m_tool == ToolSelection::T_LINE_RUBBER_BAND || isForce();
}

// The list owns the node and the caller gets a plain pointer. It survives later additions, since
// each node is allocated by itself, but not reset.
MultiClickNode *MultiClick::addNode(const QPointF &start, const QPointF &end, const QPixmap *startPicture,
                                    const QPixmap *endPicture)
{
    if (!startPicture && !endPicture)
        qDebug() << "Start and end picture null! Invalid node";
    auto node = std::make_unique<MultiClickNode>();
    node->start = start;
    node->end = end;
    node->startPicture = startPicture;
    node->endPicture = endPicture;
    grow(node->startRect());
    if (endPicture && end != start)
        grow(node->endRect());
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

// Puts the ok picture to the right of the last end picture and half that picture's height above
// its top. An end at (100, 50) with a 20 by 20 picture places it at (120, 40).
void MultiClick::placeOkNode()
{
    if (!m_okNode || !m_lastNode) {
        qDebug() << "Node is null";
        return;
    }
    const QSizeF end = sizeOf(m_lastNode->endPicture);
    m_okNode->start = QPointF(m_lastNode->end.x() + end.width(), m_lastNode->end.y() - end.height() / 2);
    grow(m_okNode->startRect());
}

// m_lastNode and m_okNode point into m_nodes, so they must be cleared along with it. Stopping the
// timer keeps the pause of an abandoned word from finishing the next entry.
void MultiClick::reset()
{
    m_nodes.clear();
    m_lastNode = nullptr;
    m_okNode = nullptr;
    prepareGeometryChange();
    m_bounds = QRectF();
    m_path = QPainterPath();
    m_strokes.clear();
    m_timer.stop();
}

void MultiClick::setViewScale(const QPointF &start, double scale)
{
    // Scales that are zero or negative are ignored, and an unchanged one spares the reload. The
    // base values NodeSize and m_penWidth stay unscaled: at scale 1.5 the node size is 22 and the
    // pens are 6 wide, and a pen never falls below 2.
    if (scale != m_viewScale && scale > 0) {
        m_viewScale = scale;
        m_nodeSize = int(NodeSize * scale);
        const int width = qMax(2, int(m_penWidth * scale));
        for (QPen *pen : {&m_parallelogramPen, &m_resultantPen, &m_equilibrantPen})
            pen->setWidth(width);
        loadPictures();
    }
    ToolSelection *tools = ToolSelection::instance();
    const ToolSelection::ToolParams params =
        isForce() ? tools->physicalForceParams() : tools->currentParams();
    m_toolPen = QPen(params.color);
    m_toolPen.setWidth(qMax(2, int(params.width * m_viewScale)));
    // The reset has to come before the path is started and the nodes are added, as it empties
    // both.
    reset();
    if (m_tool == ToolSelection::T_PEN_POINT2POINT || m_tool == ToolSelection::T_TEXT_WORD) {
        m_toolPen.setJoinStyle(Qt::RoundJoin);
        m_toolPen.setCapStyle(Qt::RoundCap);
        m_path.moveTo(start);
    }
    // The ok node goes in first, so the backward search in pressNodes reaches it last and a node's
    // picture lying over it takes the click.
    m_okNode = addNode(start, QPointF(), &m_okPicture, nullptr);
    const QPixmap *endPicture = isForce() ? &m_blackNode : &m_blueNode;
    // Start and end coincide, so the first node has no length until a move drags its end away.
    const QPointF first = start - half(m_blueNode);
    m_lastNode = addNode(first, first, &m_blueNode, endPicture);
    placeOkNode();
    setFocus(Qt::OtherFocusReason);
}

// ---- input

void MultiClick::press(const QPointF &point, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    growByPoint(point);
    if (m_tool == ToolSelection::T_TEXT_WORD) {
        // A new stroke holds off the end of the word; release starts the pause again.
        m_timer.stop();
        m_path.moveTo(point);
    } else if (isLineTool()) {
        pressNodes(point);
    }
    update();
}

// Looks for a picture under the click, newest node first, and starts the new line there. A click
// at (105, 55) on a 20 by 20 picture at (100, 50) starts at (100, 50) instead of (95, 45), so
// joined lines share the exact point. Plain lines may start at either end of an earlier one,
// forces only at an origin, since a click on a force's tip picks that force up again.
void MultiClick::pressNodes(const QPointF &point)
{
    const QPointF p = point - half(m_blueNode);
    bool found = false;
    QPointF start = p;
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend() && !found; ++it) {
        MultiClickNode *n = it->get();
        if (n == m_okNode) {
            if (n->startRect().contains(point)) {
                // Returning at once keeps the finishing click from adding a node of its own.
                emit finishMultiClickAdd();
                return;
            }
            continue;
        }
        if (isForce()) {
            if (n->endRect().contains(point)) {
                // The tip of that force is dragged again.
                m_lastNode = n;
                return;
            }
            if (n->startRect().contains(point)) {
                start = n->start;
                found = true;
            }
        } else if (n->startRect().contains(point)) {
            start = n->start;
            found = true;
        } else if (n->endRect().contains(point)) {
            start = n->end;
            found = true;
        }
    }
    // A click away from every origin completes a diagram of forces.
    if (!found && isForce()) {
        emit finishMultiClickAdd();
        return;
    }
    m_lastNode = addNode(start, p, &m_blueNode, isForce() ? &m_blackNode : &m_blueNode);
}

void MultiClick::move(const QPointF &point, Qt::MouseButtons buttons)
{
    // Line tools clear m_lastNode on release, so a move without a button drags nothing. The
    // point-to-point tool keeps its node, whose end therefore follows the pointer between clicks.
    if (m_lastNode) {
        m_lastNode->end = point - QPointF(sizeOf(m_lastNode->endPicture).width() / 2,
                                          sizeOf(m_lastNode->endPicture).height() / 2);
        growByPoint(point);
        const QSizeF size = sizeOf(m_lastNode->startPicture);
        grow(QRectF(point - QPointF(size.width() / 2, size.height() / 2), size));
    }
    if (m_tool == ToolSelection::T_TEXT_WORD && (buttons & Qt::LeftButton))
        m_path.lineTo(point);
    // The sum and its opposite can reach far beyond the forces, so the bounds must take in both.
    // With origin (10, 10) and sum tip (40, 50), the opposite ends at (-20, -30). Fewer than two
    // forces give null rectangles, which add nothing.
    if (isForce()) {
        const QLineF sum = resultant();
        grow(QRectF(sum.p1(), sum.p2()).normalized());
        grow(QRectF(sum.p1(), sum.p1() - (sum.p2() - sum.p1())).normalized());
    }
    update();
}

void MultiClick::release(const QPointF &point, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    if (m_tool == ToolSelection::T_TEXT_WORD) {
        // A tap leaves a dot.
        if (m_path.elementCount() == 1)
            m_path.lineTo(point - QPointF(1, 1));
        // The finished stroke moves to the list and the path starts empty, so a word's result is
        // read from strokes, not from path.
        m_strokes.append(m_path);
        m_path = QPainterPath();
        m_timer.start();
    } else if (m_tool == ToolSelection::T_PEN_POINT2POINT) {
        // A release within 10 units of the first point on both axes closes the polyline exactly on
        // that point. With a first point of (50, 50), a release at (58, 43) closes it and one at
        // (65, 50) adds a corner. A path that holds only its starting point cannot close, so the
        // first release near the start does not end the entry.
        const QPointF first = m_path.elementCount() > 0 ? QPointF(m_path.elementAt(0)) : point;
        if (m_path.elementCount() > 1 && QRectF(first - QPointF(10, 10), QSizeF(20, 20)).contains(point)) {
            m_path.lineTo(first);
            qDebug() << "---- P2P finishing object creation";
            update();
            emit finishMultiClickAdd();
            return;
        }
        m_path.lineTo(point);
    } else if (isLineTool()) {
        releaseNodes(point);
    }
    update();
}

void MultiClick::releaseNodes(const QPointF &point)
{
    if (!m_lastNode)
        return;
    // Snaps the dragged end onto an end already there.
    for (const auto &n : m_nodes) {
        if (n.get() != m_okNode && n.get() != m_lastNode && n->endRect().contains(point))
            m_lastNode->end = n->end;
    }
    // Done after the snapping, so that the ok picture stands beside the final end, and before
    // m_lastNode is cleared, because placeOkNode reads it.
    placeOkNode();
    m_lastNode = nullptr;
}

void MultiClick::doubleClick(const QPointF &point, Qt::MouseButton button)
{
    Q_UNUSED(point)
    if (button == Qt::LeftButton && m_tool == ToolSelection::T_PEN_POINT2POINT)
        emit finishMultiClickAdd();
}

// The mouse handlers pass scene positions, while painting treats the stored points as item
// coordinates. The two agree only as long as the item stays at the scene's origin without a
// transform.
void MultiClick::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    press(event->scenePos(), event->button());
}

void MultiClick::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    move(event->scenePos(), event->buttons());
}

void MultiClick::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    release(event->scenePos(), event->button());
}

void MultiClick::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_tool == ToolSelection::T_PEN_POINT2POINT) {
        doubleClick(event->scenePos(), event->button());
        return;
    }
    // QGraphicsItem treats a double click as another press, which suits the line tools; a word
    // entry stops short of that.
    if (m_tool == ToolSelection::T_TEXT_WORD)
        return;
    QGraphicsItem::mouseDoubleClickEvent(event);
}

// A focus that moves to the view itself or to a widget inside it does not end the entry. Without a
// view set, the scene's first view stands in for this test.
void MultiClick::focusOutEvent(QFocusEvent *event)
{
    QGraphicsView *view = m_view;
    if (!view && scene() && !scene()->views().isEmpty()) {
        qDebug() << "Active viewport not set, using first view on list.";
        view = scene()->views().first();
    }
    QWidget *focused = QApplication::focusWidget();
    // Only a focus that went to another widget ends the entry; a window that merely lost the
    // keyboard (no focus widget at all) keeps it.
    if (focused && focused != view && !(view && view->isAncestorOf(focused)))
        emit finishMultiClickAdd();
    QGraphicsItem::focusOutEvent(event);
}

// ---- results

QList<MultiClickNode *> MultiClick::forceNodes() const
{
    // Keeps the order of creation, so the first entry is the node placed by setViewScale, whose
    // start is the origin of the forces.
    QList<MultiClickNode *> nodes;
    for (const auto &n : m_nodes) {
        if (n.get() != m_okNode)
            nodes.append(n.get());
    }
    return nodes;
}

// Adds each force's offset from the common origin; pressNodes starts new forces only at an
// existing start, so they share it. From origin (0, 0), anchors (30, 0) and (0, 40) give the tip
// (30, 40). Fewer than two forces give a null line at (0, 0).
QLineF MultiClick::resultant() const
{
    const QList<MultiClickNode *> forces = forceNodes();
    if (forces.size() < 2)
        return QLineF();
    const QPointF origin = forces.first()->startCentre();
    QPointF tip = origin;
    for (const MultiClickNode *force : forces)
        tip += force->endAnchor() - origin;
    return QLineF(origin, tip);
}

// The order of the entries is fixed: the first force, the resultant, the equilibrant, then with
// exactly two forces the two parallelogram sides, then the other forces. Two forces give six
// entries, three give five. A line without length keeps its entry with a null rectangle, so the
// positions after it do not shift.
QList<MultiClickLine> MultiClick::forceArrows() const
{
    QList<MultiClickLine> lines;
    const QList<MultiClickNode *> nodes = forceNodes();
    if (!isForce()) {
        for (const MultiClickNode *n : nodes) {
            const bool zero = coincide(n->startCentre(), n->endCentre());
            lines.append(
                {zero ? QRectF() : lineRect(n->startCentre(), n->endCentre()), MultiClickLine::Segment});
        }
        return lines;
    }
    bool sumsAdded = false;
    for (const MultiClickNode *n : nodes) {
        const bool zero = coincide(n->startCentre(), n->endCentre());
        lines.append({zero ? QRectF() : lineRect(n->startCentre(), n->endAnchor()), MultiClickLine::Force});
        if (sumsAdded)
            continue;
        sumsAdded = true;
        const QLineF sum = resultant();
        // A single force has no sum, but both sums still get their entries, empty ones, so a
        // diagram of one force has three.
        if (nodes.size() < 2) {
            lines.append({QRectF(), MultiClickLine::Resultant});
            lines.append({QRectF(), MultiClickLine::Equilibrant});
            continue;
        }
        const QPointF origin = sum.p1();
        lines.append({lineRect(origin, sum.p2()), MultiClickLine::Resultant});
        lines.append({lineRect(origin, origin - (sum.p2() - origin)), MultiClickLine::Equilibrant});
        if (nodes.size() == 2) {
            for (const MultiClickNode *force : nodes)
                lines.append({lineRect(force->endAnchor(), sum.p2()), MultiClickLine::Parallelogram});
        }
    }
    return lines;
}
