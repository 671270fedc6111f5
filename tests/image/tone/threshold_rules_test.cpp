// The local thresholds and dithers against the plainest reading of their rules, pixel by pixel, on small noisy pages
// of awkward sizes. The window workers are taken as they are: they have tests of their own.

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "image/core/whole_image.h"
#include "image/measure/delta_histogram.h"
#include "image/measure/focus.h"
#include "image/measure/local_area.h"
#include "image/measure/sobel.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/dither.h"
#include "image/tone/edge_threshold.h"
#include "image/tone/local_threshold.h"
#include "image/tone/moments.h"
#include "image/tone/tracked_threshold.h"
#include "support/images.h"

namespace quorio {
namespace {

using testing::ImageOf;
using testing::ValuesOf;
using Grid = std::vector<std::vector<int>>;
using Change = std::function<void(TDIB&)>;

// The dark and light output levels. They differ from 0 and 255, so a swapped or ignored output
// value shows up, and they sit on opposite sides of 128, which the top-bit step in
// PlainAdaptiveAuto relies on: 20 >> 7 is 0 and 230 >> 7 is 1. Several rules below pass decided
// pixels through a second threshold, so the exact values affect the expected results.
constexpr uint8_t kLo = 20;
constexpr uint8_t kHi = 230;
constexpr BinaryOutput kBytes{false, kLo, kHi};

// Reads the first row, so the grid must have at least one; the rows are taken to be equally long.
int Width(const Grid& grid) {
    return static_cast<int>(grid[0].size());
}
int Height(const Grid& grid) {
    return static_cast<int>(grid.size());
}
bool Inside(const Grid& grid, int x, int y) {
    return x >= 0 && y >= 0 && x < Width(grid) && y < Height(grid);
}

/// Noise, or blotches of a few levels that make ties and flat windows common.
std::vector<TDIB> Pages() {
    std::vector<TDIB> pages;
    // The seed goes up before each use, so the noise and the blotches of each size have their own
    // sequence and a failing page comes out the same on the next run.
    unsigned seed = 7;
    for (const TPoint size : {TPoint{1, 1}, {2, 5}, {7, 3}, {13, 9}, {31, 17}}) {
        pages.push_back(testing::RandomImage(size.X, size.Y, pf8bit, ++seed));
        std::mt19937 random(++seed);
        // 127 and 128 lie on either side of the middle, where a threshold that is off by one
        // changes the result.
        const std::array<int, 6> levels{0, 40, 127, 128, 200, 255};
        Grid blotches(size.Y, std::vector<int>(size.X));
        for (int y = 0; y < size.Y; ++y) {
            for (int x = 0; x < size.X; ++x) {
                // About two pixels in three copy their left neighbour. The test for x > 0 comes
                // first, so column 0 takes a fresh level without drawing a number for the repeat;
                // swapping the two operands would shift the random sequence and change the pages.
                const bool repeats = x > 0 && random() % 3 != 0;
                blotches[y][x] = repeats ? blotches[y][x - 1] : levels[random() % levels.size()];
            }
        }
        pages.push_back(ImageOf(size.X, size.Y, pf8bit, [&](int x, int y) { return blotches[y][x]; }));
    }
    // A flat page: lowest, mean and highest value agree in any window, so local ranges are 0 and
    // the classes of a two-class split cannot both be filled.
    pages.push_back(ImageOf(9, 6, pf8bit, [](int, int) { return 128; }));
    return pages;
}

// Takes the grid by value and returns the changed copy. A pixel equal to the level goes dark.
// Rules that call this last also send their decided pixels through it: with level 0 a kLo of 20
// turns into kHi, and with level 255 a kHi of 230 turns into kLo.
Grid Split(Grid grid, int level) {
    for (auto& row : grid) {
        for (int& value : row) value = value > level ? kHi : kLo;
    }
    return grid;
}

// A negative brightness asks for Otsu's level. Otherwise the level falls as brightness rises: 0
// gives 255, 100 gives 155, and 300 is capped to give 0. PlainAdaptive does not use this, because
// there brightness is the level itself.
int GlobalOf(const TDIB& page, int brightness) {
    return brightness < 0 ? OtsuThreshold(CalcHisto(page)) : 255 - std::min(brightness, 255);
}

/// Both give the same pixels, or fail alike.
void ExpectSame(const TDIB& page, const Change& change, const std::function<Grid(const TDIB&)>& plain,
                const std::string& what) {
    // Turns a run into a comparable pair: the pixels with an empty text, or an empty grid with the
    // exception's message. Two failures therefore match only if their messages are equal, and a
    // failure cannot match a success. Exceptions not derived from std::exception pass through.
    const auto outcome = [](const std::function<Grid()>& run) -> std::pair<Grid, std::string> {
        try {
            return {run(), ""};
        } catch (const std::exception& error) {
            return {{}, error.what()};
        }
    };
    const auto changed = outcome([&] {
        // The function under test changes its image in place, so it gets a copy; the page itself
        // is still needed for the plain rule and for the checks that follow.
        TDIB image = Duplicate(page);
        change(image);
        return ValuesOf(image);
    });
    EXPECT_EQ(changed, outcome([&] { return plain(page); }))
        << what << " on " << page.Width() << " x " << page.Height();
}

// ---- Thresholds by mean and by extremes

Grid PlainAverage(const TDIB& page, int areaW, int areaH, int contrast, int brightness, bool sharpen,
                  bool interpolate) {
    // The global level, the limit and the means all come from the page as it was given. Sharpening
    // affects only the pixels that are compared with them.
    const int global = GlobalOf(page, brightness);
    // The limit is how far a pixel may stray from its mean and still stay undecided. Contrast 235
    // gives 20. Contrast 0 gives 255, which leaves all pixels undecided, and 300 gives -45, which
    // decides all of them since there is no cap here. Of the negative values, -2 selects Otsu and
    // the others the knee of the same histogram.
    const int limit = contrast >= 0    ? 255 - contrast
                      : contrast == -2 ? OtsuThreshold(CalcDeltaHistoStrong(page))
                                       : KneeThreshold(CalcDeltaHistoStrong(page));
    const Grid means = ValuesOf(GetMedArea(page, areaW, areaH));
    TDIB sharpened = Duplicate(page);
    if (sharpen) FixOutOfFocus(sharpened, 3, 3);
    Grid grid = ValuesOf(sharpened);
    Grid decided(Height(grid), std::vector<int>(Width(grid)));
    for (int y = 0; y < Height(grid); ++y) {
        for (int x = 0; x < Width(grid); ++x) {
            const int p = grid[y][x], m = means[y][x];
            // A pixel this close to its mean keeps its grey value for now; it is settled by the
            // global level or by interpolation below.
            if (std::abs(m - p) <= limit) continue;
            grid[y][x] = p < m ? kLo : kHi;
            decided[y][x] = 1;
        }
    }
    // The split covers the whole grid, decided pixels included, so an extreme global level can
    // overturn a local decision.
    if (!interpolate) return Split(grid, global);
    Grid result = grid;
    for (int y = 0; y < Height(grid); ++y) {
        for (int x = 0; x < Width(grid); ++x) {
            if (decided[y][x]) continue;
            int sum = 0;
            // Walks left, right, up and down to the nearest decided pixel and takes the mean at
            // that spot. The scan reads only `decided` and `means` from other positions, so pixels
            // settled here do not influence later ones.
            for (const TPoint step : {TPoint{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                // Stands when the walk leaves the page without meeting a decided pixel.
                int near = global;
                for (int i = x + step.X, j = y + step.Y; Inside(grid, i, j); i += step.X, j += step.Y) {
                    if (decided[j][i]) {
                        near = means[j][i];
                        break;
                    }
                }
                sum += near;
            }
            // The level is the average of the four finds: 100, 100, 120 and 160 give 120, so a
            // pixel of 121 turns light and one of 120 dark. Unlike the branch without
            // interpolation, decided pixels are not thresholded again.
            result[y][x] = grid[y][x] > Round(sum / 4.0) ? kHi : kLo;
        }
    }
    return result;
}

Grid PlainMinMax(const TDIB& page, int areaW, int areaH, int contrast, int brightness) {
    const int global = GlobalOf(page, brightness);
    const Grid low = ValuesOf(RunningMinArea(page, areaW, areaH));
    const Grid high = ValuesOf(RunningMaxArea(page, areaW, areaH));
    // Counts how often each window range (highest minus lowest) occurs, for the automatic limit
    // below. The average rule takes its knee from the delta histogram instead.
    THistoValues ranges{};
    for (int y = 0; y < page.Height(); ++y) {
        for (int x = 0; x < page.Width(); ++x) ++ranges[high[y][x] - low[y][x]];
    }
    // Contrast is capped here, so 300 gives a limit of 0, not a negative one.
    const int limit = contrast >= 0    ? 255 - std::min(contrast, 255)
                      : contrast == -2 ? OtsuThreshold(CalcDeltaHistoStrong(page))
                                       : KneeThreshold(ranges);
    Grid grid = ValuesOf(page);
    for (int y = 0; y < page.Height(); ++y) {
        for (int x = 0; x < page.Width(); ++x) {
            const int n = low[y][x], m = high[y][x];
            // Windows with a range below the limit use the global level, the others the midpoint
            // of their extremes. With contrast 200 the limit is 55; extremes 40 and 200 span 160,
            // so the level is 120, and 119 goes dark while 120 goes light. At contrast 0 only a
            // full range of 255 still counts as local.
            grid[y][x] = grid[y][x] < (m - n < limit ? global : (n + m) / 2) ? kLo : kHi;
        }
    }
    return grid;
}

// Tells whether the means of the eight surrounding pixels all lie above p by more than the limit;
// the pixel's own mean is left out. There is no bounds check, so callers must keep x and y at
// least one pixel away from the page's edges.
bool AllNeighboursExceed(const Grid& means, int x, int y, int p, int limit) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && means[y + dy][x + dx] - p <= limit) return false;
        }
    }
    return true;
}

