/*
 * Lets the user outline one closed polygon over a graphics item and emits it as a painter path.
 * While m_adding is set, a press on free space appends a corner; a right press or a double click
 * closes the outline, after which corners can be dragged, inserted, removed or shifted together.
 * m_vertices holds the real state and m_edges is a cache of the outline that paint() refills when
 * it is empty, so code that changes the corners of a closed polygon must clear it. attachToItem()
 * sets the area and the button row, start() begins a fresh polygon.
 */
#include "tools/presentation/slicer/imageslicer.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

const QString folder = QStringLiteral(":/icons/icons/Tools/ImageSlicer/");
const QSize buttonSize(32, 32);
const QSize vertexSize(32, 32);
// A corner made or dragged at a point has its centre under it.
const QPointF grabOffset(int(vertexSize.width() * 0.5), int(vertexSize.height() * 0.5));
constexpr double buttonGap = 15;
// Between the area's edge and the row of buttons outside it.
constexpr double rowGap = 6;

// Proportions are kept, so an icon that is not square comes out smaller than asked on one side.
// Corners need the full 32 by 32 for grabOffset to match anchor().
QPixmap loadScaled(const QString &name, const QSize &size)
{
    return QPixmap(folder + name).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool samePoint(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
}

} // namespace

QRectF SlicerIcon::rect() const
{
    return QRectF(position, pixmap ? QSizeF(pixmap->size()) : QSizeF());
}

// Corners keep the default alignment 4, CENTER_CENTER: a press at (100, 80) puts a 32 by 32 icon
// at (84, 64), and its anchor is (100, 80) again.
QPointF SlicerIcon::anchor() const
{
    const int w = pixmap ? pixmap->width() : 0;
    const int h = pixmap ? pixmap->height() : 0;
    const int halfW = int(w * 0.5);
    const int halfH = int(h * 0.5);
    switch (alignment) {
    case ImageSlicer::TOP_LEFT:
        return position;
    case ImageSlicer::TOP_CENTER:
        return position + QPointF(halfW, 0);
    case ImageSlicer::TOP_RIGHT:
        return position + QPointF(w, 0);
    case ImageSlicer::CENTER_LEFT:
        return position + QPointF(0, halfH);
    case ImageSlicer::CENTER_CENTER:
        return position + QPointF(halfW, halfH);
    case ImageSlicer::CENTER_RIGHT:
        return position + QPointF(w, halfH);
    case ImageSlicer::BOTTOM_LEFT:
        return position + QPointF(0, h);
    case ImageSlicer::BOTTOM_CENTER:
        return position + QPointF(halfW, h);
    case ImageSlicer::BOTTOM_RIGHT:
        return position + QPointF(w, h);
    default:
        qDebug() << "Error, unsupported allignment.";
        return position;
    }
}

ImageSlicer::ImageSlicer(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    m_acceptPixmap = loadScaled(QStringLiteral("accept.png"), buttonSize);
    m_cancelPixmap = loadScaled(QStringLiteral("cancel.png"), buttonSize);
    m_movePixmap = loadScaled(QStringLiteral("move.png"), buttonSize);
    m_moveActivePixmap = loadScaled(QStringLiteral("moveActive.png"), buttonSize);
    m_clearPixmap = loadScaled(QStringLiteral("clear.png"), buttonSize);
    m_unselectedPixmap = loadScaled(QStringLiteral("unselected.png"), vertexSize);
    m_selectedPixmap = loadScaled(QStringLiteral("selected.png"), vertexSize);
    setFlags(ItemIgnoresParentOpacity | ItemDoesntPropagateOpacityToChildren | ItemUsesExtendedStyleOption |
             ItemContainsChildrenInShape);
    // The icons hold plain pointers to pixmaps that are members of this object and own nothing.
    m_accept.pixmap = &m_acceptPixmap;
    m_cancel.pixmap = &m_cancelPixmap;
    m_move.pixmap = &m_movePixmap;
    m_clear.pixmap = &m_clearPixmap;
}

// The parent is set first because setArea() looks up the scene and maps the view into the slicer's
// coordinates, and both depend on it. A null item only detaches the slicer and leaves the old area
// in place.
void ImageSlicer::attachToItem(QGraphicsItem *item)
{
    setParentItem(item);
    if (!item)
        return;
    setArea(item->boundingRect());
    m_sliceRect = m_area;
}

