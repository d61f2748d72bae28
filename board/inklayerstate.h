#pragma once

#include "board/inkbands.h"
#include "board/inklayer.h"
#include "board/inkplaces.h"

#include <QBrush>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QTimer>
#include <QTransform>
#include <QVector>

#include <deque>
#include <memory>
#include <vector>

class BObject;
class BPath;

// What an ink layer holds from frame to frame and the phases of its frame (see InkLayer).
struct InkLayer::State
{
    // What an object shows, as far as it can be compared. The looks live in slots of one array,
    // in the stacking order they were first met in, so a frame that finds its objects as the last
    // one did walks the array from front to back.
    struct Look
    {
        QGraphicsItem *item = nullptr; // null: a free slot
        QRect deviceRect;              // device pixels the object may paint, less the pans since
                                       // the layer was last rendered whole (see panned)
        QRectF bounds;
        QTransform sceneTransform;
        qreal z = 0;
        qreal opacity = 1;
        bool comparable = false;
        int type = 0;
        bool usesCache = false;
        bool cacheValid = false;
        // the picture is the path drawn with the pen, which the look compares; it is not made
        bool cacheFromPath = false;
        // any other cache pixmap itself: while the look shares it, a change of its pixels detaches it
        QPixmap pixmap;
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
        qreal z = 0;
        bool hasChildren = false;
        bool settled = false;
        bool layered = false;
        int slot = -1;
    };

    ~State();

    void paint(QPainter *painter, const QRegion &exposed, const QSize &viewportSize, QGraphicsScene *scene,
               int count, QGraphicsItem *items[], const DrawItems &drawItems);

    // The phases of paint, in order.
    void prepare(QGraphicsScene *scene, const QTransform &view, const QSize &size, qreal dpr);
    void takeRefineStep(const QRegion &area);
    void gatherAndCompare(QGraphicsScene *scene, const QTransform &view, qreal dpr, const QRegion &area,
                          int count, QGraphicsItem *items[]);
    void forgetVanished(const QRegion &area);
    void renderStale(const QRegion &area, const QTransform &view, const DrawItems &drawItems);
    void drawLayer(QPainter *painter, const QRegion &exposed) const;
    void drawTheRest(QPainter *painter, int count, QGraphicsItem *items[], const DrawItems &drawItems) const;
    void scheduleRefine(bool transformed, const QRegion &area);

    // Changes of the view.
    void reset(const QSize &size, qreal dpr);
    void shift(const QPoint &offset);
    void transformPicture(const QTransform &oldView, const QTransform &newView);
    QRect nextRefineStep() const;
    void refineTimeout();

    // The whole picture rendered again at once, on other threads, right after a change of the view.
    struct SharpRender;
    bool startSharpRender(const QRegion &area);
    void takeSharpRender(const std::shared_ptr<SharpRender> &job);
    void cancelSharpRender();
    // The pictures a stroke keeps once made, to those strokes that still show what they were made of.
    static void handOverPictures(const QVector<InkBands::Stroke> &strokes,
                                 const QVector<QPointer<BPath>> &owners, const QVector<QImage> &made);

    // The pictures of the pages shown last, with what they show, within a memory budget: turning
    // back to one compares its objects with what its picture holds instead of rendering it anew.
    struct KeptPicture
    {
        QPointer<QGraphicsScene> scene;
        QImage image;
        QTransform view;
        qreal dpr = 1;
        std::vector<Look> looks;
        QHash<const QGraphicsItem *, int> slotOfItem;
        QVector<int> freeSlots;
        InkPlaces places;
        QPoint panned;
        QRegion dirty;
    };
    void keepPicture();
    bool takeKeptPicture(QGraphicsScene *scene, const QTransform &view, const QSize &size, qreal dpr);
    // The kept pictures within their memory budget, the first ones kept first; a picture let go
    // goes to spare when that is given and it fits.
    void trimKept(QImage *spare, const QSize &size, QImage::Format format);

    // The picture of a page not shown rendered ahead on other threads (inklayer_ahead.cpp).
    struct AheadRender;
    bool startAheadRender(QGraphicsScene *scene, const QTransform &view, const QSize &size, qreal dpr,
                          const QList<QGraphicsItem *> &items, const DrawItems &drawItems);
    bool renderAheadHere(State &frame, const QSize &size, const DrawItems &drawItems);
    void takeAheadRender(const std::shared_ptr<AheadRender> &job);
    void cancelAheadRender();
    static KeptPicture keptOf(State &frame);
    void keepFirst(KeptPicture &&picture);

    // The looks.
    void compareWithLayer(Entry &entry, int &guess);
    void leaveOut(Entry &entry);
    int slotOf(const QGraphicsItem *item, int guess) const;
    int hold(Look &&look);
    void release(int slot);
    void forgetAll();
    Look lookOf(const Entry &entry) const;
    // Anywhere: right after the view changed, where it lies does not count.
    bool stillLooksLike(const Look &known, const Entry &entry, bool anywhere) const;
    static bool isSettled(const Entry &entry, const QGraphicsItem *grabber);

    void markDirty(const QRect &rect);
    void flushDirty();
    void render(const QRegion &area, const QTransform &view, const DrawItems &drawItems);
    bool renderStrokesOnly(const QRect &piece, const QTransform &view, QVector<InkBands::Stroke> &strokes);

    QImage image;
    qreal dpr = 1;
    QTransform view;
    QGraphicsScene *scene = nullptr;
    QPointer<QGraphicsScene> shownScene; // the same while it exists
    std::deque<KeptPicture> kept;        // the page left last first
    bool resetDue = true;
    QRegion dirty;
    QVector<QRect> pendingDirty;
    std::vector<Look> looks;
    QHash<const QGraphicsItem *, int> slotOfItem;
    QVector<int> freeSlots;
    InkPlaces places; // where the looks lie, less the pans
    QVector<Entry> entries;
    QVector<int> entryOfItem; // per exposed item of the frame: its top-level item's entry, or -1
    int foundCount = 0;       // looks found in the layer this frame
    QTransform toDevice;
    QPoint panned;               // how far the pixels moved since the layer was rendered whole
    QTransform pictureTransform; // from the earlier view's device pixels to the transformed picture's
    QRect pictureCovers;         // where the transformed picture shows the earlier one
    quint64 frame = 0;
    int layeredCount = 0;
    qint64 renderedPixels = 0;

    // Refining: the device pixels that show a transformed earlier picture (or nothing yet), and
    // the timer that asks for the repaints rendering them again.
    QRegion standIn;
    bool adoptLooks = false; // the next frame takes its objects as the transformed picture shows them
    bool viewChanged = false;
    bool refineDue = false;
    QTimer refineTimer;
    RequestRepaint requestRepaint;
    std::shared_ptr<SharpRender> sharp; // on its way
    std::shared_ptr<AheadRender> ahead; // on its way
    bool sharpUnshown = false;          // rendered again, and not yet shown by a frame
    bool sharpWanted = false;           // the refine timer asks for a frame that sets one out
    bool sharpDue = false;              // this frame sets one out
};
