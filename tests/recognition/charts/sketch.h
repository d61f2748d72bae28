#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

// Strokes of charts drawn by hand, dense as a pen on the board reports them: a point every few
// pixels (MaxStep or less) along every line.
namespace Sketch {

constexpr double MaxStep = 4;

// The polyline through the corners, a point every MaxStep or less.
QPainterPath polyline(const QList<QPointF> &corners);
// A closed oval about the centre, starting at its right end.
QPainterPath ellipse(const QPointF &centre, double rx, double ry);
// A straight stroke from one point to the other, bowed by bow pixels in its middle as a hand
// draws it, so that even a level or upright line has a box of some extent.
QPainterPath line(const QPointF &from, const QPointF &to, double bow = 1.5);
// A line of the length at the angle (degrees, counter-clockwise on screen) through its middle.
QPainterPath lineAt(const QPointF &middle, double length, double degrees, double bow = 1.5);
// The text written in the single-stroke font, each pen stroke made dense, its ink box centred on
// the point; letters about 21 * scale high. A shake moves every point by up to that many pixels,
// as an unsteady hand does, so that no upright or level pen stroke is perfectly straight.
QList<QPainterPath> written(const QString &text, const QPointF &centre, double scale = 2.5, double shake = 0);
// The ink box of strokes.
QRectF boxOf(const QList<QPainterPath> &paths);
// The longest step between two following points of the path.
double longestStep(const QPainterPath &path);

} // namespace Sketch
