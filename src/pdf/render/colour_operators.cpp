// The operators that choose colour spaces, colours and patterns, and `sh`, which paints a shading by itself.

#include "pdf/colour/colour_spaces.h"
#include "pdf/render/interpreter.h"
#include "pdf/render/resource_cache.h"

namespace quorio::pdf {
namespace {

using enum PlainColorSpace;

// White, painted when the chosen pattern cannot be made.
constexpr uint32_t kMissingPatternColor = 0xFFFFFF;

/// What a pattern space paints with until a pattern is chosen: nothing.
std::shared_ptr<const CanvasPattern> NoPattern() {
    // An empty pattern rather than a null pointer, since null means that the plain colour paints.
    static const auto none = std::make_shared<const CanvasPattern>();
    return none;
}

bool IsIn(const PaintState& paint, PlainColorSpace space) {
    return paint.ColorSpace == ContentColorSpace(space);
}

/// The process inks of the colour that has just been made from `components`, where it has any.
std::optional<std::array<double, 4>> InksOf(const PaintState& paint, std::span<const double> components) {
    // Relies on `components` having been sized by ComponentCountOf, which gives four for this
    // space.
    if (IsIn(paint, DeviceCMYK)) return std::array{components[0], components[1], components[2], components[3]};
    const auto* separation = std::get_if<TPDFSeparationColorSpace*>(&paint.ColorSpace);
    if (!separation || (*separation)->Alternate() != "DeviceCMYK") return std::nullopt;
    const TPDFCMYKColor& inks = (*separation)->CMYKColor();
    return std::array{inks.Cyan, inks.Magenta, inks.Yellow, inks.Black};
}

}  // namespace

// False leaves the operands untouched and tells the caller that the operator is not one of these.
// Fill and stroke share their code and differ only in the PaintState passed.
bool ContentInterpreter::RunColorOperator(uint32_t code) {
    switch (code) {
        case Op("cs"): SelectColorSpace(FState.Fill, FOperands.PopOperand()); break;
        case Op("CS"): SelectColorSpace(FState.Stroke, FOperands.PopOperand()); break;
        case Op("g"): SetDeviceColor(FState.Fill, DeviceGray); break;
        case Op("G"): SetDeviceColor(FState.Stroke, DeviceGray); break;
        case Op("rg"): SetDeviceColor(FState.Fill, DeviceRGB); break;
        case Op("RG"): SetDeviceColor(FState.Stroke, DeviceRGB); break;
        case Op("k"): SetDeviceColor(FState.Fill, DeviceCMYK); break;
        case Op("K"): SetDeviceColor(FState.Stroke, DeviceCMYK); break;
        case Op("sh"): PaintShading(FOperands.PopOperand()); break;
        default: return false;
    }
    return true;
}

ContentColorSpace ContentInterpreter::SetColorSpace(std::string_view name) {
    // The plain names are recognised before the resources are asked, so a resource called
    // DeviceRGB does not replace the device space.
    if (const auto plain = name.starts_with('/') ? PlainColorSpaceOf(name.substr(1)) : std::nullopt) return *plain;
    return FContext.Cache.ColorSpaces.Find(Resource("ColorSpace", name), name);
}

// A new space starts from its initial colour; a pattern space paints nothing until a pattern is chosen.
void ContentInterpreter::SelectColorSpace(PaintState& paint, std::string_view name) {
    paint.ColorSpace = SetColorSpace(name);
    // An uncoloured glyph takes its colour from the text that shows it, so only the space is
    // noted, and colour, pattern and inks stay.
    if (FUncolouredGlyph) return;
    if (IsIn(paint, Pattern)) {
        paint.Pattern = NoPattern();
        // Otherwise the inks of the previous colour would live on beside the pattern.
        paint.CMYK.reset();
        return;
    }
    paint.Pattern = nullptr;
    FComponents = InitialComponentsOf(paint.ColorSpace);
    const bool isNamedDevice = name.starts_with('/') && PlainColorSpaceOf(name.substr(1));
    // The cache gives an ICCBased space as a plain device space, so its initial colour would be
    // that of the device. For one that became DeviceCMYK this turns 0 0 0 1 into the 0 0 0 0 that
    // ICCBased spaces start from.
    if (!isNamedDevice && FContext.Cache.ColorSpaces.IsICCBased(Resource("ColorSpace", name))) {
        std::fill(FComponents.begin(), FComponents.end(), 0.0);
    }
    SetComponents(paint);
}

void ContentInterpreter::SetDeviceColor(PaintState& paint, PlainColorSpace space) {
    paint.ColorSpace = space;
    SetColor(paint);
}

// Takes from the operands as many numbers as the current space has components, so the space must
// be set before. In a pattern space the operand is a name, and SetPattern takes over.
void ContentInterpreter::SetColor(PaintState& paint) {
    if (FUncolouredGlyph) return;
    paint.Pattern = nullptr;
    if (IsIn(paint, Pattern)) return SetPattern(paint);

    FComponents.resize(ComponentCountOf(paint.ColorSpace));
    FOperands.PopNumbers(FComponents);
    SetComponents(paint);
}

void ContentInterpreter::SetComponents(PaintState& paint) {
    // The colour has to come first, because InksOf reads a separation's inks from the space that
    // has just made it.
    paint.Color = ColorIn(paint.ColorSpace, FComponents, FContext.Cache.ColorManager);
    paint.CMYK = InksOf(paint, FComponents);
}

// The components that come with an uncoloured pattern play no part: its cell is drawn in black.
void ContentInterpreter::SetPattern(PaintState& paint) {
    // The name comes last, as in "0.2 /P1 scn", so it is popped first.
    const std::string_view name = FOperands.PopOperand();
    TPDFObject* resource = Resource("Pattern", name);
    // A name that is not among the patterns is tried as a shading. The matrix is the one the
    // content started with, not the CTM, so a `cm` before the operator does not move the pattern.
    paint.Pattern = FindPattern(resource ? resource : Resource("Shading", name), FStartMatrix);
    paint.PatternToDevice = FStartMatrix;
    paint.CMYK.reset();
    if (!paint.Pattern) paint.Color = kMissingPatternColor;
}

void ContentInterpreter::PaintShading(std::string_view name) {
    // Unlike a pattern, a shading painted by `sh` follows the current CTM. Hidden content and
    // shadings other than axial ones paint nothing.
    const auto shading = FContentVisible ? FindPattern(Resource("Shading", name), FState.CTM) : nullptr;
    if (!shading || shading->PatternType != TEnginePatternType::ptAxial) return;
    FState.ApplyFillState(FCanvas, TPDFFillMode::pfWinding);
    // Set after the fill state, so that the shading is what fills the clip.
    FCanvas.SetFillPattern(shading.get(), FState.CTM);
    FCanvas.FillClippingPath();
    FPathOpen = false;
}

std::shared_ptr<const CanvasPattern> ContentInterpreter::FindPattern(TPDFObject* resource, const TPDFXForm& toDevice) {
    return FContext.Cache.Patterns.FindPattern(resource, FCanvas.Graphics() ? &toDevice : nullptr, FContext.Runs);
}

}  // namespace quorio::pdf
