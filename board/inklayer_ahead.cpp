// The ink layer ahead of a page turn: the picture of a page of strokes not shown is rendered on
// other threads, at the view the page will open with, and kept as the picture of a page shown
// before is. The frame of the turn then finds the page's strokes as the picture shows them and
// renders nothing; a stroke changed meanwhile is rendered again there, as after any change.
#include "board/inklayer.h"

#include "board/inklayerstate.h"
#include "document/bpath.h"
#include "document/sidebyside.h"

#include <QGraphicsScene>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

#include <atomic>

struct InkLayer::State::AheadRender
{
    QPointer<QGraphicsScene> scene;
    KeptPicture picture;               // the looks, as the frame would have taken them
    QVector<InkBands::Stroke> strokes; // their paths copies of their own
    QVector<QPointer<BPath>> owners;   // touched on the GUI thread only
    QVector<QImage> made;              // pictures the strokes keep once made
    QImage image;                      // written by the render's thread before it hands the job back
    std::atomic<bool> cancelled{false};
    QMutex handing; // a cancel and the hand-back do not cross
};

namespace {

// Objects of a page rendered by their own paint in one idle moment, at most.
constexpr int MaxObjectsHere = 1000;

// One page at a time, beside the renders of the shown pages' layers.
QThreadPool *aheadRenders()
{
    static QThreadPool *pool = SideBySide::ownPool(1, 5000);
    return pool;
}

} // namespace

bool InkLayer::readyPicture(QGraphicsScene *scene, const QTransform &view, const QSize &viewportSize,
                            qreal dpr, const QList<QGraphicsItem *> &items, const DrawItems &drawItems)
{
    if (!scene || scene == d->scene || keepsPicture(scene, view))
        return false;
    return d->startAheadRender(scene, view, (QSizeF(viewportSize) * dpr).toSize(), dpr, items, drawItems);
}

bool InkLayer::keepsPicture(const QGraphicsScene *scene, const QTransform &view) const
{
    for (const State::KeptPicture &picture : d->kept) {
        if (picture.scene == scene && picture.view == view)
            return true;
    }
    return false;
}

// The looks are taken as a frame of the whole viewport takes them, from a layer of its own.
bool InkLayer::State::startAheadRender(QGraphicsScene *scene, const QTransform &view, const QSize &size,
                                       qreal dpr, const QList<QGraphicsItem *> &items,
                                       const DrawItems &drawItems)
{
    cancelAheadRender();
    if (size.isEmpty())
        return false;
    State frame;
    frame.toDevice = QTransform::fromScale(dpr, dpr);
    frame.dpr = dpr;
    frame.view = view;
    frame.scene = scene;
    frame.frame = 1;
    QVector<QGraphicsItem *> list = items.toVector();
    frame.gatherAndCompare(scene, view, dpr, QRegion(QRect(QPoint(0, 0), size)), list.size(), list.data());
    auto job = std::make_shared<AheadRender>();
    job->strokes.reserve(frame.layeredCount);
    job->owners.reserve(frame.layeredCount);
    bool apart = true;
    for (const Entry &entry : qAsConst(frame.entries)) {
        // anything not layered would be painted over the picture by every frame
        if (!entry.layered)
            return false;
        if (!apart)
            continue;
        job->strokes.append(InkBands::Stroke());
        apart = InkBands::take(entry.item, entry.path, entry.deviceRect, job->strokes.last());
        job->owners.append(entry.path);
        InkBands::detach(job->strokes.last());
    }
    if (!apart)
        return renderAheadHere(frame, size, drawItems);
    job->scene = scene;
    job->picture = keptOf(frame);
    job->image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (job->image.isNull())
        return false;
    job->image.setDevicePixelRatio(dpr);
    ahead = job;
    QObject *context = &refineTimer;
    State *state = this;
    aheadRenders()->start(QRunnable::create([job, context, state] {
        if (!job->cancelled.load())
            InkBands::renderApart(job->image, job->image.rect(), job->picture.view, job->picture.dpr,
                                  job->strokes, job->cancelled, job->made);
        QMutexLocker lock(&job->handing);
        if (job->cancelled.load())
            return;
        // the context goes with the layer, and with it an event not yet handled
        QMetaObject::invokeMethod(
            context, [state, job] { state->takeAheadRender(job); }, Qt::QueuedConnection);
    }));
    return true;
}

// A page that holds what only its own paint draws is rendered here and now, as the turn's frame
// would render it, unless it is too large for one idle moment.
bool InkLayer::State::renderAheadHere(State &frame, const QSize &size, const DrawItems &drawItems)
{
    if (frame.layeredCount > MaxObjectsHere)
        return false;
    frame.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (frame.image.isNull())
        return false;
    frame.image.setDevicePixelRatio(frame.dpr);
    const QRegion whole(frame.image.rect());
    frame.render(whole, frame.view, drawItems);
    KeptPicture picture = keptOf(frame);
    picture.image = std::move(frame.image);
    keepFirst(std::move(picture));
    return true;
}

// What a frame at the page's view took of it, as the layer keeps a page shown before.
InkLayer::State::KeptPicture InkLayer::State::keptOf(State &frame)
{
    KeptPicture picture;
    picture.scene = frame.scene;
    picture.view = frame.view;
    picture.dpr = frame.dpr;
    picture.looks = std::move(frame.looks);
    picture.slotOfItem = std::move(frame.slotOfItem);
    picture.freeSlots = std::move(frame.freeSlots);
    picture.places = std::move(frame.places);
    return picture;
}

// First among the kept pictures, as the page turned to next.
void InkLayer::State::keepFirst(KeptPicture &&picture)
{
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->scene == picture.scene) {
            kept.erase(it);
            break;
        }
    }
    kept.push_front(std::move(picture));
    trimKept(nullptr, QSize(), QImage::Format_Invalid);
}

void InkLayer::State::cancelAheadRender()
{
    if (!ahead)
        return;
    {
        QMutexLocker lock(&ahead->handing);
        ahead->cancelled.store(true);
    }
    // the render's thread may let go of the job last: the guards go here, on the GUI thread
    ahead->owners.clear();
    ahead->scene.clear();
    ahead->picture.scene.clear();
    ahead.reset();
}

// A page shown in the meantime has a picture of its own.
void InkLayer::State::takeAheadRender(const std::shared_ptr<AheadRender> &job)
{
    if (job != ahead)
        return;
    ahead.reset();
    handOverPictures(job->strokes, job->owners, job->made);
    job->owners.clear();
    if (!job->scene || job->scene == scene || job->image.isNull())
        return;
    job->picture.image = std::move(job->image);
    keepFirst(std::move(job->picture));
}
