#include "board/inklayer.h"

#include "board/toolselection.h"
#include "document/bobject.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <limits>

namespace {

// More separate dirty rectangles than this are merged into their bounding rectangle: a region of
// thousands of pieces costs more to build than rendering the area in one go.
const int MaxDirtyPieces = 32;

bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

// The extra drawings a shape shows: circle centre, circle radius, inscribed circle.
int extrasShown(const BPath *path)
{
    return (path->circleShowCenter() ? 1 : 0) | (path->circleShowRadius() ? 2 : 0) |
           (path->triangleShowInscribedCircle() ? 4 : 0);
}

} // namespace

void InkLayer::paint(QPainter *painter, const QRegion &exposed, const QSize &viewportSize,
                     QGraphicsScene *scene, int count, QGraphicsItem *items[], const DrawItems &drawItems)
{
    const QTransform view = painter->worldTransform();
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    _toDevice = QTransform::fromScale(dpr, dpr);
    prepare(scene, view, (QSizeF(viewportSize) * dpr).toSize(), dpr);
    if (_image.isNull()) {
        // no memory for the layer (or no viewport): paint as the view does without one
        _reset = true;
        _layeredCount = 0;
        drawItems(painter, count, items);
        return;
    }
    const QRegion area = dpr == 1.0 ? exposed : _toDevice.map(exposed);
    ++_frame;
    _renderedPixels = 0;

    const double split = gatherEntries(scene, view, dpr, area, count, items);
    compareWithLayer(split);
    forgetVanished(area);
    flushDirty();
    renderStale(area, view, drawItems);
    drawLayer(painter, exposed);
    drawTheRest(painter, count, items, drawItems);
}

double InkLayer::gatherEntries(QGraphicsScene *scene, const QTransform &view, qreal dpr, const QRegion &area,
                               int count, QGraphicsItem *items[])
{
    // The exposed top-level items; children are painted with their top-level item.
    const QGraphicsItem *grabber = scene->mouseGrabberItem();
    double split = std::numeric_limits<double>::infinity();
    QSet<QGraphicsItem *> parentsSeen;
    _entries.clear();
    for (int i = 0; i < count; ++i) {
        QGraphicsItem *top = items[i]->topLevelItem();
        if (top != items[i]) {
            if (parentsSeen.contains(top))
                continue;
            parentsSeen.insert(top);
        }
        if (!top->isVisible())
            continue;
        Entry entry;
        entry.item = top;
        entry.bounds = top->boundingRect();
        entry.hasChildren = !top->childItems().isEmpty();
        const QRectF local = entry.hasChildren ? entry.bounds | top->childrenBoundingRect() : entry.bounds;
        // the view's own rule for the area an item may paint, in device pixels
        const QRect logical =
            top->deviceTransform(view).mapRect(local).toAlignedRect().adjusted(-1, -1, 1, 1);
        entry.deviceRect = dpr == 1.0 ? logical : _toDevice.mapRect(QRectF(logical)).toAlignedRect();
        if (!area.intersects(entry.deviceRect))
            continue;
        entry.path = dynamic_cast<BPath *>(top);
        entry.object = entry.path ? static_cast<BObject *>(entry.path) : dynamic_cast<BObject *>(top);
        entry.settled = isSettled(entry, grabber);
        if (!entry.settled)
            split = qMin(split, top->zValue());
        _entries.append(entry);
    }
    return split;
}

void InkLayer::compareWithLayer(double split)
{
    // Every layered object against what the layer holds.
    _layeredCount = 0;
    for (Entry &entry : _entries) {
        entry.layered = entry.settled && entry.item->zValue() < split;
        if (!entry.layered)
            continue;
        ++_layeredCount;
        auto known = _looks.find(entry.item);
        if (known != _looks.end() && known->comparable && stillLooksLike(*known, entry)) {
            known->frame = _frame;
            continue;
        }
        Look look = lookOf(entry);
        look.frame = _frame;
        markDirty(look.deviceRect);
        if (known == _looks.end()) {
            _looks.insert(entry.item, look);
        } else {
            markDirty(known->deviceRect);
            *known = look;
        }
    }
}

