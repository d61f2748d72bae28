/*
 * Creates strokes, copies them, and changes the path, pen and transform they are drawn from while
 * keeping the values derived from those in step. A new stroke goes through construct, which takes
 * its look from the current tool and decides whether it paints through a picture; a copy takes its
 * state from its source instead. Later changes announce themselves to the scene, drop the kept
 * bounds and, for a new path or pen, have the picture rebuilt. Seldom-used values live in a part
 * made on first write: rare() reads it or its defaults, ownRare() makes it. A finished path can
 * also be split into one stroke per subpath.
 */
#include "document/bpath.h"

#include "app/settings/settings.h"
#include "document/drawingbufferpool.h"
#include "document/toolselection.h"
#include "document/transformhelpers.h"

#include <QDebug>
#include <QVariantAnimation>

namespace {

// A stroke painted through a picture keeps its colours opaque and carries the transparency in
// cacheOpacity, so overlapping parts of the ink do not add up to a darker spot.
QColor opaque(QColor color)
{
    color.setAlpha(255);
    return color;
}

} // namespace

BPath::BPath(int type, const QString &id, QObject *viewController, ToolSelection *toolSelection)
    : QObject(nullptr), BPathObjectSide(id), QGraphicsItem(nullptr)
{
    construct(type, false, viewController, toolSelection);
}

BPath::BPath(int type, const QString &id, QObject *viewController, ToolSelection *toolSelection, ForMap)
    : QObject(nullptr), BPathObjectSide(id), QGraphicsItem(nullptr)
{
    construct(type, true, viewController, toolSelection);
}

// The result has neither a QObject parent nor a parent item, so the caller owns it.
BPath *BPath::forMap(int type, const QString &id, QObject *viewController)
{
    auto *path = new BPath(type, id, viewController, nullptr, ForMap());
    path->finishDrawing();
    return path;
}

// The order matters: the object type comes first because the kind tests read it, then the cache
// flags because applyToolParams reads them, then the pen because the nib and the stamp are sized
// from its width.
void BPath::construct(int type, bool forMap, QObject *viewController, ToolSelection *toolSelection)
{
    initialize();
    setObjectType(type);
    // only a laser stroke calls on its board
    if (viewController && type == ToolSelection::T_PEN_LASER)
        ownRare().viewController = viewController;
    // The process-wide instance is not recorded, since tools() falls back to it anyway and the
    // rare part need not be made for it.
    if (toolSelection && toolSelection != ToolSelection::instance())
        ownRare().toolSelection = toolSelection;

    // Must be set before usesCacheByKind, which reads it for pens, free shapes and charts.
    _usePenCache = Settings::instance()->usePenCache();
    _usesCache = usesCacheByKind();
    const bool selectionKind = type == ToolSelection::T_SELECTION;
    const bool eraserKind = objectCategory() == ToolSelection::T_ERASER;
    const ToolSelection::ToolParams current = tools()->currentParams();
    // Overrules the choice by kind. Clearing both flags also keeps makeKindNib from making a pen
    // nib and applyToolParams from making the colours opaque.
    if (type == ToolSelection::T_PEN_DOTTED || !current.cacheable) {
        _usesCache = false;
        _usePenCache = false;
    }

    if (!selectionKind && !eraserKind)
        applyToolParams();
    // The two lassos have parameters of their own. The width is set before applyStamp, which
    // scales the pixmap by it.
    if (selectionKind || type == ToolSelection::T_ERASER_SELECTDELETE) {
        const ToolSelection::ToolParams lasso =
            selectionKind ? tools()->selectionParams() : tools()->selectDeleteParams();
        _pen.setWidthF(lasso.width);
        if (!lasso.pixmap.isNull())
            applyStamp(lasso.pixmap);
    }

    const double width = _pen.widthF();
    if (forMap) {
        _nibAwaitsMap = true;
        // The pen is kept as it is now because the map may change _pen before the nib is made.
        _nibPen = _pen;
    } else
        makeKindNib();
    if (type == ToolSelection::T_PEN_PAINT_BRUSH || type == ToolSelection::T_PEN_CHINESE_BRUSH ||
        (_usePenCache && isPlainPenKind() && type != ToolSelection::T_PEN_DOTTED))
        _lastWidth = width;

    // Undoes the fill applyToolParams may have set: these hand-drawn kinds stay unfilled.
    if (type == ToolSelection::T_SHAPE_FREE || isChartKind(type))
        _brush = QBrush();

    if (objectCategory() != ToolSelection::T_PEN)
        setData(ToolSelection::ID_TODELETE, true);

    // A visible fill decides the opacity, otherwise the line colour does. A fill with alpha 0
    // counts as none, and a colour with alpha 128 gives about 0.5.
    if (!selectionKind) {
        const QColor fill = current.fillColor;
        const QColor source = fill.isValid() && fill.alpha() > 0 ? fill : current.color;
        setCacheOpacity(source.isValid() ? source.alphaF() : 1.0);
    }

    // A stroke made for a map is finished at once: it never draws into the shared buffers.
    if (_usesCache && !forMap) {
        resizeCachePool();
        computeCacheOrigin();
        acquireCache();
    }

    _optimizeDrawingCache = Settings::instance()->optimizeDrawingCache();
    if (_optimizeDrawingCache && !forMap)
        setCacheMode(QGraphicsItem::ItemCoordinateCache);
}

