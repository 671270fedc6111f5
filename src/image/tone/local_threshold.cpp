/*
 * Turns an image into black and white by comparing each grey pixel with statistics of a window
 * around it. The means or extremes go into separate images before any pixel is overwritten, so
 * that a decision does not disturb the measures of its neighbours; only `AdaptiveThresholdAuto`
 * measures again in mid-pass. Where a window settles nothing, the dynamic mean thresholds leave
 * the grey level in place for a later step to read. `BinaryOutput` supplies the values to write,
 * where true stands for ink, and completes the image at the end.
 */
#include "image/tone/local_threshold.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/numbers.h"
#include "image/core/bit_plane.h"
#include "image/core/whole_image.h"
#include "image/measure/delta_histogram.h"
#include "image/measure/focus.h"
#include "image/measure/local_area.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/profiles.h"
#include "image/tone/tiled_threshold.h"

namespace quorio {
namespace {

/// `kneeHistogram` is asked only when it is needed.
template <class Histogram>
int ContrastLimit(const TDIB& image, int contrast, Histogram kneeHistogram) {
    // A `contrast` of 200 asks for a difference of 55. Above 255 the limit turns negative, which
    // no difference can fall short of.
    if (contrast >= 0) return 255 - contrast;
    return contrast == kContrastByOtsu ? OtsuThreshold(CalcDeltaHistoStrong(image)) : KneeThreshold(kneeHistogram());
}

/// The measures of the two mean thresholds, taken before the image is sharpened.
struct MeanSetting {
    int Global;
    int Limit;
    TDIB Means;

    static MeanSetting Prepare(TDIB& image, int areaW, int areaH, int contrast, int brightness, bool sharpen) {
        MakeGrey(image);
        // The braces evaluate their members from left to right, and all of them before
        // `FixOutOfFocus` changes the pixels. The thresholds therefore compare sharpened pixels
        // with unsharpened means.
        MeanSetting setting{GlobalLevel(image, brightness),
                            ContrastLimit(image, contrast, [&] { return CalcDeltaHistoStrong(image); }),
                            GetMedArea(image, areaW, areaH)};
        if (sharpen) FixOutOfFocus(image, 3, 3);
        return setting;
    }
};

/// For each pixel without contrast, calls `use(x, y, level)` with the means of the nearest pixel with contrast before
/// it in its row and in its column, or the global level, summed. `step` is 1 to look left and up, -1 for right and
/// down.
template <class Use>
void CarryMeans(const BitPlane& contrasted, const MeanSetting& setting, int step, Use use) {
    // Until a pixel with contrast turns up, the global level stands in for the missing mean.
    // `inColumn` lives across rows, while `inRow` starts again with each.
    std::vector<int> inColumn(contrasted.Width(), setting.Global);
    for (int y = step > 0 ? 0 : contrasted.Height() - 1; y >= 0 && y < contrasted.Height(); y += step) {
        int inRow = setting.Global;
        for (int x = step > 0 ? 0 : contrasted.Width() - 1; x >= 0 && x < contrasted.Width(); x += step) {
            if (contrasted.Get(x, y))
                inRow = inColumn[x] = setting.Means.Row(y)[x];
            else
                use(x, y, inRow + inColumn[x]);
        }
    }
}

// If this mean exceeds a level by some amount, all eight do, so one comparison replaces eight. The
// pixel must not lie on the border of the image, because the rows and columns on both sides of it
// are read.
int DarkestNeighbour(const TDIB& image, int x, int y) {
    const uint8_t* above = image.Row(y - 1) + x;
    const uint8_t* row = image.Row(y) + x;
    const uint8_t* below = image.Row(y + 1) + x;
    return std::min({above[-1], above[0], above[1], row[-1], row[1], below[-1], below[0], below[1]});
}

struct LocalLevels {
    TDIB Means;
    TDIB Minima;
    TDIB Maxima;

    static LocalLevels Running(const TDIB& image, int areaW, int areaH) {
        return {GetMedArea(image, areaW, areaH), RunningMinArea(image, areaW, areaH),
                RunningMaxArea(image, areaW, areaH)};
    }

    /// Below 0 when the mean is nearer the minimum, as it is inside a stroke.
    int Lean(int x, int y) const {
        // With minimum 40, mean 80 and maximum 200 this is 40 - 120 = -80.
        return std::abs(Means.Row(y)[x] - Minima.Row(y)[x]) - std::abs(Means.Row(y)[x] - Maxima.Row(y)[x]);
    }

