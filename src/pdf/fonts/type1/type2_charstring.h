// Interprets the Type 2 charstrings of CFF fonts. Hints are counted, to know how long their masks are, and ignored.

#pragma once

#include "pdf/fonts/type1/cff_font.h"

namespace quorio::pdf {

/// `glyph` must be one of the font's. A charstring that is damaged gives the glyph as far as it is sound.
GlyphOutline DecodeType2Charstring(const CffFont& font, int glyph);

}  // namespace quorio::pdf
