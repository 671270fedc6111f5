/*
 * Measures the missing corners of a document on a black background and the notches in its edges.
 * `Check21` builds one `Surround`, which holds the black run at every position of each side and an
 * integral image for counting black in rectangles. The corners come first, because `Notches` takes
 * their triangles off the runs before it looks for stretches that stand out. Measuring is done in
 * pixels, and the results are converted to hundredths by the resolution at the end.
 */
#include "image/geometry/cheque.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/numbers.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/geometry/borders.h"
#include "image/geometry/line_fitting.h"
#include "image/measure/integral_image.h"

namespace quorio {
namespace {

using enum Side;

// Leaves room for a few light specks: a square of 20 by 20 still counts as solid with 396 of its
// 400 pixels black.
constexpr double kSolidShare = 0.99;
constexpr double kTriangleShare = 0.45;  ///< a little less than the half of its box that a triangle fills
constexpr double kNotchShare = 0.5;
constexpr double kNotchShrinkage = 0.9;
constexpr double kMeanPerThreshold = 3;

/// Where the left or right side meets the top or bottom.
struct Corner {
    Side Across;
    Side Along;
};

/// A stretch of positions along a side.
struct Notch {
    int First;
    int Last;
    // The longest whole run in the stretch, including what a missing corner contributes to it.
    int Depth;
};

/// The black around the document, measured in pixels.
class Surround {
public:
    // The value of a side serves as the index into `FRuns`, and each list has one entry per
    // position, in order, so that a position can be looked up directly.
    explicit Surround(const TDIB& image) : FImage(image), FIntegral(GetIntegralImage(image)) {
        for (const Side side : kSides) {
            for (int position = 0; position < LineLength(image, AxisOf(side)); ++position)
                FRuns[static_cast<size_t>(side)].push_back(BlackRunFrom(image, side, position));
        }
    }

    /// The size of the triangle that a line through the ends of the runs near the corner cuts off.
    TPoint MissingCorner(Corner corner) const {
        TRansacLineFitting fitting;
        fitting.SelectionMethod = rsm_Every;
        for (const TPoint point : RunEndsNear(corner)) fitting.AddPoint(point);
        if (!fitting.CanFit()) return {};
        fitting.Execute();
        if (!fitting.BestLine.IsOblique()) return {};

        const int x = fitting.BestLine.GetX(LineAtDepth(FImage, corner.Along, 0));
        const int y = fitting.BestLine.GetY(LineAtDepth(FImage, corner.Across, 0));
        // The two values come from different points, the crossings with the top or bottom and with
        // the left or right edge; one call checks that both lie within the image.
        if (!FImage.Contains(x, y)) return {};
        const TPoint size{LineAtDepth(FImage, corner.Across, x) + 1, LineAtDepth(FImage, corner.Along, y) + 1};
        // A line that crosses the edges 60 and 40 pixels from the corner has a box of 2400 pixels,
        // so more than 1080 must be black; a full triangle has about 1200. The factor 1.0 keeps
        // the product out of `int`, where it could overflow.
        return BlackIn(corner, size) > kTriangleShare * (1.0 * size.X * size.Y) ? size : TPoint{};
    }

    /// The stretches whose runs stand out, once the missing corners at the side's two ends are taken off them.
    std::vector<TRect> Notches(Side side, TPoint startCorner, TPoint endCorner) const {
        const std::vector<int>& runs = Runs(side);
        const std::vector<int> excess = RunsBeyondCorners(side, startCorner, endCorner);
        const int threshold = NotchThreshold(excess);
        const int length = static_cast<int>(runs.size());

        std::vector<TRect> notches;
        for (int first = 0; first < length; ++first) {
            int end = first;
            while (end < length && excess[end] > threshold) ++end;
            // A stretch needs at least two positions and may not touch an end of the side. With a
            // threshold of 5 its runs have an excess of 6 or more, and the longest whole run must
            // reach 11. Resuming after `end` loses nothing, since that position is not above the
            // threshold.
            if (end - first >= 2 && first > 0 && end < length) {
                const Notch notch{first, end - 1, *std::max_element(runs.begin() + first, runs.begin() + end)};
                if (notch.Depth > 2 * threshold) notches.push_back(RectOf(side, WithoutTip(side, notch)));
            }
            first = end;
        }
        return notches;
    }

private:
    const std::vector<int>& Runs(Side side) const { return FRuns[static_cast<size_t>(side)]; }

    int BlackIn(Corner corner, TPoint size) const {
        const int first = LineAtDepth(FImage, corner.Across, 0);
        const int last = LineAtDepth(FImage, corner.Across, size.X - 1);
        return CountPixelsAsIntegralImage(FIntegral, BandAlong(FImage, corner.Along, first, last, size.Y - 1));
    }

    /// As far from the corner as the largest black square in it reaches.
    std::vector<TPoint> RunEndsNear(Corner corner) const {
        const int limit = std::min(FImage.Width(), FImage.Height()) - 1;
        const auto isSolid = [&](int size) {
            return BlackIn(corner, {size, size}) >= kSolidShare * (1.0 * size * size);
        };
        // Size 1 is taken without a test; an image one pixel wide or high gives 0 and so no
        // points. In a full triangle of 60 by 40 the square grows to about 24, where it meets the
        // slanted edge.
        int reach = std::min(1, limit);
        while (reach < limit && isSolid(reach + 1)) ++reach;

        std::vector<TPoint> points;
        const auto addRunEnd = [&](Side side, int position) {
            const int run = Runs(side)[position];
            // `run` black pixels fill the depths 0 to `run - 1`, so this point is the first one
            // past the black.
            if (run > 0) points.push_back(PointAtDepth(FImage, side, position, run));
        };
        for (int distance = reach; distance >= 1; --distance) {
            addRunEnd(corner.Along, LineAtDepth(FImage, corner.Across, distance));
            addRunEnd(corner.Across, LineAtDepth(FImage, corner.Along, distance));
        }
        return points;
    }

