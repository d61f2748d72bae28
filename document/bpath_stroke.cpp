// Drawing a stroke: its buffers, the points as they come, its end and hit testing.
#include "document/bpath.h"

#include "app/settings/logger.h"
#include "document/drawingbufferpool.h"
#include "document/toolselection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <optional>

namespace {

// Copies elements from through to, both included, as one line of straight pieces. The element at
// from becomes the start whatever its type was, so a tail cut out of a longer path is a path of
// its own. With to below from the result is empty.
QPainterPath polylineOf(const QPainterPath &path, int from, int to)
{
    QPainterPath line;
    for (int i = from; i <= to; ++i) {
        if (i == from)
            line.moveTo(path.elementAt(i));
        else
            line.lineTo(path.elementAt(i));
    }
    return line;
}

} // namespace

// Chooses the way of drawing for the object's kind; startStroke and addPoint both go by it. Kinds
// not named here are dragged shapes, charts, which are drawn like a pen line, or None, for which
// addPoint only logs.
BPath::Builder BPath::builderOfKind() const
{
    switch (objectType()) {
    case ToolSelection::T_SELECTION:
    case ToolSelection::T_PEN_MAGIC:
    case ToolSelection::T_ERASER_SELECTDELETE:
        return Builder::Lasso;
    case ToolSelection::T_PEN_PEN:
    case ToolSelection::T_PEN_DOTTED:
    case ToolSelection::T_SHAPE_FREE:
        return Builder::Pen;
    case ToolSelection::T_PEN_HIGHTLIGHTER:
        return Builder::Highlighter;
    case ToolSelection::T_PEN_CHINESE_BRUSH:
    case ToolSelection::T_PEN_PAINT_BRUSH:
        return Builder::Brush;
    case ToolSelection::T_PEN_LASER:
        return Builder::Laser;
    case ToolSelection::T_PEN_TEXTURE:
        return Builder::Texture;
    default:
        if (ToolSelection::isDraggedShape(objectType()))
            return Builder::Shape;
        return isChartKind(objectType()) ? Builder::Pen : Builder::None;
    }
}

// A dragged shape starts as a rectangle of no size at the press. For the others the press is a
// point whose last and current positions are equal, which the builders below rely on for the first
// dot or stamp.
void BPath::startStroke(const QPointF &pressPoint)
{
    if (builderOfKind() == Builder::Shape)
        setShapeFromRect(QRectF(pressPoint, QSizeF(0, 0)));
    else
        addPoint(pressPoint, pressPoint);
}

void BPath::addPoint(const QPointF &lastPosition, const QPointF &position)
{
    // The rectangle is not normalized: with the initial corner at (10, 10) and the pen at (4, 30)
    // its width is -6 and its height 20.
    const QRectF rect(rare().shapeInitRect.topLeft(), position);
    // The freehand builders read nothing but the top left corner of this rectangle, and use it as
    // the start of the line. For the first point it must therefore be the pen's position and not
    // the corner of the initial rectangle. A textured line counts as begun once its centre line
    // has points, even while its outline is empty.
    const QRectF press =
        _path.isEmpty() && rare().texturedLine.isEmpty() ? QRectF(position, QSizeF(0, 0)) : rect;
    switch (builderOfKind()) {
    case Builder::Lasso:
        extendLassoStroke(press, lastPosition, position);
        break;
    case Builder::Pen:
        extendStroke(press, lastPosition, position);
        break;
    case Builder::Highlighter:
        extendHighlighterStroke(press, lastPosition, position);
        break;
    case Builder::Brush:
        extendBrushStroke(press, lastPosition, position);
        break;
    case Builder::Laser:
        extendLaserStroke(press, lastPosition, position);
        break;
    case Builder::Texture:
        extendTextureStroke(press, lastPosition, position);
        break;
    case Builder::Shape:
        setShapeFromRect(rect);
        break;
    case Builder::None:
        qDebug() << "Unknown shape object type";
        break;
    }
}

