// A decoded image as raw samples, for a destination that takes no bitmaps. Whatever the image was, it has one of a
// few shapes here. The buffer copies what it takes of the bitmaps; making one throws `ELimitError` where the samples
// would fill 2 GiB or more, as `TEngineImage` does.

#pragma once

#include <cstdint>
#include <vector>

#include "pdf/images/engine_image.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

/// The values are the format codes of such destinations.
enum class SampleFormat : uint8_t { Rgba, Bgr, Grey, BlackAndWhite, Indexed, TwoColours };

struct SampleBuffer {
    SampleFormat Format;
    TEngineImage Image;
    std::vector<uint8_t> Palette;  ///< blue, green, red and opacity for each index of the last two formats

    /// Gives both palette entries of a stencil the colour, which is 0x00BBGGRR.
    void FillStencilColor(uint32_t color);
};

/// The mask, if any (null for none), becomes the fourth component, and the narrower of the two is stretched to the
/// other.
SampleBuffer MakeSampleBuffer(const platform::TBitmap& bitmap, const platform::TBitmap* mask);

/// The palette is opaque for the bit that paints and transparent for the other.
SampleBuffer MakeStencilBuffer(const platform::TBitmap& stencil, int paintedBit);

}  // namespace quorio::pdf
