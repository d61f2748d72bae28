/*
 * Combines laid-out pieces of a formula into one box and paints the result. Building copies a
 * child's paint items into the parent with shifted coordinates, so a finished box is flat and
 * needs no children when painted. The caller advances the width itself.
 */
#include "recognition/formula/mathmlbox.h"

#include <QPainter>

void MathMLBox::place(const MathMLBox &child, double x, double dy)
{
    const QPointF offset(x, dy);
    for (Fill fill : child.backgrounds) {
        fill.rect.translate(offset);
        backgrounds.append(fill);
    }
    for (Text text : child.texts) {
        text.at += offset;
        texts.append(text);
    }
    for (Fill fill : child.fills) {
        fill.rect.translate(offset);
        fills.append(fill);
    }
    for (Shape shape : child.shapes) {
        shape.path.translate(offset);
        shapes.append(shape);
    }
    // A child with ascent 10 and descent 2 raised by 6 (dy -6) needs an ascent of 16, and its
    // descent of -4 changes nothing.
    ascent = qMax(ascent, child.ascent - dy);
    descent = qMax(descent, child.descent + dy);
}

void MathMLBox::paint(QPainter *painter, const QPointF &origin) const
{
    // Read before any text is drawn, because drawing text changes the painter's pen.
    const QColor ink = painter->pen().color();
    auto colour = [&](const QColor &c) { return c.isValid() ? c : ink; };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->translate(origin);
    // Backgrounds of all nested pieces come first, so none can cover a neighbour's ink.
    for (const Fill &fill : backgrounds)
        painter->fillRect(fill.rect, colour(fill.color));
    for (const Fill &fill : fills)
        painter->fillRect(fill.rect, colour(fill.color));
    for (const Shape &shape : shapes) {
        if (shape.penWidth > 0) {
            QPen pen(colour(shape.color), shape.penWidth);
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->strokePath(shape.path, pen);
        } else {
            painter->fillPath(shape.path, colour(shape.color));
        }
    }
    for (const Text &text : texts) {
        painter->setPen(colour(text.color));
        painter->setFont(text.font);
        // With the origin moved to the baseline point, the vertical scaling leaves that point
        // where it is.
        if (text.scaleY != 1) {
            painter->save();
            painter->translate(text.at);
            painter->scale(1, text.scaleY);
            painter->drawText(QPointF(0, 0), text.text);
            painter->restore();
        } else {
            painter->drawText(text.at, text.text);
        }
    }
    painter->restore();
}