void InkLayer::forgetVanished(const QRegion &area)
{
    // Objects the layer holds in the exposed area that are no longer layered there: removed,
    // hidden, moved away, or now above the split.
    const QRect whole = _image.rect();
    for (auto it = _looks.begin(); it != _looks.end();) {
        if (it->frame != _frame && area.intersects(it->deviceRect)) {
            markDirty(it->deviceRect);
            it = _looks.erase(it);
        } else if (!whole.intersects(it->deviceRect)) {
            // panned out of the layer: it holds none of its pixels any more
            it = _looks.erase(it);
        } else {
            ++it;
        }
    }
}

void InkLayer::renderStale(const QRegion &area, const QTransform &view, const DrawItems &drawItems)
{
    const QRegion stale = _dirty & area;
    if (!stale.isEmpty()) {
        render(stale, view, drawItems);
        _dirty -= stale;
    }
}

void InkLayer::drawLayer(QPainter *painter, const QRegion &exposed) const
{
    // Whatever the layer shows in the exposed area belongs to an object it still knows.
    if (_looks.isEmpty())
        return;
    painter->save();
    painter->resetTransform();
    painter->setOpacity(1.0);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setClipRegion(exposed, Qt::IntersectClip);
    painter->drawImage(QPointF(0, 0), _image);
    painter->restore();
}

void InkLayer::drawTheRest(QPainter *painter, int count, QGraphicsItem *items[],
                           const DrawItems &drawItems) const
{
    // Everything else in stacking order: the objects above the split and what is not an object.
    QVector<QGraphicsItem *> rest;
    rest.reserve(count - _layeredCount);
    for (int i = 0; i < count; ++i) {
        const auto known = _looks.constFind(items[i]->topLevelItem());
        if (known == _looks.constEnd() || known->frame != _frame)
            rest.append(items[i]);
    }
    if (!rest.isEmpty())
        drawItems(painter, rest.size(), rest.data());
}

void InkLayer::prepare(QGraphicsScene *scene, const QTransform &view, const QSize &size, qreal dpr)
{
    if (_reset || scene != _scene || size != _image.size() || dpr != _dpr) {
        _scene = scene;
        _view = view;
        reset(size, dpr);
        return;
    }
    if (view == _view)
        return;
    // A pan moves the layer by whole device pixels; anything else renders it again.
    const bool sameScale = view.m11() == _view.m11() && view.m12() == _view.m12() &&
                           view.m21() == _view.m21() && view.m22() == _view.m22() &&
                           view.m13() == _view.m13() && view.m23() == _view.m23() &&
                           view.m33() == _view.m33();
    const QPointF moved = QPointF(view.dx() - _view.dx(), view.dy() - _view.dy()) * dpr;
    _view = view;
    if (sameScale && isWhole(moved.x()) && isWhole(moved.y()))
        shift(QPoint(int(std::round(moved.x())), int(std::round(moved.y()))));
    else
        reset(size, dpr);
}

void InkLayer::reset(const QSize &size, qreal dpr)
{
    _reset = false;
    _dpr = dpr;
    if (_image.size() != size)
        _image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    _image.setDevicePixelRatio(dpr);
    _image.fill(Qt::transparent);
    _looks.clear();
    _pendingDirty.clear();
    _dirty = QRegion(_image.rect());
}

void InkLayer::shift(const QPoint &offset)
{
    const QRect whole = _image.rect();
    if (qAbs(offset.x()) >= whole.width() || qAbs(offset.y()) >= whole.height()) {
        reset(_image.size(), _dpr);
        return;
    }
    QImage moved(_image.size(), QImage::Format_ARGB32_Premultiplied);
    moved.setDevicePixelRatio(_dpr);
    moved.fill(Qt::transparent);
    {
        QPainter painter(&moved);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(offset) / _dpr, _image);
    }
    _image = moved;
    _dirty.translate(offset);
    _dirty &= whole;
    _dirty += QRegion(whole) - QRegion(whole.translated(offset));
    for (Look &look : _looks)
        look.deviceRect.translate(offset);
}

bool InkLayer::isSettled(const Entry &entry, const QGraphicsItem *grabber)
{
    // Frames, handles, lassos and tools change with every move; they are painted each frame.
    if (!entry.object)
        return false;
    const QGraphicsItem *item = entry.item;
    if (item->isSelected() || item == grabber || item->hasFocus())
        return false;
    if (entry.path && (entry.path->isCreating() || entry.path->laserAnimation()))
        return false;
    const BSmartAnimation *animation = entry.object->smartAnimation();
    return !(animation && animation->isRunning());
}

