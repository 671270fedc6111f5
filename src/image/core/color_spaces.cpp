/*
 * Converts between RGB and HSV, and measures how different two colours look. `RGBDeltaE94` takes
 * each colour through linear light, XYZ and Lab before `DeltaE94` compares them. XYZ is scaled so
 * that white has a Y of 100, which `XYZToLab` relies on when it divides by the white point.
 */
#include "image/core/color_spaces.h"

#include <algorithm>
#include <cmath>

namespace quorio {
namespace {

constexpr double kSectorDegrees = 60;
constexpr CieXyz kDaylightWhite{95.047, 100, 108.883};

/// A cube root, made straight near black.
double Lightness(double ratio) {
    // The two pieces meet at about 0.207. Black gets 16 / 116, which makes its L 0.
    return ratio > 0.008856 ? std::cbrt(ratio) : 7.787 * ratio + 16.0 / 116;
}

}  // namespace

RGBQUAD HSVToRGB(const THSV& hsv) {
    if (hsv.Saturation == 0) return Gray(Round(hsv.Value * 255));
    // The whole part picks the sixth of the wheel: hue 90 at full saturation and value gives
    // sector 1, halfway along, and (127, 255, 0).
    const int sector = Trunc(hsv.Hue / kSectorDegrees);
    const double along = hsv.Hue / kSectorDegrees - sector;
    const int high = Trunc(hsv.Value * 255);
    const int low = Trunc(hsv.Value * (1 - hsv.Saturation) * 255);
    const int falling = Trunc(hsv.Value * (1 - hsv.Saturation * along) * 255);
    const int rising = Trunc(hsv.Value * (1 - hsv.Saturation * (1 - along)) * 255);
    switch (sector) {
        case 0: return Rgb(high, rising, low);
        case 1: return Rgb(falling, high, low);
        case 2: return Rgb(low, high, rising);
        case 3: return Rgb(low, falling, high);
        case 4: return Rgb(rising, low, high);
        case 5: return Rgb(high, low, falling);
        default: return kBlack;
    }
}

THSV RGBToHSV(RGBQUAD color) {
    const auto [darkest, brightest] = std::minmax({color.Red, color.Green, color.Blue});
    const double spread = brightest - darkest;
    if (spread == 0) return {0, 0, brightest / 255.0};
    const double sectors = color.Red == brightest     ? (color.Green - color.Blue) / spread
                           : color.Green == brightest ? 2 + (color.Blue - color.Red) / spread
                                                      : 4 + (color.Red - color.Green) / spread;
    return {sectors * kSectorDegrees + (sectors < 0 ? 360 : 0), spread / brightest, brightest / 255.0};
}

double SRGBToLinear(double level) {
    return level <= 0.04045 ? level / 12.92 : std::pow((level + 0.055) / 1.055, 2.4);
}

CieXyz RGBToXYZ(RGBQUAD color) {
    const double red = 100 * SRGBToLinear(color.Red / 255.0);
    const double green = 100 * SRGBToLinear(color.Green / 255.0);
    const double blue = 100 * SRGBToLinear(color.Blue / 255.0);
    // White adds up to 95.05, 100 and 108.9, close to `kDaylightWhite`, so its A and B come out
    // near 0.
    return {0.4124 * red + 0.3576 * green + 0.1805 * blue, 0.2126 * red + 0.7152 * green + 0.0722 * blue,
            0.0193 * red + 0.1192 * green + 0.9505 * blue};
}

CieLab XYZToLab(const CieXyz& xyz) {
    const double x = Lightness(xyz.X / kDaylightWhite.X);
    const double y = Lightness(xyz.Y / kDaylightWhite.Y);
    const double z = Lightness(xyz.Z / kDaylightWhite.Z);
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double DeltaE94(const CieLab& reference, const CieLab& sample) {
    const double chroma = std::hypot(reference.A, reference.B);
    const double chromaStep = chroma - std::hypot(sample.A, sample.B);
    const double planeStep = std::hypot(reference.A - sample.A, reference.B - sample.B);
    // What remains of the plane distance after the chroma part; rounding can make it slightly
    // negative, and the root would then be NaN.
    const double hueStep = std::sqrt(std::max(planeStep * planeStep - chromaStep * chromaStep, 0.0));
    // Both divisors use the chroma of the reference, so swapping the colours can change the
    // result. A chroma of 40 gives 2.8 and 1.6.
    return std::hypot(reference.L - sample.L, chromaStep / (1 + 0.045 * chroma), hueStep / (1 + 0.015 * chroma));
}

double RGBDeltaE94(RGBQUAD reference, RGBQUAD sample) {
    return DeltaE94(XYZToLab(RGBToXYZ(reference)), XYZToLab(RGBToXYZ(sample)));
}

}  // namespace quorio
