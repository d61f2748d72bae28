#include "import/flipchart/imageitem.h"

namespace PrometheanImport {

namespace {
constexpr qint32 PlacementModeTag = 0x2002a;
} // namespace

ImageItem::ImageItem(const FlipchartVertexPtr &element, const FlipchartVertexPtr &data,
                     const QString &fileName)
    : Item(element), fileName(fileName)
{
    Q_UNUSED(data) // the picture is named by the element tree; the data vertex holds nothing more
    RecordFile file(vertex.data());
    if (file.seekSegment(PlacementModeTag))
        file.stream() >> placementMode;
}

} // namespace PrometheanImport
