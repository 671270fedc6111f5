/*
 * Measures how far the edges of a tilted sheet recede from the box around it, and turns that into
 * corner points, angles or a tighter rectangle. The public functions build a `Wedges` from an
 * image and a box; its `EdgeAlong` picks the thin end of a side, `Thickness` sweeps lines from
 * there, and `IsInBorder` judges each line by its light pixels. The resulting `PaperEdge` values
 * are then combined. `Wedges` keeps a reference to the image, which therefore has to outlive it.
 */
#include "image/geometry/border_corners.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/line_walk.h"
#include "image/core/pixel_maps.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/geometry/borders.h"

namespace quorio {
namespace {

using enum Side;

// In degrees, for a search whose caller gives no limit; over a line of 1000 pixels it allows a
// sweep of Round(0.1736 * 1000) = 174 lines.
constexpr double kUsualMaxAngle = 10;

/// The lines at which the paper's edge along a side begins and ends.
struct PaperEdge {
    int AtStart;
    int AtEnd;
};

// An 8-bit image that stores black as the highest level is inverted, so its dark pixels are those
// with light levels.
PixelClass DarkPixels(const TDIB& image) {
    const int black = image.GetBlackValue();
    if (image.PixelFormat() == pf1bit) return {{black, black}};
    return {image.PixelFormat() == pf8bit && black == kWhiteLevel ? kLightLevels : kDarkLevels};
}

PixelClass LightPixels(const TDIB& image) {
    const int white = image.GetWhiteValue();
    if (image.PixelFormat() == pf1bit) return {{white, white}};
    return {image.PixelFormat() == pf8bit && white == 0 ? LevelRange{0, kLightLevels.Low} : kLightLevels};
}

/// The sweeps through the wedges around one sheet.
class Wedges {
public:
    // Each side is grown in 64 bits, since an edge at the limit of `int` would overflow, and then
    // clamped to lines that the image has. The clamp needs at least one line, as its upper bound
    // would otherwise be -1.
    Wedges(const TDIB& image, const TRect& box, double whitePercent, double maxAngle)
        : FImage(image),
          FLight(LightPixels(image)),
          FWhitePercent(whitePercent),
          FSine(std::sin(DegToRad(maxAngle))),
          FHasPaper(IsMonoGrayOrColor(image) && !IsEmptyInclusive(ClipToImage(image, box))),
          FBox(RectOfSides([&](Side side) {
              const int64_t grown = int64_t{EdgeOf(box, side)} - Inward(side);
              return static_cast<int>(std::clamp<int64_t>(grown, 0, LineCount(image, AxisOf(side)) - 1));
          })) {}

    /// Grown by a pixel, so that its sides lie in the border.
    const TRect& Box() const { return FBox; }

