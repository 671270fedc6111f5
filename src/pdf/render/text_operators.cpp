// The operators that set the text state and show text.

#include <utility>

#include "base/numbers.h"
#include "base/scope_exit.h"
#include "pdf/fonts/font_collection.h"
#include "pdf/fonts/type3_rasterizer.h"
#include "pdf/render/interpreter.h"
#include "pdf/render/text_runs.h"

namespace quorio::pdf {
namespace {

using enum TPDFFillMode;

struct RenderingMode {
    bool Fills = false;
    bool Strokes = false;
    bool Clips = false;
};

/// The modes are fill, stroke, both and neither, and then the same four with clipping. Any other does nothing.
RenderingMode RenderingModeOf(int number) {
    if (number < 0 || number >= 8) return {};
    const int painting = number % 4;
    return {.Fills = painting == 0 || painting == 2, .Strokes = painting == 1 || painting == 2, .Clips = number >= 4};
}

/// Gives the canvas another path for as long as the result lives.
// A clip that was asked for before the text belongs to the path that comes after it, not to the glyphs.
[[nodiscard]] auto Borrow(DEZORoredez& canvas, CanvasPath& path) {
    std::swap(canvas.CurrentPath(), path);
    const bool pathClips = std::exchange(canvas.PathClips(), false);
    return ScopeExit([&canvas, &path, pathClips] {
        std::swap(canvas.CurrentPath(), path);
        canvas.PathClips() = pathClips;
    });
}

}  // namespace

bool ContentInterpreter::RunTextOperator(uint32_t code) {
    TextState& text = FState.Text;
    switch (code) {
        case Op("BT"): text.TM = text.TLM = kIdentityXForm; break;
        case Op("ET"): EndText(); break;
        case Op("Tf"):
            text.TextSize = FOperands.PopNumber();
            SelectTextFont(Resource("Font", FOperands.PopOperand()));
            break;
        case Op("Tc"): text.CharSpacing = FOperands.PopNumber(); break;
        case Op("Tw"): text.WordSpacing = FOperands.PopNumber(); break;
        case Op("Tz"): text.TextScaling = FOperands.PopNumber(); break;
        case Op("TL"): text.TextLeading = FOperands.PopNumber(); break;
        case Op("Ts"): text.TextRise = FOperands.PopNumber(); break;
        case Op("Tr"): text.TextRenderingMode = RoundSaturated(FOperands.PopNumber()); break;
        case Op("Tm"): text.TM = text.TLM = FOperands.PopMatrix(); break;
        case Op("Td"): MoveToLine(FOperands.PopPoint()); break;
        case Op("TD"): {
            const PointF offset = FOperands.PopPoint();
            text.TextLeading = -offset.Y;
            MoveToLine(offset);
            break;
        }
        case Op("T*"): MoveToLine({0, -text.TextLeading}); break;
        default: return false;
    }
    return true;
}

void ContentInterpreter::ShowTextOperands(uint32_t code) {
    if (code == Op("Tj")) return ShowText(OnlyString(FOperands.PopOperands(1)));
    if (code == Op("TJ")) return ShowText(PopArray());
    ShowOnNextLine(code == Op("\""));
}

// Only the numbers of an array move the pen between strings. Garbled content leaves numbers and names where one string
// belongs; they show nothing, and the text after them stays where it was, as other readers keep it.
std::span<const std::string_view> ContentInterpreter::OnlyString(std::span<const std::string_view> operands) {
    const bool isString = operands.size() == 1 && (operands[0].starts_with('(') || operands[0].starts_with('<'));
    return isString ? operands : std::span<const std::string_view>();
}

// A font that is missing leaves the one before selected.
void ContentInterpreter::SelectTextFont(TPDFObject* font) {
    if (auto* reference = As<TPDFIndRef>(font)) FContext.Fonts.GetFontData(*reference);
    if (auto* dictionary = As<TPDFDictionary>(font)) FContext.Fonts.GetFontDataFromDict(*dictionary);
    FState.Text.TextFont = FContext.Fonts.FoundFontData();
}

void ContentInterpreter::MoveToLine(PointF offset) {
    FState.Text.TM = FState.Text.TLM = Translation(offset.X, offset.Y) * FState.Text.TLM;
}

void ContentInterpreter::ShowOnNextLine(bool setsSpacing) {
    const auto operands = FOperands.PopOperands(1);
    if (setsSpacing) {
        FState.Text.CharSpacing = FOperands.PopNumber();
        FState.Text.WordSpacing = FOperands.PopNumber();
    }
    MoveToLine({0, -FState.Text.TextLeading});
    ShowText(OnlyString(operands));
}

void ContentInterpreter::ShowText(std::span<const std::string_view> operands) {
    const TPDFFontCollectionData* font = FContext.Fonts.FoundFontData();
    TextState& text = FState.Text;
    if (!font || text.TextSize == 0 || operands.empty()) return;
    FLayout.LayOut(FContext.Fonts, text, operands);

    const TPDFXForm textToDevice = text.TM * FState.CTM;
    if (FContext.Renderer.Destination == TPDFRenderDest::rdTextFunnel) {
        ShowTextToFunnel(FLayout, FContext.Fonts, FState, FContext.Renderer.TextFunnel());
    } else if (FContentVisible && font->Rasterizer) {
        const auto pathSetAside = Borrow(FCanvas, FSparePath);
        auto* type3 = dynamic_cast<TPDFType3Rasterizer*>(font->Rasterizer.get());
        type3 ? PaintType3Glyphs(*type3, textToDevice) : PaintOutlineGlyphs(textToDevice);
    }
    text.TM = Translation(FLayout.Advance().X, FLayout.Advance().Y) * text.TM;
}

void ContentInterpreter::PaintOutlineGlyphs(const TPDFXForm& textToDevice) {
    const RenderingMode mode = RenderingModeOf(FState.Text.TextRenderingMode);
    if (!mode.Fills && !mode.Strokes && !mode.Clips) return;
    TPDFFontRasterizer& rasterizer = *FContext.Fonts.FoundFontData()->Rasterizer;
    if (FContext.Renderer.GDIPlusSettings.DirectFonts && FCanvas.Model() == DEZORoredezModel::pmGDIPlus) {
        rasterizer.SetupDirectFont(FCanvas);
    }

    // Only the shift differs from glyph to glyph, so the canvas meets the very same size again and reuses its pixels.
    TPDFXForm glyphToDevice = Scaling(kEmsPerGlyphUnit, kEmsPerGlyphUnit) * FLayout.EmToText() * textToDevice;
    FCanvas.BeginPath();
    for (const PlacedGlyph& glyph : FLayout.Glyphs()) {
        const std::string_view name = FLayout.GlyphName(FContext.Fonts, glyph);
        if (name.empty()) continue;
        const PointF origin = glyph.Origin * textToDevice;
        glyphToDevice.eDx = origin.X;
        glyphToDevice.eDy = origin.Y;
        rasterizer.RenderToCanvas({}, FCanvas, glyphToDevice, name);
    }
    if (mode.Clips) FTextClip.Append(FCanvas.CurrentPath());
    PaintCanvasPath({.Strokes = mode.Strokes, .FillMode = mode.Fills ? pfWinding : pfUnknown});
}

// These glyphs are pictures rather than outlines: the rendering mode can only hide them.
void ContentInterpreter::PaintType3Glyphs(TPDFType3Rasterizer& font, const TPDFXForm& textToDevice) {
    const RenderingMode mode = RenderingModeOf(FState.Text.TextRenderingMode);
    if (!mode.Fills && !mode.Strokes) return;
    auto* ownResources = FObjects.Get<TPDFDictionary>(font.Type3FontDict(), "Resources");
    const TPDFXForm glyphToText = font.FontMatrix() * FLayout.EmToText();
    for (const PlacedGlyph& glyph : FLayout.Glyphs()) {
        const TPDFXForm ctm = glyphToText * Translation(glyph.Origin.X, glyph.Origin.Y) * textToDevice;
        Nested(FContext, &FState, ctm, ownResources ? ownResources : FResources)
            ->RunGlyph(font.GetCharProc(FLayout.GlyphName(FContext.Fonts, glyph)));
    }
}

void ContentInterpreter::EndText() {
    if (!FTextClip.Exists()) return;
    const auto pathSetAside = Borrow(FCanvas, FTextClip);
    FCanvas.SetClippingPath(pfWinding);
    FCanvas.NullPath();
}

}  // namespace quorio::pdf
