// The toolbox takes and gives angles in degrees; the maths library wants radians.

#pragma once

#include <numbers>

namespace quorio {

inline constexpr int kRightAngle = 90;
inline constexpr int kStraightAngle = 180;

constexpr double DegToRad(double degrees) {
    return degrees * (std::numbers::pi / kStraightAngle);
}

constexpr double RadToDeg(double radians) {
    return radians * (kStraightAngle / std::numbers::pi);
}

}  // namespace quorio
