/*
 * Closes in on the ink from all four sides, first on the top and bottom rows and then, within the
 * rows that are left, on the left and right columns.
 */
#include "image/layout/bound_box.h"

#include "base/numbers.h"
#include "image/core/axis.h"
#include "image/core/requirements.h"
#include "image/tone/counters.h"

namespace quorio {
namespace {

/// Moves in the two edges that run along the axis, past specks of at most this length along it and depth across it.
TRect Tighten(const TDIB& image, Axis axis, const TRect& rect, int speckLength, int speckDepth) {
    TRect box = SeenAlong(axis, rect);
    const auto moveIn = [&](int& edge, int step) {
        for (int depth = 0;; edge += step) {
            const int ink = CountBlackPixelSegment(image, axis, PointOn(axis, edge, box.Left), InclusiveWidth(box));
            depth = ink == 0 ? 0 : depth + 1;
            if (depth > speckDepth) {
                // The run of inked lines began `speckDepth` lines back. With a depth of 2 and ink
                // on rows 5, 6 and 7, row 7 proves it no speck and the edge returns to 5.
                edge = CheckedSub(edge, CheckedMul(step, speckDepth));
                return;
            }
            if (box.Top >= box.Bottom || ink > speckLength) return;
        }
    };
    moveIn(box.Top, 1);
    moveIn(box.Bottom, -1);
    return SeenAlong(axis, box);
}

}  // namespace

TRect FindBoundBox(const TDIB& image, const TRect& rect, int maxNoiseH, int maxNoiseV) {
    RequireMonoGrayOrColor(image);
    const TRect area = Intersection(rect, image.ImageRect());
    if (IsEmptyHalfOpen(area)) return {};

    const TRect rows = Tighten(image, Axis::Horizontal, area, maxNoiseH, maxNoiseV);
    // The two edges can meet on a row without ink, which means that there was nothing but specks.
    if (rows.Top == rows.Bottom && CountHBlackPixelSegment(image, rows.Left, rows.Top, InclusiveWidth(rows)) == 0) {
        return {};
    }
    return Tighten(image, Axis::Vertical, rows, maxNoiseV, maxNoiseH);
}

}  // namespace quorio
