// Counting pixels in bins, quickly.
//
// Most of a page is plain paper, so a whole stretch of equal pixels is counted at once. Elsewhere neighbouring pixels
// go to separate counters of their bin, because one increment of a counter has to wait for the one before.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace quorio {

/// For the pixels of one image, which are fewer than 2^32.
class BinCounter {
public:
    explicit BinCounter(size_t bins) : FCounters(bins) {}

    /// Counts each of the `width` pixels at `row` in the bin `binOf(pointerToPixel)`.
    template <size_t PixelBytes, class BinOf>
    void AddRow(const uint8_t* row, size_t width, BinOf binOf) {
        size_t x = 0;
        for (; x + kStretch < width; x += kStretch) {
            const uint8_t* first = row + x * PixelBytes;
            if (std::memcmp(first, first + PixelBytes, kStretch * PixelBytes) == 0) {
                FCounters[binOf(first)][x / kStretch % kLanes] += kStretch;
            } else {
                for (size_t i = 0; i < kStretch; ++i) ++FCounters[binOf(first + i * PixelBytes)][i % kLanes];
            }
        }
        for (; x < width; ++x) ++FCounters[binOf(row + x * PixelBytes)][x % kLanes];
    }

    void Add(size_t bin, uint32_t pixels) { FCounters[bin][0] += pixels; }

    int64_t Count(size_t bin) const {
        return std::accumulate(FCounters[bin].begin(), FCounters[bin].end(), int64_t{0});
    }

private:
    static constexpr size_t kStretch = 16;
    static constexpr size_t kLanes = 4;

    std::vector<std::array<uint32_t, kLanes>> FCounters;
};

}  // namespace quorio
