#include "image/geometry/sampling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quorio {
namespace {

/// A mapping that is smooth takes neighbouring pixels from neighbours, so a row of whole bytes is copied in pieces:
/// each piece is a run of points that step one pixel to the right along a source row.
template <int Bits>
void Fetch(PixelRow<Bits> row, int left, PixelView<Bits, const uint8_t> source, std::span<const TPoint> points,
           int background) {
    constexpr size_t kBytes = Bits / 8;
    const int width = source.Width();
    const auto isInside = [&, height = static_cast<unsigned>(source.Height())](TPoint point) {
        return static_cast<unsigned>(point.X) < static_cast<unsigned>(width) && static_cast<unsigned>(point.Y) < height;
    };
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count;) {
        const TPoint from = points[i];
        if (!isInside(from)) {
            row.Set(left + i++, background);
        } else if constexpr (kBytes > 0) {
            // A point read as one word, x in the low half, is the one before plus 1 while the run goes on; x stays
            // below the width, so the low half never carries.
            const auto word = [](const TPoint& point) {
                uint64_t bits;
                std::memcpy(&bits, &point, sizeof bits);
                return bits;
            };
            const int most = std::min(count, i + width - from.X);  // beyond it the run leaves the source
            int end = i + 1;
            for (uint64_t next = word(from) + 1; end < most && word(points[end]) == next; ++next) ++end;
            std::memcpy(row.Data + (left + i) * kBytes, source.Row(from.Y).Data + from.X * kBytes, (end - i) * kBytes);
            i = end;
        } else {
            row.Set(left + i++, source.Get(from.X, from.Y));
        }
    }
}

}  // namespace

void FetchRow(TDIB& target, int y, int left, const TDIB& source, std::span<const TPoint> points, int background) {
    VisitDepth(source.StorageBits(),
               [&](auto bits) { Fetch<bits()>({target.Row(y)}, left, PixelsOf<bits()>(source), points, background); });
}

}  // namespace quorio
