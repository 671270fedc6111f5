// What character a glyph name stands for. Simple fonts know their glyphs by PostScript names ("Aacute", "afii10017"),
// and the Adobe Glyph List is the agreed way from those to Unicode. Each list is inflated from the built-in data
// when it is first asked for, and kept until the process ends.

#pragma once

#include <string_view>
#include <vector>

namespace quorio::pdf {

/// The first character that the Adobe Glyph List gives for the name, the number of a name like "C65", or else 0.
/// The forms "uni20AC", "U+20AC", "GID:7" and "CID:7" are left to the caller.
char16_t GlyphNameToUnicode(std::string_view name);

/// The names that the Adobe Glyph List has for a character, in byte order. The views last as long as the process.
std::vector<std::string_view> GlyphNamesOf(char16_t character);

/// The character of a ZapfDingbats glyph ("a1" to "a206"), or 0.
char16_t DingbatNameToUnicode(std::string_view name);

}  // namespace quorio::pdf
