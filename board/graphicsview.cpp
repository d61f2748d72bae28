/*
 * Handles the view's zoom, scrolling, mouse panning and page background. The view moves by
 * replacing its transform and then reporting it through emitTransformChanged, which
 * restoreViewState silences while it passes through intermediate states. The zoom is also kept as
 * a number beside the transform, and the background code divides by it, so code that changes the
 * scale has to update both. A background paint of full viewport size records the picture's origin
 * and scale, which partial paints then reuse. The mouse handlers drop their events while a touch
 * is active.
 */
#include "board/graphicsview.h"

#include "board/gesturehandler.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/drawingbufferpool.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {
// The page keeps its origin where the view puts it however far its objects reach: the view pans
// by its own transform, never by a scene rectangle that grows with the items.
const QRectF boardSceneRect(-100000, -100000, 200000, 200000);
} // namespace

GraphicsView::GraphicsView(QWidget *parent, ToolSelection *tools)
    : QGraphicsView(parent), _tools(tools ? tools : ToolSelection::instance()),
      _controller(ViewController::instanceWithParent(nullptr))
{
    setFrameShape(QFrame::NoFrame);
    setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing, true);
    // The view hands the exposed items to drawItems, which paints the settled ink from its layer.
    setOptimizationFlag(QGraphicsView::IndirectPainting, true);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSceneRect(boardSceneRect);
    // Qt delivers touch events only to widgets with this attribute, and in a scroll area they
    // arrive at the viewport.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    connect(_tools, &ToolSelection::currentToolChanged, this, &GraphicsView::setPanMode,
            Qt::UniqueConnection);

    _touchReleaseTimer = new QTimer(this);
    _touchReleaseTimer->setInterval(250);
    connect(_touchReleaseTimer, &QTimer::timeout, this, &GraphicsView::touchReleased);
    // Created without a parent, so the destructor has to delete it.
    _gestureHandler = new GestureHandler(nullptr);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    provideDrawingBufferGeometry();
    _inkLayer.setRepaintRequester([this](const QRect &area) { viewport()->update(area); });
}

GraphicsView::~GraphicsView()
{
    // Signs the view off as the pool's geometry source while it still exists.
    DrawingBufferPool::instance().releaseGeometrySource(this);
    delete _gestureHandler;
}

// Forgets the fingers' items without ending them; a caller that needs them completed has to do
// that before changing the page.
void GraphicsView::setPage(BPage *page)
{
    _page = page;
    _touchActive = false;
    _touchItems.clear();
}

void GraphicsView::setBackground(const PageBackground &background)
{
    // Leaving the cached mode drops the picture of the old background. drawBackground turns
    // caching on again when there is an image.
    setCacheMode(QGraphicsView::CacheNone);
    _background = background;
}

void GraphicsView::emitTransformChanged()
{
    if (!_signalsBlocked)
        emit sceneTransformChanged();
}

// ---- zoom and view state

void GraphicsView::setZoom(double value, bool relative)
{
    double zoom = value;
    // A relative step that would leave the limits is refused, not clamped: at zoom 9.8 a step of
    // 0.5 would give 10.3, so the zoom stays 9.8. An absolute value is taken as it comes.
    if (relative) {
        zoom = _zoom + value;
        if (zoom < _minZoom || zoom > _maxZoom)
            return;
    }
    _zoom = zoom;
    applyZoom(zoom);
}

// Rebuilds the transform from the new scale and the old translation. It does not store the zoom,
// so callers set _zoom first. The anchor is switched for the duration because Qt uses it to place
// the page when the transform changes, and it is put back afterwards.
void GraphicsView::applyZoom(double zoom)
{
    const ViewportAnchor anchor = transformationAnchor();
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    const QPointF centre = mapToScene(viewport()->rect().center());
    const QTransform current = transform();
    const double dx = current.dx();
    const double dy = current.dy();
    centerOn(centre);
    // The left factor applies first, so the translation stays in unscaled pixels: with zoom 2 and
    // dx 10, x = 5 goes to 20.
    setTransform(QTransform::fromScale(zoom, zoom) * QTransform::fromTranslate(dx, dy));
    // The inverse gives scene units per screen pixel, 0.5 at zoom 2. The pointer is null once the
    // frame has gone with its scene.
    if (_selection)
        _selection->setHandleScale(viewportTransform().inverted().m11());
    setTransformationAnchor(anchor);
    emitTransformChanged();
}

void GraphicsView::resetView()
{
    _zoom = 1;
    applyZoom(1);
    const QPointF topLeft = mapToScene(QPoint(0, 0));
    setTransform(QTransform::fromTranslate(topLeft.x(), topLeft.y()));
    resetTransform();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    emitTransformChanged();
}

