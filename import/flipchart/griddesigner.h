#pragma once

#include "import/flipchart/item.h"

namespace PrometheanImport {

// How a grid is drawn. pattern: 1, 2, 6 dots of radius 1, 2, 3; 3 solid, 4 dotted, 5 dashed lines.
// angleMode: 2 for 45 degrees, 3 for customAngle, anything else 0 degrees.
struct GridDesigner : Item
{
    explicit GridDesigner(const FlipchartVertexPtr &vertex);

    qint32 pattern = 0;
    qint32 angleMode = 0;
    double offsetX = 0;
    double offsetY = 0;
    double factorX = 0;
    double factorY = 0;
    double customAngle = 0;
    bool verticalLines = false;
    bool horizontalLines = false;
    FlipchartColour colour;
};

} // namespace PrometheanImport
