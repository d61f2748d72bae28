#pragma once

#include "import/flipchart/item.h"

namespace PrometheanImport {

// A page grid: its unit, and whether it is drawn above the objects.
struct Grid : Item
{
    explicit Grid(const FlipchartVertexPtr &vertex);

    bool onTop = false;
    double size = 0;
};

} // namespace PrometheanImport
