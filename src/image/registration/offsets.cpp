/*
 * Estimates by how much an image is displaced against a target, in three ways: from line sums,
 * from grey level differences and from agreeing bits. Each public function checks its input, tries
 * the candidate offsets one after another and keeps the best, so nothing is remembered between
 * calls. The line sums treat the two axes separately, while the other two search over pairs of
 * offsets. The bit searches hand their best count so far down to the counting, which can then give
 * up early on a poor candidate.
 */
#include "image/registration/offsets.h"

#include <cstdlib>
#include <limits>

#include "base/numbers.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/registration/placement.h"
#include "image/tone/line_sums.h"
#include "image/tone/projections.h"

namespace quorio {
namespace {

constexpr int kWorstCost = std::numeric_limits<int>::max();

// Entry i of the target is compared with entry i + offset of the source, so content that lies
// further along in the source gives a positive offset. Entries without a partner are compared with
// 0, which keeps the number of terms equal for every offset and makes the sums comparable.
double SquaredError(std::span<const int64_t> source, std::span<const int64_t> target, int offset) {
    double sum = 0;
    for (int64_t i = 0; i < std::ssize(target); ++i) {
        const int64_t at = i + offset;
        const int64_t difference = target[i] - (at >= 0 && at < std::ssize(source) ? source[at] : 0);
        sum += static_cast<double>(CheckedMul(difference, difference));
    }
    return sum;
}

int MatchProjections(std::span<const int64_t> source, std::span<const int64_t> target, int range) {
    constexpr int kEntriesPerDefaultOffset = 10;
    // The braces select the overload of std::minmax that returns copies; with two plain arguments
    // it would return references to temporaries. With 200 and 180 entries and a negative range,
    // the reach is 180 / 10 = 18 to either side.
    const auto [shorter, longer] = std::minmax({Narrow<int>(source.size()), Narrow<int>(target.size())});
    // All offsets that leave no overlap cost the same, so the nearest of them stands for the rest.
    const int reach = range < 0 ? shorter / kEntriesPerDefaultOffset : std::min(range, longer);
    int best = 0;
    double leastCost = kWorstCost;
    for (int offset = -reach; offset <= reach; ++offset) {
        // The divisor is the same for every offset, so it scales the costs without changing their
        // order.
        const double cost = CheckedRatio(SquaredError(source, target, offset), 1.0 * shorter * shorter);
        // Among equal costs the smaller displacement wins. Of -3 and 3 the negative one stays,
        // because it is tried first.
        if (cost < leastCost || (cost == leastCost && std::abs(offset) < std::abs(best))) {
            leastCost = cost;
            best = offset;
        }
    }
    return best;
}

/// Over the overlap, of which there must be some.
double MeanDifference(const TDIB& image, const TDIB& target, TPoint placement) {
    // The overlap is in image coordinates; subtracting the placement gives those of the target.
    // With a placement of X = -3 the overlap starts at image column 0, which is target column 3.
    const TRect overlap = ClipToImage(image, OffsetRect(target.ImageRect(), placement.X, placement.Y));
    const int width = InclusiveWidth(overlap);
    int64_t sum = 0;
    for (int y = overlap.Top; y <= overlap.Bottom; ++y) {
        const uint8_t* levels = image.Row(y) + overlap.Left;
        const uint8_t* targetLevels = target.Row(y - placement.Y) + (overlap.Left - placement.X);
        for (int i = 0; i < width; ++i) sum += std::abs(levels[i] - targetLevels[i]);
    }
    return static_cast<double>(sum) / static_cast<double>(RectArea(overlap));
}

// A result of `ofInterest` or more is exact; a smaller one may be too high, but still lies below
// `ofInterest`. With 100 pixels and 90 of interest, counting may stop after more than 10
// differences.
int64_t CountAgreeing(const BitPlane& target, const TRect& part, const BitPlane& page, TPoint placement,
                      int64_t ofInterest) {
    const int64_t pixels = RectArea(part);
    return pixels - CountDifferingBits(target, part, page, placement, pixels - ofInterest);
}

TPoint SearchShifts(const BitPlane& page, const BitPlane& target, int xRange, int yRange) {
    const TRect whole{0, 0, page.Width() - 1, page.Height() - 1};
    TPoint best;
    int64_t most = 0;
    for (int dx = -(xRange / 2); dx <= xRange / 2; ++dx) {
        for (int dy = -(yRange / 2); dy <= yRange / 2; ++dy) {
            // Shifting the page by (dx, dy) is the same as placing the target at the negated
            // offset. If a mark is at column 5 of the page and column 8 of the target, dx = 3
            // makes target column 8 read page column 5.
            const int64_t agreeing = CountAgreeing(target, whole, page, {-dx, -dy}, most);
            if (agreeing <= most) continue;
            most = agreeing;
            best = {dx, dy};
        }
    }
    return best;
}

/// Where there is a margin, the target may also hang over the far edge by one pixel.
TPoint SearchPlacements(const BitPlane& page, const BitPlane& target) {
    const TPoint margin{page.Width() - target.Width(), page.Height() - target.Height()};
    // With a margin of 5 the last position is 6, where one column hangs over. With no margin, 0 is
    // the sole position.
    const auto lastPosition = [](int room) { return room == 0 ? 0 : room + 1; };
    BestPlacement best{.Centre = {margin.X / 2, margin.Y / 2}};
    for (int x = 0; x <= lastPosition(margin.X); ++x) {
        for (int y = 0; y <= lastPosition(margin.Y); ++y) {
            const TRect part{0, 0, std::min(target.Width(), page.Width() - x) - 1,
                             std::min(target.Height(), page.Height() - y) - 1};
            // A target one pixel wide or high has nothing left on the page at its last position.
            if (IsEmptyInclusive(part)) continue;
            // An inexact count is below the best score and is therefore refused, while a count
            // that equals it is exact, as the choice by distance to the centre needs.
            best.Offer({x, y}, static_cast<double>(CountAgreeing(target, part, page, {x, y}, Trunc64(best.Score))));
        }
    }
    return best.Position;
}

}  // namespace

TPoint FindOffsetProjections(const TDIB& image, const TDIB& target, int xRange, int yRange, double horzStep,
                             double vertStep) {
    RequireFormat(image, pf1bit);
    const Projections ofImage = CalcProjections(image, horzStep, vertStep, /*cumulative=*/false);
    const Projections ofTarget = CalcProjections(target, horzStep, vertStep, /*cumulative=*/false);
    return {MatchProjections(ofImage.Vertical, ofTarget.Vertical, xRange),
            MatchProjections(ofImage.Horizontal, ofTarget.Horizontal, yRange)};
}

TPoint FindCorrelationOffset(const TDIB& image, const TDIB& target, int xRange, int yRange,
                             int& correlationCoefficient) {
    constexpr double kStepsPerLevel = 10;
    constexpr double kFullDifference = 255 * kStepsPerLevel;
    for (const TDIB* each : {&image, &target}) {
        RequireDepthOfAtLeast(*each, 8);
        RequirePixels(*each);
    }
    // These are the placements that share at least one pixel with the image: a target 10 wide
    // starts at -9. MeanDifference relies on this, since it divides by the area of the overlap.
    const TRect overlapping{1 - target.Width(), 1 - target.Height(), image.Width() - 1, image.Height() - 1};
    const TRect offsets = Intersection(overlapping, {-(xRange / 2), -(yRange / 2), xRange / 2, yRange / 2});
    TPoint best;
    int leastCost = kWorstCost;
    for (int dx = offsets.Left; dx <= offsets.Right; ++dx) {
        for (int dy = offsets.Top; dy <= offsets.Bottom; ++dy) {
            // Costs are whole tenths of a level, so means of 2.26 and 2.34 both become 23 and the
            // placement tried first is kept.
            const int cost = Round(MeanDifference(image, target, {dx, dy}) * kStepsPerLevel);
            if (cost >= leastCost) continue;
            leastCost = cost;
            best = {dx, dy};
        }
    }
    // A mean difference of 51 levels is a cost of 510, which is 20 percent of 2550 and gives a
    // coefficient of 80.
    correlationCoefficient = 100 - Round(leastCost / kFullDifference * 100);
    return best;
}

TPoint FindOffsetXor(const TDIB& image, const TDIB& target, int xRange, int yRange) {
    RequireFormat(image, pf1bit);
    RequireFormat(target, pf1bit);
    if (!Encloses(image.ImageRect(), target.ImageRect())) throw EIntOverflow();

    // With white as the clear bit, what a shift brings in from outside is white.
    const int ink = 1 - image.GetWhiteValue();
    const BitPlane page = BitPlane::Matching(image, ink);
    const BitPlane pattern = BitPlane::Matching(target, ink);
    // The two results have opposite senses: the first moves the image onto the target, the second
    // places the target on the image. The ranges matter just for the first.
    return image.ImageRect() == target.ImageRect() ? SearchShifts(page, pattern, xRange, yRange)
                                                   : SearchPlacements(page, pattern);
}

}  // namespace quorio
