// What PDF calls the ways of mixing a colour with what lies beneath it (ISO 32000, 11.3.5).

#pragma once

#include <array>
#include <string_view>

#include "platform/graphics/paint.h"

namespace quorio::pdf {

/// In the order of platform::BlendMode.
inline constexpr std::array<std::string_view, 16> kBlendModeNames{
    "Normal",    "Multiply",  "Screen",     "Overlay",   "Darken", "Lighten",    "ColorDodge", "ColorBurn",
    "HardLight", "SoftLight", "Difference", "Exclusion", "Hue",    "Saturation", "Color",      "Luminosity"};

}  // namespace quorio::pdf
