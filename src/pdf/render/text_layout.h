// Works out where the glyphs of one showing operator go (ISO 32000, 9.4.4).
//
// Drawing outlines, running Type 3 procedures and collecting text all start from this one layout. Its positions are in
// text space and count from where the operator starts; they hold the font size, the spacings, the horizontal scaling
// and the rise.

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/render/graphics_state.h"

namespace quorio::pdf {

class TPDFFontCollection;

/// Glyphs and their metrics are given in thousandths of the em.
inline constexpr double kEmsPerGlyphUnit = 0.001;

struct PlacedGlyph {
    int Code = 0;
    int CID = 0;  ///< the code again, in a simple font
    PointF Origin;
    double Width = 0;         ///< without any spacing
    bool IsAdjusted = false;  ///< a number of a TJ array comes before it
};

/// Borrows the data of the font that is selected at `LayOut`, which must stay in the collection until the layout is
/// done with. What it gives is valid until the next `LayOut`. Nothing here throws.
class TextLayout {
public:
    /// Lays out strings, as they are written in the content, and the numbers between them, in place of the last layout.
    /// A font must be selected.
    void LayOut(const TPDFFontCollection& fonts, const TextState& state, std::span<const std::string_view> operands);

    std::span<const PlacedGlyph> Glyphs() const { return FGlyphs; }

    /// How far the text matrix has to move.
    PointF Advance() const { return FPen; }

    /// From a square of one em to text space.
    const TPDFXForm& EmToText() const { return FEmToText; }

    /// The name by which the font's rasteriser knows the glyph, valid until the next call. Empty for a glyph that is
    /// not to be drawn.
    std::string_view GlyphName(const TPDFFontCollection& fonts, const PlacedGlyph& glyph);

private:
    void AddString(const TPDFFontCollection& fonts, const TextState& state, std::string_view bytes);
    void AddGlyph(const TextState& state, int code, int cid, double widthInEms, bool isSpace);
    void MovePen(double distance);

    const TPDFFontCollectionData* FFont = nullptr;
    double FEmsPerWidthUnit = kEmsPerGlyphUnit;
    bool FIsVertical = false;
    double FScaling = 1;
    TPDFXForm FEmToText;

    PointF FPen;
    bool FIsAdjusted = false;
    std::vector<PlacedGlyph> FGlyphs;
    std::string FGlyphName;
};

}  // namespace quorio::pdf
