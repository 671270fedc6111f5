// Colours as hue, saturation and value, and as CIE coordinates, in which distance follows what the eye sees.

#pragma once

#include "image/core/color.h"

namespace quorio {

inline constexpr RGBQUAD kGreen = Rgb(0, 255, 0);
inline constexpr RGBQUAD kDarkGreen = Rgb(0, 155, 55);

/// A colour as one number, with blue in the low byte; `Value32ToColor` unpacks it.
constexpr int PackRGB(int red, int green, int blue) {
    return ColorToValue32(Rgb(red, green, blue));
}

struct THSV {
    double Hue = 0;         ///< in degrees
    double Saturation = 0;  ///< 0 to 1
    double Value = 0;       ///< 0 to 1
};

/// Y runs from 0 to 100.
struct CieXyz {
    double X;
    double Y;
    double Z;
};

struct CieLab {
    double L;
    double A;
    double B;
};

/// Black for a hue of 360 or more. Throws `EInvalidOp` for a NaN component, and an `EMathError` for a hue too large
/// to count its sixths of a turn in an `int`.
RGBQUAD HSVToRGB(const THSV& hsv);
THSV RGBToHSV(RGBQUAD color);

/// The light of an sRGB channel; both from 0 to 1.
double SRGBToLinear(double level);

/// Under the daylight D65.
CieXyz RGBToXYZ(RGBQUAD color);
CieLab XYZToLab(const CieXyz& xyz);

/// The CIE94 difference: about 1 for colours that can just be told apart. It is measured from the first colour.
double DeltaE94(const CieLab& reference, const CieLab& sample);
double RGBDeltaE94(RGBQUAD reference, RGBQUAD sample);

}  // namespace quorio
