// What the searches for a pattern on a page have in common. A *placement* is the page position of the pattern's top
// left pixel.

#pragma once

#include <cstdint>
#include <limits>

#include "image/core/bit_plane.h"

namespace quorio {

/// The placement with the highest score so far; of equals the one nearest to `Centre`, and then the first.
struct BestPlacement {
    TPoint Centre;
    TPoint Position;
    double Score = 0;

    void Offer(TPoint position, double score);
};

/// The bits in a part of the pattern that differ from those of the page under it, which is clear beyond its edges.
/// Counting may stop once it has passed `limit`.
int64_t CountDifferingBits(const BitPlane& pattern, const TRect& part, const BitPlane& page, TPoint placement,
                           int64_t limit = std::numeric_limits<int64_t>::max());

}  // namespace quorio
