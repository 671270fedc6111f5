/*
 * Filters images by weighted sums over each pixel's surroundings: a box mean, a Gaussian bell or a
 * kernel from the caller. The high passes subtract such a blur from the image, and sharpening runs
 * a high pass on a copy and mixes the result back in, so the functions build on one another. The
 * Gaussian and the kernel filters work alike: they add shifted source rows, each times its weight,
 * into a row of sums, and then clamp that row into the image.
 */
#include "image/filters/linear.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <span>
#include <vector>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/filters/arithmetic.h"
#include "image/measure/edge_window.h"
#include "image/measure/local_area.h"

namespace quorio {
namespace {

constexpr int kMiddleGray = 127;
constexpr int kLongestGaussianReach = 100;
constexpr double kHalfAGrayLevel = 1.0 / 510;

bool IsGreyOrColour(const TDIB& image) {
    return image.PixelFormat() == pf8bit || image.PixelFormat() == pf24bit;
}

// `highPass` must leave its result centred on `kMiddleGray`, the level that is taken off again in
// the mix. It works on a copy because the mix still needs the untouched image.
template <class Filter>
void SharpenWith(TDIB& image, Filter highPass) {
    TDIB detail = Duplicate(image);
    highPass(detail);
    AddAvg(image, detail, -kMiddleGray);
}

void Normalize(std::vector<float>& weights) {
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    for (float& weight : weights) weight = static_cast<float>(weight / sum);
}

/// The bell, without the tails that are worth less than half a grey level.
std::vector<float> GaussianWeights(int radius) {
    std::vector<float> weights;
    for (int distance = -kLongestGaussianReach; distance <= kLongestGaussianReach; ++distance) {
        // The sign of the radius drops out in the square, but 0 would give 0 / 0 at the centre, so
        // callers must keep it away.
        const double deviations = static_cast<double>(distance) / radius;
        weights.push_back(static_cast<float>(std::exp(-deviations * deviations / 2)));
    }
    Normalize(weights);
    int cut = 0;
    // Both ends lose the same number, so the length stays odd and the peak in the middle. The
    // weights sum to 1 here, which makes 1/510 half of one level in 255. A radius of 1 keeps the
    // five weights for -2 .. 2; at least three remain.
    for (double tails = 0; tails < kHalfAGrayLevel && cut < kLongestGaussianReach - 1; ++cut)
        tails += 2.0 * weights[cut];
    weights = {weights.begin() + cut, weights.end() - cut};
    // The remaining weights must sum to 1 again, or the blur would darken the image.
    Normalize(weights);
    return weights;
}

template <class Real>
QUORIO_FAST_LOOP void AddWeighted(std::span<Real> sums, const uint8_t* __restrict bytes, Real weight) {
    for (size_t i = 0; i < sums.size(); ++i) sums[i] += weight * bytes[i];
}

/// One pass, in the direction (dx, dy). The order of the terms shows in single precision.
void Blur(TDIB& image, const std::vector<float>& weights, int dx, int dy) {
    const int reach = static_cast<int>(weights.size() / 2);
    // Rows already written would otherwise enter the sums of later ones. Only the horizontal pass
    // asks for a margin at the sides, as `dx` is 0 in the other.
    const EdgeRepeatingCopy source(image, reach * dx);
    // There is one sum per byte, so the channels of a colour pixel are blurred separately.
    std::vector<float> sums(image.UsedBytesPerLine());
    for (int y = 0; y < image.Height(); ++y) {
        std::fill(sums.begin(), sums.end(), 0.0F);
        for (int d = -reach; d <= reach; ++d)
            AddWeighted<float>(sums, source.At(-d * dx, y - d * dy), weights[d + reach]);
        std::transform(sums.begin(), sums.end(), image.Row(y),
                       [](float sum) { return ClampToByte(static_cast<int>(sum)); });
    }
}

}  // namespace

void MeanFilter(TDIB& image, int width, int height) {
    if (IsGreyOrColour(image)) image.ReplaceContent(GetMedArea(image, width, height));
}

void MeanFilter8Bit(TDIB& image, int width, int height) {
    RequireFormat(image, pf8bit);
    MeanFilter(image, width, height);
}

void MeanFilter24Bit(TDIB& image, int width, int height) {
    RequireFormat(image, pf24bit);
    MeanFilter(image, width, height);
}

void HighPass8Bit(TDIB& image, int width, int height, int normalizer) {
    RequireFormat(image, pf8bit);
    // A pixel of 140 with a local mean of 130 becomes 137 for a normalizer of 127.
    AddSub(image, GetMedArea(image, width, height), normalizer);
}

void HighPass(TDIB& image, int width, int height, int normalizer) {
    if (image.PixelFormat() == pf8bit) HighPass8Bit(image, width, height, normalizer);
}

void Sharpen(TDIB& image, int width, int height) {
    if (image.PixelFormat() == pf8bit) {
        SharpenWith(image, [&](TDIB& copy) { HighPass(copy, width, height, kMiddleGray); });
    } else if (image.PixelFormat() == pf24bit || image.PixelFormat() == pf32bit) {
        // Without a local mean, each channel moves away from the middle grey by half its distance from it. Packed
        // pixels of 15 and 16 bits are left alone, since their bytes cut across the channels.
        SharpenWith(image, [](TDIB&) {});
    }
}

void GaussianBlur(TDIB& image, int radius) {
    if (!IsGreyOrColour(image) || image.IsEmpty() || radius == 0) return;
    const std::vector<float> weights = GaussianWeights(radius);
    // The bell is a product of one factor per axis, so two passes replace a square kernel: 5 + 5
    // terms instead of 25 for a radius of 1.
    Blur(image, weights, 1, 0);
    Blur(image, weights, 0, 1);
}

void GaussianHighPass(TDIB& image, int radius, int normalizer) {
    if (!IsGreyOrColour(image)) return;
    // With a radius of 0 this stays a plain copy, and the difference is nil everywhere.
    TDIB blurred = Duplicate(image);
    GaussianBlur(blurred, radius);
    AddSub(image, blurred, normalizer);
}

void GaussianSharpen(TDIB& image, int radius) {
    if (IsGreyOrColour(image)) SharpenWith(image, [&](TDIB& copy) { GaussianHighPass(copy, radius, kMiddleGray); });
}

void Convolve(TDIB& image, const TKernel& kernel, double divisor, double bias, bool useAbs) {
    RequireFormat(image, pf8bit);
    if (divisor == 0) throw EZeroDivide();
    // The sizes are tested first, so that `begin() + kernel.Width` stays within `Values` when the
    // columns are checked. Spare columns or coefficients are accepted and ignored.
    const bool holdsItsCoefficients =
        kernel.Width >= 0 && kernel.Height >= 0 && std::ssize(kernel.Values) >= kernel.Width &&
        std::all_of(kernel.Values.begin(), kernel.Values.begin() + kernel.Width,
                    [&](const std::vector<double>& column) { return std::ssize(column) >= kernel.Height; });
    if (!holdsItsCoefficients) throw ERangeError();
    const EdgeRepeatingCopy source(image, kernel.Width / 2);
    std::vector<double> sums(image.Width());
    for (int y = 0; y < image.Height(); ++y) {
        std::fill(sums.begin(), sums.end(), 0.0);
        for (int column = 0; column < kernel.Width; ++column) {
            for (int row = 0; row < kernel.Height; ++row) {
                // `Values` is indexed by column, then row. The pixel lies under the coefficient at
                // half the width and height, rounded down, so a kernel 4 wide covers the columns
                // -2 .. 1.
                const uint8_t* bytes = source.At(column - kernel.Width / 2, y + row - kernel.Height / 2);
                AddWeighted<double>(sums, bytes, kernel.Values[column][row]);
            }
        }
        std::transform(sums.begin(), sums.end(), image.Row(y), [&](double sum) {
            // The bias is added before the sign is dropped: a sum of -300 over 3, plus 20, is -80,
            // which `useAbs` turns into 80 and the clamp otherwise into 0.
            const double value = sum / divisor + bias;
            return ClampToByte(RoundSaturated(useAbs ? std::abs(value) : value));
        });
    }
}

void Demean(TDIB& image) {
    // The coefficients sum to 1, so flat areas keep their level. A pixel of 110 among eight of 100
    // becomes 990 - 800 = 190.
    Convolve(image, {3, 3, {{-1, -1, -1}, {-1, 9, -1}, {-1, -1, -1}}}, /*divisor=*/1, /*bias=*/0, /*useAbs=*/false);
}

}  // namespace quorio
