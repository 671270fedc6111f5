/*
 * Splits a grey page by levels that follow its surroundings. One family mixes a measure of the
 * area around a pixel with a middle level. Another tracks a level along rows and columns in both
 * directions and blends the four results. A third uses the local level where the gradient is
 * strong enough and treats flat areas apart, and the last iterates a level inside a sliding
 * window. Each makes the image grey first and takes its measures from the grey levels before they
 * are overwritten, or from a copy.
 */
#include "image/tone/tracked_threshold.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

#include "base/numbers.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/measure/histogram.h"
#include "image/measure/local_area.h"
#include "image/measure/sobel.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/local_threshold.h"

namespace quorio {
namespace {

constexpr int kMiddleLevel = 128;
// Given as a limit, it asks for one derived from the Otsu level.
constexpr int kAutomatic = -1;
// The mask keeps a byte per pixel, since `GateByGradient` compares those bytes with a level.
constexpr BinaryOutput kAsMask{.Convert1Bit = false};

using LocalMeasure = TDIB (*)(const TDIB&, int, int);

void BackTrack(TDIB& image, LocalMeasure measure, int areaW, int areaH, int low, int high, double contribute,
               BinaryOutput output) {
    MakeGrey(image);
    if (low == kAutomatic || high == kAutomatic) {
        const int otsu = OtsuThreshold(CalcHisto(image));
        // The widest reach that fits on both sides of the Otsu level: at 100 it is 100, giving
        // limits 0 and 200 with their middle back at 100. If `low` is given as 50 and `high` is
        // automatic, the middle becomes 125.
        const int reach = std::min(255 - otsu, otsu);
        if (low == kAutomatic) low = otsu - reach;
        if (high == kAutomatic) high = otsu + reach;
    }
    const int middle = Round((static_cast<double>(low) + high) / 2);
    // Kept within 0 to 1, and a value that is not a number becomes 0. At 0 the middle level
    // decides alone, at 1 the local measure; at 0.5 a middle of 100 and a local value of 200 give
    // 150.
    const double weight = contribute >= 0 ? std::min(contribute, 1.0) : 0;
    std::array<int, 256> levels{};
    for (int local = 0; local < 256; ++local) levels[local] = Round(local * weight + (1 - weight) * middle);
    Remap(
        image, [&](int level, int local) { return output.For(level <= levels[local]); }, measure(image, areaW, areaH));
    output.SplitBetweenValues(image);
}

/// The level of each line, tracked forwards and backwards. The two classes grow over the whole pass.
std::array<std::vector<int>, 2> TrackLevels(const TDIB& image, Axis axis, int reach) {
    const int lines = LineCount(image, axis);
    // A reach beyond the number of lines adds nothing, and the cut keeps the sums below from
    // overflowing. Any negative reach becomes -1, which leaves the classes empty and the level at
    // 128 throughout.
    reach = std::clamp(reach, -1, lines);
    std::vector<std::array<int, 256>> before(lines + 1);
    for (int line = 0; line < lines; ++line) {
        before[line + 1] = before[line];
        const auto pixels = PixelsOf<8>(image).Along(axis, line);
        for (int i = 0; i < pixels.Size(); ++i) ++before[line + 1][pixels.Get(i)];
    }

    std::array<std::vector<int>, 2> levels{std::vector<int>(lines), std::vector<int>(lines)};
    for (const bool backwards : {false, true}) {
        LevelSum dark;
        LevelSum light;
        for (int i = 0, split = kMiddleLevel; i < lines; ++i) {
            const int line = backwards ? lines - 1 - i : i;
            const auto& upToBand = before[std::max(line - reach, 0)];
            const auto& throughBand = before[std::min(line + reach + 1, lines)];
            for (int level = 0; level < 256 && reach >= 0; ++level)
                (level > split ? light : dark).Add(level, throughBand[level] - upToBand[level]);
            // Until both classes hold pixels there is no mean to take on one side, and the old
            // level stands. Values already added keep their class when the level moves later.
            if (dark.Count > 0 && light.Count > 0) split = Round((light.Mean() + dark.Mean()) / 2);
            // Stored by line and not by step, so that both directions can be read with the same
            // index.
            levels[backwards][line] = split;
        }
    }
    return levels;
}

/// `binarise` turns the gradients into a mask when no level is given; `whereFlat(level, local, global)` gives the byte
/// of a pixel with too little gradient.
template <class Binarise, class WhereFlat>
int GateByGradient(TDIB& image, LocalMeasure measure, TPoint area, int contrast, int brightness, BinaryOutput output,
                   Binarise binarise, WhereFlat whereFlat) {
    MakeGrey(image);
    const int global = GlobalLevel(image, brightness);
    TDIB gradients(image.Width(), image.Height(), pf8bit);
    Sobel(image, &gradients, /*angle=*/nullptr, /*pseudo=*/nullptr);
    TDIB activity = GetMedArea(gradients, area.X, area.Y);
    // `kContrastByOtsu` is tested before the sign. Any other negative contrast turns the gradients
    // into a mask, which is then compared with 128; a contrast of 0 or more is compared with the
    // gradients directly.
    if (contrast == kContrastByOtsu) {
        contrast = OtsuThreshold(CalcHisto(activity));
    } else if (contrast < 0) {
        binarise(activity);
        contrast = kMiddleLevel;
    }
    Remap(
        image,
        [&, least = std::min(contrast, 255)](int level, int active, int local) {
            return active >= least ? output.For(level < local) : whereFlat(level, local, global);
        },
        activity, measure(image, CheckedAdd(area.X, 2), CheckedAdd(area.Y, 2)));
    output.SplitAt(image, global);
    return global;
}

// Flat pixels keep their grey here and are left to the closing `SplitAt`, which is given the
// global level.
constexpr auto kLeaveGrey = [](int level, int /*local*/, int /*global*/) { return level; };

/// A window's histogram, parted at a level that moves in small steps.
class PartedWindow {
public:
    // `times` is -1 to take a pixel out again, which must have been added before. `FDark` holds
    // exactly the levels below `FSplit`.
    void Add(int level, int times) {
        FCounts[level] += times;
        (level < FSplit ? FDark : FLight).Add(level, times);
    }

