// Counting pixels quickly. Most of a page is plain paper, so a whole stretch of equal pixels is counted at once.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorio {

/// Calls `count(pixel, times)` for the `width` pixels of `PixelBytes` bytes each at `row`.
template <size_t PixelBytes, class Count>
void CountInStretches(const uint8_t* row, size_t width, Count count) {
    constexpr size_t kStretch = 16;
    const auto countSingly = [&](size_t begin, size_t end) {
        for (size_t x = begin; x < end; ++x) count(row + x * PixelBytes, 1);
    };
    size_t x = 0;
    for (; x + kStretch < width; x += kStretch) {
        const uint8_t* first = row + x * PixelBytes;
        if (std::memcmp(first, first + PixelBytes, kStretch * PixelBytes) == 0) {
            count(first, kStretch);
        } else {
            countSingly(x, x + kStretch);
        }
    }
    countSingly(x, width);
}

}  // namespace quorio