Grid PlainAdaptive(const TDIB& page, int areaW, int areaH, int contrast, int brightness) {
    // Brightness is the global level directly, so a larger value darkens the result, the reverse
    // of GlobalOf.
    const int global = brightness < 0 ? OtsuThreshold(CalcHisto(page)) : std::min(brightness, 255);
    // Any negative contrast means Otsu's level here; -2 has no meaning of its own.
    const int limit = contrast < 0 ? OtsuThreshold(CalcDeltaHistoStrong(page)) : std::min(contrast, 255);
    const Grid means = ValuesOf(GetMedArea(page, areaW, areaH));
    Grid grid = ValuesOf(page);
    // The outermost pixels lack some of the eight neighbours and keep their grey values for the
    // split at the end. The means are fixed before the loop, so the scan order does not matter.
    for (int x = 1; x < page.Width() - 1; ++x) {
        for (int y = 1; y < page.Height() - 1; ++y)
            grid[y][x] = AllNeighboursExceed(means, x, y, grid[y][x], limit) ? kLo : kHi;
    }
    // Interior pixels already hold kLo or kHi and are split once more. With brightness 0 a kLo of
    // 20 exceeds the level and ends light; with 300 the level is 255 and the whole page ends dark.
    return Split(grid, global);
}

/// Ends as 1 bit: the top bit of each byte.
Grid PlainAdaptiveAuto(const TDIB& page, int areaW, int areaH) {
    TDIB image = Duplicate(page);
    const Grid input = ValuesOf(page);
    // On a page of one value the extremes can agree with the mean at any window size, so growing
    // the window would bring nothing; this flag prevents it.
    const bool uniform = std::all_of(input.begin(), input.end(), [&](const std::vector<int>& row) {
        return std::all_of(row.begin(), row.end(), [&](int value) { return value == input[0][0]; });
    });
    Grid means, low, high;
    // Measures the working image, not the input. Once the scan has begun, a new measurement also
    // sees the pixels already set to kLo or kHi.
    const auto measure = [&] {
        means = ValuesOf(GetMedArea(image, areaW, areaH));
        low = ValuesOf(RunningMinArea(image, areaW, areaH));
        high = ValuesOf(RunningMaxArea(image, areaW, areaH));
    };
    measure();
    // Column by column, and the order matters: pixels are replaced in place, and the window may
    // grow halfway through the scan.
    for (int x = 1; x < image.Width() - 1; ++x) {
        for (int y = 1; y < image.Height() - 1; ++y) {
            const int m = means[y][x], n = low[y][x], top = high[y][x];
            const int dmin = std::abs(m - n), dmax = std::abs(m - top);
            int limit;
            // The limit is a third of a blend of the lowest value and the mean, leaning towards
            // the lowest when the mean is nearer to it. Lowest 30, mean 60 and highest 120 give
            // (20 + 20) / 3, rounded to 13. Lowest 30, mean 90 and highest 120 give (10 + 60) / 3,
            // rounded to 23.
            if (dmin < dmax) {
                limit = Round((2.0 / 3 * n + 1.0 / 3 * m) * (1.0 / 3));
            } else if (dmin > dmax) {
                limit = Round((1.0 / 3 * n + 2.0 / 3 * m) * (1.0 / 3));
            } else {
                // On a tie the window grows by two each way and everything is measured again, as
                // long as it is smaller than the image in at least one direction. The larger
                // window stays in force for the rest of the scan.
                if (!uniform && (areaW < image.Width() || areaH < image.Height())) {
                    areaW += 2;
                    areaH += 2;
                    measure();
                }
                // Reads `means` afresh instead of using m, which was copied before a possible new
                // measurement.
                limit = Round(means[y][x] * (1.0 / 3));
            }
            const int p = image.Row(y)[x];
            image.Row(y)[x] = AllNeighboursExceed(means, x, y, p, limit) ? kLo : kHi;
        }
    }
    // The outer rim was not thresholded, so its grey values split at 128: 127 gives 0 and 128
    // gives 1.
    Grid grid = ValuesOf(image);
    for (auto& row : grid) {
        for (int& value : row) value >>= 7;
    }
    return grid;
}

