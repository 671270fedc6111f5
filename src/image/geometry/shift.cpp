/*
 * Moves rows sideways one at a time through `ShiftLine`, moves them up or down as one block of
 * bytes, and crops by replacing the content with a sub-image.
 */
#include "image/geometry/shift.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "image/core/bit_runs.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"

namespace quorio {

void ShiftHorizontal(TDIB& image, int delta, int background) {
    RequirePixels(image);
    for (int y = 0; y < image.Height(); ++y) ShiftLine(image, y, delta, background);
}

void ShiftVertical(TDIB& image, int delta, int background) {
    RequirePixels(image);
    const MutableByteSpan bits = image.Bits();
    // Widened before `abs`, as the lowest int has no positive counterpart. Capped at the height: a
    // shift by 100 on 40 rows vacates all 40.
    const int64_t vacated = std::min<int64_t>(std::abs(int64_t{delta}), image.Height()) * image.BytesPerLine();
    const uint8_t fill = BytePattern(background, image.StorageBits());
    if (delta == 0) return;

    // The rows are stored bottom-up: down is towards the start.
    if (delta > 0) {
        std::fill(std::shift_left(bits.begin(), bits.end(), vacated), bits.end(), fill);
    } else {
        std::fill(bits.begin(), std::shift_right(bits.begin(), bits.end(), vacated), fill);
    }
}

void Crop(TDIB& image, const TRect& area) {
    const TRect kept = Intersection(Ordered(area), image.ImageRect());
    // Edges are inclusive, so `TRect{}` still covers pixel (0, 0).
    if (kept != image.ImageRect()) image.ReplaceContent(GetSubImage(image, IsEmptyInclusive(kept) ? TRect{} : kept));
}

}  // namespace quorio
