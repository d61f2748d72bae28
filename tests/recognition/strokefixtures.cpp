/*
 * Helpers that sample a path into points, alter them and join them into a path again, leaving
 * their input unchanged.
 */
#include "strokefixtures.h"

#include <algorithm>
#include <random>

namespace StrokeFixtures {

QList<QPointF> along(const QPainterPath &path, int count)
{
    QList<QPointF> points;
    // With count 5 the fractions are 0, 0.25, 0.5, 0.75 and 1; a count of 1 would divide by zero.
    for (int i = 0; i < count; ++i)
        points << path.pointAtPercent(double(i) / (count - 1));
    return points;
}

QList<QPointF> shaken(const QList<QPointF> &points, double sigma, unsigned seed)
{
    // The normal distribution requires a positive deviation, so zero means no noise.
    if (sigma <= 0)
        return points;
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    QList<QPointF> out;
    for (const QPointF &p : points)
        out << QPointF(p.x() + noise(random), p.y() + noise(random));
    return out;
}

QList<QPointF> reversed(const QList<QPointF> &points)
{
    QList<QPointF> out = points;
    std::reverse(out.begin(), out.end());
    return out;
}

QPainterPath polyline(const QList<QPointF> &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

} // namespace StrokeFixtures
