/*
 * Evens out grey and colour images in three independent ways, each writing into the image it is
 * given. Grain goes by painting grown regions in one level each, show-through by lifting pixels of
 * the paper's tint to the paper's luminosity, and block steps by blending pixels at the borders of
 * an 8-pixel grid. Where a pixel passes through HSL, only its luminosity is replaced.
 */
#include "image/filters/grey_cleanup.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "image/core/pixel_color.h"
#include "image/core/pixel_view.h"
#include "image/measure/components.h"
#include "image/measure/delta_histogram.h"
#include "image/measure/local_area.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/page_colors.h"

namespace quorio {
namespace {

constexpr double kPaperSaturationReach = 0.15;
constexpr double kPaperHueReach = 0.08;
constexpr int kJpegBlock = 8;

// Gives the pixel's own level when no diagonal neighbour lies inside, as in an image one pixel
// wide. Among equals the first in the list wins.
int NearestDiagonalLevel(const TDIB& image, int x, int y) {
    const int own = image.GetPixelValue(x, y);
    std::optional<int> nearest;
    for (const auto [dx, dy] : {TPoint{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) {
        if (!image.Contains(x + dx, y + dy)) continue;
        const int level = image.GetPixelValue(x + dx, y + dy);
        if (!nearest || std::abs(level - own) < std::abs(*nearest - own)) nearest = level;
    }
    return nearest.value_or(own);
}

/// Calls `soften(at)` for each place where a line crosses from one whole block into the next; `at(n)` is the point n
/// pixels further on.
template <class Soften>
void ForEachBlockBorder(const TDIB& image, Soften soften) {
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        for (int line = 0; line < LineCount(image, axis); ++line) {
            // The block after the border must be whole: a line of 20 pixels has a border at 8
            // only, one of 24 at 8 and 16. Offsets from -8 to 7 therefore stay inside the image.
            for (int border = kJpegBlock; border + kJpegBlock <= LineLength(image, axis); border += kJpegBlock) {
                soften([&](int offset) { return PointOn(axis, line, border + offset); });
            }
        }
    }
}

void SoftenGreyBlocks(TDIB& image) {
    // Taken before any blending, so the means do not shift as pixels change. Where borders of both
    // axes meet, a pixel is blended twice: 100 with a mean of 120 becomes 110, then 115.
    const TDIB means = GetMedArea(image, 3, 3);
    ForEachBlockBorder(image, [&](auto at) {
        for (const auto [x, y] : {at(0), at(1)})
            image.SetPixelValue(x, y, (image.GetPixelValue(x, y) + means.GetPixelValue(x, y)) / 2);
    });
}

void SoftenColourBlocks(TDIB& image) {
    const auto colourAt = [&](TPoint point) { return GetPixelHSL(image, point.X, point.Y); };
    ForEachBlockBorder(image, [&](auto at) {
        const double before = colourAt(at(-2)).Luminosity;
        // The two pixels next to the border are put on a straight line between their outer
        // neighbours: 0.6 and 0.3 give a step of 0.1, and so 0.5 and 0.4.
        const double step = (before - colourAt(at(1)).Luminosity) / 3;
        for (const int steps : {1, 2}) {
            const TPoint point = at(steps - 2);
            THSL colour = colourAt(point);
            colour.Luminosity = before - steps * step;
            SetPixelHSL(image, point.X, point.Y, colour);
        }
    });
}

}  // namespace

int RemoveGrayNoise(TDIB& image, int tolerance) {
    if (tolerance < 0) tolerance = OtsuThreshold(CalcDeltaHistoFull(image));
    ForEachGrayRegion(image, {tolerance}, [&](std::span<const TPointItem> points, int mean) {
        // The neighbours are read from the image being painted, so regions visited earlier already
        // show their new level.
        const int level = points.size() > 1 ? mean : NearestDiagonalLevel(image, points[0].X, points[0].Y);
        for (const TPointItem& point : points) image.SetPixelValue(point.X, point.Y, level);
    });
    return image.Width() * image.Height();
}

void RemoveBleedThrough(TDIB& image, int threshold) {
    if (image.StorageBits() == 16) return;
    const THSL paper = RGBToHSL(GetBackGroundRGB(image));
    // The reach is a share of the paper's luminosity: a threshold of 51 leaves 204/255, so paper
    // at 0.9 lifts pixels down to 0.72.
    const double darkest = (255 - ClampToByte(threshold)) / 255.0 * paper.Luminosity;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const auto [hue, saturation, luminosity] = GetPixelHSL(image, x, y);
            const bool hasPapersTint = std::abs(saturation - paper.Saturation) < kPaperSaturationReach &&
                                       std::abs(hue - paper.Hue) < kPaperHueReach;
            if (hasPapersTint && luminosity >= darkest && luminosity <= paper.Luminosity)
                SetPixelHSL(image, x, y, {hue, saturation, paper.Luminosity});
        }
    }
}

void RemoveJPEGArtifacts(TDIB& image) {
    if (image.PixelFormat() == pf8bit) SoftenGreyBlocks(image);
    if (image.PixelFormat() == pf24bit) SoftenColourBlocks(image);
}

}  // namespace quorio
