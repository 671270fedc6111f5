/*
 * Converts a colour to hue, saturation and luminosity, in fractions or in bytes, and back from
 * fractions. Both forward conversions take hue from the brightest channel and the difference of
 * the other two, and return early for greys, whose spread of 0 would be a divisor. `HSLToRGB`
 * reverses the fractional one by reading the same wave three times, a third of a turn apart.
 */
#include "image/core/color.h"

#include <algorithm>

namespace quorio {
namespace {

/// One channel's level at a place on the colour wheel: it rises from `low`, rests at `high`, falls and rests again.
double ChannelAt(double turn, double low, double high) {
    // One step is enough to wrap, since a hue from 0 to 1 is shifted by a third at most.
    if (turn < 0) turn += 1;
    if (turn > 1) turn -= 1;
    if (6 * turn < 1) return low + (high - low) * 6 * turn;
    if (2 * turn < 1) return high;
    if (3 * turn < 2) return low + (high - low) * (2.0 / 3 - turn) * 6;
    return low;
}

int ToLevel(double fraction) {
    return ClampToByte(Round(fraction * 255));
}

}  // namespace

THSL RGBToHSL(RGBQUAD color) {
    const double red = color.Red / 255.0;
    const double green = color.Green / 255.0;
    const double blue = color.Blue / 255.0;
    const auto [darkest, brightest] = std::minmax({red, green, blue});
    const double luminosity = (brightest + darkest) / 2;
    if (brightest == darkest) return {0, 0, luminosity};

    const double spread = brightest - darkest;
    // Hue counts in sixths of a turn from red: (255, 0, 128) gives -128 / 255, or -0.50, and wraps
    // to about 0.92.
    const double sixths = red == brightest     ? (green - blue) / spread
                          : green == brightest ? 2 + (blue - red) / spread
                                               : 4 + (red - green) / spread;
    const double widestSpread = luminosity < 0.5 ? brightest + darkest : 2 - brightest - darkest;
    return {sixths / 6 + (sixths < 0 ? 1 : 0), spread / widestSpread, luminosity};
}

RGBQUAD HSLToRGB(const THSL& hsl) {
    const auto [hue, saturation, luminosity] = hsl;
    if (saturation == 0) return Gray(ToLevel(luminosity));
    const double high =
        luminosity < 0.5 ? luminosity * (1 + saturation) : luminosity + saturation - luminosity * saturation;
    const double low = 2 * luminosity - high;
    return Rgb(ToLevel(ChannelAt(hue + 1.0 / 3, low, high)), ToLevel(ChannelAt(hue, low, high)),
               ToLevel(ChannelAt(hue - 1.0 / 3, low, high)));
}

THSLByte RGBToHSLByte(RGBQUAD color) {
    constexpr double kSixthOfTurn = 43;
    constexpr int kThirdOfTurn = 85;
    const auto [darkest, brightest] = std::minmax({color.Red, color.Green, color.Blue});
    const int sum = brightest + darkest;
    const int spread = brightest - darkest;
    const auto luminosity = static_cast<uint8_t>(RoundedQuotient(sum, 2));
    if (spread == 0) return {0, 0, luminosity};

    const auto offset = [&](int difference) { return Round(kSixthOfTurn * difference / spread); };
    // A negative hue wraps in the cast to a byte: (255, 0, 128) gives -22, stored as 234.
    const int hue = color.Red == brightest     ? offset(color.Green - color.Blue)
                    : color.Green == brightest ? offset(color.Blue - color.Red) + kThirdOfTurn
                                               : offset(color.Red - color.Green) - kThirdOfTurn;
    // Neither term is 0 here, because unequal channels are not all 0 or all 255.
    const int saturation = RoundedQuotient(255 * spread, std::min(sum, 2 * 255 - sum));
    return {static_cast<uint8_t>(hue), static_cast<uint8_t>(saturation), luminosity};
}

}  // namespace quorio
