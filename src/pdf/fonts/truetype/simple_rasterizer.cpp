/*
 * Draws the glyphs of FFont from the curves that TTTFToVectorConverter gives. RenderToCanvas
 * settles which name to use, after SetupDirectFont a Unicode one where it can, and passes it to
 * the base class. BuildGlyph turns a name into a code, has the converter load it and copies the
 * contours into a path.
 */
#include "pdf/fonts/truetype/simple_rasterizer.h"

#include "base/text.h"
#include "pdf/fonts/truetype/vector_converter.h"
#include "pdf/objects/glyph_list.h"

namespace quorio::pdf {
namespace {

TPDFGenericShape ToShape(const TFontCurveCollection& contours) {
    TPDFGenericShape shape;
    for (const FontContour& contour : contours) {
        shape.MoveTo(contour.StartPoint.X, contour.StartPoint.Y);
        for (const auto& segment : contour.Segments) {
            if (const auto* line = std::get_if<TFontLine>(&segment)) {
                shape.AddLineToPath(line->EndPoint.X, line->EndPoint.Y);
            } else {
                const auto& [first, second, end] = std::get<TFontSpline>(segment);
                shape.AddBezierToPath(first.X, first.Y, second.X, second.Y, end.X, end.Y);
            }
        }
        shape.ClosePath();
    }
    return shape;
}

}  // namespace

void TPDFSimpleTrueTypeRasterizer::SetupDirectFont(TPDFGenericCanvas& /*canvas*/) {
    FIsDirect = true;
}

bool TPDFSimpleTrueTypeRasterizer::RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                                                  std::string_view charName) {
    // The system's text output would draw these same outlines, so direct mode only has to name the character.
    const char16_t character = FIsDirect ? GlyphNameToUnicode(charName) : 0;
    // With the character A the name becomes the prefix and "0041"; a name without a character goes
    // on unchanged.
    const std::string unicodeName = character == 0 ? "" : std::string(kUnicodePrefix) + IntToHex(character, 4);
    // The base class comes first in the condition so that it draws in direct mode too, where the
    // result is true whatever it returns.
    return OutlineRasterizer::RenderToCanvas(origin, canvas, matrix, character == 0 ? charName : unicodeName) ||
           FIsDirect;
}

GlyphOutline TPDFSimpleTrueTypeRasterizer::BuildGlyph(std::string_view charName) const {
    using enum TTTFToVectorConverter::CodeKind;
    const bool isIndex = charName.starts_with(kGlyphIndexPrefix);
    const int number = NumberInGlyphName(charName, isIndex ? kGlyphIndexPrefix : kCharacterCodePrefix).value_or(0);
    // A Unicode form wins over the number; a name with neither gives 0.
    const int code = static_cast<int>(UnicodeInGlyphName(charName).value_or(number));

    TTTFToVectorConverter converter(FFont);
    converter.GetCharacterGlyphs(code, isIndex ? GlyphIndex : Character);
    // Code 0 counts as not served, even when it was given as a glyph index.
    return {ToShape(converter.CurveCollection()), static_cast<double>(converter.CharWidth()), code > 0};
}

}  // namespace quorio::pdf
