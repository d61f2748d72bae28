#pragma once

#include "document/bobject.h"
#include "document/bpathcurves.h"
#include "document/bpathparts.h"
#include "document/bpathshapes.h"
#include "document/firstuse.h"
#include "document/inkstyle.h"
#include "document/storedpoints.h"

#include <QGraphicsItem>
#include <QHash>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVariant>

class QVariantAnimation;
class ToolSelection;

// BObject::contains takes a scene point and QGraphicsItem::contains an item point, with the same
// signature; a path object answers both, so its object side is answered under its own name.
class BPathObjectSide : public BObject
{
public:
    using BObject::BObject;
    bool contains(const QPointF &scenePoint) const final { return containsScenePoint(scenePoint); }

protected:
    virtual bool containsScenePoint(const QPointF &scenePoint) const = 0;
};

// Everything drawn as one painter path: ink of every pen kind, the lassos, lines, 2-D shapes and
// flow-chart shapes. While it is being drawn a stroke may paint through the process-wide drawing
// buffers; once finished it paints from its own cache pixmap or from its path.
class BPath : public QObject, public BPathObjectSide, public QGraphicsItem
{
    Q_OBJECT
public:
    // viewController receives deleteLaser in its slot removeSceneObject(BObject*); toolSelection
    // null means the process-wide instance.
    explicit BPath(int type, const QString &id = QString(), QObject *viewController = nullptr,
                   ToolSelection *toolSelection = nullptr);
    // A finished stroke that a property map is about to describe (a document reader, a peer): it
    // takes no drawing buffer and makes no nib the map replaces anyway.
    static BPath *forMap(int type, const QString &id, QObject *viewController);
    BPath(const BPath &other);
    ~BPath() override;

    // BObject
    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    bool intersects(const QPainterPath &path) const override;
    void bakeTransform() override;
    QRectF boundingRect() const override;
    void initialize() override;
    void penChanged(const QPen &oldPen) override;
    void setProperties(const BProperties &map) override;

    // QGraphicsItem
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Drawing input, for the board controller. startStroke runs the kind's builder for the press
    // point, addPoint for each move (the scene's moves reach mouseMoveEvent, which calls it),
    // endStroke does the release handling (mouseReleaseEvent calls it) and returns false when the
    // stroke handed itself on (a lasso, a stroke for recognition); then the controller calls
    // finishDrawing for a stroke it keeps.
    void startStroke(const QPointF &pressPoint);
    void addPoint(const QPointF &lastPosition, const QPointF &position);
    bool endStroke();
    void finishDrawing();
    bool isCreating() const { return _creating; }

