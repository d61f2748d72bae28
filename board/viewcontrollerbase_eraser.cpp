// The line eraser of every board, which cuts the rubbed parts out of pen strokes and records a
// whole drag as one undo step.
#include "board/viewcontrollerbase.h"

#include "board/graphicsview.h"
#include "board/lineeraser.h"
#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/transformhelpers.h"

#include <QDebug>

namespace {

// Used for a new eraser, and again by eraserSquareAt whenever the tool's width is 0 or less.
const double defaultEraserSize = 40.0;

// The map comes by value, so the mark goes on a copy and the caller's map stays unmarked.
BProperties temporary(BProperties map)
{
    map.insert(Keys::TempObject, QStringLiteral("1"));
    return map;
}

// A Chinese-brush stroke narrows along its length: a piece keeps the widths it had there.
void takeBrushWidths(BPath *piece, const BPath *source, const QPainterPath &sourcePath,
                     const QPainterPath &piecePath)
{
    if (piecePath.elementCount() == 0)
        return;
    // The widths run evenly from start to end. With a stroke going from 10 to 2, a piece that
    // begins at 0.25 of its length and ends at 0.5 gets 10 - 8 * 0.25 = 8 and 10 - 8 * 0.5 = 6. A
    // negative fraction leaves the width the piece was copied with.
    const double start = source->strokeWidth();
    const double end = source->endStrokeWidth();
    const QPainterPath::Element first = piecePath.elementAt(0);
    const QPainterPath::Element last = piecePath.elementAt(piecePath.elementCount() - 1);
    const double from = percentAtPoint(sourcePath, QPointF(first.x, first.y));
    const double to = percentAtPoint(sourcePath, QPointF(last.x, last.y));
    if (from >= 0)
        piece->setStrokeWidth(start + (end - start) * from);
    if (to >= 0)
        piece->setEndStrokeWidth(start + (end - start) * to);
}

} // namespace

// Needs _lineEraser to exist, which eraseAt sees to first, and sets its size on the way.
QRectF ViewControllerBase::eraserSquareAt(const QPointF &point)
{
    const int width = _tools->currentParams().width;
    // A width of 0 leaves the tool's default.
    _lineEraser->setSize(width > 0 ? width : defaultEraserSize);
    // The square keeps its size on the screen whatever the zoom.
    const double scale = _view ? _view->viewportTransform().inverted().m11() : 1.0;
    // At a zoom of 2 the scale is 0.5, so a square 40 wide covers 20 scene units. Half of that is
    // 10, and the point (100.4, 50.6) rounds to (100, 51), which puts the top left corner at (90,
    // 41).
    const double side = _lineEraser->rect.width() * scale;
    const int half = int(side * 0.5);
    const QPoint whole = point.toPoint();
    return QRectF(QPointF(whole.x() - half, whole.y() - half), QSizeF(side, side));
}

// Runs for each move of a pressed line eraser. A centre reported by the view for several fingers
// takes the place of the pointer's position.
void ViewControllerBase::eraseAt(const QPointF &scenePoint)
{
    QPointF point = scenePoint;
    const bool multiFinger = _view && !_view->eraserCentre().isNull();
    if (multiFinger)
        point = _view->eraserCentre();
    if (!_lineEraser)
        _lineEraser = std::make_unique<LineEraser>(defaultEraserSize);
    _lineEraser->rect = eraserSquareAt(point);
    if (multiFinger) {
        showEraserSquare(_lineEraser->rect);
        // The fingers' width held for this step only; a later drag erases with the tool's own.
        _view->resetTouchEraser();
    }
    if (!_page)
        return;

    QPainterPath area;
    area.addRect(_lineEraser->rect);
    const QTransform viewport = _view ? _view->viewportTransform() : QTransform();
    // The hits are gathered before the loop, so the pieces cutStroke adds to the page are not cut
    // again until the next move.
    const BObjectList hits =
        _page->objectsInArea(area, Qt::IntersectsItemShape, Qt::DescendingOrder, viewport);
    for (BObject *object : hits) {
        auto *stroke = dynamic_cast<BPath *>(object);
        if (!stroke || object->objectCategory() != ToolSelection::T_PEN)
            continue;
        cutStroke(stroke);
    }
}

