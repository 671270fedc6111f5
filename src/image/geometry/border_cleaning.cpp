/*
 * Paints dark scan borders in the paper colour and softens the edge this leaves. The automatic way
 * scans each line inwards from the page's sides, paints the dark run it meets there and remembers
 * where the run ended; these seam points are then smoothed by averaging lightness around them.
 * Cleaning around a given area paints whole bands instead and needs no scan. Positions are
 * expressed as a side, a place along it and a depth from it, so one piece of code serves all four
 * sides.
 */
#include "image/geometry/border_cleaning.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/bit_plane.h"
#include "image/core/drawing.h"
#include "image/core/pixel_color.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/geometry/side.h"
#include "image/measure/histogram.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/page_colors.h"

namespace quorio {
namespace {

constexpr int kMiddleLevel = 128;
constexpr int kSeamRadius = 2;
constexpr int kSeamIterations = 2;

// Paper colour and threshold are taken once, from the page before any painting, so that cleaning
// one pair of sides does not shift them for the next. The seam collects points over all calls.
class BorderPainter {
public:
    // The threshold is at least 1 because a pixel counts as dark only below it; with 0 not even
    // pure black would. A negative hole limit stands for the pixels in about one millimetre.
    BorderPainter(TDIB& page, double maxInches, int maxHoles)
        : FPage(page),
          FPaper(GetBackGroundValue(page)),
          FThreshold(page.PixelFormat() == pf1bit ? kMiddleLevel : std::max(OtsuThreshold(CalcHisto(page)), 1)),
          FMaxHoles(maxHoles < 0 ? Trunc(page.XResolution() / kRoughMillimetresPerInch) : maxHoles),
          FMaxInches(maxInches) {}

    /// Cleans both ends of every line that crosses the two sides. Each line sees what was painted before it.
    void CleanBetween(Side near, Side far) {
        const int nearReach = Reach(near);
        const int farReach = Reach(far);
        for (int position = 0; position < LineLength(FPage, AxisOf(near)); ++position) {
            CleanRun(near, position, nearReach);
            CleanRun(far, position, farReach);
        }
    }

    /// The innermost dark pixel of every run, painted or not.
    const TPointList& Seam() const { return FSeam; }

private:
    /// How many lines are scanned. One always remains beyond them.
    int Reach(Side side) const {
        // The far sides are scanned one line less: half an inch at 300 dpi gives 150 lines at a
        // near side and 149 at a far one. The cap of one less than the line count lets CleanRun
        // look at the pixel just past a run without leaving the image.
        const int lines = std::max(Round(DepthResolution(FPage, side) * FMaxInches), 0);
        return std::min(IsFar(side) ? lines - 1 : lines, LineCount(FPage, AxisOf(side)) - 1);
    }

    bool IsDark(Side side, int position, int depth) const {
        const TPoint point = PointAtDepth(FPage, side, position, depth);
        return GetPixelGray(FPage, point.X, point.Y, gcWeighed) < FThreshold;
    }

    // The difference between depth and length is the number of light pixels since the last dark
    // one. With at most 2 holes, dark pixels at depths 0, 1 and 4 form one run of length 5; with
    // the third at depth 5 the scan stops there and the length stays 2.
    void CleanRun(Side side, int position, int reach) {
        int length = 0;
        for (int depth = 0; depth < reach && depth - length <= FMaxHoles; ++depth) {
            if (IsDark(side, position, depth)) length = depth + 1;
        }
        if (length == 0) return;
        const TPoint last = PointAtDepth(FPage, side, position, length - 1);
        FSeam.Add(last.X, last.Y, /*examined=*/true);
        // If the scan stopped within its reach, the pixel after the run is known to be light. It
        // is dark only when the run fills the whole reach and goes on beyond it; such a run is
        // left unpainted, as more than a border.
        if (!IsDark(side, position, length))
            FillRect(FPage, BandAlong(FPage, side, position, position, length - 1), FPaper);
    }

