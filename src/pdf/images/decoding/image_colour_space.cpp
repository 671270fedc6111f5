/*
 * Turns a PDF colour space object into a `ColourOf` closure that converts one byte per component
 * into a colour. `ReadColorSpace` resolves the object and picks a builder by family name: a bare
 * name maps to a device space, while an array may first need a lookup table, a tint transform or
 * an ICC profile to be loaded. The closures own what they load but hold the colour manager by
 * reference. An Indexed space reads its base through `ReadColorSpace` again, once at most. A space
 * that cannot be converted has an empty `ColourOf`, which callers test before they use it.
 */
#include "pdf/images/decoding/image_colour_space.h"

#include <algorithm>
#include <array>

#include "codecs/icc.h"
#include "pdf/colour/colour_spaces.h"

namespace quorio::pdf {
namespace {

using platform::Argb;
using platform::FromColorRef;
using platform::kBlack;
using platform::MakeArgb;

constexpr int kRgb = 3;
constexpr int kCmyk = 4;
constexpr double kMaxByte = 255;
constexpr double kMaxLightness = 100;

ImageColorSpace RgbSpace(std::shared_ptr<const codecs::IccTransform> profile) {
    // Captures its own copy of the pointer, so moving `profile` into the result below does not
    // take it from the closure.
    const auto colourOf = [profile](ByteSpan rgb) {
        // The transform works on BGR, the layout that `ReadRgbProfile` insists on, so the
        // components are turned round before the conversion and back after it.
        std::array bgr{rgb[2], rgb[1], rgb[0]};
        if (profile) profile->Convert(bgr, bgr);
        return MakeArgb(bgr[2], bgr[1], bgr[0]);
    };
    return {"DeviceRGB", kRgb, colourOf, std::move(profile)};
}

ImageColorSpace CmykSpace(const TPDFColorManager& manager) {
    const auto colourOf = [&manager](ByteSpan inks) {
        const auto ink = [&](size_t index) { return inks[index] * (1 / kMaxByte); };
        return FromColorRef(manager.RGB2Color(manager.CMYK2RGB({ink(0), ink(1), ink(2), ink(3)})));
    };
    return {"DeviceCMYK", kCmyk, colourOf, nullptr};
}

ImageColorSpace LabSpace(const TPDFArray& source, TPDFColorManager& manager) {
    TPDFLabColorSpace lab;
    lab.LoadFromArray(source);
    const auto colourOf = [lab, &manager](ByteSpan sample) {
        // Lightness runs from 0 to 100, so a byte of 51 becomes 51 * 100 / 255 = 20. The other two
        // are scaled by the ranges that `lab` loaded from the array.
        const TPDFLabColor colour{sample[0] * kMaxLightness / kMaxByte, lab.ScaleA(sample[1], kMaxByte),
                                  lab.ScaleB(sample[2], kMaxByte)};
        return FromColorRef(lab.GetColor(colour, manager));
    };
    return {"Lab", kRgb, colourOf, nullptr};
}

/// A tint transform that fails for some values must not cost the whole picture.
template <class Space, class Tints>
Argb TintedColour(Space& space, const Tints& tints) try {
    return FromColorRef(space.GetColor(tints));
} catch (const EMathError&) {
    return kBlack;
}

ImageColorSpace SeparationSpace(const TPDFArray& source, const TPDFColorManager& manager) {
    // Shared, because `std::function` copies its closure along with the `ImageColorSpace`; all
    // copies then use one loaded space.
    const auto space = std::make_shared<TPDFSeparationColorSpace>(manager);
    space->LoadFromArray(source);
    return {"Separation", 1, [space](ByteSpan tint) { return TintedColour(*space, tint[0] / kMaxByte); }, nullptr};
}

ImageColorSpace DeviceNSpace(const TPDFArray& source, const TPDFColorManager& manager) {
    const auto space = std::make_shared<TPDFDeviceNColorSpace>(manager);
    space->LoadFromArray(source);
    const int count = space->ComponentCount();
    // Without components there is nothing to evaluate. The count stays 1 so that row sizes remain
    // sensible, and the empty `ColourOf` marks the space as not convertible.
    if (count == 0) return {"DeviceN", 1, nullptr, nullptr};
    // The buffer lives in the closure to spare an allocation for each pixel. One closure must
    // therefore not run on two threads at once, and a sample must not have more than `count`
    // bytes.
    const auto colourOf = [space, tints = std::vector<double>(count)](ByteSpan sample) mutable {
        std::transform(sample.begin(), sample.end(), tints.begin(), [](uint8_t tint) { return tint / kMaxByte; });
        return TintedColour(*space, tints);
    };
    return {"DeviceN", count, colourOf, nullptr};
}

ImageColorSpace NamedSpace(std::string_view name, const ImageContext& context) {
    if (name == "DeviceGray" || name == "CalGray") return DeviceGraySpace();
    if (name == "DeviceRGB" || name == "CalRGB" || name == "ICCBased") return DeviceSpace(kRgb, context);
    if (name == "DeviceCMYK") return DeviceSpace(kCmyk, context);
    // An unknown name is kept, but without a converter; `ReadColorSpace` looks at the missing
    // converter to recognise this case.
    return {std::string(name), 1, nullptr, nullptr};
}

// Gives the transform of an RGB profile, or null where the pixels can stay as they are. The cache
// holds one profile, keyed by object number: images with the profiles 12, 12, 15, 12 prepare a
// transform three times. A stream without a reference has no such number and gets no transform.
std::shared_ptr<const codecs::IccTransform> ReadRgbProfile(TPDFObject* stream, ImageContext& context) {
    const auto* ref = As<TPDFIndRef>(stream);
    if (context.IgnoreICCProfiles || ref == nullptr) return nullptr;
    IccProfileCache& last = context.LastICCProfile;
    if (ref->ObjNum != last.IndObjNum) {
        const auto transform = codecs::IccTransform::ToSrgb(context.StreamData(stream));
        const bool matters =
            transform && transform->SourceLayout() == codecs::PixelLayout::Bgr24 && !transform->ChangesNothing();
        // A profile of no use is remembered as null, so the next image that refers to it does not
        // read the stream again.
        last = {ref->ObjNum, matters ? std::make_shared<codecs::IccTransform>(*transform) : nullptr};
    }
    return last.Transform;
}

ImageColorSpace IccBasedSpace(TPDFArray& source, ImageContext& context) {
    ImageColorSpace space = NamedSpace(IccAlternateName(source), context);
    // The profile counts for RGB alone; grey and CMYK images use their device space and leave the
    // stream unread. Item 1 is passed unresolved because the cache needs its object number.
    return space.Name == "DeviceRGB" ? RgbSpace(ReadRgbProfile(source.GetItem(1), context)) : space;
}

/// An index above the highest stands for the highest, and an entry beyond the table is black.
ImageColorSpace IndexedSpace(const TPDFArray& source, ImageContext& context) {
    if (!IsSoundIndexedSpace(source, context)) return {};
    ImageColorSpace base = ReadColorSpace(source.GetItem(1), context);
    // The name is empty where the base is an array of an unknown family. A bare unknown name gets
    // past this test and, having no converter, makes every index black.
    if (base.Name.empty()) base = DeviceSpace(kRgb, context);
    const int hival = IntegerOf(context.FindObject(source.GetItem(2))).value_or(-1);
    const auto* text = As<TPDFString>(context.FindObject(source.GetItem(3)));
    std::string table = text != nullptr ? text->AsString() : context.StreamData(source.GetItem(3));

    auto colourOf = [base = std::move(base), hival, table = std::move(table)](ByteSpan index) {
        // A negative `hival` has to stop here, since the product below would wrap round to a huge
        // offset.
        if (hival < 0 || !base.ColourOf) return kBlack;
        const size_t size = base.Components;
        // With an RGB base and a `hival` of 1, index 5 is read as 1 and takes the bytes 3 to 5; a
        // table of 5 bytes is too short for that and gives black.
        const size_t start = size * std::min<int>(index[0], hival);
        return start + size <= table.size() ? base.ColourOf(AsBytes(table).subspan(start, size)) : kBlack;
    };
    // No profile is passed on, because the samples are indices; that of the base is applied inside
    // `base.ColourOf`.
    return {"Indexed", 1, std::move(colourOf), nullptr, hival};
}

}  // namespace

ImageColorSpace DeviceGraySpace() {
    return {"DeviceGray", 1, [](ByteSpan level) { return platform::MakeGrey(level[0]); }, nullptr};
}

ImageColorSpace DeviceSpace(int components, const ImageContext& context) {
    if (components == kRgb) return RgbSpace(nullptr);
    return components == kCmyk ? CmykSpace(*context.ColorManager) : DeviceGraySpace();
}

ImageColorSpace ReadColorSpace(TPDFObject* space, ImageContext& context) {
    const std::string_view family = ColorSpaceFamily(space, context);
    auto* array = As<TPDFArray>(context.FindObject(space));
    if (array == nullptr) return NamedSpace(family, context);
    if (family == "Indexed") return IndexedSpace(*array, context);
    if (family == "ICCBased") return IccBasedSpace(*array, context);
    if (family == "Lab") return LabSpace(*array, *context.ColorManager);
    if (family == "Separation") return SeparationSpace(*array, *context.ColorManager);
    if (family == "DeviceN") return DeviceNSpace(*array, *context.ColorManager);
    ImageColorSpace named = NamedSpace(family, context);
    // An array of an unknown family loses its name as well, which is what lets `IndexedSpace` fall
    // back to RGB.
    return named.ColourOf ? named : ImageColorSpace{};
}

std::string_view ColorSpaceFamily(TPDFObject* space, const ImageContext& context) {
    space = context.FindObject(space);
    const auto* array = As<TPDFArray>(space);
    return NameOf(array != nullptr ? context.FindObject(array->GetItem(0)) : space);
}

std::string_view IccAlternateName(TPDFArray& space) {
    const std::string_view name = PlainSpaceName(&space);
    return name == "ICCBased" ? std::string_view() : name;
}

bool IsSoundIndexedSpace(const TPDFArray& space, const ImageContext& context) {
    constexpr int kItems = 4;
    // Refusing an Indexed base also ends the recursion of `ReadColorSpace` and `ColorSpaceDesc`
    // for an array that names itself as its base.
    return space.Count() >= kItems && ColorSpaceFamily(space.GetItem(1), context) != "Indexed";
}

bool DecodeRunsDownFrom(TPDFObject* decode, int highest) {
    const auto* range = As<TPDFArray>(decode);
    // Just the first pair is examined. For a `highest` of 1, [1 0] passes and [0 1] does not.
    return range != nullptr && range->NumberAt(0) == highest && range->NumberAt(1, highest) < 1;
}

}  // namespace quorio::pdf
