// A Type 1 program as a PDF embeds it, or as a PFB file, with its first glyphs.

#include <algorithm>

#include "harness.h"
#include "pdf/fonts/type1/type1_font.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    constexpr int kGlyphLimit = 128;
    pdf::Type1Portions portions;
    pdf::ReadPFBSegments(input, portions);
    pdf::FontDictionary dictionary;
    pdf::ReadType1FontDict(input, dictionary);

    // A change to encrypted text garbles all that follows it, so an input without "eexec" counts as decrypted.
    constexpr std::string_view kMarker = "eexec\n";
    const size_t marker = input.find(kMarker);
    const auto font = pdf::Type1Font::Read(marker == std::string_view::npos
                                               ? std::string(input)
                                               : pdf::DecryptPrivatePortion(input.substr(marker + kMarker.size())));
    for (int i = 0; font && i < std::min(font->GlyphCount(), kGlyphLimit); ++i) font->DecodeGlyph(i);
}

}  // namespace quorio::fuzz
