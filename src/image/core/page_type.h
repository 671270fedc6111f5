// Telling whether a page needs colour, grey or only black and white.
//
// The pixels are counted in 16 x 16 x 16 bins of colour, and the fullest bins are gathered into clusters of
// neighbours. Bins this coarse swallow the noise of paper and scanner, and a cluster below 0.002 % of the page is
// ignored. A page has colour when its saturated clusters cover enough of it. Otherwise, one cluster of more than 80 %
// is paper: the page is then black and white if a clearly different cluster stands on it, and empty if none does.

#pragma once

#include <cstddef>
#include <cstdint>

#include "image/core/bin_counter.h"
#include "image/core/dib.h"

namespace quorio {

enum class TPageType { ptEmpty, ptMonochrome, ptGrayscale, ptColor };
using enum TPageType;

/// A cluster is a colour when its saturation (0 to 1) is above `minColorNotGraySaturation`; colours count when they
/// cover more than `minColorsCoveragePercent` of the page. A 1-bit image, and one with a grey table, is what it is. Any
/// other of 2^31 pixels or more throws `EIntOverflow`.
TPageType GetPageType(const TDIB& page, double minColorNotGraySaturation, double minColorsCoveragePercent);

/// The bins that `GetPageType` counts colours in, for a caller that counts the pixels of a page as it copies them.
inline constexpr size_t kPageTypeBins = 16 * 16 * 16;
constexpr size_t PageTypeBin(uint8_t red, uint8_t green, uint8_t blue) {
    return size_t{red} >> 4 << 8 | (green & 0xF0U) | blue >> 4;
}

/// The same judgement of a page of `pixels` pixels of colour, counted in `colours` with `PageTypeBin`. `pixels` is at
/// least what `colours` holds: one far below it, 0 among them, throws an `EMathError`, as it does for `IsSurelyColor`.
TPageType GetPageType(const BinCounter& colours, int64_t pixels, double minColorNotGraySaturation,
                      double minColorsCoveragePercent);

/// Whether the page that `colours` counts so far is in colour whatever pixels are still to be counted, of `pixels` in
/// all: a bin holds enough of a colour to make its own cluster among the fullest, and every bin that could gather it
/// into a cluster has colour too.
bool IsSurelyColor(const BinCounter& colours, int64_t pixels, double minColorNotGraySaturation,
                   double minColorsCoveragePercent);

/// The type of a 24-bit page of pure greys, from the number of pixels at each level.
TPageType GetGrayPageType(std::span<const int64_t, 256> levels);

}  // namespace quorio
