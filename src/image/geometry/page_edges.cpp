/*
 * Finds the borders of a sheet in a photo from straight edges. A gradient image is thresholded and
 * passed through a Hough transform, whose cells become candidate lines sorted into a first and a
 * second half of the image. From there two searches part: one picks the best pair of opposite
 * edges, the other intersects candidates of both axes and picks the best four corners. Both
 * maximise an area, with the image's own borders as the starting answer, so they give a usable
 * result even when no edge is found. `FindPageByEdges` works on a reduced grey copy and scales its
 * corners back.
 */
#include "image/geometry/page_edges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/conversion.h"
#include "image/core/drawing.h"
#include "image/core/kernel.h"
#include "image/core/pixel_view.h"
#include "image/core/scale.h"
#include "image/core/whole_image.h"
#include "image/filters/arithmetic.h"
#include "image/filters/hough.h"
#include "image/filters/linear.h"
#include "image/tone/contrast.h"
#include "image/tone/local_threshold.h"

// Throughout, `axis` is the one along which the edges run: vertical for the left and the right edge.

namespace quorio {
namespace {

constexpr double kContrastPercentile = 5;
constexpr int kThresholdWindow = 5;
constexpr int kAutomatic = -1;
constexpr int kDiagonalAngle = 45;
constexpr double kFirstThresholdShare = 0.9;
constexpr double kThresholdDecay = 0.9;
// Keeps the nested loops over candidates affordable: 128 in each half make at most 16384 pairs.
constexpr int kMaxCandidates = 128;
constexpr double kMinStrengthRatio = 0.75;
constexpr int kMaxAngleBetweenOpposites = 10;

// ---- Candidates

TDIB Gradient(const TDIB& photo, int kernelKind) {
    TDIB gradient = Duplicate(photo);
    SetPixelFormat(gradient, pf8bit);
    // The absolute value lets a step from dark to light count as much as one from light to dark.
    Convolve(gradient, CreateKernel(3, 3, kernelKind), /*divisor=*/1, /*bias=*/0, /*useAbs=*/true);
    return gradient;
}

TDIB EdgeImage(const TDIB& photo, Axis axis) {
    const int kernelKind = axis == Axis::Vertical ? 1 : 3;
    TDIB edges = Gradient(photo, kernelKind);
    AddMax(edges, Gradient(photo, kernelKind + 1));
    // Turns strong gradients dark, so that thresholding leaves the edges black on white.
    Invert(edges);
    DynamicThresholdAverage(edges, kThresholdWindow, kThresholdWindow, kAutomatic, kAutomatic);
    const TPoint quarter{edges.Width() / 4, edges.Height() / 4};
    // Blanks the middle of the image, where print on the sheet would otherwise add lines of its
    // own. In an image of 400 by 400 this covers 100 to 300 both ways, and only the outer quarters
    // vote.
    FillRect(edges, {quarter.X, quarter.Y, 3 * quarter.X, 3 * quarter.Y}, edges.GetWhiteValue());
    return edges;
}

// The angle is that of the line's normal, so 0 and 179 are nearly vertical lines and 90 is a
// horizontal one. A normal of 5 or 175 is 85 away from 90, hence a vertical edge with a skew of 5.
// Capping the vertical case at 44 gives a normal of exactly 45 to the horizontal axis alone, so no
// line belongs to both.
bool RunsAlong(Axis axis, int normalAngle, int maxSkew) {
    const int fromHorizontal = std::abs(normalAngle - kRightAngle);
    if (axis == Axis::Horizontal) return fromHorizontal <= std::min(maxSkew, kDiagonalAngle);
    return kRightAngle - fromHorizontal <= std::min(maxSkew, kDiagonalAngle - 1);
}

// Rewrites x cos + y sin = distance as y = a x + b. An angle of 45 and a distance of 100 give a =
// -1 and b = 141.4. Multiples of 90 are handled first, because the sine is zero at 0; for those
// lines `b` is simply the x or the y.
TEdgeLine LineOfCell(int normalAngle, double distance, int votes) {
    if (normalAngle % kRightAngle == 0) return {0, distance, votes, normalAngle == 0 ? lVert : lHorz};
    const double sine = std::sin(DegToRad(normalAngle));
    return {-std::cos(DegToRad(normalAngle)) / sine, distance / sine, votes, lObl};
}

/// The x of an edge in a row, or the y of a horizontal one in a column.
int OffsetAt(const TEdgeLine& line, Axis axis, int position) {
    if (line.Orient != lObl) return Round(line.b);
    // The slope of an oblique line from `LineOfCell` is never zero, so the division holds. With a
    // = -1 and b = 141.4, row 41 gives x = 100.
    return Round(axis == Axis::Vertical ? (position - line.b) / line.a : line.a * position + line.b);
}

EdgePair ImageBorders(const TDIB& photo, Axis axis, int votes) {
    const TLineOrient orient = axis == Axis::Vertical ? lVert : lHorz;
    return {{0, 0, votes, orient}, {0, LineCount(photo, axis) - 1.0, votes, orient}};
}

struct Search {
    int MaxSkew;
    // In votes, which a line must exceed to remain a candidate.
    int FirstThreshold;
    // The lowering of the threshold stops after one step fewer than this.
    int MaxIterations;
};

void KeepCandidates(EdgeLines& lines, const Search& search, const TEdgeLine& fallback) {
    int mostVotes = 0;
    for (const TEdgeLine& line : lines) mostVotes = std::max(mostVotes, line.Count);
    int threshold = search.FirstThreshold;
    // Lowers the threshold only until the strongest line passes. From 900 with 700 votes at most
    // it goes to 810, 729 and 656, given enough iterations, and lines with more than 656 votes
    // stay.
    for (int iteration = 1; iteration < search.MaxIterations && mostVotes <= threshold; ++iteration) {
        threshold = Round(threshold * kThresholdDecay);
    }
    std::erase_if(lines, [&](const TEdgeLine& line) { return line.Count <= threshold; });
    KeepStrongestEdgeLines(lines, kMaxCandidates);
    // The pair and corner searches can therefore count on at least one line in each half.
    if (lines.empty()) lines.push_back(fallback);
}

enum class Half { First, Second, Neither };

struct Candidates {
    EdgeLines First;
    EdgeLines Second;
};

template <class HalfOf>
Candidates FindCandidates(const TDIB& photo, Axis axis, const Search& search, HalfOf halfOf) {
    // A column of the result stands for an angle and a row for a distance, which is negative above
    // `rowOfOrigin`. One transform serves both halves.
    const TDIB votes = HoughtTransform(EdgeImage(photo, axis), 0, kStraightAngle - 1);
    const int rowOfOrigin = votes.Height() / 2 + 1;
    Candidates found;
    for (int angle = 0; angle < kStraightAngle; ++angle) {
        if (!RunsAlong(axis, angle, search.MaxSkew)) continue;
        for (int row = 0; row < votes.Height(); ++row) {
            const TEdgeLine line = LineOfCell(angle, row - rowOfOrigin, votes.GetPixelValue(angle, row));
            const Half half = halfOf(line);
            if (half != Half::Neither) (half == Half::First ? found.First : found.Second).push_back(line);
        }
    }
    // A border standing in for a missing edge gets as many votes as its length, as if every pixel
    // of it had voted.
    const EdgePair borders = ImageBorders(photo, axis, LineLength(photo, axis));
    KeepCandidates(found.First, search, borders.First);
    KeepCandidates(found.Second, search, borders.Second);
    return found;
}

// ---- Two opposite edges

/// By Heron's formula, in whole numbers.
int64_t TriangleArea(TPoint a, TPoint b, TPoint c) {
    const auto length = [](TPoint from, TPoint to) { return std::rint(PointDistance(from.X, from.Y, to.X, to.Y)); };
    const std::array sides{length(a, b), length(b, c), length(c, a)};
    const double half = std::trunc((sides[0] + sides[1] + sides[2]) / 2);
    // Rounded sides need not form a triangle: 10, 5 and 4 have a truncated half of 9 and a product
    // of -180, whose root would be no number. The maximum turns such slivers into 0.
    return Round64(std::sqrt(std::max(half * (half - sides[0]) * (half - sides[1]) * (half - sides[2]), 0.0)));
}

/// The area between the edges; 0 unless they can belong to one page.
int64_t PairScore(const TDIB& photo, Axis axis, const TEdgeLine& first, const TEdgeLine& second) {
    // Edges of one sheet should be about equally strong: against 100 votes, 75 are enough and 74
    // are not.
    if (std::min(first.Count, second.Count) < kMinStrengthRatio * std::max(first.Count, second.Count)) return 0;
    if (std::abs(EdgeLineAngle(first, second)) > kMaxAngleBetweenOpposites) return 0;

    const int last = LineLength(photo, axis) - 1;
    const int fifth = LineCount(photo, axis) / 5;
    int64_t gaps = 0;
    for (const int end : {0, last}) {
        const int64_t near = OffsetAt(first, axis, end);
        const int64_t far = OffsetAt(second, axis, end);
        const int64_t middle = (near + far) / 2;
        // The midline of the sheet must lie in the middle fifth of the image at both ends. With
        // 1000 lines that means strictly between 400 and 600.
        if (middle <= int64_t{2} * fifth || middle >= int64_t{3} * fifth) return 0;
        gaps += std::abs(far - near) + 1;
    }
    // The area of a trapezium: widths of 600 and 620 over a height of 1000 give 610000. The sum is
    // in 64 bits, so the product does not overflow for large photos.
    if (axis == Axis::Vertical) return gaps * photo.Height() / 2;
    const auto corner = [&](const TEdgeLine& line, int x) { return TPoint{x, OffsetAt(line, axis, x)}; };
    // The quadrilateral is split along the diagonal from the start of the first edge to the end of
    // the second.
    return TriangleArea(corner(first, 0), corner(first, last), corner(second, last)) +
           TriangleArea(corner(first, 0), corner(second, last), corner(second, 0));
}

EdgePair FindOppositeEdges(const TDIB& photo, Axis axis, const Search& search) {
    const int extent = LineCount(photo, axis);
    const int farEnd = axis == Axis::Vertical ? photo.Height() : photo.Width() - 1;
    const Candidates candidates = FindCandidates(photo, axis, search, [&](const TEdgeLine& line) {
        // The braces choose the overload of `std::minmax` that returns values; the one for two
        // arguments would return references to temporaries that are already gone.
        const auto [low, high] = std::minmax({OffsetAt(line, axis, 0), OffsetAt(line, axis, farEnd)});
        // An edge must stay inside the image at both ends and on one side of its middle; one that
        // crosses the middle belongs to neither half.
        if (low < 0 || high >= extent) return Half::Neither;
        if (high < extent / 2) return Half::First;
        return low >= extent / 2 ? Half::Second : Half::Neither;
    });

    EdgePair best = ImageBorders(photo, axis, 0);
    int64_t bestScore = 0;
    for (const TEdgeLine& first : candidates.First) {
        for (const TEdgeLine& second : candidates.Second) {
            const int64_t score = PairScore(photo, axis, first, second);
            // Impossible pairs score 0 and so never replace the borders; on a tie the earlier pair
            // stays.
            if (score <= bestScore) continue;
            bestScore = score;
            best = {first, second};
        }
    }
    return best;
}

// ---- Four edges

Candidates FindPageCandidates(const TDIB& photo, Axis axis, int maxSkew) {
    const Search search{maxSkew, Round(kFirstThresholdShare * LineLength(photo, axis)), kEdgeSearchIterations};
    const int middle = LineCount(photo, axis) / 2;
    return FindCandidates(photo, axis, search, [&](const TEdgeLine& line) {
        // Only the position at the start of the axis decides, so slanted edges are kept even if
        // they leave the image further on. `TabulateCorners` drops the corners that fall outside.
        const bool isFirst = axis == Axis::Vertical ? OffsetAt(line, axis, 0) < middle : line.b <= middle;
        return isFirst ? Half::First : Half::Second;
    });
}

struct Corner {
    TPoint Point;
    int Defect;  ///< The degrees by which it misses a right angle.
};

/// Where one top or bottom edge meets each of the left, or right, edges; none outside the image.
using CornerRow = std::vector<std::optional<Corner>>;

struct EdgeCorners {
    CornerRow Left;
    CornerRow Right;
};

std::vector<EdgeCorners> TabulateCorners(const EdgeLines& edges, const Candidates& sides, const TRect& image) {
    const auto cornersOf = [&](const TEdgeLine& edge, const EdgeLines& others) {
        CornerRow corners;
        for (const TEdgeLine& side : others) {
            // An entry is added before the tests, so a side without a usable corner still takes
            // its place. Index i then means the same side in every row, on which `FlanksBetween`
            // relies.
            corners.emplace_back();
            TPoint point;
            if (!edge.Intersect(side, point) || !ContainsHalfOpen(image, point)) continue;
            // Edges that meet at 87 degrees have a defect of 3.
            corners.back() = Corner{point, kRightAngle - std::abs(Round(EdgeLineAngle(side, edge)))};
        }
        return corners;
    };
    std::vector<EdgeCorners> table;
    for (const TEdgeLine& edge : edges) table.push_back({cornersOf(edge, sides.First), cornersOf(edge, sides.Second)});
    return table;
}

/// A left or right edge, cut by a top and a bottom one.
struct Flank {
    TPoint Top;
    TPoint Bottom;
    int Defect;
};

// Both rows must come from the same list of sides, so that they have equal lengths and entries
// with the same index belong to one side edge.
std::vector<Flank> FlanksBetween(const CornerRow& top, const CornerRow& bottom) {
    std::vector<Flank> flanks;
    for (size_t i = 0; i < top.size(); ++i) {
        const std::optional<Corner>& upper = top[i];
        const std::optional<Corner>& lower = bottom[i];
        if (upper && lower) flanks.push_back({upper->Point, lower->Point, upper->Defect + lower->Defect});
    }
    return flanks;
}

Quadrilateral CornersOf(const Flank& left, const Flank& right) {
    return {left.Top, right.Top, right.Bottom, left.Bottom};
}

/// The area of the bounds, less a ninetieth for each degree of defect.
int64_t PageScore(const Flank& left, const Flank& right) {
    const TRect bounds = CornersOf(left, right).Bounds();
    if (IsEmptyHalfOpen(bounds)) return 0;
    const double area = 1.0 * HalfOpenWidth(bounds) * HalfOpenHeight(bounds);
    // An area of 900000 with defects of 9 degrees in total loses a tenth and scores 810000.
    return Round64(area - 1.0 * (left.Defect + right.Defect) / kRightAngle * area);
}

struct BestPage {
    Quadrilateral Corners;
    int64_t Score = 0;

