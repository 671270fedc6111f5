// A TrueType program: its tables, its character maps and its first glyphs.

#include <algorithm>

#include "harness.h"
#include "pdf/fonts/truetype/rasterizer.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    constexpr int kGlyphLimit = 128;
    pdf::TPDFTrueTypeRasterizer2 font;
    pdf::TPDFTrueTypeParser& parser = font.Parser();
    parser.LoadFromMemory(input);
    parser.ReadNameTable();
    parser.GetMetrics();
    parser.GetUnicodeChars();
    for (const char* name : {"A", "eacute", "unknown", "CID:65", "U+0391", "PS:space"}) font.GetGlyph(name);
    for (int i = 0; i < std::min(parser.GlyphCount(), kGlyphLimit); ++i) font.GetGlyph("GID:" + std::to_string(i));
}

}  // namespace quorio::fuzz
