// The colour space of an image, reduced to what converting its samples takes.
//
// Calibrated spaces count as the device spaces, and ICCBased as its alternate or the device space of its component
// count. The formulas are those of pdf/colour/.

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/bytes.h"
#include "pdf/images/decoding/image_context.h"
#include "pdf/objects/array.h"
#include "platform/graphics/argb.h"

namespace quorio::pdf {

struct ImageColorSpace {
    /// "DeviceGray", "DeviceRGB", "DeviceCMYK", "Indexed", "Lab", "Separation", "DeviceN", any other name, or empty.
    std::string Name;
    int Components = 1;

    /// The colour of one byte for each component: an index as it is, anything else scaled to 0 to 255. It may be slow,
    /// and is empty for a space that we do not know. A tint transform throws `EFunctionCost` once the functions have
    /// used up the allowance of the task; its arithmetic faults give black instead.
    std::function<platform::Argb(ByteSpan components)> ColourOf;

    /// Of an RGB space; `ColourOf` applies it too.
    std::shared_ptr<const codecs::IccTransform> Profile;

    /// The highest index of an Indexed space.
    int IndexedHival = -1;

    bool IsIndexed() const { return Name == "Indexed"; }

    /// Whether the components are plain light or ink, which an image file would take them for as well.
    bool IsDevice() const { return Name == "DeviceGray" || Name == "DeviceRGB" || Name == "DeviceCMYK"; }
};

ImageColorSpace DeviceGraySpace();

/// RGB for 3 components, CMYK for 4, and otherwise grey. CMYK borrows the context's colour manager, which must not be
/// null and must outlive the result.
ImageColorSpace DeviceSpace(int components, const ImageContext& context);

/// The result refers to the context's colour manager, which must not be null and must outlive it. The context
/// remembers the ICC profile in `LastICCProfile`, and reads the streams of profiles and palettes through its
/// callbacks, whose failures pass on. Such a stream throws `ELimitError` where it would decode to more than a stream
/// may hold.
ImageColorSpace ReadColorSpace(TPDFObject* space, ImageContext& context);

/// The name that a colour space is, or that its array begins with.
std::string_view ColorSpaceFamily(TPDFObject* space, const ImageContext& context);

/// The name of the space that stands in for the profile of an ICCBased one; empty when there is none.
std::string_view IccAlternateName(TPDFArray& space);

/// Whether an Indexed array has all its items, and a base that is not Indexed again.
bool IsSoundIndexedSpace(const TPDFArray& space, const ImageContext& context);

/// Whether a decode array maps the lowest sample to `highest` and the highest one to about 0.
bool DecodeRunsDownFrom(TPDFObject* decode, int highest);

}  // namespace quorio::pdf
