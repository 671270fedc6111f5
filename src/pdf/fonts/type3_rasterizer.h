// The rasteriser of Type 3 fonts, whose glyphs are small content streams.
//
// Page rendering fetches a glyph's procedure with `GetCharProc` and runs it through the full content interpreter.
// `RenderToCanvas` serves callers that have only a canvas: it knows just the operators m, l, c, h, f, cm and BI.
//
// A procedure is decoded when it is first asked for, and its inline images when they are first drawn; both are kept
// for the life of the rasteriser. Decoding a procedure that grows beyond the limit throws `ELimitError`.

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/fonts/rasterizer.h"

namespace quorio::pdf {

class TPDFDictionary;
class TPDFObject;

class TPDFType3Rasterizer final : public TPDFFontRasterizer {
public:
    /// Paints a decoded image into the unit square under a matrix; a stencil takes the fill colour.
    using InlineImage = std::function<void(TPDFGenericCanvas& canvas, const TPDFXForm& matrix, uint32_t fillColor)>;

    /// Decodes the inline image whose keys start at `position` of `text`, and moves `position` past its "EI". The
    /// result is empty for an image that cannot be drawn.
    using InlineImageReader = std::function<InlineImage(std::string_view text, size_t& position)>;

    /// Reads FontMatrix and CharProcs. The dictionary's document must outlive the rasteriser.
    void LoadFromPDFDict(TPDFDictionary& dict);

    /// It holds the resources of the glyph procedures. Null before `LoadFromPDFDict`.
    TPDFDictionary* Type3FontDict() const { return FDict; }
    const TPDFXForm& FontMatrix() const { return FFontMatrix; }

    /// The decoded procedure, which stays valid as long as the rasteriser; empty when the font has no such glyph.
    std::string_view GetCharProc(std::string_view charName);

    uint32_t FillColor() const { return FFillColor; }
    void SetFillColor(uint32_t color) { FFillColor = color; }

    /// Without a reader, `RenderToCanvas` ends a glyph at its first image. The reader is kept, and what it or an image
    /// that it made throws is passed on; an image whose reading threw is not drawn when the glyph is drawn again.
    void SetInlineImageReader(InlineImageReader reader) { FReadInlineImage = std::move(reader); }

    /// Begins a path and paints it as the procedure says. False, with nothing done, when the font has no such glyph.
    bool RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                        std::string_view charName) override;

private:
    struct DecodedImage {
        InlineImage Draw;
        size_t End = 0;  ///< The position after its data.
    };

    struct CharProc {
        TPDFObject* Source = nullptr;
        std::optional<std::string> Text;              ///< Decoded on first use.
        std::map<size_t, DecodedImage> InlineImages;  ///< By their position in the text.
    };

    const DecodedImage& ImageAt(CharProc& glyph, size_t position) const;

    TPDFDictionary* FDict = nullptr;
    TPDFXForm FFontMatrix = kIdentityXForm;
    std::map<std::string, CharProc, std::less<>> FCharProcs;
    uint32_t FFillColor = 0;
    InlineImageReader FReadInlineImage;
};

}  // namespace quorio::pdf
