// The rasteriser of TrueType programs, be they embedded in a document or installed on this machine.
//
// PDF asks for glyphs by name, but a TrueType font finds them by character. A font may have any of several character
// maps and may or may not name its glyphs, so a name is tried against each in turn.

#pragma once

#include <optional>
#include <string_view>

#include "pdf/fonts/encodings.h"
#include "pdf/fonts/rasterizer.h"
#include "pdf/fonts/truetype/parser.h"
#include "platform/fonts/font_request.h"

namespace quorio::pdf {

/// Load it through `Parser` or `LoadFromFont` before asking for a glyph. `RenderToCanvas` is true whenever the program
/// has glyphs at all, even if none has the name. Nothing here throws: a damaged program gives fewer glyphs.
class TPDFTrueTypeRasterizer2 final : public OutlineRasterizer {
public:
    TPDFTrueTypeParser& Parser() { return FParser; }

    /// Loads the program of an installed face, or Arial's where that is unreadable or huge. The parser borrows the
    /// face's bytes, which last for the process; without any readable face it has no glyphs.
    void LoadFromFont(const platform::TFont& font);

    /// Whether the outlines are in a CFF table, and `FontData` should go to a `TPDFType1Decoder` instead.
    bool HasCFFTable() const { return FParser.GetCFFDataPosition() > 0; }
    std::string_view FontData() const { return FParser.Data(); }

    /// Takes the Flags of the font descriptor. A symbolic font finds its glyphs by character code.
    void SetFlags(int flags);
    bool Symbolic() const { return FSymbolic; }

    /// Sets the width of each code from the glyph of its name, or else from the glyph that the usual order has there.
    /// A code below 29 whose name the font does not know keeps its width.
    void GetWidths(const TPDFCharsetNames& charSet, TPDFCharsetWidths& widths) const;

    /// The index of the glyph that a name stands for.
    std::optional<int> FindGlyph(std::string_view charName) const;

private:
    GlyphOutline BuildGlyph(std::string_view charName) const override;

    // The rules of `FindGlyph`, in their order.
    std::optional<int> ByExplicitForm(std::string_view charName) const;
    std::optional<int> BySymbolCode(std::string_view charName) const;
    std::optional<int> ByGlyphList(std::string_view charName) const;
    std::optional<int> ByFullMacRomanMap(std::string_view charName) const;
    std::optional<int> ByPostName(std::string_view charName) const { return FParser.HasPostName(charName); }
    std::optional<int> BySpelledCharacter(std::string_view charName) const;
    std::optional<int> ByMacRomanCode(std::string_view charName) const;
    std::optional<int> BySpelledIndex(std::string_view charName) const;

    std::optional<int> ByCharacter(char32_t character) const;

    TPDFTrueTypeParser FParser;
    bool FSymbolic = false;
};

}  // namespace quorio::pdf
