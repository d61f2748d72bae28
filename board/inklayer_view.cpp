// The ink layer when the view changes: pans move its pixels, zooms transform its picture at once
// and render it again piece by piece when the view is idle.
#include "board/inklayer.h"

#include "board/inklayerstate.h"

#include <QGraphicsScene>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

// Pixels rendered again per idle step of refining, per thread that renders strokes: a fifth of a
// full HD viewport on one thread, so a step takes a fraction of what rendering all of it takes
// on one and input is handled in between.
const int RefineStepPixels = 1920 * 216;
// After a zoom or pan, refining waits a frame for the next one (a zoom by wheel or pinch comes
// in steps), so the board is sharp again by the second frame.
const int RefineDelayAfterChange = 16;

bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

void InkLayer::State::prepare(QGraphicsScene *scene, const QTransform &view, const QSize &size, qreal dpr)
{
    if (resetDue || scene != this->scene || size != image.size() || dpr != this->dpr) {
        const bool turned = scene != this->scene;
        if (turned && !resetDue)
            keepPicture();
        this->scene = scene;
        shownScene = scene;
        this->view = view;
        if (!turned || !takeKeptPicture(scene, view, size, dpr))
            reset(size, dpr);
        return;
    }
    if (view == this->view)
        return;
    // A pan moves the layer by whole device pixels; anything else transforms its picture.
    const QTransform oldView = this->view;
    const bool sameScale = view.m11() == oldView.m11() && view.m12() == oldView.m12() &&
                           view.m21() == oldView.m21() && view.m22() == oldView.m22() &&
                           view.m13() == oldView.m13() && view.m23() == oldView.m23() &&
                           view.m33() == oldView.m33();
    const QPointF moved = QPointF(view.dx() - oldView.dx(), view.dy() - oldView.dy()) * dpr;
    this->view = view;
    if (sameScale && isWhole(moved.x()) && isWhole(moved.y()))
        shift(QPoint(int(std::round(moved.x())), int(std::round(moved.y()))));
    else if (requestRepaint && oldView.isInvertible())
        transformPicture(oldView, view);
    else
        reset(size, dpr);
}

void InkLayer::State::reset(const QSize &size, qreal dpr)
{
    resetDue = false;
    this->dpr = dpr;
    if (image.size() != size)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    forgetAll();
    panned = QPoint();
    pendingDirty.clear();
    dirty = QRegion(image.rect());
    standIn = QRegion();
    adoptLooks = false;
    refineDue = false;
    refineTimer.stop();
    cancelSharpRender();
}

// Moves the pixels in place; what comes into view is rendered when it is exposed.
void InkLayer::State::shift(const QPoint &offset)
{
    const QRect whole = image.rect();
    const int dx = offset.x();
    const int dy = offset.y();
    if (qAbs(dx) >= whole.width() || qAbs(dy) >= whole.height()) {
        reset(image.size(), dpr);
        return;
    }
    const int width = whole.width();
    const int height = whole.height();
    const int stride = image.bytesPerLine();
    uchar *bits = image.bits();
    const size_t keptBytes = size_t(width - qAbs(dx)) * 4;
    const size_t clearedBytes = size_t(qAbs(dx)) * 4;
    auto moveRow = [&](int y) {
        uchar *row = bits + y * stride;
        const uchar *source = bits + (y - dy) * stride;
        std::memmove(row + qMax(dx, 0) * 4, source + qMax(-dx, 0) * 4, keptBytes);
        if (dx != 0)
            std::memset(row + (dx > 0 ? 0 : (width + dx) * 4), 0, clearedBytes);
    };
    // rows are moved in the order that reads each one before it is written over
    if (dy > 0) {
        for (int y = height - 1; y >= dy; --y)
            moveRow(y);
        for (int y = 0; y < dy; ++y)
            std::memset(bits + y * stride, 0, size_t(width) * 4);
    } else {
        for (int y = 0; y < height + dy; ++y)
            moveRow(y);
        for (int y = height + dy; y < height; ++y)
            std::memset(bits + y * stride, 0, size_t(width) * 4);
    }
    dirty.translate(offset);
    dirty &= whole;
    dirty += QRegion(whole) - QRegion(whole.translated(offset));
    standIn.translate(offset);
    standIn &= whole;
    panned += offset;
    viewChanged = true;
    // looks panned out of the layer hold none of its pixels any more
    const QRect held = whole.translated(-panned);
    for (size_t slot = 0; slot < looks.size(); ++slot) {
        if (looks[slot].item && !held.intersects(looks[slot].deviceRect))
            release(int(slot));
    }
}