InkLayer::Look InkLayer::lookOf(const Entry &entry) const
{
    const QGraphicsItem *item = entry.item;
    Look look;
    look.deviceRect = entry.deviceRect;
    look.bounds = entry.bounds;
    look.sceneTransform = item->sceneTransform();
    look.z = item->zValue();
    look.opacity = item->effectiveOpacity();
    // A stroke is known in full; other kinds, a stroke with parts of its own or an effect, and
    // fancy ink with its layered inks are rendered again whenever they are exposed.
    const BPath *path = entry.path;
    if (!path || entry.hasChildren || item->graphicsEffect() ||
        path->objectType() == ToolSelection::T_PEN_FANCY)
        return look;
    look.comparable = true;
    look.type = path->objectType();
    look.usesCache = path->usesCache();
    look.cacheValid = path->isCacheValid();
    if (look.usesCache && look.cacheValid) {
        const QPixmap pixmap = path->cachePixmap();
        look.pixmapKey = pixmap.isNull() ? 0 : pixmap.cacheKey();
        look.cacheOffset = path->cacheOffset();
        look.cacheOpacity = path->cacheOpacity();
    }
    look.pen = path->pen();
    look.brush = path->brush();
    look.path = path->path();
    look.markers = path->endMarkers();
    look.shapeRect = path->shapeInitRect();
    look.lastWidth = path->lastWidth();
    look.showFlags = extrasShown(path);
    return look;
}

// Compares in place, without copies: this runs for every layered object of every frame.
bool InkLayer::stillLooksLike(const Look &known, const Entry &entry)
{
    const QGraphicsItem *item = entry.item;
    if (known.deviceRect != entry.deviceRect || known.bounds != entry.bounds || known.z != item->zValue() ||
        known.opacity != item->effectiveOpacity() || known.sceneTransform != item->sceneTransform())
        return false;
    const BPath *path = entry.path;
    if (!path || known.type != path->objectType() || known.usesCache != path->usesCache() ||
        known.cacheValid != path->isCacheValid())
        return false;
    if (known.usesCache && known.cacheValid) {
        const QPixmap &pixmap = path->cachePixmap();
        if (known.pixmapKey != (pixmap.isNull() ? 0 : pixmap.cacheKey()) ||
            known.cacheOffset != path->cacheOffset() || known.cacheOpacity != path->cacheOpacity())
            return false;
    }
    return known.pen == path->pen() && known.brush == path->brush() && known.path == path->path() &&
           known.markers == path->endMarkers() && known.shapeRect == path->shapeInitRect() &&
           known.lastWidth == path->lastWidth() && known.showFlags == extrasShown(path) &&
           !entry.hasChildren && !item->graphicsEffect();
}

void InkLayer::markDirty(const QRect &rect)
{
    if (!rect.isEmpty())
        _pendingDirty.append(rect);
}

void InkLayer::flushDirty()
{
    if (_pendingDirty.isEmpty())
        return;
    if (_pendingDirty.size() > MaxDirtyPieces) {
        QRect bounds;
        for (const QRect &rect : qAsConst(_pendingDirty))
            bounds |= rect;
        _dirty += bounds & _image.rect();
    } else {
        for (const QRect &rect : qAsConst(_pendingDirty))
            _dirty += rect & _image.rect();
    }
    _pendingDirty.clear();
}

// Renders the layered objects into the given part of the layer, piece by piece. Each piece gets a
// painter on exactly its pixels, so an object that sets its own clip cannot paint beyond it.
void InkLayer::render(const QRegion &area, const QTransform &view, const DrawItems &drawItems)
{
    const int stride = _image.bytesPerLine();
    QVector<QGraphicsItem *> pieceItems;
    for (const QRect &piece : area) {
        pieceItems.clear();
        for (const Entry &entry : qAsConst(_entries)) {
            if (entry.layered && entry.deviceRect.intersects(piece))
                pieceItems.append(entry.item);
        }
        QImage target(_image.bits() + piece.y() * stride + piece.x() * 4, piece.width(), piece.height(),
                      stride, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(_dpr);
        target.fill(Qt::transparent);
        _renderedPixels += qint64(piece.width()) * piece.height();
        if (pieceItems.isEmpty())
            continue;
        QPainter painter(&target);
        painter.setWorldTransform(view * QTransform::fromTranslate(-piece.x() / _dpr, -piece.y() / _dpr));
        drawItems(&painter, pieceItems.size(), pieceItems.data());
    }
}
