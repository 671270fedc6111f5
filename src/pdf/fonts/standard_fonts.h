// The fourteen standard fonts, which a document may use without giving their widths or their programs.

#pragma once

#include <string_view>

#include "base/rect.h"
#include "pdf/fonts/encodings.h"

namespace quorio::pdf {

enum class StandardFontIndex {
    None,
    Courier,
    CourierBold,
    CourierBoldOblique,
    CourierOblique,
    Helvetica,
    HelveticaBold,
    HelveticaBoldOblique,
    HelveticaOblique,
    TimesRoman,
    TimesBold,
    TimesItalic,
    TimesBoldItalic,
    Symbol,
    ZapfDingbats,
};

inline constexpr int kStandardFontCount = 14;

/// In thousandths of the em.
struct StandardFontMetrics {
    std::string_view Name;
    TRect Bound;  ///< Top is above Bottom
    int Ascent;
    int Descent;
    int InternalLeading;
    int ExternalLeading;
    int AverageWidth;
};

/// From a table that lasts for the process. Throws `ERangeError` "Range check error" for `None`, and for any number
/// outside the fourteen.
const StandardFontMetrics& GetStandardFontMetrics(StandardFontIndex font);

/// The font of exactly this name, such as "Times-Bold".
StandardFontIndex FindStandardFont(std::string_view name);

/// Sets each code's width to that of its glyph in the font, or to 750 where the font has no glyph of that name, and to
/// 0 where it is ".notdef" or none; code 32 without a glyph of the font is as wide as the space. ZapfDingbats goes by
/// code instead, and leaves the codes below 32 and 255 alone. `None` changes nothing.
void FillWidthsByGlyphName(StandardFontIndex font, const TPDFCharsetNames& names, TPDFCharsetWidths& widths);

/// The character of a CID in a font whose glyphs are in the standard order of the Compact Font Format; -1 for none.
int CFFStandardUnicode(int cid);

}  // namespace quorio::pdf
