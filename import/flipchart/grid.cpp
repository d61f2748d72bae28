#include "import/flipchart/grid.h"

namespace PrometheanImport {

Grid::Grid(const FlipchartVertexPtr &vertex) : Item(vertex)
{
    RecordFile file(vertex.data());
    QDataStream &stream = file.stream();
    if (file.seekSegment(0x10011)) {
        quint8 top = 0;
        stream >> top;
        onTop = top != 0;
    }
    if (file.seekSegment(0x6000e))
        stream >> size;
}

} // namespace PrometheanImport
