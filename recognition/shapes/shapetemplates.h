#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QSize>
#include <QVector>

#include <functional>

// Template points and pictures of the shape recognisers, for a picture of the given size.
namespace ShapeTemplates {

// 30 points along the path, at i/29 of its length, rounded to integers.
QVector<QPoint> sampled(const QPainterPath &path);
// 44 points on the four edges, 11 per edge (corners twice).
QVector<QPoint> edgeGrid(const QSize &size);
// 11 points on the diagonal from the top-left to the bottom-right corner.
QVector<QPoint> fallingDiagonal(const QSize &size);
// 11 points on the diagonal from the bottom-left to the top-right corner.
QVector<QPoint> risingDiagonal(const QSize &size);

// The path drawn black on white with a pen of width 3, without antialiasing.
QImage pathImage(const QSize &size, const QPainterPath &path);
// One straight line between two integer points, drawn as pathImage draws.
QImage lineImage(const QSize &size, const QPoint &from, const QPoint &to);

// Runs job(0) ... job(count - 1) side by side on a few threads, the calling thread with them:
// the templates of one stroke are built and scored each on its own.
void sideBySide(int count, const std::function<void(int)> &job);

// The path moved and scaled so that its bounding rectangle is the rectangle (0, 0, w, h); a
// path without area is returned as it is.
QPainterPath fittedToBox(const QPainterPath &path, const QSize &size);

} // namespace ShapeTemplates
