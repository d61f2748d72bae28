// The ink layer right after a zoom: the frame of the change shows the earlier picture transformed,
// and the whole layer is rendered again at the new scale at once, on other threads, so that the
// next frame is sharp. While it is on its way the board keeps taking input; whatever changed
// meanwhile is rendered on the GUI thread as before and kept when the new picture arrives.
#include "board/inklayer.h"

#include "board/inklayerstate.h"
#include "document/bpath.h"
#include "document/sidebyside.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <cstring>

struct InkLayer::State::SharpRender
{
    QVector<InkBands::Stroke> strokes; // their paths copies of their own
    QVector<QPointer<BPath>> owners;   // touched on the GUI thread only
    QVector<QImage> kept;
    QTransform view;
    qreal dpr = 1;
    QSize size;
    QImage picture; // written by the render's thread before it hands the job back
    std::atomic<bool> cancelled{false};
    QMutex handing; // a cancel and the hand-back do not cross
};

namespace {

// One thread per render of a whole layer, which shares its strokes out to the bands' threads; two
// views (a split board) can render side by side.
QThreadPool *sharpRenders()
{
    static QThreadPool *pool = SideBySide::ownPool(2, 5000);
    return pool;
}

} // namespace

InkLayer::State::~State()
{
    cancelSharpRender();
    cancelAheadRender();
}

// Only a layer of plain strokes, all of it exposed by this frame, is rendered apart: anything else
// is painted by its own code, on the GUI thread, piece by piece when idle.
bool InkLayer::State::startSharpRender(const QRegion &area)
{
    cancelSharpRender();
    if (!(standIn - area).isEmpty())
        return false;
    auto job = std::make_shared<SharpRender>();
    job->strokes.reserve(layeredCount);
    job->owners.reserve(layeredCount);
    for (const Entry &entry : qAsConst(entries)) {
        if (!entry.layered)
            continue;
        job->strokes.append(InkBands::Stroke());
        if (!InkBands::take(entry.item, entry.path, entry.deviceRect, job->strokes.last()))
            return false;
        job->owners.append(entry.path);
        InkBands::detach(job->strokes.last());
    }
    job->view = view;
    job->dpr = dpr;
    job->size = image.size();
    sharp = job;
    QObject *context = &refineTimer;
    State *state = this;
    sharpRenders()->start(QRunnable::create([job, context, state] {
        if (!job->cancelled.load()) {
            QImage picture(job->size, QImage::Format_ARGB32_Premultiplied);
            if (!picture.isNull()) {
                picture.setDevicePixelRatio(job->dpr);
                InkBands::renderApart(picture, picture.rect(), job->view, job->dpr, job->strokes,
                                      job->cancelled, job->kept);
            }
            job->picture = picture;
        }
        QMutexLocker lock(&job->handing);
        if (job->cancelled.load())
            return;
        // the context goes with the layer, and with it an event not yet handled
        QMetaObject::invokeMethod(
            context, [state, job] { state->takeSharpRender(job); }, Qt::QueuedConnection);
    }));
    return true;
}

void InkLayer::State::handOverPictures(const QVector<InkBands::Stroke> &strokes,
                                       const QVector<QPointer<BPath>> &owners, const QVector<QImage> &made)
{
    for (int i = 0; i < made.size(); ++i) {
        BPath *path = owners.value(i);
        const InkBands::Stroke &stroke = strokes.at(i);
        if (made.at(i).isNull() || !path || !path->isCachePending() ||
            path->cacheOffset() != stroke.ink.offset || path->pen() != stroke.ink.pen ||
            path->path() != stroke.ink.path)
            continue;
        path->adoptPicture(made.at(i));
    }
}

void InkLayer::State::cancelSharpRender()
{
    if (!sharp)
        return;
    {
        QMutexLocker lock(&sharp->handing);
        sharp->cancelled.store(true);
    }
    // the render's thread may let go of the job last: the guards go here, on the GUI thread
    sharp->owners.clear();
    sharp.reset();
}

// The new picture replaces what still stands in, except where something is due to be rendered
// anyway; what was rendered since it set out no longer stands in.
void InkLayer::State::takeSharpRender(const std::shared_ptr<SharpRender> &job)
{
    if (job != sharp)
        return;
    sharp.reset();
    handOverPictures(job->strokes, job->owners, job->kept);
    job->owners.clear();
    if (job->picture.isNull() || job->view != view || job->size != image.size() || job->dpr != dpr) {
        scheduleRefine(false, QRegion());
        return;
    }
    const QRegion sharpened = standIn - dirty;
    if (sharpened.isEmpty())
        return;
    const int stride = image.bytesPerLine();
    const int from = job->picture.bytesPerLine();
    uchar *bits = image.bits();
    const uchar *source = job->picture.constBits();
    for (const QRect &rect : sharpened) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(bits + y * stride + rect.left() * 4, source + y * from + rect.left() * 4,
                        size_t(rect.width()) * 4);
    }
    standIn -= sharpened;
    sharpUnshown = true;
    const QRectF shown(sharpened.boundingRect());
    requestRepaint(QRectF(shown.topLeft() / dpr, shown.size() / dpr).toAlignedRect());
    scheduleRefine(false, QRegion());
}
