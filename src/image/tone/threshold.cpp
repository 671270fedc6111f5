/*
 * Cuts an image into two values at one level, either given or measured from the image itself. The
 * measuring path makes the image 8-bit, lets the chosen method pick a level and holds that between
 * two bounds. The uniform error method depends on which pixels are neighbours, so it reads 2 x 2
 * blocks; the others need just a histogram. The split works on bytes, so the change of format has
 * to come before it.
 */
#include "image/tone/threshold.h"

#include <algorithm>
#include <numeric>

#include "base/errors.h"
#include "image/core/conversion.h"
#include "image/core/requirements.h"
#include "image/measure/threshold_selectors.h"

namespace quorio {
namespace {

constexpr uint8_t kMiddleLevel = 127;

void SplitLevels(TDIB& image, uint8_t value, uint8_t loVal, uint8_t hiVal) {
    for (int y = image.ImageRect().Bottom; y >= 0; --y) {
        for (uint8_t& level : image.RowBytes(y)) level = level > value ? hiVal : loVal;
    }
}

/// The pixels, the pairs of pixels and the whole blocks of 2 x 2 blocks, each counted at its darkest level.
struct BlockStatistics {
    THistoValues Pixels{};
    THistoValues Pairs{};
    THistoValues Blocks{};

    void Add(std::array<uint8_t, 4> block) {
        // Once sorted, the pixel at place i is the darkest of its pairs with the 3 - i pixels
        // after it. The block 200, 10, 90, 10 adds 3 + 2 pairs at level 10, one at 90 and none at
        // 200.
        std::sort(block.begin(), block.end());
        for (int i = 0; i < 4; ++i) {
            ++Pixels[block[i]];
            Pairs[block[i]] += 3 - i;
        }
        ++Blocks[block[0]];
    }
};

double ShareAbove(const THistoValues& histo, int level) {
    return CheckedRatio(std::accumulate(histo.begin() + level + 1, histo.end(), 0.0),
                        std::accumulate(histo.begin(), histo.end(), 0.0));
}

bool IsTooLow(const BlockStatistics& statistics, int level) {
    const double pixels = ShareAbove(statistics.Pixels, level);
    const double pairs = ShareAbove(statistics.Pairs, level);
    const double divisor = pixels * pixels - pairs;
    // A zero divisor counts as not too low, which sends the search downwards and avoids the
    // division.
    return divisor != 0 && (pairs * pairs - ShareAbove(statistics.Blocks, level)) / divisor >= 1;
}

int SelectThreshold(const TDIB& image, const TRect& area, TThresholdMethod method) {
    switch (method) {
        case tmOtsu: return OtsuThreshold(CalcHisto(image, area));
        case tmLloyd: return LloydThreshold(CalcHisto(image, area));
        case tmRidCal: return RidlerCalvardThreshold(CalcHisto(image, area));
        case tmUniErr: return UniformErrorThreshold(image, area);
        case tmSigma: return SigmaThreshold(CalcHisto(image, area));
        case tmFBC: return FBCThreshold(CalcHisto(image, area));
        case tmMinMax: return MinMaxThreshold(CalcHisto(image, area));
        case tmOtsuSafe: return OtsuThreshold(CalcHisto(image, area), kOtsuSafeMargin);
    }
    return kMiddleLevel;
}

}  // namespace

void Threshold(TDIB& image, uint8_t value, bool convert1Bit, uint8_t loVal, uint8_t hiVal) {
    if (image.PixelFormat() == pf1bit) return;
    SetPixelFormat(image, pf8bit);
    SplitLevels(image, value, loVal, hiVal);
    if (convert1Bit) Gray256ToMono(image);
}

void ThresholdRGB(TDIB& image, uint8_t value, bool convert1Bit, uint8_t loVal, uint8_t hiVal) {
    if (image.PixelFormat() == pf24bit) {
        TrueColorToGray256(image, gcMax);
        // The split inside `Threshold` then meets two greys alone and swaps them for `loVal` and
        // `hiVal`, provided `value` is not below the black one and is below the white one.
        SplitLevels(image, value, WeightedGray(kBlack), WeightedGray(kWhite));
    }
    Threshold(image, value, convert1Bit, loVal, hiVal);
}

void ThresholdPalette(TDIB& image, uint8_t value, uint8_t loVal, uint8_t hiVal) {
    for (RGBQUAD& entry : image.Palette()) entry = Gray(entry.Blue > value ? loVal : hiVal);
}

uint8_t CalcAutoThreshold(TDIB& image, TThresholdMethod method, uint8_t minT, uint8_t maxT) {
    if (image.PixelFormat() == pf1bit) return kMiddleLevel;
    SetPixelFormat(image, pf8bit);
    return CalcAreaThreshold(image, image.ImageRect(), method, minT, maxT);
}

uint8_t CalcAreaThreshold(const TDIB& image, const TRect& area, TThresholdMethod method, uint8_t minT, uint8_t maxT) {
    const auto threshold = static_cast<uint8_t>(SelectThreshold(image, area, method));
    // Reversed bounds are allowed here, where `std::clamp` would be undefined: with `minT` 100 and
    // `maxT` 80, a threshold of 50 gives 100 and one of 120 gives 80.
    return threshold < minT ? minT : std::min(threshold, maxT);
}

int AutoThreshold(TDIB& image, TThresholdMethod method, uint8_t minT, uint8_t maxT, bool convert1Bit, uint8_t loVal,
                  uint8_t hiVal) {
    const uint8_t value = CalcAutoThreshold(image, method, minT, maxT);
    Threshold(image, value, convert1Bit, loVal, hiVal);
    return value;
}

int UniformErrorThreshold(const TDIB& image, const TRect& area) {
    RequireFormat(image, pf8bit);
    RequireInside(image, area);
    BlockStatistics statistics;
    // The bounds are inclusive and a block reaches one row and column further, so an odd last row
    // or column is left out.
    for (int y = area.Top; y < area.Bottom && area.Left < area.Right; y += 2) {
        const uint8_t* upper = image.Row(y);
        const uint8_t* lower = image.Row(y + 1);
        for (int x = area.Left; x < area.Right; x += 2)
            statistics.Add({upper[x], upper[x + 1], lower[x], lower[x + 1]});
    }

    int level = kMiddleLevel;
    // Halves the range until its ends are neighbours and keeps the last level tried. If no level
    // is too low it tries 127, 63, 31, 15, 7, 3 and returns 1; if all are, it returns 254.
    for (int low = 0, high = 255; high != low + 1;) {
        level = (low + high) / 2;
        (IsTooLow(statistics, level) ? low : high) = level;
    }
    return level;
}

}  // namespace quorio
