// Windows code pages as encodings of simple fonts. PDF knows only code page 1252, as WinAnsiEncoding; any other is
// written as that encoding with a Differences array.

#pragma once

#include <optional>
#include <string>

#include "pdf/fonts/encodings.h"
#include "platform/fonts/font_request.h"

namespace quorio::pdf {

/// The script that a face needs for a code page; the default one for an unknown number.
platform::FontCharset CharsetOfCodePage(int codePage);

/// The character of each of the 256 codes. An unknown code page counts as the system's; only a system that does not
/// know its own throws, `EConvertError`.
std::u16string CodePageCharacters(int codePage);

/// The glyph names of the codes that the Differences array lists, the others empty. Nothing for a code page that no
/// simple font can serve. Throws as `CodePageCharacters` does.
std::optional<TPDFCharsetNames> CodePageDifferences(int codePage);

}  // namespace quorio::pdf