// The picture as the new view shows it, until it is rendered again. The next frame takes the
// objects it finds as this picture shows them, rather than rendering every one of them now; only
// what changed meanwhile is rendered at once.
void InkLayer::State::transformPicture(const QTransform &oldView, const QTransform &newView)
{
    QImage next(image.size(), QImage::Format_ARGB32_Premultiplied);
    if (next.isNull()) {
        reset(image.size(), dpr);
        return;
    }
    next.fill(Qt::transparent);
    const QTransform device = QTransform::fromScale(dpr, dpr);
    pictureTransform = device.inverted() * oldView.inverted() * newView * device;
    pictureCovers = pictureTransform.mapRect(QRectF(image.rect())).toAlignedRect() & image.rect();
    image.setDevicePixelRatio(1);
    // Scaled and moved, each row of the picture comes out the same drawn whole or in bands of
    // rows, so the bands are drawn side by side; turned, it is drawn in one go.
    const int bands = pictureTransform.type() <= QTransform::TxScale ? InkBands::threads() : 1;
    const int height = next.height();
    uchar *pixels = next.bits();
    InkBands::shareOut(bands, [&](int band) {
        const int top = height * band / bands;
        const int bottom = height * (band + 1) / bands;
        if (bottom <= top)
            return;
        // a painter of its own on the same pixels: one image takes one painter at a time
        QImage rows(pixels, next.width(), height, next.bytesPerLine(), next.format());
        QPainter painter(&rows);
        painter.setClipRect(QRect(0, top, next.width(), bottom - top));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(pictureTransform);
        painter.drawImage(QPointF(0, 0), image);
    });
    next.setDevicePixelRatio(dpr);
    image = next;
    pendingDirty.clear();
    dirty = QRegion();
    standIn = QRegion(image.rect());
    adoptLooks = true;
    viewChanged = true;
}

void InkLayer::State::takeRefineStep(const QRegion &area)
{
    if (!refineDue)
        return;
    refineDue = false;
    dirty += QRegion(nextRefineStep()) & standIn & area;
}

// A single zoom step has the whole layer rendered apart at once. While the view keeps changing
// (a pinch, a wheel turned on) the layer waits for a moment of rest instead of setting out a whole
// render at every frame, then has one set out; otherwise, and where it cannot be rendered apart,
// it is rendered again piece by piece when the view is idle.
void InkLayer::State::scheduleRefine(bool transformed, const QRegion &area)
{
    if (standIn.isEmpty() || !requestRepaint) {
        refineTimer.stop();
        cancelSharpRender();
        sharpWanted = sharpDue = false;
        return;
    }
    if (transformed || sharpDue) {
        const bool restless = (sharp || sharpWanted) && !sharpDue;
        const bool due = sharpDue;
        sharpDue = false;
        if (!restless && startSharpRender(area)) {
            sharpWanted = false;
            refineTimer.stop();
            return;
        }
        cancelSharpRender();
        // after a refused start, piece by piece
        sharpWanted = restless && !due;
        refineTimer.start(RefineDelayAfterChange);
        return;
    }
    if (sharp)
        return; // the whole picture is on its way
    if (!refineTimer.isActive())
        refineTimer.start(0);
}

// The top band of what still stands in, about a step's worth of pixels.
QRect InkLayer::State::nextRefineStep() const
{
    const QRect bounds = standIn.boundingRect();
    if (bounds.isEmpty())
        return QRect();
    const int rows = qBound(1, RefineStepPixels * InkBands::threads() / bounds.width(), bounds.height());
    return QRect(bounds.left(), bounds.top(), bounds.width(), rows);
}

void InkLayer::State::refineTimeout()
{
    if (standIn.isEmpty() || !requestRepaint)
        return;
    if (sharpWanted) {
        // a frame of the whole viewport, which sets out the render
        sharpWanted = false;
        sharpDue = true;
        requestRepaint(QRectF(QPointF(0, 0), QSizeF(image.size()) / dpr).toAlignedRect());
        return;
    }
    refineDue = true;
    const QRectF step(nextRefineStep());
    requestRepaint(QRectF(step.topLeft() / dpr, step.size() / dpr).toAlignedRect());
}
