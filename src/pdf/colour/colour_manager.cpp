#include "pdf/colour/colour_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorio::pdf {
namespace {

/// What each product of inks adds to the light. An index has a bit for each ink in its product, cyan the lowest.
constexpr std::array<TPDFRGBColor, 16> kInkTerms{{
    {1, 1, 1},                    // paper
    {-1, -0.3216, -0.0627},       // C
    {-0.0745, -1, -0.451},        // M
    {0.2549, 0.5138, 0.0862},     // CM
    {0, -0.051, -1},              // Y
    {0, 0.0236, 0.5176},          // CY
    {0.0039, 0.1608, 0.451},      // MY
    {0.0275, -0.1137, -0.3176},   // CMY
    {-0.8627, -0.8784, -0.8745},  // K
    {0.8627, 0.2588, 0.0784},     // CK
    {0.0784, 0.8784, 0.3255},     // MK
    {-0.2588, -0.451, -0.0941},   // CMK
    {-0.0275, 0.0314, 0.8745},    // YK
    {0.0275, 0.0117, -0.5333},    // CYK
    {0.0157, -0.1412, -0.3255},   // MYK
    {-0.0471, 0.0784, 0.3255},    // CMYK
}};

double PrintedLight(const TPDFCMYKColor& inks, double TPDFRGBColor::*channel) {
    const auto ofCyan = [&](size_t i) { return kInkTerms[i].*channel + inks.Cyan * (kInkTerms[i + 1].*channel); };
    const auto ofMagenta = [&](size_t i) { return ofCyan(i) + inks.Magenta * ofCyan(i + 2); };
    const auto ofYellow = [&](size_t i) { return ofMagenta(i) + inks.Yellow * ofMagenta(i + 4); };
    return ofYellow(0) + inks.Black * ofYellow(8);
}

/// Unlike `std::clamp`, this takes what is no number for the minimum, and limits in any order.
double Limited(double value, double min, double max) {
    return value >= min ? std::min(value, max) : min;
}

/// The inverse of the cube root, with its straight foot, by which CIELAB spaces its values.
double Expanded(double value) {
    return value >= 6.0 / 29 ? value * value * value : (value - 4.0 / 29) * 108 / 841;
}

/// The transfer curve of sRGB.
double Encoded(double linear) {
    return Limited(linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055, 0, 1);
}

}  // namespace

TPDFRGBColor TPDFSimpleColorManager::CMYK2RGB(const TPDFCMYKColor& colour) const {
    if (FixedGamma) {
        return {PrintedLight(colour, &TPDFRGBColor::Red), PrintedLight(colour, &TPDFRGBColor::Green),
                PrintedLight(colour, &TPDFRGBColor::Blue)};
    }
    const auto light = [&](double ink) { return 1 - std::min(1.0, colour.Black + (1 - colour.Black) * ink); };
    return {light(colour.Cyan), light(colour.Magenta), light(colour.Yellow)};
}

TColor TPDFSimpleColorManager::RGB2Color(const TPDFRGBColor& colour) const {
    const auto toByte = [](double level) { return static_cast<TColor>(std::lrint(Limited(level, 0, 1) * 255)); };
    return toByte(colour.Red) | toByte(colour.Green) << 8 | toByte(colour.Blue) << 16;
}

TPDFXYZColor TPDFSimpleColorManager::Lab2XYZ(const TPDFLabColor& colour) const {
    const double y = (Limited(colour.L, 0, 100) + 16) / 116;
    const double x = y + Limited(colour.a, FRangeOfA.Min, FRangeOfA.Max) / 500;
    const double z = y - Limited(colour.b, FRangeOfB.Min, FRangeOfB.Max) / 200;
    return {FWhitePoint.X * Expanded(x), FWhitePoint.Y * Expanded(y), FWhitePoint.Z * Expanded(z)};
}

TPDFRGBColor TPDFSimpleColorManager::XYZ2RGB(const TPDFXYZColor& colour) {
    return {Encoded(2.0416 * colour.X - 0.565 * colour.Y - 0.3447 * colour.Z),
            Encoded(-0.9692 * colour.X + 1.876 * colour.Y + 0.0416 * colour.Z),
            Encoded(0.0134 * colour.X - 0.1184 * colour.Y + 1.0152 * colour.Z)};
}

bool TPDFSimpleColorManager::SetWhitePoint(double x, double y, double z) {
    const bool isWhite = x > 0 && y == 1 && z > 0;
    FWhitePoint = isWhite ? TPDFXYZColor{x, y, z} : kD65;
    return isWhite;
}

void TPDFSimpleColorManager::SetLabRange(double aMin, double aMax, double bMin, double bMax) {
    FRangeOfA = {aMin, aMax};
    FRangeOfB = {bMin, bMax};
}

}  // namespace quorio::pdf