// The short line matters: QPainterPath calls a path with nothing but a moveTo empty, and drops a
// line to the point it is already at. With an offset other than zero the next point finds the
// stroke begun, and a press without movement still leaves something to draw.
void BPath::firstPoint(QPainterPath &target, const QPointF &p, const QPointF &offset)
{
    target = QPainterPath();
    target.moveTo(p);
    target.lineTo(p + offset);
}

// Tells whether the stroke may draw into its pool buffers now. On false a builder still extends
// the path and leaves out the buffer drawing, so no points are lost.
bool BPath::prepareBuffers()
{
    const StrokeDrawingPart &d = drawingPart();
    if (!d.frontBuffer || !d.backBuffer)
        return false;
    return DrawingBufferPool::instance().prepare(d.cacheSlot);
}

// The front buffer is the back buffer with the pending tail drawn over it. Only the area that the
// old and the new tail cover can differ, so only that area is made again.
void BPath::redrawFrontBuffer(const QRectF &dirty)
{
    const StrokeDrawingPart &d = drawingPart();
    // Rounded outwards to whole pixels and cut to the buffer; a change wholly outside the buffer
    // leaves nothing to do.
    const QRect area = dirty.translated(d.bufferOrigin).toAlignedRect() & d.frontBuffer->rect();
    if (area.isEmpty())
        return;
    QPainter painter(d.frontBuffer);
    // Source mode replaces pixels, transparency included. Blending would leave the old tail
    // visible under the new one.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, Qt::transparent);
    painter.drawPixmap(area, *d.backBuffer, area);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The clip is set before drawOnBuffer moves the painter, so it is in buffer pixels. It keeps
    // the tail from being blended a second time over pixels that were not restored from the back
    // buffer.
    painter.setClipRect(area);
    drawOnBuffer(painter, d.segmentPath);
}

// Buffer pixels lie the buffer origin away from the scene.
void BPath::drawOnBuffer(QPainter &painter, const QPainterPath &path) const
{
    const StrokeDrawingPart &d = drawingPart();
    setDrawingHints(painter);
    painter.setPen(_pen);
    // The painter stays moved afterwards, so a second call with the same painter would shift
    // twice.
    painter.translate(d.bufferOrigin);
    painter.drawPath(path);
}

