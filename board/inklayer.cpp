#include "board/inklayer.h"

#include "board/inklayerstate.h"
#include "document/bobject.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/toolselection.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>

#include <limits>
#include <typeinfo>

namespace {

// More separate dirty rectangles than this are merged into their bounding rectangle: a region of
// thousands of pieces costs more to build than rendering the area in one go.
const int MaxDirtyPieces = 32;

// The extra drawings a shape shows: circle centre, circle radius, inscribed circle.
int extrasShown(const BPath *path)
{
    return (path->circleShowCenter() ? 1 : 0) | (path->circleShowRadius() ? 2 : 0) |
           (path->triangleShowInscribedCircle() ? 4 : 0);
}

// A frame's pass over thousands of objects waits mostly for memory: each object, and Qt's data of
// its item, lie in allocations of their own that the view's own pass over them has pushed out of
// the caches again. Asking for those of the objects a few places ahead lets the loads overlap.
inline void prefetch(const char *address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address)
#endif
}

class ItemMemory : public QGraphicsItem
{
public:
    static void prefetchObject(const QGraphicsItem *item)
    {
        // the object's own fields lie around its item part
        const char *object = reinterpret_cast<const char *>(item);
        for (int offset = -256; offset < 448; offset += 64)
            prefetch(object + offset);
    }
    static void prefetchItemData(const QGraphicsItem *item)
    {
        // a pointer to a protected member of the base reaches it in any item
        constexpr auto data = &ItemMemory::d_ptr;
        const char *itemData = reinterpret_cast<const char *>((item->*data).data());
        for (int offset = 0; offset < 384; offset += 64)
            prefetch(itemData + offset);
    }
};
const int PrefetchAhead = 6;

} // namespace

InkLayer::InkLayer() : d(new State)
{
    d->refineTimer.setSingleShot(true);
    QObject::connect(&d->refineTimer, &QTimer::timeout, [state = d.get()] { state->refineTimeout(); });
}

InkLayer::~InkLayer() = default;

void InkLayer::paint(QPainter *painter, const QRegion &exposed, const QSize &viewportSize,
                     QGraphicsScene *scene, int count, QGraphicsItem *items[], const DrawItems &drawItems)
{
    d->paint(painter, exposed, viewportSize, scene, count, items, drawItems);
}

void InkLayer::invalidate()
{
    d->resetDue = true;
    // nothing is left to refine: the next frame renders everything
    d->standIn = QRegion();
    d->refineDue = false;
    d->refineTimer.stop();
    d->cancelSharpRender();
    d->cancelAheadRender();
    d->kept.clear();
}

void InkLayer::setRepaintRequester(const RequestRepaint &request)
{
    d->requestRepaint = request;
}

bool InkLayer::isRefining() const
{
    return !d->standIn.isEmpty() || d->sharpUnshown;
}

int InkLayer::layeredCount() const
{
    return d->layeredCount;
}

qint64 InkLayer::renderedPixels() const
{
    return d->renderedPixels;
}

void InkLayer::State::paint(QPainter *painter, const QRegion &exposed, const QSize &viewportSize,
                            QGraphicsScene *scene, int count, QGraphicsItem *items[],
                            const DrawItems &drawItems)
{
    const QTransform view = painter->worldTransform();
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    toDevice = QTransform::fromScale(dpr, dpr);
    prepare(scene, view, (QSizeF(viewportSize) * dpr).toSize(), dpr);
    if (image.isNull()) {
        // no memory for the layer (or no viewport): paint as the view does without one
        resetDue = true;
        layeredCount = 0;
        drawItems(painter, count, items);
        return;
    }
    const QRegion area = dpr == 1.0 ? exposed : toDevice.map(exposed);
    ++frame;
    renderedPixels = 0;

    takeRefineStep(area);
    gatherAndCompare(scene, view, dpr, area, count, items);
    forgetVanished(area);
    adoptLooks = false;
    flushDirty();
    renderStale(area, view, drawItems);
    drawLayer(painter, exposed);
    drawTheRest(painter, count, items, drawItems);
    sharpUnshown = false;
    scheduleRefine(viewChanged, area);
    viewChanged = false;
}

