/*
 * Reduces an image to single figures of tone, mostly by way of a histogram. `SampleOf` sums a
 * range of levels without changing the histogram, whereas `Take` removes what it samples, so that
 * a second call works on the remaining pixels and the order of calls matters. The variance of a
 * line, the contrast of an area and the largest step read the pixels themselves, because they
 * depend on position. Ratios of tone are scaled by `kWhiteLevel` to run from 0 to 1 or in percent.
 */
#include "image/tone/measures.h"

#include <cstdlib>
#include <limits>

#include "image/core/pixel_color.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/measure/histogram.h"
#include "image/measure/sobel.h"
#include "image/measure/threshold_selectors.h"

namespace quorio {
namespace {

// Both ends are included. A first level above the last gives an empty sample and reads nothing,
// which callers rely on when they pass a threshold plus 1.
LevelSum SampleOf(const THistoValues& histo, int firstLevel, int lastLevel = kWhiteLevel) {
    LevelSum sample;
    for (int level = firstLevel; level <= lastLevel; ++level) sample.Add(level, histo[level]);
    return sample;
}

enum class Side { Dark, Light };

/// Removes up to `pixels` from one end of the histogram.
LevelSum Take(THistoValues& histo, Side side, int64_t pixels) {
    LevelSum sample;
    for (int i = 0; i <= kWhiteLevel; ++i) {
        const int level = side == Side::Dark ? i : kWhiteLevel - i;
        // The last level may be taken in part: asking for 64 pixels from levels with 50 and 30
        // takes 50 and 14 and leaves 16. From then on nothing more is taken. A histogram with too
        // few pixels gives a smaller sample.
        const int64_t taken = std::min(histo[level], pixels - sample.Count);
        histo[level] -= taken;
        sample.Add(level, taken);
    }
    return sample;
}

double PixelCount(const TDIB& image) {
    // Multiplying as doubles keeps the product of two large sides from overflowing an `int`.
    return 1.0 * image.Width() * image.Height();
}

double LineVariance(const TDIB& image, Axis axis, int line, int start, int end) {
    // This must precede the clamping, whose upper limit would be -1 on an empty line.
    RequirePixels(image);
    const int first = std::clamp(start, 0, LineLength(image, axis) - 1);
    const int last = std::clamp(end, 0, LineLength(image, axis) - 1);
    // The ends are already limited, so this is in effect the check of `line`, which is not
    // clamped.
    RequireInside(image, SeenAlong(axis, {first, line, last, line}));
    if (last <= first) throw EInvalidOp();
    return VisitPixels(image, [&](auto pixels) {
        const auto values = pixels.Along(axis, line);
        double sum = 0;
        for (int i = first; i <= last; ++i) sum += values.Get(i);
        const double mean = sum / (last - first + 1);
        double squares = 0;
        for (int i = first; i <= last; ++i) squares += (values.Get(i) - mean) * (values.Get(i) - mean);
        // `last - first` is one less than the number of pixels, as a sample variance requires: 2,
        // 4 and 6 have mean 4, squares that add up to 8, and variance 4.
        return squares / (last - first);
    });
}

double Separation(const LevelSum& light, const LevelSum& dark) {
    // When one side is empty there is nothing to compare, and 0 is returned instead of dividing by
    // its count. Means of 230 and 26 give 204 / 255 = 0.8.
    return light.Count == 0 || dark.Count == 0 ? 0 : std::abs(light.Mean() - dark.Mean()) / kWhiteLevel;
}

double SeparationByMask(const TDIB& grays, const TDIB& mask) {
    // Which bit value means white is asked of the mask, since it can be 0 or 1.
    const int white = mask.GetWhiteValue();
    LevelSum light;
    LevelSum dark;
    for (int y = 0; y < grays.Height(); ++y) {
        const uint8_t* levels = grays.Row(y);
        const auto bits = PixelsOf<1>(mask).Row(y);
        for (int x = 0; x < grays.Width(); ++x) (bits.Get(x) == white ? light : dark).Add(levels[x], 1);
    }
    return Separation(light, dark);
}

template <class Pixels>
int64_t SumSquaredSteps(Pixels pixels, const TRect& area) {
    int64_t sum = 0;
    for (int y = area.Top; y <= area.Bottom; ++y) {
        // At the rim of the area the missing neighbour is replaced by the pixel itself, which adds
        // a step of 0. Pixels outside the area thus have no influence, even where the image
        // continues.
        const auto above = pixels.Row(std::max(y - 1, area.Top));
        const auto row = pixels.Row(y);
        const auto below = pixels.Row(std::min(y + 1, area.Bottom));
        for (int x = area.Left; x <= area.Right; ++x) {
            const int64_t centre = row.Get(x);
            const int steps = Narrow<int>(std::abs(centre - above.Get(x)) + std::abs(centre - below.Get(x)) +
                                          std::abs(centre - row.Get(std::max(x - 1, area.Left))) +
                                          std::abs(centre - row.Get(std::min(x + 1, area.Right))));
            // The four steps are added before squaring: steps of 10 and 20 with two of 0 count as
            // 900, not as 500.
            sum += CheckedMul(steps, steps);
        }
    }
    return sum;
}

int TileSize(int imageSize, double percent) {
    constexpr int kSmallestTile = 3;
    // The minimum also keeps half a tile at 1 or more, without which the loops of
    // `CalcContrastCMSLOnImage` would not advance. A side of 20 pixels at 5 percent gives 1,
    // raised to 3.
    return std::max(Round(imageSize * percent / 100), kSmallestTile);
}

/// From a pixel outside the last row and column to its right or lower neighbour.
int LargestStep(const TDIB& image) {
    const int width = image.Width();
    int largest = 0;
    for (int y = 0; y + 1 < image.Height(); ++y) {
        const uint8_t* row = image.Row(y);
        const uint8_t* below = image.Row(y + 1);
        for (int x = 0; x + 1 < width; ++x) {
            largest = std::max(largest, std::max(std::abs(row[x] - row[x + 1]), std::abs(row[x] - below[x])));
        }
    }
    return largest;
}

}  // namespace

double CalcBrightness(const TDIB& image) {
    return static_cast<double>(SampleOf(CalcHisto(image), 0).Sum) / PixelCount(image);
}

double CalcVariance(const TDIB& image) {
    const THistoValues histo = CalcHisto(image);
    const double mean = SampleOf(histo, 0).MeanOrZero();
    // Each level's share is rounded to a whole number before it is added, and the total is divided
    // by the full number of pixels, unlike the sample variance of a line.
    int64_t squares = 0;
    for (int level = 0; level <= kWhiteLevel; ++level)
        squares += Round64((level - mean) * (level - mean) * static_cast<double>(histo[level]));
    return static_cast<double>(squares) / PixelCount(image);
}

double CalcRowVariance(const TDIB& image, int y, int xStart, int xEnd) {
    return LineVariance(image, Axis::Horizontal, y, xStart, xEnd);
}

double CalcColVariance(const TDIB& image, int x, int yStart, int yEnd) {
    return LineVariance(image, Axis::Vertical, x, yStart, yEnd);
}

double CalcContrast(const TDIB& image, TConnectionType connection, int delta, int minPixels) {
    constexpr int kPixelsPerRequiredStep = 1000;
    const THistoValues differences = CalcDeltaHisto(image, connection);
    // Below 1000 pixels this becomes 0, so even an empty sample passes the test at the end, where
    // `MeanOrZero` turns it into 0.
    if (minPixels < 0) minPixels = Trunc(PixelCount(image) / kPixelsPerRequiredStep);
    if (delta < 0) delta = MinMaxThreshold(differences);
    // The cap keeps the first level within the histogram and the addition from overflowing for a
    // huge `delta`.
    const LevelSum steps = SampleOf(differences, std::min(delta, kWhiteLevel - 1) + 1);
    return steps.Count >= minPixels ? steps.MeanOrZero() : 0;
}

double CalcContrastByEdges(const TDIB& image) {
    TDIB edges(image.Width(), image.Height(), pf8bit);
    Sobel(image, &edges, /*angle=*/nullptr, /*pseudo=*/nullptr);
    const THistoValues histo = CalcHisto(edges);
    // Otsu's level of the magnitudes separates edges from plain surface, so large empty areas do
    // not dilute the mean. If no magnitude lies above it, the result is 0.
    return SampleOf(histo, OtsuThreshold(histo) + 1).MeanOrZero() / kWhiteLevel;
}

double CalcContrastByThreshold(const TDIB& image, const TDIB* thresholded) {
    if (thresholded == nullptr) {
        const THistoValues histo = CalcHisto(image);
        const int threshold = OtsuThreshold(histo);
        return Separation(SampleOf(histo, threshold + 1), SampleOf(histo, 0, threshold));
    }
    RequireFormat(*thresholded, pf1bit);
    // `SeparationByMask` reads the mask at each position of the image, so the mask must cover it.
    // A larger one passes, and its surplus is ignored.
    RequireInside(*thresholded, image.ImageRect());
    if (image.PixelFormat() == pf8bit) return SeparationByMask(image, *thresholded);
    return SeparationByMask(GetPixelGrays(image, gcWeighed), *thresholded);
}

double CalcContrastCMSLOnArea(const TDIB& image, const TRect& area) {
    RequireInside(image, area);
    const int64_t sum =
        IsEmptyInclusive(area) ? 0 : VisitPixels(image, [&](auto pixels) { return SumSquaredSteps(pixels, area); });
    // The sides are computed as doubles so that neither they nor their product can overflow.
    return CheckedRatio(static_cast<double>(sum), (area.Right + 1.0 - area.Left) * (area.Bottom + 1.0 - area.Top));
}

double CalcContrastCMSLOnImage(const TDIB& image, double areaPercent, TRect* minContrastedArea,
                               TRect* maxContrastedArea) {
    const int width = TileSize(image.Width(), areaPercent);
    const int height = TileSize(image.Height(), areaPercent);
    double least = std::numeric_limits<int>::max();
    double most = 0;
    // Tiles of 50 pixels start at 0, 25, 50 and so on, and those that pass the right or lower edge
    // are clipped. Each value is a mean over its own tile, so clipped tiles remain comparable.
    for (int x = 0; x < image.Width(); x += width / 2) {
        for (int y = 0; y < image.Height(); y += height / 2) {
            const TRect tile = ClipToImage(image, {x, y, CheckedAdd(x, width - 1), CheckedAdd(y, height - 1)});
            const double contrast = CalcContrastCMSLOnArea(image, tile);
            // The reports must come before `most` and `least` are updated, or the comparisons
            // would fail. Being strict, they keep the first of several equal tiles, going down
            // each column of tiles in turn.
            if (contrast > most && maxContrastedArea != nullptr) *maxContrastedArea = tile;
            if (contrast < least && minContrastedArea != nullptr) *minContrastedArea = tile;
            most = std::max(most, contrast);
            least = std::min(least, contrast);
        }
    }
    return most;
}

CheckTone CalcContrastAndBrightnessOnChecks(const TDIB& image) {
    constexpr double kPaperShare = 0.8;
    constexpr double kInkShare = 0.2;
    THistoValues histo = CalcHisto(image);
    const double paper = Take(histo, Side::Light, Round64(kPaperShare * PixelCount(image))).MeanOrZero();
    // This takes from what the paper has left. With 90 pixels at level 250 and 10 at 50, the paper
    // is 80 pixels at 250, and the ink is the 10 dark ones plus the 10 left over at 250, with mean
    // 150.
    const double ink = Take(histo, Side::Dark, Round64(kInkShare * PixelCount(image))).Mean();
    return {paper * 100 / kWhiteLevel, (paper - ink) * 100 / kWhiteLevel};
}

double CalcFocus(const TDIB& image) {
    constexpr int kExtremePixels = 64;
    if (image.PixelFormat() != pf8bit) throw EQuorvaleException("This operation requires 8 bits images !");
    // Narrower or lower images would leave no pixel in the area below, which omits the last row
    // and column just as `LargestStep` does for its starting pixels.
    if (image.Width() < 2 || image.Height() < 2) throw EIntOverflow();

    // To `CalcHistoOnPixels` an area of one pixel would mean the whole image.
    const TRect area{0, 0, image.Width() - 2, image.Height() - 2};
    THistoValues histo{};
    // A 2 by 2 image leaves just the pixel at the origin, which is entered by hand.
    if (area == kWholeImage) {
        histo[image.Row(0)[0]] = 1;
    } else {
        histo = CalcHistoOnPixels(image, area);
    }
    // Averaging 64 pixels at each end keeps a few stray ones from setting the span alone.
    const double dark = Take(histo, Side::Dark, kExtremePixels).MeanOrZero();
    const double light = Take(histo, Side::Light, kExtremePixels).MeanOrZero();
    // A largest step of 120 between means of 20 and 220 gives 120 / 2 = 60 percent.
    return CheckedRatio(LargestStep(image), (light - dark) * 0.01);
}

}  // namespace quorio
