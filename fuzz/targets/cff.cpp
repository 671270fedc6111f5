// A CFF program, bare or in an OpenType file, with its first glyphs.

#include <algorithm>

#include "harness.h"
#include "pdf/fonts/type1/decoder.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    constexpr int kGlyphLimit = 128;
    pdf::TPDFType1Decoder font;
    font.LoadCFFFromString(input);
    for (int i = 0; i < std::min(font.CharStringCount(), kGlyphLimit); ++i) font.GetGlyph(font.GetCharStringName(i));
    font.GetGlyph("GID:1");
}

}  // namespace quorio::fuzz
