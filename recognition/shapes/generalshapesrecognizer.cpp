/*
 * Supplies the general shape classes to the shape recogniser it derives from, and makes board
 * objects out of recognised classes. Strokes with a very flat or thin box are settled as lines by
 * preCheck; for the rest there are point and image templates, most of them drawn by templatePath.
 * shapeInBox then builds the object for a class, in a box that may come from the recogniser or
 * from a caller. templatePath and shapeInBox must give a class the same orientation, or the object
 * would point another way than the template that matched. The ShapeChecks helpers serve the
 * flow-chart recogniser too.
 */
#include "recognition/shapes/generalshapesrecognizer.h"

#include "document/bpath.h"
#include "document/toolselection.h"
#include "recognition/shapes/shapetemplates.h"

namespace {

using T = ToolSelection;

// The path of a class's template, in the rectangle (0, 0, w, h); empty for the line classes,
// whose templates are grids and straight lines.
QPainterPath templatePath(int index, const QSize &size)
{
    const QRectF box(0, 0, size.width(), size.height());
    // Pentagons and stars take a centre and a radius.
    const QRectF round(size.width() / 2.0, size.height() / 2.0, int(qMin(size.width(), size.height()) / 2.0),
                       int(qMin(size.width(), size.height()) / 2.0));
    // The flags and angles here are the counterpart of those in shapeInBox: change both together.
    switch (index) {
    case GeneralShapesRecognizer::Rectangle:
        return BPath::rectanglePath(box);
    case GeneralShapesRecognizer::Ellipse:
        return BPath::ellipsePath(box);
    case GeneralShapesRecognizer::TriangleUp:
        return BPath::trianglePath(box, 0, false);
    case GeneralShapesRecognizer::TriangleDown:
        return BPath::trianglePath(box, 180, false);
    case GeneralShapesRecognizer::TriangleLeft:
        return BPath::trianglePath(box, 0, true);
    case GeneralShapesRecognizer::TriangleRight:
        return BPath::trianglePath(box, 180, true);
    case GeneralShapesRecognizer::RightTriangleTopLeft:
        return BPath::rightTrianglePath(box, false, true);
    case GeneralShapesRecognizer::RightTriangleTopRight:
        return BPath::rightTrianglePath(box, true, true);
    case GeneralShapesRecognizer::RightTriangleBottomRight:
        return BPath::rightTrianglePath(box, true, false);
    case GeneralShapesRecognizer::RightTriangleBottomLeft:
        return BPath::rightTrianglePath(box, false, false);
    case GeneralShapesRecognizer::Hexagon:
        return BPath::hexagonPath(box);
    case GeneralShapesRecognizer::Parallelogram:
        return BPath::parallelogramPath(box, false);
    case GeneralShapesRecognizer::ParallelogramMirrored:
        return BPath::parallelogramPath(box, true);
    // A regular pentagon of radius min/2 covers only about 95 % by 90 % of the box: fitted to the
    // box, a pentagon drawn to fill it is told from the hexagon.
    case GeneralShapesRecognizer::PentagonUp:
        return ShapeTemplates::fittedToBox(BPath::pentagonPath(round, false), size);
    case GeneralShapesRecognizer::PentagonDown:
        return ShapeTemplates::fittedToBox(BPath::pentagonPath(round, true), size);
    case GeneralShapesRecognizer::StarUp:
        return BPath::pentaclePath(round, false);
    case GeneralShapesRecognizer::StarDown:
        return BPath::pentaclePath(round, true);
    case GeneralShapesRecognizer::Trapezoid:
        return BPath::trapezoidPath(box, false);
    case GeneralShapesRecognizer::TrapezoidUpsideDown:
        return BPath::trapezoidPath(box, true);
    default:
        return QPainterPath();
    }
}

} // namespace

namespace ShapeChecks {

bool isLineBox(const QRectF &box)
{
    const double w = box.width();
    const double h = box.height();
    // Keeps the division below from a zero height, and makes a dot, with neither width nor height,
    // count as a line as well.
    if (h == 0 || w == 0)
        return true;
    const double aspect = w / h;
    // A box of 100 by 4 has aspect 25 and is a line, as is one of 4 by 100 with 0.04; 100 by 10
    // gives 10 and is not.
    return aspect < 0.05 || aspect > 20;
}

bool runsRising(const QPainterPath &path)
{
    // A single element has no direction; the callers then take the falling line.
    if (path.elementCount() < 2)
        return false;
    // Only the two ends count, not the way between them. From (0, 10) to (50, 0) the product is 50
    // * -10 = -500, so the stroke rises; drawn the other way it is -50 * 10, the same. A level or
    // upright stroke gives 0 and counts as falling.
    const QPointF start = path.elementAt(0);
    const QPointF end = path.elementAt(path.elementCount() - 1);
    // y grows downwards: rising to the right means x and y change in opposite senses.
    return (end.x() - start.x()) * (end.y() - start.y()) < 0;
}

} // namespace ShapeChecks

GeneralShapesRecognizer::GeneralShapesRecognizer(QObject *parent) : ShapeRecognizer(parent) {}

