// The units in which files, devices and pages state lengths and angles, and the factors between them.
//
// A resolution is in dots per inch everywhere inside the system; a file may give it per centimetre or per metre, a
// scanner its edges in millimetres, and a PDF page its size in points.

#pragma once

#include <numbers>

namespace quorio {

inline constexpr double kPointsPerInch = 72;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kCentimetresPerInch = 2.54;
inline constexpr double kInchesPerMetre = 39.37;
/// The millimetre from which the toolbox derives its default sizes: a 25th of an inch.
inline constexpr double kRoughMillimetresPerInch = 25;

/// Callers give and take angles in degrees; the maths library wants radians.
inline constexpr int kRightAngle = 90;
inline constexpr int kStraightAngle = 180;
inline constexpr double kRadiansPerDegree = std::numbers::pi / kStraightAngle;

constexpr double DegToRad(double degrees) {
    return degrees * kRadiansPerDegree;
}

constexpr double RadToDeg(double radians) {
    return radians * (kStraightAngle / std::numbers::pi);
}

}  // namespace quorio
