#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// Strokes as a hand would draw them: points along a figure, optionally shaken by noise of a
// fixed seed and drawn the other way round.
namespace StrokeFixtures {

// count points evenly along the path (by length), the first and last at its ends.
QList<QPointF> along(const QPainterPath &path, int count = 96);
// Every point moved by normal noise of the deviation, the same for the same seed.
QList<QPointF> shaken(const QList<QPointF> &points, double sigma, unsigned seed);
QList<QPointF> reversed(const QList<QPointF> &points);
// The polyline through the points.
QPainterPath polyline(const QList<QPointF> &points);

} // namespace StrokeFixtures