    PaperEdge EdgeAlong(Side side) const {
        const int line = EdgeOf(FBox, side);
        if (!FHasPaper) return {line, line};
        const Axis axis = AxisOf(side);
        const int first = EdgeOf(FBox, StartOf(axis));
        const int last = EdgeOf(FBox, EndOf(axis));
        const int half = (last - first + 1) / 2;
        const auto darkFrom = [&](int position) {
            return CountPixelsOfClass(FImage, DarkPixels(FImage), axis, PointOn(axis, line, position), half);
        };
        // The paper touches the box in the lighter half.
        const int excess = darkFrom(first) - darkFrom(first + half);
        // A darker first half means that the paper touches the box near `last`, so the sweep
        // pivots there and only the start moves. Equal halves move neither end.
        return {line + (excess > 0 ? Inward(side) * Thickness(side, last, first) : 0),
                line + (excess < 0 ? Inward(side) * Thickness(side, first, last) : 0)};
    }

private:
    /// The deepest that a sweep gets at `thickEnd`, from any pivot in the quarter of the side next to `thinEnd`.
    /// Pivots there lie in the border right up to where the paper touches the box; from the thick end instead, every
    /// line would run into the paper at that touching corner, and no point would ever move.
    int Thickness(Side side, int thinEnd, int thickEnd) const {
        const Axis axis = AxisOf(side);
        // The lines between this side and the opposite edge of the image. Without this limit on
        // `reach`, the far end of a swept line could leave the image.
        const int room = LineCount(FImage, axis) - 1 - LineAtDepth(FImage, side, EdgeOf(FBox, side));
        const int reach = std::min(Round(FSine * LineLength(FImage, axis)), room);
        const int towardsThick = thickEnd > thinEnd ? 1 : -1;

        int thickness = 0;
        for (int offset = (std::abs(thickEnd - thinEnd) + 1) / 4; offset >= 0 && thickness < reach; --offset) {
            const int pivot = thinEnd + offset * towardsThick;
            // Most pivots cannot beat the best so far, and one line shows it.
            if (!IsInBorder(side, pivot, thickEnd, thickness + 1)) continue;
            // Counting restarts at 0, because a line may pass at `thickness + 1` and yet fail at a
            // shallower depth. Such a pivot ends below the best so far, and the maximum discards
            // it, even the -1 of a failure at depth 0.
            int depth = 0;
            while (depth <= reach && IsInBorder(side, pivot, thickEnd, depth)) ++depth;
            thickness = std::max(thickness, depth - 1);
        }
        return thickness;
    }

    /// Of the line from the side at `pivot` to `depth` inside it at `end`.
    bool IsInBorder(Side side, int pivot, int end, int depth) const {
        const int line = EdgeOf(FBox, side);
        const TPoint from = PointOn(AxisOf(side), line, pivot);
        const TPoint to = PointOn(AxisOf(side), line + Inward(side) * depth, end);
        int light = 0;
        ExecProcForPixelInLine(from.X, from.Y, to.X, to.Y, [&](int x, int y) { light += IsLight(x, y); });
        // The allowance depends on the positions along the side, not on the depth: from 250 to 999
        // there are 750, so at 2 percent 15 light pixels pass and 16 do not.
        return light <= Round((std::abs(end - pivot) + 1) * FWhitePercent / 100);
    }

    bool IsLight(int x, int y) const {
        const bool isColor = FImage.PixelFormat() == pf24bit;
        return FLight.Levels.Contains(isColor ? ColorToGray(ColorAt(FImage.Row(y), x), FLight.Mode)
                                              : FImage.GetPixelValue(x, y));
    }

