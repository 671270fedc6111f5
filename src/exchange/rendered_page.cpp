#include "exchange/rendered_page.h"

#include <optional>

#include "base/fast_loop.h"
#include "image/core/gray.h"
#include "image/core/page_type.h"
#include "image/tone/histogram.h"
#include "image/tone/threshold.h"
#include "image/tone/threshold_selectors.h"

namespace quorio {
namespace {

using platform::TBitmap;

constexpr double kMinColorSaturation = 0.05;
constexpr double kMinColorCoverage = 0;

QUORIO_FAST_LOOP void DropFourthBytes(const uint8_t* from, uint8_t* __restrict to, size_t width) {
    for (size_t x = 0; x < width; ++x) {
        for (size_t channel = 0; channel < 3; ++channel) to[3 * x + channel] = from[4 * x + channel];
    }
}

/// Copies one channel, and tells whether the other two were the same throughout.
QUORIO_FAST_LOOP bool CopyGrays(std::span<const platform::Argb> pixels, uint8_t* __restrict grays) {
    uint32_t differences = 0;
    for (size_t x = 0; x < pixels.size(); ++x) {
        differences |= pixels[x] ^ pixels[x] >> 8;
        grays[x] = static_cast<uint8_t>(pixels[x]);
    }
    return (differences & 0xFFFF) == 0;
}

/// Nothing when a single pixel has a tint.
std::optional<TDIB> GrayImage(const TBitmap& page) {
    TDIB image(page.Width(), page.Height(), pf8bit);
    for (int y = 0; y < page.Height(); ++y) {
        if (!CopyGrays(page.Pixels(y), image.Row(y))) return std::nullopt;
    }
    return image;
}

/// Thresholds are chosen among weighted greys, whose rounding moves some levels by one, though never out of order.
uint8_t InkThreshold(const THistoValues& levels) {
    THistoValues weighted{};
    for (int level = 0; level < 256; ++level) weighted[WeightedGray(Gray(level))] += levels[level];
    const int threshold = OtsuThreshold(weighted, kOtsuSafeMargin);
    uint8_t lightestInk = 0;
    while (lightestInk < 255 && WeightedGray(Gray(lightestInk + 1)) <= threshold) ++lightestInk;
    return lightestInk;
}

TDIB ReduceColors(TDIB image) {
    const TPageType type = GetPageType(image, kMinColorSaturation, kMinColorCoverage);
    if (type == ptMonochrome) AutoThreshold(image, tmOtsuSafe);
    if (type == ptGrayscale) TrueColorToGray256(image, gcAverage);
    return image;
}

}  // namespace

TDIB TrueColorImage(const TBitmap& page) {
    TDIB image(page.Width(), page.Height(), pf24bit);
    for (int y = 0; y < page.Height(); ++y) DropFourthBytes(page.ScanLine(y).data(), image.Row(y), page.Width());
    return image;
}

TDIB ReducedImage(const TBitmap& page) {
    std::optional<TDIB> gray = GrayImage(page);
    if (!gray) return ReduceColors(TrueColorImage(page));

    const THistoValues levels = CalcHisto(*gray);
    const TPageType type = GetGrayPageType(levels);
    if (type == ptEmpty) return TrueColorImage(page);
    if (type == ptMonochrome) Threshold(*gray, InkThreshold(levels));
    return std::move(*gray);
}

}  // namespace quorio
