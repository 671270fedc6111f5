// What Type 1 and CFF fonts have in common: a list of named glyphs, each drawn by a little program, its charstring.
//
// A font never changes once it is read, so threads may share it. Nothing here throws: a charstring that is damaged,
// runs too long or calls too deeply gives the glyph as far as it was drawn.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/fonts/encodings.h"
#include "pdf/fonts/rasterizer.h"

namespace quorio::pdf {

/// The entries of a font program's dictionary that concern the whole font.
struct FontDictionary {
    TPDFCharsetNames Encoding;              ///< The glyph name of each code, as the font itself has it.
    std::vector<double> FontBBox;           ///< In glyph units; empty when the font gives none.
    TPDFXForm FontMatrix = kIdentityXForm;  ///< From glyph units to thousandths of the em.

    /// Takes the numbers of a FontMatrix array, which leads to whole ems. Those beyond six are ignored.
    void SetFontMatrix(const std::vector<double>& numbers);

    bool operator==(const FontDictionary&) const = default;
};

class CharstringFont {
public:
    CharstringFont() = default;
    virtual ~CharstringFont() = default;

    CharstringFont(const CharstringFont&) = delete;
    CharstringFont& operator=(const CharstringFont&) = delete;

    virtual int GlyphCount() const = 0;

    /// The first glyph of exactly this name. The glyphs of a CID-keyed font are named "CID:" and their CID.
    virtual std::optional<int> FindGlyph(std::string_view name) const = 0;

    /// These two need a `glyph` from 0 to below `GlyphCount`.
    virtual std::string GlyphName(int glyph) const = 0;
    virtual GlyphOutline DecodeGlyph(int glyph) const = 0;

    /// The glyph that StandardEncoding has at a code: that is how an accented letter names its two parts.
    std::optional<int> FindStandardGlyph(double code) const;
};

/// The glyph names of StandardEncoding, in a table that lasts for the process.
const TPDFCharsetNames& StandardEncodingNames();

}  // namespace quorio::pdf