void BPath::makeKindNib()
{
    const int type = objectType();
    const double width = _pen.widthF();
    if (type == ToolSelection::T_PEN_PAINT_BRUSH)
        makeBrushNib(width, 0.3, -45);
    else if (type == ToolSelection::T_PEN_CHINESE_BRUSH)
        makeBrushNib(width, 1, -45);
    else if (_usePenCache &&
             (type == ToolSelection::T_PEN_PEN || type == ToolSelection::T_SHAPE_FREE || isChartKind(type)))
        makeBrushNib(width, 1, 0);
}

// Runs after the cache flags are set and before the nib is made. Later steps of construct may
// still replace the brush.
void BPath::applyToolParams()
{
    const int type = objectType();
    ToolSelection::ToolParams params = tools()->currentParams();
    QColor color = params.color;
    double width = params.width;
    // A width of 0 means the tool brings none, so the default pen of this kind supplies both width
    // and colour, provided its setting names a tool.
    if (params.width == 0) {
        const ToolPenSetting setting = Settings::instance()->defaultToolPen(type);
        if (setting.tool != 0) {
            width = setting.pen.widthF();
            color = setting.pen.color();
        }
    }
    if (color.isValid()) {
        setPenColor(_usesCache ? opaque(color) : color);
        _pen.setWidthF(width);
    } else {
        _pen.setColor(Qt::transparent);
        _pen.setWidthF(0);
    }

    const bool lineKind = objectCategory() == ToolSelection::T_LINE;
    // Style 0 is Qt::NoPen and is taken as not given, so the pen keeps the style it has.
    if ((type == ToolSelection::T_PEN_DOTTED || lineKind) && params.penStyle != 0) {
        _pen.setStyle(Qt::PenStyle(params.penStyle));
        if (params.penStyle == Qt::CustomDashLine && lineKind)
            _pen.setDashPattern(params.dashPattern);
    }
    const bool roundJoin =
        objectCategory() == ToolSelection::T_PEN || type == ToolSelection::T_SHAPE_FREE || isChartKind(type);
    _pen.setJoinStyle(roundJoin ? Qt::RoundJoin : Qt::MiterJoin);
    _pen.setCapStyle(Qt::RoundCap);

    if (params.fillColor.isValid()) {
        _brush.setColor(_usesCache ? opaque(params.fillColor) : params.fillColor);
        // A default QBrush has the style NoBrush and paints nothing whatever its colour, so the
        // style has to be set too.
        _brush.setStyle(Qt::SolidPattern);
    }
    if (!params.pixmap.isNull())
        applyStamp(params.pixmap);
}

// Scales the pixmap by the pen width as a percentage: 64 by 64 pixels at width 50 become 32 by 32.
// The result is cut to whole pixels, and if either side reaches 0 the stamp is a null pixmap. The
// pattern itself keeps its full size.
void BPath::applyStamp(const QPixmap &pixmap)
{
    setPattern(pixmap);
    const double width = _pen.widthF();
    const QSize size(int(pixmap.width() * width / 100), int(pixmap.height() * width / 100));
    ownRare().stamp =
        size.isEmpty() ? QPixmap() : pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    _lastWidth = width;
}