void GraphicsView::restoreViewState(const QTransform &transform, const QPoint &scroll)
{
    // No sceneTransformChanged leaves this method, not even at the end, so a caller has to refresh
    // whatever follows that signal.
    _signalsBlocked = true;
    // The steps below scroll several times; each scroll would move the board's pixels on screen
    // only for the view set at the end to be painted whole.
    const ViewportUpdateMode mode = viewportUpdateMode();
    setViewportUpdateMode(FullViewportUpdate);
    resetView();
    resetTransform();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // The horizontal scale stands for the zoom, since this view scales both axes alike.
    _zoom = transform.m11();
    applyZoom(_zoom);
    horizontalScrollBar()->setValue(scroll.x());
    verticalScrollBar()->setValue(scroll.y());
    // Comes after applyZoom and the scrolling because applyZoom knows only the scale; the saved
    // translation is put in here.
    setTransform(transform);
    setViewportUpdateMode(mode);
    _signalsBlocked = false;
}

void GraphicsView::menuOnTop(int height)
{
    // The identity test keeps the shift from adding up: from an unscrolled view a height of 40
    // moves the page down 40 pixels, and a second call finds a transform and leaves it. The signal
    // is sent in both cases.
    if (!transform().isIdentity() || height == 0) {
        qDebug() << "Info: view already has transform, skpping move";
    } else {
        const QPointF topLeft = mapToScene(QPoint(0, 0));
        setTransform(QTransform::fromTranslate(topLeft.x(), topLeft.y() + height));
    }
    emitTransformChanged();
}

void GraphicsView::moveViewportTo(const QPointF &scenePoint)
{
    const double s = transform().m11();
    // The transform takes the given point to (0, 0): at scale 2, the point (100, 50) needs a
    // translation of (-200, -100).
    setTransform(QTransform::fromScale(s, s) *
                 QTransform::fromTranslate(-s * scenePoint.x(), -s * scenePoint.y()));
    emitTransformChanged();
}

bool GraphicsView::showSceneRect(const QRectF &sceneRect, const QRectF &area)
{
    if (sceneRect.isEmpty() || area.isEmpty())
        return false;
    const QRectF shown = mapToScene(area.toAlignedRect()).boundingRect();
    if (shown.contains(sceneRect))
        return false;
    // A little room at the far edges, so the furthest ink does not touch them; the user's zoom
    // bounds do not apply: a small screen may need less than the smallest zoom to show it all.
    const double fit = 0.98 * std::min(area.width() / sceneRect.width(), area.height() / sceneRect.height());
    // For an 800 x 600 area and a 1600 x 600 rectangle, fit is 0.98 * 0.5 = 0.49, so a view at 1
    // shrinks to 0.49. If fit is above the current scale, the scale stays and the page only moves.
    // The lower bound of 0.05 wins over fitting a huge rectangle.
    const double scale = std::max(0.05, std::min(transform().m11(), fit));
    _zoom = scale;
    setTransform(QTransform::fromScale(scale, scale));
    // Measured after scaling, so scrolling done by Qt is included. If the corner landed at (30,
    // -20) and the area starts at (0, 40), the page moves by (-30, 60).
    const QPointF at = mapFromScene(sceneRect.topLeft());
    setTransform(transform() * QTransform::fromTranslate(area.left() - at.x(), area.top() - at.y()));
    emitTransformChanged();
    return true;
}

void GraphicsView::moveViewportToVa(QVariant pos)
{
    moveViewportTo(pos.toPointF());
}

void GraphicsView::setPanMode()
{
    // Replaces whatever setPanEnabled set, so such an override lasts only until the next tool
    // change.
    _panMode = _tools->currentTool() == ToolSelection::T_CRUISE;
}

void GraphicsView::touchReleased()
{
    // The timer repeats, so it has to be stopped here. Clearing the flag lets the mouse handlers
    // work again.
    _touchReleaseTimer->stop();
    _touchActive = false;
}

// ---- mouse: panning; everything is dropped while fingers draw

void GraphicsView::mousePressEvent(QMouseEvent *event)
{
    if (_touchActive)
        return;
    provideDrawingBufferGeometry();
    if (_panMode) {
        _pressPos = event->localPos();
        _pressTranslation = QPointF(transform().dx(), transform().dy());
        _panning = true;
    }
    QGraphicsView::mousePressEvent(event);
}

void GraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    if (_touchActive)
        return;
    if (_panning) {
        const double s = transform().m11();
        const QPointF offset = event->localPos() - _pressPos;
        // Worked out from the press, not from the previous move, so errors do not add up: pressed
        // at x = 100 with dx 20, a pointer at 130 gives 50.
        const QPointF translation = _pressTranslation + offset;
        setTransform(QTransform::fromScale(s, s) *
                     QTransform::fromTranslate(translation.x(), translation.y()));
        emitTransformChanged();
    }
    QGraphicsView::mouseMoveEvent(event);
}

void GraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (_touchActive)
        return;
    _panning = false;
    QGraphicsView::mouseReleaseEvent(event);
}

void GraphicsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (_touchActive)
        return;
    QGraphicsView::mouseDoubleClickEvent(event);
}

void GraphicsView::wheelEvent(QWheelEvent *event)
{
    // The board never scrolls with the wheel; the window zooms with Ctrl and the wheel.
    event->ignore();
}

