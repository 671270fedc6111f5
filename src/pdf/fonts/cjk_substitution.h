// Choosing an installed face for a CID font that a document does not embed.
//
// The CMap tells the script. The font's name, else its Panose bytes, else its flags then choose between a Mincho
// (serif) and a Gothic (sans) face.

#pragma once

#include <string>
#include <string_view>

#include "platform/fonts/font_request.h"

namespace quorio::pdf {

struct CJKScript {
    platform::FontCharset Charset = platform::FontCharset::Ansi;
    int CodePage = 0;  ///< 0 when the font is not known to be Chinese, Japanese or Korean
};

/// The script that a CMap's name tells, or for the identity CMaps a text like "Adobe-Japan1-4".
CJKScript CJKCharsetFromCMapName(std::string_view cmapName, std::string_view cidSystemInfo);

enum class FontTechnology { Type1, TrueType };

/// What is known of a CID font without a program.
struct MissingCIDFont {
    FontTechnology Technology = FontTechnology::Type1;
    std::string FontName;
    int Flags = 0;
    std::string Panose;
    platform::FontCharset Charset = platform::FontCharset::Ansi;
};

/// The Windows family that suits the font, by its name, Panose bytes and flags alone.
std::string ChooseCJKFace(const MissingCIDFont& font);

/// That family if it is installed for the font's character set, else what the font's name suggests. It asks which
/// families are installed, and keeps nothing. Looking for a family's Japanese name throws `EConvertError` on a system
/// that cannot convert Shift-JIS.
platform::TFont MakeCJKSubstitute(const MissingCIDFont& font, const std::string& faceName);

/// The name to look for in place of that of a font of the Adobe-Identity collection; mostly the same.
std::string IdentityFontName(const MissingCIDFont& font);

}  // namespace quorio::pdf
