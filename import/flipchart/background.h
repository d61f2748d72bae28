#pragma once

#include "import/flipchart/item.h"

namespace PrometheanImport {

// A page's background: a fill from the common properties, or the picture element imageId.
struct Background : Item
{
    explicit Background(const FlipchartVertexPtr &vertex);
    void setImageVertex(const FlipchartVertexPtr &image) { imageVertex = image; }

    qint32 imageId = 0;
    FlipchartVertexPtr imageVertex;
};

} // namespace PrometheanImport
