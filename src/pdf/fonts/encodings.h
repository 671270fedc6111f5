// The encodings of simple fonts.
//
// A simple font shows one byte for each glyph. Its encoding gives each of the 256 codes a glyph name: one of the
// built-in encodings of ISO 32000, Annex D, changed by the font's Differences array. Outlines, widths and characters
// are all found by that name.

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pdf/objects/glyph_list.h"

namespace quorio::pdf {

enum class TPDFEncodingVector {
    peStandard,
    peMacRoman,
    peWinAnsi,
    pePDFDoc,
    peMacExpertEncoding,
    peSymbol,
    peIdentityH
};

inline constexpr int kSimpleCodeCount = 256;
inline constexpr std::string_view kNotDefName = ".notdef";

using TPDFCharsetNames = std::array<std::string, kSimpleCodeCount>;
using TPDFCharsetWide = std::array<std::u16string, kSimpleCodeCount>;
using TPDFCharsetWidths = std::array<double, kSimpleCodeCount>;

inline constexpr int kLatinStandardFontCount = 12;

struct LatinGlyph {
    std::string Name;
    char16_t Unicode = 0;
    std::array<int16_t, 4> Codes{};                          ///< see `Code`
    std::array<uint16_t, kLatinStandardFontCount> Widths{};  ///< in the order of `StandardFontIndex`

    /// The glyph's code in one of the four Latin encodings; -1 when it has none there.
    int Code(TPDFEncodingVector vector) const;
};

struct SymbolicGlyph {
    std::string Name;
    char16_t Unicode = 0;
    int Code = 0;
    int Width = 0;
};

/// The glyphs of the standard fonts, each set in the byte order of its names. A set is unpacked when it is first asked
/// for, and lasts for the process; the pointers and views below that lead into one last as long.
std::span<const LatinGlyph> LatinCharacterSet();
std::span<const SymbolicGlyph> SymbolCharacterSet();
std::span<const SymbolicGlyph> DingbatsCharacterSet();

/// Null for a name outside the set.
const LatinGlyph* FindLatinGlyph(std::string_view name);
const SymbolicGlyph* FindSymbolGlyph(std::string_view name);

/// The position of a name in the Latin character set, counted from 1; 0 for any other name.
int LatinGlyphIndex(std::string_view name);

/// The encoding that a PDF name such as "WinAnsiEncoding" stands for; nothing for an unknown name.
std::optional<TPDFEncodingVector> EncodingVectorFromName(std::string_view name);

/// The glyph names of a built-in encoding. A code without a glyph is ".notdef", but empty in the Symbol encoding.
TPDFCharsetNames FillEncodingNames(TPDFEncodingVector vector);

/// The names of the ZapfDingbats font's own encoding.
TPDFCharsetNames FillDingbatsNames();

/// For the Symbol encoding, names like "U+0391" that find its glyphs in a Unicode font; else all empty.
TPDFCharsetNames FillSymbolUnicodeNames(TPDFEncodingVector vector);

/// The Latin or else the Symbol glyph name of a character; empty when neither set has it.
std::string_view UnicodeToGlyphName(char16_t character);

/// 0 for a character outside WinAnsiEncoding.
uint8_t UnicodeToWinAnsiCode(char16_t character);

/// For each code, the WinAnsi code of its glyph, or 0. A name like "CID:65" counts as the character of that number.
std::array<uint8_t, kSimpleCodeCount> NamesToWinAnsiChars(const TPDFCharsetNames& names);

/// For each code, the one character of its glyph; U+0000 when the name tells none.
TPDFCharsetWide NamesToUnicodeChars(const TPDFCharsetNames& names);

}  // namespace quorio::pdf