    /// Three times a level between the minimum and the mean: nearer the one that the mean leans to.
    int ThriceTheInkLevel(int x, int y) const {
        const int lean = Lean(x, y);
        // With minimum 40 and mean 80, leaning to the minimum, the result is 2 * 40 + 80 = 160,
        // for a level of about 53. Without a lean it is three times the mean. The factor stays in
        // so that callers divide once and lose nothing to rounding before that.
        const int minimumShare = lean < 0 ? 2 : lean > 0 ? 1 : 0;
        return minimumShare * Minima.Row(y)[x] + (3 - minimumShare) * Means.Row(y)[x];
    }
};

/// The length that black runs most often have both across and down.
int EstimateStrokeWidth(const TDIB& image) {
    constexpr int kTiles = 7;
    constexpr int kWidestStroke = 30;
    TDIB bilevel = Duplicate(image);
    MultiThreshold(bilevel, tmOtsu, kTiles, kTiles, 0);
    const bool inkIsOne = bilevel.GetBlackValue() == 1;
    const std::vector<int> across = CreateHorzSizesHist1Bit(bilevel, inkIsOne, bilevel.ImageRect());
    const std::vector<int> down = CreateVertSizesHist1Bit(bilevel, inkIsOne, bilevel.ImageRect());
    // The product favours a length that is common in both directions. 50 runs across and 30 down
    // give 1500, which beats 200 across and 5 down with 1000. It is taken in 64 bits because two
    // large counts can pass the range of `int`.
    const auto frequency = [&](int length) { return int64_t{across[length]} * down[length]; };
    int width = 2;
    for (int length = 3; length <= std::min({kWidestStroke, image.Width() - 1, image.Height() - 1}); ++length) {
        // A tie keeps the shorter length. An image with a side below 4 pixels never gets here and
        // is given 2.
        if (frequency(length) > frequency(width)) width = length;
    }
    return width;
}

double StrokeContrast(const LocalLevels& levels, int x, int y) {
    const int lean = levels.Lean(x, y);
    const double mean = levels.Means.Row(y)[x];
    // The ratio falls as the window's contrast grows. With minimum 40, mean 80 and maximum 200 it
    // is 0.5, and the result is 0.25 * 160 / 3, about 13. A flat window has ratio 1 and so demands
    // its whole mean. The last branch avoids dividing by a mean of 0.
    const double ratio = lean == 0  ? 1
                         : lean > 0 ? mean / levels.Maxima.Row(y)[x]
                         : mean > 0 ? levels.Minima.Row(y)[x] / mean
                                    : 0;
    return ratio * ratio * levels.ThriceTheInkLevel(x, y) / 3;
}

}  // namespace

void DynamicThresholdAverage(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output,
                             bool sharpen) {
    if (image.PixelFormat() == pf1bit) return;
    const MeanSetting setting = MeanSetting::Prepare(image, areaW, areaH, contrast, brightness, sharpen);
    // At -1 even a pixel equal to its mean counts as having contrast, so lower limits would change
    // nothing, and the value is sure to fit 16 bits.
    const auto limit = static_cast<int16_t>(std::max(setting.Limit, -1));
    Remap(
        image,
        [=](uint8_t level, uint8_t mean) {
            const auto difference = static_cast<int16_t>(level > mean ? level - mean : mean - level);
            // With mean 150 and limit 55, level 90 differs by 60 and becomes ink. Level 100
            // differs by 50 and stays grey for the global split below.
            return difference > limit ? output.For(level < mean) : level;
        },
        setting.Means);
    output.SplitAt(image, setting.Global);
}

void DynamicThresholdAverageNew(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output,
                                bool sharpen) {
    const MeanSetting setting = MeanSetting::Prepare(image, areaW, areaH, contrast, brightness, sharpen);
    BitPlane contrasted(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const int difference = image.Row(y)[x] - setting.Means.Row(y)[x];
            // A skipped pixel keeps its grey level, which the second pass of `CarryMeans` compares
            // with the carried means.
            if (std::abs(difference) <= setting.Limit) continue;
            contrasted.Set(x, y);
            image.Row(y)[x] = output.For(difference < 0);
        }
    }

    // The first pass has to store its sums until the second can complete them, and two means can
    // add up to 510, more than 8 bits hold.
    TDIB sums(image.Width(), image.Height(), pf16bit);
    CarryMeans(contrasted, setting, 1, [&](int x, int y, int sum) { sums.SetPixelValue(x, y, sum); });
    // Four means, from left, above, right and below, are averaged here: 100, 110, 120 and 130 give
    // 115, and a level of 115 is still ink. Overwriting the pixel is harmless to the rest of the
    // pass, which carries values from `Means` and not from the image.
    CarryMeans(contrasted, setting, -1, [&](int x, int y, int sum) {
        image.Row(y)[x] = output.For(image.Row(y)[x] <= RoundedQuotient(sum + sums.GetPixelValue(x, y), 4));
    });
    output.Finish(image);
}

