#include "exchange/rendered_page.h"

#include <algorithm>
#include <optional>

#include "base/fast_loop.h"
#include "base/numbers.h"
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

/// Copies one channel and counts its levels, and tells whether the other two were the same throughout. Most of a page
/// is white paper, which is copied and counted eight pixels at a time.
QUORIO_FAST_LOOP bool CopyGrays(std::span<const platform::Argb> pixels, uint8_t* __restrict grays,
                                THistoValues& levels) {
    constexpr size_t kGroup = 8;
    constexpr platform::Argb kColour = 0xFFFFFF;
    uint32_t differences = 0;
    size_t x = 0;
    for (; x + kGroup <= pixels.size(); x += kGroup) {
        platform::Argb common = kColour;
        for (size_t i = x; i < x + kGroup; ++i) common &= pixels[i];
        if (common == kColour) {
            std::fill_n(grays + x, kGroup, uint8_t{255});
            levels[255] += kGroup;
            continue;
        }
        for (size_t i = x; i < x + kGroup; ++i) {
            differences |= pixels[i] ^ pixels[i] >> 8;
            grays[i] = static_cast<uint8_t>(pixels[i]);
            ++levels[grays[i]];
        }
    }
    for (; x < pixels.size(); ++x) {
        differences |= pixels[x] ^ pixels[x] >> 8;
        grays[x] = static_cast<uint8_t>(pixels[x]);
        ++levels[grays[x]];
    }
    return (differences & 0xFFFF) == 0;
}

struct GrayPage {
    TDIB Image;
    THistoValues Levels{};
};

/// Nothing when a single pixel has a tint.
std::optional<GrayPage> GrayImage(const TBitmap& page) {
    GrayPage gray{TDIB::ForWriting(page.Width(), page.Height(), pf8bit)};
    for (int y = 0; y < page.Height(); ++y) {
        if (!CopyGrays(page.Pixels(y), gray.Image.Row(y), gray.Levels)) return std::nullopt;
    }
    return gray;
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

/// The page in 24 bits, reduced if its colours, counted as they are copied, say that it can be.
TDIB ReducedColorImage(const TBitmap& page) {
    TDIB image = TDIB::ForWriting(page.Width(), page.Height(), pf24bit);
    BinCounter colors(kPageTypeBins);
    for (int y = 0; y < page.Height(); ++y) {
        const uint8_t* pixels = page.ScanLine(y).data();
        DropFourthBytes(pixels, image.Row(y), page.Width());
        colors.AddRow<4>(pixels, page.Width(),
                         [](const uint8_t* pixel) { return PageTypeBin(pixel[2], pixel[1], pixel[0]); });
    }
    const int64_t area = CheckedMul(page.Width(), page.Height());
    const TPageType type = GetPageType(colors, area, kMinColorSaturation, kMinColorCoverage);
    if (type == ptMonochrome) AutoThreshold(image, tmOtsuSafe);
    if (type == ptGrayscale) TrueColorToGray256(image, gcAverage);
    return image;
}

}  // namespace

TDIB TrueColorImage(const TBitmap& page) {
    TDIB image = TDIB::ForWriting(page.Width(), page.Height(), pf24bit);
    for (int y = 0; y < page.Height(); ++y) DropFourthBytes(page.ScanLine(y).data(), image.Row(y), page.Width());
    return image;
}

TDIB ReducedImage(const TBitmap& page) {
    std::optional<GrayPage> gray = GrayImage(page);
    if (!gray) return ReducedColorImage(page);

    const TPageType type = GetGrayPageType(gray->Levels);
    if (type == ptEmpty) return TrueColorImage(page);
    if (type == ptMonochrome) Threshold(gray->Image, InkThreshold(gray->Levels));
    return std::move(gray->Image);
}

}  // namespace quorio
