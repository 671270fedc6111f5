/*
 * Turns colours into grey levels and sends bytes through 256-entry tables. For a 24-bit image, the
 * mode and the channel selection are first reduced to one plain mode where possible; then either
 * whole rows run through a loop made for that mode, or two channels are mixed value by value into
 * a new 8-bit image. An image with a palette is made grey in place: its entries become an even
 * ramp of greys, and its pixels are moved to the nearest entries.
 */
#include "image/core/gray.h"

#include <optional>

#include "base/errors.h"
#include "base/fast_loop.h"
#include "image/core/palette.h"
#include "image/core/pixel_maps.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

/// `WeightedGray` without tables, so that a loop over it vectorises. Each share is rounded half up, and taken down
/// again at the levels where an exact half belongs to the even number below.
constexpr uint8_t ComputedWeightedGray(RGBQUAD color) {
    // The largest sum is 255 * 59 + 50 = 15095, so 16 bits are enough.
    const auto share = [](uint16_t level, uint16_t percent) {
        return static_cast<uint16_t>(static_cast<uint16_t>(level * percent + 50) / 100);
    };
    // Red 15 gives 4.5, which `share` rounds to 5 and this takes back to 4; red 5 gives 1.5 and
    // stays at 2. For green and blue only 150 is such a level, with 88.5 and 16.5. White comes to
    // 77 + 150 + 28 - 1 = 254.
    const int halvesDown = (color.Red % 20 == 15) + (color.Green == 150) + (color.Blue == 150);
    return static_cast<uint8_t>(share(color.Red, 30) + share(color.Green, 59) + share(color.Blue, 11) - halvesDown);
}

// With the mode as a template argument, the choice inside the loop is settled at compile time.
template <TGrayConversionMode Mode>
void ConvertRow(const uint8_t* pixels, uint8_t* grays, size_t count) {
    for (size_t x = 0; x < count; ++x) {
        const RGBQUAD color = ColorAt(pixels, x);
        grays[x] = Mode == gcWeighed ? ComputedWeightedGray(color) : ColorToGray(color, Mode);
    }
}

QUORIO_FAST_LOOP void ConvertRow(const uint8_t* pixels, uint8_t* grays, size_t count, TGrayConversionMode mode) {
    // A mode outside this list leaves `grays` unwritten.
    switch (mode) {
        case gcAverage: return ConvertRow<gcAverage>(pixels, grays, count);
        case gcWeighed: return ConvertRow<gcWeighed>(pixels, grays, count);
        case gcMax: return ConvertRow<gcMax>(pixels, grays, count);
        case gcMin: return ConvertRow<gcMin>(pixels, grays, count);
        case gcLuminance: return ConvertRow<gcLuminance>(pixels, grays, count);
        case gcLuminanceSaturated: return ConvertRow<gcLuminanceSaturated>(pixels, grays, count);
        case gcRedComponent: return ConvertRow<gcRedComponent>(pixels, grays, count);
        case gcGreenComponent: return ConvertRow<gcGreenComponent>(pixels, grays, count);
        case gcBlueComponent: return ConvertRow<gcBlueComponent>(pixels, grays, count);
    }
}

/// The mode that gives the same greys without a selection; nothing for a mix of two channels.
std::optional<TGrayConversionMode> PlainMode(TGrayConversionMode mode, ChannelSelection channels) {
    const bool mixes = mode == gcAverage || mode == gcWeighed;
    // These modes ignore the selection, even an empty one.
    if (!mixes && mode != gcGreenComponent && mode != gcBlueComponent) return mode;
    const int selected = channels.Red + channels.Green + channels.Blue;
    if (selected == 1 && channels.Red) return gcRedComponent;
    if (mode == gcGreenComponent || (selected == 1 && channels.Green)) return gcGreenComponent;
    if (mode == gcBlueComponent || selected == 1) return gcBlueComponent;
    // Only the two mixing modes get this far without a channel, as green and blue have returned
    // above.
    if (selected == 0) throw EQuorvaleException("Unable to convert RGB to Gray without one channel selected !");
    return selected == 3 ? std::optional(mode) : std::nullopt;
}

