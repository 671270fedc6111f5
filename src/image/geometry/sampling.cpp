#include "image/geometry/sampling.h"

#include <cstring>

namespace quorio {
namespace {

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
            std::memcpy(row.Data + x * kBytes, source.Row(from.Y).Data + from.X * kBytes, kBytes);
        } else {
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
