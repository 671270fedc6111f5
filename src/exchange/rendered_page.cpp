#include "exchange/rendered_page.h"

#include <optional>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "image/core/bin_counter.h"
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

/// Whether no pixel of the row has a tint.
QUORIO_FAST_LOOP bool IsGrayRow(std::span<const platform::Argb> pixels) {
    uint32_t differences = 0;
    for (const platform::Argb pixel : pixels) differences |= pixel ^ pixel >> 8;
    return (differences & 0xFFFF) == 0;
}

/// How many pixels the page has at each level; nothing when a single pixel has a tint. Only looking, and stopping at
/// the first tint, costs less than a copy of a page that turns out to need colour.
std::optional<THistoValues> GrayLevels(const TBitmap& page) {
    BinCounter counter(THistoValues().size());
    for (int y = 0; y < page.Height(); ++y) {
        if (!IsGrayRow(page.Pixels(y))) return std::nullopt;
        counter.AddRow<4>(page.ScanLine(y).data(), page.Width(), [](const uint8_t* pixel) { return *pixel; });
    }
    THistoValues levels{};
    for (size_t level = 0; level < levels.size(); ++level) levels[level] = counter.Count(level);
    return levels;
}

/// The grey page in 8 bits.
TDIB GrayImage(const TBitmap& page) {
    TDIB image = TDIB::ForWriting(page.Width(), page.Height(), pf8bit);
    for (int y = 0; y < page.Height(); ++y) CopyGrays(page.Pixels(y), image.Row(y));
    return image;
}

/// Packs one row of a grey page into bits, the leftmost pixel in the highest: white above `lightestInk`.
QUORIO_FAST_LOOP void PackRow(std::span<const platform::Argb> pixels, uint8_t* __restrict bits, uint8_t lightestInk) {
    constexpr size_t kGroup = 8;
    const size_t whole = pixels.size() / kGroup;
    for (size_t i = 0; i < whole; ++i) {
        uint8_t byte = 0;
        for (size_t k = 0; k < kGroup; ++k) {
            byte |= static_cast<uint8_t>((static_cast<uint8_t>(pixels[i * kGroup + k]) > lightestInk) << (7 - k));
        }
        bits[i] = byte;
    }
    if (pixels.size() % kGroup == 0) return;
    uint8_t byte = 0;
    for (size_t k = 0; k < pixels.size() % kGroup; ++k) {
        byte |= static_cast<uint8_t>((static_cast<uint8_t>(pixels[whole * kGroup + k]) > lightestInk) << (7 - k));
    }
    bits[whole] = byte;
}

/// The grey page in black and white, as thresholding its 8-bit copy would give it.
TDIB MonochromeImage(const TBitmap& page, uint8_t lightestInk) {
    TDIB image = TDIB::ForWriting(page.Width(), page.Height(), pf1bit);
    for (int y = 0; y < page.Height(); ++y) PackRow(page.Pixels(y), image.Row(y), lightestInk);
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
    const std::optional<THistoValues> levels = GrayLevels(page);
    if (!levels) return ReducedColorImage(page);

    const TPageType type = GetGrayPageType(*levels);
    if (type == ptEmpty) return TrueColorImage(page);
    if (type == ptMonochrome) return MonochromeImage(page, InkThreshold(*levels));
    return GrayImage(page);
}

}  // namespace quorio
