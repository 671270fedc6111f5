// Turns the points of a TrueType glyph into a path.
//
// Between two control points in a row lies an unwritten point on the curve, halfway; so a contour need not have a
// single stored point on the curve. A composite glyph is drawn as its components, which may be composite in turn.

#pragma once

#include "pdf/canvas/generic_shape.h"
#include "pdf/fonts/truetype/parser.h"

namespace quorio::pdf {

/// The outline of a glyph in thousandths of the em, unhinted; empty for a glyph that the font does not have. Of a glyph
/// whose components nest or multiply beyond reason, it is the part that was built until then.
TPDFGenericShape BuildGlyphShape(const TPDFTrueTypeParser& font, int glyphIndex);

}  // namespace quorio::pdf
