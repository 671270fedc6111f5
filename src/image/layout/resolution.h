// The resolution from which layout analysis derives its distances. Many files state none.

#pragma once

#include <numbers>

#include "image/core/axis.h"
#include "image/core/dib.h"

namespace quorio {

inline constexpr double kPointsPerInch = 72;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kCentimetresPerInch = 2.54;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;

/// The dots per inch along an axis; those of a screen when the image has none.
inline int UsableResolution(const TDIB& image, Axis axis) {
    constexpr int kScreenResolution = 96;
    const int dpi = axis == Axis::Horizontal ? image.XResolution() : image.YResolution();
    return dpi < 1 ? kScreenResolution : dpi;
}

}  // namespace quorio
