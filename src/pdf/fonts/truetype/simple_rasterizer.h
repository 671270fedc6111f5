// The rasteriser that draws an installed face without reading its program: it asks the system for each outline.
// That suits the huge CJK faces, and it can thicken or slant a face that lacks the style asked for.

#pragma once

#include <utility>

#include "pdf/fonts/rasterizer.h"
#include "platform/fonts/font_request.h"

namespace quorio::pdf {

/// It knows the names "GID:", "CID:" (where the code is Unicode) and "U+". In direct mode it takes glyph names too, and
/// answers true for every glyph. It throws nothing: a face that cannot be found gives empty glyphs.
class TPDFSimpleTrueTypeRasterizer final : public OutlineRasterizer {
public:
    explicit TPDFSimpleTrueTypeRasterizer(platform::TFont font = {}) : FFont(std::move(font)) {}

    const platform::TFont& Font() const { return FFont; }

    /// Puts the rasteriser in direct mode for good; the canvas is not touched.
    void SetupDirectFont(TPDFGenericCanvas& canvas) override;
    bool RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                        std::string_view charName) override;

private:
    GlyphOutline BuildGlyph(std::string_view charName) const override;

    platform::TFont FFont;
    bool FIsDirect = false;
};

}  // namespace quorio::pdf
