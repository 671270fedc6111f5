// Interprets the Type 2 charstrings of CFF fonts. Hints are counted, to know how long their masks are, and ignored.

#pragma once

#include "pdf/fonts/type1/cff_font.h"

namespace quorio::pdf {

GlyphOutline DecodeType2Charstring(const CffFont& font, int glyph);

}  // namespace quorio::pdf
