/*
 * Splits pairs of neighbouring pixels into their mean and half their difference, along one axis
 * and then the other, and joins them again. Both directions share one loop over the region of a
 * level and differ in the step applied to each pair. The inverse takes the axes in the opposite
 * order, and a pyramid must likewise be undone from its highest level down to 0.
 */
#include "image/filters/haar_wavelet.h"

#include <algorithm>

#include "base/numbers.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

constexpr int kNoDetail = 127;

/// Calls `step(source, target, pair, pairs)` for each pair of pixels on the region's lines along the axis.
template <class Step>
void Transform(TDIB& image, int level, Axis axis, Step step) {
    // Results land on pixels that later pairs still need, so each step reads this copy.
    const TDIB before = Duplicate(image);
    const int halvings = std::clamp(level, 0, 31);
    // An odd last pixel stays as it is: 101 pixels at level 0 make 50 pairs.
    const int pairs = (LineLength(image, axis) >> halvings) / 2;
    for (int line = 0; line < LineCount(image, axis) >> halvings; ++line) {
        const auto source = PixelsOf<8>(before).Along(axis, line);
        const auto target = PixelsOf<8>(image).Along(axis, line);
        for (int pair = 0; pair < pairs; ++pair) step(source, target, pair, pairs);
    }
}

}  // namespace

void HaarWavelet(TDIB& image, int level) {
    RequireFormat(image, pf8bit);
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        Transform(image, level, axis, [](auto source, auto target, int pair, int pairs) {
            const int first = source.Get(2 * pair);
            const int second = source.Get(2 * pair + 1);
            // 200 and 100 become 150 and 50 + 127 = 177. The stored detail lies in 0 .. 254 and so
            // fits a byte.
            target.Set(pair, (first + second) / 2);
            target.Set(pairs + pair, (first - second) / 2 + kNoDetail);
        });
    }
}

void HaarWaveletInverse(TDIB& image, int level) {
    RequireFormat(image, pf8bit);
    for (const Axis axis : {Axis::Vertical, Axis::Horizontal}) {
        Transform(image, level, axis, [](auto source, auto target, int pair, int pairs) {
            const int detail = source.Get(pairs + pair) - kNoDetail;
            target.Set(2 * pair, ClampToByte(source.Get(pair) + detail));
            target.Set(2 * pair + 1, ClampToByte(source.Get(pair) - detail));
        });
    }
}

}  // namespace quorio
