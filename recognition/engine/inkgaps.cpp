/*
 * Merges strokes into columns by their horizontal extents and judges from the gaps between columns
 * whether a line holds more than one word.
 */
#include "recognition/engine/inkgaps.h"

#include <algorithm>
#include <vector>

namespace InkGaps {

QList<Column> columnsOf(const QList<InkStroke> &strokes)
{
    std::vector<Column> spans;
    spans.reserve(size_t(strokes.size()));
    for (const InkStroke &stroke : strokes) {
        if (stroke.isEmpty())
            continue;
        // The 64-bit extents keep the later differences from overflowing when ink lies far apart.
        Column c{stroke.first().x(), stroke.first().x(), stroke.first().y(), stroke.first().y()};
        for (const QPoint &p : stroke) {
            c.left = std::min<qint64>(c.left, p.x());
            c.right = std::max<qint64>(c.right, p.x());
            c.top = std::min<qint64>(c.top, p.y());
            c.bottom = std::max<qint64>(c.bottom, p.y());
        }
        spans.push_back(c);
    }
    // Sorted by left edge, a span can only join the last column or start a new one: 0 to 10, 8 to
    // 20 and 25 to 30 give 0 to 20 and 25 to 30.
    std::sort(spans.begin(), spans.end(), [](const Column &a, const Column &b) { return a.left < b.left; });
    QList<Column> columns;
    for (const Column &span : spans) {
        if (!columns.isEmpty() && span.left <= columns.last().right) {
            Column &last = columns.last();
            last.right = std::max(last.right, span.right);
            last.top = std::min(last.top, span.top);
            last.bottom = std::max(last.bottom, span.bottom);
            continue;
        }
        columns << span;
    }
    return columns;
}

bool hasWordGap(const QList<InkStroke> &strokes)
{
    const QList<Column> columns = columnsOf(strokes);
    if (columns.size() < 2)
        return false;
    std::vector<qint64> heights;
    heights.reserve(size_t(columns.size()));
    for (const Column &c : columns)
        heights.push_back(c.bottom - c.top);
    // Only the middle element is needed, so a partial sort will do; for an even count it is the
    // upper of the two middle heights.
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    // A line of flat marks (dashes) still has a height to measure gaps by.
    const double height = std::max<double>(double(heights[heights.size() / 2]), 1.0);
    for (int i = 1; i < columns.size(); ++i) {
        // With a median height of 50, a gap of 40 is a word break and one of 39 is not.
        if (double(columns.at(i).left - columns.at(i - 1).right) >= WordGapShare * height)
            return true;
    }
    return false;
}

} // namespace InkGaps
