/*
 * Corrects an image with values from a second one, which is either passed in or derived from the
 * image itself. The two unsharp functions combine the image with a blurred copy or with a detail
 * mask. `FlatFielding` divides by a picture of the empty field: it first settles which white field
 * to use, then checks that the fields match, then fixes the target level, and changes the image
 * only after that.
 */
#include "image/filters/flat_field.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/conversion.h"
#include "image/core/gray.h"
#include "image/core/pixel_color.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/filters/arithmetic.h"
#include "image/filters/linear.h"
#include "image/filters/median.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/page_colors.h"

namespace quorio {
namespace {

using Channels = std::array<int, 3>;

// Bytes cannot hold negative detail, so the mask in `UnsharpMaskingNonLinear` stores it around
// this level, and the final sum is given the same offset.
constexpr int kNoDetail = 128;
constexpr int kDimmestWhiteLevel = 127;
// A grey pixel needs 129 in each channel to count as lit, as 3 * 128 is only 384.
constexpr int kLeastSumOfALitPixel = 385;

Channels ChannelsAt(const TDIB& image, int x, int y) {
    const RGBQUAD color = GetPixelRGB(image, x, y);
    return {color.Red, color.Green, color.Blue};
}

int SumOf(const Channels& channels) {
    return std::accumulate(channels.begin(), channels.end(), 0);
}

// The ink is painted over before the smoothing; otherwise text would darken the field around it.
// With a threshold of 120 and a background of 240, levels 0 to 119 become 240 and the others stay.
// The clamp keeps the fill inside the table's 256 entries. The mean filter spans a millimetre, 12
// pixels at 300 dpi, but at least 3. The result has 8 bits whatever the depth of the image.
TDIB EstimateWhiteField(const TDIB& image) {
    TDIB field = Duplicate(image);
    SetPixelFormat(field, pf8bit);
    TGrayLut withoutInk;
    std::iota(withoutInk.begin(), withoutInk.end(), 0);
    std::fill_n(withoutInk.begin(), std::clamp(OtsuThreshold(CalcHisto(field)), 0, 256),
                static_cast<uint8_t>(GetBackGroundColor(field)));
    ApplyLUT(field, withoutInk);
    const auto millimetre = [](int dpi) { return std::max(Round(dpi / kMillimetresPerInch), 3); };
    MeanFilter(field, millimetre(image.XResolution()), millimetre(image.YResolution()));
    MedianFilter(field, 3, 3, 0);
    return field;
}

/// The mean of the white field over the dark one or, without that, the mean of its lit pixels.
Channels MeasureWhiteLevels(const TDIB& whiteField, const TDIB* darkField) {
    // 64 bits, because a channel of 255 would overflow an int after some 8.4 million pixels.
    std::array<int64_t, 3> sums{};
    int64_t count = 0;
    for (int y = 0; y < whiteField.Height(); ++y) {
        for (int x = 0; x < whiteField.Width(); ++x) {
            const Channels white = ChannelsAt(whiteField, x, y);
            if (!darkField && SumOf(white) < kLeastSumOfALitPixel) continue;
            const Channels dark = darkField ? ChannelsAt(*darkField, x, y) : Channels{};
            for (size_t i = 0; i < sums.size(); ++i) sums[i] += white[i] - dark[i];
            ++count;
        }
    }
    // These levels stand if no pixel was lit enough to count.
    Channels levels{255, 255, 255};
    for (size_t i = 0; i < sums.size() && count > 0; ++i)
        levels[i] = std::max(static_cast<int>(sums[i] / count), kDimmestWhiteLevel);
    return levels;
}

void StretchBetweenFields(TDIB& image, const TDIB& whiteField, const TDIB& darkField, const Channels& levels) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Channels white = ChannelsAt(whiteField, x, y);
            const Channels dark = ChannelsAt(darkField, x, y);
            Channels own = ChannelsAt(image, x, y);
            for (size_t i = 0; i < own.size(); ++i) {
                // With 110 in the image, 10 in the dark field, 210 in the white field and a level
                // of 240, the result is 100 * 240 / 200 = 120. What is darker than the dark field
                // becomes 0. Where the white field is no brighter than the dark one there is
                // nothing to divide by, and the channel becomes 255.
                const int range = white[i] - dark[i];
                own[i] =
                    range < 1 ? 255 : ClampToByte(RoundedQuotient(std::max(own[i] - dark[i], 0) * levels[i], range));
            }
            SetPixelRGB(image, x, y, Rgb(own[0], own[1], own[2]));
        }
    }
}

}  // namespace