// The copy shares the source's QObject parent but has no parent item and is in no scene. It takes
// no slot in the drawing buffers and renders its own picture through rebuildCache, which therefore
// comes after path, pattern and rare values are in place.
BPath::BPath(const BPath &other) : QObject(other.parent()), BPathObjectSide(other), QGraphicsItem(nullptr)
{
    initialize();
    _path = other._path;
    _pattern = other._pattern;
    // Comes along with the path so that storedPathText can reuse the text for as long as the
    // copy's path shares the same data.
    _pathText = other._pathText;
    _lastWidth = other._lastWidth;
    _usesCache = other._usesCache;
    _usePenCache = other._usePenCache;
    _optimizeDrawingCache = other._optimizeDrawingCache;
    _cacheValid = other._cacheValid;
    if (other._rare) {
        // the shape, texture and brush state; not what the source is doing now (its laser fade,
        // its replay) nor what it was drawn with
        const StrokeRarePart &from = *other._rare;
        StrokeRarePart &to = ownRare();
        to.magicShape = from.magicShape;
        to.texturedLine = from.texturedLine;
        to.shapeInitRect = from.shapeInitRect;
        to.animationDuration = from.animationDuration;
        to.circleShowCenter = from.circleShowCenter;
        to.circleShowRadius = from.circleShowRadius;
        to.triangleShowInscribedCircle = from.triangleShowInscribedCircle;
        to.endStrokeWidth = from.endStrokeWidth;
        to.brushAngleAligned = from.brushAngleAligned;
        to.brushAngle = from.brushAngle;
        to.cacheOpacity = from.cacheOpacity;
        to.viewController = from.viewController;
        to.toolSelection = from.toolSelection;
    }
    _creating = false;
    // a copy stands where its source stands and looks the same (eraser pieces, clones)
    setTransform(other.transform());
    setOpacity(other.opacity());
    rebuildCache();
    qDebug() << "Duplicate:" << other.transform() << transform() << other.parentItem() << parentItem();
}

BPath::~BPath()
{
    delete rare().laserAnimation;
    // no geometry change on the way out: the scene forgets the stroke whatever its bounds
    if (_drawing)
        _drawing->liveBounds = QRectF();
    releaseCacheSlot();
}

BObject *BPath::clone() const
{
    return new BPath(*this);
}

// Touches the rare and drawing parts only if they exist, so a plain stroke does not get them here.
// The animation pointer and the slot number are overwritten without being released, so a stroke
// holding either must give it up first.
void BPath::initialize()
{
    setGraphicsItem(this);
    _lastWidth = 0;
    if (_rare) {
        _rare->circleShowCenter = false;
        _rare->circleShowRadius = false;
        _rare->triangleShowInscribedCircle = false;
        _rare->laserAnimation = nullptr;
        _rare->animationDuration = 8000;
        _rare->animationEraserParent.clear();
        _rare->erasedFromId.clear();
    }
    if (_drawing)
        _drawing->cacheSlot = -1;
}

void BPath::setPattern(const QPixmap &pixmap)
{
    if (pixmap.isNull()) {
        _pattern.reset();
        return;
    }
    // A new object replaces the old one instead of being written into it, because copies of the
    // stroke share the pattern they were given.
    auto *made = new StrokePattern;
    made->pixmap = pixmap;
    _pattern = made;
}

ToolSelection *BPath::tools() const
{
    ToolSelection *own = rare().toolSelection;
    return own ? own : ToolSelection::instance();
}

// Without a rare part the default already answers for an equal value, so the part is made only for
// a different one. Once it exists the value is always written.
void BPath::setCacheOpacity(double opacity)
{
    if (_rare || !sameKeptValue(opacity, rare().cacheOpacity))
        ownRare().cacheOpacity = opacity;
}

// Relies on the chart kinds standing together in the enum: a value inserted between these two
// counts as a chart as well.
bool BPath::isChartKind(int type)
{
    return type >= ToolSelection::T_ANNOSCRIPT_PIE_CHART && type <= ToolSelection::T_ANNOSCRIPT_MIND_MAP;
}