TDIB MixTwoChannels(const TDIB& image, TGrayConversionMode mode, ChannelSelection channels) {
    // Holds 255 or 0 for each channel in the layout of a pixel value, so that a single `&` clears
    // the channel left out.
    const int mask = ColorToValue24(Rgb(255 * channels.Red, 255 * channels.Green, 255 * channels.Blue));
    return MapValues<24, 8>(image, [=](int value) {
        const RGBQUAD color = Value24ToColor(value & mask);
        // The cleared channel adds 0, so the average divides by 2: red 100 and green 50 give 75.
        return mode == gcWeighed ? WeightedGray(color) : RoundedQuotient(color.Red + color.Green + color.Blue, 2);
    });
}

void ConvertEntriesToGray(TDIB& image) {
    const int step = 256 / image.Colors();
    TGrayLut nearestLevel{};
    for (int index = 0; index < image.Colors(); ++index) {
        // With 16 colours the step is 16: a grey of 100 goes to entry 6, which becomes level 96. A
        // grey of 250 rounds to 16, beyond the last entry, and relies on `ApplyLUT` limiting it to
        // 15 at 4 bits.
        nearestLevel[index] = static_cast<uint8_t>(RoundedQuotient<int>(WeightedGray(image.Palette()[index]), step));
        // Has to follow the line above, which still reads the entry's old colour.
        image.Palette()[index] = Gray(step * index);
    }
    ApplyLUT(image, nearestLevel);
}

// Makes a table for single 4-bit pixels serve whole bytes of two. With lut[3] = 7 and lut[10] =
// 20, byte 0x3A maps to 0x7F; without the limit of 15, a low pixel could spill into its neighbour.
TGrayLut PairsOfNibbles(const TGrayLut& lut) {
    const auto nibble = [&](int value) { return std::min<int>(lut[value], 15); };
    TGrayLut pairs{};
    for (int byte = 0; byte < 256; ++byte)
        pairs[byte] = static_cast<uint8_t>(nibble(byte >> 4) << 4 | nibble(byte & 15));
    return pairs;
}

}  // namespace

// `count` must not be negative, since it is converted to a `size_t`.
void ColorsToGrays(const uint8_t* pixels, uint8_t* grays, int count, TGrayConversionMode mode) {
    ConvertRow(pixels, grays, count, mode);
}

TDIB GrayCopy(const TDIB& image, TGrayConversionMode mode) {
    RequireFormat(image, pf24bit);
    return MapRows(image, pf8bit,
                   [mode](const uint8_t* from, uint8_t* to, int width) { ColorsToGrays(from, to, width, mode); });
}

void TrueColorToGray256(TDIB& image, TGrayConversionMode mode, ChannelSelection channels) {
    RequireFormat(image, pf24bit);
    // Throws for an empty selection before anything is replaced, so the image is then unchanged.
    const std::optional<TGrayConversionMode> plainMode = PlainMode(mode, channels);
    image.ReplaceContent(plainMode ? GrayCopy(image, *plainMode) : MixTwoChannels(image, mode, channels));
}

void ConvertToGrayScale(TDIB& image) {
    if (image.PixelFormat() == pf24bit) {
        RecolorPixels(image, [](RGBQUAD color, int, int) { return Gray(WeightedGray(color)); });
    } else if (image.PixelFormat() != pf1bit && !IsPaletteGrayNormalized(image)) {
        ConvertEntriesToGray(image);
    }
}

void ApplyLUT(TDIB& image, const TGrayLut& lut) {
    const TGrayLut bytes = image.PixelFormat() == pf4bit ? PairsOfNibbles(lut) : lut;
    for (int y = 0; y < image.Height(); ++y) {
        for (uint8_t& byte : image.RowBytes(y)) byte = bytes[byte];
    }
}

}  // namespace quorio