// The buttons stand in a row outside the area, above it, or below it where the view ends above:
// inside it they lay over the image's corner, where the first corners of a cut are clicked.
void ImageSlicer::setArea(const QRectF &rect)
{
    // Has to come before the area and button positions change, since boundingRect() is computed
    // from them.
    prepareGeometryChange();
    m_area = rect;
    // For an area whose top left is (0, 0) the row starts at y = 0 - 6 - 32 = -38, with buttons at
    // x = 15, 62, 109 and 156. If the view shows nothing above y = -20, the row goes under the
    // area instead.
    double y = rect.top() - rowGap - buttonSize.height();
    if (scene() && !scene()->views().isEmpty()) {
        const QGraphicsView *view = scene()->views().first();
        const QRectF shown = mapRectFromScene(view->mapToScene(view->viewport()->rect()).boundingRect());
        if (y < shown.top())
            y = rect.bottom() + rowGap;
    }
    double x = rect.left() + buttonGap;
    for (SlicerIcon *button : {&m_accept, &m_cancel, &m_move, &m_clear}) {
        button->position = QPointF(x, y);
        x += buttonSize.width() + buttonGap;
    }
}

void ImageSlicer::start()
{
    reset();
    setVisible(true);
}

// The move button keeps its state, so that choice carries over to the next polygon.
void ImageSlicer::reset()
{
    m_adding = true;
    m_vertices.resize(0);
    m_edges.resize(0);
    m_dragged = -1;
    update();
}

QRectF ImageSlicer::boundingRect() const
{
    return m_area.united(m_accept.rect()).united(m_clear.rect());
}

// Presses reach the slicer inside its area and on its buttons, nowhere else beside them.
QPainterPath ImageSlicer::shape() const
{
    QPainterPath path;
    // Rectangles that overlap stay filled this way; the default odd-even rule would leave a hole
    // there.
    path.setFillRule(Qt::WindingFill);
    path.addRect(m_area);
    for (const SlicerIcon *button : {&m_accept, &m_cancel, &m_move, &m_clear})
        path.addRect(button->rect());
    return path;
}

QPolygonF ImageSlicer::anchorPolygon() const
{
    QPolygonF polygon;
    for (const SlicerIcon &vertex : m_vertices)
        polygon.append(vertex.anchor());
    return polygon;
}

// Edge i runs from corner i to corner i + 1 and the last one leads back to the first, so four
// corners give edges 0 to 3. pressOnEdge() counts on this numbering. No closing edge is added when
// the ends already meet.
void ImageSlicer::rebuildEdges()
{
    m_edges.clear();
    const int n = m_vertices.size();
    for (int i = 1; i < n; ++i)
        m_edges.append(QLineF(m_vertices.at(i - 1).anchor(), m_vertices.at(i).anchor()));
    if (n > 0 && !samePoint(m_vertices.last().anchor(), m_vertices.first().anchor()))
        m_edges.append(QLineF(m_vertices.last().anchor(), m_vertices.first().anchor()));
}

void ImageSlicer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(widget)
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (option && option->exposedRect.width() > 0 && option->exposedRect.height() > 0)
        painter->setClipRect(option->exposedRect);
    for (const SlicerIcon &vertex : qAsConst(m_vertices))
        painter->drawPixmap(vertex.position, *vertex.pixmap);
    if (!m_adding) {
        if (m_edges.isEmpty())
            rebuildEdges();
        painter->save();
        // A dark rim under the white line keeps the outline visible on a light picture.
        painter->setPen(QPen(QColor(43, 46, 53), 6.0));
        painter->drawLines(m_edges);
        painter->setPen(QPen(Qt::white, 4.0));
        painter->drawLines(m_edges);
        painter->restore();
    }
    for (const SlicerIcon *button : {&m_accept, &m_cancel, &m_move, &m_clear})
        painter->drawPixmap(button->position, *button->pixmap);
}

void ImageSlicer::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event)
}

void ImageSlicer::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event)
}

int ImageSlicer::vertexAt(const QPointF &point) const
{
    for (int i = 0; i < m_vertices.size(); ++i) {
        const SlicerIcon &vertex = m_vertices.at(i);
        if (!vertex.disabled && vertex.rect().contains(point))
            return i;
    }
    return -1;
}

void ImageSlicer::pressOnVertex(int index, Qt::MouseButtons buttons)
{
    m_dragged = index;
    if ((buttons & Qt::RightButton) && !m_adding) {
        // A polygon keeps at least three corners.
        if (m_vertices.size() <= 3)
            return;
        const QPointF at = m_vertices.at(index).position;
        for (int i = 0; i < m_vertices.size(); ++i) {
            if (samePoint(m_vertices.at(i).position, at)) {
                m_vertices.remove(i);
                break;
            }
        }
        // Later corners have moved down an index, so a kept value would let the next mouse move
        // drag a neighbour.
        m_dragged = -1;
        m_edges.clear();
        update();
        return;
    }
    SlicerIcon &vertex = m_vertices[index];
    vertex.pixmap = &m_selectedPixmap;
    update(vertex.rect());
}

