// Converts the colours of a document to the RGB that is painted, by fixed formulas and without profiles.
//
// CMYK is interpolated between the printed colours of the 16 corners of the ink cube, so that black ink is a very dark
// grey and cyan the cyan of a press, not of a screen.

#pragma once

#include <cstdint>

namespace quorio::pdf {

/// 0x00BBGGRR.
using TColor = uint32_t;

/// Components run from 0 to 1.
struct TPDFRGBColor {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
};

struct TPDFCMYKColor {
    double Cyan = 0;
    double Magenta = 0;
    double Yellow = 0;
    double Black = 0;
};

struct TPDFLabColor {
    double L = 0;  ///< 0 to 100
    double a = 0;
    double b = 0;
};

struct TPDFXYZColor {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

class TPDFColorManager {
public:
    virtual ~TPDFColorManager() = default;

    /// The result is not clamped.
    virtual TPDFRGBColor CMYK2RGB(const TPDFCMYKColor& colour) const = 0;

    /// Clamps each component; one that is no number counts as 0.
    virtual TColor RGB2Color(const TPDFRGBColor& colour) const = 0;

    virtual TPDFRGBColor Lab2RGB(const TPDFLabColor& colour) const = 0;

    /// Without it, each ink simply takes away its own light.
    bool FixedGamma = true;
};

class TPDFSimpleColorManager final : public TPDFColorManager {
public:
    TPDFRGBColor CMYK2RGB(const TPDFCMYKColor& colour) const override;
    TColor RGB2Color(const TPDFRGBColor& colour) const override;
    TPDFRGBColor Lab2RGB(const TPDFLabColor& colour) const override { return XYZ2RGB(Lab2XYZ(colour)); }

    /// The colour is first brought into the range.
    TPDFXYZColor Lab2XYZ(const TPDFLabColor& colour) const;
    static TPDFRGBColor XYZ2RGB(const TPDFXYZColor& colour);

    /// The white of Lab colours. False, and daylight (D65) instead, unless x and z are positive and y is 1.
    bool SetWhitePoint(double x, double y, double z);
    void SetLabRange(double aMin, double aMax, double bMin, double bMax);

private:
    struct Range {
        double Min = -128;
        double Max = 127;
    };
    static constexpr TPDFXYZColor kD65{0.9505, 1.0, 1.089};

    TPDFXYZColor FWhitePoint = kD65;
    Range FRangeOfA;
    Range FRangeOfB;
};

}  // namespace quorio::pdf
