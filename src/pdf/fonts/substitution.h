// Choosing an installed face for a font that a document names but does not embed.
//
// A Latin font is looked for by its name, cleared of subset tags and vendors' suffixes; failing that, its descriptor's
// flags choose between a sans, a serif and a typewriter face. CID fonts have rules of their own: cjk_substitution.h.

#pragma once

#include <string_view>

#include "pdf/fonts/standard_fonts.h"
#include "platform/fonts/font_request.h"

namespace quorio::pdf {

/// Bits of a font descriptor's Flags.
inline constexpr int kFixedPitchFlag = 1;
inline constexpr int kSerifFlag = 2;
inline constexpr int kSymbolicFlag = 4;
inline constexpr int kScriptFlag = 8;
inline constexpr int kItalicFlag = 64;
inline constexpr int kForceBoldFlag = 1 << 18;

/// What a font descriptor tells of the face, besides its name.
struct FaceDescription {
    int Flags = 0;
    double Weight = 0;      ///< FontWeight, 0 where it is not given
    bool IsNarrow = false;  ///< FontStretch narrower than normal
};

/// Whether a name begins with a tag like "ABCDEF+", and the name without it.
bool HasSubsetTag(std::string_view fontName);
std::string_view WithoutSubsetTag(std::string_view fontName);

/// The standard font that a name is one of the usual spellings of ("Arial-BoldMT").
StandardFontIndex MatchStandardFontAlias(std::string_view fontName);

/// A Latin standard font that the name calls by its own family, as "Helvetica,Bold" or "Times-Italic" do, or by
/// Courier New, which is drawn with Courier's face as other readers draw it; `None` for the other Windows families
/// that its row also takes in ("Arial-BoldMT"), and for Symbol and ZapfDingbats.
StandardFontIndex MatchPostScriptStandardFont(std::string_view fontName);

/// The name of the installed face that stands in for a standard font ("Arial,Bold").
std::string_view StandardFontSubstitute(StandardFontIndex font);

/// Sets the face name and style of `font`; its character set stays. A family of the font's name is taken where one is
/// installed; else the name's words and the descriptor choose a sans, a serif or a typewriter face. Either way the
/// words and the descriptor add bold and italic, and a narrow sans face is taken for a narrow or condensed font.
void SubstituteFontByName(std::string_view fontName, const FaceDescription& description, platform::TFont& font);

}  // namespace quorio::pdf