// Swaps a stroke for what the eraser left of it. If nothing was touched the stroke stays as it is;
// if nothing is left, the loop over the pieces does not run and the stroke is only removed.
void ViewControllerBase::cutStroke(BPath *stroke)
{
    const double z = stroke->zValue();
    const QTransform itemTransform = stroke->transform();
    // The eraser's square is in scene coordinates, so the path has to be brought there before the
    // two can be compared.
    const QPainterPath scenePath = itemTransform.map(stroke->strokePath());
    bool erased = false;
    const QVector<QPainterPath> pieces = _lineEraser->erasePath(scenePath, erased);
    if (!erased)
        return;
    forgetObject(stroke);

    // The pieces keep the stroke's transform, so their paths go back into its coordinates.
    const QTransform back = itemTransform.inverted();
    // The id of the first stroke is handed down during a drag: when A is cut into B and B is cut
    // again, the new pieces still name A and not B. commitLineEraser ends the chain.
    const QString sourceId = stroke->erasedFromId().isEmpty() ? stroke->objectId() : stroke->erasedFromId();
    stroke->setErasedFromId(sourceId);
    for (const QPainterPath &piecePath : pieces) {
        auto *piece = new BPath(*stroke);
        piece->setAnimationEraserParent(sourceId);
        piece->setErasedFromId(sourceId);
        if (stroke->objectType() == ToolSelection::T_PEN_CHINESE_BRUSH)
            takeBrushWidths(piece, stroke, flattenPath(scenePath), piecePath);
        piece->finishDrawing();
        piece->setPath(back.map(piecePath), true);
        piece->clearKnownProperties();
        piece->setPageId(_page->pageId());
        // For a piece the old state is its deletion and the new state its full map, so undo takes
        // it away and redo brings it back. The stroke below gets the same pair the other way
        // round.
        _lineEraser->addOldState(
            temporary(BObject::deleteObjectProperties(piece->objectId(), stroke->pageId())));
        _lineEraser->addNewState(temporary(piece->properties(0)));
        _page->addObject(piece);
        BPage::setObjectZValue(piece, int(z));
    }

    stroke->clearKnownProperties();
    // The stroke's states are read before removeObject takes it off the page.
    _lineEraser->addOldState(stroke->properties(0));
    _lineEraser->addNewState(BObject::deleteObjectProperties(stroke->objectId(), stroke->pageId()));
    _page->removeObject(stroke, true);
}

// sceneRelease calls this for every eraser tool, so it must do nothing when no stroke was cut: the
// lists are then empty and no step is made.
void ViewControllerBase::commitLineEraser()
{
    if (!_lineEraser)
        return;
    // Both lists are copied before the eraser is cleared. Clearing comes ahead of the early return
    // below, so the next drag starts with empty lists even when there is no document to record in.
    const BPropertiesList oldStates = _lineEraser->oldStates();
    const BPropertiesList newStates = _lineEraser->newStates();
    _lineEraser->clear();
    if (_page) {
        // The source id holds for one drag only; in the next one a leftover piece counts as a
        // stroke of its own.
        for (BObject *object : _page->objects()) {
            if (auto *stroke = dynamic_cast<BPath *>(object))
                stroke->setErasedFromId(QString());
        }
    }
    if (oldStates.isEmpty() || !currentDocument())
        return;
    if (BObjectListUndo *command = pushStep(tr("Eraser tool has been used"))) {
        command->setPropertyLists(oldStates, newStates);
        logStep(command);
    }
    publish(newStates, true);
}
