#pragma once

#include <QList>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <functional>
#include <memory>

class QGraphicsItem;
class QGraphicsScene;
class QPainter;
class QTransform;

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
//
// A pan moves the layer by whole pixels. A zoom (or any other change of the view) shows the
// layer's picture transformed at once, and renders it again piece by piece when the view is idle;
// until then the layer is "refining". The pictures of the pages shown last are kept, and so is the
// picture of a page painted ahead of its turn (readyPicture): turned to at the view they were made
// at, their objects are compared with them as with the last frame's.
class InkLayer
{
public:
    // Paints a list of items the way the view does (the view's own drawItems).
    using DrawItems = std::function<void(QPainter *painter, int count, QGraphicsItem **items)>;
    // Asks the view to repaint a part of its viewport (viewport coordinates).
    using RequestRepaint = std::function<void(const QRect &area)>;

    InkLayer();
    ~InkLayer();
    InkLayer(const InkLayer &) = delete;
    InkLayer &operator=(const InkLayer &) = delete;

    // One frame: the exposed items in stacking order, as the view found them. The painter is the
    // viewport's, with the view transform as its world transform.
    void paint(QPainter *painter, const QRegion &exposed, const QSize &viewportSize, QGraphicsScene *scene,
               int count, QGraphicsItem *items[], const DrawItems &drawItems);
    // Everything is rendered again at the next frame.
    void invalidate();
    // Readies the picture of a page not shown, as a frame at this view renders it, its plain strokes
    // on other threads: turning to the page at this very view then compares its strokes with the
    // picture, as turning back to a page shown before does, instead of rendering them. items are
    // what the view finds of the page, in stacking order; what the bands cannot draw is painted by
    // drawItems here and now, on pages of up to a thousand objects. False when the picture is kept
    // already or cannot be made ahead.
    bool readyPicture(QGraphicsScene *scene, const QTransform &view, const QSize &viewportSize, qreal dpr,
                      const QList<QGraphicsItem *> &items, const DrawItems &drawItems);
    // Whether the layer keeps a picture of the page made at this view (shown before, or readied).
    bool keepsPicture(const QGraphicsScene *scene, const QTransform &view) const;
    // How the layer gets the repaints that render a transformed picture again; without one it is
    // rendered again at once at every zoom.
    void setRepaintRequester(const RequestRepaint &request);

    // Part of the layer still shows a transformed picture of an earlier view.
    bool isRefining() const;
    // What the last frame did, for tests and benchmarks.
    int layeredCount() const;
    qint64 renderedPixels() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