void BPath::extendStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position)
{
    Q_UNUSED(lastPosition)
    // This runs for every point of the pen: as painting does, it logs its stopwatch only when the
    // log is verbose, and a stroke drawn through the buffers shows its change itself
    // (showSegment) instead of changing its geometry.
    static const bool verbose = Logger::levelFromArguments(QCoreApplication::arguments()) >= Logger::Verbose;
    // Held outside the block so that the timer runs until the method returns.
    std::optional<ScopeTimer> timer;
    if (verbose) {
        timer.emplace(QStringLiteral("Drawing done in "));
        qDebug() << "Visible: " << isVisible();
    }
    const bool live = _usePenCache && prepareBuffers();
    // Without buffers the stroke goes back to its ordinary bounds, and the scene is told of the
    // geometry before the path changes.
    if (!live) {
        dropLiveBounds();
        geometryChanged();
    }
    const double margin = _pen.widthF() + 2;
    // Taken before the tail changes: the pixels of the old tail have to be restored too, also
    // where smoothing moves the line away from them.
    QRectF dirty = drawingPart().segmentPath.controlPointRect();
    if (_path.isEmpty()) {
        firstPoint(_path.edit(), rect.topLeft(), QPointF(-1, -1));
        if (live) {
            ownDrawingPart().segmentPath = _path;
            dirty = drawingPart().segmentPath.controlPointRect().adjusted(-margin, -margin, margin, margin);
            redrawFrontBuffer(dirty);
            showSegment(dirty);
        }
        return;
    }

    _path.lineTo(position);
    if (live)
        ownDrawingPart().segmentPath.lineTo(position);
    const int count = _path.elementCount();
    // A new point smooths the one before it and stays raw itself until the next arrives. With a
    // (0, 0), b (10, 0) and c (10, 10), b moves to (7.5, 2.5). Two elements have no inner point to
    // smooth.
    if (count > 2) {
        const QPointF a = _path.elementAt(count - 3);
        const QPointF b = _path.elementAt(count - 2);
        const QPointF c = _path.elementAt(count - 1);
        const QPointF smoothed = (a + 2 * b + c) / 4;
        _path.setElementPositionAt(count - 2, smoothed.x(), smoothed.y());
        if (live) {
            // The buffers must show the smoothed stroke: the finished stroke's pixmap is taken
            // from them, so a corner flushed unsmoothed would stick out of the stroke's bounds.
            const int n = drawingPart().segmentPath.elementCount();
            ownDrawingPart().segmentPath.setElementPositionAt(n - 2, smoothed.x(), smoothed.y());
            // At ten points the settled part of the tail goes to the back buffer for good.
            // Elements 0 to 6 are drawn there and 6 to 9 stay pending; element 6 is in both, so
            // the line has no gap. The last point is still to be smoothed and must not be flushed.
            // From four points the tail then grows by six before the next flush.
            if (n >= 10) {
                QPainter painter(drawingPart().backBuffer);
                drawOnBuffer(painter, polylineOf(drawingPart().segmentPath, 0, n - 4));
                painter.end();
                ownDrawingPart().segmentPath = polylineOf(drawingPart().segmentPath, n - 4, n - 1);
            }
        }
    }
    if (!live)
        return;
    // Old and new tail together: after a flush the new tail is short, and the part just moved to
    // the back buffer must be copied to the front as well. The margin covers the pen's width
    // around the centre line.
    dirty |= drawingPart().segmentPath.controlPointRect();
    dirty.adjust(-margin, -margin, margin, margin);
    redrawFrontBuffer(dirty);
    showSegment(dirty);
}

// Drawn through the buffers, a pen stroke is known to the scene by bounds that grow ahead of the
// pen. A new point repaints only its own segment; only a step past the bounds has the scene take
// the stroke's new geometry, which repaints all of it and looks over every object of the page.
// Each step adds at least as much as the bounds already span, so a long stroke takes few.
void BPath::showSegment(const QRectF &area)
{
    const double LeastStep = 96;
    StrokeDrawingPart &d = ownDrawingPart();
    QRectF &bounds = d.liveBounds;
    if (bounds.isNull()) {
        prepareGeometryChange();
        bounds = area.adjusted(-LeastStep, -LeastStep, LeastStep, LeastStep);
        _cachedBoundingRect = QRectF();
        return; // the scene repaints all of the new bounds
    }
    if (!bounds.contains(area)) {
        // Qt needs this call before the bounds change, or its index keeps the item under the old
        // rectangle.
        prepareGeometryChange();
        // Only a side that was passed moves. With bounds from 0 to 200 and an area reaching 205,
        // the step is the larger of 96 and 200, and the right side moves to 405.
        const double dx = qMax(LeastStep, bounds.width());
        const double dy = qMax(LeastStep, bounds.height());
        QRectF grown = bounds;
        if (area.left() < bounds.left())
            grown.setLeft(area.left() - dx);
        if (area.right() > bounds.right())
            grown.setRight(area.right() + dx);
        if (area.top() < bounds.top())
            grown.setTop(area.top() - dy);
        if (area.bottom() > bounds.bottom())
            grown.setBottom(area.bottom() + dy);
        bounds = grown;
        _cachedBoundingRect = QRectF();
        return;
    }
    if (cacheMode() != QGraphicsItem::NoCache)
        update(area); // Qt's cache of the item learns of the change only so
    else if (QGraphicsScene *board = scene())
        board->update(sceneTransform().mapRect(area));
}

