#include "board/inkbands.h"

#include "document/sidebyside.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// Below this many strokes the GUI thread draws them at once (about a millisecond of work).
const int ShareFrom = 24;
// The bands of a piece per thread copying: more than one, so that a band dense with strokes does
// not keep the others waiting.
const int BandsPerThread = 2;
// Pictures made ahead of their copying, at most (about 15 MB of pictures of handwriting).
const int PicturesAtOnce = 1024;
const int LeastBandRows = 8;

// The threads that draw besides the GUI thread: their own pool, so that nothing else queued
// there (pictures being read) holds a frame up.
QThreadPool *helpers()
{
    static QThreadPool *pool = SideBySide::ownPool(qBound(1, QThread::idealThreadCount() - 1, 7), 2000);
    return pool;
}

// The transform the view's scene hands a top-level item's paint: its scene transform, then the
// painter's world transform.
QTransform itemTransform(const InkBands::Stroke &stroke, const QTransform &world)
{
    QTransform transform = stroke.sceneTransform;
    transform *= world;
    return transform;
}

// Rows of the piece where bands end, so that each band holds about as many strokes.
QVector<int> bandEnds(const QRect &piece, const QVector<InkBands::Stroke> &strokes, int bands)
{
    std::vector<int> tops;
    tops.reserve(size_t(strokes.size()));
    for (const InkBands::Stroke &stroke : strokes)
        tops.push_back(qBound(piece.top(), stroke.deviceRect.center().y(), piece.bottom()));
    std::sort(tops.begin(), tops.end());
    QVector<int> ends;
    int last = piece.top() - 1;
    for (int b = 1; b < bands; ++b) {
        const int row = tops[size_t(tops.size() * b / bands)];
        if (row - last >= LeastBandRows && piece.bottom() - row >= LeastBandRows) {
            ends.append(row);
            last = row;
        }
    }
    ends.append(piece.bottom());
    return ends;
}

void renderStrokes(QImage &image, const QRect &piece, const QTransform &view, qreal dpr,
                   const QVector<InkBands::Stroke> &strokes, const std::atomic<bool> *cancelled,
                   QVector<QImage> *kept);

} // namespace

namespace InkBands {

bool take(QGraphicsItem *item, BPath *path, const QRect &deviceRect, Stroke &stroke)
{
    // exactly a stroke: kinds made from it paint more
    if (!path || typeid(*item) != typeid(BPath) || !item->childItems().isEmpty() || item->graphicsEffect() ||
        item->cacheMode() != QGraphicsItem::NoCache ||
        (item->flags() & (QGraphicsItem::ItemClipsToShape | QGraphicsItem::ItemIgnoresTransformations)))
        return false;
    if (!path->takeInk(stroke.ink))
        return false;
    stroke.path = path;
    stroke.sceneTransform = item->sceneTransform();
    stroke.opacity = item->effectiveOpacity();
    stroke.exposed = item->boundingRect();
    stroke.deviceRect = deviceRect;
    return true;
}

int threads()
{
    return helpers()->maxThreadCount() + 1;
}

void shareOut(int count, const std::function<void(int)> &job)
{
    SideBySide::run(helpers(), count, job);
}

bool worthSharing(int strokes)
{
    return strokes >= ShareFrom && helpers()->maxThreadCount() > 0;
}

void render(QImage &image, const QRect &piece, const QTransform &view, qreal dpr,
            const QVector<Stroke> &strokes)
{
    renderStrokes(image, piece, view, dpr, strokes, nullptr, nullptr);
}

void renderApart(QImage &image, const QRect &piece, const QTransform &view, qreal dpr,
                 const QVector<Stroke> &strokes, const std::atomic<bool> &cancelled, QVector<QImage> &kept)
{
    kept.fill(QImage(), strokes.size());
    renderStrokes(image, piece, view, dpr, strokes, &cancelled, &kept);
}

void detach(Stroke &stroke)
{
    stroke.path = nullptr;
    if (!stroke.ink.picture.isNull()) {
        // only the picture is drawn; a pen's texture is a pixmap, which goes on the GUI thread only
        stroke.ink.pen = QPen();
        stroke.ink.path = QPainterPath();
        return;
    }
    QPainterPath &path = stroke.ink.path;
    if (!path.isEmpty())
        path.setElementPositionAt(0, path.elementAt(0).x, path.elementAt(0).y);
}

} // namespace InkBands