    /// Midway between the means of the values below `split` and of the others; an empty side takes the given mean.
    int Midway(int split, int darkMean, int lightMean) {
        // Moves just the levels between the old split and the new one, so a small step is cheap.
        // Going from 100 to 98 returns levels 99 and 98 to the light side.
        for (; FSplit < split; ++FSplit) MoveToDark(FSplit, 1);
        while (FSplit > split) MoveToDark(--FSplit, -1);
        return (FDark.RoundedMeanOr(darkMean) + FLight.RoundedMeanOr(lightMean)) / 2;
    }

private:
    void MoveToDark(int level, int sign) {
        FDark.Add(level, sign * FCounts[level]);
        FLight.Add(level, -sign * FCounts[level]);
    }

    std::array<int, 256> FCounts{};
    int FSplit = 0;
    LevelSum FDark;
    LevelSum FLight;
};

int SettledLevel(PartedWindow& window, int level, int darkMean, int lightMean) {
    for (std::bitset<256> seen;; seen.set(level)) {
        const int next = window.Midway(level, darkMean, lightMean);
        // Stops at a level that reproduces itself, or when the next one was visited before, since
        // the levels can circle without settling. From 120, the run 110, 115, 110 ends with 115.
        if (next == level || seen[next]) return level;
        level = next;
    }
}

}  // namespace

void BackTrackThresholdAverage(TDIB& image, int areaW, int areaH, int minThreshold, int maxThreshold, double contribute,
                               BinaryOutput output) {
    BackTrack(image, GetMedArea, areaW, areaH, minThreshold, maxThreshold, contribute, output);
}

void BackTrackThresholdMinMax(TDIB& image, int areaW, int areaH, int minThreshold, int maxThreshold, double contribute,
                              BinaryOutput output) {
    BackTrack(image, GetMinMaxArea, areaW, areaH, minThreshold, maxThreshold, contribute, output);
}

void BackAndForeTrackThreshold(TDIB& image, int areaW, int areaH, int brightness, BinaryOutput output) {
    MakeGrey(image);
    // A brightness below 128 raises the tracked levels and darkens the result: 100 adds 28 to each
    // of them.
    const int offset = kMiddleLevel - (brightness < 0 ? OtsuThreshold(CalcHisto(image)) : brightness);
    // The decisions are the image's black and white values, which the final split then reads as levels.
    const uint8_t dark = output.For(image.GetBlackValue() <= kMiddleLevel);
    const uint8_t light = output.For(image.GetWhiteValue() <= kMiddleLevel);
    const auto [down, up] = TrackLevels(image, Axis::Horizontal, areaH);
    const auto [rightwards, leftwards] = TrackLevels(image, Axis::Vertical, areaW);
    const double width = image.Width();
    const double height = image.Height();
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            // The two directions are weighted by the pixel's place. In a column with levels 100
            // rightwards and 140 leftwards, row 25 of 100 gets 130. The factor 1.0 keeps the
            // product out of `int`.
            const double ofColumn = (rightwards[x] * 1.0 * y + leftwards[x] * (height - y)) / height;
            const double ofRow = (down[y] * 1.0 * x + up[y] * (width - x)) / width;
            row[x] = row[x] < Round((ofColumn + ofRow) / 2) + offset ? dark : light;
        }
    }
    output.Finish(image);
}