// Ends the grown bounds, so the bounding rectangle is no longer larger than the stroke needs.
// Without such bounds it returns before telling the scene anything.
void BPath::dropLiveBounds()
{
    if (!_drawing || _drawing->liveBounds.isNull())
        return;
    prepareGeometryChange();
    _drawing->liveBounds = QRectF();
    _cachedBoundingRect = QRectF();
}

// Adds the points raw, with neither smoothing nor buffers, and reports new geometry for each one.
// The laser stroke is extended through here too.
void BPath::extendHighlighterStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position)
{
    Q_UNUSED(lastPosition)
    geometryChanged();
    if (_path.isEmpty())
        firstPoint(_path.edit(), rect.topLeft(), QPointF(-1, -1));
    else
        _path.lineTo(position);
}

void BPath::extendLaserStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position)
{
    _pen.setJoinStyle(Qt::RoundJoin);
    _pen.setCapStyle(Qt::RoundCap);
    extendHighlighterStroke(rect, lastPosition, position);
}

// Collects pieces in the pending segment until stampPendingSegment finds them long enough for a
// stamp. On the press both positions are equal, Qt drops the line, and the segment is left with
// its moveTo alone; that single element is how the first magic stamp is recognized.
void BPath::extendLassoStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position)
{
    StrokeDrawingPart &d = ownDrawingPart();
    prepareGeometryChange();
    if (_path.isEmpty()) {
        firstPoint(_path.edit(), rect.topLeft(), QPointF(1, 1));
        d.segmentPath = QPainterPath();
    }
    d.segmentPath.moveTo(lastPosition);
    d.segmentPath.lineTo(position);
    stampPendingSegment(false);
}

// The first segment is a line of one unit back from the press, so it has a length. Later ones add
// a line to a new path, which QPainterPath starts at (0, 0).
QPainterPath BPath::nextBrushSegment(const QPointF &firstPoint, const QPointF &currentPoint) const
{
    QPainterPath segment;
    if (_path.isEmpty()) {
        segment.moveTo(firstPoint);
        segment.lineTo(firstPoint - QPointF(1, 1));
    } else {
        segment.lineTo(currentPoint);
    }
    return segment;
}

void BPath::extendBrushStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position)
{
    StrokeDrawingPart &d = ownDrawingPart();
    prepareGeometryChange();
    if (_path.isEmpty())
        d.segmentPath = QPainterPath();
    // The segment starts where the last one ended, not at the event's last position, so
    // neighbouring segments join. The event's position serves only while no end is known.
    if (d.lastPoint.isNull())
        d.lastPoint = lastPosition;
    QPainterPath start;
    start.moveTo(d.lastPoint);
    d.segmentPath = appendFlattenedPath(d.segmentPath, start, false);
    d.segmentPath = appendFlattenedPath(d.segmentPath, nextBrushSegment(rect.topLeft(), position), true);
    // Must be read before stamping, which moves the pending segment into the path and empties it.
    d.lastPoint = d.segmentPath.currentPosition();
    stampPendingSegment(true);
}

