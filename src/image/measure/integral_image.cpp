/*
 * Fills summed-area tables in a single pass and answers area counts from them. `SummedAreas` does
 * the work for all three tables, which differ in the term that a pixel contributes and in the
 * depth of the result. `CountPixelsAsIntegralImage` expects a table from `GetIntegralImage`.
 */
#include "image/measure/integral_image.h"

#include <cstdint>
#include <vector>

#include "image/core/pixel_view.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

template <int Bits, class Pixels, class Term>
TDIB SummedAreas(Pixels pixels, Term termOf) {
    TDIB table(pixels.Width(), pixels.Height(), BitCountToPixelFormat(Bits));
    const auto target = PixelsOf<Bits>(table);
    // Holds, per column, the sum over the rectangle down to the current row. For 2 x 2 ones it is
    // 1, 2 after the first row and 2, 4 after the second.
    std::vector<uint32_t> sums(pixels.Width());
    for (int y = 0; y < pixels.Height(); ++y) {
        uint32_t rowSum = 0;
        for (int x = 0; x < pixels.Width(); ++x) {
            rowSum += termOf(pixels.Get(x, y));
            sums[x] += rowSum;
            target.Set(x, y, static_cast<int>(sums[x]));
        }
    }
    return table;
}

}  // namespace

TDIB GetIntegralImage(const TDIB& image) {
    const auto isBlack = [black = image.GetBlackValue()](int value) { return value == black; };
    TDIB table = VisitPixels(image, [&](auto pixels) { return SummedAreas<32>(pixels, isBlack); });
    table.SetXResolution(image.XResolution());
    table.SetYResolution(image.YResolution());
    return table;
}

int CountPixelsAsIntegralImage(const TDIB& integral, const TRect& area) {
    const TRect inside = ClipToImage(integral, area);
    if (IsEmptyInclusive(inside)) return 0;
    const auto upTo = [&](int x, int y) -> int64_t { return x < 0 || y < 0 ? 0 : integral.GetPixelValue(x, y); };
    const auto [left, top, right, bottom] = inside;
    // The corner subtracted twice is added back. In an all-black image, the area from (1, 1) to
    // (2, 2) gives 9 - 3 - 3 + 1 = 4.
    return static_cast<int>(upTo(right, bottom) - upTo(left - 1, bottom) - upTo(right, top - 1) +
                            upTo(left - 1, top - 1));
}

TDIB GetRunningSum(const TDIB& image) {
    RequireFormat(image, pf8bit);
    return SummedAreas<24>(PixelsOf<8>(image), [](int value) { return value; });
}

TDIB GetRunningSum2(const TDIB& image) {
    RequireFormat(image, pf8bit);
    return SummedAreas<24>(PixelsOf<8>(image), [](int value) { return value * value; });
}

}  // namespace quorio
