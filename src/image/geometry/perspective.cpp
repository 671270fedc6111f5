/*
 * Turns a photographed page into a flat, upright image, either from given corners or from edges it
 * searches for. The document conversion looks for the sides in a small grey copy, spans a strip
 * between them, and cuts that strip with the top and bottom edges. The corners found are in
 * working pixels, so they are multiplied by the reduction before the full-size photo is warped.
 * With a booklet, two halves are tried first, and a single page is the fallback. Results are built
 * in separate images, and the caller's photo is replaced as the last step.
 */
#include "image/geometry/perspective.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "image/core/scale.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "image/filters/hough.h"
#include "image/filters/merge.h"
#include "image/geometry/page_edges.h"
#include "image/geometry/shift.h"
#include "image/geometry/warp.h"

namespace quorio {
namespace {

// The working copy is smaller by this factor, and the corners found in it are scaled up by the
// same one. The two uses must agree, or the warp would read the wrong part of the photo.
constexpr int kReduction = 8;
constexpr int kMaxSkew = 15;

// The share of an edge's length that must vote for it at first.
constexpr double kEdgeShare = 0.75;
constexpr double kWholeWidthEdgeShare = 0.66;

/// How far from the middle a fold may lie, as a share of one page's width.
constexpr double kFoldTolerance = 0.15;

TPoint Midpoint(TPoint a, TPoint b) {
    return {CheckedAdd(a.X, b.X) / 2, CheckedAdd(a.Y, b.Y) / 2};
}

int64_t RoundedDistance(TPoint a, TPoint b) {
    return Round64(PointDistance(a.X, a.Y, b.X, b.Y));
}

// Pairs corners by index in `Flattened` and names them in `FindSinglePage`, so the order from the
// top left on is relied on in both places.
std::array<TPoint, 4> Clockwise(const Quadrilateral& corners) {
    return {corners.TopLeft, corners.TopRight, corners.BottomRight, corners.BottomLeft};
}

TDIB Flattened(const TDIB& photo, const Quadrilateral& corners) {
    const TRect box = corners.Bounds();
    const auto from = Clockwise(corners);
    const auto to =
        Clockwise({{box.Left, box.Top}, {box.Right, box.Top}, {box.Right, box.Bottom}, {box.Left, box.Bottom}});
    // A control point ties a place in the result to the place in the photo it is taken from, in
    // that order. Four corners and four side midpoints make eight.
    std::vector<ControlPoint> points;
    const auto add = [&](TPoint result, TPoint source) {
        points.push_back({{1.0 * result.X, 1.0 * result.Y}, {1.0 * source.X, 1.0 * source.Y}});
    };
    for (size_t i = 0; i < from.size(); ++i) add(to[i], from[i]);
    for (size_t i = 0; i < from.size(); ++i) {
        // The remainder closes the ring: after the bottom left corner (3) comes the top left (0).
        const size_t next = (i + 1) % from.size();
        add(Midpoint(to[i], to[next]), Midpoint(from[i], from[next]));
    }
    TDIB page = Warp(photo, points, std::tuple_size_v<WarpPolynomial>, ipNearest, 0);
    Crop(page, box);
    return page;
}

// Both halves share the same two fold points, so that no gap or overlap lies between them. A top
// edge from x 0 to 101 is split at 50.
std::array<Quadrilateral, 2> Halves(const Quadrilateral& whole) {
    const TPoint top = Midpoint(whole.TopLeft, whole.TopRight);
    const TPoint bottom = Midpoint(whole.BottomRight, whole.BottomLeft);
    return {{{whole.TopLeft, top, bottom, whole.BottomLeft}, {top, whole.TopRight, whole.BottomRight, bottom}}};
}

/// The search in the working copy. It starts from the page's sides, and the strip that lies between them.
struct PageSearch {
    TDIB Working;
    EdgePair Sides;
    Quadrilateral Strip;

    bool FindStrip() {
        // A side must first gather votes for three quarters of the copy's height: 300 votes at a
        // height of 400.
        Sides = FindLeftRightPageEdges(Working, kMaxSkew, Round(kEdgeShare * Working.Height()), kEdgeSearchIterations);
        // The chain stops at the first line that misses a row, which leaves `Strip` partly filled.
        // It may be used only after true is returned.
        return Sides.First.IntersectTopRow(Working, Strip.TopLeft) &&
               Sides.Second.IntersectTopRow(Working, Strip.TopRight) &&
               Sides.Second.IntersectBottomRow(Working, Strip.BottomRight) &&
               Sides.First.IntersectBottomRow(Working, Strip.BottomLeft);
    }