TEST(ThresholdRules, MeansAndExtremes) {
    // Only the plain average leaves a bilevel page alone.
    const TDIB bilevel = testing::RandomImage(13, 5, pf1bit);
    TDIB average = Duplicate(bilevel);
    // With contrast 0 and brightness 0 a grey page would come out entirely dark, so unchanged
    // pixels show that the bilevel page was really left alone.
    DynamicThresholdAverage(average, 3, 3, 0, 0, kBytes);
    EXPECT_EQ(average.PixelFormat(), pf1bit);
    EXPECT_EQ(ValuesOf(average), ValuesOf(bilevel));
    TDIB interpolated = Duplicate(bilevel);
    DynamicThresholdAverageNew(interpolated, 3, 3, 0, 0, kBytes);
    EXPECT_EQ(interpolated.PixelFormat(), pf8bit);

    for (const TDIB& page : Pages()) {
        // Window width and height, contrast, brightness. The rows reach the cap (300), Otsu (-2 or
        // a brightness of -1), the knee (-1), even and odd windows, and windows larger than the
        // smallest pages.
        for (const auto& setting : std::vector<std::array<int, 4>>{{1, 1, 235, 160},
                                                                   {3, 5, 200, 100},
                                                                   {15, 2, 300, -1},
                                                                   {4, 4, -2, 300},
                                                                   {9, 9, -1, 128},
                                                                   {2, 7, 0, 0}}) {
            const int w = setting[0], h = setting[1], contrast = setting[2], brightness = setting[3];
            const std::string what = "window " + std::to_string(w) + " x " + std::to_string(h) + ", contrast " +
                                     std::to_string(contrast) + ", brightness " + std::to_string(brightness);
            for (const bool sharpen : {false, true}) {
                ExpectSame(
                    page,
                    [&](TDIB& image) { DynamicThresholdAverage(image, w, h, contrast, brightness, kBytes, sharpen); },
                    [&](const TDIB& image) { return PlainAverage(image, w, h, contrast, brightness, sharpen, false); },
                    "average, " + what);
                ExpectSame(
                    page,
                    [&](TDIB& image) {
                        DynamicThresholdAverageNew(image, w, h, contrast, brightness, kBytes, sharpen);
                    },
                    [&](const TDIB& image) { return PlainAverage(image, w, h, contrast, brightness, sharpen, true); },
                    "interpolated average, " + what);
            }
            // Of the thresholds in this loop only min-max is held back until its window fits the
            // page. The others also run with oversized windows, where the two sides may agree by
            // failing with the same message.
            if (w <= page.Width() && h <= page.Height()) {
                ExpectSame(
                    page, [&](TDIB& image) { DynamicThresholdMinMax(image, w, h, contrast, brightness, kBytes); },
                    [&](const TDIB& image) { return PlainMinMax(image, w, h, contrast, brightness); },
                    "min-max, " + what);
            }
            ExpectSame(
                page, [&](TDIB& image) { AdaptiveThreshold(image, w, h, contrast, brightness, kBytes); },
                [&](const TDIB& image) { return PlainAdaptive(image, w, h, contrast, brightness); },
                "adaptive, " + what);
            ExpectSame(
                page, [&](TDIB& image) { AdaptiveThresholdAuto(image, w, h, kLo, kHi); },
                [&](const TDIB& image) { return PlainAdaptiveAuto(image, w, h); }, "automatic adaptive, " + what);
        }
    }
}

// ---- Stroke and deviation

Grid PlainStroke(const TDIB& page, int strokeWidth, double alfa) {
    // The window reaches one stroke width to either side: width 2 gives 5 x 5.
    const int size = 2 * strokeWidth + 1;
    const Grid means = ValuesOf(GetMedArea(page, size, size));
    const Grid low = ValuesOf(GetMinArea(page, size, size));
    const Grid high = ValuesOf(GetMaxArea(page, size, size));
    Grid grid = ValuesOf(page);
    for (int x = 0; x < page.Width(); ++x) {
        for (int y = 0; y < page.Height(); ++y) {
            const double m = means[y][x], n = low[y][x], top = high[y][x];
            const double o = std::abs(top - m), u = std::abs(n - m);
            // The limit when the mean lies exactly halfway between the extremes; the two lines
            // below replace it when it leans to one side.
            double limit = alfa * m;
            // The mean is nearer the lowest value. With alfa 0.8, lowest 50, mean 100 and highest
            // 200 this is 0.8 * 0.25 * 66.7, about 13.3. A whole-number mean can be 0 while the
            // highest value is not, hence the guard against dividing by it.
            if (u < o) limit = m == 0 ? 0 : alfa * (n / m) * (n / m) * (2.0 / 3 * n + 1.0 / 3 * m);
            // The mean is nearer the highest value: lowest 30, mean 150 and highest 200 give 0.8 *
            // 0.5625 * 110, or 49.5 for the same alfa. No guard is needed, since a highest value
            // of 0 would make all three equal.
            if (o < u) limit = alfa * (m / top) * (m / top) * (1.0 / 3 * n + 2.0 / 3 * m);
            const int p = grid[y][x];
            const auto lighter = [&](int dx, int dy) {
                const int i = x + dx * strokeWidth, j = y + dy * strokeWidth;
                // A point off the page does not count as lighter. Both patterns below need points
                // on all four sides, so a pixel closer than one stroke width to any edge ends
                // light.
                return Inside(means, i, j) && means[j][i] - p > limit;
            };
            const bool cross = lighter(-1, 0) && lighter(1, 0) && lighter(0, -1) && lighter(0, 1);
            const bool diagonals = lighter(-1, -1) && lighter(1, 1) && lighter(1, -1) && lighter(-1, 1);
            // Writing in place is harmless: the neighbours are read from `means`, and the pixel's
            // own value was taken before.
            grid[y][x] = cross || diagonals ? kLo : kHi;
        }
    }
    return grid;
}

/// The window of line `line` of `count`, `size` lines high: it shrinks evenly near the ends, and an even one reaches
/// a line further forwards.
std::pair<int, int> PlainBand(int line, int count, int size) {
    const int reach = std::min(line, count - 1 - line);
    if (2 * reach + 1 <= size) return {line - reach, line + reach};
    const int first = line - (size - 1) / 2;
    return {first, first + size - 1};
}

