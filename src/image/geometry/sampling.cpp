#include "image/geometry/sampling.h"

#include <algorithm>
#include <cstring>

namespace quorio {
namespace {

/// The rows of a turn, shear or warp by a modest amount reach the source a little lower down each, so each source line
/// is first needed by a row further down. Asking early for the line a few rows below lets the memory's latency pass
/// while the rows before it are made; once every few pixels is enough, as those lie on the same lines.
template <int Bits>
void Prefetch(PixelView<Bits, const uint8_t> source, int x, TPoint from) {
    constexpr int kEvery = 8;
    constexpr int kRowsAhead = 12;
    if ((x & (kEvery - 1)) == 0) {  // a power of two
        __builtin_prefetch(source.Row(std::min(from.Y + kRowsAhead, source.Height() - 1)).Data +
                           static_cast<size_t>(from.X) * Bits / 8);
    }
}

template <int Bits>
void Fetch(PixelRow<Bits> row, int left, PixelView<Bits, const uint8_t> source, std::span<const TPoint> points,
           int background) {
    constexpr size_t kBytes = Bits / 8;
    const auto width = static_cast<unsigned>(source.Width());
    const auto height = static_cast<unsigned>(source.Height());
    for (int x = left; x < left + std::ssize(points); ++x) {
        const TPoint from = points[x - left];
        if (static_cast<unsigned>(from.X) >= width || static_cast<unsigned>(from.Y) >= height) {
            row.Set(x, background);
        } else if constexpr (kBytes > 0) {
            Prefetch(source, x, from);
            std::memcpy(row.Data + x * kBytes, source.Row(from.Y).Data + from.X * kBytes, kBytes);
        } else {
            Prefetch(source, x, from);
            row.Set(x, source.Get(from.X, from.Y));
        }
    }
}

}  // namespace

void FetchRow(TDIB& target, int y, int left, const TDIB& source, std::span<const TPoint> points, int background) {
    VisitDepth(source.StorageBits(),
               [&](auto bits) { Fetch<bits()>({target.Row(y)}, left, PixelsOf<bits()>(source), points, background); });
}

}  // namespace quorio
