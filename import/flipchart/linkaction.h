#pragma once

#include "import/flipchart/flipchartgraph.h"

namespace PrometheanImport {

// What clicking an element does: a page jump (actionCode) or an effect (effectCode), aimed at the
// element targetId.
struct LinkAction
{
    // The data vertex may be null.
    LinkAction(const FlipchartVertexPtr &action, const FlipchartVertexPtr &data);

    FlipchartVertexPtr vertex;
    qint32 targetId = 0;
    qint16 targetValue = 0;
    bool hasTarget = false;
    qint32 effectCode = 0;
    qint32 actionCode = 0;
};

} // namespace PrometheanImport
