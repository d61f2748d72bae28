#pragma once

#include <QRectF>

#include <functional>

class QGraphicsItem;
class QGraphicsObject;

// The polygon editor the selection frame shows to cut an image lives with the presentation
// tools, above the board; it registers here how one is made. Its item has the signals
// imageSlices(QVector<QPainterPath>, bool) and cancelImageSlicer().
class ImageSliceEditor
{
public:
    virtual ~ImageSliceEditor() = default;
    virtual QGraphicsObject *graphicsObject() = 0;
    // Becomes a child of the item and covers its bounding rect; null detaches it.
    virtual void attachToItem(QGraphicsItem *item) = 0;
    virtual void setSliceRect(const QRectF &rect) = 0;
    // An empty polygon, shown.
    virtual void start() = 0;
};

namespace ImageSliceHook {

using Factory = std::function<ImageSliceEditor *()>;

void setFactory(const Factory &create);
// A new editor, or null when none is registered.
ImageSliceEditor *create();

struct Registration
{
    explicit Registration(const Factory &create) { setFactory(create); }
};

} // namespace ImageSliceHook