bool BPath::isPlainPenKind() const
{
    const int type = objectType();
    return type == ToolSelection::T_PEN_PEN || type == ToolSelection::T_PEN_DOTTED ||
           type == ToolSelection::T_SHAPE_FREE || isChartKind(type);
}

bool BPath::usesCacheByKind() const
{
    switch (objectType()) {
    case ToolSelection::T_PEN_CHINESE_BRUSH:
    case ToolSelection::T_PEN_PAINT_BRUSH:
    case ToolSelection::T_PEN_TEXTURE:
    case ToolSelection::T_SELECTION:
    case ToolSelection::T_PEN_MAGIC:
    case ToolSelection::T_ERASER_SELECTDELETE:
        return true;
    case ToolSelection::T_PEN_PEN:
    case ToolSelection::T_SHAPE_FREE:
        return _usePenCache;
    default:
        return isChartKind(objectType()) && _usePenCache;
    }
}

// QGraphicsItem wants to be told before its bounds change, or the scene's index goes stale.
// addPenInk, setStrokeWidth and insertKeyedPath therefore call this ahead of their change, and
// boundingRect has to work the bounds out anew afterwards.
void BPath::geometryChanged()
{
    prepareGeometryChange();
    _cachedBoundingRect = QRectF();
}

void BPath::setPath(const QPainterPath &path, bool flatten)
{
    prepareGeometryChange();
    // Compares with the path as given, before any flattening. An equal path costs no new picture.
    if (_path == path)
        return;
    _path = flatten && objectCategory() == ToolSelection::T_PEN ? flattenPath(path) : path;
    pathChanged();
}

void BPath::setKeptPath(const StrokePath &path)
{
    prepareGeometryChange();
    // A stored path is compared by shared data, which avoids building its points. Equal points
    // stored separately thus count as a new path.
    if (path.isStored() ? _path.sharesWith(path) : _path == path.path())
        return;
    _path = path;
    pathChanged();
}

void BPath::pathChanged()
{
    // A texture stroke is drawn from texturedLine, so that has to follow when a path of more than
    // 200000 elements is thinned.
    if (objectType() == ToolSelection::T_PEN_TEXTURE && _path.elementCount() > 200000) {
        simplifyPath();
        ownRare().texturedLine = _path;
    }
    _cachedBoundingRect = QRectF();
    rebuildCache();
    _cacheValid = true;
    update();
}

QString BPath::storedPathText()
{
    // A null text means none was made yet, while an empty one may be a valid result. Once _path is
    // replaced it no longer shares data with the kept path and the text is made again.
    if (_pathText.text.isNull() || !_pathText.path.sharesWith(_path))
        _pathText = {_path.storedForm(), _path.storedText()};
    return _pathText.text;
}

QPainterPath BPath::strokePath() const
{
    return objectType() == ToolSelection::T_PEN_TEXTURE ? rare().texturedLine : _path.path();
}

bool BPath::hasSeveralSubpaths() const
{
    // Element 0 is the move that opens the path, so only a move after it starts another subpath.
    for (int i = 1; i < _path.elementCount(); ++i) {
        if (_path.elementAt(i).isMoveTo())
            return true;
    }
    return false;
}

void BPath::addPenInk(const InkStyle &ink)
{
    geometryChanged();
    ownRare().penInks.append(ink);
}

void BPath::setStrokeWidth(double width)
{
    geometryChanged();
    _pen.setWidthF(width);
}

void BPath::insertKeyedPath(int key, const QPainterPath &marker)
{
    geometryChanged();
    ownRare().decorations.insert(key, marker);
}

// Asks for a repaint only; the kept bounds and the picture stay as they are.
void BPath::setCircleShowCenter(bool show)
{
    ownRare().circleShowCenter = show;
    update();
}

void BPath::setCircleShowRadius(bool show)
{
    ownRare().circleShowRadius = show;
    update();
}

void BPath::setTriangleShowInscribedCircle(bool show)
{
    ownRare().triangleShowInscribedCircle = show;
    update();
}

