#pragma once

#include "recognition/formula/mathmlbox.h"
#include "recognition/formula/mathmlnode.h"
#include "recognition/formula/mathmlstyle.h"

// Lays a read formula out by the rules of presentation MathML: tokens in the formula's type
// (single-letter identifiers in italics), rows on one baseline with the operators' spaces,
// brackets stretched to their row, scripts raised and lowered at the script size, fractions
// on the maths axis, roots under a radical sign drawn to their height.
namespace MathMLLayout {

MathMLBox layout(const MathMLNode &node, const MathMLStyle &style);

// The parts in a second file: fences, scripts, fractions and roots.
MathMLBox fence(const QString &shown, const MathMLStyle &style, double ascent, double descent);
MathMLBox scripts(const MathMLNode &node, const MathMLStyle &style);
MathMLBox stacked(const MathMLNode &node, const MathMLStyle &style);
MathMLBox fraction(const MathMLNode &node, const MathMLStyle &style);
MathMLBox radical(const MathMLBox &content, const MathMLBox *index, const MathMLStyle &style);

} // namespace MathMLLayout
