// The ink side of the board view: drawing-buffer geometry, the ink layer and painting.
#include "board/graphicsview.h"

#include "app/settings/settings.h"
#include "document/drawingbufferpool.h"

#include <QGraphicsScene>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

// Strokes being drawn paint into screen-sized buffers in scene units; they must know where this
// view shows the scene, or ink drawn on a zoomed or scrolled board is cut off.
void GraphicsView::provideDrawingBufferGeometry()
{
    DrawingBufferPool::instance().setGeometrySource(
        [this] {
            DrawingBufferPool::ViewGeometry geometry;
            geometry.screen = Settings::instance()->currentScreenGeometry();
            if (geometry.screen.isEmpty() && screen())
                geometry.screen = screen()->geometry();
            geometry.zoom = _zoom;
            geometry.sceneOriginOnScreen = viewport()->mapToGlobal(mapFromScene(QPointF(0, 0)));
            return geometry;
        },
        this);
}

void GraphicsView::setInkLayerEnabled(bool enabled)
{
    if (enabled == _inkLayerEnabled)
        return;
    _inkLayerEnabled = enabled;
    _inkLayer.invalidate();
    viewport()->update();
}

namespace {

// What the view's own drawItems does with a painter on the ink layer: the scene draws the items.
class SceneItemsDrawing : public QGraphicsScene
{
public:
    static void draw(QGraphicsScene *scene, QPainter *painter, int count, QGraphicsItem **items)
    {
        // a pointer to a protected member of the base reaches it in any scene
        constexpr auto drawing = &SceneItemsDrawing::drawItems;
        (scene->*drawing)(painter, count, items, nullptr, nullptr);
    }
};

} // namespace

// The items the view finds when it paints its whole viewport, as it finds them.
bool GraphicsView::readyPicture(QGraphicsScene *page)
{
    if (!_inkLayerEnabled || !page || page == scene() || !isVisible() || viewport()->size().isEmpty())
        return false;
    const QTransform view = viewportTransform();
    if (_inkLayer.keepsPicture(page, view))
        return false;
    const QRectF area = mapToScene(viewport()->rect().adjusted(-1, -1, 1, 1)).boundingRect();
    const QList<QGraphicsItem *> items =
        page->items(area, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder, view);
    return _inkLayer.readyPicture(page, view, viewport()->size(), viewport()->devicePixelRatioF(), items,
                                  [page](QPainter *painter, int count, QGraphicsItem **list) {
                                      SceneItemsDrawing::draw(page, painter, count, list);
                                  });
}

void GraphicsView::paintEvent(QPaintEvent *event)
{
    _paintRegion = event->region();
    _painting = true;
    _inkLayerPainted = false;
    QGraphicsView::paintEvent(event);
    _painting = false;
    // The view draws no items where it finds none; the layer still learns that its objects there
    // are gone, and renders that part again if it was refining it.
    if (_inkLayerEnabled && !_inkLayerPainted && scene()) {
        QPainter painter(viewport());
        painter.setWorldTransform(viewportTransform());
        _inkLayer.paint(&painter, _paintRegion, viewport()->size(), scene(), 0, nullptr,
                        [](QPainter *, int, QGraphicsItem **) {});
    }
}

// With indirect painting the view still finds the exposed items and keeps its own bookkeeping of
// where each one was painted (which later repaints of moved or removed items rely on); only the
// drawing itself comes here.
void GraphicsView::drawItems(QPainter *painter, int numItems, QGraphicsItem *items[],
                             const QStyleOptionGraphicsItem options[])
{
    if (!_inkLayerEnabled || !_painting || !scene() || painter->device() != viewport()) {
        QGraphicsView::drawItems(painter, numItems, items, options);
        return;
    }
    // The scene makes its own style options; the array is passed on only because the call wants one.
    _inkLayerPainted = true;
    _inkLayer.paint(painter, _paintRegion, viewport()->size(), scene(), numItems, items,
                    [this, options](QPainter *target, int count, QGraphicsItem **list) {
                        QGraphicsView::drawItems(target, count, list, options);
                    });
}
