// A font in the Compact Font Format, bare or as the "CFF " table of an OpenType file.
//
// Its Top DICT points to everything else: the charstrings, the character set that names them, the encoding, and the
// Private DICT with the local subroutines. A CID-keyed font numbers its glyphs instead of naming them, and has several
// Font DICTs, each with a Private DICT of its own; FDSelect says which one a glyph uses.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdf/fonts/type1/cff_structures.h"
#include "pdf/fonts/type1/charstring_font.h"

namespace quorio::pdf {

/// What charstrings need of a Private DICT.
struct CffPrivate {
    CffIndex Subrs;
    double defaultWidthX = 0;
    double nominalWidthX = 0;
};

class CffFont final : public CharstringFont {
public:
    /// Reads a bare font, and sets what it says of itself in `fontDict`. What is damaged is absent, down to a font
    /// without glyphs, which is what a Private DICT that runs past the end of the data makes of it; nothing throws.
    /// With `forceCIDFont` it counts as CID-keyed even when it does not say so.
    CffFont(std::string data, FontDictionary& fontDict, bool forceCIDFont);

    int GlyphCount() const override { return static_cast<int>(FCharStrings.Count()); }
    std::optional<int> FindGlyph(std::string_view name) const override;
    std::string GlyphName(int glyph) const override;
    GlyphOutline DecodeGlyph(int glyph) const override;

    /// These views and references last as long as the font.
    std::string_view Charstring(int glyph) const { return FCharStrings[glyph]; }
    const CffIndex& GlobalSubrs() const { return FGlobalSubrs; }
    const CffPrivate& PrivateOf(int glyph) const;

private:
    ByteReader At(size_t offset) const;
    CffIndex IndexAt(size_t offset) const;
    std::string_view StringOf(size_t id) const;
    /// Nothing when the Private DICT runs past the end of the data.
    std::optional<CffPrivate> ReadPrivate(const CffDict& owner) const;
    /// False when a Private DICT of the Font DICTs runs past the end of the data.
    bool ReadFontDicts(const CffDict& top, FontDictionary& fontDict);
    void ReadCharset(size_t offset);
    TPDFCharsetNames ReadEncoding(size_t offset) const;

    std::string FData;
    CffIndex FStrings;
    CffIndex FGlobalSubrs;
    CffIndex FCharStrings;
    CffPrivate FPrivate;

    bool FIsCIDFont = false;
    std::vector<CffPrivate> FCIDPrivates;
    std::vector<uint8_t> FCIDSelect;

    std::vector<uint16_t> FCharset;  ///< For each glyph that has one, its string id, or its CID when `FNamesAreCIDs`.
    bool FNamesAreCIDs = false;
    std::vector<std::optional<uint16_t>> FGlyphsByCID;
    std::unordered_map<std::string_view, int> FGlyphsByName;
};

}  // namespace quorio::pdf
