/*
 * Reads from a background record the id of its picture element; imageId stays 0 when the segment
 * is absent.
 */
#include "import/flipchart/background.h"

namespace PrometheanImport {

Background::Background(const FlipchartVertexPtr &vertex) : Item(vertex)
{
    RecordFile file(vertex.data());
    if (!file.seekSegment(0x7f0004, 2))
        return;
    qint32 unused = 0;
    file.stream() >> unused >> imageId;
}

} // namespace PrometheanImport