void DynamicThresholdMinMax(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output) {
    MakeGrey(image);
    if (areaW <= 0 || areaH <= 0 || areaW > image.Width() || areaH > image.Height())
        throw EQuorvaleException("Bad AreaW or AreaH value");
    const int global = GlobalLevel(image, brightness);
    const TDIB minima = RunningMinArea(image, areaW, areaH);
    const TDIB maxima = RunningMaxArea(image, areaW, areaH);
    // The knee is sought in the spread of each window, the same quantity that the limit is
    // compared with below, rather than in differences between neighbours.
    const int limit = ContrastLimit(image, contrast, [&] {
        TDIB ranges(image.Width(), image.Height(), pf8bit);
        Remap(
            ranges, [](int /*level*/, int low, int high) { return high - low; }, minima, maxima);
        return CalcHisto(ranges);
    });
    Remap(
        image,
        [=](int level, int low, int high) {
            // A window from 40 to 200 splits at 120. With a limit of 0 or less the middle always
            // decides, and a pixel in a flat window, not being below its own level, comes out
            // light.
            return output.For(level < (high - low < limit ? global : (low + high) / 2));
        },
        minima, maxima);
    output.Finish(image);
}

void AdaptiveThreshold(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output) {
    MakeGrey(image);
    const int global = brightness < 0 ? OtsuThreshold(CalcHisto(image)) : std::min(brightness, 255);
    const int limit = contrast < 0 ? OtsuThreshold(CalcDeltaHistoStrong(image)) : contrast;
    const TDIB means = GetMedArea(image, areaW, areaH);
    for (int y = 1; y < image.Height() - 1; ++y) {
        uint8_t* row = image.Row(y);
        // With a darkest neighbouring mean of 180 and a limit of 30, level 149 is ink and 150 is
        // not. The outermost pixels lack some neighbours and stay grey until `SplitAt`.
        for (int x = 1; x < image.Width() - 1; ++x) row[x] = output.For(DarkestNeighbour(means, x, y) - row[x] > limit);
    }
    output.SplitAt(image, global);
}

void AdaptiveThresholdAuto(TDIB& image, int areaW, int areaH, uint8_t loVal, uint8_t hiVal) {
    MakeGrey(image);
    const BinaryOutput output{true, loVal, hiVal};
    uint8_t darkest = 0;
    uint8_t lightest = 0;
    MinMaxThreshold(CalcHisto(image), &darkest, &lightest);
    areaW = std::clamp(areaW, 0, 2 * image.Width());
    areaH = std::clamp(areaH, 0, 2 * image.Height());

    LocalLevels levels = LocalLevels::Running(image, areaW, areaH);
    for (int x = 1; x < image.Width() - 1; ++x) {
        for (int y = 1; y < image.Height() - 1; ++y) {
            // The tie is remembered from before any growth: the new window may lean, yet the limit
            // is then still taken from its mean alone.
            const bool isTie = levels.Lean(x, y) == 0;
            // Growth ends once the window spans both sides of the image, and never starts when the
            // histogram's two ends coincide.
            const bool canGrow = darkest != lightest && (areaW < image.Width() || areaH < image.Height());
            // The larger window stays in force for all later pixels, and the new measures read the
            // image as it is by now, with the visited pixels already decided. The order of the
            // loops is therefore part of the result.
            if (isTie && canGrow) levels = LocalLevels::Running(image, areaW += 2, areaH += 2);
            // Three times a level divided by 9 is a third of that level: a mean of 180 in a tie
            // asks for a contrast of 60.
            const int limit = RoundedQuotient(isTie ? 3 * levels.Means.Row(y)[x] : levels.ThriceTheInkLevel(x, y), 9);
            image.Row(y)[x] = output.For(DarkestNeighbour(levels.Means, x, y) - image.Row(y)[x] > limit);
        }
    }
    output.Finish(image);
}

void StrokeThreshold(TDIB& image, int strokeWidth, double alfa, BinaryOutput output) {
    MakeGrey(image);
    const int reach = strokeWidth < 1 ? EstimateStrokeWidth(image) : strokeWidth;
    // The window is centred and extends `reach` pixels each way, so a reach of 4 gives 9. The
    // checked arithmetic keeps a huge `strokeWidth` from wrapping round to a small window.
    const int size = CheckedAdd(CheckedMul(reach, 2), 1);
    const LocalLevels levels{GetMedArea(image, size, size), GetMinArea(image, size, size),
                             GetMaxArea(image, size, size)};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            uint8_t& level = image.Row(y)[x];
            const double limit = alfa * StrokeContrast(levels, x, y);
            const auto isLighter = [&](int dx, int dy) {
                return levels.Means.Row(y + dy * reach)[x + dx * reach] - level > limit;
            };
            // This has to come first in the condition, since `isLighter` reads the means `reach`
            // pixels away without a check of its own. Pixels closer than that to the border come
            // out light.
            const bool hasRoom = image.Contains(x - reach, y - reach) && image.Contains(x + reach, y + reach);
            level =
                output.For(hasRoom && ((isLighter(-1, 0) && isLighter(1, 0) && isLighter(0, -1) && isLighter(0, 1)) ||
                                       (isLighter(-1, -1) && isLighter(1, 1) && isLighter(1, -1) && isLighter(-1, 1))));
        }
    }
    if (output.Convert1Bit) output.SplitBetweenValues(image);
}

}  // namespace quorio