// The edges as last painted: a box spanned by an edge's ends takes the press. A horizontal or
// vertical edge spans no box.
bool ImageSlicer::pressOnEdge(const QPointF &point)
{
    for (int i = 0; i < m_edges.size(); ++i) {
        const QLineF &edge = m_edges.at(i);
        const QPointF span = edge.p2() - edge.p1();
        if (!QRectF(edge.p1(), QSizeF(span.x(), span.y())).normalized().contains(point))
            continue;
        SlicerIcon vertex;
        vertex.pixmap = &m_selectedPixmap;
        vertex.position = point - grabOffset;
        // The new corner goes between the two ends of edge i; on the closing edge i + 1 equals the
        // count, so it is appended.
        m_vertices.insert(i + 1, vertex);
        m_edges.clear();
        update();
        // mousePressEvent() has already found no corner under this point, so the one found here is
        // the new one, and the same press can go on to drag it.
        m_dragged = vertexAt(point);
        return true;
    }
    return false;
}

// The order of the tests decides what a press means: the buttons come first, then the right press
// that ends adding, then the corners, and free space last. A press on an existing corner while
// adding drags it, so clicking the first corner again does not close the polygon.
void ImageSlicer::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF p = event->pos();
    const Qt::MouseButtons buttons = event->buttons();
    m_dragged = -1;
    m_moving = false;
    if (m_accept.rect().contains(p)) {
        acceptSlices();
        return;
    }
    if (m_cancel.rect().contains(p)) {
        emit cancelImageSlicer();
        return;
    }
    if (m_move.rect().contains(p)) {
        if (!m_move.disabled) {
            m_move.checked = !m_move.checked;
            m_move.pixmap = m_move.checked ? &m_moveActivePixmap : &m_movePixmap;
            update(m_move.rect());
        }
        return;
    }
    if (m_clear.rect().contains(p)) {
        reset();
        return;
    }
    if ((buttons & Qt::RightButton) && m_adding) {
        if (m_vertices.size() < 3) {
            reset();
        } else {
            m_adding = false;
            update();
        }
        return;
    }
    const int hit = vertexAt(p);
    if (hit >= 0) {
        pressOnVertex(hit, buttons);
        return;
    }
    if (m_adding) {
        SlicerIcon vertex;
        vertex.pixmap = &m_selectedPixmap;
        vertex.position = p - grabOffset;
        m_vertices.append(vertex);
        m_dragged = m_vertices.size() - 1;
        update(vertex.rect());
        return;
    }
    if (!(buttons & Qt::LeftButton))
        return;
    if (pressOnEdge(p))
        return;
    if (anchorPolygon().containsPoint(p, Qt::OddEvenFill)) {
        m_moving = true;
        m_lastDrag = p;
    }
}

void ImageSlicer::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF p = event->pos();
    if (m_dragged >= 0 && m_dragged < m_vertices.size()) {
        m_vertices[m_dragged].position = p - grabOffset;
    } else if (m_moving) {
        // Measured from the last event rather than the press, because the corners have already
        // been shifted by the earlier steps.
        const QPointF offset = p - m_lastDrag;
        for (SlicerIcon &vertex : m_vertices)
            vertex.position += offset;
        m_lastDrag = p;
    } else {
        return;
    }
    m_edges.clear();
    update();
}

void ImageSlicer::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event)
    if (m_dragged < 0 || m_dragged >= m_vertices.size())
        return;
    SlicerIcon &vertex = m_vertices[m_dragged];
    vertex.pixmap = &m_unselectedPixmap;
    update(vertex.rect());
    m_dragged = -1;
}

// The first press of the pair has already gone through mousePressEvent(), where it may have placed
// a corner. reset() must come after the assignment, as it turns adding back on when there are too
// few corners.
void ImageSlicer::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event)
    m_adding = false;
    if (m_vertices.size() < 3)
        reset();
    else
        update();
}

// Closes the outline itself, so the path is complete even if the user accepts while still adding.
// Corners (0, 0), (10, 0) and (10, 10) give lines through all three and back to (0, 0).
QPainterPath ImageSlicer::polygonPath() const
{
    QPainterPath path;
    if (m_vertices.size() < 3)
        return path;
    const QPointF first = m_vertices.first().anchor();
    path.moveTo(first);
    for (const SlicerIcon &vertex : m_vertices)
        path.lineTo(vertex.anchor());
    if (!samePoint(m_vertices.last().anchor(), first))
        path.lineTo(first);
    return path;
}

// With fewer than three corners the signal still goes out, carrying an empty list.
void ImageSlicer::acceptSlices()
{
    QVector<QPainterPath> slices;
    if (m_vertices.size() >= 3)
        slices.append(polygonPath());
    emit imageSlices(slices, m_move.checked);
}

namespace {

// Built during static initialisation, when no QPixmap may be made yet; the lambda leaves the icon
// loading to the time of the call.
const ImageSliceHook::Registration slicer([]() -> ImageSliceEditor * { return new ImageSlicer; });

} // namespace
