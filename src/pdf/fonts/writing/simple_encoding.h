// The way from characters to the one-byte codes of a simple font: an encoding read backwards.

#pragma once

#include <string_view>

#include "pdf/fonts/encodings.h"
#include "pdf/fonts/writing/font_record.h"

namespace quorio::pdf {

class TPDFArray;

inline constexpr std::string_view kWinAnsiEncoding = "WinAnsiEncoding";
inline constexpr std::string_view kMacRomanEncoding = "MacRomanEncoding";

/// Of several codes for one character, the one that was added first shows it.
void AddByteCode(TVavezuPDFLibraryCMap& cmap, char16_t character, int code);

/// Any base but MacRomanEncoding counts as WinAnsiEncoding. `differences` may be null.
TVavezuPDFLibraryCMap BuildEncodingCMap(std::string_view baseEncoding, const TPDFArray* differences = nullptr);

/// Each of the codes is shown by the character of the same number.
TVavezuPDFLibraryCMap BuildIdentityByteCMap(int firstCode = 0, int lastCode = kSimpleCodeCount - 1);

/// Names a built-in encoding in the font's dictionary, which it must have, and from now on encodes the font's text by
/// it in place of its old way, as `BuildEncodingCMap` takes the name.
void SetNamedEncoding(FontRecord& font, std::string_view encodingName);

/// A Differences array for the codes that have a name.
TPDFArray* NewDifferences(TPDFStructure& store, const TPDFCharsetNames& names);

}  // namespace quorio::pdf