void UnsharpMasking(TDIB& image, const TDIB& blurred, int ownWeight, int blurredWeight) {
    // The weights are not normalised: even areas keep their level only if `ownWeight` is one more
    // than `blurredWeight`. With 2 and 1, 100 against 80 gives 120.
    CombineBytes(image, blurred,
                 [&](int64_t own, int64_t other) { return ClampToByte(own * ownWeight - other * blurredWeight); });
}

void UnsharpMaskingNonLinear(TDIB& image, int blackLevel, int whiteLevel) {
    constexpr double kGaussianSum = 273;
    const TKernel gaussian{
        5, 5, {{1, 4, 7, 4, 1}, {4, 16, 26, 16, 4}, {7, 26, 41, 26, 7}, {4, 16, 26, 16, 4}, {1, 4, 7, 4, 1}}};
    const TKernel laplacian{3, 3, {{1, 1, 1}, {1, -8, 1}, {1, 1, 1}}};
    RequireFormat(image, pf8bit);

    TGrayLut stretch;
    // For levels 50 and 200, a value of 110 becomes 255 * 60 / 150 = 102, and anything outside the
    // two ends at 0 or 255. Subtracting as doubles avoids an int overflow for extreme arguments.
    const double range = static_cast<double>(whiteLevel) - blackLevel;
    for (int level = 0; level < 256; ++level)
        stretch[level] = ClampToByte(RoundSaturated(CheckedRatio(255.0 * level - 255.0 * blackLevel, range)));
    TDIB mask = Duplicate(image);
    ApplyLUT(mask, stretch);

    TDIB smoothed = Duplicate(mask);
    Convolve(smoothed, gaussian, kGaussianSum, /*bias=*/0, /*useAbs=*/false);
    AddMul(mask, smoothed, 255);
    Convolve(mask, gaussian, kGaussianSum, /*bias=*/0, /*useAbs=*/false);
    // The kernel's weights add up to 0, so an even area gives exactly `kNoDetail`.
    Convolve(mask, laplacian, /*divisor=*/1, kNoDetail, /*useAbs=*/false);
    AddSum(image, mask, kNoDetail);
}

void FlatFielding(TDIB& image, const TDIB* whiteField, const TDIB* darkField, int normalizer) {
    const TDIB estimate = whiteField ? TDIB() : EstimateWhiteField(image);
    const TDIB& white = whiteField ? *whiteField : estimate;
    // This must precede the measuring, which reads the dark field at the coordinates of the white
    // one.
    for (const TDIB* field : {&white, darkField}) {
        if (!field) continue;
        RequireSameLayout(image, *field);
        RequireSameSize(image, *field);
    }

    const int given = ClampToByte(normalizer);
    const Channels levels = normalizer >= 0 ? Channels{given, given, given} : MeasureWhiteLevels(white, darkField);
    if (darkField) return StretchBetweenFields(image, white, *darkField, levels);
    // Without a dark field one factor serves all channels: measured levels of 240, 230 and 220
    // give 230. A normalizer from the caller is passed on here without the clamp to a byte.
    AddDiv(image, white, normalizer >= 0 ? normalizer : RoundedQuotient(SumOf(levels), 3));
}

}  // namespace quorio
