// The two-dimensional parts of a formula: stretched brackets, scripts, limits, fractions and roots.
#include "recognition/formula/mathmllayout.h"

#include <QFontMetricsF>

namespace MathMLLayout {
namespace {

// Space after a script, before what follows it.
constexpr double ScriptSpace = 0.05;

// One closed outline: the first curve runs down the outer side, the second back up the inner side,
// and both meet at the tips, so the sign thins to a point at either end. y grows downwards, so top
// is the smaller number.
QPainterPath parenthesis(double width, double top, double bottom, double thickness, bool open)
{
    const double height = bottom - top;
    const double tip = 0.85 * width;
    const double belly = 0.1 * width;
    // For a thickness of 3 the control points stand 4 apart, which leaves 3 between the curves at
    // the belly.
    const double t = thickness / 0.75; // the curves' middles lie 3/4 of t apart
    QPainterPath path(QPointF(tip, top));
    path.cubicTo(belly, top + 0.2 * height, belly, bottom - 0.2 * height, tip, bottom);
    path.cubicTo(belly + t, bottom - 0.2 * height, belly + t, top + 0.2 * height, tip, top);
    path.closeSubpath();
    // The transform sends x to width - x, so the closing sign is the opening one mirrored within
    // the same width: tips at 0.85 of it come to 0.15.
    if (!open)
        path = QTransform(-1, 0, 0, 1, width, 0).map(path);
    return path;
}

QPainterPath bracket(double width, double top, double bottom, double thickness, bool open)
{
    QPainterPath path;
    // The stem starts at 0.3 of the width and the feet end at 0.9, which leaves room on both sides
    // inside the width that fence() chose.
    const double stem = 0.3 * width;
    path.addRect(QRectF(stem, top, thickness, bottom - top));
    path.addRect(QRectF(stem, top, 0.9 * width - stem, thickness));
    path.addRect(QRectF(stem, bottom - thickness, 0.9 * width - stem, thickness));
    if (!open)
        path = QTransform(-1, 0, 0, 1, width, 0).map(path);
    return path;
}

} // namespace

// A bracket drawn to reach from ascent above the baseline to descent below it: parentheses,
// square brackets and bars as shapes, other signs as their glyph stretched.
MathMLBox fence(const QString &shown, const MathMLStyle &style, double ascent, double descent)
{
    MathMLBox box;
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(shown);
    const double height = ascent + descent;
    // How many times taller the sign must be than its glyph's ink. Text without ink, such as an
    // empty string, counts as 1 instead of dividing by zero.
    const double stretch = ink.height() > 0 ? height / ink.height() : 1;
    const double em = style.em();
    // Weight grows far more slowly than height: at an em of 40, a sign stretched 3 times gets 3 *
    // 1.1 = 3.3 pixels.
    const double thickness = qMax(1.0, 0.075 * em * (1 + 0.05 * (stretch - 1)));
    // Stretched 3 times, a sign is 1.24 times as wide; the widening stops at 1.6, reached at 6
    // times.
    box.width = metrics.horizontalAdvance(shown) * qMin(1.6, 1 + 0.12 * (stretch - 1));
    box.ascent = ascent;
    box.descent = descent;
    // Text of several characters gives a null QChar, matches none of the drawn signs and falls
    // through to the glyph branch.
    const QChar c = shown.size() == 1 ? shown.at(0) : QChar();
    if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
        box.shapes.append(
            {parenthesis(box.width, -ascent, descent, thickness, c == QLatin1Char('(')), style.color, 0});
    } else if (c == QLatin1Char('[') || c == QLatin1Char(']')) {
        box.shapes.append(
            {bracket(box.width, -ascent, descent, thickness * 0.8, c == QLatin1Char('[')), style.color, 0});
    } else if (c == QLatin1Char('|') || c == QChar(0x2016)) {
        const int bars = c == QLatin1Char('|') ? 1 : 2;
        // Bars do not widen with their height, so the plain advance replaces the width worked out
        // above.
        box.width = metrics.horizontalAdvance(shown);
        for (int i = 0; i < bars; ++i) {
            // The left edge of a bar: half its width of 0.8 * thickness is taken from its middle,
            // which lies at 0.5 of the box, or at 0.33 and 0.67 for a pair.
            const double x = box.width * (bars == 1 ? 0.5 : 0.33 + 0.34 * i) - thickness * 0.4;
            QPainterPath bar;
            bar.addRect(QRectF(x, -ascent, thickness * 0.8, height));
            box.shapes.append({bar, style.color, 0});
        }
    } else if (!ink.isEmpty()) {
        box.width = metrics.horizontalAdvance(shown);
        // Scaled about the glyph's middle, which comes to lie halfway between top and bottom.
        const double middle = (descent - ascent) / 2;
        // Scaling moves the ink's centre to stretch times its distance from the baseline, and the
        // position makes up for that. With ascent 30, descent 10, an ink centre at -8 and stretch
        // 2, middle is -10 and the baseline goes to -10 + 16 = 6.
        MathMLBox::Text glyph{QPointF(0, middle - stretch * ink.center().y()), font, shown, style.color,
                              stretch};
        box.texts.append(glyph);
    }
    return box;
}

