// What the pixel loops of the shears, turns and warps have in common.

#pragma once

#include <algorithm>
#include <vector>

#include "base/fast_loop.h"
#include "image/core/pixel_view.h"
#include "image/core/whole_image.h"

namespace quorio {

/// As `Round`, for a value that is known to fit. Unlike a call of the maths library, it vectorises on any processor:
/// a sum of this size has no bits left for a fraction.
inline int RoundUnchecked(double value) {
    constexpr double kWholeNumbersOnly = 0x1.8p52;
    return static_cast<int>(value + kWholeNumbersOnly - kWholeNumbersOnly);
}

/// A pixel value that is computed from others: channel by channel at 24 and 32 bits, else as one number, which suits
/// grey tables. `mix(channelOf, maximum)` gives one channel; `channelOf` takes that channel out of a pixel value.
template <int Bits, class Mix>
int MixChannels(Mix mix) {
    constexpr int kChannelBits = Bits >= 24 ? 8 : Bits;  // NOLINT(bugprone-branch-clone): alike only at 8 bits
    constexpr int kMaximum = (1 << kChannelBits) - 1;
    uint32_t mixed = 0;
    for (int shift = 0; shift < Bits; shift += kChannelBits) {
        mixed |= static_cast<uint32_t>(mix([shift](int value) { return value >> shift & kMaximum; }, kMaximum))
                 << shift;
    }
    return static_cast<int>(mixed);
}

/// Gives the pixels of row y from `left` on the source's pixel at their points, or `background` where that lies
/// outside.
void FetchRow(TDIB& target, int y, int left, const TDIB& source, std::span<const TPoint> points, int background);

namespace detail {

template <class Mapping>
QUORIO_FAST_LOOP void MapRow(Mapping sourceOf, int y, int left, TPoint* __restrict points, int width) {
    for (int x = 0; x < width; ++x) points[x] = sourceOf(left + x, y);
}

/// The target is made in strips of this many columns. The rows of one strip reach only a few short pieces of the
/// source's rows, and the next row reaches almost the same pieces, which are still in the cache.
constexpr int kStripWidth = 512;

}  // namespace detail

/// A new image like `source`, whose pixel (x, y) is fetched from `sourceOf(x, y)`. That function must not throw.
template <class Mapping>
TDIB MapPixels(const TDIB& source, int width, int height, int background, Mapping sourceOf) {
    TDIB target = NewLikeForWriting(source, width, height);
    std::vector<TPoint> points(std::min(width, detail::kStripWidth));
    for (int left = 0; left < width; left += detail::kStripWidth) {
        const int strip = std::min(detail::kStripWidth, width - left);
        for (int y = 0; y < height; ++y) {
            detail::MapRow(sourceOf, y, left, points.data(), strip);
            FetchRow(target, y, left, source, {points.data(), static_cast<size_t>(strip)}, background);
        }
    }
    return target;
}

}  // namespace quorio