    // Stroke builders: the drag rectangle, the event's last position and its position.
    void extendStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position);
    void extendHighlighterStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position);
    void extendLaserStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position);
    void extendLassoStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position);
    void extendBrushStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position);
    void extendTextureStroke(const QRectF &rect, const QPointF &lastPosition, const QPointF &position);
    QPainterPath nextBrushSegment(const QPointF &firstPoint, const QPointF &currentPoint) const;

    // Geometry of lines and shapes, rebuilt from a drag rectangle.
    void setArcLine(const QRectF &rect);
    void setArrowLine(const QRectF &rect);
    void setDotLine(const QRectF &rect);
    void setLine(const QRectF &rect, bool mirror = false);
    void setParallelLines(const QRectF &rect);
    void setSegmentLine(const QRectF &rect);
    void setWaveLine(const QRectF &rect);
    void setCircle(const QRectF &rect);
    void setEllipse(const QRectF &rect);
    void setHexagon(const QRectF &rect);
    void setParallelogram(const QRectF &rect, bool mirror = false);
    void setPentacle(const QRectF &rect, bool flip = false);
    void setPentagon(const QRectF &rect, bool flip = false);
    void setRectangle(const QRectF &rect);
    void setRightTriangle(const QRectF &rect, bool mirrorHorizontal = false, bool flipVertical = false);
    void setTrapezoid(const QRectF &rect, bool flip = false);
    void setTriangle(const QRectF &rect, double angle = 0, bool sideways = false);
    void setArc(const QRectF &rect, double startAngle, double sweepAngle);
    void setPie(const QRectF &rect, double startAngle, double sweepAngle);
    void setPolyline(const QList<QPointF> &points);
    void setPolygon(const QList<QPointF> &points);
    void setFlowTerminator(const QRectF &rect);
    void setFlowConnector(const QRectF &rect);
    void setFlowManualLoop(const QRectF &rect);
    void setFlowManualInput(const QRectF &rect);
    void setFlowDecision(const QRectF &rect);
    void setFlowData(const QRectF &rect);
    void setFlowDelay(const QRectF &rect);
    void setFlowPreparation(const QRectF &rect);
    void setFlowStoredData(const QRectF &rect);
    void setFlowDocument(const QRectF &rect);
    void setFlowLoopStart(const QRectF &rect);
    void setFlowLoopEnd(const QRectF &rect);
    // Builds the figure of the object's own kind (lines, shapes and flow shapes) from the rectangle;
    // false for a kind that is not built from a rectangle.
    bool setShapeFromRect(const QRectF &rect);

    static QPainterPath ellipsePath(const QRectF &r) { return PathShapes::ellipse(r); }
    static QPainterPath hexagonPath(const QRectF &r) { return PathShapes::hexagon(r); }
    static QPainterPath parallelogramPath(const QRectF &r, bool m = false)
    {
        return PathShapes::parallelogram(r, m);
    }
    static QPainterPath pentaclePath(const QRectF &r, bool f = false) { return PathShapes::pentacle(r, f); }
    static QPainterPath pentagonPath(const QRectF &r, bool f = false) { return PathShapes::pentagon(r, f); }
    static QPainterPath rectanglePath(const QRectF &r) { return PathShapes::rectangle(r); }
    static QPainterPath rightTrianglePath(const QRectF &r, bool h = false, bool v = false)
    {
        return PathShapes::rightTriangle(r, h, v);
    }
    static QPainterPath trapezoidPath(const QRectF &r, bool f = false) { return PathShapes::trapezoid(r, f); }
    static QPainterPath trianglePath(const QRectF &r, double a = 0, bool s = false)
    {
        return PathShapes::triangle(r, a, s);
    }
    static QPainterPath flowTerminatorPath(const QRectF &r) { return PathShapes::flowTerminator(r); }
    static QPainterPath flowDataPath(const QRectF &r) { return PathShapes::flowData(r); }
    static QPainterPath flowDecisionPath(const QRectF &r) { return PathShapes::flowDecision(r); }
    static QPainterPath flowDelayPath(const QRectF &r) { return PathShapes::flowDelay(r); }
    static QPainterPath flowDocumentPath(const QRectF &r) { return PathShapes::flowDocument(r); }
    static QPainterPath flowLoopStartPath(const QRectF &r) { return PathShapes::flowLoopStart(r); }
    static QPainterPath flowLoopEndPath(const QRectF &r) { return PathShapes::flowLoopEnd(r); }
    static QPainterPath flowManualInputPath(const QRectF &r) { return PathShapes::flowManualInput(r); }
    static QPainterPath flowManualLoopPath(const QRectF &r) { return PathShapes::flowManualLoop(r); }
    static QPainterPath flowPreparationPath(const QRectF &r) { return PathShapes::flowPreparation(r); }
    static QPainterPath flowStoredDataPath(const QRectF &r) { return PathShapes::flowStoredData(r); }

    // Geometry and caches
    void setPath(const QPainterPath &path, bool flatten);
    // A path as the stroke keeps it (a pen stroke's flattened): taken as it is, its stored points
    // kept as they are.
    void setKeptPath(const StrokePath &path);
    // Made from the stored points when first asked, on the GUI thread.
    const QPainterPath &path() const { return _path.path(); }
    const StrokePath &keptPath() const { return _path; }
    // The text storing the path writes, kept while the path stays the same.
    QString storedPathText();
    void rebuildCache();
    void simplifyPath();
    void stampPendingSegment(bool dense);
    void captureDrawingCache();
    void renderChineseBrush();
    void makeBrushNib(double size, double ratio, double angle);
    void alignBrushAngle();
    QList<BPath *> splitIntoStrokes(bool flattenCurves = true) const;

    // The shared drawing buffers, in the order the constructor calls them.
    static void resizeCachePool();
    static void computeCacheOrigin();
    QPixmap *acquireCache();

    // Accessors
    QRectF shapeInitRect() const { return rare().shapeInitRect; }
    double endStrokeWidth() const { return rare().endStrokeWidth; }
    void setEndStrokeWidth(double width) { ownRare().endStrokeWidth = width; }
    QPainterPath strokePath() const;
    QPixmap texturePixmap() const { return rare().stamp; }
    QPixmap pattern() const { return patternPixmap(); }
    bool hasSeveralSubpaths() const;
    QList<InkStyle> penInks() const { return rare().penInks; }
    void addPenInk(const InkStyle &ink);
    double strokeWidth() const { return pen().widthF(); }
    void setStrokeWidth(double width);
    double lastWidth() const { return _lastWidth; }
    QPainterPath endMarker(int key) const { return rare().decorations.value(key); }
    const QHash<int, QPainterPath> &endMarkers() const { return rare().decorations; }
    void insertKeyedPath(int key, const QPainterPath &marker);
    QPainterPath magicShape() const { return rare().magicShape; }
    void setMagicShape(const QPainterPath &shape) { ownRare().magicShape = shape; }
    QPainterPath texturedLine() const { return rare().texturedLine; }
    QList<QPointF> points() const { return rare().points; }
    void setPoints(const QList<QPointF> &points) { ownRare().points = points; }
    bool usesCache() const { return _usesCache; }
    bool isCacheValid() const { return _cacheValid; }
    // The stroke's own picture, rendered now if it is due (a pen stroke renders it at its first
    // paint, not when its path or pen is set).
    const QPixmap &cachePixmap() const;
    bool isCachePending() const { return _cachePending; }
    // The picture is, or will be, the path drawn with the pen: what it shows follows from the
    // path, the pen and the offset, without making it.
    bool isCacheFromPath() const { return _cachePending || _cacheFromPath; }
    // A page that is no longer shown keeps the stroke, not its picture: a picture rendered from
    // the path is let go and rendered again when the stroke is painted next.
    void dropPictures() override;
    void dropMapTexts() override { _pathText = PathText(); }
    QPoint cacheOffset() const { return _cacheOffset; }
    double cacheOpacity() const { return rare().cacheOpacity; }

    // What the paint of a settled stroke draws, as values another thread can draw: its picture,
    // or the path and pen the picture holds (the board's ink layer renders thousands of strokes
    // on several threads). Taken on the GUI thread.
    struct Ink
    {
        QPainterPath path;
        QPen pen;
        QImage picture; // the picture when it is made
        QPoint offset;  // where the picture lies, and its size
        QSize size;
        double opacity = 1; // the stroke's own, on top of the painter's
    };
    // False when the paint does more than draw the picture (or its path as the picture holds it).
    bool takeInk(Ink &ink) const;
    // Paints the ink as the stroke's paint does with this painter; on any thread. A picture that
    // paint would make and keep is made here and let go: ask pendingWay first and makePicture.
    static void paintInk(QPainter *painter, const Ink &ink, const QRectF &exposed);
    // How a stroke whose picture is not made yet is painted under that device transform: through
    // a picture made for the paint only, from its path, or through the picture it makes and keeps.
    enum class PendingWay { Passing, Path, Kept };
    static PendingWay pendingWay(const QTransform &device);
    // The picture the paint would make of the ink; on any thread.
    static QImage makePicture(const Ink &ink);
    // A picture made elsewhere (makePicture of takeInk's values); kept while the stroke still
    // awaits its picture.
    void adoptPicture(const QImage &picture);
    int cacheSlot() const { return drawingPart().cacheSlot; }
    int animationDuration() const { return rare().animationDuration; }
    void setAnimationDuration(int milliseconds) { ownRare().animationDuration = milliseconds; }
    QVariantAnimation *laserAnimation() const { return rare().laserAnimation; }
    QString animationEraserParent() const { return rare().animationEraserParent; }
    void setAnimationEraserParent(const QString &id) { ownRare().animationEraserParent = id; }
    QString erasedFromId() const { return rare().erasedFromId; }
    void setErasedFromId(const QString &id) { ownRare().erasedFromId = id; }
    bool circleShowCenter() const { return rare().circleShowCenter; }
    bool circleShowRadius() const { return rare().circleShowRadius; }
    bool triangleShowInscribedCircle() const { return rare().triangleShowInscribedCircle; }
    void setCircleShowCenter(bool show);
    void setCircleShowRadius(bool show);
    void setTriangleShowInscribedCircle(bool show);

    // Laser fade and page replay
    void startLaserFade(bool local);
    void showAnimationProgress(const QPainterPath &step);
    void restoreAnimatedPath();
    double animationValue() const { return rare().animationValue; }
    void setAnimationValue(double value) { ownRare().animationValue = value; }
    QPainterPath animatedPath() const { return rare().animatedPath; }

    // Painting helpers
    void drawEndDecorations(QPainter *painter) const;
    // The shape at the start (key 0) or end (key 2) where it is drawn, in item coordinates; filled
    // with the pen's colour. Empty when the stroke has none there.
    QPainterPath placedEndMarker(int key) const;
    static void stampPixmapAlongPath(const QPixmap &pixmap, const QPainterPath &path, QPainter *painter);

    // A cache pixmap wider or higher than this is not made; the stroke is painted from its path.
    static constexpr int CacheSanityLimit = 26624;
    static QRect cacheRect(const QRectF &bounds);

