#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

// Words written in a single-stroke (Hershey) font, as a pen on the board would write them:
// one path per pen stroke, in board coordinates.
namespace HersheyText {

// The font file of the simplex sans face that the tests write with (hershey-fonts-data).
QString fontFile();
// The strokes of the text, letters scale times the font's units (about 21 high) apart, the
// first letter's left edge at origin's x and the font's middle line at origin's y. Empty when
// the font cannot be read.
QList<QPainterPath> write(const QString &text, const QPointF &origin, double scale = 3.0);

} // namespace HersheyText
