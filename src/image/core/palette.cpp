/*
 * Compares colour tables with the normalised one and rewrites images to fit it. The repairs change
 * the pixels before they replace the table, because the old table tells what the pixels meant.
 */
#include "image/core/palette.h"

#include <algorithm>

#include "base/numbers.h"
#include "image/core/gray.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

RGBQUAD NormalizedEntry(int index, int colors) {
    // Sixteen colours give steps of 255 / 15 = 17, so entry 3 is 51, and 256 colours give steps of
    // 1. Two colours run the other way, 255 and then 0.
    return Gray(colors == 2 ? 255 * (1 - index) : 255 / (colors - 1) * index);
}

void NormalizePalette(TDIB& image) {
    for (int i = 0; i < image.Colors(); ++i) image.Palette()[i] = NormalizedEntry(i, image.Colors());
}

/// For each entry, the entry of the normalised table that is nearest to its grey.
TGrayLut NormalizedIndices(const TDIB& image) {
    const int step = NormalizedEntry(1, image.Colors()).Blue;
    TGrayLut indices{};
    for (int i = 0; i < image.Colors(); ++i) {
        // With 16 colours a grey of 60 becomes index 4, since 60 / 17 is about 3.5 and 68 is
        // nearer than 51. Only blue is read, which equals the level in a grey entry.
        indices[i] = static_cast<uint8_t>(RoundedQuotient<int>(image.Palette()[i].Blue, step));
    }
    return indices;
}

}  // namespace

bool IsPaletteGray(const TDIB& image) {
    if (image.PixelFormat() == pf1bit) return true;
    const std::span<const RGBQUAD> palette = image.Palette();
    return !palette.empty() && std::all_of(palette.begin(), palette.end(),
                                           [](RGBQUAD entry) { return SameColor(entry, Gray(entry.Blue)); });
}

bool IsPaletteGrayNormalized(const TDIB& image) {
    for (int i = 0; i < image.Colors(); ++i) {
        if (!SameColor(image.Palette()[i], NormalizedEntry(i, image.Colors()))) return false;
    }
    return true;
}

void FixGrayPalette(TDIB& image) {
    if (image.PixelFormat() != pf4bit) RequireFormat(image, pf8bit);
    if (IsPaletteGrayNormalized(image)) return;
    // Must precede the new table, as the mapping is worked out from the old entries.
    ApplyLUT(image, NormalizedIndices(image));
    NormalizePalette(image);
}

void FixMonoPalette(TDIB& image) {
    RequireFormat(image, pf1bit);
    // When black and white share one value the table cannot tell them apart, so it is replaced
    // first and the pixels keep their bits.
    if (image.GetBlackValue() == image.GetWhiteValue()) NormalizePalette(image);
    if (image.GetWhiteValue() == 0) return;
    Invert(image);
    NormalizePalette(image);
}

void GrayToPseudoColors(TDIB& image) {
    for (RGBQUAD& entry : image.Palette()) {
        // The level is copied before the entry is overwritten. Its lower six bits are dealt out in
        // pairs: 180 (binary 10110100) gives red 64, green 192 and blue 0.
        const auto channel = [level = entry.Blue](int shift) { return (level >> shift & 3) * 64; };
        entry = Rgb(channel(2), channel(4), channel(0));
    }
}

}  // namespace quorio
