#pragma once

#include "recognition/formula/mathmlbox.h"

#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;

// A presentation MathML formula, read and laid out once, painted as often as needed: the base
// point size sets the type (at 96 dots an inch), setContent reads a text, size and baseline give
// the laid-out formula's extent (with a small margin all round), paint draws it with its
// top-left corner at the origin.
class MathMLDocument
{
public:
    MathMLDocument() = default;

    void setBaseFontPointSize(int pointSize);
    int baseFontPointSize() const { return m_pointSize; }

    // False with the reason, the line and the column (from 1) when the text is no formula this
    // renderer can draw; the document then holds nothing.
    bool setContent(const QString &text, QString *errorMessage = nullptr, int *errorLine = nullptr,
                    int *errorColumn = nullptr);
    void clear();
    bool isEmpty() const { return m_empty; }

    // 0 x 0 while the document holds nothing.
    QSize size() const;
    // The baseline's distance from the top edge.
    int baseline() const;
    void paint(QPainter *painter, const QPoint &origin) const;

    // A formula larger than this in either direction is refused.
    static constexpr int MaxExtent = 16384;

private:
    double margin() const;

    int m_pointSize = 12;
    bool m_empty = true;
    MathMLBox m_box;
};
