#pragma once

#include "recognition/shapes/shaperecognizer.h"

#include <QRectF>

// The 15 flow-chart classes of the flow-chart recogniser: the two lines and the 13 flow
// symbols from the process box to the loop end, in their type order. Symbols are made by
// createFlowShape in a rectangle the caller gives; createShape makes nothing here.
class FlowShapesRecognizer : public ShapeRecognizer
{
    Q_OBJECT
public:
    enum FlowClass {
        LineFalling = 0,
        LineRising = 1,
        Process = 2,
        Terminator = 3,
        Connector = 4,
        LoopEnd = 14,
        ClassCount = 15
    };

    explicit FlowShapesRecognizer(QObject *parent = nullptr);

    // A new flow object of the class shaped in the rectangle, on no page; null outside 0..14.
    BPath *createFlowShape(int classIndex, QRectF rect);
    static int typeOfClass(int classIndex);

protected:
    int preCheck(const QPainterPath &path) override;
    QVector<int> templateClasses(QSize size) override;
    QVector<QPoint> pointTemplate(int index, QSize size) override;
    QImage imageTemplate(int index, QSize size) override;
};
