// The ways in which a colour can be given to a painter, and the operators that they become.
//
// The kinds that name a resource or hold operators only view their text: it is read, and copied into a state line,
// during the call to which the colour is given, and need not outlive it.

#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "pdf/colour/colour_manager.h"

namespace quorio::pdf {

class TPDFPainter;

/// Components are clamped to 0..1, here and in CMYKColor.
using RGBColor = TPDFRGBColor;
using CMYKColor = TPDFCMYKColor;

/// A tint of a separation colour space among the page's resources.
struct TintColor {
    std::string_view ColorSpace;
    double Tint = 1;
};

/// A tiling or shading pattern among the page's resources.
struct PatternColor {
    std::string_view Name;
};

/// Ready operators, such as a state line that was read earlier.
struct ColorOperators {
    std::string_view Text;
};

using PaintColor = std::variant<RGBColor, CMYKColor, TintColor, PatternColor, ColorOperators>;

/// The line that makes it the filling or the stroking colour. Ready operators are given back as they are.
std::string FillingLine(const TPDFPainter& painter, const PaintColor& color);
std::string StrokingLine(const TPDFPainter& painter, const PaintColor& color);
/// "1 0 0 rg" becomes "1 0 0 RG".
std::string StrokingForm(std::string_view fillingLine);
/// "#FF0000".
std::string HexColorText(const RGBColor& color);

}  // namespace quorio::pdf