// The exposed top-level items, each compared with what the layer holds as soon as it is met, while
// its data is at hand; children are painted with their top-level item. From the lowest stacking
// value of an object still being drawn up nothing is layered.
void InkLayer::State::gatherAndCompare(QGraphicsScene *scene, const QTransform &view, qreal dpr,
                                       const QRegion &area, int count, QGraphicsItem *items[])
{
    const QGraphicsItem *grabber = scene->mouseGrabberItem();
    double split = std::numeric_limits<double>::infinity();
    QHash<const QGraphicsItem *, int> parents; // top-level items with children: their entry or -1
    entries.clear();
    entryOfItem.resize(count);
    layeredCount = 0;
    foundCount = 0;
    int guess = 0;
    for (int i = 0; i < count; ++i) {
        if (i + 2 * PrefetchAhead < count)
            ItemMemory::prefetchObject(items[i + 2 * PrefetchAhead]);
        if (i + PrefetchAhead < count)
            ItemMemory::prefetchItemData(items[i + PrefetchAhead]);
        entryOfItem[i] = -1;
        QGraphicsItem *top = items[i]->parentItem() ? items[i]->topLevelItem() : items[i];
        if (top != items[i] || !parents.isEmpty()) {
            const auto seen = parents.constFind(top);
            if (seen != parents.constEnd()) {
                entryOfItem[i] = *seen;
                continue;
            }
            if (top != items[i])
                parents.insert(top, -1);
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
        entry.deviceRect = dpr == 1.0 ? logical : toDevice.mapRect(QRectF(logical)).toAlignedRect();
        if (!area.intersects(entry.deviceRect))
            continue;
        // most objects are plain strokes, which need no search of the class tree
        entry.path = typeid(*top) == typeid(BPath) ? static_cast<BPath *>(top) : dynamic_cast<BPath *>(top);
        entry.object = entry.path ? static_cast<BObject *>(entry.path) : dynamic_cast<BObject *>(top);
        entry.z = top->zValue();
        entry.settled = isSettled(entry, grabber);
        if (!entry.settled)
            split = qMin(split, entry.z);
        entry.layered = entry.settled && entry.z < split;
        if (entry.layered)
            compareWithLayer(entry, guess);
        entryOfItem[i] = entries.size();
        if (entry.hasChildren)
            parents.insert(top, entries.size());
        entries.append(entry);
    }
    // Objects met before one still being drawn at or below their stacking value are not layered
    // after all (the view lists objects by stacking order, so these are few and came last).
    if (split != std::numeric_limits<double>::infinity()) {
        for (Entry &entry : entries) {
            if (entry.layered && entry.z >= split)
                leaveOut(entry);
        }
    }
}

// One layered object against what the layer holds. Right after the view changed, the
// transformed picture stands for the objects as they are now.
void InkLayer::State::compareWithLayer(Entry &entry, int &guess)
{
    ++layeredCount;
    ++foundCount;
    entry.slot = slotOf(entry.item, guess);
    if (entry.slot >= 0) {
        guess = entry.slot + 1;
        Look &known = looks[size_t(entry.slot)];
        if (known.frame == frame)
            --foundCount; // met twice in one frame
        // a kind that cannot be compared is taken as the transformed picture shows it, too
        if (known.comparable ? stillLooksLike(known, entry, adoptLooks) : adoptLooks) {
            known.frame = frame;
            known.deviceRect = entry.deviceRect.translated(-panned);
            places.put(entry.slot, known.deviceRect);
            return;
        }
        Look look = lookOf(entry);
        look.frame = frame;
        // after a change of the view the earlier place is in the transformed picture
        const QRect was = known.deviceRect.translated(panned);
        markDirty(adoptLooks ? pictureTransform.mapRect(QRectF(was)).toAlignedRect().adjusted(-1, -1, 1, 1)
                             : was);
        markDirty(entry.deviceRect);
        known = std::move(look);
        places.put(entry.slot, known.deviceRect);
        return;
    }
    // New to the layer. Right after a change of the view that is an object that came into view
    // (rendered when refining) or one the earlier picture did not show (rendered now).
    Look look = lookOf(entry);
    look.frame = frame;
    if (!adoptLooks || pictureCovers.intersects(entry.deviceRect))
        markDirty(entry.deviceRect);
    entry.slot = hold(std::move(look));
    guess = entry.slot + 1;
}

// An object compared before the frame found that it is not layered: the layer lets go of it
// like of any object no longer layered.
void InkLayer::State::leaveOut(Entry &entry)
{
    entry.layered = false;
    --layeredCount;
    Look &look = looks[size_t(entry.slot)];
    if (look.frame == frame) {
        look.frame = 0;
        --foundCount;
    }
    if (adoptLooks)
        markDirty(entry.deviceRect); // the transformed picture shows it, and the view paints it too
}

void InkLayer::State::forgetVanished(const QRegion &area)
{
    // Objects the layer holds in the exposed area that are no longer layered there: removed,
    // hidden, moved away, or now above the split. None when the frame found every look. Right
    // after a change of the view the looks are where the transformed picture shows them.
    if (foundCount == int(slotOfItem.size()))
        return;
    if (!adoptLooks) {
        // only the looks in the exposed area: a stroke drawn on a page of thousands of objects
        // exposes a few of them at a time
        QVector<int> vanished;
        for (int slot : places.within(area.boundingRect().translated(-panned))) {
            const Look &look = looks[size_t(slot)];
            if (look.item && look.frame != frame && area.intersects(look.deviceRect.translated(panned)))
                vanished.append(slot);
        }
        for (int slot : qAsConst(vanished)) {
            markDirty(looks[size_t(slot)].deviceRect.translated(panned));
            release(slot);
        }
        return;
    }
    for (size_t slot = 0; slot < looks.size(); ++slot) {
        const Look &look = looks[slot];
        if (!look.item || look.frame == frame)
            continue;
        // where the transformed picture shows it
        const QRect at = look.deviceRect.translated(panned);
        const QRect shown = pictureTransform.mapRect(QRectF(at)).toAlignedRect().adjusted(-1, -1, 1, 1);
        if (area.intersects(shown))
            markDirty(shown);
        release(int(slot));
    }
}

void InkLayer::State::renderStale(const QRegion &area, const QTransform &view, const DrawItems &drawItems)
{
    const QRegion stale = dirty & area;
    if (!stale.isEmpty()) {
        render(stale, view, drawItems);
        dirty -= stale;
        standIn -= stale;
    }
}

void InkLayer::State::drawLayer(QPainter *painter, const QRegion &exposed) const
{
    // Whatever the layer shows in the exposed area belongs to an object it still knows (or stands
    // in for it until it is rendered again).
    if (slotOfItem.isEmpty())
        return;
    painter->save();
    painter->resetTransform();
    painter->setOpacity(1.0);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setClipRegion(exposed, Qt::IntersectClip);
    painter->drawImage(QPointF(0, 0), image);
    painter->restore();
}

void InkLayer::State::drawTheRest(QPainter *painter, int count, QGraphicsItem *items[],
                                  const DrawItems &drawItems) const
{
    // Everything else in stacking order: the objects above the split and what is not an object.
    QVector<QGraphicsItem *> rest;
    rest.reserve(count - layeredCount);
    for (int i = 0; i < count; ++i) {
        const int entry = entryOfItem[i];
        if (entry < 0 || !entries[entry].layered)
            rest.append(items[i]);
    }
    if (!rest.isEmpty())
        drawItems(painter, rest.size(), rest.data());
}

int InkLayer::State::slotOf(const QGraphicsItem *item, int guess) const
{
    if (guess < int(looks.size()) && looks[size_t(guess)].item == item)
        return guess;
    return slotOfItem.value(item, -1);
}

int InkLayer::State::hold(Look &&look)
{
    int slot;
    if (!freeSlots.isEmpty()) {
        slot = freeSlots.takeLast();
        looks[size_t(slot)] = std::move(look);
    } else {
        slot = int(looks.size());
        looks.push_back(std::move(look));
    }
    slotOfItem.insert(looks[size_t(slot)].item, slot);
    places.put(slot, looks[size_t(slot)].deviceRect);
    return slot;
}

void InkLayer::State::release(int slot)
{
    slotOfItem.remove(looks[size_t(slot)].item);
    places.remove(slot);
    looks[size_t(slot)] = Look();
    freeSlots.append(slot);
}

void InkLayer::State::forgetAll()
{
    looks.clear();
    slotOfItem.clear();
    freeSlots.clear();
    places.clear();
}

bool InkLayer::State::isSettled(const Entry &entry, const QGraphicsItem *grabber)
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

InkLayer::State::Look InkLayer::State::lookOf(const Entry &entry) const
{
    const QGraphicsItem *item = entry.item;
    Look look;
    look.item = entry.item;
    look.deviceRect = entry.deviceRect.translated(-panned);
    look.bounds = entry.bounds;
    look.sceneTransform = item->sceneTransform();
    look.z = entry.z;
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
        // a picture drawn from the path is known from the path and pen: asking for it would make it
        look.cacheFromPath = path->isCacheFromPath();
        if (!look.cacheFromPath)
            look.pixmap = path->cachePixmap();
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
bool InkLayer::State::stillLooksLike(const Look &known, const Entry &entry, bool anywhere) const
{
    const QGraphicsItem *item = entry.item;
    if ((!anywhere && known.deviceRect != entry.deviceRect.translated(-panned)) ||
        known.bounds != entry.bounds || known.z != entry.z || entry.hasChildren)
        return false;
    const BPath *path = entry.path;
    if (!path || known.type != path->objectType() || known.usesCache != path->usesCache() ||
        known.cacheValid != path->isCacheValid())
        return false;
    if (known.usesCache && known.cacheValid) {
        if (known.cacheFromPath != path->isCacheFromPath() || known.cacheOffset != path->cacheOffset() ||
            known.cacheOpacity != path->cacheOpacity())
            return false;
        // the same pixmap data, which nobody painted on since (that would have detached it)
        if (!known.cacheFromPath && path->cachePixmap().handle() != known.pixmap.handle())
            return false;
    }
    return known.pen == path->pen() && known.brush == path->brush() && known.path == path->path() &&
           known.markers == path->endMarkers() && known.shapeRect == path->shapeInitRect() &&
           known.lastWidth == path->lastWidth() && known.showFlags == extrasShown(path) &&
           known.opacity == item->effectiveOpacity() && known.sceneTransform == item->sceneTransform() &&
           !item->graphicsEffect();
}

void InkLayer::State::markDirty(const QRect &rect)
{
    if (!rect.isEmpty())
        pendingDirty.append(rect);
}

void InkLayer::State::flushDirty()
{
    if (pendingDirty.isEmpty())
        return;
    if (pendingDirty.size() > MaxDirtyPieces) {
        QRect bounds;
        for (const QRect &rect : qAsConst(pendingDirty))
            bounds |= rect;
        dirty += bounds & image.rect();
    } else {
        for (const QRect &rect : qAsConst(pendingDirty))
            dirty += rect & image.rect();
    }
    pendingDirty.clear();
}

// A piece that shows plain strokes and nothing else is drawn by the bands, on several threads
// when it holds many.
bool InkLayer::State::renderStrokesOnly(const QRect &piece, const QTransform &view,
                                        QVector<InkBands::Stroke> &strokes)
{
    strokes.clear();
    for (const Entry &entry : qAsConst(entries)) {
        if (!entry.layered || !entry.deviceRect.intersects(piece))
            continue;
        strokes.append(InkBands::Stroke());
        if (!InkBands::take(entry.item, entry.path, entry.deviceRect, strokes.last()))
            return false;
    }
    InkBands::render(image, piece, view, dpr, strokes);
    return true;
}

// Renders the layered objects into the given part of the layer, piece by piece. Each piece gets a
// painter on exactly its pixels, so an object that sets its own clip cannot paint beyond it.
void InkLayer::State::render(const QRegion &area, const QTransform &view, const DrawItems &drawItems)
{
    const int stride = image.bytesPerLine();
    QVector<QGraphicsItem *> pieceItems;
    QVector<InkBands::Stroke> strokes;
    for (const QRect &piece : area) {
        if (renderStrokesOnly(piece, view, strokes)) {
            renderedPixels += qint64(piece.width()) * piece.height();
            continue;
        }
        pieceItems.clear();
        for (const Entry &entry : qAsConst(entries)) {
            if (entry.layered && entry.deviceRect.intersects(piece))
                pieceItems.append(entry.item);
        }
        QImage target(image.bits() + piece.y() * stride + piece.x() * 4, piece.width(), piece.height(),
                      stride, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(dpr);
        target.fill(Qt::transparent);
        renderedPixels += qint64(piece.width()) * piece.height();
        if (pieceItems.isEmpty())
            continue;
        QPainter painter(&target);
        painter.setWorldTransform(view * QTransform::fromTranslate(-piece.x() / dpr, -piece.y() / dpr));
        drawItems(&painter, pieceItems.size(), pieceItems.data());
    }
}
