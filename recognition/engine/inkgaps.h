#pragma once

#include "recognition/engine/inkengine.h"

#include <QList>

// Where the ink of one written line leaves room for a word break. Handwriting spaces its
// letters unevenly, and an engine reading the picture alone takes a wide letter gap (before a
// narrow "1", around a "+") for a space.
namespace InkGaps {

// The ink's columns: strokes whose horizontal extents overlap, or nearly touch, make one.
struct Column
{
    qint64 left = 0;
    qint64 right = 0;
    qint64 top = 0;
    qint64 bottom = 0;
};
QList<Column> columnsOf(const QList<InkStroke> &strokes);

// True when some gap between neighbouring columns is wide enough for a word break: at least
// WordGapShare of the columns' median height.
bool hasWordGap(const QList<InkStroke> &strokes);

constexpr double WordGapShare = 0.8;

} // namespace InkGaps
