// Telling whether a page needs colour, grey or only black and white.
//
// The pixels are counted in 16 x 16 x 16 bins of colour, and the fullest bins are gathered into clusters of
// neighbours. Bins this coarse swallow the noise of paper and scanner, and a cluster below 0.002 % of the page is
// ignored. A page has colour when its saturated clusters cover enough of it. Otherwise, one cluster of more than 80 %
// is paper: the page is then black and white if a clearly different cluster stands on it, and empty if none does.

#pragma once

#include "image/core/dib.h"

namespace quorio {

enum class TPageType { ptEmpty, ptMonochrome, ptGrayscale, ptColor };
using enum TPageType;

/// A cluster is a colour when its saturation (0 to 1) is above `minColorNotGraySaturation`; colours count when they
/// cover more than `minColorsCoveragePercent` of the page. A 1-bit image, and one with a grey table, is what it is.
TPageType GetPageType(const TDIB& page, double minColorNotGraySaturation, double minColorsCoveragePercent);

/// The type of a 24-bit page of pure greys, from the number of pixels at each level.
TPageType GetGrayPageType(std::span<const int64_t, 256> levels);

}  // namespace quorio
