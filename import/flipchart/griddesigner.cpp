/*
 * Reads how a grid is drawn from tagged records, after the Item constructor has read the common
 * properties. A successful seek places the shared stream for the read right after it, so the two
 * must stay together. A tag that is not found leaves its field at the header's default.
 */
#include "import/flipchart/griddesigner.h"

#include "import/flipchart/flipchartdata.h"

namespace PrometheanImport {

namespace {

enum GriddesignerTag : qint32 {
    Pattern = 0x20002,
    AngleMode = 0x20003,
    VerticalLines = 0x1000b,
    HorizontalLines = 0x1000c,
    Offset = 0x1a0006,
    FactorX = 0x60007,
    FactorY = 0x60008,
    CustomAngle = 0x6000a,
    Colour = 0x430004
};

} // namespace

GridDesigner::GridDesigner(const FlipchartVertexPtr &vertex) : Item(vertex)
{
    RecordFile file(vertex.data());
    QDataStream &stream = file.stream();
    auto readFlag = [&](qint32 tag, bool &flag) {
        if (!file.seekSegment(tag))
            return;
        quint8 value = 0;
        stream >> value;
        flag = value != 0;
    };
    if (file.seekSegment(Pattern))
        stream >> pattern;
    if (file.seekSegment(AngleMode))
        stream >> angleMode;
    readFlag(VerticalLines, verticalLines);
    readFlag(HorizontalLines, horizontalLines);
    // A number that is not finite or beyond all reason counts as missing.
    auto readNumber = [&](double &number) {
        double value = 0;
        stream >> value;
        number = FlipchartData::usableOr(value, number);
    };
    // One record holds both offsets, so the second read goes on where the first stopped; x must
    // stay before y.
    if (file.seekSegment(Offset)) {
        readNumber(offsetX);
        readNumber(offsetY);
    }
    if (file.seekSegment(FactorX))
        readNumber(factorX);
    if (file.seekSegment(FactorY))
        readNumber(factorY);
    if (file.seekSegment(CustomAngle))
        readNumber(customAngle);
    if (file.seekSegment(Colour))
        colour = readByteQuad(stream);
}

} // namespace PrometheanImport