// Superscripts rise, subscripts sink, each far enough that it clears its base and the other.
MathMLBox scripts(const MathMLNode &node, const MathMLStyle &style)
{
    // at() needs the children to be there: the reader refuses an msub or msup without exactly two
    // and an msubsup without three. A tree built in another way must keep to the same counts.
    const MathMLBox base = layout(node.children.at(0), style);
    const MathMLStyle small = style.script();
    const bool hasSub = node.name != QLatin1String("msup");
    const bool hasSup = node.name != QLatin1String("msub");
    const MathMLBox sub = hasSub ? layout(node.children.at(1), small) : MathMLBox();
    // With both scripts the order is base, subscript, superscript; a lone superscript is the
    // second child.
    const MathMLBox sup = hasSup ? layout(node.children.at(hasSub ? 2 : 1), small) : MathMLBox();
    const double em = style.em();
    const double smallEm = small.em();
    const double x = style.xHeight();
    // The largest of three wishes: near the base's top, a least rise, and the script's lower edge
    // at least a quarter of the x-height above the baseline. With em 40, smallEm 28, base ascent
    // 30, script descent 6 and x 20 they are 20.2, 16.8 and 11, so 20.2 is taken.
    double up = qMax(qMax(base.ascent - 0.35 * smallEm, 0.42 * em), sup.descent + 0.25 * x);
    // The last term keeps the subscript's top no higher than 0.8 of the x-height.
    double down = qMax(qMax(base.descent + 0.05 * em, 0.2 * em), sub.ascent - 0.8 * x);
    if (hasSub && hasSup) {
        // Superscript's lower edge less subscript's upper edge, both measured up from the
        // baseline. With up 20, descent 6, subscript ascent 20 and down 8 the gap is 14 - 12 = 2;
        // a rule of 2 asks for 8, so the subscript alone sinks by 6 more.
        const double gap = (up - sup.descent) - (sub.ascent - down);
        const double least = 4 * style.ruleThickness();
        if (gap < least)
            down += least - gap;
    }
    MathMLBox box;
    box.place(base, 0, 0);
    if (hasSup)
        box.place(sup, base.width, -up);
    if (hasSub)
        box.place(sub, base.width, down);
    // Both scripts start at the base's right edge, one above the other, so only the wider one adds
    // to the width.
    box.width = base.width + qMax(hasSup ? sup.width : 0, hasSub ? sub.width : 0) + ScriptSpace * em;
    return box;
}

// Limits centred under and over their base.
MathMLBox stacked(const MathMLNode &node, const MathMLStyle &style)
{
    const MathMLBox base = layout(node.children.at(0), style);
    const MathMLStyle small = style.script();
    const bool hasUnder = node.name != QLatin1String("mover");
    const bool hasOver = node.name != QLatin1String("munder");
    const MathMLBox under = hasUnder ? layout(node.children.at(1), small) : MathMLBox();
    const MathMLBox over = hasOver ? layout(node.children.at(hasUnder ? 2 : 1), small) : MathMLBox();
    const double gap = 0.1 * style.em();
    MathMLBox box;
    // The widest piece sets the width before anything is placed, since each piece is centred in
    // it: a base of 20 over a limit of 50 starts at 15.
    box.width = qMax(base.width, qMax(under.width, over.width));
    box.place(base, (box.width - base.width) / 2, 0);
    // Adding the limit's own descent keeps its lower edge, not its baseline, one gap above the
    // base.
    if (hasOver)
        box.place(over, (box.width - over.width) / 2, -(base.ascent + gap + over.descent));
    if (hasUnder)
        box.place(under, (box.width - under.width) / 2, base.descent + gap + under.ascent);
    return box;
}

