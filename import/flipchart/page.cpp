/*
 * Reads the page size and the grid flag once, at construction, by looking up segment positions in
 * the settings vertex and reading the values through its record file. The background brush is made
 * on request, from the background item that is attached later.
 */
#include "import/flipchart/page.h"

#include "import/flipchart/background.h"
#include "import/flipchart/flipchartdata.h"
#include "import/flipchart/recordfile.h"

namespace PrometheanImport {

Page::Page(const FlipchartVertexPtr &settings) : m_vertex(settings)
{
    RecordFile file(settings.data());
    // A null settings vertex stops here too, because a record without a vertex has no device; the
    // code below dereferences settings.
    if (!file.isOpen())
        return;
    QDataStream &stream = file.stream();
    if (const std::optional<qint64> size = settings->firstSegment(0x160006); size && file.seekValue(*size)) {
        double w = 0;
        double h = 0;
        stream >> w >> h;
        // A size beyond all reason is no size: the page keeps 0 by 0 as when it is missing.
        m_width = FlipchartData::truncatedUInt(FlipchartData::usableOr(w, 0));
        m_height = FlipchartData::truncatedUInt(FlipchartData::usableOr(h, 0));
    }
    if (const std::optional<qint64> grid = settings->firstSegment(0x10011); grid && file.seekValue(*grid)) {
        quint8 show = 0;
        stream >> show;
        m_showGrid = show != 0;
    }
}

QBrush Page::backgroundBrush() const
{
    if (!background)
        return QBrush();
    // The page size is written into the shared background on each call, before the fill is made,
    // so this const method does change the background item.
    background->width = float(m_width);
    background->height = float(m_height);
    return background->fillBrush();
}

} // namespace PrometheanImport
