/*
 * Splits the strokes of a row of labels into one group per label, using the widest gaps between
 * their horizontal centres.
 */
#include "recognition/charts/chartlabels.h"

#include "document/bobject.h"

#include <QGraphicsItem>
#include <QMap>

#include <algorithm>

namespace ChartLabels {

// Without an object or a graphics item the centre is 0.
double centreX(const BObject *object)
{
    const QGraphicsItem *item = object ? object->graphicsItem() : nullptr;
    return item ? item->boundingRect().center().x() : 0;
}

QList<BObjectList> groupByGaps(const BObjectList &strokes, int count)
{
    QMap<double, BObject *> byCentre;
    for (BObject *stroke : strokes)
        byCentre.insert(centreX(stroke), stroke);
    QList<double> gaps;
    double previous = 0;
    bool first = true;
    for (auto it = byCentre.constBegin(); it != byCentre.constEnd(); ++it) {
        gaps.append(first ? 0 : it.key() - previous);
        previous = it.key();
        first = false;
    }
    QList<double> widest = gaps;
    // For centres 10, 14, 50, 55 and 100 and a count of 3, the gaps 0, 4, 36, 5 and 45 shrink to
    // 36 and 45, giving the groups {10, 14}, {50, 55} and {100}.
    std::sort(widest.begin(), widest.end());
    while (widest.size() > qMax(0, count - 1))
        widest.removeFirst();

    QList<BObjectList> groups;
    BObjectList current;
    int index = 0;
    for (auto it = byCentre.constBegin(); it != byCentre.constEnd(); ++it, ++index) {
        if (widest.contains(gaps.at(index))) {
            groups.append(current);
            current.clear();
        }
        current.append(it.value());
    }
    groups.append(current);
    return groups;
}

} // namespace ChartLabels