// ---- background

QGradient GraphicsView::scaledGradient(const QGradient &stored, const QSize &size)
{
    // Only the colour stops are kept; the geometry comes from the size. A linear gradient runs
    // from left to right, and a radial one is centred with half the width as its radius.
    const int w = size.width();
    const int h = size.height();
    switch (stored.type()) {
    case QGradient::LinearGradient: {
        QLinearGradient linear(0, 0, w, 0);
        linear.setStops(stored.stops());
        return linear;
    }
    case QGradient::RadialGradient: {
        QRadialGradient radial(w / 2, h / 2, w / 2);
        radial.setStops(stored.stops());
        return radial;
    }
    default:
        return stored;
    }
}

// A picture 64 pixels wide covers 32 scene units at zoom 2, which is again 64 pixels on screen.
QSizeF GraphicsView::tileSize() const
{
    return QSizeF(_background.pixmap.width() / _zoom, _background.pixmap.height() / _zoom);
}

void GraphicsView::drawTiledPixmap(QPainter *painter, const QRectF &rect)
{
    const QSizeF tile = tileSize();
    // The tile size is a divisor below, and a null picture makes it 0.
    if (tile.width() <= 0 || tile.height() <= 0)
        return;
    // Finds the tile edge at or before the rectangle. With origin 0 and tile width 32, x = 70
    // starts at 64, and x = -10 starts at -32 because floor rounds down on the negative side too.
    const double firstX =
        _backgroundOrigin.x() +
        std::trunc(std::floor((rect.x() - _backgroundOrigin.x()) / tile.width())) * tile.width();
    const double firstY =
        _backgroundOrigin.y() +
        std::trunc(std::floor((rect.y() - _backgroundOrigin.y()) / tile.height())) * tile.height();
    // Counted from the aligned start and rounded up: from 64 to a right edge of 150 is 2.7 tiles,
    // so 3 are drawn.
    const int columns = int(std::trunc(std::ceil((rect.right() - firstX) / tile.width())));
    const int rows = int(std::trunc(std::ceil((rect.bottom() - firstY) / tile.height())));
    const QRectF source(_background.pixmap.rect());
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const QRectF target(firstX + c * tile.width(), firstY + r * tile.height(), tile.width(),
                                tile.height());
            painter->drawPixmap(target, _background.pixmap, source);
        }
    }
}

void GraphicsView::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (_background.color.isValid())
        painter->fillRect(rect, _background.color);
    else if (_background.gradient.type() != QGradient::NoGradient)
        painter->fillRect(rect, QBrush(scaledGradient(_background.gradient, viewport()->size())));

    const QPixmap &pixmap = _background.pixmap;
    if (pixmap.isNull())
        return;

    const QSize port = viewport()->size();
    // Only a rectangle of the viewport's size may set the origin and scale. Taking them from a
    // small exposed strip would make the picture start anew in that strip and no longer join its
    // surroundings.
    if (qRound(rect.width() * _zoom) == port.width() && qRound(rect.height() * _zoom) == port.height()) {
        _backgroundOrigin = rect.topLeft();
        _backgroundScale = QPointF(pixmap.width() / rect.width(), pixmap.height() / rect.height());
    }

    switch (BgType(_background.placement)) {
    // Drawn from the scene origin with one picture pixel per scene unit, so it grows and shrinks
    // with the zoom.
    case BgType::STRETCHED:
        painter->drawPixmap(QRectF(QPointF(0, 0), QSizeF(pixmap.size())), pixmap, QRectF(pixmap.rect()));
        break;
    case BgType::STRETCHED_FORCED: {
        // Picks the part of the picture that belongs to the exposed piece. A 400 pixel wide
        // picture over 800 scene units has scale 0.5, so a piece at offset 200 and 100 wide takes
        // source x 100 and width 50.
        const QRectF source(_backgroundScale.x() * (rect.x() - _backgroundOrigin.x()),
                            _backgroundScale.y() * (rect.y() - _backgroundOrigin.y()),
                            _backgroundScale.x() * rect.width(), _backgroundScale.y() * rect.height());
        painter->drawPixmap(rect, pixmap, source);
        break;
    }
    case BgType::TILED:
        drawTiledPixmap(painter, rect);
        break;
    case BgType::CENTER: {
        const QPoint centre((pixmap.width() - 1) / 2, (pixmap.height() - 1) / 2);
        painter->drawPixmap(
            QPointF(rect.x() + rect.width() * 0.5 - centre.x(), rect.y() + rect.height() * 0.5 - centre.y()),
            pixmap);
        break;
    }
    default:
        painter->drawPixmap(_backgroundOrigin, pixmap);
        break;
    }
    // Only image backgrounds are cached; setting the mode again would repaint without end.
    if (cacheMode() != QGraphicsView::CacheBackground)
        setCacheMode(QGraphicsView::CacheBackground);
}

// Stores the frame only; its handle scale is set the next time applyZoom runs.
void GraphicsView::setSelection(Selection *selection)
{
    _selection = selection;
}
