/*
 * Turns lines and ellipse outlines into integer points, which go to a callback or onto the end of
 * a list. Both line walks run through one routine, and only a sloping line heeds whether its first
 * end is to be reached.
 */
#include "image/core/line_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "base/numbers.h"

namespace quorio {
namespace {

void Walk(TPoint first, TPoint second, bool reachesFirst, const TLineProc& visit) {
    const int64_t dx = CheckedSub(first.X, second.X);
    const int64_t dy = CheckedSub(first.Y, second.Y);
    const int64_t steps = std::max(std::abs(dx), std::abs(dy));
    // Also takes two equal ends, where `steps` is 0 and one pixel is visited, so the divisions
    // below never divide by 0. Both ends are visited here, whatever `reachesFirst` says.
    if (dx == 0 || dy == 0) {
        const TPoint start{std::min(first.X, second.X), std::min(first.Y, second.Y)};
        for (int64_t i = 0; i <= steps; ++i)
            visit(static_cast<int>(start.X + (dx == 0 ? 0 : i)), static_cast<int>(start.Y + (dy == 0 ? 0 : i)));
        return;
    }

    // Single precision decides which way a near half rounds, and so which pixels the line has.
    const double stepX = static_cast<float>(static_cast<double>(dx) / static_cast<double>(steps));
    const double stepY = static_cast<float>(static_cast<double>(dy) / static_cast<double>(steps));
    // From second (0, 0) towards first (3, 1) there are 3 steps of 1 and 0.333, which give (0, 0),
    // (1, 0) and (2, 1). Only `reachesFirst` adds the fourth, (3, 1).
    for (int64_t i = 0; i < steps + reachesFirst; ++i) {
        const auto taken = static_cast<double>(i);
        visit(CheckedAdd(second.X, Round(taken * stepX)), CheckedAdd(second.Y, Round(taken * stepY)));
    }
}

}  // namespace

void WalkLine(TPoint first, TPoint second, const TLineProc& visit) {
    Walk(first, second, /*reachesFirst=*/true, visit);
}

void ExecProcForPixelInLine(int x1, int y1, int x2, int y2, const TLineProc& visit) {
    Walk({x1, y1}, {x2, y2}, /*reachesFirst=*/false, visit);
}

void FindPixelInLine(int x1, int y1, int x2, int y2, TPointList& points) {
    ExecProcForPixelInLine(x1, y1, x2, y2, [&](int x, int y) { points.Add(x, y, /*examined=*/false); });
}

void FindPixelInEllipse(TPoint center, int xRay, int yRay, TPointList& points, double step) {
    constexpr double kJustShortOfATurn = 6.283;
    // The limit lies just below 2 pi, so that rounding in the summed angle does not add the
    // starting point again: a step of 1 degree gives 360 points.
    for (double angle = 0; angle < kJustShortOfATurn; angle += AngleStep(step)) {
        const TPoint offset = EllipseOffset(xRay, yRay, angle);
        points.Add(CheckedAdd(center.X, offset.X), CheckedAdd(center.Y, offset.Y), /*examined=*/false);
    }
}

TPoint EllipseOffset(int xRay, int yRay, double angle) {
    return {Round(std::cos(angle) * xRay), Round(std::sin(angle) * yRay)};
}

double AngleStep(double degrees) {
    // The fallback keeps the ellipse loop advancing. NaN fails the comparison too, and becomes 1
    // degree.
    return (degrees > 0 ? degrees : 1) * std::numbers::pi / 180;
}

}  // namespace quorio
