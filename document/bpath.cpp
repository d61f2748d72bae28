#include "document/bpath.h"

#include "app/settings/settings.h"
#include "board/toolselection.h"
#include "document/drawingbufferpool.h"
#include "document/transformhelpers.h"

#include <QDebug>
#include <QVariantAnimation>

namespace {

QColor opaque(QColor color)
{
    color.setAlpha(255);
    return color;
}

} // namespace

BPath::BPath(int type, const QString &id, QObject *viewController, ToolSelection *toolSelection)
    : QObject(nullptr), BPathObjectSide(id), QGraphicsItem(nullptr), _viewController(viewController),
      _toolSelection(toolSelection ? toolSelection : ToolSelection::instance())
{
    construct(type, false);
}

BPath::BPath(int type, const QString &id, QObject *viewController, ToolSelection *toolSelection, ForMap)
    : QObject(nullptr), BPathObjectSide(id), QGraphicsItem(nullptr), _viewController(viewController),
      _toolSelection(toolSelection ? toolSelection : ToolSelection::instance())
{
    construct(type, true);
}

BPath *BPath::forMap(int type, const QString &id, QObject *viewController)
{
    auto *path = new BPath(type, id, viewController, nullptr, ForMap());
    path->finishDrawing();
    return path;
}

void BPath::construct(int type, bool forMap)
{
    initialize();
    setObjectType(type);

    _usePenCache = Settings::instance()->usePenCache();
    _usesCache = usesCacheByKind();
    const bool selectionKind = type == ToolSelection::T_SELECTION;
    const bool eraserKind = objectCategory() == ToolSelection::T_ERASER;
    const ToolSelection::ToolParams current = _toolSelection->currentParams();
    if (type == ToolSelection::T_PEN_DOTTED || !current.cacheable) {
        _usesCache = false;
        _usePenCache = false;
    }

    if (!selectionKind && !eraserKind)
        applyToolParams();
    if (selectionKind || type == ToolSelection::T_ERASER_SELECTDELETE) {
        const ToolSelection::ToolParams lasso =
            selectionKind ? _toolSelection->selectionParams() : _toolSelection->selectDeleteParams();
        _pen.setWidthF(lasso.width);
        if (!lasso.pixmap.isNull())
            applyStamp(lasso.pixmap);
    }

    const double width = _pen.widthF();
    if (forMap) {
        _nibAwaitsMap = true;
        _nibPen = _pen;
    } else
        makeKindNib();
    if (type == ToolSelection::T_PEN_PAINT_BRUSH || type == ToolSelection::T_PEN_CHINESE_BRUSH ||
        (_usePenCache && isPlainPenKind() && type != ToolSelection::T_PEN_DOTTED))
        _lastWidth = width;

    if (type == ToolSelection::T_SHAPE_FREE || isChartKind(type))
        _brush = QBrush();

    if (objectCategory() != ToolSelection::T_PEN)
        setData(ToolSelection::ID_TODELETE, true);

    if (!selectionKind) {
        const QColor fill = current.fillColor;
        const QColor source = fill.isValid() && fill.alpha() > 0 ? fill : current.color;
        _cacheOpacity = source.isValid() ? source.alphaF() : 1.0;
    }

    // A stroke made for a map is finished at once: it never draws into the shared buffers.
    if (_usesCache && !forMap) {
        resizeCachePool();
        computeCacheOrigin();
        _frontBuffer = acquireCache();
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

void BPath::applyToolParams()
{
    const int type = objectType();
    ToolSelection::ToolParams params = _toolSelection->currentParams();
    QColor color = params.color;
    double width = params.width;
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
        _brush.setStyle(Qt::SolidPattern);
    }
    if (!params.pixmap.isNull())
        applyStamp(params.pixmap);
}

void BPath::applyStamp(const QPixmap &pixmap)
{
    _pattern = pixmap;
    const double width = _pen.widthF();
    const QSize size(int(pixmap.width() * width / 100), int(pixmap.height() * width / 100));
    _stamp = size.isEmpty() ? QPixmap() : pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    _lastWidth = width;
}

BPath::BPath(const BPath &other)
    : QObject(other.parent()), BPathObjectSide(other), QGraphicsItem(nullptr),
      _viewController(other._viewController), _toolSelection(other._toolSelection)
{
    initialize();
    _path = other._path;
    _magicShape = other._magicShape;
    _texturedLine = other._texturedLine;
    _pattern = other._pattern;
    _patternText = other._patternText;
    _patternTextKey = other._patternTextKey;
    _pathText = other._pathText;
    _shapeInitRect = other._shapeInitRect;
    _lastWidth = other._lastWidth;
    _animationDuration = other._animationDuration;
    _circleShowCenter = other._circleShowCenter;
    _circleShowRadius = other._circleShowRadius;
    _triangleShowInscribedCircle = other._triangleShowInscribedCircle;
    _usesCache = other._usesCache;
    _usePenCache = other._usePenCache;
    _optimizeDrawingCache = other._optimizeDrawingCache;
    _cacheValid = other._cacheValid;
    _cacheOpacity = other._cacheOpacity;
    _endStrokeWidth = other._endStrokeWidth;
    _brushAngleAligned = other._brushAngleAligned;
    _brushAngle = other._brushAngle;
    _creating = false;
    // a copy stands where its source stands and looks the same (eraser pieces, clones)
    setTransform(other.transform());
    setOpacity(other.opacity());
    rebuildCache();
    qDebug() << "Duplicate:" << other.transform() << transform() << other.parentItem() << parentItem();
}

BPath::~BPath()
{
    delete _laserAnimation;
    releaseCacheSlot();
}

BObject *BPath::clone() const
{
    return new BPath(*this);
}

void BPath::initialize()
{
    setGraphicsItem(this);
    _circleShowCenter = false;
    _circleShowRadius = false;
    _triangleShowInscribedCircle = false;
    _lastWidth = 0;
    _laserAnimation = nullptr;
    _animationDuration = 8000;
    _cacheSlot = -1;
    _animationEraserParent.clear();
    _erasedFromId.clear();
}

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

void BPath::geometryChanged()
{
    prepareGeometryChange();
    _cachedBoundingRect = QRectF();
}

void BPath::setPath(const QPainterPath &path, bool flatten)
{
    prepareGeometryChange();
    if (_path == path)
        return;
    _path = flatten && objectCategory() == ToolSelection::T_PEN ? flattenPath(path) : path;
    pathChanged();
}

void BPath::setKeptPath(const StrokePath &path)
{
    prepareGeometryChange();
    if (path.isStored() ? _path.sharesWith(path) : _path == path.path())
        return;
    _path = path;
    pathChanged();
}

void BPath::pathChanged()
{
    if (objectType() == ToolSelection::T_PEN_TEXTURE && _path.elementCount() > 200000) {
        simplifyPath();
        _texturedLine = _path;
    }
    _cachedBoundingRect = QRectF();
    rebuildCache();
    _cacheValid = true;
    update();
}

QString BPath::storedPathText()
{
    if (_pathText.text.isNull() || !_pathText.path.sharesWith(_path))
        _pathText = {_path.storedForm(), _path.storedText()};
    return _pathText.text;
}

QPainterPath BPath::strokePath() const
{
    return objectType() == ToolSelection::T_PEN_TEXTURE ? _texturedLine : _path.path();
}

bool BPath::hasSeveralSubpaths() const
{
    for (int i = 1; i < _path.elementCount(); ++i) {
        if (_path.elementAt(i).isMoveTo())
            return true;
    }
    return false;
}

void BPath::addPenInk(const InkStyle &ink)
{
    geometryChanged();
    _penInks.append(ink);
}

void BPath::setStrokeWidth(double width)
{
    geometryChanged();
    _pen.setWidthF(width);
}

void BPath::insertKeyedPath(int key, const QPainterPath &marker)
{
    geometryChanged();
    _decorations.insert(key, marker);
}

void BPath::setCircleShowCenter(bool show)
{
    _circleShowCenter = show;
    update();
}

void BPath::setCircleShowRadius(bool show)
{
    _circleShowRadius = show;
    update();
}

void BPath::setTriangleShowInscribedCircle(bool show)
{
    _triangleShowInscribedCircle = show;
    update();
}

void BPath::penChanged(const QPen &oldPen)
{
    if (oldPen.width() == _pen.width() && oldPen.color() == _pen.color())
        return;
    geometryChanged();
    if (_endStrokeWidth > 0)
        _endStrokeWidth = 0;
    rebuildCache();
    update();
}

void BPath::bakeTransform()
{
    if (objectCategory() != ToolSelection::T_PEN)
        return;
    prepareGeometryChange();
    const QTransform t = transform();
    const QRectF r = boundingRect();
    const TransformDecomposition d = decomposeTransform(t, r);
    const double sx = d.scaleX;
    const double sy = d.scaleY;
    const double c = sx >= sy ? sx : sy;
    if (c == 0)
        return;
    _pen.setWidthF(_pen.widthF() * c);
    _cachedBoundingRect = QRectF();
    _path = t.map(_path);
    if (objectType() == ToolSelection::T_PEN_TEXTURE)
        _texturedLine = t.map(_texturedLine);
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

QList<BPath *> BPath::splitIntoStrokes(bool flattenCurves) const
{
    QList<BPath *> pieces;
    if (_path.isEmpty())
        return pieces;
    QPainterPath piece;
    auto complete = [&]() {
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
            if (i + 2 < count && flattenCurves) {
                const QList<QPointF> samples = cubicBezierPoints(
                    _path.elementAt(i - 1), e, _path.elementAt(i + 1), _path.elementAt(i + 2));
                for (const QPointF &p : samples)
                    piece.lineTo(p);
            }
            i += 2;
        }
    }
    complete();
    return pieces;
}
