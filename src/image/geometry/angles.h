// The toolbox takes and gives angles in degrees, and names the two it turns by most; `DegToRad` and `RadToDeg`
// (base/units.h) convert them for the maths library.

#pragma once

#include "base/units.h"

namespace quorio {

inline constexpr int kRightAngle = 90;
inline constexpr int kStraightAngle = 180;

}  // namespace quorio
