#include "image/core/palette.h"

#include <algorithm>
#include <array>

#include "base/numbers.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

RGBQUAD NormalizedEntry(int index, int colors) {
    return Gray(colors == 2 ? 255 * (1 - index) : 255 / (colors - 1) * index);
}

void NormalizePalette(TDIB& image) {
    for (int i = 0; i < image.Colors(); ++i) image.Palette()[i] = NormalizedEntry(i, image.Colors());
}

/// For each byte of a row, the byte that shows the same greys under the normalised table.
std::array<uint8_t, 256> NormalizedBytes(const TDIB& image) {
    const auto level = [&](int index) { return image.Palette()[index].Blue; };
    const auto nibble = [&](int index) { return RoundedQuotient<int>(level(index), 17); };
    std::array<uint8_t, 256> bytes{};
    for (int byte = 0; byte < 256; ++byte) {
        bytes[byte] =
            static_cast<uint8_t>(image.Colors() == 256 ? level(byte) : nibble(byte >> 4) << 4 | nibble(byte & 15));
    }
    return bytes;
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
    const std::array<uint8_t, 256> normalized = NormalizedBytes(image);
    for (int y = 0; y < image.Height(); ++y) {
        for (uint8_t& byte : image.RowBytes(y)) byte = normalized[byte];
    }
    NormalizePalette(image);
}

void FixMonoPalette(TDIB& image) {
    RequireFormat(image, pf1bit);
    if (image.GetBlackValue() == image.GetWhiteValue()) NormalizePalette(image);
    if (image.GetWhiteValue() == 0) return;
    Invert(image);
    NormalizePalette(image);
}

void GrayToPseudoColors(TDIB& image) {
    for (RGBQUAD& entry : image.Palette()) {
        const auto channel = [level = entry.Blue](int shift) { return (level >> shift & 3) * 64; };
        entry = Rgb(channel(2), channel(4), channel(0));
    }
}

}  // namespace quorio