// Only the new segment is stroked and drawn: the outline of the whole line is the outlines of its
// segments one after the other, and stroking it all again made every point slower than the last.
void BPath::extendTextureStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position)
{
    geometryChanged();
    QPainterPath fresh;
    if (rare().texturedLine.isEmpty()) {
        firstPoint(ownRare().texturedLine, rect.topLeft(), QPointF(-1, -1));
        fresh = rare().texturedLine;
        _path = QPainterPath();
    }
    fresh.moveTo(lastPosition);
    fresh.lineTo(position);
    ownRare().texturedLine.moveTo(lastPosition);
    ownRare().texturedLine.lineTo(position);

    QPainterPathStroker stroker;
    stroker.setWidth(_pen.width());
    const QPainterPath outline = stroker.createStroke(fresh);
    // An outline already begun gets the new piece. If it is empty although the centre line has
    // more elements than the fresh piece, it is made once from the whole line; otherwise the fresh
    // outline is all there is.
    if (!_path.isEmpty())
        _path.addPath(outline); // keeps the outline's winding fill
    else if (rare().texturedLine.elementCount() > fresh.elementCount())
        _path = stroker.createStroke(rare().texturedLine);
    else
        _path = outline;
    // drawOnBuffer paints with the object's pen, so the pen must carry the texture before that
    // call.
    _brush.setTexture(patternPixmap());
    _pen.setBrush(_brush);
    if (!prepareBuffers())
        return;

    const StrokeDrawingPart &d = drawingPart();
    QPainter painter(d.backBuffer);
    drawOnBuffer(painter, outline);
    // This painter is still in scope below, so it has to be ended before its pixmap is copied.
    painter.end();

    // the back buffer changed only under the new segment; the front buffer is its copy
    const double margin = _pen.widthF() + 2;
    const QRect area = outline.controlPointRect()
                           .adjusted(-margin, -margin, margin, margin)
                           .translated(d.bufferOrigin)
                           .toAlignedRect() &
                       d.frontBuffer->rect();
    QPainter front(d.frontBuffer);
    front.setCompositionMode(QPainter::CompositionMode_Source);
    front.drawPixmap(area, *d.backBuffer, area);
}

// Draws the stamp along the pending segment into the front buffer, then moves the segment to the
// path. Dense stamps lie about one unit apart, for brushes; otherwise they lie one stamp width
// apart, and a shorter segment stays pending. Without usable buffers the path and bounds still
// advance.
void BPath::stampPendingSegment(bool dense)
{
    if (!_usesCache)
        qDebug() << "Error: tool update cache but uses cache is not set.";
    prepareGeometryChange();
    const bool canDraw = prepareBuffers();
    const int type = objectType();
    const double width = _pen.widthF();

    // The press of the magic pen: one stamp centred on the pressed point, which is the top left of
    // the path because its first line runs by (1, 1). The pending segment is left as it is.
    if (type == ToolSelection::T_PEN_MAGIC && !dense && _path.elementCount() == 2 &&
        drawingPart().segmentPath.elementCount() == 1) {
        // The pen width is a percentage of the pattern's size: a pattern 64 wide at pen width 50
        // gives a stamp 32 wide.
        const int wanted = int(patternPixmap().width() * width / 100);
        if (rare().stamp.width() != wanted)
            ownRare().stamp = scaledPatternStamp(width);
        const QPointF corner = _path.boundingRect().topLeft();
        const QPointF half(rare().stamp.width() / 2, rare().stamp.height() / 2);
        if (canDraw) {
            QPainter painter(drawingPart().frontBuffer);
            setDrawingHints(painter);
            painter.drawPixmap(corner - half + drawingPart().bufferOrigin, rare().stamp);
        }
        _cachedBoundingRect = QRectF(corner - half, rare().stamp.size());
        _lastWidth = width;
        return;
    }

    const double length = drawingPart().segmentPath.length();
    // Too short for a stamp: the segment is kept, and the next piece is added to it.
    if (!dense && length < rare().stamp.width())
        return;
    // The free shape and both brushes keep the stamp they have; for other kinds it follows the pen
    // width.
    if (type != ToolSelection::T_SHAPE_FREE && type != ToolSelection::T_PEN_PAINT_BRUSH &&
        type != ToolSelection::T_PEN_CHINESE_BRUSH &&
        rare().stamp.width() != int(patternPixmap().width() * width / 100))
        ownRare().stamp = scaledPatternStamp(width);

    // The step is a fraction of the segment's length. A stamp 20 wide on a length of 70 gives
    // about 0.286, so three stamps at 20, 40 and 60; the remaining 10 are not carried over. A
    // dense segment with a diagonal of 50 gets a step of 0.02. The value 2.0 for a segment of no
    // length means that nothing is drawn.
    double step = 0;
    if (dense) {
        const QRectF bounds = drawingPart().segmentPath.boundingRect();
        const double diagonal = QLineF(bounds.topLeft(), bounds.bottomRight()).length();
        step = diagonal > 0 ? 1.0 / diagonal : 2.0;
    } else {
        step = length > 0 ? rare().stamp.width() / length : 2.0;
    }
    // A step of 0, as a stamp without width gives, would keep the loop below from ending.
    if (step > 0 && step <= 1 && canDraw && !rare().stamp.isNull()) {
        QPainter painter(drawingPart().frontBuffer);
        setDrawingHints(painter);
        const QPoint half(rare().stamp.width() / 2, rare().stamp.height() / 2);
        // Counting from 1 leaves out the segment's start.
        for (int i = 1; i * step <= 1.0; ++i) {
            const QPointF at = drawingPart().segmentPath.pointAtPercent(i * step);
            painter.drawPixmap(at - half + drawingPart().bufferOrigin, rare().stamp);
        }
    }
    if (_drawing) {
        _path.addPath(_drawing->segmentPath);
        _drawing->segmentPath = QPainterPath();
    }
    const QSizeF size = rare().stamp.size();
    // Stamps are centred on the path, so they reach half their size beyond it.
    _cachedBoundingRect = _path.boundingRect().adjusted(-size.width() / 2, -size.height() / 2,
                                                        size.width() / 2, size.height() / 2);
    _lastWidth = width;
}

