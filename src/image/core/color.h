// One colour in its several forms: channels, pixel values, grey levels, and hue, saturation and luminosity.

#pragma once

#include <array>
#include <cstdint>

#include "base/numbers.h"
#include "image/core/pixel_format.h"

namespace quorio {

/// A 24-bit pixel value has red in its low byte.
constexpr int ColorToValue24(RGBQUAD color) {
    return color.Red | color.Green << 8 | color.Blue << 16;
}
constexpr RGBQUAD Value24ToColor(int value) {
    return Rgb(value, value >> 8, value >> 16);
}

/// A 32-bit pixel value, like a colour-table entry read as a number, has blue in its low byte.
constexpr int ColorToValue32(RGBQUAD color) {
    return color.Blue | color.Green << 8 | color.Red << 16;
}
constexpr RGBQUAD Value32ToColor(int value) {
    return Rgb(value >> 16, value >> 8, value);
}

/// The three 5-bit fields of a 15- or 16-bit pixel value, stretched so that a full field gives 255.
constexpr RGBQUAD Value16ToColor(int value) {
    const auto stretched = [](int field) { return (field & 31) << 3 | (field & 31) >> 2; };
    return Rgb(stretched(value >> 10), stretched(value >> 5), stretched(value));
}

/// The top five bits of each channel.
constexpr int ColorToValue16(RGBQUAD color) {
    return color.Red >> 3 << 10 | color.Green >> 3 << 5 | color.Blue >> 3;
}

constexpr int SquaredDistance(RGBQUAD a, RGBQUAD b) {
    const auto squared = [](int difference) { return difference * difference; };
    return squared(a.Red - b.Red) + squared(a.Green - b.Green) + squared(a.Blue - b.Blue);
}

/// For each level of a channel, its rounded share of the weighted grey: worked out while compiling, for the tables
/// below.
consteval std::array<uint8_t, 256> ChannelWeights(int percent) {
    std::array<uint8_t, 256> weights{};
    for (int level = 0; level < 256; ++level)
        weights[level] = static_cast<uint8_t>(RoundedQuotient(level * percent, 100));
    return weights;
}

inline constexpr std::array<uint8_t, 256> BlueWeights = ChannelWeights(11);
inline constexpr std::array<uint8_t, 256> GreenWeights = ChannelWeights(59);
inline constexpr std::array<uint8_t, 256> RedWeights = ChannelWeights(30);

/// Each share is rounded by itself, so pure white gives 254.
constexpr uint8_t WeightedGray(RGBQUAD color) {
    return static_cast<uint8_t>(BlueWeights[color.Blue] + GreenWeights[color.Green] + RedWeights[color.Red]);
}

enum class TGrayConversionMode {
    gcAverage,             ///< the mean of the channels
    gcWeighed,             ///< `WeightedGray`
    gcMax,                 ///< the brightest channel
    gcMin,                 ///< the darkest channel
    gcLuminance,           ///< midway between those two
    gcLuminanceSaturated,  ///< that, plus their distance: colours fade and only grey ink stays dark
    gcRedComponent,
    gcGreenComponent,
    gcBlueComponent,
};
using enum TGrayConversionMode;

constexpr uint8_t ColorToGray(RGBQUAD color, TGrayConversionMode mode) {
    const uint8_t brightest = std::max(std::max(color.Red, color.Green), color.Blue);
    const uint8_t darkest = std::min(std::min(color.Red, color.Green), color.Blue);
    switch (mode) {
        case gcAverage: return static_cast<uint8_t>((color.Red + color.Green + color.Blue + 1) / 3);
        case gcWeighed: return WeightedGray(color);
        case gcMax: return brightest;
        case gcMin: return darkest;
        case gcLuminance: return static_cast<uint8_t>((brightest + darkest) / 2);
        case gcLuminanceSaturated: return ClampToByte((brightest + darkest) / 2 + brightest - darkest);
        case gcRedComponent: return color.Red;
        case gcGreenComponent: return color.Green;
        case gcBlueComponent: return color.Blue;
    }
    return 0;
}

/// Each from 0 to 1.
struct THSL {
    double Hue = 0;
    double Saturation = 0;
    double Luminosity = 0;
};

/// Each from 0 to 255.
struct THSLByte {
    uint8_t Hue = 0;
    uint8_t Saturation = 0;
    uint8_t Luminosity = 0;
};

THSL RGBToHSL(RGBQUAD color);
/// Throws an `EMathError` for a component that is NaN, or so large that its level does not fit an `int`.
RGBQUAD HSLToRGB(const THSL& hsl);
THSLByte RGBToHSLByte(RGBQUAD color);

}  // namespace quorio
