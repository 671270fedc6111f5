// Converts colours from an ICC profile to sRGB, through Little CMS.

#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "codecs/pixel_rows.h"

namespace quorio::codecs {

class IccTransform {
public:
    /// Nothing for a damaged profile, and for one that is not for grey, RGB or CMYK. The same profile gives the same
    /// transform for a while, which threads may share: the last eight profiles of up to 1 MiB are kept, with their
    /// transforms, in a table of the whole process that a lock guards and that is never freed.
    static std::optional<IccTransform> ToSrgb(std::string_view profile);

    /// What the profile describes: `Bits8` grey levels, `Bgr24`, or `Cmyk32` with 0 for no ink.
    PixelLayout SourceLayout() const { return FSourceLayout; }

    /// Converts as many pixels as both rows hold. `Bgr24` may be converted in place. A copy of the transform shares
    /// Little CMS's handle, which lives as long as any copy does.
    void Convert(ByteSpan source, MutableByteSpan bgr) const;

    /// Whether the profile is sRGB in all but name, as most RGB profiles are, so that converting can be spared.
    bool ChangesNothing() const;

private:
    static std::optional<IccTransform> Prepare(std::string_view profile);

    IccTransform(std::shared_ptr<void> handle, PixelLayout sourceLayout)
        : FHandle(std::move(handle)), FSourceLayout(sourceLayout) {}

    std::shared_ptr<void> FHandle;
    PixelLayout FSourceLayout;
};

}  // namespace quorio::codecs
