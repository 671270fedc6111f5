/*
 * Finds the rectangle inside a black border and then pushes its sides outward, to keep paper that
 * the first search took for border. All four sides start from the same rectangle, so moving one
 * does not affect the lines measured for another.
 */
#include "image/geometry/soft_border.h"

#include <algorithm>
#include <limits>

#include "image/geometry/borders.h"
#include "image/tone/measures.h"

namespace quorio {
namespace {

constexpr double kMaxWhitePercent = 50;
constexpr int kMaxHoles = 10;

int MovedOutward(const TDIB& image, const TRect& inside, Side side) {
    const bool isColumn = AxisOf(side) == Axis::Vertical;
    double previous = 0;
    double least = std::numeric_limits<double>::max();
    // Depth 0 is the image's outermost line, and stopping at 1 keeps `depth - 1` inside. Variances
    // of 400, 380 and 150 stop at the third line, as 150 is below 190. Without such a drop the
    // edge stays.
    for (int depth = LineAtDepth(image, side, EdgeOf(inside, side)); depth >= 1; --depth) {
        const int line = LineAtDepth(image, side, depth);
        const double variance = isColumn ? CalcColVariance(image, line, inside.Top, inside.Bottom)
                                         : CalcRowVariance(image, line, inside.Left, inside.Right);
        // Only columns also stop where the variance rises again.
        if (variance <= previous / 2 || (isColumn && variance / 2 > least)) return LineAtDepth(image, side, depth - 1);
        least = std::min(least, variance);
        previous = variance;
    }
    return EdgeOf(inside, side);
}

}  // namespace

TRect FindBlackBorderSoft(const TDIB& image) {
    const TRect inside = FindBlackBorder(image, kMaxWhitePercent, kMaxHoles);
    if (inside.Left >= inside.Right || inside.Top >= inside.Bottom) return inside;
    return RectOfSides([&](Side side) { return MovedOutward(image, inside, side); });
}

}  // namespace quorio