// Several classes share one type, so the type alone loses the orientation; shapeInBox takes that
// from the class again. The 0 for unknown numbers is what shapeInBox tests to refuse them.
int GeneralShapesRecognizer::typeOfClass(int classIndex)
{
    switch (classIndex) {
    case Rectangle:
        return T::T_SHAPE_RECTANGLE;
    case Ellipse:
        return T::T_SHAPE_ELLIPSE;
    case LineFalling:
    case LineRising:
        return T::T_LINE_LINE;
    case TriangleUp:
    case TriangleDown:
    case TriangleLeft:
    case TriangleRight:
        return T::T_SHAPE_TRIANGLE;
    case RightTriangleTopLeft:
    case RightTriangleTopRight:
    case RightTriangleBottomRight:
    case RightTriangleBottomLeft:
        return T::T_SHAPE_RIGHT_TRIANGLE;
    case Hexagon:
        return T::T_SHAPE_HEXAGON;
    case Parallelogram:
    case ParallelogramMirrored:
        return T::T_SHAPE_PARALLELOGRAM;
    case PentagonUp:
    case PentagonDown:
        return T::T_SHAPE_PENTAGON;
    case StarUp:
    case StarDown:
        return T::T_SHAPE_PENTACLE;
    case Trapezoid:
    case TrapezoidUpsideDown:
        return T::T_SHAPE_TRAPEZOIDAL;
    default:
        return 0;
    }
}

int GeneralShapesRecognizer::preCheck(const QPainterPath &path)
{
    // -1 leaves the class open; the box alone can only settle lines.
    if (!ShapeChecks::isLineBox(boundingBox()))
        return -1;
    // A flat stroke that rises to the right is the other diagonal of its box.
    return ShapeChecks::runsRising(path) ? LineRising : LineFalling;
}

QVector<int> GeneralShapesRecognizer::templateClasses(QSize size)
{
    Q_UNUSED(size)
    return classesUpTo(ClassCount);
}

QVector<QPoint> GeneralShapesRecognizer::pointTemplate(int index, QSize size)
{
    // The line cases have to stay apart from the default, since templatePath gives them an empty
    // path with nothing to sample.
    switch (index) {
    case Rectangle:
        return ShapeTemplates::edgeGrid(size);
    case LineFalling:
        return ShapeTemplates::fallingDiagonal(size);
    case LineRising:
        return ShapeTemplates::risingDiagonal(size);
    default:
        return ShapeTemplates::sampled(templatePath(index, size));
    }
}

QImage GeneralShapesRecognizer::imageTemplate(int index, QSize size)
{
    // The last pixel lies one before the size: in an image of 100 by 60 the falling line runs from
    // (0, 0) to (99, 59) and the rising one from (0, 59) to (99, 0).
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    if (index == LineFalling)
        return ShapeTemplates::lineImage(size, QPoint(0, 0), QPoint(right, bottom));
    if (index == LineRising)
        return ShapeTemplates::lineImage(size, QPoint(0, bottom), QPoint(right, 0));
    return ShapeTemplates::pathImage(size, templatePath(index, size));
}

BPath *GeneralShapesRecognizer::createShape(int classIndex)
{
    // Uses the box this recogniser holds at the moment of the call. A caller that makes the object
    // later can keep the class and box and call the static shapeInBox, as the shape pen's hook
    // does.
    return shapeInBox(classIndex, boundingBox());
}

BPath *GeneralShapesRecognizer::shapeInBox(int classIndex, const QRectF &box)
{
    const int type = typeOfClass(classIndex);
    // Refuses numbers outside the table, -1 among them, before anything is allocated. The switch
    // below therefore needs no default: every class with a type has its case.
    if (type == 0)
        return nullptr;
    const int radius = int(qMin(box.width(), box.height()) / 2);
    // Not an area but a centre and a radius packed into a rectangle's four fields. A box at (10,
    // 20) of 80 by 50 gives the centre (50, 45) and the radius 25; for a height of 51 the radius
    // 25.5 is cut to 25.
    const QRectF round(box.x() + box.width() / 2, box.y() + box.height() / 2, radius, radius);
    auto *shape = new BPath(type);
    switch (classIndex) {
    case Rectangle:
        shape->setRectangle(box);
        break;
    case Ellipse:
        shape->setEllipse(box);
        break;
    case LineFalling:
    case LineRising:
        // The box is the same for both diagonals, so the direction has to come from the class.
        shape->setLine(box, classIndex == LineRising);
        break;
    case TriangleUp:
    case TriangleDown:
    case TriangleLeft:
    case TriangleRight:
        // Angle and flag together tell four directions: up is 0 and false, down 180 and false,
        // left 0 and true, right 180 and true.
        shape->setTriangle(box, classIndex == TriangleDown || classIndex == TriangleRight ? 180 : 0,
                           classIndex == TriangleLeft || classIndex == TriangleRight);
        break;
    case RightTriangleTopLeft:
        shape->setRightTriangle(box, false, true);
        break;
    case RightTriangleTopRight:
        shape->setRightTriangle(box, true, true);
        break;
    case RightTriangleBottomRight:
        shape->setRightTriangle(box, true, false);
        break;
    case RightTriangleBottomLeft:
        shape->setRightTriangle(box, false, false);
        break;
    case Hexagon:
        shape->setHexagon(box);
        break;
    case Parallelogram:
    case ParallelogramMirrored:
        shape->setParallelogram(box, classIndex == ParallelogramMirrored);
        break;
    case PentagonUp:
    case PentagonDown:
        // Takes the centre and radius without the fitting that the template gets, so in a wide or
        // tall box the pentagon is sized by the smaller side and does not fill the box.
        shape->setPentagon(round, classIndex == PentagonDown);
        break;
    case StarUp:
    case StarDown:
        // Like the pentagon, sized by the smaller side of the box; here the template is made the
        // same way, without fitting.
        shape->setPentacle(round, classIndex == StarDown);
        break;
    case Trapezoid:
    case TrapezoidUpsideDown:
        shape->setTrapezoid(box, classIndex == TrapezoidUpsideDown);
        break;
    }
    return shape;
}
