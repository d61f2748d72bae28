#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

// A transform split the way file formats store it: translation, signed scales (one negative
// when it mirrors), rotation in degrees counter-clockwise on screen, and the mapped centre.
struct TransformDecomposition
{
    double translateX = 0.0;
    double translateY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double rotation = 0.0;
    double centerX = 0.0;
    double centerY = 0.0;
};

TransformDecomposition decomposeTransform(const QTransform &transform, const QRectF &rect);

// How far along a straight-segment path the point lies, 0..1, or -1 when it is not on it.
double percentAtPoint(const QPainterPath &path, const QPointF &point);
