/*
 * Turns values of Lab, Separation, DeviceN and Indexed spaces into painted colours, with a colour
 * manager doing the final arithmetic. Loading must come before any colour is asked for: it copies
 * names, ranges, the tint transform or the table out of the array. A tint then runs through the
 * transform into the shared output buffer, which is read as a colour of the alternate space. An
 * Indexed space cuts an entry from its table and either converts it directly or hands it as tints
 * to a base space that it owns. The inks and PostScript text of a tinted space describe its latest
 * conversion, so they must be read before the next one.
 */
#include "pdf/colour/colour_spaces.h"

#include <algorithm>
#include <optional>

#include "base/byte_reader.h"
#include "pdf/objects/builtin_data.h"
#include "pdf/objects/numbers.h"
#include "pdf/objects/structure.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

constexpr TColor kBlack = 0;
constexpr TColor kWhite = 0xFFFFFF;
// This also sets how finely the DeviceN cache tells tints apart, since its keys are made by
// Operands.
constexpr int kPostScriptDecimals = 3;

/// The components of a device space; 0 for any other.
size_t ComponentsOf(std::string_view space) {
    if (space == "DeviceGray") return 1;
    if (space == "DeviceRGB" || space == "CalRGB") return 3;
    return space == "DeviceCMYK" ? 4 : 0;
}

// Needs at least four values; the callers test for that.
TPDFCMYKColor InksOf(std::span<const double> values) {
    return {values[0], values[1], values[2], values[3]};
}

// Gives nothing when the count of values does not suit the space. The test for empty values
// matters: an unknown space has 0 components, which an empty list would match, and values[0] would
// then be read. Three values of an ICCBased space without a known device space are taken as RGB.
std::optional<TPDFRGBColor> ToRgb(std::string_view space, std::span<const double> values,
                                  const TPDFColorManager& manager) {
    if (values.size() == 3 && space == "Lab") return manager.Lab2RGB({values[0], values[1], values[2]});
    if (values.empty() || values.size() != (space == "ICCBased" ? 3 : ComponentsOf(space))) return std::nullopt;
    if (values.size() == 4) return manager.CMYK2RGB(InksOf(values));
    return values.size() == 3 ? TPDFRGBColor{values[0], values[1], values[2]}
                              : TPDFRGBColor{values[0], values[0], values[0]};
}

// Each number is followed by a space, so an operator or further operands can be appended directly.
std::string Operands(std::span<const double> values) {
    std::string text;
    for (const double value : values) text += FormatPDFReal(value, kPostScriptDecimals) + " ";
    return text;
}

// All or nothing: a list of any other length leaves the target as it was, so defaults must be set
// beforehand.
template <size_t Count>
void ReadNumbers(const TPDFDictionary& dictionary, std::string_view key, std::array<double, Count>& target) {
    const std::vector<double> numbers = dictionary.NumbersValue(key);
    if (numbers.size() == Count) std::copy(numbers.begin(), numbers.end(), target.begin());
}

}  // namespace

std::string_view PlainSpaceName(TPDFObject* space) {
    const auto* array = ResolveAs<TPDFArray>(space);
    if (!array) return NameOf(space);
    const auto* profile = array->Get<TPDFStream>(1);
    if (array->NameAt(0) != "ICCBased" || !profile) return array->NameAt(0);
    // Only a device space is accepted here; otherwise the component count decides. An Alternate of
    // Lab with an N of 3 gives DeviceRGB.
    const std::string_view alternate = profile->Dictionary()->NameValue("Alternate");
    if (alternate == "DeviceGray" || alternate == "DeviceRGB" || alternate == "DeviceCMYK") return alternate;
    switch (profile->Dictionary()->IntValue("N")) {
        case 1: return "DeviceGray";
        case 3: return "DeviceRGB";
        case 4: return "DeviceCMYK";
        default: return "ICCBased";
    }
}

const std::string& GetSRGBProfile() {
    return BuiltInSRGBProfile();
}

