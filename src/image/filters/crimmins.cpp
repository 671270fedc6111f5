#include "image/filters/crimmins.h"

#include <cstdint>

#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

/// Copies the source, moving by `step` each pixel for which `moves(first, second)` holds. Those are how far its two
/// neighbours lie beyond it in the direction of the step; a pixel that lacks one of them is left.
template <class Rule>
void Pass(const TDIB& source, TDIB& target, TPoint first, TPoint second, int step, Rule moves) {
    Copy(target, source);
    const TRect all = source.ImageRect();
    const auto having = [&](TPoint offset) {
        return TRect{-offset.X, -offset.Y, all.Right - offset.X, all.Bottom - offset.Y};
    };
    const TRect area = Intersection(all, Intersection(having(first), having(second)));
    for (int y = area.Top; y <= area.Bottom; ++y) {
        const uint8_t* row = source.Row(y);
        const uint8_t* firstRow = source.Row(y + first.Y);
        const uint8_t* secondRow = source.Row(y + second.Y);
        uint8_t* __restrict moved = target.Row(y);
        for (int x = area.Left; x <= area.Right; ++x) {
            const bool isMoved =
                moves((firstRow[x + first.X] - row[x]) * step, (secondRow[x + second.X] - row[x]) * step);
            moved[x] = static_cast<uint8_t>(row[x] + (isMoved ? step : 0));
        }
    }
}

void Hull(TDIB& image, TDIB& copy, TPoint side, int step) {
    const TPoint otherSide{-side.X, -side.Y};
    const auto isWellBeyond = [](int first, int /*same*/) { return first >= 2; };
    const auto isSupported = [](int first, int second) { return first > 0 && second >= 0; };
    Pass(image, copy, side, side, step, isWellBeyond);
    Pass(copy, image, side, otherSide, step, isSupported);
    Pass(image, copy, otherSide, side, step, isSupported);
    Pass(copy, image, otherSide, otherSide, step, isWellBeyond);
}

}  // namespace

void DespeckleCrimmins(TDIB& image, int iterations) {
    RequireFormat(image, pf8bit);
    TDIB copy = Duplicate(image);
    for (int i = 0; i < iterations; ++i) {
        for (const TPoint side : {TPoint{-1, 0}, {0, -1}, {1, -1}, {1, 1}}) {
            Hull(image, copy, side, 1);
            Hull(image, copy, side, -1);
        }
    }
}

}  // namespace quorio
