// Recognition on every board: a stroke of the shape-recognition pen becomes the shape it was
// drawn as.
#include "board/viewcontrollerbase.h"

#include "app/services/usermessage.h"
#include "board/recognitionhook.h"
#include "board/selection.h"
#include "board/shapedetections.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bpathcurves.h"

#include <QApplication>
#include <QDebug>

// Replaces a drawn stroke by the shape recognised in it. doShapeDetection flattens the path and
// either hands it to ShapeDetections, made on first use, or has it recognised on the spot. Both
// ways end in placeDetectedShape, which disposes of the stroke and puts the shape on the page,
// selected. finishShapeDetections has the detections handed over earlier finished, if there were
// any.
void ViewControllerBase::doShapeDetection(QPainterPath path, int creationTime, BPath *item)
{
    qDebug() << "void ViewControllerBase::doShapeDetection(QPainterPath, int, BPath*)";
    const QPainterPath stroke = flattenPath(path);
    if (ShapeDetections::worthAThread(stroke)) {
        shapeDetections()->start(stroke, creationTime, item);
        return;
    }
    placeDetectedShape(RecognitionHook::detectShape(stroke), item, creationTime);
}

ShapeDetections *ViewControllerBase::shapeDetections()
{
    if (!_shapeDetections) {
        _shapeDetections = std::make_unique<ShapeDetections>(
            [this](const RecognitionHook::ShapeMaker &maker, const ShapeDetections::Stroke &stroke) {
                // The shape is built only here, when the answer is placed, by calling the maker.
                placeDetectedShape(maker(), stroke.item, stroke.creationTime);
            });
    }
    return _shapeDetections.get();
}

void ViewControllerBase::finishShapeDetections()
{
    if (_shapeDetections)
        _shapeDetections->finishAll();
}

void ViewControllerBase::placeDetectedShape(BPath *shape, BPath *item, int creationTime)
{
    // The stroke goes away whatever the answer.
    if (item) {
        if (_page && item->scene() == _page)
            _page->removeSceneItem(item);
        // Deletion waits for the event loop, so callers still working with the stroke keep a valid
        // pointer until they return.
        item->deleteLater();
    }
    if (!shape) {
        UserMessage::post(tr("Can not identify."));
        return;
    }
    if (!_page) {
        qDebug() << "Error: page is null!";
        // No page has taken the shape yet, so it has to be deleted here.
        delete shape;
        return;
    }
    selection()->removeSelectedItems();
    // The stroke's drawing time goes to the shape before it is added, so that the recorded
    // creation includes it.
    shape->setDrawingDuration(creationTime);
    shape->finishDrawing();
    shape->setSelected(true);
    // Adding records the shape's creation: one undo step, which undo takes back whole.
    addObjectToPage(shape, false);
    _currentItem = nullptr;
    if (!selection()->isSelected())
        selection()->selectFromPage(_page);
    const QCursor *cursor = QApplication::overrideCursor();
    if (_overrideCursors && cursor && !selection()->isTextEditMode() && cursor->shape() != Qt::ArrowCursor)
        QApplication::restoreOverrideCursor();
}
