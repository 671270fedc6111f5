// Rounding and arithmetic with a defined result for every input.
//
// C++ leaves signed overflow, division by zero and the conversion of a huge double undefined. Where the operands come
// from a file or a caller, use these helpers: they throw an `EMathError` instead. Check once before a loop, not for
// each pixel.

#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "base/errors.h"

namespace quorio {

/// The same value in another integer type; throws `EIntOverflow` when it does not fit.
template <std::integral To, std::integral From>
constexpr To Narrow(From value) {
    if (!std::in_range<To>(value)) throw EIntOverflow();
    return static_cast<To>(value);
}

/// Cuts toward zero; throws `EInvalidOp` for NaN and for values beyond 64 bits.
inline int64_t Trunc64(double value) {
    if (!(std::abs(value) < 0x1p63)) throw EInvalidOp();
    return static_cast<int64_t>(value);
}

/// The nearest integer, an exact half going to the even neighbour; throws as `Trunc64` does.
inline int64_t Round64(double value) {
    if (!(std::abs(value) < 0x1p63)) throw EInvalidOp();
    return std::llrint(value);
}

/// As `Trunc64` and `Round64`, and `EIntOverflow` beyond 32 bits.
inline int Trunc(double value) {
    return Narrow<int>(Trunc64(value));
}
inline int Round(double value) {
    return Narrow<int>(Round64(value));
}

/// For values that may be anything and must not fail: the nearest `int` stands in for a huge value, and 0 for NaN.
inline int TruncSaturated(double value) {
    using Limits = std::numeric_limits<int>;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}
inline int RoundSaturated(double value) {
    return TruncSaturated(std::rint(value));
}

/// `Round(dividend / divisor)` without floating point, for a dividend of at least 0 and a divisor above 0.
template <std::integral T>
constexpr T RoundedQuotient(T dividend, std::type_identity_t<T> divisor) {
    const T quotient = dividend / divisor;
    const T below = dividend % divisor;
    const T above = divisor - below;
    return quotient + (below > above || (below == above && quotient % 2 == 1));
}

/// The quotient rounded up, for a dividend of at least 0 and a divisor above 0.
template <std::integral T>
constexpr T CeilDiv(T dividend, std::type_identity_t<T> divisor) {
    return dividend / divisor + (dividend % divisor != 0);
}

template <std::integral T>
constexpr uint8_t ClampToByte(T value) {
    return static_cast<uint8_t>(std::clamp<T>(value, 0, 255));
}

template <std::integral T>
constexpr T CheckedAdd(T left, std::type_identity_t<T> right) {
    T result{};
    if (__builtin_add_overflow(left, right, &result)) throw EIntOverflow();
    return result;
}

template <std::integral T>
constexpr T CheckedSub(T left, std::type_identity_t<T> right) {
    T result{};
    if (__builtin_sub_overflow(left, right, &result)) throw EIntOverflow();
    return result;
}

template <std::integral T>
constexpr T CheckedMul(T left, std::type_identity_t<T> right) {
    T result{};
    if (__builtin_mul_overflow(left, right, &result)) throw EIntOverflow();
    return result;
}

/// Integer division toward zero; throws `EDivByZero`.
template <std::signed_integral T>
constexpr T CheckedDiv(T dividend, std::type_identity_t<T> divisor) {
    if (divisor == 0) throw EDivByZero();
    return divisor == -1 ? CheckedSub<T>(0, dividend) : dividend / divisor;
}

template <std::signed_integral T>
constexpr T CheckedMod(T dividend, std::type_identity_t<T> divisor) {
    if (divisor == 0) throw EDivByZero();
    return divisor == -1 ? 0 : dividend % divisor;
}

/// Real division; throws `EInvalidOp` for 0 / 0 and `EZeroDivide` for any other zero divisor.
inline double CheckedRatio(double dividend, double divisor) {
    if (divisor != 0) return dividend / divisor;
    if (dividend == 0) throw EInvalidOp();
    throw EZeroDivide();
}

}  // namespace quorio