// Numerator over denominator, the bar on the maths axis.
MathMLBox fraction(const MathMLNode &node, const MathMLStyle &style)
{
    const MathMLStyle part = style.fractionPart();
    const MathMLBox numerator = layout(node.children.at(0), part);
    const MathMLBox denominator = layout(node.children.at(1), part);
    const double em = style.em();
    const double axis = style.axisHeight();
    const QString thicknessText = node.attribute(QStringLiteral("linethickness")).trimmed();
    double thickness = style.ruleThickness();
    if (thicknessText == QLatin1String("thin"))
        thickness = qMax(1.0, thickness / 2);
    else if (thicknessText == QLatin1String("medium"))
        thickness = style.ruleThickness();
    else if (thicknessText == QLatin1String("thick"))
        thickness = 2 * style.ruleThickness();
    else if (!thicknessText.isEmpty()) {
        // A bare number multiplies the normal rule, so "2" doubles it, while "2px" is a length.
        // Text that length() cannot read leaves the normal rule.
        bool plain = false;
        const double factor = thicknessText.toDouble(&plain);
        thickness = plain ? factor * style.ruleThickness() : style.length(thicknessText, thickness);
    }
    // A negative thickness becomes 0, which draws no bar.
    thickness = qBound(0.0, thickness, em);
    // Measured by at least the normal rule, so that the parts stay apart even without a bar.
    const double clearance = (style.displayStyle ? 3 : 1) * qMax(thickness, style.ruleThickness());
    // The second value stacks bar edge, clearance and descent: axis 10, thickness 2, clearance 6
    // and descent 12 give 10 + 1 + 6 + 12 = 29, more than the 27.08 that an em of 40 asks for in
    // display style.
    const double up = qMax(style.displayStyle ? 0.677 * em : 0.394 * em,
                           axis + thickness / 2 + clearance + numerator.descent);
    const double down = qMax(style.displayStyle ? 0.686 * em : 0.345 * em,
                             -(axis - thickness / 2) + clearance + denominator.ascent);
    const double pad = 0.1 * em;
    MathMLBox box;
    box.width = qMax(numerator.width, denominator.width) + 2 * pad;
    // Reads box.width through the reference, so the width must be set before the first call.
    auto aligned = [&](const MathMLBox &piece, const QString &attribute) {
        const QString align = node.attribute(attribute);
        if (align == QLatin1String("left"))
            return pad;
        if (align == QLatin1String("right"))
            return box.width - pad - piece.width;
        return (box.width - piece.width) / 2;
    };
    box.place(numerator, aligned(numerator, QStringLiteral("numalign")), -up);
    box.place(denominator, aligned(denominator, QStringLiteral("denomalign")), down);
    if (thickness > 0)
        box.fills.append({QRectF(0, -(axis + thickness / 2), box.width, thickness), style.color});
    return box;
}

// The content under an overbar that a radical sign, drawn to the content's height, leads into;
// a root's index sits in the sign's crook.
MathMLBox radical(const MathMLBox &content, const MathMLBox *index, const MathMLStyle &style)
{
    const double em = style.em();
    const double thickness = style.ruleThickness();
    const double clearance = thickness + 0.2 * style.xHeight();
    // From the content upwards: the clearance, then the overbar, whose upper edge this is.
    const double top = content.ascent + clearance + thickness; // above the baseline
    const double bottom = content.descent + 0.1 * em;          // below it
    const double height = top + bottom;
    const double sign = 0.5 * em + 0.08 * height;
    double shift = 0;
    double indexRise = 0;
    if (index) {
        // The index's baseline at 60 % of the sign's height, its right end over the crook.
        const double crook = 0.55 * sign;
        // An index wider than the crook pushes the whole sign right, so that the index starts at 0
        // and not left of the box: width 20 against a crook of 13 shifts by 7.
        shift = qMax(0.0, index->width - crook);
        // The descent is added so that the index's lower edge lies at 0.6 of the height above the
        // sign's foot: height 60, bottom 14 and descent 3 give a rise of 25.
        indexRise = 0.6 * height - bottom + index->descent;
    }
    MathMLBox box;
    QPainterPath hook(QPointF(shift, bottom - 0.38 * height));
    hook.lineTo(shift + 0.18 * sign, bottom - 0.48 * height);
    QPainterPath stem(QPointF(shift + 0.18 * sign, bottom - 0.48 * height));
    stem.lineTo(shift + 0.5 * sign, bottom);
    // Three separate paths because each stroke has its own line width. This one ends at mid-height
    // of the overbar, where the bar's left edge begins.
    QPainterPath rise(QPointF(shift + 0.5 * sign, bottom));
    rise.lineTo(shift + sign, -top + thickness / 2);
    box.shapes.append({hook, style.color, thickness * 1.2});
    box.shapes.append({stem, style.color, thickness * 2.2});
    box.shapes.append({rise, style.color, thickness * 1.1});
    const double contentX = shift + sign + 0.05 * em;
    box.width = contentX + content.width + 0.1 * em;
    box.fills.append({QRectF(shift + sign, -top, box.width - shift - sign, thickness), style.color});
    box.place(content, contentX, 0);
    // The sign reaches beyond the content at both ends, so the box must grow to hold it.
    box.ascent = qMax(box.ascent, top);
    box.descent = qMax(box.descent, bottom);
    if (index)
        box.place(*index, shift + 0.55 * sign - index->width, -indexRise);
    return box;
}

} // namespace MathMLLayout