    const TDIB& FImage;
    PixelClass FLight;
    double FWhitePercent;
    double FSine;
    bool FHasPaper;
    TRect FBox;
};

/// The edge is taken to be as long as that side of `box`.
double AngleOf(const Wedges& wedges, Side side, const TRect& box) {
    const int length = HalfOpenWidth(SeenAlong(AxisOf(side), box));
    if (length <= 0) return 0;
    const PaperEdge edge = wedges.EdgeAlong(side);
    // The axes take opposite signs so that one turn of the sheet has the same sign on every side:
    // counter-clockwise, the top edge climbs to smaller rows rightward, while the left edge moves
    // to larger columns downward. A top edge from row 40 to row 5 over 1000 pixels gives
    // asin(0.035), about 2 degrees.
    const double rise = AxisOf(side) == Axis::Vertical ? edge.AtEnd - edge.AtStart : edge.AtStart - edge.AtEnd;
    // The sweep is bounded by the image's length, not the box's, so in a small box the rise can
    // exceed `length`, and `asin` has no result beyond 1.
    return RadToDeg(std::asin(std::clamp(rise / length, -1.0, 1.0)));
}

double AngleOfSide(const TDIB& image, Side side, double whitePercent, TRect box, double maxAngle) {
    RequireFormat(image, pf8bit);
    const TRect whole = image.ImageRect();
    if (box.Right == 0) box.Right = whole.Right;
    if (box.Bottom == 0) box.Bottom = whole.Bottom;
    const Wedges wedges(image, box, whitePercent, maxAngle);
    return AngleOf(wedges, side, wedges.Box());
}

}  // namespace

BorderPoints FindBlackBorderPoints(const TDIB& image, double whitePercent, double maxAngle, const TRect& internalRect) {
    RequirePixels(image);
    const Wedges wedges(image, internalRect, whitePercent, maxAngle);
    const PaperEdge left = wedges.EdgeAlong(Left);
    const PaperEdge top = wedges.EdgeAlong(Top);
    const PaperEdge right = wedges.EdgeAlong(Right);
    const PaperEdge bottom = wedges.EdgeAlong(Bottom);
    return {{left.AtStart, top.AtStart},
            {right.AtStart, top.AtEnd},
            {right.AtEnd, bottom.AtEnd},
            {left.AtEnd, bottom.AtStart}};
}

double FindSkewBlackBorderLeft8bit(const TDIB& image, double whitePercent, const TRect& internalRect, double maxAngle) {
    return AngleOfSide(image, Left, whitePercent, internalRect, maxAngle);
}

double FindSkewBlackBorderTop8bit(const TDIB& image, double whitePercent, const TRect& internalRect, double maxAngle) {
    return AngleOfSide(image, Top, whitePercent, internalRect, maxAngle);
}

double FindSkewBlackBorderRight8bit(const TDIB& image, double whitePercent, const TRect& internalRect,
                                    double maxAngle) {
    return AngleOfSide(image, Right, whitePercent, internalRect, maxAngle);
}

double FindSkewBlackBorderBottom8bit(const TDIB& image, double whitePercent, const TRect& internalRect,
                                     double maxAngle) {
    return AngleOfSide(image, Bottom, whitePercent, internalRect, maxAngle);
}

double DetectSkewUsingBlackBorders(const TDIB& image, double maxWhitePercent, double maxAngle, double& hSkewAngle,
                                   double& vSkewAngle) {
    const TRect box = FindBlackBorder(image, maxWhitePercent, 0);
    const Wedges wedges(image, box, maxWhitePercent, maxAngle);
    const auto steeperOf = [&](Side preferred, Side other) {
        return std::max(AngleOf(wedges, preferred, box), AngleOf(wedges, other, box),
                        [](double a, double b) { return std::abs(a) < std::abs(b); });
    };
    hSkewAngle = steeperOf(Bottom, Top);
    vSkewAngle = steeperOf(Left, Right);
    // Angles of 2 and 1 give 1.5, while 2 and -1 give 0. An angle of 0 does not count as opposite,
    // so 2 and 0 still give 1.
    return hSkewAngle * vSkewAngle < 0 ? 0 : (hSkewAngle + vSkewAngle) / 2;
}

TRect FindSkewedBlackBorder(const TDIB& image, double whitePercent, TAggressivity aggressivity) {
    const TRect box = FindBlackBorder(image, whitePercent, 0);
    if (image.PixelFormat() != pf8bit || IsEmptyInclusive(box)) return box;
    const Wedges wedges(image, box, whitePercent, kUsualMaxAngle);
    return RectOfSides([&](Side side) {
        const PaperEdge edge = wedges.EdgeAlong(side);
        if (aggressivity != aLow && aggressivity != aHigh) return (edge.AtStart + edge.AtEnd) / 2;
        // `aLow` takes the outer end of the edge and `aHigh` the inner one; on the far sides,
        // where inward means smaller, the choice flips. A left edge from 10 to 30 gives 10, 20 or
        // 30 for low, medium and high.
        const bool takesLarger = (aggressivity == aLow) == IsFar(side);
        return takesLarger ? std::max(edge.AtStart, edge.AtEnd) : std::min(edge.AtStart, edge.AtEnd);
    });
}

}  // namespace quorio
