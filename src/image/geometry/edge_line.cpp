/*
 * Finds where edge lines meet and at what angle, and thins out a list of them by votes. The row of
 * an image is treated as one more horizontal line, so its crossings take the general path. A maths
 * error while computing a crossing is turned into false there.
 */
#include "image/geometry/edge_line.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/numbers.h"
#include "base/units.h"

namespace quorio {
namespace {

/// The second coordinate follows from the rounded first one.
TPoint Crossing(const TEdgeLine& first, const TEdgeLine& second) {
    if (first.Orient == lVert) {
        // For x = 10.4 and y = 2x + 1 this gives (10, 21), where the unrounded x would give 22.
        const int x = Round(first.b);
        return {x, Round(x * second.a + second.b)};
    }
    // One swap suffices: past this line the first is horizontal and the second oblique, or both
    // are oblique.
    if (second.Orient != lObl && (second.Orient == lVert || first.Orient == lObl)) return Crossing(second, first);
    if (first.Orient == lHorz) {
        const int y = Round(first.b);
        return {Round((y - second.b) / second.a), y};
    }
    const int x = Round((second.b - first.b) / (first.a - second.a));
    return {x, Round(x * first.a + first.b)};
}

bool ShareAxis(const TEdgeLine& first, const TEdgeLine& second) {
    return first.Orient == second.Orient && first.Orient != lObl;
}

}  // namespace

bool TEdgeLine::Intersect(const TEdgeLine& other, TPoint& point) const {
    // A vertical and a horizontal line may both have a slope of 0, so equal slopes count as
    // parallel only when they are not 0.
    if (ShareAxis(*this, other) || (a == other.a && a != 0)) return false;
    try {
        point = Crossing(*this, other);
        return true;
    } catch (const EMathError&) {
        return false;
    }
}

bool TEdgeLine::IntersectTopRow(const TDIB& /*image*/, TPoint& point) const {
    return Intersect({.b = 0, .Orient = lHorz}, point);
}

bool TEdgeLine::IntersectBottomRow(const TDIB& image, TPoint& point) const {
    return Intersect({.b = image.Height() - 1.0, .Orient = lHorz}, point);
}

double EdgeLineAngle(const TEdgeLine& first, const TEdgeLine& second) {
    if (ShareAxis(first, second)) return 0;
    const auto angleOf = [](double rise, double run) {
        return run == 0 ? kRightAngle : Round(RadToDeg(std::atan(rise / run)));
    };
    if (first.Orient == lVert) return angleOf(1, second.a);
    if (second.Orient == lVert) return angleOf(1, first.a);
    // The tangent of the difference of two slope angles; for slopes 1 and -1 the run is 0, which
    // gives a right angle.
    return angleOf(first.a - second.a, first.a * second.a + 1);
}

void KeepStrongestEdgeLines(EdgeLines& lines, int count) {
    const auto surplus = std::ssize(lines) - std::max(count, 0);
    if (surplus <= 0) return;
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    // Weakest first, and stable so that of equals the earlier fall into the surplus. Counts 5, 9,
    // 5, 7 cut to 2 lines are ordered 0, 2, 3, 1; the first two go, and sorting the indices again
    // gives 9, 7.
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return lines[i].Count < lines[j].Count; });
    order.erase(order.begin(), order.begin() + surplus);
    std::sort(order.begin(), order.end());

    EdgeLines strongest;
    for (const size_t i : order) strongest.push_back(lines[i]);
    lines = std::move(strongest);
}

}  // namespace quorio