// Scales the pattern by the pen width as a percentage, without smoothing. Either side is at least
// one pixel: 64 at width 1 would otherwise be cut to 0 and give a null pixmap.
QPixmap BPath::scaledPatternStamp(double width) const
{
    if (patternPixmap().isNull())
        return QPixmap();
    const QSize size(qMax(1, int(patternPixmap().width() * width / 100)),
                     qMax(1, int(patternPixmap().height() * width / 100)));
    return patternPixmap().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Returns true when the object stays a plain stroke, and false when it was handed on by a signal;
// the release handler then leaves it alone. A call after the stroke has ended changes nothing.
bool BPath::endStroke()
{
    if (!_creating)
        return true;
    if (_optimizeDrawingCache)
        setCacheMode(QGraphicsItem::NoCache);
    _creating = false;
    if (_usesCache && !_cacheValid) {
        captureDrawingCache();
        update();
    }

    const int type = objectType();
    if (type == ToolSelection::T_SELECTION || type == ToolSelection::T_ERASER_SELECTDELETE) {
        setData(ToolSelection::ID_TODELETE, false);
        QPainterPath area = _path;
        // Two elements are a press without movement, passed on as that short line. A longer lasso
        // gets the line between its start and end added, is sampled at 50 even steps from 0 to
        // 0.98 of its length, rounded to whole coordinates and closed.
        if (area.elementCount() != 2) {
            const QPointF start = area.elementAt(0);
            const QPointF end = area.currentPosition();
            area.moveTo(start);
            area.lineTo(end);
            QPolygonF polygon;
            for (int i = 0; i < 50; ++i) {
                const QPointF p = area.pointAtPercent(i * 0.02);
                polygon << QPointF(qRound(p.x()), qRound(p.y()));
            }
            area = QPainterPath();
            area.addPolygon(polygon);
            area.closeSubpath();
        }
        // Deletion waits for the event loop, so the object outlives the signal and the running
        // mouse handler. It is hidden first, so the lasso is out of view when receivers act on the
        // area.
        deleteLater();
        hide();
        emit selectionArea(area);
        return false;
    }
    if (type == ToolSelection::T_PEN_LASER)
        startLaserFade(true);
    // A drawing duration of 0 is passed to the detectors as 500.
    const int duration = drawingDuration() == 0 ? 500 : drawingDuration();
    if (type == ToolSelection::T_SHAPE_FREE) {
        hide();
        emit detectShape(_path, duration, this);
        return false;
    }
    if (isChartKind(type)) {
        emit detectAnnoscript(_path, duration, this);
        return false;
    }
    return true;
}

void BPath::finishDrawing()
{
    stopCreationTimer();
    // Qt's item cache only helps while the stroke changes; kept on thousands of finished strokes
    // it overflows the shared pixmap cache and every frame renders each stroke twice
    if (_optimizeDrawingCache)
        setCacheMode(QGraphicsItem::NoCache);
    _creating = false;
    if (_usesCache) {
        // Nothing is rendered here. The buffers go back to the pool next, so whatever the cache
        // needs from them must have been taken before.
        _cacheValid = true;
        releaseCacheSlot();
    }
    // Item data lives in one table for all items of the process: a stroke never marked keeps no
    // entry there (the mark reads false either way).
    if (data(ToolSelection::ID_TODELETE).toBool())
        setData(ToolSelection::ID_TODELETE, 0);
}

// The buffers belong to the pool, so the pointers are cleared once the slot is given back;
// prepareBuffers then refuses, and the stroke cannot draw into a slot that another one holds.
void BPath::releaseCacheSlot()
{
    if (!_drawing)
        return;
    dropLiveBounds();
    if (DrawingBufferPool::instance().isValidSlot(_drawing->cacheSlot))
        DrawingBufferPool::instance().release(_drawing->cacheSlot);
    _drawing->cacheSlot = -1;
    _drawing->frontBuffer = nullptr;
    _drawing->backBuffer = nullptr;
}

void BPath::resizeCachePool()
{
    DrawingBufferPool::instance().resize();
}

// A stroke copies the origin in acquireCache, so one that already holds a slot keeps the origin it
// began with.
void BPath::computeCacheOrigin()
{
    DrawingBufferPool::instance().computeOrigin();
}

// Takes a slot and borrows its two pixmaps. The slot number held so far is overwritten, so an
// earlier slot must be released first.
QPixmap *BPath::acquireCache()
{
    DrawingBufferPool &pool = DrawingBufferPool::instance();
    StrokeDrawingPart &d = ownDrawingPart();
    d.cacheSlot = pool.acquire();
    d.frontBuffer = pool.front(d.cacheSlot);
    d.backBuffer = pool.back(d.cacheSlot);
    d.bufferOrigin = pool.origin();
    return d.frontBuffer;
}

void BPath::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press keeps the mouse with this item, so the moves and the release that follow
    // arrive here and extend the stroke.
    if (_creating) {
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void BPath::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    setSelected(true);
    QGraphicsItem::mouseDoubleClickEvent(event);
}

void BPath::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!_creating) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    setData(ToolSelection::ID_TODELETE, false);
    addPoint(event->lastPos(), event->pos());
    // a stroke drawn through the buffers has shown its new segment itself
    if (drawingPart().liveBounds.isNull())
        update();
}

