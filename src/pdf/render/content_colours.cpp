/*
 * Resolves colour spaces and turns component values into device colours. ColorSpaceCache::Find
 * gives a plain space for a name and builds an object once for an array; the resulting variant is
 * then passed to ComponentCountOf, InitialComponentsOf and ColorIn. Callers must size the
 * components by ComponentCountOf, because ColorIn indexes them unchecked. The variants hold bare
 * pointers to spaces that the cache owns, so they must not outlive it.
 */
#include "pdf/render/content_colours.h"

#include <algorithm>

#include "pdf/colour/colour_spaces.h"

namespace quorio::pdf {
namespace {

using enum PlainColorSpace;

constexpr size_t kGrayComponents = 1;
constexpr size_t kRGBComponents = 3;
constexpr size_t kCMYKComponents = 4;

struct ComponentCounter {
    size_t operator()(PlainColorSpace space) const {
        // A pattern is chosen by name, so there are no numbers to take.
        if (space == Pattern) return 0;
        return space == DeviceCMYK ? kCMYKComponents : space == DeviceRGB ? kRGBComponents : kGrayComponents;
    }
    size_t operator()(const TPDFSeparationColorSpace*) const { return 1; }
    size_t operator()(const TPDFDeviceNColorSpace* space) const { return space->ComponentCount(); }
    size_t operator()(const TPDFLabColorSpace*) const { return 3; }
    size_t operator()(const TPDFIndexedColorSpace*) const { return 1; }
};

// Makes the colour for whichever space the variant holds; `Values` must have that space's
// component count.
struct ColorMaker {
    TPDFColorManager& Manager;
    std::span<const double> Values;

    // The number of values alone tells the device spaces apart, so the space itself is not looked
    // at.
    TColor operator()(PlainColorSpace) const { return DeviceColor(Manager, Values); }
    TColor operator()(TPDFSeparationColorSpace* space) const { return space->GetColor(Values[0]); }
    TColor operator()(TPDFDeviceNColorSpace* space) const { return space->GetColor(Values); }
    TColor operator()(const TPDFLabColorSpace* space) const {
        return space->GetColor({Values[0], Values[1], Values[2]}, Manager);
    }
    TColor operator()(TPDFIndexedColorSpace* space) const {
        // The limit is applied while the index is still a double, as converting one out of range
        // to a byte is undefined. With a HiVal of 15, 300 gives 15, 2.7 gives 2 and -3 gives 0.
        const double highest = std::clamp(space->HiVal(), 0, UINT8_MAX);
        return space->GetColor(static_cast<uint8_t>(Values[0] > 0 ? std::min(Values[0], highest) : 0), Manager);
    }
};

}  // namespace

// One value is a grey used for all three channels, three are RGB and four CMYK. Any other count,
// such as the empty /C array of an annotation, gives 0.
uint32_t DeviceColor(TPDFColorManager& manager, std::span<const double> components) {
    switch (components.size()) {
        case kGrayComponents: return manager.RGB2Color({components[0], components[0], components[0]});
        case kRGBComponents: return manager.RGB2Color({components[0], components[1], components[2]});
        case kCMYKComponents:
            return manager.RGB2Color(manager.CMYK2RGB({components[0], components[1], components[2], components[3]}));
        default: return 0;
    }
}

std::optional<PlainColorSpace> PlainColorSpaceOf(std::string_view name) {
    if (name == "DeviceGray") return DeviceGray;
    if (name == "DeviceRGB") return DeviceRGB;
    if (name == "DeviceCMYK") return DeviceCMYK;
    if (name == "Pattern") return Pattern;
    return std::nullopt;
}

size_t ComponentCountOf(const ContentColorSpace& space) {
    return std::visit(ComponentCounter{}, space);
}

// Separation and DeviceN start at full tint and the others at zero, except that DeviceCMYK starts
// at 0 0 0 1, which is black.
std::vector<double> InitialComponentsOf(const ContentColorSpace& space) {
    const bool fullTint = std::holds_alternative<TPDFSeparationColorSpace*>(space) ||
                          std::holds_alternative<TPDFDeviceNColorSpace*>(space);
    std::vector<double> components(ComponentCountOf(space), fullTint ? 1 : 0);
    if (space == ContentColorSpace(DeviceCMYK)) components.back() = 1;
    return components;
}

uint32_t ColorIn(const ContentColorSpace& space, std::span<const double> components, TPDFColorManager& manager) {
    return std::visit(ColorMaker{manager, components}, space);
}

// Arrays are known by address, so two resource names for one array share a space, built with the
// name that came first. What is neither an array nor a plain name counts as DeviceRGB.
ContentColorSpace ColorSpaceCache::Find(TPDFObject* resource, std::string_view name) {
    auto* array = FObjects.Get<TPDFArray>(resource);
    if (!array) return PlainColorSpaceOf(NameOf(FObjects.Get<TPDFName>(resource))).value_or(DeviceRGB);
    if (const auto known = FSpaces.find(array); known != FSpaces.end()) return known->second;
    // Build runs before the map makes its slot, as the right side of an assignment is evaluated
    // first; if it throws, no empty entry is left to be found later.
    return FSpaces[array] = Build(*array, name);
}

// Asks the array itself, because the space that Build returns no longer shows where it came from.
bool ColorSpaceCache::IsICCBased(TPDFObject* resource) const {
    const auto* array = FObjects.Get<TPDFArray>(resource);
    return array && NameOf(FObjects.Get<TPDFName>(array->GetItem(0))) == "ICCBased";
}

template <class Space, class... Arguments>
Space* ColorSpaceCache::Make(Arguments&... arguments) {
    // FOwned keeps the object alive, and the bare pointer handed out is valid only as long as
    // that.
    auto space = std::make_shared<Space>(arguments...);
    FOwned.push_back(space);
    return space.get();
}

ContentColorSpace ColorSpaceCache::Build(TPDFArray& array, std::string_view name) {
    // Fills the new space from the array; the type of the pointer then selects the variant's
    // alternative.
    const auto loaded = [&](auto* space, auto... further) -> ContentColorSpace {
        space->LoadFromArray(array, further...);
        return space;
    };
    const std::string_view family = NameOf(FObjects.Get<TPDFName>(array.GetItem(0)));
    if (family == "Separation") return loaded(Make<TPDFSeparationColorSpace>(FManager), name);
    if (family == "DeviceN") return loaded(Make<TPDFDeviceNColorSpace>(FManager), name);
    if (family == "Lab") return loaded(Make<TPDFLabColorSpace>());
    if (family == "Indexed") return loaded(Make<TPDFIndexedColorSpace>(FManager));
    if (family == "CalGray") return DeviceGray;
    // The remaining families, ICCBased among them, are reduced to a plain space, or to DeviceRGB
    // when no plain name results.
    return PlainColorSpaceOf(PlainSpaceName(&array)).value_or(DeviceRGB);
}

}  // namespace quorio::pdf
