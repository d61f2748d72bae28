// The ink layer across page turns: the pictures of the pages shown last are kept, so that turning
// back to one renders only what changed on it since.
#include "board/inklayer.h"

#include "board/inklayerstate.h"

#include <QGraphicsScene>

namespace {

// What the kept pictures may take: four full HD pages, one page of a 4K screen.
const qint64 KeptBytes = qint64(4) * 1920 * 1080 * 4;

// A picture let go lends its memory to the layer's next one, of the same size and format:
// allocating and first touching a picture of the whole board costs a page turn milliseconds.
void lend(QImage &left, QImage *spare, const QSize &size, QImage::Format format)
{
    if (spare && spare->isNull() && left.size() == size && left.format() == format && left.isDetached())
        *spare = std::move(left);
}

} // namespace

// The picture of the page being left, if it shows that page whole.
void InkLayer::State::keepPicture()
{
    if (!shownScene || shownScene != scene || image.isNull() || !standIn.isEmpty() || sharp ||
        image.sizeInBytes() > KeptBytes)
        return;
    QImage spare;
    const QSize size = image.size();
    const QImage::Format format = image.format();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->scene == scene || !it->scene) {
            lend(it->image, &spare, size, format);
            kept.erase(it);
            break;
        }
    }
    KeptPicture picture;
    picture.scene = shownScene;
    picture.image = image;
    picture.view = view;
    picture.dpr = dpr;
    picture.looks = std::move(looks);
    picture.slotOfItem = std::move(slotOfItem);
    picture.freeSlots = std::move(freeSlots);
    picture.places = std::move(places);
    picture.panned = panned;
    picture.dirty = dirty;
    kept.push_front(std::move(picture));
    forgetAll();
    trimKept(&spare, size, format);
    // the layer draws into a picture of its own from now on (reset clears it)
    image = std::move(spare);
}

void InkLayer::State::trimKept(QImage *spare, const QSize &size, QImage::Format format)
{
    qint64 bytes = 0;
    for (auto it = kept.begin(); it != kept.end();) {
        bytes += it->image.sizeInBytes();
        if (!it->scene || bytes > KeptBytes) {
            bytes -= it->image.sizeInBytes();
            lend(it->image, spare, size, format);
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
}

// The kept picture of the page turned to, when it was made at this very view; the frame then
// compares the page's objects with it as with any earlier frame's.
bool InkLayer::State::takeKeptPicture(QGraphicsScene *scene, const QTransform &view, const QSize &size,
                                      qreal dpr)
{
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (!it->scene || it->scene != scene)
            continue;
        KeptPicture picture = std::move(*it);
        kept.erase(it);
        if (picture.view != view || picture.image.size() != size || picture.dpr != dpr)
            return false;
        // as a reset does, with the kept picture and looks in place of an empty one
        resetDue = false;
        this->dpr = dpr;
        pendingDirty.clear();
        standIn = QRegion();
        adoptLooks = false;
        refineDue = false;
        refineTimer.stop();
        cancelSharpRender();
        image = std::move(picture.image);
        looks = std::move(picture.looks);
        slotOfItem = std::move(picture.slotOfItem);
        freeSlots = std::move(picture.freeSlots);
        places = std::move(picture.places);
        panned = picture.panned;
        dirty = picture.dirty;
        return true;
    }
    return false;
}
