/*
 * Lays out a tree of MathML nodes as one box, recursively. layout applies the element's attributes
 * to the inherited style, picks the rule for its name and adds the background; row sets children
 * side by side and calls layout for those that are not operators. Operators take their spacing and
 * stretching from the operator table unless attributes override them. Stretchy ones are sized
 * last, once the height of the rest of their row is known.
 */
#include "recognition/formula/mathmllayout.h"

#include "recognition/formula/mathmloperators.h"

#include <QFontMetricsF>

namespace MathMLLayout {
namespace {

using MathMLOperators::Form;

// Any other spelling, "TRUE" included, counts as false.
bool isTrue(const QString &value)
{
    return value == QLatin1String("true");
}

// The inherited style with the element's own attributes applied.
MathMLStyle styled(const MathMLNode &node, MathMLStyle style)
{
    // mathcolor wins over the older color attribute; a value QColor cannot read leaves the
    // inherited colour.
    const QString colour =
        node.attribute(QStringLiteral("mathcolor"), node.attribute(QStringLiteral("color")));
    if (!colour.isEmpty() && QColor(colour).isValid())
        style.color = QColor(colour);
    if (node.name == QLatin1String("mstyle") || node.name == QLatin1String("math")) {
        const QString display = node.attribute(QStringLiteral("displaystyle"));
        if (!display.isEmpty())
            style.displayStyle = isTrue(display);
        // Comes after displaystyle, so display="block" on the root wins even over
        // displaystyle="false".
        if (node.name == QLatin1String("math") &&
            node.attribute(QStringLiteral("display")) == QLatin1String("block"))
            style.displayStyle = true;
        const QString level = node.attribute(QStringLiteral("scriptlevel")).trimmed();
        bool ok = false;
        const int value = level.toInt(&ok);
        if (ok) {
            // A sign makes the level relative to the inherited one: at level 1, "+1" gives 2 while
            // "1" gives 1. The result is held within 0 to 16, and text that is no whole number
            // changes nothing.
            const bool relative = level.startsWith(QLatin1Char('+')) || level.startsWith(QLatin1Char('-'));
            style.scriptLevel = qBound(0, relative ? style.scriptLevel + value : value, 16);
        }
    }
    return style;
}

// Makes the box of one run of text, with the height of its actual ink rather than of the font, so
// that fences and bars fit what is seen. Empty text gives an empty box.
MathMLBox text(const QString &content, const QFont &font, const QColor &colour)
{
    MathMLBox box;
    if (content.isEmpty())
        return box;
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(content);
    const double advance = metrics.horizontalAdvance(content);
    // Ink that leans out of the advance (italics) widens the box rather than being cut.
    const double left = ink.isEmpty() ? 0 : qMin(0.0, ink.left());
    // With an advance of 10 and ink from -1 to 12, the width is 13 and the text starts at 1, which
    // keeps the ink inside the box.
    box.width = qMax(advance, ink.isEmpty() ? 0 : ink.right()) - left;
    box.ascent = ink.isEmpty() ? 0 : qMax(0.0, -ink.top());
    box.descent = ink.isEmpty() ? 0 : qMax(0.0, ink.bottom());
    box.texts.append({QPointF(-left, 0), font, content, colour});
    return box;
}

MathMLBox token(const MathMLNode &node, const MathMLStyle &style)
{
    QString variant = node.attribute(QStringLiteral("mathvariant"));
    QString content = node.text;
    if (node.name == QLatin1String("ms"))
        content = QLatin1Char('"') + content + QLatin1Char('"');
    // A one-letter identifier is italic and a longer one such as "sin" upright, as MathML has it;
    // an explicit mathvariant comes first.
    if (variant.isEmpty() && node.name == QLatin1String("mi"))
        variant = content.size() == 1 ? QStringLiteral("italic") : QStringLiteral("normal");
    // "bold-italic" meets both tests and gets both.
    const bool italic = variant.contains(QLatin1String("italic"));
    const bool bold = variant.startsWith(QLatin1String("bold"));
    return text(content, style.font(italic, bold), style.color);
}

// Paints nothing, but its height and depth still count towards the row. Negative lengths become 0.
MathMLBox space(const MathMLNode &node, const MathMLStyle &style)
{
    MathMLBox box;
    box.width = qMax(0.0, style.length(node.attribute(QStringLiteral("width")), 0));
    box.ascent = qMax(0.0, style.length(node.attribute(QStringLiteral("height")), 0));
    box.descent = qMax(0.0, style.length(node.attribute(QStringLiteral("depth")), 0));
    return box;
}

// mfenced is the row of its brackets and its arguments, separators between them.
MathMLNode expandedFence(const MathMLNode &node)
{
    MathMLNode row;
    row.name = QStringLiteral("mrow");
    auto op = [](const QString &text) {
        MathMLNode mo;
        mo.name = QStringLiteral("mo");
        mo.text = text.trimmed();
        return mo;
    };
    const QString open = node.attribute(QStringLiteral("open"), QStringLiteral("("));
    const QString close = node.attribute(QStringLiteral("close"), QStringLiteral(")"));
    QString separators = node.attribute(QStringLiteral("separators"), QStringLiteral(","));
    // Spaces between separators carry no meaning, and removing them lets the index below count
    // separators alone.
    separators.remove(QRegExp(QStringLiteral("\\s")));
    if (!open.trimmed().isEmpty())
        row.children.append(op(open));
    for (int i = 0; i < node.children.size(); ++i) {
        // The last separator repeats when there are too few: ";," with four arguments gives
        // a;b,c,d. An empty separators attribute sets the arguments side by side.
        if (i > 0 && !separators.isEmpty())
            row.children.append(op(QString(separators.at(qMin(i - 1, separators.size() - 1)))));
        row.children.append(node.children.at(i));
    }
    if (!close.trimmed().isEmpty())
        row.children.append(op(close));
    return row;
}

// One child of a row before it is placed. The operator's text is kept in shown because a stretchy
// one may have to be built again as a fence.
struct Piece
{
    MathMLBox box;
    double leftSpace = 0;
    double rightSpace = 0;
    bool stretchy = false;
    QString shown;
};

Piece operatorPiece(const MathMLNode &node, const MathMLStyle &style, Form form)
{
    // The form attribute overrides the position in the row, and must do so before the lookup,
    // which depends on the form.
    form = MathMLOperators::formFromName(node.attribute(QStringLiteral("form")), form);
    const MathMLOperators::Entry entry = MathMLOperators::lookup(node.text, form);
    Piece piece;
    piece.shown = entry.shown;
    // Scripts are set tight.
    const double unit = style.scriptLevel > 0 ? 0 : style.em() / 18;
    // The table counts spaces in eighteenths of an em: an entry of 4 at an em of 18 pixels gives 4
    // pixels. An explicit lspace or rspace is used even in scripts.
    piece.leftSpace = style.length(node.attribute(QStringLiteral("lspace")), entry.leftSpace * unit);
    piece.rightSpace = style.length(node.attribute(QStringLiteral("rspace")), entry.rightSpace * unit);
    const QString stretchy = node.attribute(QStringLiteral("stretchy"));
    piece.stretchy = stretchy.isEmpty() ? entry.stretchy : isTrue(stretchy);
    // An invisible operator keeps its spaces but draws nothing.
    if (!entry.invisible)
        piece.box = text(entry.shown, style.font(), style.color);
    return piece;
}

// Works in two passes: the first lays out the children and measures those that do not stretch, the
// second enlarges the stretchy ones to that height and places all from left to right on one
// baseline.
MathMLBox row(const QVector<MathMLNode> &children, const MathMLStyle &style)
{
    QVector<Piece> pieces;
    double ascent = 0;
    double descent = 0;
    for (int i = 0; i < children.size(); ++i) {
        const MathMLNode &child = children.at(i);
        Piece piece;
        if (child.name == QLatin1String("mo")) {
            // The place in the row decides the form: in "( a + b )" the first operator is a
            // prefix, the last a postfix and the plus an infix. An operator alone in its row is an
            // infix.
            const int count = children.size();
            const Form form = count > 1 && i == 0           ? Form::Prefix
                              : count > 1 && i == count - 1 ? Form::Postfix
                                                            : Form::Infix;
            piece = operatorPiece(child, styled(child, style), form);
        } else {
            piece.box = layout(child, style);
        }
        // Stretchy pieces are left out of the measure, since their final size is derived from it.
        if (!piece.stretchy) {
            ascent = qMax(ascent, piece.box.ascent);
            descent = qMax(descent, piece.box.descent);
        }
        pieces.append(piece);
    }
    // Brackets reach as far above and below the axis as the tallest of their row.
    const double axis = style.axisHeight();
    // With the axis at 4, an ascent of 12 and a descent of 3, the distances are 8 and 7, so half
    // is 8 and a fence reaches 12 above and 4 below the baseline.
    const double half = qMax(ascent - axis, descent + axis);
    MathMLBox box;
    for (Piece &piece : pieces) {
        // Fences only grow; one already tall enough keeps its ordinary glyph.
        if (piece.stretchy && piece.box.height() < 2 * half)
            piece.box = fence(piece.shown, style, axis + half, half - axis);
        box.width += piece.leftSpace;
        box.place(piece.box, box.width, 0);
        box.width += piece.box.width + piece.rightSpace;
    }
    return box;
}

void paintBackground(const MathMLNode &node, MathMLBox &box)
{
    const QString background = node.attribute(QStringLiteral("mathbackground"));
    // Put in front of the list so that it is painted before, and thus beneath, the backgrounds of
    // the children. It must run once the box has its final size.
    if (!background.isEmpty() && QColor(background).isValid())
        box.backgrounds.prepend({QRectF(0, -box.ascent, box.width, box.height()), QColor(background)});
}

} // namespace

// The style is passed by value down the tree, so an attribute affects its own element and
// descendants but not its siblings.
MathMLBox layout(const MathMLNode &node, const MathMLStyle &inherited)
{
    const MathMLStyle style = styled(node, inherited);
    const QString &name = node.name;
    MathMLBox box;
    if (name == QLatin1String("mi") || name == QLatin1String("mn") || name == QLatin1String("mtext") ||
        name == QLatin1String("ms")) {
        box = token(node, style);
    } else if (name == QLatin1String("mo")) {
        // An operator reached here stands outside a row, so it has no neighbours to stretch to and
        // counts as an infix.
        Piece piece = operatorPiece(node, style, Form::Infix);
        box.place(piece.box, piece.leftSpace, 0);
        box.width = piece.leftSpace + piece.box.width + piece.rightSpace;
    } else if (name == QLatin1String("mspace")) {
        box = space(node, style);
    } else if (name == QLatin1String("msup") || name == QLatin1String("msub") ||
               name == QLatin1String("msubsup")) {
        box = scripts(node, style);
    } else if (name == QLatin1String("munder") || name == QLatin1String("mover") ||
               name == QLatin1String("munderover")) {
        box = stacked(node, style);
    } else if (name == QLatin1String("mfrac")) {
        box = fraction(node, style);
    } else if (name == QLatin1String("msqrt")) {
        box = radical(row(node.children, style), nullptr, style);
    } else if (name == QLatin1String("mroot")) {
        // Both children must exist: the first is the radicand, the second the index, which is set
        // two script levels smaller.
        const MathMLBox index = layout(node.children.at(1), style.script(2));
        box = radical(layout(node.children.at(0), style), &index, style);
    } else if (name == QLatin1String("mfenced")) {
        box = row(expandedFence(node).children, style);
    } else if (name == QLatin1String("semantics")) {
        // The first child is the formula itself; the annotations after it are not drawn.
        if (!node.children.isEmpty())
            box = layout(node.children.first(), style);
    } else if (name == QLatin1String("annotation") || name == QLatin1String("annotation-xml")) {
        return box;
    } else {
        // mrow, math, mstyle, merror, mpadded, mphantom and what this renderer does not know:
        // the arguments in a row.
        box = row(node.children, style);
    }
    // Keeps the room the content would take but drops its paint; returning here also skips the
    // background.
    if (name == QLatin1String("mphantom")) {
        MathMLBox empty;
        empty.width = box.width;
        empty.ascent = box.ascent;
        empty.descent = box.descent;
        return empty;
    }
    paintBackground(node, box);
    return box;
}

} // namespace MathMLLayout
