// An image cut along the slicer's polygons: each polygon's pixels become an image object of their
// own, the rest of the picture one more, and the cut image goes; all of it one undo step.
#include "board/viewcontroller.h"

#include "board/selection.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QPainter>
#include <QRandomGenerator>

namespace {

BProperties fullMap(BObject *object)
{
    object->clearKnownProperties();
    return object->properties(0);
}

BProperties deletionEntry(const BObject *object)
{
    return BObject::deleteObjectProperties(object->objectId(), object->pageId());
}

} // namespace

void ViewController::onImageSlices(QVector<QPainterPath> slices, bool move)
{
    Selection *frame = existingSelection();
    if (!frame)
        return;
    frame->stopImageSlice();
    const BObjectList selected = frame->selectedObjects();
    if (slices.isEmpty() || selected.size() != 1 || !_page)
        return;
    auto *source = dynamic_cast<BImage *>(selected.first());
    const int type = selected.first()->objectType();
    if (!source || (type != ToolSelection::T_IMAGE && type != ToolSelection::T_VIDEO_GIF)) {
        qDebug() << "ImageSlicer, selected object not image.";
        return;
    }
    frame->removeSelectedItems();

    const QTransform placement = source->transform();
    const QTransform toItem = placement.inverted();
    QPainterPath rest = source->shape();
    QImage picture = source->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Item units to the picture's pixels: a scaled image keeps its pixels and a smaller content.
    const QSizeF content = source->contentRect().size();
    const QTransform toPixels =
        content.width() > 0 && content.height() > 0
            ? QTransform::fromScale(picture.width() / content.width(), picture.height() / content.height())
            : QTransform();
    const QTransform fromPixels = toPixels.inverted();

    BObjectList made;
    for (const QPainterPath &slice : qAsConst(slices)) {
        // The frame lies at the scene origin, untransformed: its coordinates are the scene's.
        const QPainterPath local = toItem.map(slice);
        rest = rest.subtracted(local);
        const QPainterPath inPixels = toPixels.map(local);
        const QRect box = inPixels.boundingRect().toAlignedRect().intersected(picture.rect());
        if (box.isEmpty())
            continue;
        QImage piece(picture.size(), QImage::Format_ARGB32_Premultiplied);
        piece.setDevicePixelRatio(picture.devicePixelRatio());
        piece.fill(Qt::transparent);
        {
            QPainter painter(&piece);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(inPixels, QBrush(picture));
        }
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillPath(inPixels, Qt::transparent);
        }
        QPointF offset;
        if (move) {
            QRandomGenerator *random = QRandomGenerator::global();
            const quint32 first = random->generate();
            const quint32 second = random->generate();
            offset = QPointF(5 + second % 56, 5 + first % 56);
        }
        auto *image = new BImage;
        image->setPixmap(QPointF(0, 0), QPixmap::fromImage(piece.copy(box)));
        // The piece's pixels sit where they sat in the picture, then the image's own placement.
        image->setTransform(QTransform::fromTranslate(box.x(), box.y()) * fromPixels * placement *
                            QTransform::fromTranslate(offset.x(), offset.y()));
        made.append(image);
    }
    auto *remainder = new BImage;
    remainder->setPixmap(QPointF(0, 0), QPixmap::fromImage(picture));
    remainder->setTransform(fromPixels * placement);
    remainder->setShapePath(toPixels.map(rest));
    made.append(remainder);

    BPropertiesList undoList;
    BPropertiesList redoList;
    for (BObject *object : qAsConst(made)) {
        addObjectToPage(object, true);
        undoList.append(deletionEntry(object));
        redoList.append(fullMap(object));
    }
    emit objectAboutToDeletedNotify(BObjectList{selected.first()});
    undoList.append(fullMap(source));
    redoList.append(deletionEntry(source));
    _page->removeObject(source, true);
    recordPropertyLists(tr("Image sliced"), undoList, redoList);
}
