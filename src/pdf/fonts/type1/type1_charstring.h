// Interprets the charstrings of Type 1 fonts. Hints are ignored: the outline is drawn as designed.

#pragma once

#include "pdf/fonts/type1/type1_font.h"

namespace quorio::pdf {

/// `glyph` must be one of the font's. A charstring that is damaged gives the glyph as far as it is sound.
GlyphOutline DecodeType1Charstring(const Type1Font& font, int glyph);

}  // namespace quorio::pdf
