/*
 * Both searches turn a strip along one side into a profile of black counts indexed by depth, with
 * depth 0 at the image's edge, so one loop serves all four sides. The line search does this band
 * by band and fits a regression through the depths it finds; the tone search reads one profile and
 * follows a running mean. Depths become columns or rows again through `LineAtDepth`, and depth 0
 * doubles as the answer for nothing found.
 */
#include "image/geometry/line_borders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/linear_regression.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

constexpr double kSolidShare = 0.8;

// Converts inches to a depth that is a valid line index. The pixel check must come first: without
// lines the upper bound would be -1, below the lower one, which `std::clamp` does not allow.
int SearchDepth(const TDIB& image, Side side, double inches) {
    RequireMonoGrayOrColor(image);
    RequirePixels(image);
    return std::clamp(RoundSaturated(DepthResolution(image, side) * inches), 0, LineCount(image, AxisOf(side)) - 1);
}

int FirstDepth(Side side) {
    return IsFar(side) ? 1 : 0;
}

/// The black pixels between two positions, for each depth up to and including `reach`.
std::vector<int> BlackByDepth(const TDIB& image, Side side, int first, int last, int reach) {
    std::vector<int> profile =
        CreateHistBlack(image, AxisOf(side), BandAlong(image, side, first, last, reach), /*thresholded=*/true);
    // A far side's profile comes in image order, with the outermost line last. Reversing it makes
    // the index equal to the depth.
    if (IsFar(side)) std::reverse(profile.begin(), profile.end());
    return profile;
}

}  // namespace

int FindLineBorder(const TDIB& image, Side side, double maxBorderSize, int minLinePercentage) {
    const int reach = SearchDepth(image, side, maxBorderSize);
    const int length = LineLength(image, AxisOf(side));
    const int bandLength = Round(image.YResolution() / kCentimetresPerInch);
    // At 300 dpi a band is 118 positions and `solid` is 94, so a line needs at least 95 black
    // pixels in a band.
    const int solid = Round(bandLength * kSolidShare);
    const int edge = LineAtDepth(image, side, 0);
    // A band of one position would make the step `bandLength / 2` zero, and the loop below would
    // never end.
    if (bandLength < 2) return edge;

    TLinearRegression regression;
    int bands = 0;
    int points = 0;
    // The first positions are the corner, where the neighbouring border lies.
    for (int first = reach; first < length; first += bandLength / 2, ++bands) {
        const int last = std::min(first + bandLength, length) - 1;
        const std::vector<int> black = BlackByDepth(image, side, first, last, reach);
        const auto outermost = black.begin() + FirstDepth(side);
        // The profile has `reach` + 1 entries, so `reach` of them can be searched from depth 0 or
        // from depth 1 without passing its end. With a reach of 0 the range is empty and no band
        // gives a point.
        const auto line = std::find_if(outermost, outermost + reach, [&](int count) { return count > solid; });
        if (line == outermost + reach) continue;
        const int middle = (first + last) / 2;
        // The intercept is read at x = 0, so the choice of x decides where the line is evaluated.
        // With a length of 1000 and a band centred on 59, the top side records 59 and the others
        // 940.
        regression.NextValue(side == Side::Top ? middle : length - 1 - middle,
                             static_cast<double>(line - black.begin()));
        ++points;
    }
    // One point fixes no slope. Two points also imply that `bands` is not zero. With 6 of 10 bands
    // the share is 60, which passes a minimum of 50 but not one of 60.
    if (points < 2 || points * 100.0 / bands <= minLinePercentage) return edge;
    const double depth = regression.GetLineCoefficients().B;
    return std::isnan(depth) ? edge : LineAtDepth(image, side, Round(depth));
}

int FindLineBorderLeft(const TDIB& image, double maxBorderSize, int minLinePercentage) {
    return FindLineBorder(image, Side::Left, maxBorderSize, minLinePercentage);
}

int FindLineBorderTop(const TDIB& image, double maxBorderSize, int minLinePercentage) {
    return FindLineBorder(image, Side::Top, maxBorderSize, minLinePercentage);
}

int FindLineBorderRight(const TDIB& image, double maxBorderSize, int minLinePercentage) {
    return FindLineBorder(image, Side::Right, maxBorderSize, minLinePercentage);
}

int FindLineBorderBottom(const TDIB& image, double maxBorderSize, int minLinePercentage) {
    return FindLineBorder(image, Side::Bottom, maxBorderSize, minLinePercentage);
}

int FindBorderChange(const TDIB& image, Side side, double minDeltaPercent, double maxBorderSize, bool darkToLight) {
    const int reach = SearchDepth(image, side, maxBorderSize);
    const int edge = LineAtDepth(image, side, 0);
    // With a single entry in the profile, a far side would start reading at index 1, past the end.
    if (reach == 0) return edge;

    const int third = LineLength(image, AxisOf(side)) / 3;
    const std::vector<int> black = BlackByDepth(image, side, third, 2 * third, reach);
    int mean = black[FirstDepth(side)];
    for (int depth = FirstDepth(side); depth <= reach; ++depth) {
        const int change = darkToLight ? mean - black[depth] : black[depth] - mean;
        // With a mean of 200 and 20 percent the margin is 40: going from dark to light, a count of
        // 159 is a change and 160 is not.
        if (change > Round(mean * minDeltaPercent / 100)) return LineAtDepth(image, side, depth);
        // Each new line weighs as much as all before it together, so the mean follows slow drift:
        // 200 and then 180 give 190.
        mean = (mean + black[depth]) / 2;
    }
    return edge;
}

int FindBorderChangeLeft(const TDIB& image, double minDeltaPercent, double maxBorderSize, bool darkToLight) {
    return FindBorderChange(image, Side::Left, minDeltaPercent, maxBorderSize, darkToLight);
}

int FindBorderChangeTop(const TDIB& image, double minDeltaPercent, double maxBorderSize, bool darkToLight) {
    return FindBorderChange(image, Side::Top, minDeltaPercent, maxBorderSize, darkToLight);
}

int FindBorderChangeRight(const TDIB& image, double minDeltaPercent, double maxBorderSize, bool darkToLight) {
    return FindBorderChange(image, Side::Right, minDeltaPercent, maxBorderSize, darkToLight);
}

int FindBorderChangeBottom(const TDIB& image, double minDeltaPercent, double maxBorderSize, bool darkToLight) {
    return FindBorderChange(image, Side::Bottom, minDeltaPercent, maxBorderSize, darkToLight);
}

TRect FindBorderChange(const TDIB& image, double minAllowedDelta, double maxBorderSize, bool darkToLight) {
    return RectOfSides(
        [&](Side side) { return FindBorderChange(image, side, minAllowedDelta, maxBorderSize, darkToLight); });
}

}  // namespace quorio
