/*
 * Reads the page grid's stacking flag and unit size from its record file; a record that is not
 * found leaves the default.
 */
#include "import/flipchart/grid.h"

#include "import/flipchart/flipchartdata.h"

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
    if (file.seekSegment(0x6000e)) {
        double value = 0;
        stream >> value;
        size = FlipchartData::usableOr(value, size);
    }
}

} // namespace PrometheanImport
