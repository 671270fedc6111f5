/*
 * Turns the operands of one showing operator into glyphs with positions, by walking a pen from the
 * origin. Strings are decoded and split into codes, and each glyph is placed at the pen before the
 * pen moves on; numbers move the pen alone. Where the pen stops is the advance. `LayOut` sets the
 * font and the scales that the other methods use, so it has to run before `GlyphName`.
 */
#include "pdf/render/text_layout.h"

#include <utility>

#include "pdf/fonts/font_collection.h"
#include "pdf/fonts/type3_rasterizer.h"
#include "pdf/objects/numbers.h"
#include "pdf/objects/syntax.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

/// Some writers show UTF-16 text in a simple font, as if it were a title.
std::string DecodeShownHex(std::string_view operand, const TPDFFontCollectionData& font) {
    const std::string bytes = DecodeHex(operand);
    // Two-byte codes of a composite font may begin with these bytes by right, so only simple fonts
    // are tested. <FEFF0041> shows the single letter A.
    const bool isUnicode = !font.IsComposite && bytes.size() > 2 && bytes.starts_with("\xFE\xFF");
    return isUnicode ? WideToAnsi(DecodeTextString(bytes)) : bytes;
}

}  // namespace

void TextLayout::LayOut(const TPDFFontCollection& fonts, const TextState& state,
                        std::span<const std::string_view> operands) {
    FFont = fonts.FoundFontData();
    const auto* type3 = dynamic_cast<const TPDFType3Rasterizer*>(FFont->Rasterizer.get());
    // Type 3 widths are in the font's own glyph space: with a matrix of 0.01, a width of 50 is
    // half an em.
    FEmsPerWidthUnit = type3 ? type3->FontMatrix().eM11 : kEmsPerGlyphUnit;
    FIsVertical = FFont->IsComposite && FFont->CIDEncoding.ends_with("-V");
    FScaling = state.TextScaling / 100;
    // Horizontal scaling narrows x only: size 12 at 50 percent gives 6 by 12.
    FEmToText = Scaling(state.TextSize * FScaling, state.TextSize);
    FPen = {};
    FIsAdjusted = false;
    FGlyphs.clear();

    for (const std::string_view operand : operands) {
        // Garbled content holds dictionaries where strings belong; they are neither text nor a move of the pen.
        if (operand.starts_with("<<")) continue;
        if (operand.starts_with('(')) {
            AddString(fonts, state, DecodeString(operand));
        } else if (operand.starts_with('<')) {
            AddString(fonts, state, DecodeShownHex(operand, *FFont));
        } else {
            // A positive number pulls the pen back. At size 12, -250 moves it on by 3, before
            // horizontal scaling.
            MovePen(-ParsePDFReal(operand) * kEmsPerGlyphUnit * state.TextSize);
            FIsAdjusted = true;
        }
    }
}

void TextLayout::AddString(const TPDFFontCollection& fonts, const TextState& state, std::string_view bytes) {
    if (!FFont->IsComposite) {
        for (const char byte : bytes) {
            // A plain char may be signed, and a byte above 127 would then index before the table.
            const auto code = static_cast<uint8_t>(byte);
            AddGlyph(state, code, code, FFont->Widths[code] * FEmsPerWidthUnit, code == ' ');
        }
        return;
    }
    const auto& widths = FFont->CIDWidths;
    for (const ShownCode code : fonts.GetCodeList(bytes)) {
        const int mapped = fonts.CMaps().ResourceCMapGetValue(FFont->GIDToCIDMap, code);
        // A code that the map does not know, reported as negative, stands for itself.
        const int cid = mapped >= 0 ? mapped : code.Value;
        const int width = widths ? widths->Find(cid).value_or(widths->Default()) : kDefaultCIDWidth;
        AddGlyph(state, code.Value, cid, width * kEmsPerGlyphUnit, code == ShownCode{' ', true});
    }
}

void TextLayout::AddGlyph(const TextState& state, int code, int cid, double widthInEms, bool isSpace) {
    const double width = widthInEms * FEmToText.eM11;
    // The rise lifts the glyph but not the pen, so it does not add up from glyph to glyph.
    PointF origin{FPen.X, FPen.Y + state.TextRise};
    double advanceInEms = widthInEms;
    if (FIsVertical) {
        // The glyph hangs from the pen by its vertical origin: its own where the font lists one, else centred.
        const TPDFW2Entry* metrics = FindVerticalMetrics(FFont->W2, cid);
        const double originX = metrics ? metrics->v1x * kEmsPerGlyphUnit * FEmToText.eM11 : width / 2;
        const int originY = metrics ? metrics->v1y : FFont->DW2_v;
        // With a vertical origin of 880 and size 10, the glyph starts 8.8 below the pen.
        origin = {origin.X - originX, origin.Y - originY * kEmsPerGlyphUnit * state.TextSize};
        advanceInEms = (metrics ? metrics->w1y : FFont->DW2_w1) * kEmsPerGlyphUnit;
    }
    // The exchange clears the mark, so only the first glyph after a number carries it.
    FGlyphs.push_back({code, cid, origin, width, std::exchange(FIsAdjusted, false)});
    // Spacings are not multiplied by the font size, but `MovePen` scales them too: half an em at
    // size 10 with a spacing of 1 and 50 percent scaling moves the pen (5 + 1) * 0.5 = 3.
    MovePen(advanceInEms * state.TextSize + state.CharSpacing + (isSpace ? state.WordSpacing : 0));
}

void TextLayout::MovePen(double distance) {
    if (FIsVertical) {
        // Horizontal scaling has no say in vertical writing.
        FPen.Y += distance;
    } else {
        FPen.X += distance * FScaling;
    }
}

std::string_view TextLayout::GlyphName(const TPDFFontCollection& fonts, const PlacedGlyph& glyph) {
    if (!FFont->IsComposite) {
        // The box that a stand-in has for a missing glyph is no part of the document.
        const std::string& name = FFont->Encoding[glyph.Code];
        return FFont->Substituted && name == kNotDefName ? std::string_view() : name;
    }
    // The name is kept in the member because a view is returned; the next composite glyph
    // overwrites it.
    if (FFont->Substituted) return FGlyphName = fonts.GetSubstituteGlyphName(glyph.Code);
    const int mapped = FFont->MappedCID(glyph.CID);
    // A 0 is believed only if the font brings its own map and its encoding is built in. Otherwise
    // the CID serves as the index: 57 mapped to 0 gives 57, while 57 mapped to 60 gives 60.
    const bool trustsMap = mapped != 0 || (FFont->HasOwnCIDToGIDMap && FFont->EncodingBuiltIn);
    return FGlyphName.assign(kGlyphIndexPrefix).append(std::to_string(trustsMap ? mapped : glyph.CID));
}

}  // namespace quorio::pdf