void BPath::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // On false the object is hidden and about to be deleted, or passed to a detector, so no
    // selection handling may follow.
    if (!endStroke())
        return;
    QGraphicsItem::mouseReleaseEvent(event);
    // Comes after Qt's own handling, which can select the item on release.
    if (objectCategory() == ToolSelection::T_PEN)
        setSelected(false);
}

bool BPath::containsScenePoint(const QPointF &scenePoint) const
{
    if (_path.isEmpty())
        return false;
    if (_brush.style() != Qt::NoBrush)
        return BObject::contains(scenePoint);
    // A line is hit within a band 10 wider than the pen: at pen width 4 the band is 14, which is 7
    // to either side of the centre line.
    QPainterPathStroker stroker;
    stroker.setWidth(_pen.widthF() + 10);
    return stroker.createStroke(_path).contains(mapFromScene(scenePoint));
}

// Without a fill the given path is compared as it is with the stroke's band, so it must be in the
// item's coordinates.
bool BPath::intersects(const QPainterPath &path) const
{
    if (_path.isEmpty())
        return false;
    if (_brush.style() != Qt::NoBrush)
        return BObject::intersects(path);
    QPainterPathStroker stroker;
    stroker.setWidth(_pen.widthF() + 10);
    return stroker.createStroke(_path).intersects(path);
}
