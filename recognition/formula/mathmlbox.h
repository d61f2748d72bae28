#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// A laid-out piece of a formula: its advance width, its extent above and below its baseline and
// what it paints, in coordinates whose origin is the left end of its baseline, y growing down.
struct MathMLBox
{
    struct Text
    {
        QPointF at; // the baseline's left end
        QFont font;
        QString text;
        QColor color;
        double scaleY = 1; // a fence glyph stretched about its baseline point
    };
    struct Fill
    {
        QRectF rect;
        QColor color;
    };
    struct Shape
    {
        QPainterPath path;
        QColor color;
        double penWidth = 0; // 0: filled
    };

    double width = 0;
    double ascent = 0;
    double descent = 0;
    QVector<Fill> backgrounds;
    QVector<Text> texts;
    QVector<Fill> fills;
    QVector<Shape> shapes;

    double height() const { return ascent + descent; }
    // Puts what the child paints at x along this baseline, its baseline dy below this one (negative
    // above); the extents grow to hold it, the width does not.
    void place(const MathMLBox &child, double x, double dy);
    // Drawn with its baseline's left end at the point; colours left invalid take the pen's.
    void paint(QPainter *painter, const QPointF &baselineOrigin) const;
};