    TDIB& FPage;
    int FPaper;
    int FThreshold;
    int FMaxHoles;
    double FMaxInches;
    TPointList FSeam;
};

template <class Visitor>
void ForEachInWindow(const TDIB& image, TPoint centre, int radius, Visitor visit) {
    const TRect window =
        ClipToImage(image, {centre.X - radius, centre.Y - radius, centre.X + radius, centre.Y + radius});
    for (int y = window.Top; y <= window.Bottom; ++y) {
        for (int x = window.Left; x <= window.Right; ++x) visit(x, y);
    }
}

/// The points and, for each iteration after the first, the windows of those found so far; every pixel once.
std::vector<TPoint> PixelsAround(const TDIB& image, const TPointList& path, int radius, int iterations) {
    BitPlane isListed(image.Width(), image.Height());
    std::vector<TPoint> pixels;
    const auto list = [&](int x, int y) {
        if (!image.Contains(x, y) || isListed.Get(x, y)) return;
        isListed.Set(x, y);
        pixels.push_back({x, y});
    };
    for (int i = 0; i < path.Count(); ++i) list(path.GetPoint(i).X, path.GetPoint(i).Y);

    size_t next = 0;
    for (int iteration = 1; iteration < iterations && next < pixels.size(); ++iteration) {
        // The end is fixed before each pass, because the visitor appends to the same vector: a
        // pass widens only the pixels known when it began. Indices are used since appending may
        // move the elements. With radius 2 and 2 iterations, a lone point away from the edges
        // grows to 25 pixels.
        for (const size_t end = pixels.size(); next < end; ++next) ForEachInWindow(image, pixels[next], radius, list);
    }
    return pixels;
}

// Replaces only the lightness, the mean of the largest and smallest channel, and keeps the pixel's
// own hue and saturation. The point must lie in the image, as PixelsAround ensures; its window
// then holds at least one pixel and the division is defined.
THSL WithMeanLightness(const TDIB& image, TPoint point, int radius) {
    int64_t sum = 0;
    int count = 0;
    ForEachInWindow(image, point, radius, [&](int x, int y) {
        const RGBQUAD color = GetPixelRGB(image, x, y);
        sum += RoundedQuotient(ColorToGray(color, gcMax) + ColorToGray(color, gcMin), 2);
        ++count;
    });
    THSL color = GetPixelHSL(image, point.X, point.Y);
    color.Luminosity = static_cast<double>(sum) / count / kWhiteLevel;
    return color;
}

}  // namespace

// The left and right sides are scanned after the top and bottom have been painted, and smoothing
// comes last so that it blends the new paper colour with what remains.
void AutoCleanBorders(TDIB& page, double maxBorderSizeInInches, int maxHoles) {
    RequirePixels(page);
    BorderPainter painter(page, maxBorderSizeInInches, maxHoles);
    painter.CleanBetween(Side::Top, Side::Bottom);
    painter.CleanBetween(Side::Left, Side::Right);
    SmoothPath(page, painter.Seam(), kSeamRadius, kSeamIterations);
}

void CleanBorders(TDIB& page, const TRect& area) {
    RequirePixels(page);
    const int paper = GetBackGroundValue(page);
    for (const Side side : kSides) {
        const Axis axis = AxisOf(side);
        // An edge outside the image is pulled to one line beyond it at most, so the band is never
        // thicker than the image.
        const int edge = std::clamp(EdgeOf(area, side), -1, LineCount(page, axis));
        // With the area's left edge at 10, columns 0 to 9 are painted and column 10 is kept. At
        // least one line goes on each side, even if the area covers the whole image.
        const int thickness = std::max(LineAtDepth(page, side, edge), 1);
        FillRect(page, BandAlong(page, side, 0, LineLength(page, axis) - 1, thickness - 1), paper);
    }
}

void SmoothPath(TDIB& image, const TPointList& pointList, int radius, int iterations) {
    if (image.PixelFormat() == pf1bit) return;
    if (radius < 0) throw ERangeError();
    // A radius as long as the longer side already covers the image from any point, and the limit
    // keeps the window's coordinates from overflowing.
    radius = std::min(radius, std::max(image.Width(), image.Height()));

    std::vector<std::pair<TPoint, THSL>> changes;
    // All new colours are computed before the first is stored; otherwise later means would include
    // smoothed pixels and depend on the order of the points.
    for (const TPoint point : PixelsAround(image, pointList, radius, iterations))
        changes.emplace_back(point, WithMeanLightness(image, point, radius));
    for (const auto& [point, color] : changes) SetPixelHSL(image, point.X, point.Y, color);
}

bool BorderIsBlack(const TDIB& page) {
    RequirePixels(page);
    const int black = page.GetBlackValue();
    int64_t count = 0;
    for (const Side side : kSides) {
        for (int position = 0; position < LineLength(page, AxisOf(side)); ++position) {
            const TPoint point = PointAtDepth(page, side, position, 0);
            count += page.GetPixelValue(point.X, point.Y) == black;
        }
    }
    // The four sides have 2 * (width + height) positions, with each corner counted twice, so this
    // asks for more than half. A page of 100 by 50 has 300 positions and needs at least 151 black
    // ones.
    return count > int64_t{page.Width()} + page.Height();
}

}  // namespace quorio