namespace {

// Apart from the GUI thread (kept given) pictures are put in kept instead of handed to the strokes.
void renderStrokes(QImage &image, const QRect &piece, const QTransform &view, qreal dpr,
                   const QVector<InkBands::Stroke> &strokes, const std::atomic<bool> *cancelled,
                   QVector<QImage> *kept)
{
    using namespace InkBands;
    const QTransform toDevice = QTransform::fromScale(dpr, dpr);
    const bool share = worthSharing(strokes.size());
    // Each stroke is rasterized once, into a picture of its own, side by side; the bands then only
    // copy the pictures, as the stroke's own paint does. A picture that paint would keep (a
    // magnified board) is handed to the stroke; one it makes for the paint only is let go. Made
    // smaller, a stroke is drawn from its path in each band.
    enum Way { Copy, Keep, Let, Draw };
    QVector<Way> ways(strokes.size());
    for (int i = 0; i < strokes.size(); ++i) {
        const Stroke &stroke = strokes.at(i);
        if (!stroke.ink.picture.isNull()) {
            ways[i] = Copy;
            continue;
        }
        switch (BPath::pendingWay(itemTransform(stroke, view) * toDevice)) {
        case BPath::PendingWay::Passing:
            ways[i] = Let;
            break;
        case BPath::PendingWay::Path:
            ways[i] = Draw;
            break;
        case BPath::PendingWay::Kept:
            ways[i] = Keep;
            break;
        }
    }
    const QVector<int> ends =
        share ? bandEnds(piece, strokes, (helpers()->maxThreadCount() + 1) * BandsPerThread)
              : QVector<int>{piece.bottom()};
    const int stride = image.bytesPerLine();
    uchar *bits = image.bits();
    for (int y = piece.top(); y <= piece.bottom(); ++y)
        std::memset(bits + y * stride + piece.left() * 4, 0, size_t(piece.width()) * 4);
    const auto run = [share](int count, const std::function<void(int)> &job) {
        if (share) {
            shareOut(count, job);
        } else {
            for (int i = 0; i < count; ++i)
                job(i);
        }
    };
    // in stacking order, a run of strokes at a time, so that the pictures of a page of tens of
    // thousands of strokes are not all held at once; strokes that bring their own picture make a
    // run longer, as each run ends with all threads waiting for the slowest
    for (int first = 0; first < strokes.size();) {
        if (cancelled && cancelled->load())
            return;
        QVector<int> toMake;
        int last = first;
        for (; last < strokes.size() && toMake.size() < PicturesAtOnce; ++last) {
            if (ways.at(last) == Keep || ways.at(last) == Let)
                toMake.append(last);
        }
        QVector<QImage> made(last - first);
        const auto stopped = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
        run(toMake.size(), [&](int k) {
            if (!stopped())
                made[toMake.at(k) - first] = BPath::makePicture(strokes.at(toMake.at(k)).ink);
        });
        // Each band paints on the whole layer, held to the band by a clip: a stroke lands as on the
        // whole layer, wherever the bands cut it, and no band writes another's pixels.
        run(ends.size(), [&](int b) {
            const int top = b == 0 ? piece.top() : ends.at(b - 1) + 1;
            const QRect band(piece.left(), top, piece.width(), ends.at(b) - top + 1);
            QImage whole(bits, image.width(), image.height(), stride, QImage::Format_ARGB32_Premultiplied);
            whole.setDevicePixelRatio(dpr);
            QPainter painter(&whole);
            painter.setClipRect(QRectF(band.topLeft() / dpr, band.size() / dpr));
            for (int i = first; i < last; ++i) {
                const Stroke &stroke = strokes.at(i);
                if (!stroke.deviceRect.intersects(band) || stroke.opacity < 0.001)
                    continue;
                if (stopped())
                    return;
                painter.save();
                painter.setWorldTransform(itemTransform(stroke, view));
                painter.setOpacity(stroke.opacity);
                BPath::Ink ink = stroke.ink;
                if (!made.at(i - first).isNull())
                    ink.picture = made.at(i - first);
                else if (ways.at(i) == Draw && share && !ink.path.isEmpty())
                    // each band draws its own copy: a path keeps what it was last drawn with
                    ink.path.setElementPositionAt(0, ink.path.elementAt(0).x, ink.path.elementAt(0).y);
                BPath::paintInk(&painter, ink, stroke.exposed);
                painter.restore();
            }
        });
        for (int k : qAsConst(toMake)) {
            if (ways.at(k) != Keep)
                continue;
            if (kept)
                (*kept)[k] = made.at(k - first);
            else
                strokes.at(k).path->adoptPicture(made.at(k - first));
        }
        first = last;
    }
}

} // namespace
