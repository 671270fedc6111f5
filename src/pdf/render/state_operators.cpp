// The operators that save, restore and set the general graphics state, singly or from a parameter dictionary.

#include <algorithm>
#include <array>

#include "base/numbers.h"
#include "pdf/canvas/blend_modes.h"
#include "pdf/fonts/font_collection.h"
#include "pdf/render/interpreter.h"
#include "pdf/render/nested_runs.h"

namespace quorio::pdf {
namespace {

constexpr double kWidestLine = 1000;

/// Every `q`, form and stroke copies the dash pattern, so an endless one is cut off.
constexpr size_t kMostDashLengths = 128;

/// The blend modes that follow mix the channels, and are not drawn.
constexpr auto kDrawnBlendModesEnd = kBlendModeNames.begin() + static_cast<int>(TPDFBlendMode::bmExclusion) + 1;

// Takes parsed objects as well as raw operands, as `toNumber` does the reading. Of 200 lengths the
// first 128 are kept; none at all gives an empty array.
template <class Lengths, class ToNumber>
std::vector<double> DashArrayOf(const Lengths& lengths, ToNumber toNumber) {
    std::vector<double> numbers(std::min(lengths.size(), kMostDashLengths));
    std::transform(lengths.begin(), lengths.begin() + std::ssize(numbers), numbers.begin(), toNumber);
    return numbers;
}

// A key that is missing or holds no number leaves its setting as it was, so a dictionary changes
// only what it names.
void ReadLineStyle(const TPDFDictionary& parameters, const ObjectReader& objects, TPDFGraphicsState& state) {
    state.LineWidth = objects.Number(parameters.GetRaw("LW")).value_or(state.LineWidth);
    state.LineCap = objects.Integer(&parameters, "LC").value_or(state.LineCap);
    state.LineJoin = objects.Integer(&parameters, "LJ").value_or(state.LineJoin);
    state.MiterLimit = objects.Number(parameters.GetRaw("ML")).value_or(state.MiterLimit);

    const auto* dash = objects.Get<TPDFArray>(&parameters, "D");
    if (!dash) return;
    // `D` holds the lengths and then the phase, as in [[3 2] 1]. Clearing first means that a `D`
    // without an inner array leaves a solid line and not the old dashes.
    state.DashArray.clear();
    if (const auto* lengths = objects.Get<TPDFArray>(dash->GetItem(0))) {
        // A length that is no number counts as 0 and is not skipped, since dashes and gaps
        // alternate by position.
        state.DashArray =
            DashArrayOf(lengths->Items(), [&](TPDFObject* length) { return objects.Number(length).value_or(0); });
    }
    state.DashPhase = objects.Number(dash->GetItem(1)).value_or(state.DashPhase);
}

void ReadTransparency(const TPDFDictionary& parameters, const ObjectReader& objects, TPDFGraphicsState& state) {
    const auto readAlpha = [&](std::string_view key, PaintState& paint) {
        // An alpha of 1.5 becomes 1.
        paint.Alpha = std::clamp(objects.Number(parameters.GetRaw(key)).value_or(paint.Alpha), 0.0, 1.0);
    };
    readAlpha("CA", state.Stroke);
    readAlpha("ca", state.Fill);

    const std::string name = objects.Name(&parameters, "BM");
    // The place of a name in the list is also its value in the enum, so both must keep the same
    // order. A name that is not found before the end of the drawn modes leaves the current mode.
    const auto mode = std::find(kBlendModeNames.begin(), kDrawnBlendModesEnd, name == "Compatible" ? "Normal" : name);
    if (mode != kDrawnBlendModesEnd) state.BlendMode = static_cast<TPDFBlendMode>(mode - kBlendModeNames.begin());
}

}  // namespace

// False means that the operator is none of these, and then no operand has been popped.
bool ContentInterpreter::RunStateOperator(uint32_t code) {
    switch (code) {
        case Op("q"): PushGraphicsState(); break;
        case Op("Q"): PopGraphicsState(); break;
        // Points multiply from the left, so the new matrix must stand on the left to act before
        // the old CTM.
        case Op("cm"): FState.CTM = FOperands.PopMatrix() * FState.CTM; break;
        case Op("w"): {
            const double width = FOperands.PopNumber();
            // 0 asks for the thinnest line the device can show, which the canvas draws one pixel wide.
            FState.LineWidth = width > kWidestLine ? 1 : width;
            break;
        }
        case Op("J"): FState.LineCap = RoundSaturated(FOperands.PopNumber()); break;
        case Op("j"): FState.LineJoin = RoundSaturated(FOperands.PopNumber()); break;
        case Op("M"): FState.MiterLimit = FOperands.PopNumber(); break;
        case Op("d"):
            // Operands come off in reverse: for `[3 2] 1 d` the phase 1 has to be popped before
            // the array.
            FState.DashPhase = FOperands.PopNumber();
            FState.DashArray = DashArrayOf(PopArray(), [](std::string_view length) { return ParsePDFReal(length); });
            break;
        case Op("ri"): FOperands.PopOperand(); break;
        case Op("gs"): SetExtGState(FOperands.PopOperand()); break;
        case Op("d1"): FUncolouredGlyph = true; break;
        default: return false;
    }
    return true;
}

void ContentInterpreter::PushGraphicsState() {
    FContext.Runs.CountSavedState();
    // The clip has to be in the state before the copy is made, because `Q` sets the clip from that
    // copy.
    FState.Clip = FCanvas.GetCurrentClipRegion();
    FSavedStates.push_back(FState);
    FCanvas.SaveState();
}

// The run counter, the saved states and the canvas go up and down together. A `Q` without its `q`
// touches none of the three, and just sets the clip last recorded in the state.
void ContentInterpreter::PopGraphicsState() {
    if (!FSavedStates.empty()) {
        FState = std::move(FSavedStates.back());
        FSavedStates.pop_back();
        FContext.Runs.CountRestoredState();
        FCanvas.RestoreState();
    }
    FCanvas.SetClippingRegion(FState.Clip);
    // The selected font belongs to the shared collection, not to the state. Without this, a `Tf`
    // between `q` and `Q` would still decide the glyphs of later text.
    if (FState.Text.TextFont) FContext.Fonts.SelectFontData(FState.Text.TextFont);
}

void ContentInterpreter::SetExtGState(std::string_view name) {
    const auto* parameters = FObjects.Get<TPDFDictionary>(Resource("ExtGState", name));
    // The type may be left out, but a wrong one rejects the whole dictionary.
    if (!parameters || (parameters->Has("Type") && FObjects.Name(parameters, "Type") != "ExtGState")) return;
    ReadLineStyle(*parameters, FObjects, FState);
    ReadTransparency(*parameters, FObjects, FState);

    const auto* font = FObjects.Get<TPDFArray>(parameters, "Font");
    // Line style and transparency are already set here, so a bad font entry does not undo them.
    if (!font || font->Count() != 2 || !Is<TPDFIndRef>(font->GetItem(0))) return;
    // The size is read first: if it is no number, neither size nor font changes.
    if (const auto size = FObjects.Number(font->GetItem(1))) {
        FState.Text.TextSize = *size;
        SelectTextFont(font->GetItem(0));
    }
}

}  // namespace quorio::pdf
