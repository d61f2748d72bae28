/*
 * Supplies the flow-chart classes to the shape recogniser it derives from: a shortcut for strokes
 * that are plainly lines, and for each class a point template and an image template. The two lines
 * have templates of their own, while the symbols are mostly drawn from the paths of symbolPath.
 * createFlowShape later turns a class number into a board object, taking its type from
 * typeOfClass. The class numbers tie these steps together, so a change of their order has to be
 * made in all of them.
 */
#include "recognition/shapes/flowshapesrecognizer.h"

#include "document/bpath.h"
#include "document/toolselection.h"
#include "recognition/shapes/generalshapesrecognizer.h"
#include "recognition/shapes/shapetemplates.h"

namespace {

// The symbols' builders, by class from the terminator on; the process box is the rectangle.
QPainterPath symbolPath(int index, const QRectF &r)
{
    // The two line classes have no case and would get an empty path; the template methods deal
    // with them before calling this.
    switch (index) {
    case FlowShapesRecognizer::Process:
        return BPath::rectanglePath(r);
    case FlowShapesRecognizer::Terminator:
        return BPath::flowTerminatorPath(r);
    case FlowShapesRecognizer::Connector:
        return BPath::ellipsePath(r);
    case 5:
        return BPath::flowManualLoopPath(r);
    case 6:
        return BPath::flowManualInputPath(r);
    case 7:
        return BPath::flowDecisionPath(r);
    case 8:
        return BPath::flowDataPath(r);
    case 9:
        return BPath::flowDelayPath(r);
    case 10:
        return BPath::flowPreparationPath(r);
    case 11:
        return BPath::flowStoredDataPath(r);
    case 12:
        return BPath::flowDocumentPath(r);
    case 13:
        return BPath::flowLoopStartPath(r);
    case FlowShapesRecognizer::LoopEnd:
        return BPath::flowLoopEndPath(r);
    default:
        return QPainterPath();
    }
}

} // namespace

FlowShapesRecognizer::FlowShapesRecognizer(QObject *parent) : ShapeRecognizer(parent) {}

int FlowShapesRecognizer::typeOfClass(int classIndex)
{
    if (classIndex == LineFalling || classIndex == LineRising)
        return ToolSelection::T_FLOWSHAPE_LINE;
    // Relies on the flow tool codes following one another in class order: class 2 gives
    // T_FLOWSHAPE_PROCESS itself and class 14 the code 12 above it.
    if (classIndex >= Process && classIndex < ClassCount)
        return ToolSelection::T_FLOWSHAPE_PROCESS + (classIndex - Process);
    return 0;
}

int FlowShapesRecognizer::preCheck(const QPainterPath &path)
{
    // -1 means that the box does not settle the class; a line box settles it at once, and only the
    // direction is left to find.
    if (!ShapeChecks::isLineBox(boundingBox()))
        return -1;
    return ShapeChecks::runsRising(path) ? LineRising : LineFalling;
}

QVector<int> FlowShapesRecognizer::templateClasses(QSize size)
{
    Q_UNUSED(size)
    return classesUpTo(ClassCount);
}

QVector<QPoint> FlowShapesRecognizer::pointTemplate(int index, QSize size)
{
    if (index == LineFalling)
        return ShapeTemplates::fallingDiagonal(size);
    if (index == LineRising)
        return ShapeTemplates::risingDiagonal(size);
    if (index == Process)
        return ShapeTemplates::edgeGrid(size);
    return ShapeTemplates::sampled(symbolPath(index, QRectF(0, 0, size.width(), size.height())));
}

QImage FlowShapesRecognizer::imageTemplate(int index, QSize size)
{
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    if (index == LineFalling)
        return ShapeTemplates::lineImage(size, QPoint(0, 0), QPoint(right, bottom));
    if (index == LineRising)
        return ShapeTemplates::lineImage(size, QPoint(0, bottom), QPoint(right, 0));
    // The cast keeps the ratio from being cut to a whole number. A size of 130 by 100 is off by
    // 0.3 and gets a circle of 100 by 100; 110 by 100 is off by 0.1 and keeps its oval.
    if (index == Connector && qAbs(double(size.width()) / size.height() - 1) > 0.2) {
        // An oval connector is compared with a circle of its smaller side.
        const int side = qMin(size.width(), size.height());
        return ShapeTemplates::pathImage(QSize(side, side), BPath::ellipsePath(QRectF(0, 0, side, side)));
    }
    return ShapeTemplates::pathImage(size, symbolPath(index, QRectF(0, 0, size.width(), size.height())));
}

BPath *FlowShapesRecognizer::createFlowShape(int classIndex, QRectF rect)
{
    const int type = typeOfClass(classIndex);
    // Tested before the object is made, so an unknown class allocates nothing.
    if (type == 0)
        return nullptr;
    auto *shape = new BPath(type);
    // The rectangle fits both diagonals; the class tells which of them to draw.
    if (classIndex == LineFalling || classIndex == LineRising)
        shape->setLine(rect, classIndex == LineRising);
    else
        shape->setShapeFromRect(rect);
    return shape;
}