Grid PlainDeviation(const TDIB& page, int areaW, int areaH, int contrast, int brightness, bool shifted) {
    const int global = GlobalOf(page, brightness);
    const int clipped = std::min(contrast, 255);
    // The weight of the deviation, zero or negative. It is not continuous: its slope is 0.4 up to
    // contrast 160 and 1 above that, so 160 gives about -0.15 and 161 about -0.37. Contrast 255
    // switches the deviation off.
    const double k = clipped < 0 ? -0.2 : clipped <= 160 ? -0.4 * (255 - clipped) / 255 : -(255.0 - clipped) / 255;
    // The weight in whole 256ths: contrast 100 gives -62.2, cut to -62, and the automatic -0.2
    // gives -51.
    const int factor = Trunc(k * 256);
    // Taken from the window as requested, before it is cut to the page: 5 x 5 gives 1, and 40 x 40
    // gives 64 even on a tiny page.
    const int deadZone = Round(areaW * areaH / 25.0);
    // The two directions are cut differently. A height equal to the page's is kept while such a
    // width loses one, and only the width is then made odd: on a page 13 wide, a width of 15
    // becomes 12 and then 13. Sizes of zero or less end as 1.
    const int rows = std::max(page.Height() < areaH ? page.Height() - 1 : areaH, 1);
    int columns = std::max(areaW >= page.Width() ? page.Width() - 1 : areaW, 1);
    if (columns % 2 == 0) ++columns;
    const Grid input = ValuesOf(page);
    Grid grid = input;
    for (int y = 0; y < page.Height(); ++y) {
        const auto [top, bottom] = PlainBand(y, page.Height(), rows);
        for (int x = 0; x < page.Width(); ++x) {
            const auto [left, right] = PlainBand(x, page.Width(), columns);
            int64_t s = 0, ss = 0, n = 0;
            for (int j = top; j <= bottom; ++j) {
                for (int i = left; i <= right; ++i) {
                    s += input[j][i];
                    ss += input[j][i] * input[j][i];
                    ++n;
                }
            }
            // Whole-number division throughout, and the variance uses the truncated mean. Values 1
            // and 2 have sum 3, squares 5 and mean 1, so the variance is (5 - 3) / 2 = 1, not
            // 0.25. The truncated mean is never too large, so the variance cannot fall below 0 and
            // the root is defined.
            const int64_t mean = s / n;
            const int64_t variance = (ss - s * mean) / n;
            const auto deviation = static_cast<int>(std::sqrt(static_cast<double>(variance)));
            const int p = input[y][x];
            // The factor is zero or negative, so the deviation lowers the level beneath the mean.
            // With pixel 100, mean 120, deviation 32 and factor -62 the distance is 100 + 7.75 -
            // 120 = -12.25.
            const double distance = p - deviation * factor / 256.0 - static_cast<double>(mean);
            // The only difference between the two functions checked. Cutting -12.25 directly gives
            // -12, while adding 128 first gives 115.75, cut to 115, and so -13. Negative distances
            // down to -128 are thus rounded downwards instead of towards zero.
            const int d = shifted ? Trunc(distance + 128) - 128 : Trunc(distance);
            // Beyond the dead zone the sign of the distance decides; within it, limits included,
            // the global level does.
            grid[y][x] = d > deadZone ? kHi : d < -deadZone ? kLo : p < global ? kLo : kHi;
        }
    }
    return grid;
}

TEST(ThresholdRules, StrokesAndDeviations) {
    for (const TDIB& page : Pages()) {
        for (const auto& setting : std::vector<std::pair<int, double>>{{1, 0.8}, {2, 1.3}, {3, 0.35}}) {
            const int width = setting.first;
            const double alfa = setting.second;
            ExpectSame(
                page, [&](TDIB& image) { StrokeThreshold(image, width, alfa, kBytes); },
                [&](const TDIB& image) { return PlainStroke(image, width, alfa); },
                "stroke of " + std::to_string(width));
        }
        // The last row becomes a window of 1 x 1 with no dead zone: the mean equals the pixel, the
        // distance is 0 and the global level decides alone. The 40 x 40 window exceeds all the
        // pages.
        for (const auto& setting : std::vector<std::array<int, 4>>{
                 {5, 5, 255, 128}, {4, 6, 100, -1}, {15, 3, -1, 200}, {40, 40, 200, 300}, {-3, 0, 161, 0}}) {
            const int w = setting[0], h = setting[1], contrast = setting[2], brightness = setting[3];
            const std::string what =
                "window " + std::to_string(w) + " x " + std::to_string(h) + ", contrast " + std::to_string(contrast);
            ExpectSame(
                page, [&](TDIB& image) { AdvancedThresholdStdDev(image, w, h, contrast, brightness, kBytes); },
                [&](const TDIB& image) { return PlainDeviation(image, w, h, contrast, brightness, false); },
                "deviation, " + what);
            ExpectSame(
                page, [&](TDIB& image) { AdvancedThresholdVariance(image, w, h, contrast, brightness, kBytes); },
                [&](const TDIB& image) { return PlainDeviation(image, w, h, contrast, brightness, true); },
                "variance, " + what);
        }
    }
}

// ---- Tracked, gradient-gated and iterated thresholds

Grid PlainBackTrack(const TDIB& page, const Grid& local, int low, int high, double contribute) {
    if (low == -1 || high == -1) {
        const int otsu = OtsuThreshold(CalcHisto(page));
        // The widest band that is symmetrical about Otsu's level and stays within bytes: level 100
        // gives 0 to 200, and 180 gives 105 to 255. When both limits are automatic their middle is
        // therefore Otsu's level itself.
        const int reach = std::min(255 - otsu, otsu);
        if (low == -1) low = std::max(otsu - reach, 0);
        if (high == -1) high = std::min(otsu + reach, 255);
    }
    // Weights above 1 count as 1 and negative ones as 0. NaN fails the comparison and also gives
    // 0, so the order of this test matters.
    const double weight = contribute >= 0 ? std::min(contribute, 1.0) : 0;
    // With limits 60 and 200 the middle is 130; a local level of 100 at weight 0.3 then gives 30 +
    // 91 = 121, and only pixels above that turn light.
    const int middle = Round((low + high) / 2.0);
    Grid grid = ValuesOf(page);
    for (int y = 0; y < page.Height(); ++y) {
        for (int x = 0; x < page.Width(); ++x)
            grid[y][x] = grid[y][x] > Round(local[y][x] * weight + (1 - weight) * middle) ? kHi : kLo;
    }
    return grid;
}

Grid MidRanges(const TDIB& page, int w, int h) {
    Grid low = ValuesOf(GetMinArea(page, w, h));
    const Grid high = ValuesOf(GetMaxArea(page, w, h));
    for (int y = 0; y < page.Height(); ++y) {
        // The midpoint is cut to a whole number: 40 and 201 give 120.
        for (int x = 0; x < page.Width(); ++x) low[y][x] = (low[y][x] + high[y][x]) / 2;
    }
    return low;
}