    std::vector<int> RunsBeyondCorners(Side side, TPoint startCorner, TPoint endCorner) const {
        // Seen from the side, X is a triangle's length and Y its depth.
        const TPoint start = PointOn(AxisOf(side), startCorner.Y, startCorner.X);
        const TPoint end = PointOn(AxisOf(side), endCorner.Y, endCorner.X);
        const auto depthAt = [](TPoint triangle, int distance) {
            // The depth falls evenly along the triangle: with length 60 and depth 40 it is 40 at
            // distance 0, 20 at 30, and 0 from 60 on. A missing triangle has length 0 and never
            // gets to the division.
            return distance < triangle.X ? Round(1.0 * triangle.Y / triangle.X * (triangle.X - distance)) : 0;
        };
        std::vector<int> excess = Runs(side);
        const int last = static_cast<int>(excess.size()) - 1;
        for (int position = 0; position <= last; ++position)
            excess[position] -= position < start.X ? depthAt(start, position) : depthAt(end, last - position);
        return excess;
    }

    static int NotchThreshold(const std::vector<int>& excess) {
        double sum = 0;
        int count = 0;
        for (const int depth : excess) {
            sum += std::max(depth, 0);
            count += depth > 0;
        }
        // A third of the mean of the positive depths: 3, 0, -2 and 27 have the mean 15 and give 5.
        // The result is 0 only if no depth is positive, and then no stretch can exceed it either.
        return count == 0 ? 0 : std::max(1, Round(sum / count / kMeanPerThreshold));
    }

    /// On all sides but the left it includes the first line beyond the black.
    TRect RectOf(Side side, const Notch& notch) const {
        return BandAlong(FImage, side, notch.First, notch.Last, side == Left ? notch.Depth - 1 : notch.Depth);
    }

    /// On the left and right a notch may run on into a printed line, so it is cut back to where it is half black.
    Notch WithoutTip(Side side, const Notch& notch) const {
        if (AxisOf(side) == Axis::Horizontal) return notch;
        const auto isHalfBlack = [&](int depth) {
            const int black = CountPixelsAsIntegralImage(FIntegral, RectOf(side, {notch.First, notch.Last, depth}));
            return black >= kNotchShare * depth * (notch.Last - notch.First + 1);
        };
        int depth = notch.Depth;
        while (depth >= 1 && !isHalfBlack(depth)) --depth;
        // Small cuts are ignored. A notch of depth 100 that is half black at 40 is cut to 41, but
        // one that is half black at 95 keeps its 100, since 96 is not below 90.
        return depth + 1 < kNotchShrinkage * notch.Depth ? Notch{notch.First, notch.Last, depth + 1} : notch;
    }

    const TDIB& FImage;
    TDIB FIntegral;
    std::array<std::vector<int>, kSides.size()> FRuns;
};

// The axes are converted separately, as their resolutions may differ: 60 pixels at a resolution of
// 200 become 30. Both must be nonzero.
TPoint InHundredths(const TDIB& image, TPoint pixels) {
    return {Round(pixels.X * 100.0 / image.XResolution()), Round(pixels.Y * 100.0 / image.YResolution())};
}

TBlobList InHundredths(const TDIB& image, const std::vector<TRect>& rects) {
    TBlobList list;
    for (const TRect& rect : rects) {
        const TPoint topLeft = InHundredths(image, TPoint{rect.Left, rect.Top});
        const TPoint bottomRight = InHundredths(image, TPoint{rect.Right, rect.Bottom});
        list.Add(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
    }
    return list;
}

}  // namespace

int Check21(const TDIB& image, ChequeDamage& damage) {
    if (image.XResolution() <= 0 || image.YResolution() <= 0) throw EQuorvaleException("Invalid image resolution!");
    RequirePixels(image);
    const Surround surround(image);
    const TPoint topLeft = surround.MissingCorner({Left, Top});
    const TPoint topRight = surround.MissingCorner({Right, Top});
    const TPoint bottomRight = surround.MissingCorner({Right, Bottom});
    const TPoint bottomLeft = surround.MissingCorner({Left, Bottom});
    // The corners are passed in the order in which positions run along a side, left before right
    // and top before bottom; swapped, each triangle would be taken off the wrong end. `damage` is
    // assigned only once everything has been measured, so an exception before that leaves it as it
    // was.
    damage = {
        .TopLeftAngle = InHundredths(image, topLeft),
        .TopRightAngle = InHundredths(image, topRight),
        .BottomRightAngle = InHundredths(image, bottomRight),
        .BottomLeftAngle = InHundredths(image, bottomLeft),
        .TopEdgeTearFold = InHundredths(image, surround.Notches(Top, topLeft, topRight)),
        .RightEdgeTearFold = InHundredths(image, surround.Notches(Right, topRight, bottomRight)),
        .BottomEdgeTearFold = InHundredths(image, surround.Notches(Bottom, bottomLeft, bottomRight)),
        .LeftEdgeTearFold = InHundredths(image, surround.Notches(Left, topLeft, bottomLeft)),
    };
    return 0;
}

}  // namespace quorio
