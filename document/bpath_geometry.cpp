// Shapes and lines of the path object built from a rectangle or a point list.
#include "document/bpath.h"

#include "document/toolselection.h"

#include <QDebug>

// Builds the outline of a shape or line from a rectangle, or from a list of points, and makes it
// the object's path through setPath. The outlines come from PathShapes; the setters choose one,
// adjust pen or brush where needed and, when given a rectangle, can keep shapeInitRect for later
// use. setShapeFromRect picks the setter by objectType. setUpPainter calls it with the stored
// rectangle when the pen width of a parallel, segment or wave line has changed, so those three
// setters must be able to take their own stored value back.
void BPath::setShapeInitRect(const QRectF &rect)
{
    // Kept relative to the object's scene position: with the object at (100, 50), a rectangle at
    // (120, 80) is stored at (20, 30), its size unchanged.
    ownRare().shapeInitRect = rect.translated(-scenePos());
}

// Only the stored rectangle is shifted by the scene position; the outline is used as it was built
// from the caller's rectangle.
void BPath::applyShape(const QPainterPath &shape, const QRectF &rect)
{
    setShapeInitRect(rect);
    setPath(shape, true);
}

void BPath::setArcLine(const QRectF &rect)
{
    applyShape(PathShapes::arcLine(rect), rect);
}

void BPath::setArrowLine(const QRectF &rect)
{
    // The outline depends on the pen width, so the pen must be set before this call.
    applyShape(PathShapes::arrowLine(rect, _pen.widthF()), rect);
}

void BPath::setDotLine(const QRectF &rect)
{
    applyShape(PathShapes::dotLine(rect), rect);
}

void BPath::setLine(const QRectF &rect, bool mirror)
{
    applyShape(PathShapes::line(rect, mirror), rect);
}

void BPath::setParallelLines(const QRectF &rect)
{
    // Stored as it comes, without the scene position taken off: setUpPainter passes this same
    // value back in, and a shift here would add up with every change of width.
    ownRare().shapeInitRect = rect;
    // setUpPainter compares this with the pen width; left at the old value, it would have the
    // outline rebuilt at every such paint.
    _lastWidth = _pen.widthF();
    setPath(PathShapes::parallelLines(rect, _pen.widthF()), true);
}

void BPath::setSegmentLine(const QRectF &rect)
{
    // Once the object is finished, rect may be the stored rectangle coming back from setUpPainter.
    // Shifting it again would make it drift: at scene x 10, a stored 5 would become -5, then -15.
    if (_creating)
        setShapeInitRect(rect);
    _lastWidth = _pen.widthF();
    // The fill takes the pen's colour, as setUpPainter also arranges for this type before
    // painting.
    _brush = QBrush(_pen.color(), Qt::SolidPattern);
    setPath(PathShapes::segmentLine(rect, _pen.widthF()), true);
}

void BPath::setWaveLine(const QRectF &rect)
{
    // As in setSegmentLine, the stored rectangle is replaced only during creation, so a rebuild
    // after a width change leaves it alone.
    if (_creating)
        setShapeInitRect(rect);
    _lastWidth = _pen.widthF();
    setPath(PathShapes::waveLine(rect, _pen.widthF()), false);
}

void BPath::setCircle(const QRectF &rect)
{
    // The object's own pen is changed, before the path is set, and keeps these styles after the
    // call.
    _pen.setCapStyle(Qt::SquareCap);
    _pen.setJoinStyle(Qt::RoundJoin);
    applyShape(PathShapes::circle(rect), rect);
}

void BPath::setEllipse(const QRectF &rect)
{
    _pen.setCapStyle(Qt::SquareCap);
    _pen.setJoinStyle(Qt::RoundJoin);
    applyShape(PathShapes::ellipse(rect), rect);
}

void BPath::setHexagon(const QRectF &rect)
{
    applyShape(PathShapes::hexagon(rect), rect);
}

void BPath::setParallelogram(const QRectF &rect, bool mirror)
{
    applyShape(PathShapes::parallelogram(rect, mirror), rect);
}

void BPath::setPentacle(const QRectF &rect, bool flip)
{
    applyShape(PathShapes::pentacle(rect, flip), rect);
}

void BPath::setPentagon(const QRectF &rect, bool flip)
{
    applyShape(PathShapes::pentagon(rect, flip), rect);
}

void BPath::setRectangle(const QRectF &rect)
{
    applyShape(PathShapes::rectangle(rect), rect);
}

// paintInscribedCircle later takes the corners from the top left, bottom left and bottom right of
// the stored rectangle: 60 by 80 gives sides of 60, 80 and 100, an area of 2400 and a radius of 20
// less half the pen width.
void BPath::setRightTriangle(const QRectF &rect, bool mirrorHorizontal, bool flipVertical)
{
    applyShape(PathShapes::rightTriangle(rect, mirrorHorizontal, flipVertical), rect);
}

void BPath::setTrapezoid(const QRectF &rect, bool flip)
{
    applyShape(PathShapes::trapezoid(rect, flip), rect);
}

void BPath::setTriangle(const QRectF &rect, double angle, bool sideways)
{
    applyShape(PathShapes::triangle(rect, angle, sideways), rect);
}

void BPath::setArc(const QRectF &rect, double startAngle, double sweepAngle)
{
    const QPainterPath shape = PathShapes::arc(rect, startAngle, sweepAngle);
    // The bounds of the finished arc are stored, not the rectangle passed in, and the scene
    // position is not taken off.
    ownRare().shapeInitRect = shape.boundingRect();
    setPath(shape, true);
}