void BPath::penChanged(const QPen &oldPen)
{
    if (oldPen.width() == _pen.width() && oldPen.color() == _pen.color())
        return;
    geometryChanged();
    // Read first, so that a stroke without a rare part does not get one just to store 0.
    if (rare().endStrokeWidth > 0)
        ownRare().endStrokeWidth = 0;
    rebuildCache();
    update();
}

// Moves the item's scale into the points and the pen width, for pen strokes only. With an even
// scale of 2 a pen of width 3 becomes 6, the points are mapped, and the transform left over is the
// identity because sx / c and sy / c are both 1.
void BPath::bakeTransform()
{
    if (objectCategory() != ToolSelection::T_PEN)
        return;
    prepareGeometryChange();
    const QTransform t = transform();
    // Taken before pen and path change, since the bounds depend on both and the decomposition
    // needs the old ones.
    const QRectF r = boundingRect();
    const TransformDecomposition d = decomposeTransform(t, r);
    const double sx = d.scaleX;
    const double sy = d.scaleY;
    const double c = sx >= sy ? sx : sy;
    // Both factors are divided by c below; such a transform stays on the item unbaked.
    if (c == 0)
        return;
    _pen.setWidthF(_pen.widthF() * c);
    _cachedBoundingRect = QRectF();
    _path = t.map(_path);
    // The line the texture is drawn along is held apart from _path and has to be mapped with it.
    if (objectType() == ToolSelection::T_PEN_TEXTURE)
        ownRare().texturedLine = t.map(rare().texturedLine);
    QTransform rest;
    rest.translate(r.x(), r.y());
    rest.scale(sx / c, sy / c);
    rest.translate(-r.x(), -r.y());
    setTransform(rest);
    rebuildCache();
}

void BPath::simplifyPath()
{
    const int before = _path.elementCount();
    int moves = 0;
    for (int i = 0; i < before && moves <= 3; ++i) {
        if (_path.elementAt(i).isMoveTo())
            ++moves;
    }
    if (moves == 0)
        return;
    const QPainterPath source = _path;
    QPainterPath thin;
    thin.moveTo(source.elementAt(0));
    int run = 0;
    int start = 1;
    for (int i = 1; i < before; ++i) {
        const QPainterPath::Element e = source.elementAt(i);
        if (!e.isMoveTo()) {
            ++run;
            continue;
        }
        // Keeps five evenly spaced elements of a longer run. With start 1 and run 12, k is 2 and
        // elements 1, 3, 5, 7 and 9 remain. Runs of five or fewer leave only the point of the move
        // that follows.
        if (run > 5) {
            const int k = run / 5;
            for (int n = 0; n < 5; ++n)
                thin.lineTo(source.elementAt(start + n * k));
        }
        thin.lineTo(e.x, e.y);
        run = 0;
        start = i;
    }
    _path = thin;
    qDebug() << "Info: path simplificated, elements descreased from:" << before
             << "to:" << _path.elementCount();
}

// Each piece is a full copy of this stroke, with its look and transform, that is then given one
// subpath. An empty path gives an empty list, and the caller places the new strokes.
QList<BPath *> BPath::splitIntoStrokes(bool flattenCurves) const
{
    QList<BPath *> pieces;
    if (_path.isEmpty())
        return pieces;
    QPainterPath piece;
    auto complete = [&]() {
        // QPainterPath also calls a path empty when it holds nothing but a move, so a lone point
        // yields no stroke.
        if (piece.isEmpty())
            return;
        auto *copy = new BPath(*this);
        copy->setPath(piece, true);
        pieces << copy;
    };
    const int count = _path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = _path.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0)
                complete();
            piece = QPainterPath();
            piece.moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            piece.lineTo(e.x, e.y);
        } else if (e.isCurveTo()) {
            // A curve needs its two following data elements. Its start point is element i - 1,
            // which exists because a path opens with a move.
            if (i + 2 < count && flattenCurves) {
                const QList<QPointF> samples = cubicBezierPoints(
                    _path.elementAt(i - 1), e, _path.elementAt(i + 1), _path.elementAt(i + 2));
                for (const QPointF &p : samples)
                    piece.lineTo(p);
            }
            // Steps over the two data elements, which are neither moves nor lines of their own.
            i += 2;
        }
    }
    // No move follows the last subpath, so it is completed here.
    complete();
    return pieces;
}
