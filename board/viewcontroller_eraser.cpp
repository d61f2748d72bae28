// ViewController: the grey square that shows where several fingers erase.
#include "board/viewcontroller.h"

#include "document/bpage.h"
#include "document/bpath.h"

#include <limits>

// Keeps one translucent rectangle for the controller: the first call with a page builds it, later
// calls move it to the shown page's scene, resize it and make it visible again.
void ViewController::showEraserSquare(const QRectF &square)
{
    if (!_page)
        return;
    if (!_eraserSquare) {
        // The look travels through the shared tool parameters, so they are saved first and put
        // back once the square is built, leaving the teacher's settings as they were.
        ToolSelection *tools = ToolSelection::instance();
        const ToolSelection::ToolParams remembered = tools->currentParams();
        ToolSelection::ToolParams look;
        look.width = 4;
        look.color = QColor(127, 127, 127, 200);
        look.fillColor = QColor(100, 100, 100, 100);
        look.cacheable = false;
        tools->setCurrentParams(look, false);
        _eraserSquare = new BPath(ToolSelection::T_SHAPE_RECTANGLE, QString(), this);
        _eraserSquare->setZValue(std::numeric_limits<double>::max());
        tools->setCurrentParams(remembered, false);
    }
    // The square follows the fingers to the page shown now.
    if (_eraserSquare->scene() != _page)
        _page->addSceneItem(_eraserSquare);
    _eraserSquare->setVisible(true);
    _eraserSquare->setRectangle(square);
    _eraserSquare->finishDrawing();
}

void ViewController::hideEraserSquare()
{
    // Hidden, not deleted, so the next show reuses it.
    if (_eraserSquare)
        _eraserSquare->setVisible(false);
}
