// A decoded image as it is handed over for drawing: a bitmap, and what makes parts of it transparent.
//
// Nothing is copied or converted for it, and the mask need not have the size of the bitmap. The fastest formats are 1
// bit and plain 8-bit grey, so do not widen them before drawing.

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace quorio::platform {

/// The colours whose red, green and blue all lie within the two limits.
struct ColourKey {
    Argb Min = 0;
    Argb Max = 0;

    bool Matches(Argb colour) const {
        const auto within = [&](auto channel) {
            return channel(colour) >= channel(Min) && channel(colour) <= channel(Max);
        };
        return within(RedOf) && within(GreenOf) && within(BlueOf);
    }

    bool operator==(const ColourKey&) const = default;
};

/// A picture borrows its bitmap and its mask, which must outlive every drawing call that is given it; `Owner` says how
/// a drawing that is painted later keeps them.
struct Picture {
    explicit Picture(const TBitmap& bitmap) : Bitmap(&bitmap) {}

    /// Paints `colour` where a 1-bit bitmap holds `paintedBit`, and nothing elsewhere.
    static Picture Stencil(const TBitmap& bitmap, int paintedBit, Argb colour) {
        Picture picture(bitmap);
        picture.Palette = {paintedBit == 0 ? colour : kTransparent, paintedBit == 0 ? kTransparent : colour};
        return picture;
    }

    const TBitmap* Bitmap;
    std::vector<Argb> Palette;      ///< replaces the first entries of the bitmap's palette
    std::optional<ColourKey> Key;   ///< these colours are left out
    const TBitmap* Mask = nullptr;  ///< a grey picture in any format: white is opaque, black transparent; null for none
    bool ReverseMask = false;
    uint8_t Opacity = kOpaque;
    /// Keeps the bitmap and the mask alive, for a drawing that is painted later. Without it, such a drawing copies
    /// them.
    std::shared_ptr<const void> Owner;
};

}  // namespace quorio::platform
