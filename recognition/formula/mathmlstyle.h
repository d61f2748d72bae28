#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// What an element inherits from its ancestors: the size of its type, its script level, whether
// it is set in display style and its colour; and the measures of the type that layout uses.
struct MathMLStyle
{
    // The family formulas are set in; it has an italic face for the letters.
    static QString family();

    double basePixelSize = 16; // the formula's own size, at script level 0
    int scriptLevel = 0;
    bool displayStyle = false;
    QColor color; // invalid: the painter's pen

    // Scripts shrink by 0.71 a level and never below 8 pt (at 96 dots an inch).
    double pixelSize() const;
    MathMLStyle script(int levels = 1) const;
    // The style of a fraction's numerator and denominator.
    MathMLStyle fractionPart() const;
    QFont font(bool italic = false, bool bold = false) const;

    double em() const { return pixelSize(); }
    double xHeight() const;
    // The height of the maths axis, on which fraction bars and the middle of operators sit.
    double axisHeight() const;
    // The thickness of fraction bars and radical overbars.
    double ruleThickness() const;

    // A MathML length ("2em", "0.5ex", "3px", "12pt", "thinmathspace", "-1em") in pixels;
    // fallback when the text is no length. Bounded to ±100 em.
    double length(const QString &text, double fallback) const;
};
