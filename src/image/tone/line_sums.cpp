/*
 * Counts bits and adds bytes over the lines of an area, and checks the areas and runs to be
 * summed. The counters of ones do no checks of their own: `CountBitsOfLines` has the area checked
 * while it sizes the result, and returns before calling them when the area holds no pixels. Byte
 * sums go through the `SumLines` template instead.
 */
#include "image/tone/line_sums.h"

#include <algorithm>

#include "base/numbers.h"
#include "image/core/bit_runs.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

void CountOnesOfRows(const TDIB& image, const TRect& area, std::vector<int>& counts) {
    for (int y = area.Top; y <= area.Bottom; ++y) {
        counts[y - area.Top] = CountSetBits(image.Row(y), area.Left, InclusiveWidth(area));
    }
}

/// Eight columns share a word, a byte each, which is emptied before it can overflow.
void CountOnesOfColumns(const TDIB& image, const TRect& area, std::vector<int>& counts) {
    constexpr int kRowsPerBatch = 255;
    // The words start at the byte that holds `Left`. With `Left` 10 that is byte 1, and column 10
    // is read from word 0, shifted down by 16 bits. Columns outside the area that share its end
    // bytes are counted too, but not read.
    const int firstByte = area.Left / 8;
    std::vector<uint64_t> words(area.Right / 8 - firstByte + 1);
    for (int top = area.Top; top <= area.Bottom; top += kRowsPerBatch) {
        std::fill(words.begin(), words.end(), 0);
        for (int y = top; y <= std::min(top + kRowsPerBatch - 1, area.Bottom); ++y) {
            const uint8_t* byte = image.Row(y) + firstByte;
            for (uint64_t& word : words) word += kBitsAsBytes[*byte++];
        }
        for (int x = area.Left; x <= area.Right; ++x) {
            counts[x - area.Left] += static_cast<uint8_t>(words[x / 8 - firstByte] >> 8 * (x % 8));
        }
    }
}

}  // namespace

void RequireDepthOfAtLeast(const TDIB& image, int bits) {
    if (image.StorageBits() < bits) ThrowUnsupportedDepth();
}

size_t CheckedLineCount(const TDIB& image, Axis axis, const TRect& area) {
    RequireInside(image, area);
    const TRect seen = SeenAlong(axis, area);
    return seen.Bottom < seen.Top ? 0 : CheckedAdd(CheckedSub(seen.Bottom, seen.Top), 1);
}

TRect RunArea(const TDIB& image, Axis axis, TPoint start, int length) {
    if (length <= 0) return {0, 0, -1, -1};
    const TPoint last = PointOn(axis, 0, length - 1);
    // Added as doubles, a run that passes the range of `int` cannot wrap back into the image: it
    // saturates, and the check below refuses it.
    const TRect run{start.X, start.Y, TruncSaturated(1.0 * start.X + last.X), TruncSaturated(1.0 * start.Y + last.Y)};
    RequireInside(image, run);
    return run;
}

std::vector<int> CountBitsOfLines(const TDIB& image, Axis axis, const TRect& area, bool ones) {
    std::vector<int> counts(CheckedLineCount(image, axis, area));
    if (IsEmptyInclusive(area)) return counts;
    (axis == Axis::Horizontal ? CountOnesOfRows : CountOnesOfColumns)(image, area, counts);
    if (!ones) {
        for (int& count : counts) count = InclusiveWidth(SeenAlong(axis, area)) - count;
    }
    return counts;
}

std::vector<int64_t> SumBytesOfLines(const TDIB& image, Axis axis, const TRect& area) {
    return SumLines<int64_t>(image, 8, axis, area, [](const uint8_t* row, size_t x) { return row[x]; });
}

}  // namespace quorio
