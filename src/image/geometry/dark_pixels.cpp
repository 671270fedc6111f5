/*
 * Condenses the grey levels of a page into a mean, by way of a histogram, or into a mask, for
 * which 24-bit rows first pass through a buffer of luminances while 8-bit rows are read in place.
 */
#include "image/geometry/dark_pixels.h"

#include <algorithm>
#include <vector>

#include "image/core/gray.h"
#include "image/measure/threshold_selectors.h"

namespace quorio {

int MeanGray(const TDIB& page, const TRect& area) {
    return SigmaThreshold(page.PixelFormat() == pf8bit ? CalcHisto(page, area, gcWeighed)
                                                       : CalcHistoOnPixels(page, area, gcLuminance));
}

BitPlane PixelsInRange(const TDIB& page, int low, int high) {
    const int width = page.Width();
    BitPlane plane(width, page.Height());
    std::vector<uint8_t> grays(width);
    for (int y = 0; y < page.Height(); ++y) {
        const uint8_t* levels = page.Row(y);
        if (page.PixelFormat() == pf24bit) {
            ColorsToGrays(levels, grays.data(), width, gcLuminance);
            levels = grays.data();
        }
        for (int left = 0; left < width; left += BitPlane::kWordBits) {
            const int count = std::min(BitPlane::kWordBits, width - left);
            BitPlane::Word word = 0;
            for (int x = left; x < left + count; ++x) word = word << 1 | ((levels[x] >= low) & (levels[x] <= high));
            // The first pixel of a word belongs in its highest bit. A last word that got only 5
            // pixels is shifted up by `kWordBits` - 5, which leaves zeros past the right edge.
            plane.Row(y)[left / BitPlane::kWordBits] = word << (BitPlane::kWordBits - count);
        }
    }
    return plane;
}

}  // namespace quorio
