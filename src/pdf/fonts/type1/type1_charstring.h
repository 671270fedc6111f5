// Interprets the charstrings of Type 1 fonts. Hints are ignored: the outline is drawn as designed.

#pragma once

#include "pdf/fonts/type1/type1_font.h"

namespace quorio::pdf {

GlyphOutline DecodeType1Charstring(const Type1Font& font, int glyph);

}  // namespace quorio::pdf
