#pragma once

#include "board/guardedobject.h"
#include "board/inklayer.h"
#include "document/pagebackground.h"

#include <QGraphicsView>
#include <QHash>
#include <QLineF>
#include <QPointer>
#include <QTouchEvent>
#include <QVariant>

class BObject;
class BPage;
class GestureHandler;
class QTimer;
class Selection;
class ToolSelection;
class ViewControllerBase;

// The widget that shows the current page. It keeps the zoom within limits, pans the page with the
// roam tool, paints the page background itself and turns touch input into one stroke per finger,
// two-finger manipulation of the selection, pinch zoom in pan mode and a multi-finger eraser.
class GraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    GraphicsView(QWidget *parent, ToolSelection *tools);
    ~GraphicsView() override;

    void setController(ViewControllerBase *controller) { _controller = controller; }
    ViewControllerBase *controller() const { return _controller; }
    void setSelection(Selection *selection);
    void setPage(BPage *page);
    void setBackground(const PageBackground &background);
    const PageBackground &background() const { return _background; }
    ToolSelection *tools() const { return _tools; }

    void setZoom(double value, bool relative);
    void applyZoom(double zoom);
    double zoom() const { return _zoom; }
    double minZoom() const { return _minZoom; }
    double maxZoom() const { return _maxZoom; }
    void resetView();
    void restoreViewState(const QTransform &transform, const QPoint &scroll);
    void moveViewportTo(const QPointF &scenePoint);
    // Zooms out, never in, until the scene rectangle lies inside the area of the viewport, its
    // top-left corner at the area's; false when it already did.
    bool showSceneRect(const QRectF &sceneRect, const QRectF &area);

    void setPanEnabled(bool enabled) { _panMode = enabled; }
    bool isPanMode() const { return _panMode; }
    bool isPanning() const { return _panning; }
    QPointF eraserCentre() const { return _eraserCentre; }
    void resetTouchEraser();

    bool isTouchActive() const { return _touchActive; }
    int touchItemCount() const { return _touchItems.size(); }
    void finishTouchItems();
    GestureHandler *gestureHandler() const { return _gestureHandler; }

    // The background tile size in scene units: it keeps its pixel size on screen at every zoom.
    QSizeF tileSize() const;

    // The settled ink of the page is kept as one picture of the viewport and only what lies above
    // it is painted each frame (see InkLayer); switched off, every item is painted every frame.
    void setInkLayerEnabled(bool enabled);
    bool isInkLayerEnabled() const { return _inkLayerEnabled; }
    const InkLayer &inkLayer() const { return _inkLayer; }
    // Readies the ink layer's picture of a page not shown, as the view shows it now: a turn to the
    // page at this view finds its strokes painted (InkLayer::readyPicture).
    bool readyPicture(QGraphicsScene *page);
    // Makes this view the one whose screen, zoom and scroll place the drawing buffers of new
    // strokes; done at construction and at every press or touch that may start a stroke here.
    void provideDrawingBufferGeometry();

signals:
    void sceneTransformChanged();

public slots:
    void menuOnTop(int height);
    void moveViewportToVa(QVariant pos);
    void setPanMode();
    void touchReleased();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void paintEvent(QPaintEvent *event) override;
    void drawItems(QPainter *painter, int numItems, QGraphicsItem *items[],
                   const QStyleOptionGraphicsItem options[]) override;

    // Background helpers for views that draw the page background their own way: the stored
    // gradient rebuilt for a size, and the rectangle (scene coordinates) covered with copies of the
    // background picture, each its size divided by the zoom, aligned to the stored origin.
    static QGradient scaledGradient(const QGradient &gradient, const QSize &size);
    void drawTiledPixmap(QPainter *painter, const QRectF &rect);

private:
    void emitTransformChanged();
    QPointF screenToScene(const QPointF &screenPos) const;
    bool touchesSelection(const QList<QTouchEvent::TouchPoint> &points) const;
    void touchCreateItems(QTouchEvent *event);
    bool touchMultiClick(QTouchEvent *event);
    void startTouchItem(const QTouchEvent::TouchPoint &point);
    void sendTouchAsMouse(BObject *object, QEvent::Type type, const QPointF &viewPos,
                          const QPointF &lastViewPos);
    void endTouchItem(BObject *object, const QTouchEvent::TouchPoint *point);
    void followPinchFingers(const QList<QTouchEvent::TouchPoint> &points);
    void endPinch();
    void touchManipulateItems(QTouchEvent *event);
    void touchPanMode(QTouchEvent *event);
    void touchErase(QTouchEvent *event);

    double _zoom = 1.0;
    QPointF _backgroundOrigin;
    QPointF _backgroundScale{0, 0};
    PageBackground _background;
    // The frame lives in a page's scene and goes with it.
    QPointer<Selection> _selection;
    GestureHandler *_gestureHandler = nullptr;
    bool _panMode = false;
    bool _panning = false;
    double _minZoom = 0.5;
    double _maxZoom = 10.0;
    QPointF _pressPos;
    QPointF _pressTranslation;
    QPointF _eraserCentre;
    QLineF _pinchLine;
    BPage *_page = nullptr;
    bool _touchActive = false;
    QHash<int, GuardedObject> _touchItems;
    QTimer *_touchReleaseTimer = nullptr;
    int _lastTouchCount = 0;
    bool _signalsBlocked = false;
    ToolSelection *_tools = nullptr;
    ViewControllerBase *_controller = nullptr;
    InkLayer _inkLayer;
    bool _inkLayerEnabled = true;
    QRegion _paintRegion;
    bool _painting = false;
    bool _inkLayerPainted = false;
};