/// The running two-class level of every line, the lines taken in `order`; a line holds the pixels `pixelsOf(line)`.
std::vector<int> PlainTrack(const std::vector<int>& order, int reach, int lines,
                            const std::function<std::vector<int>(int)>& pixelsOf) {
    std::vector<int> levels(lines);
    // The sums run on from line to line without a reset. Neighbouring lines have overlapping
    // bands, so the same pixels are added again and lines near the middle weigh more.
    int64_t highSum = 0, highCount = 0, lowSum = 0, lowCount = 0;
    // Holds until both classes contain something; a page with values on only one side of 128 keeps
    // this level throughout.
    int split = 128;
    for (const int line : order) {
        // A negative reach makes an empty band, so nothing is collected and all levels stay at
        // 128.
        for (int band = line - reach; band <= line + reach; ++band) {
            if (band < 0 || band >= lines) continue;
            // Pixels are sorted by the level left by the previous line and are not moved when it
            // changes, which is why the order of the lines affects the result. Class means of 200
            // and 50 give a new level of 125.
            for (const int value : pixelsOf(band)) {
                (value > split ? highSum : lowSum) += value;
                ++(value > split ? highCount : lowCount);
            }
        }
        if (highCount > 0 && lowCount > 0)
            split = Round((static_cast<double>(highSum) / highCount + static_cast<double>(lowSum) / lowCount) / 2);
        levels[line] = split;
    }
    return levels;
}

Grid PlainBackAndFore(const TDIB& page, int areaW, int areaH, int brightness) {
    // The offset moves the level against brightness: 100 raises it by 28 and 128 leaves it alone.
    // It is not limited, so level plus offset may leave the byte range.
    const int offset = 128 - (brightness < 0 ? OtsuThreshold(CalcHisto(page)) : brightness);
    const Grid input = ValuesOf(page);
    const int w = page.Width(), h = page.Height();
    std::vector<int> forwards(std::max(w, h)), backwards(std::max(w, h));
    for (int i = 0; i < std::ssize(forwards); ++i) {
        forwards[i] = i;
        backwards[i] = static_cast<int>(forwards.size()) - 1 - i;
    }
    // Both orders cover the longer side, so lines beyond the shorter one are dropped with the
    // sequence kept: 6 down to 0 becomes 2, 1, 0 for three lines.
    const auto orderOf = [](const std::vector<int>& order, int lines) {
        std::vector<int> kept;
        std::copy_if(order.begin(), order.end(), std::back_inserter(kept), [&](int line) { return line < lines; });
        return kept;
    };
    const auto row = [&](int y) { return input[y]; };
    const auto column = [&](int x) {
        std::vector<int> values;
        for (int y = 0; y < h; ++y) values.push_back(input[y][x]);
        return values;
    };
    const std::vector<int> down = PlainTrack(orderOf(forwards, h), areaH, h, row);
    const std::vector<int> up = PlainTrack(orderOf(backwards, h), areaH, h, row);
    const std::vector<int> right = PlainTrack(orderOf(forwards, w), areaW, w, column);
    const std::vector<int> left = PlainTrack(orderOf(backwards, w), areaW, w, column);
    // The level exactly, as a fraction: the double of a sum of four quotients can miss an exact half.
    Grid grid = input;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The average of two blends over the common denominator 2 * w * h. The column levels
            // are mixed by the height y, the row levels by the position x; at the top row only
            // `left` counts from the columns, and at the first column only `up` from the rows.
            const int64_t numerator =
                (right[x] * int64_t{y} + left[x] * (h - y)) * w + (down[y] * int64_t{x} + up[y] * (w - x)) * h;
            const int64_t denominator = 2 * int64_t{w} * h;
            int64_t level = numerator / denominator;
            const int64_t twiceRest = 2 * (numerator % denominator);
            // Rounds exact halves to the even number. On a 1 x 1 page, levels 120 and 121 sum to
            // 241, which gives 120, while 121 and 122 sum to 243, which gives 122.
            if (twiceRest > denominator || (twiceRest == denominator && level % 2 == 1)) ++level;
            grid[y][x] = input[y][x] < level + offset ? kLo : kHi;
        }
    }
    return grid;
}

// Chooses the local level, a mid-range or a mean, and the threshold used for the automatic
// activity mask. Tracked also gives calm pixels a level of their own instead of leaving them to
// the global one.
enum class Gate { MinMax, Average, Tracked };

Grid PlainGate(const TDIB& page, Gate gate, int areaW, int areaH, int contrast, int brightness) {
    const int global = GlobalOf(page, brightness);
    TDIB gradients(page.Width(), page.Height(), pf8bit);
    Sobel(page, &gradients, nullptr, nullptr);
    // The activity is the gradient averaged over the window, so pixels near an edge count as
    // active along with those on it.
    TDIB activity = GetMedArea(gradients, areaW, areaH);
    if (contrast == -2) {
        contrast = OtsuThreshold(CalcHisto(activity));
    } else if (contrast < 0) {
        // The activity image is itself thresholded to 0 or 255, with the method that matches the
        // gate. The cut at 128 afterwards just picks out the 255s.
        constexpr BinaryOutput kMask{false, 0, 255};
        if (gate == Gate::MinMax) DynamicThresholdMinMax(activity, areaW, areaH, -1, -1, kMask);
        if (gate == Gate::Average) DynamicThresholdAverage(activity, areaW, areaH, -1, -1, kMask);
        if (gate == Gate::Tracked) BackTrackThresholdAverage(activity, areaW, areaH, -1, -1, 0.5, kMask);
        contrast = 128;
    }
    const Grid active = ValuesOf(activity);
    // The local level uses a window two pixels larger each way than the one for the activity.
    const Grid local =
        gate == Gate::MinMax ? MidRanges(page, areaW + 2, areaH + 2) : ValuesOf(GetMedArea(page, areaW + 2, areaH + 2));
    // Equals the global level unless the band of 64 on either side is cut off: 155 stays 155, but
    // 55 gives (0 + 119) / 2 = 59.
    const int middle = (std::max(global - 64, 0) + std::min(global + 64, 255)) / 2;
    Grid grid = ValuesOf(page);
    for (int y = 0; y < page.Height(); ++y) {
        for (int x = 0; x < page.Width(); ++x) {
            const int p = grid[y][x];
            // Contrast 0 makes all pixels active, and 300 is capped so that only an activity of
            // 255 qualifies.
            if (active[y][x] >= std::min(contrast, 255))
                grid[y][x] = p < local[y][x] ? kLo : kHi;
            else if (gate == Gate::Tracked)
                grid[y][x] = p > Round(0.5 * local[y][x] + 0.5 * middle) ? kHi : kLo;
        }
    }
    // Settles the calm pixels of the other two gates, which still hold grey values, but passes
    // over the decided ones as well.
    return Split(grid, global);
}

