#pragma once

#include "import/flipchart/item.h"

namespace PrometheanImport {

// A picture: the file name in the raw folder comes from the element tree; placement modes 0 and 2
// cover the whole page.
struct ImageItem : Item
{
    ImageItem(const FlipchartVertexPtr &element, const FlipchartVertexPtr &data, const QString &fileName);

    bool coversPage() const { return placementMode == 0 || placementMode == 2; }

    QString fileName;
    qint32 placementMode = -1;
};

} // namespace PrometheanImport