    /// The strip, cut by the top and bottom edges of its left and its right part.
    Quadrilateral CutBy(const EdgePair& left, const EdgePair& right) const {
        Quadrilateral corners = Strip;
        Sides.First.Intersect(left.First, corners.TopLeft);
        Sides.Second.Intersect(right.First, corners.TopRight);
        Sides.Second.Intersect(right.Second, corners.BottomRight);
        Sides.First.Intersect(left.Second, corners.BottomLeft);
        return corners;
    }
};

EdgePair FindEnds(const TDIB& working, const Quadrilateral& strip, double share) {
    // The strip's width is measured along its top row, from which the first vote threshold
    // follows.
    const int threshold = Round(share * static_cast<double>(RoundedDistance(strip.TopLeft, strip.TopRight)));
    return FindTopBottomPageEdges(working, kMaxSkew, threshold, kEdgeSearchIterations);
}

EdgePair FindEndsOfHalf(const TDIB& working, const Quadrilateral& half) {
    // The blanking needs a copy of its own, because the other half and the fallback to a single
    // page still search the shared working image.
    TDIB alone = Duplicate(working);
    CleanTrapezoid(alone, half, alone.GetBlackValue());
    return FindEnds(alone, half, kEdgeShare);
}

/// Whether the edges of the two halves meet about halfway from `left` to `right`. Parallel ones pass too.
bool MeetInFold(const TEdgeLine& leftEdge, const TEdgeLine& rightEdge, TPoint left, TPoint right) {
    // Starting from the midpoint is what lets parallel edges pass: without a crossing, the point
    // is still halfway.
    TPoint fold = Midpoint(left, right);
    leftEdge.Intersect(rightEdge, fold);
    const int64_t half = RoundedDistance(left, right) / 2;
    // Only the distance from `left` counts. With ends 200 apart, half is 100, so a fold at 114
    // passes and one at 116 does not.
    return static_cast<double>(std::abs(half - RoundedDistance(left, fold))) <=
           kFoldTolerance * static_cast<double>(half);
}

std::optional<Quadrilateral> FindFacingPages(const PageSearch& search) {
    const Quadrilateral& strip = search.Strip;
    const EdgePair left = FindEndsOfHalf(search.Working, Halves(strip)[0]);
    const EdgePair right = FindEndsOfHalf(search.Working, Halves(strip)[1]);
    // Tops and bottoms must both meet near the middle; otherwise the caller treats the photo as
    // one page.
    if (!MeetInFold(left.First, right.First, strip.TopLeft, strip.TopRight) ||
        !MeetInFold(left.Second, right.Second, strip.BottomLeft, strip.BottomRight)) {
        return std::nullopt;
    }
    // This yields the four outer corners only. The fold is derived again later, by `Halves`, as
    // the midpoints between them.
    return search.CutBy(left, right);
}

Quadrilateral FindSinglePage(const PageSearch& search) {
    constexpr std::array kNames{"Top/left", "Top/right", "Bottom/right", "Bottom/left"};
    // One pair of ends serves both the left and the right corners, and is sought with a lower
    // share of votes than the ends of a half.
    const EdgePair ends = FindEnds(search.Working, search.Strip, kWholeWidthEdgeShare);
    const Quadrilateral page = search.CutBy(ends, ends);
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (ContainsInclusive(search.Working.ImageRect(), Clockwise(page)[i])) continue;
        throw Exception(std::string(kNames[i]) + " document corner outside of image!");
    }
    return page;
}

/// The other side of a picture of the proportions `side` to `known`, once `known` has become `scaled`.
int InProportion(int side, int known, int scaled) {
    // A picture 800 wide and 1200 high, brought to a width of 1000, gets the height 1200 / 800 *
    // 1000 = 1500. The minimum of 1 keeps a very flat picture from losing its last row.
    return std::max(Round(1.0 * side / known * scaled), 1);
}

TDIB FlattenedSideBySide(const TDIB& photo, const Quadrilateral& spread) {
    TDIB left = Flattened(photo, Halves(spread)[0].Scaled(kReduction));
    TDIB right = Flattened(photo, Halves(spread)[1].Scaled(kReduction));
    // The right page takes the left one's height. With pages of 800 x 1200 and 700 x 1000, the
    // right one becomes 840 x 1200 and the result 1640 wide.
    Scale(right, InProportion(right.Width(), right.Height(), left.Height()), left.Height(), /*interpolate=*/true);
    // The seam is read before `Resize` widens the left page, since it is also where the right page
    // is merged in.
    const int seam = left.Width();
    Resize(left, CheckedAdd(seam, right.Width()), left.Height(), 0);
    Merge(left, right, seam, 0);
    return left;
}

}  // namespace

void CorrectPerspectiveAndCrop(TDIB& photo, const Quadrilateral& corners) {
    photo.ReplaceContent(Flattened(photo, corners));
}

void CropPageByEdges(TDIB& photo, int maxSkew, int workingReductionFactor) {
    CorrectPerspectiveAndCrop(photo, FindPageByEdges(photo, maxSkew, workingReductionFactor));
}

void ConvertPhotoToDocument(TDIB& photo, int expectedWidth, int /*expectedHeight*/, int expectedHorzResolution,
                            int expectedVertResolution, bool booklet) {
    PageSearch search{EdgeSearchCopy(photo, kReduction), {}, {}};
    // Without two sides that cross the top and bottom rows, the photo is left as it was,
    // resolutions included.
    if (!search.FindStrip()) return;
    const std::optional<Quadrilateral> spread = booklet ? FindFacingPages(search) : std::nullopt;
    TDIB document =
        spread ? FlattenedSideBySide(photo, *spread) : Flattened(photo, FindSinglePage(search).Scaled(kReduction));
    if (expectedWidth > 0) {
        Scale(document, expectedWidth, InProportion(document.Height(), document.Width(), expectedWidth),
              /*interpolate=*/true);
    }
    document.SetXResolution(expectedHorzResolution);
    document.SetYResolution(expectedVertResolution);
    // Everything up to here worked on `document`, so an exception from the search or the warp
    // leaves the photo unchanged.
    photo.ReplaceContent(std::move(document));
}

}  // namespace quorio
