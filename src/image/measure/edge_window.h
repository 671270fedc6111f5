// A copy of an 8- or 24-bit image that goes on beyond its edges by repeating them. A filter reads its window from here
// without any test, and can overwrite the image as it goes. The copy owns its bytes and keeps nothing of the image.

#pragma once

#include <algorithm>
#include <cstdint>

#include "base/page_buffers.h"
#include "image/core/dib.h"

namespace quorio {

class EdgeRepeatingCopy {
public:
    /// `margin` is how many columns are needed on each side; a negative one throws `ERangeError` "A margin cannot be
    /// negative". The image must have pixels, or this throws `EIntOverflow`, as it does for a copy larger than an
    /// `int` counts.
    EdgeRepeatingCopy(const TDIB& image, int margin);

    /// Row y, which may be any number, from column x on, which may lie in the margin.
    const uint8_t* At(int x, int64_t y) const {
        return &FBytes[std::clamp<int64_t>(y, 0, FLastRow) * FStride + (int64_t{x} + FMargin) * FPixelSize];
    }

private:
    int FMargin;
    int FLastRow;
    int FPixelSize;
    int FStride;
    PageVector<uint8_t> FBytes;
};

}  // namespace quorio
