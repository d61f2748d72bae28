#pragma once

#include "recognition/shapes/shaperecognizer.h"

// The 21 general shape classes of the shape-recognition pen and the chart recognisers:
// rectangle, ellipse, the two lines, four triangles, four right triangles, hexagon, two
// parallelograms, two pentagons, two stars and two trapezoids.
class GeneralShapesRecognizer : public ShapeRecognizer
{
    Q_OBJECT
public:
    enum ShapeClass {
        Rectangle = 0,
        Ellipse = 1,
        LineFalling = 2, // from the top-left to the bottom-right corner
        LineRising = 3,  // from the bottom-left to the top-right corner
        TriangleUp = 4,
        TriangleDown = 5,
        TriangleLeft = 6,
        TriangleRight = 7,
        RightTriangleTopLeft = 8,
        RightTriangleTopRight = 9,
        RightTriangleBottomRight = 10,
        RightTriangleBottomLeft = 11,
        Hexagon = 12,
        Parallelogram = 13,
        ParallelogramMirrored = 14,
        PentagonUp = 15,
        PentagonDown = 16,
        StarUp = 17,
        StarDown = 18,
        Trapezoid = 19,
        TrapezoidUpsideDown = 20,
        ClassCount = 21
    };

    explicit GeneralShapesRecognizer(QObject *parent = nullptr);

    BPath *createShape(int classIndex) override;
    // A new object of the class, shaped in the box; null for no class (GUI thread).
    static BPath *shapeInBox(int classIndex, const QRectF &box);

    // The object type code a class becomes (a ToolSelection::Tools value), 0 outside the table.
    static int typeOfClass(int classIndex);

protected:
    int preCheck(const QPainterPath &path) override;
    QVector<int> templateClasses(QSize size) override;
    QVector<QPoint> pointTemplate(int index, QSize size) override;
    QImage imageTemplate(int index, QSize size) override;
};

namespace ShapeChecks {
// A box so flat or so thin that its stroke is a line without scoring (strict limits: aspects
// of exactly 0.05 and 20 are scored).
bool isLineBox(const QRectF &box);
// The stroke runs from the bottom-left towards the top-right (or back): its ends rise to the
// right.
bool runsRising(const QPainterPath &path);
} // namespace ShapeChecks