Grid PlainFBC(const TDIB& page, int areaW, int areaH) {
    // Class means of the whole page, used below for a class that is empty within the window.
    uint8_t lowMean = 0, highMean = 0;
    const int global = FBCThreshold(CalcHisto(page), &lowMean, &highMean);
    // Halved to whole numbers and at least 1, so an area of 0 still looks at 3 x 3 pixels. The
    // window is cut at the page's edges, not shifted.
    const int reachX = std::max(areaW / 2, 1), reachY = std::max(areaH / 2, 1);
    const Grid input = ValuesOf(page);
    Grid grid = input;
    for (int y = 0; y < page.Height(); ++y) {
        for (int x = 0; x < page.Width(); ++x) {
            int level = global;
            // Levels reached so far for this pixel. They lie between 0 and 255 as halves of two
            // byte means, so the loop ends after finitely many rounds even if the level swings
            // between values. The starting level is not marked: a swing from 120 to 130 and back
            // stops on the second 130, and 130 is used.
            std::array<bool, 256> seen{};
            for (bool stop = false; !stop;) {
                int64_t sums[2] = {}, counts[2] = {};
                for (int j = y - reachY; j <= y + reachY; ++j) {
                    for (int i = x - reachX; i <= x + reachX; ++i) {
                        if (!Inside(input, i, j)) continue;
                        // The comparison serves as the index: 0 for pixels below the level, 1 for
                        // the rest, in line with the final test below.
                        sums[input[j][i] >= level] += input[j][i];
                        ++counts[input[j][i] >= level];
                    }
                }
                const int lo = counts[0] > 0 ? Round(static_cast<double>(sums[0]) / counts[0]) : lowMean;
                const int hi = counts[1] > 0 ? Round(static_cast<double>(sums[1]) / counts[1]) : highMean;
                const int next = (hi + lo) / 2;
                stop = next == level || seen[next];
                level = next;
                seen[next] = true;
            }
            grid[y][x] = input[y][x] < level ? kLo : kHi;
        }
    }
    return grid;
}

TEST(ThresholdRules, TrackedGatedAndIterated) {
    for (const TDIB& page : Pages()) {
        for (const auto& setting : std::vector<std::array<int, 4>>{{3, 3, 60, 200}, {8, 2, -1, -1}}) {
            const int w = setting[0], h = setting[1], low = setting[2], high = setting[3];
            // Includes weights out of range and NaN, which must act like 1 and 0.
            for (const double contribute : {0.0, 0.3, 1.0, 7.0, -3.0, std::nan("")}) {
                const std::string what = "contribute " + std::to_string(contribute);
                ExpectSame(
                    page, [&](TDIB& image) { BackTrackThresholdAverage(image, w, h, low, high, contribute, kBytes); },
                    [&](const TDIB& image) {
                        return PlainBackTrack(image, ValuesOf(GetMedArea(image, w, h)), low, high, contribute);
                    },
                    "back-tracked average, " + what);
                ExpectSame(
                    page, [&](TDIB& image) { BackTrackThresholdMinMax(image, w, h, low, high, contribute, kBytes); },
                    [&](const TDIB& image) {
                        return PlainBackTrack(image, MidRanges(image, w, h), low, high, contribute);
                    },
                    "back-tracked min-max, " + what);
            }
        }
        // The first row tracks single lines. The last has a negative width, so the column levels
        // stay at 128, and a height beyond the pages, so each row's band holds the whole page.
        for (const auto& setting : std::vector<std::array<int, 3>>{{0, 0, 128}, {2, 1, 100}, {-1, 40, -1}}) {
            const int w = setting[0], h = setting[1], brightness = setting[2];
            ExpectSame(
                page, [&](TDIB& image) { BackAndForeTrackThreshold(image, w, h, brightness, kBytes); },
                [&](const TDIB& image) { return PlainBackAndFore(image, w, h, brightness); },
                "back and fore, brightness " + std::to_string(brightness));
        }
        for (const auto& setting :
             std::vector<std::array<int, 4>>{{3, 3, 0, 128}, {5, 2, 40, -1}, {2, 4, 300, 200}, {3, 3, -2, 100}}) {
            const int w = setting[0], h = setting[1], contrast = setting[2], brightness = setting[3];
            const std::string what = "contrast " + std::to_string(contrast);
            ExpectSame(
                page, [&](TDIB& image) { ATPMinMax(image, w, h, contrast, brightness, kBytes); },
                [&](const TDIB& image) { return PlainGate(image, Gate::MinMax, w, h, contrast, brightness); },
                "gated min-max, " + what);
            ExpectSame(
                page, [&](TDIB& image) { ATPAverage(image, w, h, contrast, brightness, kBytes); },
                [&](const TDIB& image) { return PlainGate(image, Gate::Average, w, h, contrast, brightness); },
                "gated average, " + what);
            ExpectSame(
                page, [&](TDIB& image) { ATPTracked(image, w, h, contrast, brightness, kBytes); },
                [&](const TDIB& image) { return PlainGate(image, Gate::Tracked, w, h, contrast, brightness); },
                "gated tracking, " + what);
        }
        for (const TPoint area : {TPoint{0, 0}, {5, 3}, {9, 40}}) {
            ExpectSame(
                page, [&](TDIB& image) { ThresholdFBC(image, area.X, area.Y, kBytes); },
                [&](const TDIB& image) { return PlainFBC(image, area.X, area.Y); },
                "two classes in " + std::to_string(area.X) + " x " + std::to_string(area.Y));
        }
    }
}

// ---- Edges

constexpr int kDarkSide = 0, kInk = 64, kUndecided = 148, kBrightSide = 255;

/// The pixels of the region of `start`, `steps` telling which neighbours join.
std::vector<TPoint> Region(const Grid& grid, TPoint start, const std::vector<TPoint>& steps) {
    std::vector<TPoint> region{start};
    Grid member(Height(grid), std::vector<int>(Width(grid)));
    member[start.Y][start.X] = 1;
    // The list is also the queue: it grows while it is walked, so it is indexed, since appending
    // may move its storage. Marking a pixel when it is added, not when it is visited, keeps it
    // from entering twice.
    for (size_t i = 0; i < region.size(); ++i) {
        for (const TPoint step : steps) {
            const int x = region[i].X + step.X, y = region[i].Y + step.Y;
            if (Inside(grid, x, y) && !member[y][x] && grid[y][x] == grid[start.Y][start.X]) {
                member[y][x] = 1;
                region.push_back({x, y});
            }
        }
    }
    return region;
}

const std::vector<TPoint> kSides = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
const std::vector<TPoint> kAround = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

/// Relabels, in scan order, each region of `from` whose surroundings hold more of `pro` than of `contra`.
void PlainVote(Grid& labels, int from, int to, const std::vector<int>& pro, const std::vector<int>& contra) {
    // Marks regions already judged, so one that lost its vote is not collected again from its next
    // pixel.
    Grid met(Height(labels), std::vector<int>(Width(labels)));
    for (int y = 0; y < Height(labels); ++y) {
        for (int x = 0; x < Width(labels); ++x) {
            if (labels[y][x] != from || met[y][x]) continue;
            const std::vector<TPoint> region = Region(labels, {x, y}, kSides);
            // Starts empty for each region, so a pixel touching several boundary pixels votes once
            // per region but may vote again for another.
            Grid counted(Height(labels), std::vector<int>(Width(labels)));
            int votesFor = 0, votesAgainst = 0;
            for (const TPoint pixel : region) {
                met[pixel.Y][pixel.X] = 1;
                // A pixel lies on the boundary at the page's edge or beside a different label.
                // Only these look around, but in all eight directions, so diagonal contacts vote
                // although they do not join regions.
                bool isBoundary =
                    pixel.X == 0 || pixel.Y == 0 || pixel.X == Width(labels) - 1 || pixel.Y == Height(labels) - 1;
                for (const TPoint step : kSides)
                    isBoundary |= Inside(labels, pixel.X + step.X, pixel.Y + step.Y) &&
                                  labels[pixel.Y + step.Y][pixel.X + step.X] != from;
                if (!isBoundary) continue;
                std::vector<TPoint> around = kAround;
                around.push_back({0, 0});
                for (const TPoint step : around) {
                    const int i = pixel.X + step.X, j = pixel.Y + step.Y;
                    if (!Inside(labels, i, j) || counted[j][i]) continue;
                    counted[j][i] = 1;
                    votesFor += std::count(pro.begin(), pro.end(), labels[j][i]);
                    votesAgainst += std::count(contra.begin(), contra.end(), labels[j][i]);
                }
            }
            // A tie keeps the label, as does a region with no votes. The change is made at once,
            // so a region relabelled here can vote with its new label on a later one that touches
            // it diagonally.
            if (votesFor <= votesAgainst) continue;
            for (const TPoint pixel : region) labels[pixel.Y][pixel.X] = to;
        }
    }
}