void TPDFLabColorSpace::LoadFromArray(const TPDFArray& source) {
    const auto* dictionary = source.Get<TPDFDictionary>(1);
    if (!dictionary) return;
    ReadNumbers(*dictionary, "WhitePoint", FWhitePoint);
    FLabRange = {-100, 100, -100, 100};
    ReadNumbers(*dictionary, "Range", FLabRange);
}

TColor TPDFLabColorSpace::GetColor(const TPDFLabColor& input, TPDFColorManager& manager) const {
    // Lab2RGB takes no white point or range, so they are set before each conversion; otherwise
    // spaces sharing a manager would use each other's.
    if (auto* simple = dynamic_cast<TPDFSimpleColorManager*>(&manager)) {
        simple->SetWhitePoint(FWhitePoint[0], FWhitePoint[1], FWhitePoint[2]);
        simple->SetLabRange(FLabRange[0], FLabRange[1], FLabRange[2], FLabRange[3]);
    }
    return manager.RGB2Color(manager.Lab2RGB(input));
}

/// Any name that a profile gives as its alternate stands, as do the names of the spaces that we know.
std::string_view AlternateSpaceName(TPDFObject* space) {
    const auto* array = ResolveAs<TPDFArray>(space);
    const auto* profile = array != nullptr && array->NameAt(0) == "ICCBased" ? array->Get<TPDFStream>(1) : nullptr;
    // Unlike PlainSpaceName, this lets Lab through, which ToRgb can convert.
    const std::string_view alternate = profile != nullptr ? profile->Dictionary()->NameValue("Alternate") : "";
    return alternate.empty() ? PlainSpaceName(space) : alternate;
}

void TintedColorSpace::Load(const TPDFArray& source, std::string_view resName) {
    FResName = resName;
    FAlternate = AlternateSpaceName(source.Get(2));
    FTintTransform = TPDFFunction::FunctionFactory(source.Get(3));
}

TColor TintedColorSpace::Convert(std::span<const double> tints, std::span<const double> fullTints, bool fast) {
    // Cleared so that a transform that is missing, or takes another number of inputs, yields no
    // colour rather than the one before.
    FOutputs.clear();
    if (FTintTransform && FTintTransform->InputValueCount() == std::ssize(tints))
        FTintTransform->RunFunction(tints, FOutputs);
    const std::optional<TPDFRGBColor> rgb = ToRgb(FAlternate, FOutputs, *FColorManager);
    const bool isInk = rgb && FOutputs.size() == 4;
    // Copied now, because CustomInkText overwrites FOutputs.
    if (isInk) FCMYKColor = InksOf(FOutputs);
    if (!fast) {
        FResultName = isInk ? CustomInkText(tints, fullTints)
                      : rgb ? Operands(std::array{rgb->Red, rgb->Green, rgb->Blue}) + "setrgbcolor"
                            : "0.5 setgray";
    }
    return rgb ? FColorManager->RGB2Color(*rgb) : kBlack;
}

std::string TintedColorSpace::CustomInkText(std::span<const double> tints, std::span<const double> fullTints) {
    // The transform needs no null test: this is reached only after it has given four values.
    FTintTransform->RunFunction(fullTints, FOutputs);
    return Operands(FOutputs) + FormatLiteralString(FInkNames) + " findcmykcustomcolor " + Operands(tints) +
           "setcustomcolor";
}

void TPDFSeparationColorSpace::LoadFromArray(const TPDFArray& source, std::string_view resName) {
    FInkNames = source.NameAt(1);
    Load(source, resName);
}

TColor TPDFSeparationColorSpace::GetColor(double tint, bool fast) {
    // The text names the ink by its CMYK at full tint, 1.0, and then applies the actual tint to
    // it.
    return Convert(std::array{tint}, std::array{1.0}, fast);
}

void TPDFDeviceNColorSpace::LoadFromArray(const TPDFArray& source, std::string_view resName) {
    const auto* names = source.Get<TPDFArray>(1);
    FComponentCount = names ? names->Count() : 0;
    FInkNames = "[";
    for (int i = 0; i < FComponentCount; ++i) FInkNames.append(i > 0 ? "," : "").append(names->NameAt(i));
    FInkNames += "]";
    // Cached colours came from the previous transform.
    FCache.clear();
    Load(source, resName);
}

