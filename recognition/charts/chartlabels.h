#pragma once

#include "document/bproperties.h"

#include <QList>

// The labels written under the bars or points of a drawn chart: the strokes of all labels come
// as one set and are told apart by the gaps between them.
namespace ChartLabels {

// The strokes ordered by the horizontal centre of their graphics items' bounding rectangles (of
// strokes with the same centre only the last given counts) and split at the (count - 1) widest
// gaps, every gap of a kept width splitting: equal widths may give more groups than count. A
// split before the first stroke gives an empty first group.
QList<BObjectList> groupByGaps(const BObjectList &strokes, int count);

// The horizontal centre of an object's graphics item's bounding rectangle.
double centreX(const BObject *object);

} // namespace ChartLabels