signals:
    void selectionArea(QPainterPath area);
    void detectShape(QPainterPath path, int milliseconds, BPath *object);
    void detectAnnoscript(QPainterPath path, int milliseconds, BPath *object);
    void deleteLaser(BObject *object);
    void itemMoved(QPointF positionDelta);
    void itemResized();

public slots:
    void clearAnimatedPath();

private slots:
    void deleteLaserObject();
    void updateAnimation(const QVariant &value);

protected:
    bool containsScenePoint(const QPointF &scenePoint) const override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    struct ForMap
    {
    };
    BPath(int type, const QString &id, QObject *viewController, ToolSelection *toolSelection, ForMap);
    void construct(int type, bool forMap, QObject *viewController, ToolSelection *toolSelection);
    // The tools the stroke takes its look from: those it was made with, or the process-wide ones.
    ToolSelection *tools() const;
    void setCacheOpacity(double opacity);

    enum class Builder { None, Pen, Highlighter, Laser, Lasso, Brush, Texture, Shape };
    Builder builderOfKind() const;
    static bool isChartKind(int type); // the hand-drawn charts and mind map handed to recognition
    bool isPlainPenKind() const;       // pen, dotted, free shape and chart strokes
    bool usesCacheByKind() const;
    void applyToolParams();
    void applyStamp(const QPixmap &pixmap);
    void firstPoint(QPainterPath &target, const QPointF &p, const QPointF &offset);
    void geometryChanged();
    void pathChanged(); // what a new path asks for: the bounds and the picture made again
    void applyShape(const QPainterPath &shape, const QRectF &rect);
    void setShapeInitRect(const QRectF &rect);

    // drawing buffers
    bool prepareBuffers();
    void redrawFrontBuffer(const QRectF &dirty);
    void showSegment(const QRectF &area);
    void dropLiveBounds();
    void drawOnBuffer(QPainter &painter, const QPainterPath &path) const;
    void releaseCacheSlot();
    static void setDrawingHints(QPainter &painter);
    // antialiasing, smooth pixmap transformation, high-quality antialiasing and optionally text
    static QPainter::RenderHints inkHints(bool withText);

    // the phases of paint, in order; the first two that return true end the painting
    bool paintCachePixmap(QPainter *painter, const QRectF &exposed, bool clip) const;
    void setUpPainter(QPainter *painter, const QRectF &exposed, bool clip);
    bool paintDrawingBuffer(QPainter *painter) const;
    void paintFancyInks(QPainter *painter) const;
    void paintCircleExtras(QPainter *painter) const;
    void paintInscribedCircle(QPainter *painter) const;

    // own cache renderers
    bool fitsCacheLimit(const QRect &rect) const;
    void renderPenCache();
    void renderTextureCache();
    void renderPathCache();
    QRect pathCacheRect() const;
    void drawPathCache() const;
    // The picture's content: the path drawn with the pen, the picture's top-left at offset.
    static void drawPicture(QPaintDevice *picture, const QPainterPath &path, const QPen &pen,
                            const QPoint &offset);
    static QImage makePicture(const QPainterPath &path, const QPen &pen, const QPoint &offset,
                              const QSize &size);
    // The two ways the paint of a stroke with a picture ends; an empty exposed rectangle: no clip.
    static void paintInkPath(QPainter *painter, const QPainterPath &path, const QPen &pen, double opacity,
                             const QRectF &pictureRect, const QRectF &exposed);
    template <typename Picture>
    static void paintInkPicture(QPainter *painter, const Picture &picture, const QPoint &offset,
                                double opacity, const QRectF &exposed);
    void ensureCache() const;
    void renderPaintBrushCache();
    void renderMagicCache();
    void stampAlongByLength(QPainter &painter, const QPainterPath &path, const QPoint &origin);
    QPixmap scaledPatternStamp(double width) const;

    // property map helpers
    QString patternText() const;
    void readPattern(const QString &text);
    // The nib construction gives the kind: the brushes' and, with the pen cache, the pens'.
    void makeKindNib();
    QString penInksText() const;
    void readPenInks(const QString &text);
    QString endMarkersText() const;
    void readEndMarkers(const QString &text);

    // The parts made on first use; a stroke without one reads the part's defaults.
    const StrokeRarePart &rare() const;
    StrokeRarePart &ownRare();
    const StrokeDrawingPart &drawingPart() const;
    StrokeDrawingPart &ownDrawingPart();
    // The picture kept, or a null one; ownPicture makes room for one, dropPicture lets it go.
    const QPixmap &keptPicture() const;
    QPixmap &ownPicture() const;
    void dropPicture() const;
    const QPixmap &patternPixmap() const;
    void setPattern(const QPixmap &pixmap);
    // Sets a rare value a map gives, making the part only for a value other than the one kept.
    template <typename T, typename Value> void assignRare(const Value &given, T StrokeRarePart::*field);

    mutable QRectF _cachedBoundingRect;
    StrokePath _path;
    // The pattern and its stored form: encoding the picture is most of the cost of a stroke's
    // map, and the pattern rarely changes between two maps.
    mutable QExplicitlySharedDataPointer<const StrokePattern> _pattern;
    // The stored text of _path while _path is the path it was made from (shares its data): the
    // path of a stroke read from a file is written back as read, without encoding it again. The
    // map the stroke reports holds this very text, not a copy.
    struct PathText
    {
        StrokePath path;
        QString text;
    };
    PathText _pathText;
    FirstUse<StrokeRarePart> _rare;
    FirstUse<StrokeDrawingPart> _drawing;
    mutable FirstUse<QPixmap> _picture;
    double _lastWidth = 0;
    QPoint _cacheOffset;
    // A pen stroke's picture is due: it is rendered, at _cacheOffset and of this size, when the
    // stroke is first painted.
    QSize _pendingSize;
    QPen _nibPen;
    mutable bool _cachePending = false;
    // The picture was rendered from the path (not copied from the drawing buffer): it can be let
    // go and made again alike.
    mutable bool _cacheFromPath = false;
    // Made for a map: the nib of the kind is made, with the pen the stroke was made with, only if
    // the map brings no pattern.
    bool _nibAwaitsMap = false;
    bool _creating = true;
    bool _cacheValid = false;
    bool _usesCache = false;
    bool _usePenCache = true;
    bool _optimizeDrawingCache = true;
};

inline const StrokeRarePart &BPath::rare() const
{
    return _rare.get();
}

inline StrokeRarePart &BPath::ownRare()
{
    return _rare.own();
}

inline const StrokeDrawingPart &BPath::drawingPart() const
{
    return _drawing.get();
}

inline StrokeDrawingPart &BPath::ownDrawingPart()
{
    return _drawing.own();
}

inline const QPixmap &BPath::keptPicture() const
{
    return _picture.get();
}

inline const QPixmap &BPath::patternPixmap() const
{
    static const QPixmap none;
    return _pattern ? _pattern->pixmap : none;
}

inline QPixmap &BPath::ownPicture() const
{
    return _picture.own();
}

inline void BPath::dropPicture() const
{
    if (_picture)
        *_picture = QPixmap();
}

template <typename T, typename Value> void BPath::assignRare(const Value &given, T StrokeRarePart::*field)
{
    if (given.given && (_rare || !sameKeptValue(T(given.value), rare().*field)))
        ownRare().*field = given.value;
}