TColor TPDFDeviceNColorSpace::GetColor(std::span<const double> tints, bool fast) {
    if (tints.size() > 1) return Convert(tints, tints, fast);
    std::string key = Operands(tints);
    if (const auto found = FCache.find(key); found != FCache.end()) {
        CachedColour& cached = found->second;
        // The text is made, when first wanted, from the tints that the colour was made from.
        if (!fast && cached.Text.empty()) Convert(cached.Tints, cached.Tints, false), cached.Text = ResultName();
        // The entry's inks replace the current ones, as a fresh conversion would do; a fast call
        // leaves the text alone.
        SetResult(cached.Inks, fast ? nullptr : &cached.Text);
        return cached.Colour;
    }
    const TColor colour = Convert(tints, tints, fast);
    // Tested before inserting, so the cache may reach 1001 entries before a new key empties it.
    if (FCache.size() > kMostCachedColours) FCache.clear();
    FCache.emplace(std::move(key),
                   CachedColour{{tints.begin(), tints.end()}, colour, CMYKColor(), fast ? "" : ResultName()});
    return colour;
}

void TPDFIndexedColorSpace::LoadFromArray(const TPDFArray& source) {
    // With fewer than four elements the base has no name, so no ink base is built and GetColor
    // gives white.
    FBaseColorSpace = source.Count() > 3 ? PlainSpaceName(source.Get(1)) : "";
    FSeparationBase.reset();
    FDeviceNBase.reset();
    // Inks are a base as good as any other: a table of tints is how a spot colour's shades are often kept.
    if (const auto* base = ResolveAs<TPDFArray>(source.Get(1)); base != nullptr && FInkManager != nullptr) {
        if (FBaseColorSpace == "Separation") {
            FSeparationBase = std::make_unique<TPDFSeparationColorSpace>(*FInkManager);
            FSeparationBase->LoadFromArray(*base);
        } else if (FBaseColorSpace == "DeviceN") {
            FDeviceNBase = std::make_unique<TPDFDeviceNColorSpace>(*FInkManager);
            FDeviceNBase->LoadFromArray(*base);
        }
    }
    FHiVal = source.IntAt(2);
    const auto* table = source.Get<TPDFStream>(3);
    FColorTable = table ? table->GetDecodedStream() : std::string(StringOf(source.Get(3)));
}

// The bytes of one table entry, one for each component. It is 0 for a base such as Lab, which
// GetColor answers with white.
size_t TPDFIndexedColorSpace::EntrySize() const {
    if (FSeparationBase) return 1;
    if (FDeviceNBase) return static_cast<size_t>(std::max(FDeviceNBase->ComponentCount(), 0));
    return ComponentsOf(FBaseColorSpace);
}

TColor TPDFIndexedColorSpace::GetColor(uint8_t index, const TPDFColorManager& manager) {
    const size_t size = EntrySize();
    // An index above FHiVal takes the last entry: with FHiVal 3 and a CMYK base, index 9 becomes 3
    // and reads bytes 12 to 15.
    ByteReader entry = ByteReader(FColorTable).SubClipped(std::min<int>(index, FHiVal) * size, size);
    if (FHiVal < 0 || size == 0 || !entry.Has(size)) return kWhite;
    std::vector<double> values(size);
    for (double& value : values) value = entry.U8() / 255.0;
    // Ink bases convert with the manager given at construction, not with the one passed here.
    if (FSeparationBase) return FSeparationBase->GetColor(values[0]);
    if (FDeviceNBase) return FDeviceNBase->GetColor(values);
    const std::optional<TPDFRGBColor> rgb = ToRgb(FBaseColorSpace, values, manager);
    return rgb ? manager.RGB2Color(*rgb) : kWhite;
}

}  // namespace quorio::pdf
