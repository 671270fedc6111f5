/*
 * Counts votes in an accumulator image whose pixels stand for candidate shapes: an angle and a
 * distance for lines, a centre for circles. For lines, each ink pixel raises the count of its
 * distance at every wanted angle; for circles the search runs the other way, each centre probing
 * the ink around it. Sines and cosines are worked out once per angle, and circle offsets once per
 * radius, outside the loops over pixels.
 */
#include "image/filters/hough.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "base/numbers.h"
#include "image/core/bit_plane.h"
#include "image/core/line_walk.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

constexpr int kHalfTurn = 180;
constexpr int kTurn = 360;

double Radians(int degrees) {
    return degrees * std::numbers::pi / kHalfTurn;
}

/// How often each angle below 180 degrees is met between the two, modulo 180.
std::array<int64_t, kHalfTurn> FoldedAngles(int first, int last) {
    std::array<int64_t, kHalfTurn> times{};
    // Only the first 180 angles are walked, since each later one folds onto one of them. From 0 to
    // 180, angle 0 gets 180 / 180 + 1 = 2 and the others 1. A range that ends before it starts
    // leaves all at 0.
    for (int64_t angle = first; angle <= std::min<int64_t>(last, int64_t{first} + kHalfTurn - 1); ++angle) {
        times[(angle % kHalfTurn + kHalfTurn) % kHalfTurn] = (last - angle) / kHalfTurn + 1;
    }
    return times;
}

using Circle = std::array<TPoint, kTurn>;

/// Neighbouring degrees often fall on one pixel, which votes once.
int VotesAround(const BitPlane& ink, TPoint centre, const Circle& circle) {
    int votes = 0;
    // Starting from the last offset keeps degree 0 from voting again for the pixel of degree 359.
    TPoint previous = circle.back();
    for (const TPoint offset : circle) {
        const int x = centre.X + offset.X;
        const int y = centre.Y + offset.Y;
        if (x < 0 || y < 0 || x >= ink.Width() || y >= ink.Height() || offset == previous) continue;
        votes += ink.Get(x, y);
        previous = offset;
    }
    return votes;
}

}  // namespace

double PointDistance(int x1, int y1, int x2, int y2) {
    // Converted before subtracting, because the difference of two ints may not fit an int.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

TDIB HoughtTransform(const TDIB& image, int startAngle, int endAngle) {
    RequireFormat(image, pf1bit);
    const int diagonal = Trunc(PointDistance(0, 0, image.Width(), image.Height()) + 0.5);
    TDIB accumulator(kHalfTurn, CheckedAdd(CheckedMul(diagonal, 2), 1), pf16bit);
    const BitPlane ink = BitPlane::Ink(image);
    const std::array<int64_t, kHalfTurn> times = FoldedAngles(startAngle, endAngle);

    std::vector<uint32_t> votes;
    for (int angle = 0; angle < kHalfTurn; ++angle) {
        if (times[angle] == 0) continue;
        const double cosine = std::cos(Radians(angle));
        const double sine = std::sin(Radians(angle));
        votes.assign(accumulator.Height() + 1, 0);
        for (int y = 0; y < image.Height(); ++y) {
            ink.ForEachRun(y, [&](int left, int right) {
                for (int x = left; x <= right; ++x) {
                    const double distance = x * cosine + y * sine;
                    // The cast truncates, so half a unit is added away from zero to round. In a 30
                    // x 40 image T is 50, and a distance of -3.6 becomes -4 and votes in row 47.
                    ++votes[static_cast<int>(distance + std::copysign(0.5, distance)) + diagonal + 1];
                }
            });
        }
        // The votes of a column are counted once and multiplied by how often its angle occurs in
        // the range.
        for (int row = 0; row < accumulator.Height(); ++row)
            accumulator.SetPixelValue(angle, row, static_cast<int>(votes[row] * times[angle]));
    }
    return accumulator;
}

TDIB HoughtTransformCircle(const TDIB& image, int minRadius, int maxRadius, const TRect& centerLimits) {
    TDIB accumulator(image.Width(), image.Height(), pf16bit, image.XResolution(), image.YResolution());
    const auto votes = PixelsOf<16>(accumulator);
    const BitPlane ink = BitPlane::Ink(image);
    const auto [left, top, right, bottom] = centerLimits;
    const TRect centres =
        ClipToImage(image, {left, top, right < 0 ? image.Width() : right, bottom < 0 ? image.Height() : bottom});
    // No pixel is farther from a centre inside the image than the diagonal, so larger radii could
    // find no ink. Leaving them out keeps a huge range from running on for nothing.
    const int farthest = Trunc(PointDistance(0, 0, image.Width(), image.Height())) + 1;
    for (int radius = std::max(minRadius, -farthest); radius <= std::min(maxRadius, farthest); ++radius) {
        Circle circle;
        for (int angle = 0; angle < kTurn; ++angle) circle[angle] = EllipseOffset(radius, radius, Radians(angle));
        // Votes of all radii add up in the same pixel, so the result shows where a centre is but
        // not which radius it has.
        for (int y = centres.Top; y <= centres.Bottom; ++y) {
            for (int x = centres.Left; x <= centres.Right; ++x)
                votes.Set(x, y, votes.Get(x, y) + VotesAround(ink, {x, y}, circle));
        }
    }
    return accumulator;
}

}  // namespace quorio