Grid PlainEdges(const TDIB& page, int areaW, int areaH, int minActivity, int spotSizeLimit) {
    // Even sizes go up to the next odd one and the smallest is 3: 4 gives a reach of 2, and 1
    // gives a reach of 1.
    const auto reachOf = [](int size) { return std::max(size % 2 == 0 ? size + 1 : size, 3) / 2; };
    const int reachX = reachOf(areaW), reachY = reachOf(areaH);
    const TDIB smoothedImage = GetMedArea(page, 3, 3);
    const Grid smoothed = ValuesOf(smoothedImage);
    // Activity is measured on the smoothed page, and so is the automatic limit below, which keeps
    // single noisy pixels from passing as edges so easily.
    const TDIB activityImage = Activity(smoothedImage);
    const Grid activity = ValuesOf(activityImage);
    if (minActivity < 0) minActivity = MinimumErrorThreshold(CalcHisto(activityImage));
    const int w = page.Width(), h = page.Height();
    Grid labels = smoothed;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sums eight points on the corners and sides of the window, with points off the page
            // pulled to its nearest edge. A positive difference means the pixel is darker than its
            // surroundings: a centre of 50 amid points of 60 gives 480 - 400 = 80 and the dark
            // side.
            int rim = 0;
            for (const TPoint step : kAround)
                rim += smoothed[std::clamp(y + step.Y * reachY, 0, h - 1)][std::clamp(x + step.X * reachX, 0, w - 1)];
            const int laplacian = rim - 8 * smoothed[y][x];
            // A limit of 0 leaves the decision to the sign alone. A limit of 256 makes the whole
            // page undecided; no region then gets a vote, and the result is entirely light.
            labels[y][x] = activity[y][x] < minActivity ? kUndecided
                           : laplacian > 0              ? kDarkSide
                           : laplacian < 0              ? kBrightSide
                                                        : kUndecided;
        }
    }
    if (spotSizeLimit > 1) {
        // Specks are erased in a copy, so the regions still to be measured keep their full size.
        Grid cleaned = labels;
        Grid met(h, std::vector<int>(w));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (labels[y][x] != kDarkSide || met[y][x]) continue;
                const std::vector<TPoint> speck = Region(labels, {x, y}, kAround);
                TRect box{x, y, x, y};
                for (const TPoint pixel : speck) {
                    met[pixel.Y][pixel.X] = 1;
                    box = {std::min(box.Left, pixel.X), std::min(box.Top, pixel.Y), std::max(box.Right, pixel.X),
                           std::max(box.Bottom, pixel.Y)};
                }
                // A region of exactly the limit is still erased.
                if (std::ssize(speck) > spotSizeLimit) continue;
                for (int j = box.Top; j <= box.Bottom; ++j) {
                    for (int i = box.Left; i <= box.Right; ++i) {
                        // Clears the dark side in the speck's whole bounding box, so parts of a
                        // larger region that reach into the box go too.
                        if (labels[j][i] == kDarkSide) cleaned[j][i] = kUndecided;
                    }
                }
            }
        }
        labels = cleaned;
    }
    // The order matters. Undecided regions with more dark than bright around them first join the
    // dark side; only then do dark regions, now complete, become ink if they border on more bright
    // side than undecided pixels.
    PlainVote(labels, kUndecided, kDarkSide, {kDarkSide, kInk}, {kBrightSide});
    PlainVote(labels, kDarkSide, kInk, {kBrightSide}, {kUndecided});
    for (auto& row : labels) {
        // Only ink ends dark; a dark region that lost its vote turns light with the rest.
        for (int& label : row) label = label == kInk ? kLo : kHi;
    }
    return labels;
}

TEST(ThresholdRules, Edges) {
    std::vector<TDIB> pages = Pages();
    // Strokes and specks on uneven paper, where the regions have something to vote about.
    pages.push_back(ImageOf(37, 23, pf8bit, [](int x, int y) {
        const bool stroke = (x % 11 < 3 && y > 3 && y < 19) || (y % 9 == 4 && x > 2) || (x * 7 + y * 3) % 29 == 0;
        return stroke ? 30 + x : 190 + (x + y) % 40;
    }));
    for (const TDIB& page : pages) {
        for (const auto& setting :
             std::vector<std::array<int, 4>>{{7, 7, 30, 4}, {4, 1, 0, 0}, {5, 9, -1, 2}, {1, 3, 256, 9}}) {
            const int w = setting[0], h = setting[1], minActivity = setting[2], spots = setting[3];
            ExpectSame(
                page, [&](TDIB& image) { EdgeThreshold(image, w, h, minActivity, spots, kBytes); },
                [&](const TDIB& image) { return PlainEdges(image, w, h, minActivity, spots); },
                "edges " + std::to_string(w) + " x " + std::to_string(h) + ", activity " + std::to_string(minActivity) +
                    ", specks " + std::to_string(spots));
        }
    }
}

// ---- Dithers

int ClampedShare(int value, int error, int weight, int whole) {
    // The product is formed before the division, which cuts towards zero: an error of -60 at 7 of
    // 16 gives -420 / 16 = -26. The clamp keeps the pixel a byte, and whatever is cut off is lost
    // to the spreading.
    return std::clamp(value + error * weight / whole, 0, 255);
}

