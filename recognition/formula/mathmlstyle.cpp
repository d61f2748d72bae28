/*
 * Works out the measures that the layout draws with: font size by script level, the font, the
 * height of the maths axis, rule thickness and lengths given as text. Styles are values: the
 * functions for scripts and fraction parts return a changed copy and leave the caller's style
 * alone. Sizes are in pixels, and lengths in other units are converted to them.
 */
#include "recognition/formula/mathmlstyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace {
constexpr double ScriptMultiplier = 0.71;
constexpr double PixelsPerPoint = 96.0 / 72.0;
constexpr double ScriptMinimum = 8 * PixelsPerPoint;
constexpr double LengthBound = 100;
} // namespace

QString MathMLStyle::family()
{
    return QStringLiteral("DejaVu Serif");
}

// With a base of 40, level 1 gives 28.4, rounded to 28, and level 4 gives 10.2, raised to the
// minimum of 10.67 and rounded to 11. A base below the minimum is its own floor, so scripts never
// outgrow it.
double MathMLStyle::pixelSize() const
{
    const double size = basePixelSize * std::pow(ScriptMultiplier, qMax(0, scriptLevel));
    // Whole pixels, so that what is measured is what is drawn.
    return std::round(qMax(size, qMin(basePixelSize, ScriptMinimum)));
}

MathMLStyle MathMLStyle::script(int levels) const
{
    MathMLStyle style = *this;
    style.scriptLevel = qMin(scriptLevel + levels, 16);
    style.displayStyle = false;
    return style;
}

// Parts of a display fraction keep their size and lose only the display style; a fraction inside
// them then goes down one script level.
MathMLStyle MathMLStyle::fractionPart() const
{
    if (displayStyle) {
        MathMLStyle style = *this;
        style.displayStyle = false;
        return style;
    }
    return script();
}

QFont MathMLStyle::font(bool italic, bool bold) const
{
    QFont font(family());
    // pixelSize() is whole already, so the cast drops nothing; Qt needs a size above 0.
    font.setPixelSize(qMax(1, int(pixelSize())));
    font.setItalic(italic);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

double MathMLStyle::xHeight() const
{
    return QFontMetricsF(font()).xHeight();
}

double MathMLStyle::axisHeight() const
{
    const QRectF minus = QFontMetricsF(font()).tightBoundingRect(QStringLiteral("\u2212"));
    // Ink above the baseline has negative y, so the sign is turned to give a height.
    return minus.isEmpty() ? xHeight() / 2 : -minus.center().y();
}

double MathMLStyle::ruleThickness() const
{
    // An em of 40 gives 2.2, rounded to 2; small sizes keep one pixel.
    return qMax(1.0, std::round(em() / 18));
}

// The fallback is returned for blank or unreadable text and is also what a percentage is taken of:
// "50%" gives half of it.
double MathMLStyle::length(const QString &text, double fallback) const
{
    static const QHash<QString, double> named{
        {QStringLiteral("veryverythinmathspace"), 1},  {QStringLiteral("verythinmathspace"), 2},
        {QStringLiteral("thinmathspace"), 3},          {QStringLiteral("mediummathspace"), 4},
        {QStringLiteral("thickmathspace"), 5},         {QStringLiteral("verythickmathspace"), 6},
        {QStringLiteral("veryverythickmathspace"), 7},
    };
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    const bool negative = t.startsWith(QLatin1String("negative"));
    // "negative" has 8 letters; "negativethinmathspace" becomes -3/18 em.
    const QString name = negative ? t.mid(8).toLower() : t;
    if (named.contains(name))
        return (negative ? -1 : 1) * named.value(name) / 18.0 * em();
    static const QRegularExpression pattern(
        QStringLiteral("^([-+]?(?:\\d+\\.?\\d*|\\.\\d+))\\s*(em|ex|px|pt|in|cm|mm|pc|%)?$"));
    const QRegularExpressionMatch match = pattern.match(t);
    if (!match.hasMatch())
        return fallback;
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    // A number without a unit counts as pixels.
    double pixels = number;
    if (unit == QLatin1String("em"))
        pixels = number * em();
    else if (unit == QLatin1String("ex"))
        pixels = number * xHeight();
    else if (unit == QLatin1String("pt"))
        pixels = number * PixelsPerPoint;
    else if (unit == QLatin1String("pc"))
        pixels = number * 12 * PixelsPerPoint;
    else if (unit == QLatin1String("in"))
        pixels = number * 96;
    else if (unit == QLatin1String("cm"))
        pixels = number * 96 / 2.54;
    else if (unit == QLatin1String("mm"))
        pixels = number * 96 / 25.4;
    else if (unit == QLatin1String("%"))
        pixels = number / 100 * fallback;
    // Holds huge values to 100 em either way: at an em of 40, "9999px" becomes 4000.
    const double bound = LengthBound * em();
    return qBound(-bound, pixels, bound);
}