int ATPMinMax(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output) {
    const auto binarise = [&](TDIB& activity) {
        DynamicThresholdMinMax(activity, areaW, areaH, kAutomatic, kAutomatic, kAsMask);
    };
    return GateByGradient(image, GetMinMaxArea, {areaW, areaH}, contrast, brightness, output, binarise, kLeaveGrey);
}

int ATPAverage(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output) {
    const auto binarise = [&](TDIB& activity) {
        DynamicThresholdAverage(activity, areaW, areaH, kAutomatic, kAutomatic, kAsMask);
    };
    return GateByGradient(image, GetMedArea, {areaW, areaH}, contrast, brightness, output, binarise, kLeaveGrey);
}

int ATPTracked(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output) {
    constexpr int kTrackedReach = 64;
    const auto binarise = [&](TDIB& activity) {
        BackTrackThresholdAverage(activity, areaW, areaH, kAutomatic, kAutomatic, 0.5, kAsMask);
    };
    return GateByGradient(image, GetMedArea, {areaW, areaH}, contrast, brightness, output, binarise,
                          [&](int level, int mean, int global) {
                              // Equals `global` from 64 to 191 and is drawn inwards beyond that:
                              // 220 gives (156 + 255) / 2 = 205. With a local mean of 181 the
                              // pixel is then split at 193.
                              const int middle =
                                  (ClampToByte(global - kTrackedReach) + ClampToByte(global + kTrackedReach)) / 2;
                              return output.For(level <= RoundedQuotient(mean + middle, 2));
                          });
}

int ThresholdFBC(TDIB& image, int areaW, int areaH, BinaryOutput output) {
    MakeGrey(image);
    uint8_t darkMean = 0;
    uint8_t lightMean = 0;
    // The two means of the whole image stand in wherever a window has no pixels on one side of its
    // level.
    const int global = FBCThreshold(CalcHisto(image), &darkMean, &lightMean);
    const int reachX = std::clamp(areaW / 2, 1, image.Width());
    const int reachY = std::clamp(areaH / 2, 1, image.Height());
    // The windows need the grey levels of rows and columns that have already been overwritten in
    // `image`.
    const TDIB source = Duplicate(image);
    for (int y = 0; y < image.Height(); ++y) {
        PartedWindow window;
        const auto addColumn = [&](int x, int times) {
            const TRect column = ClipToImage(source, {x, y - reachY, x, y + reachY});
            for (int row = column.Top; row <= column.Bottom && column.Left == column.Right; ++row)
                window.Add(source.Row(row)[x], times);
        };
        // Starts left of the image to fill the window before the first pixel. With a reach of 2,
        // columns 0 to 2 are in at x = 0; at x = 3 column 5 enters and column 0 leaves. Columns
        // beyond the image add nothing.
        for (int x = -reachX; x < image.Width(); ++x) {
            addColumn(x + reachX, 1);
            addColumn(x - reachX - 1, -1);
            if (x >= 0)
                image.Row(y)[x] = output.For(source.Row(y)[x] < SettledLevel(window, global, darkMean, lightMean));
        }
    }
    output.SplitBetweenValues(image);
    return global;
}

}  // namespace quorio