Grid PlainDither(const TDIB& page) {
    Grid grid = ValuesOf(page);
    uint8_t darkest = 0, lightest = 0;
    const int level = MinMaxThreshold(CalcHisto(page), &darkest, &lightest);
    const int w = page.Width(), h = page.Height();
    const auto decide = [&](int x, int y) { grid[y][x] = grid[y][x] > level ? kHi : kLo; };
    for (int y = 0; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            const int v = grid[y][x];
            // Measured from the page's lightest or darkest value, not from the output levels, and
            // read before the pixel is overwritten.
            const int error = v > level ? v - lightest : v - darkest;
            decide(x, y);
            // Shares go only to the right and downwards, to pixels not yet decided. The last
            // column receives its share before it is decided after the loop.
            grid[y][x + 1] = ClampedShare(grid[y][x + 1], error, 7, 16);
            grid[y + 1][x - 1] = ClampedShare(grid[y + 1][x - 1], error, 3, 16);
            grid[y + 1][x] = ClampedShare(grid[y + 1][x], error, 5, 16);
            grid[y + 1][x + 1] = ClampedShare(grid[y + 1][x + 1], error, 1, 16);
        }
        // The outer columns take in errors but pass none on.
        decide(0, y);
        // On a page one pixel wide this would decide column 0 a second time, comparing kLo or kHi
        // with the level instead of the grey value.
        if (w > 1) decide(w - 1, y);
    }
    // The last row has no row below to pass errors to, so it is only decided.
    for (int x = 0; x < w; ++x) decide(x, h - 1);
    return grid;
}

Grid PlainDither2(const TDIB& page) {
    Grid grid = ValuesOf(page);
    uint8_t darkest = 0, lightest = 0;
    // Called for the two extremes alone; the level here is their midpoint.
    MinMaxThreshold(CalcHisto(page), &darkest, &lightest);
    const int middle = (darkest + lightest) / 2;
    int64_t best = 2147483647;
    for (int pass = 0; pass < 6; ++pass) {
        // Errors are read from the state before the pass, while the shares pile up in the live
        // grid. The visited pixel itself is not changed by its own error.
        const Grid snapshot = grid;
        // A signed sum: errors of opposite sign cancel, and a lower total counts as better even
        // when it is negative.
        int64_t errors = 0;
        for (int y = 1; y + 1 < page.Height(); ++y) {
            for (int x = 1; x + 1 < page.Width(); ++x) {
                const int v = snapshot[y][x];
                const int error = v > middle ? v - lightest : v - darkest;
                errors += error;
                // The four weights are used forwards and mirrored, so they add up to 32, the
                // divisor.
                for (const auto [dx, dy, weight] : std::vector<std::array<int, 3>>{
                         {1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}, {-1, 0, 7}, {-1, -1, 3}, {0, -1, 5}, {1, -1, 1}})
                    grid[y + dy][x + dx] = ClampedShare(grid[y + dy][x + dx], error, weight, 32);
            }
        }
        if (errors < best) {
            best = errors;
            continue;
        }
        // A pass that brought no improvement is undone and ends the loop. On a page without
        // interior pixels the sum stays 0, so the second pass stops here with the page unchanged.
        if (pass > 0) grid = snapshot;
        break;
    }
    return Split(grid, middle);
}

std::vector<int> PlainLevels(int grayLevels) {
    // For 3 levels the run is 85 and the step 127.5: values 0 to 84 give 0, 85 to 169 give 128 and
    // 170 to 254 give 255. Value 255 starts a fourth run at 382.5, which is why the level is
    // capped. With 1000 levels the run rounds to 0 and the level climbs at each value, reaching
    // only 65.
    const int run = Round(256.0 / grayLevels);
    const double step = 255.0 / (grayLevels - 1);
    std::vector<int> table;
    double level = 0;
    for (int j = 0, count = 0; j < 256; ++j) {
        table.push_back(std::min(Round(level), 255));
        if (++count >= run) {
            count = 0;
            level += step;
        }
    }
    return table;
}

TEST(ThresholdRules, Dithers) {
    std::vector<TDIB> pages = Pages();
    pages.push_back(ImageOf(19, 11, pf8bit, [](int x, int y) { return 100 + x * 5 + y; }));
    for (const TDIB& page : pages) {
        // Single rows are refused by both dithers and are tested separately below.
        if (page.Height() < 2) continue;
        ExpectSame(
            page, [](TDIB& image) { DitherErrorDiffusion(image, kBytes); }, PlainDither, "Floyd and Steinberg's");
        ExpectSame(
            page, [](TDIB& image) { DitherErrorDiffusion2(image, kBytes); }, PlainDither2, "eight-way spreading");
    }

    // A single row is refused once it has been made grey.
    for (const Change& dither : {Change([](TDIB& image) { DitherErrorDiffusion(image); }),
                                 Change([](TDIB& image) { DitherErrorDiffusion2(image); })}) {
        TDIB row = testing::RandomImage(5, 1, pf24bit);
        EXPECT_THROW(dither(row), EIntOverflow);
        EXPECT_EQ(row.PixelFormat(), pf8bit);
    }

    // Column x holds the value x, so the reduced row can be read as the complete lookup table.
    TDIB ramp = ImageOf(256, 1, pf8bit, [](int x, int /*y*/) { return x; });
    for (const int grayLevels : {2, 3, 4, 7, 15, 37, 43, 59, 255, 256, 1000}) {
        TDIB reduced = Duplicate(ramp);
        ReduceGrayLevels(reduced, grayLevels);
        EXPECT_EQ(ValuesOf(reduced)[0], PlainLevels(grayLevels)) << grayLevels << " levels";
    }
    // Neither count allows a step between levels: 1 divides 255 by 0, and 0 divides 256 by 0. The
    // image must be intact after the failure.
    for (const int grayLevels : {0, 1}) {
        TDIB reduced = Duplicate(ramp);
        EXPECT_THROW(ReduceGrayLevels(reduced, grayLevels), EMathError);
        EXPECT_EQ(ValuesOf(reduced), ValuesOf(ramp));
    }
}

TEST(ThresholdRules, CentroidOfEveryDepth) {
    for (const TPixelFormat format : testing::kAllFormats) {
        for (const TPoint size : {TPoint{1, 1}, {13, 5}, {33, 17}}) {
            const TDIB image = testing::RandomImage(size.X, size.Y, format, size.X);
            int64_t weight = 0, sumX = 0, sumY = 0;
            for (int y = 0; y < size.Y; ++y) {
                for (int x = 0; x < size.X; ++x) {
                    const int value = image.GetPixelValue(x, y);
                    const int mean = ((value & 255) + (value >> 8 & 255) + (value >> 16 & 255)) / 3;
                    // Darker pixels weigh more. In grey and 24-bit images even white weighs 1, so
                    // their total cannot be 0; in bilevel ones only black counts. Other depths get
                    // no weight at all, so the expected centroid is the middle of the page.
                    const int pixel = format == pf1bit    ? value == image.GetBlackValue()
                                      : format == pf8bit  ? 256 - value
                                      : format == pf24bit ? 256 - mean
                                                          : 0;
                    weight += pixel;
                    sumX += pixel * x;
                    sumY += pixel * y;
                }
            }
            // With no weight the middle is expected, 13 x 5 giving (6, 2), and division by zero is
            // avoided. Otherwise both coordinates are cut to whole numbers, not rounded.
            const TPoint expected = weight == 0
                                        ? TPoint{size.X / 2, size.Y / 2}
                                        : TPoint{static_cast<int>(sumX / weight), static_cast<int>(sumY / weight)};
            EXPECT_EQ(CalcCentroid(image), expected) << size.X << " x " << size.Y << " at " << image.StorageBits();
        }
    }
}

}  // namespace
}  // namespace quorio
