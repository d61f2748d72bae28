#pragma once

#include <QBrush>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <functional>

class BObject;
class BPath;
class QGraphicsItem;
class QGraphicsScene;
class QPainter;

// A board view's rendering of its settled ink: the page objects from the bottom of the stacking
// order up to the first one that is still changing (a stroke being drawn, a selected, grabbed or
// animated object, or anything that is not a page object such as the selection frame), kept in
// device pixels from frame to frame. A frame blits it and paints only what lies above it.
//
// Qt does not say which item asked for a repaint, so the layer checks its objects itself: each
// frame compares what every layered object in the exposed area shows (position, stacking,
// opacity and, for strokes, pen, path and cache pixmap) with what the layer holds, and renders
// again where anything changed, appeared or went away. Kinds whose look cannot be compared are
// rendered again whenever they are exposed. One layer serves one view.
class InkLayer
{
public:
    // Paints a list of items the way the view does (the view's own drawItems).
    using DrawItems = std::function<void(QPainter *painter, int count, QGraphicsItem **items)>;

    // One frame: the exposed items in stacking order, as the view found them. The painter is the
    // viewport's, with the view transform as its world transform.
    void paint(QPainter *painter, const QRegion &exposed, const QSize &viewportSize, QGraphicsScene *scene,
               int count, QGraphicsItem *items[], const DrawItems &drawItems);
    // Everything is rendered again at the next frame.
    void invalidate() { _reset = true; }

    // What the last frame did, for tests and benchmarks.
    int layeredCount() const { return _layeredCount; }
    qint64 renderedPixels() const { return _renderedPixels; }

private:
    // What an object shows, as far as it can be compared.
    struct Look
    {
        QRect deviceRect; // device pixels the object may paint
        QRectF bounds;
        QTransform sceneTransform;
        qreal z = 0;
        qreal opacity = 1;
        bool comparable = false;
        int type = 0;
        bool usesCache = false;
        bool cacheValid = false;
        qint64 pixmapKey = 0;
        QPoint cacheOffset;
        qreal cacheOpacity = 1;
        QPen pen;
        QBrush brush;
        QPainterPath path;
        QHash<int, QPainterPath> markers;
        QRectF shapeRect;
        double lastWidth = 0;
        int showFlags = 0;
        quint64 frame = 0; // the frame that last found it in the layer
    };
    struct Entry
    {
        QGraphicsItem *item = nullptr;
        BObject *object = nullptr;
        BPath *path = nullptr;
        QRect deviceRect;
        QRectF bounds;
        bool hasChildren = false;
        bool settled = false;
        bool layered = false;
    };

    void prepare(QGraphicsScene *scene, const QTransform &view, const QSize &size, qreal dpr);
    // The phases of paint, in order. gatherEntries returns the lowest stacking value of an
    // object still being drawn (infinity when none): from there up nothing is layered.
    double gatherEntries(QGraphicsScene *scene, const QTransform &view, qreal dpr, const QRegion &area,
                         int count, QGraphicsItem *items[]);
    void compareWithLayer(double split);
    void forgetVanished(const QRegion &area);
    void renderStale(const QRegion &area, const QTransform &view, const DrawItems &drawItems);
    void drawLayer(QPainter *painter, const QRegion &exposed) const;
    void drawTheRest(QPainter *painter, int count, QGraphicsItem *items[], const DrawItems &drawItems) const;
    void reset(const QSize &size, qreal dpr);
    void shift(const QPoint &offset);
    Look lookOf(const Entry &entry) const;
    static bool stillLooksLike(const Look &known, const Entry &entry);
    static bool isSettled(const Entry &entry, const QGraphicsItem *grabber);
    void markDirty(const QRect &rect);
    void flushDirty();
    void render(const QRegion &area, const QTransform &view, const DrawItems &drawItems);

    QImage _image;
    qreal _dpr = 1;
    QTransform _view;
    QGraphicsScene *_scene = nullptr;
    bool _reset = true;
    QRegion _dirty;
    QVector<QRect> _pendingDirty;
    QHash<QGraphicsItem *, Look> _looks;
    QVector<Entry> _entries;
    QTransform _toDevice;
    quint64 _frame = 0;
    int _layeredCount = 0;
    qint64 _renderedPixels = 0;
};
