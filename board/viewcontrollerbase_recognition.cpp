// Recognition on every board: a stroke of the shape-recognition pen becomes the shape it was
// drawn as.
#include "board/viewcontrollerbase.h"

#include "app/services/usermessage.h"
#include "board/recognitionhook.h"
#include "board/selection.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bpathcurves.h"

#include <QApplication>
#include <QDebug>

void ViewControllerBase::doShapeDetection(QPainterPath path, int creationTime, BPath *item)
{
    qDebug() << "void ViewControllerBase::doShapeDetection(QPainterPath, int, BPath*)";
    // The stroke goes away whatever the answer.
    if (item) {
        if (_page && item->scene() == _page)
            _page->removeSceneItem(item);
        item->deleteLater();
    }
    BPath *shape = RecognitionHook::detectShape(flattenPath(path));
    if (!shape) {
        UserMessage::post(tr("Can not identify."));
        return;
    }
    if (!_page) {
        qDebug() << "Error: page is null!";
        delete shape;
        return;
    }
    selection()->removeSelectedItems();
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
