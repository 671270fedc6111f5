// Adding up an area line by line: the workers under the pixel counters, the profiles and the projections.
//
// A sum is taken *along* an axis: the horizontal one gives an entry for each row of the area, the vertical one an entry
// for each column. Either way the image is read row by row, so columns cost no more than rows.
// The area must lie in the image ("Invalid rect !"); one without pixels gives zeros for whatever lines it has.

#pragma once

#include <cstdint>
#include <vector>

#include "base/fast_loop.h"
#include "image/core/axis.h"
#include "image/core/dib.h"
#include "image/core/pixel_maps.h"

namespace quorio {

/// The levels from `Low` to `High`, both included.
struct LevelRange {
    int Low;
    int High;

    constexpr bool Contains(int level) const { return level >= Low && level <= High; }
};

inline constexpr LevelRange kDarkLevels{0, 127};
inline constexpr LevelRange kLightLevels{128, 255};

/// The truncated mean of the channels of pixel x in a row of 24 bits.
inline int MeanLevel(const uint8_t* row, size_t x) {
    const RGBQUAD color = ColorAt(row, x);
    return (color.Blue + color.Green + color.Red) / 3;
}

/// "Unsupported bit depth..." when the pixels are narrower than the `bits` that are about to be read for each.
void RequireDepthOfAtLeast(const TDIB& image, int bits);

/// The number of rows, or columns, of the area, which is checked against the image.
size_t CheckedLineCount(const TDIB& image, Axis axis, const TRect& area);

/// For each line, its bits that are 1 or, without `ones`, 0.
std::vector<int> CountBitsOfLines(const TDIB& image, Axis axis, const TRect& area, bool ones);

/// For each line, the sum of its bytes.
std::vector<int64_t> SumBytesOfLines(const TDIB& image, Axis axis, const TRect& area);

namespace detail {

template <class Sum, class Term>
QUORIO_FAST_LOOP void AddTerms(const TDIB& image, Axis axis, TRect area, Term termOf, Sum* __restrict sums) {
    const auto left = static_cast<size_t>(area.Left);
    const auto width = static_cast<size_t>(InclusiveWidth(area));
    for (int y = area.Bottom; y >= area.Top; --y) {
        const uint8_t* row = image.Row(y);
        if (axis == Axis::Vertical) {
            for (size_t i = 0; i < width; ++i) sums[i] += termOf(row, left + i);
        } else {
            Sum sum = 0;
            for (size_t i = 0; i < width; ++i) sum += termOf(row, left + i);
            sums[y - area.Top] = sum;
        }
    }
}

}  // namespace detail

/// For each line, the sum of `termOf(startOfRow, x)`, which reads `bits` for each pixel.
template <class Sum, class Term>
std::vector<Sum> SumLines(const TDIB& image, int bits, Axis axis, const TRect& area, Term termOf) {
    RequireDepthOfAtLeast(image, bits);
    std::vector<Sum> sums(CheckedLineCount(image, axis, area));
    if (!IsEmptyInclusive(area)) detail::AddTerms(image, axis, area, termOf, sums.data());
    return sums;
}

/// The `length` pixels from `start` along the axis, as an area of one line: empty for a length below 1, and
/// "Invalid rect !" when a pixel of it is outside the image.
TRect RunArea(const TDIB& image, Axis axis, TPoint start, int length);

/// The same sum for a single run.
template <class Sum, class Term>
Sum SumRun(const TDIB& image, int bits, Axis axis, TPoint start, int length, Term termOf) {
    RequireDepthOfAtLeast(image, bits);
    const TRect run = RunArea(image, axis, start, length);
    Sum sum = 0;
    if (!IsEmptyInclusive(run)) detail::AddTerms(image, axis, run, termOf, &sum);
    return sum;
}

}  // namespace quorio