void BPath::setPie(const QRectF &rect, double startAngle, double sweepAngle)
{
    const QPainterPath shape = PathShapes::pie(rect, startAngle, sweepAngle);
    ownRare().shapeInitRect = shape.boundingRect();
    setPath(shape, true);
}

void BPath::setPolyline(const QList<QPointF> &points)
{
    // An empty list leaves the present path as it is; setPolygon does the same.
    if (points.isEmpty()) {
        qDebug() << "Warning, points for poly line are empty.";
        return;
    }
    setPath(PathShapes::polyline(points), true);
}

void BPath::setPolygon(const QList<QPointF> &points)
{
    if (points.isEmpty()) {
        qDebug() << "Warning, points for polygon are empty.";
        return;
    }
    setPath(PathShapes::polygon(points), true);
}

// The flow chart setters from here on leave pen and brush alone and differ only in the outline
// they ask for.
void BPath::setFlowTerminator(const QRectF &rect)
{
    applyShape(PathShapes::flowTerminator(rect), rect);
}

void BPath::setFlowConnector(const QRectF &rect)
{
    applyShape(PathShapes::flowConnector(rect), rect);
}

void BPath::setFlowManualLoop(const QRectF &rect)
{
    applyShape(PathShapes::flowManualLoop(rect), rect);
}

void BPath::setFlowManualInput(const QRectF &rect)
{
    applyShape(PathShapes::flowManualInput(rect), rect);
}

void BPath::setFlowDecision(const QRectF &rect)
{
    applyShape(PathShapes::flowDecision(rect), rect);
}

void BPath::setFlowData(const QRectF &rect)
{
    applyShape(PathShapes::flowData(rect), rect);
}

void BPath::setFlowDelay(const QRectF &rect)
{
    applyShape(PathShapes::flowDelay(rect), rect);
}

void BPath::setFlowPreparation(const QRectF &rect)
{
    applyShape(PathShapes::flowPreparation(rect), rect);
}

void BPath::setFlowStoredData(const QRectF &rect)
{
    applyShape(PathShapes::flowStoredData(rect), rect);
}

void BPath::setFlowDocument(const QRectF &rect)
{
    applyShape(PathShapes::flowDocument(rect), rect);
}

void BPath::setFlowLoopStart(const QRectF &rect)
{
    applyShape(PathShapes::flowLoopStart(rect), rect);
}

void BPath::setFlowLoopEnd(const QRectF &rect)
{
    applyShape(PathShapes::flowLoopEnd(rect), rect);
}

// Mirror, flip and angle options are not read from the object: the setters called here run with
// their default arguments.
bool BPath::setShapeFromRect(const QRectF &rect)
{
    switch (objectType()) {
    case ToolSelection::T_LINE_ARC:
        setArcLine(rect);
        break;
    case ToolSelection::T_LINE_ARROW:
        setArrowLine(rect);
        break;
    case ToolSelection::T_LINE_DOT:
        setDotLine(rect);
        break;
    case ToolSelection::T_LINE_LINE:
    case ToolSelection::T_FLOWSHAPE_LINE:
        setLine(rect);
        break;
    case ToolSelection::T_LINE_PARALLEL:
        setParallelLines(rect);
        break;
    case ToolSelection::T_LINE_SEGMENT:
        setSegmentLine(rect);
        break;
    case ToolSelection::T_LINE_WAVE:
        setWaveLine(rect);
        break;
    case ToolSelection::T_SHAPE_CIRCLE:
        setCircle(rect);
        break;
    case ToolSelection::T_SHAPE_ELLIPSE:
        setEllipse(rect);
        break;
    case ToolSelection::T_SHAPE_HEXAGON:
        setHexagon(rect);
        break;
    case ToolSelection::T_SHAPE_PARALLELOGRAM:
        setParallelogram(rect);
        break;
    case ToolSelection::T_SHAPE_PENTACLE:
        setPentacle(rect);
        break;
    case ToolSelection::T_SHAPE_PENTAGON:
        setPentagon(rect);
        break;
    // A process box is the plain rectangle, so both types share one setter.
    case ToolSelection::T_SHAPE_RECTANGLE:
    case ToolSelection::T_FLOWSHAPE_PROCESS:
        setRectangle(rect);
        break;
    case ToolSelection::T_SHAPE_RIGHT_TRIANGLE:
        setRightTriangle(rect);
        break;
    case ToolSelection::T_SHAPE_TRAPEZOIDAL:
        setTrapezoid(rect);
        break;
    case ToolSelection::T_SHAPE_TRIANGLE:
        setTriangle(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_TERMINATOR:
        setFlowTerminator(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_CONNECTOR:
        setFlowConnector(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_MANUAL_LOOP:
        setFlowManualLoop(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_MANUAL_INPUT:
        setFlowManualInput(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_DECISION:
        setFlowDecision(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_DATA:
        setFlowData(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_DELAY:
        setFlowDelay(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_PREPARATION:
        setFlowPreparation(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_STORED_DATA:
        setFlowStoredData(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_DOCUMENT:
        setFlowDocument(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_LOOP_START:
        setFlowLoopStart(rect);
        break;
    case ToolSelection::T_FLOWSHAPE_LOOP_END:
        setFlowLoopEnd(rect);
        break;
    // The path stays untouched for types without a case, such as T_LINE_ANGLE. The arc, pie,
    // polyline and polygon setters are not reached from here either, as they need angles or points
    // besides a rectangle.
    default:
        return false;
    }
    return true;
}
