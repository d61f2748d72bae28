#pragma once

#include <QList>
#include <QMetaType>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

// Curve helpers of the path object, shared with recognition, the eraser and the file codecs.

// A copy of the path with every curve replaced by lines through its sample points.
QPainterPath flattenPath(const QPainterPath &path);

// Sample points of one Bezier curve: quadratic with three points, cubic with four.
QList<QPointF> cubicBezierPoints(const QPointF &p0, const QPointF &p1, const QPointF &p2);
QList<QPointF> cubicBezierPoints(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3);

// The base path with the added path appended flattened; with skipOriginMoves, a move-to the
// origin (the implicit start of a path that began with a line) is left out.
QPainterPath appendFlattenedPath(const QPainterPath &base, const QPainterPath &added, bool skipOriginMoves);

// The outline of the path stroked with the pen's cap, join, miter limit and width, with the
// path itself added; an empty path is returned as it is.
QPainterPath strokeOutline(const QPainterPath &path, const QPen &pen);

// Signals of path objects and recognition carry painter paths.
Q_DECLARE_METATYPE(QPainterPath)