    // `Score` carries over from call to call, so the best page accumulates over all pairs of top
    // and bottom edges. A later page has to score strictly more.
    void TryAll(const std::vector<Flank>& lefts, const std::vector<Flank>& rights) {
        if (rights.empty()) return;
        // No right flank is better than one with the best of them all, which rules out most left flanks at a glance.
        Flank ideal = rights.front();
        for (const Flank& right : rights) {
            // Takes the best of each coordinate separately: top corners (900, 10) and (940, 14)
            // combine to (940, 10), which no real flank needs to have. It serves for comparison
            // only and never becomes a result.
            ideal = {{std::max(ideal.Top.X, right.Top.X), std::min(ideal.Top.Y, right.Top.Y)},
                     {std::max(ideal.Bottom.X, right.Bottom.X), std::max(ideal.Bottom.Y, right.Bottom.Y)},
                     std::min(ideal.Defect, right.Defect)};
        }
        for (const Flank& left : lefts) {
            if (PageScore(left, ideal) <= Score) continue;
            for (const Flank& right : rights) {
                if (const int64_t score = PageScore(left, right); score > Score)
                    *this = {CornersOf(left, right), score};
            }
        }
    }
};

}  // namespace

// Searches at the photo's own size, so `firstThreshold` counts votes at that scale, whereas
// `FindPageByEdges` derives its threshold from the reduced copy.
EdgePair FindLeftRightPageEdges(const TDIB& photo, int maxSkew, int firstThreshold, int maxIterations) {
    return FindOppositeEdges(photo, Axis::Vertical, {maxSkew, firstThreshold, maxIterations});
}

EdgePair FindTopBottomPageEdges(const TDIB& photo, int maxSkew, int firstThreshold, int maxIterations) {
    return FindOppositeEdges(photo, Axis::Horizontal, {maxSkew, firstThreshold, maxIterations});
}

Quadrilateral FindPageByEdges(const TDIB& photo, int maxSkew, int workingReductionFactor) {
    const int factor = std::max(workingReductionFactor, 1);
    const TDIB working = EdgeSearchCopy(photo, factor);
    const TRect whole = working.ImageRect();
    const Candidates ends = FindPageCandidates(working, Axis::Horizontal, maxSkew);
    const Candidates sides = FindPageCandidates(working, Axis::Vertical, maxSkew);
    // Tabulated once, as every top edge is combined with all the bottom ones.
    const std::vector<EdgeCorners> bottoms = TabulateCorners(ends.Second, sides, whole);

    // The whole image with a score of 0 remains the answer if no four corners score above it.
    BestPage best{{{0, 0}, {whole.Right, 0}, {whole.Right, whole.Bottom}, {0, whole.Bottom}}};
    for (const EdgeCorners& top : TabulateCorners(ends.First, sides, whole)) {
        for (const EdgeCorners& bottom : bottoms) {
            best.TryAll(FlanksBetween(top.Left, bottom.Left), FlanksBetween(top.Right, bottom.Right));
        }
    }
    return best.Corners.Scaled(factor);
}

TDIB EdgeSearchCopy(const TDIB& photo, int reductionFactor) {
    // A factor below 1 counts as 1, and no side shrinks to nothing: 3 pixels reduced by 8 round to
    // 0 and become 1.
    const auto reduced = [&](int size) { return std::max(Round(1.0 * size / std::max(reductionFactor, 1)), 1); };
    TDIB copy = Duplicate(photo);
    // Turning grey comes before scaling, so that interpolation can blend levels even in a 1-bit
    // photo.
    SetPixelFormat(copy, pf8bit);
    Scale(copy, reduced(photo.Width()), reduced(photo.Height()), /*interpolate=*/true);
    AutoContrast(copy, kContrastPercentile);
    return copy;
}

}  // namespace quorio
