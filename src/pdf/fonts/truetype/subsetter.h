// Cuts a TrueType font down to the glyphs that some characters need.
//
// The subset holds the missing-glyph shape first, then the glyphs that serve only as components of
// accented letters, then the characters' own glyphs in the order of the characters. It keeps the
// hinting programs and the names, and drops what a PDF reader has no use for (kerning, layout).

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/fonts/truetype/parser.h"

namespace quorio::pdf {

struct TrueTypeSubset {
    /// The font file; empty when the source is no font with TrueType outlines.
    std::string Font;
    /// For each character asked for, its advance in thousandths of the em; 0 when it has no glyph.
    std::vector<int> Widths;
    /// For each character asked for, its glyph in the subset; 0 when it has none.
    std::vector<int> Glyphs;
};

/// The subset's character map is one of platform 3, encoding 1. Only when that cannot hold all the
/// characters (beyond U+FFFF, or more than 8,188) does a complete one of encoding 10 join it.
TrueTypeSubset SubsetByCharacters(const TPDFTrueTypeParser& source, std::u32string_view characters);

/// The same for characters whose glyphs the caller has found; each must be below the source's glyph count. With
/// `emLines`, the subset's lines span one em from the typographic descender of the source's OS/2 table, where it has
/// one: readers that measure text by the program's lines then find it where a descriptor of the typographic descent
/// puts it. Every glyph advances as its metrics glyph says, and at least `leastAdvance` thousandths of the em.
TrueTypeSubset SubsetByGlyphs(const TPDFTrueTypeParser& source, std::vector<CodeAndGlyph> mapped, bool emLines = false,
                              int leastAdvance = 0);

}  // namespace quorio::pdf
