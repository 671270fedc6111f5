/*
 * Both directions share one loop along an axis; the public functions only choose the axis and
 * which coordinate is the line.
 */
#include "image/geometry/similar_pixels.h"

#include <cstdlib>

#include "base/numbers.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

int CountSimilarPixels(const TDIB& image, Axis axis, int line, int start, int increment) {
    RequireInside(image, SeenAlong(axis, {start, line, start, line}));
    if (increment == 0) return 0;
    return VisitPixels(image, [&](auto view) {
        const auto pixels = view.Along(axis, line);
        const int value = pixels.Get(start);
        // In 64 bits, so that a huge increment steps outside the line instead of overflowing.
        int64_t next = start;
        while (next >= 0 && next < pixels.Size() && pixels.Get(static_cast<int>(next)) == value) next += increment;
        // From 2 by 3 on ten equal pixels, `next` goes 5, 8, 11, giving 9.
        return Narrow<int>(std::abs(next - start));
    });
}

}  // namespace

int CountHSimilarPixels(const TDIB& image, int x, int y, int xIncrement) {
    return CountSimilarPixels(image, Axis::Horizontal, y, x, xIncrement);
}

int CountVSimilarPixels(const TDIB& image, int x, int y, int yIncrement) {
    return CountSimilarPixels(image, Axis::Vertical, x, y, yIncrement);
}

}  // namespace quorio
