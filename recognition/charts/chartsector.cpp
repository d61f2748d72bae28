/*
 * Joins digits written side by side into one value and divides the width of a chart into slots
 * around given x positions.
 */
#include "recognition/charts/chartsector.h"

void ChartSector::joinTexts()
{
    // The map runs from left to right: "1" at 20 and "2" at 35 give "12". A second call would
    // append the digits again, as filled is already set.
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        if (!filled) {
            text = it.value();
            filled = true;
        } else {
            text += it.value();
        }
    }
    value = text.toDouble();
}

namespace ChartSlots {

QVector<ChartSector> columns(const QVector<double> &sortedXs, double left, double right)
{
    QVector<ChartSector> result;
    const int n = sortedXs.size();
    for (int i = 0; i < n; ++i) {
        ChartSector column;
        // For xs 10, 30 and 70 between 0 and 100 the slots are [0, 20), [20, 50) and [50, 100).
        column.start = i == 0 ? left : sortedXs.at(i) - (sortedXs.at(i) - sortedXs.at(i - 1)) / 2;
        column.end = i == n - 1 ? right : sortedXs.at(i) + (sortedXs.at(i + 1) - sortedXs.at(i)) / 2;
        result.append(column);
    }
    return result;
}

int columnOf(const QVector<ChartSector> &columns, double x)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).start <= x && x < columns.at(i).end)
            return i;
    }
    return -1;
}

bool allMarked(const QVector<ChartSector> &columns, const QVector<double> &xs)
{
    QVector<bool> marked(columns.size(), false);
    for (const double x : xs) {
        const int at = columnOf(columns, x);
        if (at >= 0)
            marked[at] = true;
    }
    // Positions outside the slots mark nothing, and an empty slot list counts as fully marked.
    return !marked.contains(false);
}

} // namespace ChartSlots
