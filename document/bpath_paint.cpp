// Painting of the path object: bounds, shape, the finished stroke and its caches.
#include "document/bpath.h"

#include "app/settings/logger.h"
#include "document/drawingbufferpool.h"
#include "document/toolselection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

#include <cmath>
#include <optional>
#include <type_traits>

namespace {

QPixmap transparentPixmap(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPainter::RenderHints BPath::inkHints(bool withText)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    // the high-quality hint has no effect on raster painting; it is kept for the GL engines
    QPainter::RenderHints hints =
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing;
    QT_WARNING_POP
    if (withText)
        hints |= QPainter::TextAntialiasing;
    return hints;
}

void BPath::setDrawingHints(QPainter &painter)
{
    painter.setRenderHints(inkHints(true));
}

QRectF BPath::boundingRect() const
{
    if (_drawing && !_drawing->liveBounds.isNull())
        return _drawing->liveBounds;
    if (_cachedBoundingRect.width() != 0 || _cachedBoundingRect.height() != 0)
        return _cachedBoundingRect;
    if (_cachePending || !keptPicture().isNull()) {
        _cachedBoundingRect = QRectF(_cacheOffset, _cachePending ? _pendingSize : keptPicture().size());
        return _cachedBoundingRect;
    }
    QRectF rect = strokeOutline(_path, _pen).controlPointRect();
    // fancy ink is drawn with its own pens and stamps, which may be wider than the object's pen
    for (const InkStyle &ink : rare().penInks) {
        if (objectType() != ToolSelection::T_PEN_FANCY || _path.isEmpty())
            break;
        if (ink.isImageInk()) {
            const double w = ink.pixmap().width() / 2.0, h = ink.pixmap().height() / 2.0;
            rect |= _path.controlPointRect().adjusted(-w, -h, w, h);
        } else {
            rect |= strokeOutline(_path, ink.pen()).controlPointRect();
        }
    }
    if (!rare().decorations.isEmpty()) {
        const double wd = rare().decorations.constBegin().value().controlPointRect().width();
        const double pw = _pen.widthF() == 0 ? 1 : _pen.widthF();
        const double grow = M_SQRT2 * wd * 0.5 * pw;
        rect.adjust(-grow, -grow, grow, grow);
    }
    _cachedBoundingRect = rect;
    return rect;
}

QPainterPath BPath::shape() const
{
    QPainterPath area;
    if (_brush.color().alpha() > 1) {
        area.addRect(boundingRect());
        return area;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(_pen.widthF());
    return stroker.createStroke(_path);
}

void BPath::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(widget)
    // A full page repaints thousands of strokes: a log line for each would write thousands of
    // lines a frame, so the stopwatch runs only when the log is verbose.
    static const bool verbose = Logger::levelFromArguments(QCoreApplication::arguments()) >= Logger::Verbose;
    std::optional<ScopeTimer> timer;
    if (verbose)
        timer.emplace(QStringLiteral("Painting done in "));
    const QRectF exposed = option ? option->exposedRect : QRectF();
    const bool clip = exposed.width() > 0 && exposed.height() > 0;
    if (paintCachePixmap(painter, exposed, clip))
        return;
    setUpPainter(painter, exposed, clip);
    if (paintDrawingBuffer(painter))
        return;
    if (objectType() == ToolSelection::T_PEN_FANCY) {
        paintFancyInks(painter);
        return;
    }
    painter->drawPath(_path);
    drawEndDecorations(painter);
    paintCircleExtras(painter);
    paintInscribedCircle(painter);
}

bool BPath::paintCachePixmap(QPainter *painter, const QRectF &exposed, bool clip) const
{
    if (!_usesCache || !_cacheValid)
        return false;
    if (_cachePending) {
        switch (pendingWay(painter->deviceTransform())) {
        case PendingWay::Passing:
            paintInkPicture(painter, makePicture(_path, _pen, _cacheOffset, _pendingSize), _cacheOffset,
                            rare().cacheOpacity, clip ? exposed : QRectF());
            return true;
        case PendingWay::Path:
            paintInkPath(painter, _path, _pen, rare().cacheOpacity, QRectF(_cacheOffset, _pendingSize),
                         clip ? exposed : QRectF());
            return true;
        case PendingWay::Kept:
            break;
        }
    }
    ensureCache();
    if (keptPicture().isNull())
        return false;
    paintInkPicture(painter, keptPicture(), _cacheOffset, rare().cacheOpacity, clip ? exposed : QRectF());
    return true;
}

// Moved by whole pixels, the picture lands pixel for pixel: it is made for the paint and let go,
// so a page of thousands of strokes is shown, or turned to, without keeping a picture of each.
// Made smaller (a zoomed-out board, a page preview), the path itself is drawn at that scale.
// Otherwise (magnified, or moved by part of a pixel) the picture is made and kept, as it always was.
BPath::PendingWay BPath::pendingWay(const QTransform &device)
{
    const auto whole = [](double value) { return value == std::floor(value); };
    if (device.type() <= QTransform::TxTranslate && whole(device.dx()) && whole(device.dy()))
        return PendingWay::Passing;
    if (device.type() == QTransform::TxScale && device.m11() < 1 && device.m22() < 1)
        return PendingWay::Path;
    return PendingWay::Kept;
}

// The clip only matters when part of the picture is exposed. The path is held to the picture's
// rectangle, as the picture holds it: a sharp corner of a wide pen reaches past it.
void BPath::paintInkPath(QPainter *painter, const QPainterPath &path, const QPen &pen, double opacity,
                         const QRectF &pictureRect, const QRectF &exposed)
{
    if (!exposed.isEmpty() && !exposed.contains(pictureRect))
        painter->setClipRect(exposed, Qt::IntersectClip);
    painter->setClipRect(pictureRect, Qt::IntersectClip);
    painter->setOpacity(painter->opacity() * opacity);
    painter->setRenderHints(inkHints(false));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

template <typename Picture>
void BPath::paintInkPicture(QPainter *painter, const Picture &picture, const QPoint &offset, double opacity,
                            const QRectF &exposed)
{
    if (!exposed.isEmpty() && !exposed.contains(QRectF(offset, picture.size())))
        painter->setClipRect(exposed, Qt::IntersectClip);
    painter->setOpacity(painter->opacity() * opacity);
    // Moved by a translation only, the pixmap lands pixel for pixel with or without smoothing,
    // and the smoothed path costs a tenth more per stroke.
    painter->setRenderHint(QPainter::SmoothPixmapTransform,
                           painter->deviceTransform().type() > QTransform::TxTranslate);
    // a pixmap is drawn as the picture it holds; the raster engine draws both alike
    if constexpr (std::is_same_v<Picture, QPixmap>)
        painter->drawPixmap(offset, picture);
    else
        painter->drawImage(QPointF(offset), picture);
}

bool BPath::takeInk(Ink &ink) const
{
    if (!_usesCache || !_cacheValid || _creating)
        return false;
    if (_cachePending) {
        ink.size = _pendingSize;
    } else {
        if (keptPicture().isNull())
            return false;
        // the pixmap's own picture (shared, not copied); a bitmap would be drawn with the pen
        ink.picture = keptPicture().toImage();
        if (ink.picture.depth() == 1)
            return false;
        ink.size = keptPicture().size();
    }
    ink.path = _path;
    ink.pen = _pen;
    ink.offset = _cacheOffset;
    ink.opacity = rare().cacheOpacity;
    return true;
}

void BPath::paintInk(QPainter *painter, const Ink &ink, const QRectF &exposed)
{
    if (!ink.picture.isNull()) {
        paintInkPicture(painter, ink.picture, ink.offset, ink.opacity, exposed);
        return;
    }
    if (pendingWay(painter->deviceTransform()) == PendingWay::Path) {
        paintInkPath(painter, ink.path, ink.pen, ink.opacity, QRectF(ink.offset, ink.size), exposed);
        return;
    }
    paintInkPicture(painter, makePicture(ink), ink.offset, ink.opacity, exposed);
}

QImage BPath::makePicture(const Ink &ink)
{
    return makePicture(ink.path, ink.pen, ink.offset, ink.size);
}

QImage BPath::makePicture(const QPainterPath &path, const QPen &pen, const QPoint &offset, const QSize &size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    drawPicture(&picture, path, pen, offset);
    return picture;
}

void BPath::adoptPicture(const QImage &picture)
{
    if (!_cachePending || picture.size() != _pendingSize)
        return;
    _cachePending = false;
    ownPicture() = QPixmap::fromImage(picture);
    _cacheFromPath = true;
}

void BPath::setUpPainter(QPainter *painter, const QRectF &exposed, bool clip)
{
    if (clip)
        painter->setClipRect(exposed);
    if (_usesCache)
        painter->setOpacity(painter->opacity() * rare().cacheOpacity);
    painter->setPen(_pen);
    if (_brush.color().alpha() > 0)
        painter->setBrush(_brush);
    painter->setRenderHints(inkHints(true));

    const int type = objectType();
    if (type == ToolSelection::T_LINE_ANGLE) {
        painter->setBrush(QBrush(_pen.color()));
        painter->setPen(Qt::NoPen);
    }
    if (type == ToolSelection::T_LINE_SEGMENT) {
        _brush.setColor(_pen.color());
        _brush.setStyle(Qt::SolidPattern);
        painter->setBrush(_brush);
    }
    if ((type == ToolSelection::T_LINE_PARALLEL || type == ToolSelection::T_LINE_WAVE ||
         type == ToolSelection::T_LINE_SEGMENT) &&
        _lastWidth != _pen.widthF())
        setShapeFromRect(rare().shapeInitRect);
}

bool BPath::paintDrawingBuffer(QPainter *painter) const
{
    // Still being drawn, the stroke shows through the drawing buffer; finished but too large for
    // a cache pixmap, it is drawn from its path.
    if (!_usesCache || _cacheValid)
        return false;
    if (drawingPart().frontBuffer && DrawingBufferPool::instance().isPrepared(drawingPart().cacheSlot))
        painter->drawPixmap(-drawingPart().bufferOrigin, *drawingPart().frontBuffer);
    return true;
}

void BPath::paintFancyInks(QPainter *painter) const
{
    for (const InkStyle &ink : rare().penInks) {
        if (ink.isImageInk()) {
            stampPixmapAlongPath(ink.pixmap(), _path, painter);
        } else {
            painter->setPen(ink.pen());
            painter->drawPath(_path);
        }
    }
}

void BPath::paintCircleExtras(QPainter *painter) const
{
    if (objectType() != ToolSelection::T_SHAPE_CIRCLE ||
        (!rare().circleShowCenter && !rare().circleShowRadius))
        return;
    const QRectF bounds = boundingRect();
    const QPointF centre = bounds.center();
    const int w = _pen.width();
    if (rare().circleShowCenter) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(_pen.color()));
        painter->drawEllipse(QRectF(centre.x() - w / 2.0, centre.y() - w / 2.0, w, w));
    }
    if (rare().circleShowRadius) {
        const QBrush brush(_pen.color());
        painter->setBrush(brush);
        painter->setPen(QPen(brush, w, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        // the cosine of 270 radians (0.98438), as the radius has always been drawn
        const double r = bounds.width() / 2;
        painter->drawLine(centre, QPointF(centre.x() + r * qCos(270.0) - w / 2.0, centre.y()));
    }
}

void BPath::paintInscribedCircle(QPainter *painter) const
{
    const int type = objectType();
    if ((type != ToolSelection::T_SHAPE_TRIANGLE && type != ToolSelection::T_SHAPE_RIGHT_TRIANGLE) ||
        !rare().triangleShowInscribedCircle)
        return;
    const QRectF &r = rare().shapeInitRect;
    const QPointF a = type == ToolSelection::T_SHAPE_TRIANGLE ? QPointF(r.x() + r.width() / 2, r.y())
                                                              : QPointF(r.x(), r.y());
    const QPointF b(r.x(), r.y() + r.height());
    const QPointF c(r.x() + r.width(), r.y() + r.height());
    const double la = QLineF(b, c).length(); // opposite a
    const double lb = QLineF(a, c).length();
    const double lc = QLineF(a, b).length();
    const double perimeter = la + lb + lc;
    if (perimeter <= 0)
        return;
    const double s = perimeter / 2;
    const double area = qSqrt(qMax(0.0, s * (s - la) * (s - lb) * (s - lc)));
    const double radius = 2 * area / perimeter - _pen.widthF() / 2;
    const QPointF centre = (la * a + lb * b + lc * c) / perimeter;
    if (radius > 0)
        painter->drawEllipse(centre, radius, radius);
}

QPainterPath BPath::placedEndMarker(int key) const
{
    const auto marker = rare().decorations.constFind(key);
    if (marker == rare().decorations.constEnd() || _path.elementCount() == 0 || (key != 0 && key != 2))
        return QPainterPath();
    // the start marker at the first element, the end marker at the last, each turned along the path
    const double length = _path.length();
    QPointF position, towards;
    if (key == 0) {
        position = _path.elementAt(0);
        const double at = qMin(length, marker.value().length());
        const QPointF next = length > 0 ? _path.pointAtPercent(_path.percentAtLength(at)) : position;
        towards = next - position;
    } else {
        position = _path.elementAt(_path.elementCount() - 1);
        const double at = qMax(0.0, length - marker.value().length());
        const QPointF from = length > 0 ? _path.pointAtPercent(_path.percentAtLength(at)) : position;
        towards = position - from;
    }
    const double angle = qRadiansToDegrees(qAtan2(towards.y(), towards.x()));
    QTransform place;
    if (!position.isNull())
        place.translate(position.x(), position.y());
    const double k = 0.6 * _pen.widthF() + 0.4;
    if (k > 1)
        place.scale(k, k);
    if (angle != 0)
        place.rotate(angle);
    return place.map(marker.value());
}

void BPath::drawEndDecorations(QPainter *painter) const
{
    for (int key : {0, 2}) {
        const QPainterPath marker = placedEndMarker(key);
        if (!marker.isEmpty())
            painter->fillPath(marker, QBrush(_pen.color()));
    }
}

// One stamp every pixmap width along the path. The path is walked once: finding each stamp's
// point from the start (pointAtPercent) made a stroke of n points cost n squared.
void BPath::stampPixmapAlongPath(const QPixmap &pixmap, const QPainterPath &path, QPainter *painter)
{
    if (pixmap.isNull() || path.isEmpty())
        return;
    const QPointF half(pixmap.width() / 2.0, pixmap.height() / 2.0);
    const double spacing = pixmap.width();
    double walked = 0;
    double next = 0;
    for (const QPolygonF &polygon : path.toSubpathPolygons()) {
        for (int k = 1; k < polygon.size(); ++k) {
            const QPointF from = polygon.at(k - 1);
            const QPointF to = polygon.at(k);
            const double segment = QLineF(from, to).length();
            for (; next <= walked + segment; next += spacing) {
                const double t = segment > 0 ? (next - walked) / segment : 0;
                painter->drawPixmap(from + (to - from) * t - half, pixmap);
            }
            walked += segment;
        }
    }
    if (walked == 0) // a path without length gets one stamp at its start
        painter->drawPixmap(path.pointAtPercent(0) - half, pixmap);
}

// Bounds far outside the int range (a damaged or hostile map) cannot become a QRect; they are
// given a size that fails the sanity check, so the stroke is painted from its path.
QRect BPath::cacheRect(const QRectF &bounds)
{
    constexpr double far = 1 << 29;
    if (!(qAbs(bounds.left()) < far && qAbs(bounds.top()) < far && bounds.width() < CacheSanityLimit &&
          bounds.height() < CacheSanityLimit))
        return QRect(0, 0, CacheSanityLimit, CacheSanityLimit);
    return bounds.toRect();
}

bool BPath::fitsCacheLimit(const QRect &rect) const
{
    if (rect.width() < CacheSanityLimit && rect.height() < CacheSanityLimit)
        return true;
    qDebug() << "Warning: cache sanity check failed.";
    return false;
}

void BPath::captureDrawingCache()
{
    if (objectType() == ToolSelection::T_PEN_CHINESE_BRUSH) {
        renderChineseBrush();
        return;
    }
    int pw = 0;
    int ph = 0;
    if (isPlainPenKind()) {
        pw = ph = _pen.width();
    } else {
        pw = rare().stamp.width();
        ph = rare().stamp.height();
    }
    pw -= pw % 2;
    ph -= ph % 2;

    dropLiveBounds();
    const QRect r = cacheRect(boundingRect());
    prepareGeometryChange();
    dropPicture();
    _cachePending = false;
    _cacheFromPath = false;
    if (fitsCacheLimit(r) && drawingPart().frontBuffer &&
        DrawingBufferPool::instance().isPrepared(drawingPart().cacheSlot)) {
        ownPicture() = transparentPixmap(QSize(pw + r.width(), ph + r.height()));
        QPainter painter(&ownPicture());
        painter.setRenderHints(inkHints(false));
        painter.drawPixmap(QPoint(pw / 2 - drawingPart().bufferOrigin.x() - r.left(),
                                  ph / 2 - drawingPart().bufferOrigin.y() - r.top()),
                           *drawingPart().frontBuffer);
    }
    _cacheValid = true;
    releaseCacheSlot();
    _cacheOffset = QPoint(r.left() - pw / 2, r.top() - ph / 2);
    _cachedBoundingRect = QRectF();
}

void BPath::makeBrushNib(double size, double ratio, double angle)
{
    if (size == 0) {
        qDebug() << "Error creating paint brush with size of 0.";
        return;
    }
    const int side = int(1.4 * size);
    QPixmap nib = transparentPixmap(QSize(side, side));
    if (!nib.isNull()) {
        QPainter painter(&nib);
        painter.setRenderHints(inkHints(false));
        painter.translate(side / 2.0, side / 2.0);
        painter.rotate(angle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(_pen.color()));
        painter.drawEllipse(QRectF(-size * ratio / 2, -size / 2, size * ratio, size));
    }
    setPattern(nib);
    ownRare().stamp = nib;
}

void BPath::alignBrushAngle()
{
    if (rare().brushAngleAligned)
        return;
    if (_path.elementCount() > 3)
        ownRare().brushAngle -= QLineF(_path.elementAt(0), _path.pointAtPercent(0.01)).angle();
    ownRare().brushAngleAligned = true;
}

void BPath::renderChineseBrush()
{
    if (_path.isEmpty())
        return;
    prepareGeometryChange();
    const double w = _pen.widthF();
    const double s0 = 1.3 * w;
    const double length = _path.length();
    if (qAbs(rare().endStrokeWidth) < 1e-12 || rare().endStrokeWidth < 0)
        ownRare().endStrokeWidth = length < 200 ? (1 - length * 0.001) * w : 0.1 * w;
    const double end = rare().endStrokeWidth;

    alignBrushAngle();
    makeBrushNib(s0, 0.5, rare().brushAngle);
    const QRect r = cacheRect(_path.boundingRect());
    const QSize nib = rare().stamp.size();
    _cacheOffset = QPoint(r.left() - nib.width() / 2, r.top() - nib.height() / 2);
    dropPicture();
    _cachePending = false;
    _cacheFromPath = false;
    if (fitsCacheLimit(r)) {
        ownPicture() = transparentPixmap(QSize(nib.width() + r.width(), nib.height() + r.height()));
        QPainter painter(&ownPicture());
        painter.setRenderHints(inkHints(false));
        for (int d = 0; d <= length; ++d) {
            const double f = _path.percentAtLength(d);
            makeBrushNib((s0 - end) * (1 - f) + end, 0.5, rare().brushAngle);
            const QPointF at = _path.pointAtPercent(f) - _cacheOffset;
            painter.drawPixmap(QPointF(at.x() - rare().stamp.width() / 2, at.y() - rare().stamp.height() / 2),
                               rare().stamp);
        }
    }
    _lastWidth = w;
    _cachedBoundingRect = QRectF();
    update();
    _cacheValid = true;
    releaseCacheSlot();
}

// Every caller has announced the geometry change before changing the path or the pen: announcing
// it again here would have the scene ask for the bounds of the half-changed stroke, an outline of
// its whole path worked out for nothing.
void BPath::rebuildCache()
{
    if (_creating || !_usesCache)
        return;
    _cachePending = false;
    _cacheFromPath = false;
    const int type = objectType();
    if (type == ToolSelection::T_PEN_TEXTURE)
        renderTextureCache();
    else if (isPlainPenKind())
        renderPenCache();
    else if (type == ToolSelection::T_PEN_PAINT_BRUSH)
        renderPaintBrushCache();
    else if (type == ToolSelection::T_PEN_CHINESE_BRUSH)
        renderChineseBrush();
    else if (type == ToolSelection::T_PEN_MAGIC)
        renderMagicCache();
    _cachedBoundingRect = QRectF();
    _cacheValid = true;
}

// Only its place and size are worked out here; the picture is rendered when it is first needed,
// so that a document's strokes cost no pictures until their page is shown.
void BPath::renderPenCache()
{
    dropPicture();
    if (_path.isEmpty())
        return;
    const QRect r = pathCacheRect();
    _cacheOffset = r.topLeft();
    if (!fitsCacheLimit(r))
        return;
    _pendingSize = r.size();
    _cachePending = true;
}

void BPath::ensureCache() const
{
    if (!_cachePending)
        return;
    _cachePending = false;
    drawPathCache();
}

const QPixmap &BPath::cachePixmap() const
{
    ensureCache();
    return keptPicture();
}

void BPath::dropPictures()
{
    _path.dropMade(); // the stored points stand for it
    if (_creating || !_cacheFromPath || _cachePending || keptPicture().isNull() || !isPlainPenKind())
        return;
    _pendingSize = keptPicture().size();
    _picture.reset();
    _cachePending = true;
}

void BPath::renderTextureCache()
{
    dropPicture();
    if (rare().texturedLine.isEmpty())
        return;
    QPainterPathStroker stroker;
    stroker.setWidth(_pen.width());
    _path = stroker.createStroke(rare().texturedLine);
    _brush.setTexture(patternPixmap());
    _pen.setBrush(_brush);
    renderPathCache();
}

// The path with a pen width around it.
QRect BPath::pathCacheRect() const
{
    const double pw = _pen.widthF();
    return cacheRect(_path.boundingRect().adjusted(-pw, -pw, pw, pw));
}

void BPath::renderPathCache()
{
    const QRect r = pathCacheRect();
    _cacheOffset = r.topLeft();
    if (!fitsCacheLimit(r))
        return;
    _pendingSize = r.size();
    drawPathCache();
}

// The path drawn with the pen into a pixmap of the pending size at the cache offset.
void BPath::drawPathCache() const
{
    ownPicture() = transparentPixmap(_pendingSize);
    _cacheFromPath = true;
    drawPicture(&ownPicture(), _path, _pen, _cacheOffset);
}

void BPath::drawPicture(QPaintDevice *picture, const QPainterPath &path, const QPen &pen,
                        const QPoint &offset)
{
    QPainter painter(picture);
    painter.setRenderHints(inkHints(false));
    painter.setPen(pen);
    painter.translate(-offset);
    // The paint engine keeps a converted copy of a path it draws inside the path's data: drawn
    // from a copy of its own, the stroke's path keeps none (kilobytes a stroke on a dense page).
    QPainterPath drawn;
    drawn.setFillRule(path.fillRule());
    drawn.addPath(path);
    painter.drawPath(drawn);
}

void BPath::stampAlongByLength(QPainter &painter, const QPainterPath &path, const QPoint &origin)
{
    const double length = path.length();
    const QPoint half(rare().stamp.width() / 2, rare().stamp.height() / 2);
    for (int s = 0; s <= length; ++s) {
        const QPointF at = path.pointAtPercent(path.percentAtLength(s));
        painter.drawPixmap(at - origin - half, rare().stamp);
    }
}

void BPath::renderPaintBrushCache()
{
    dropPicture();
    if (_path.isEmpty())
        return;
    makeBrushNib(_pen.widthF(), 0.3, -45);
    _lastWidth = _pen.widthF();
    const QRect r = cacheRect(_path.boundingRect());
    _cacheOffset = QPoint(r.left() - rare().stamp.width() / 2, r.top() - rare().stamp.height() / 2);
    if (!fitsCacheLimit(r))
        return;
    ownPicture() = transparentPixmap(r.size() + rare().stamp.size());
    QPainter painter(&ownPicture());
    painter.setRenderHints(inkHints(false));
    stampAlongByLength(painter, _path, _cacheOffset);
}

void BPath::renderMagicCache()
{
    if (patternPixmap().isNull() || _path.isEmpty()) {
        dropPicture();
        return;
    }
    _lastWidth = _pen.widthF();
    ownRare().stamp = scaledPatternStamp(_lastWidth);
    const QRect r = cacheRect(_path.boundingRect());
    const QPoint half(rare().stamp.width() / 2, rare().stamp.height() / 2);
    _cacheOffset = r.topLeft() - half;
    dropPicture();
    if (!fitsCacheLimit(r))
        return;
    ownPicture() = transparentPixmap(r.size() + rare().stamp.size());
    QPainter painter(&ownPicture());
    painter.setRenderHints(inkHints(true));
    bool stamped = false;
    QPainterPath scratch;
    for (int i = 1; i < _path.elementCount(); ++i) {
        scratch.moveTo(_path.elementAt(i - 1));
        scratch.lineTo(_path.elementAt(i));
        const double length = scratch.length();
        if (length < rare().stamp.width() || length <= 0)
            continue;
        const double f = rare().stamp.width() / length;
        for (int n = 0; n * f < 1.0; ++n)
            painter.drawPixmap(scratch.pointAtPercent(n * f) - _cacheOffset - half, rare().stamp);
        stamped = true;
        scratch = QPainterPath();
    }
    if (!stamped)
        painter.drawPixmap(_path.boundingRect().topLeft() - _cacheOffset - half, rare().stamp);
}
