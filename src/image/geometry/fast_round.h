// Rounding for pixel loops, which have checked their range beforehand.

#pragma once

namespace quorio {

/// As `Round`, for a value that is known to fit. Unlike a call of the maths library, it vectorises on any processor:
/// a sum of this size has no bits left for a fraction.
inline int RoundUnchecked(double value) {
    constexpr double kWholeNumbersOnly = 0x1.8p52;
    return static_cast<int>(value + kWholeNumbersOnly - kWholeNumbersOnly);
}

}  // namespace quorio
