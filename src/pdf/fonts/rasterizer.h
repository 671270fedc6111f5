// The one interface through which page rendering draws glyphs, whatever the font technology.
//
// A font has one rasteriser, which is asked for one glyph at a time and adds its outline to the path of a canvas.
// Painting the path and moving the pen are the caller's business. A glyph is asked for by a name of one of these forms:
//
//     A, space, a12   a PostScript glyph name     Type 1 and CFF, TrueType, Type 3
//     GID:36          a glyph index               Type 1 and CFF (where a CID comes first), TrueType, installed faces
//     CID:65          a character code            symbolic TrueType, installed faces
//     U+0391          a Unicode value             TrueType, installed faces
//     PS:Alpha        a name of the "post" table  TrueType
//
// A rasteriser is used by one rendering at a time. Drawing a glyph throws nothing of its own: a damaged glyph draws as
// far as it is sound. What a rasteriser passes on beyond that, its own header says.

#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "pdf/canvas/generic_canvas.h"

namespace quorio::pdf {

inline constexpr std::string_view kGlyphIndexPrefix = "GID:";
inline constexpr std::string_view kCharacterCodePrefix = "CID:";
inline constexpr std::string_view kUnicodePrefix = "U+";
inline constexpr std::string_view kPostNamePrefix = "PS:";

/// The number that follows `prefix` in a glyph name; nothing for a name of another form.
std::optional<int> NumberInGlyphName(std::string_view charName, std::string_view prefix, int base = 10);

/// The value of a name made of "U+" and four to six characters that spell a hexadecimal number, the first of which may
/// be a "+" ("U++041"); nothing for a name of another form. The value need not be a character.
std::optional<char32_t> UnicodeInGlyphName(std::string_view charName);

class TPDFFontRasterizer {
public:
    TPDFFontRasterizer() = default;
    virtual ~TPDFFontRasterizer() = default;

    TPDFFontRasterizer(const TPDFFontRasterizer&) = delete;
    TPDFFontRasterizer& operator=(const TPDFFontRasterizer&) = delete;

    /// Adds a glyph to the canvas, moved to `origin` in glyph space and then taken to the device by `matrix`.
    /// False when the rasteriser cannot serve the request.
    virtual bool RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                                std::string_view charName) = 0;

    /// The size of a unit of `origin` in thousandths of the em. Text showing divides widths by it.
    virtual double FontMatrixScaling() const { return 1; }

    /// Lets the rasteriser hand its characters to this canvas's own text output, if it can.
    virtual void SetupDirectFont(TPDFGenericCanvas& /*canvas*/) {}
};

struct GlyphOutline {
    TPDFGenericShape Shape;  ///< Closed contours only; it neither begins nor paints a path.
    double Advance = 0;      ///< As the font program gives it, in the units of the shape.
    bool Served = false;     ///< What `RenderToCanvas` answers for this glyph.
};

/// A rasteriser whose glyphs are plain outlines. Each is built when it is first asked for and then kept, unchanged and
/// at the same address, so the canvas can recognise it and reuse the pixels that it made of it before.
class OutlineRasterizer : public TPDFFontRasterizer {
public:
    /// The reference lasts as long as the rasteriser. What `BuildGlyph` throws is passed on, and nothing is kept.
    const GlyphOutline& GetGlyph(std::string_view charName);

    bool RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                        std::string_view charName) override;

private:
    virtual GlyphOutline BuildGlyph(std::string_view charName) const = 0;

    struct NameHash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    using CharShapes = std::unordered_map<std::string, GlyphOutline, NameHash, std::equal_to<>>;
    CharShapes FCharShapes;
    /// The glyphs asked for lately, by a quick hash of their name. Most lookups end here, where a name is hashed in
    /// fewer steps and no division picks its place.
    std::array<const CharShapes::value_type*, 256> FRecent{};
};

}  // namespace quorio::pdf
