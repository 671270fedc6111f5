// Numbers as PDF writes and reads them. Nothing here depends on the locale, and only StrToIntA and Remainder128 can
// fail.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorio::pdf {

/// The value rounded to `decimals` places, without trailing zeros and never with an exponent: "-0.25", "2".
/// Not-a-number and infinity give "0".
std::string FormatPDFReal(double value, int decimals);
inline std::string PDFRealToStr(double value, int decimals) {
    return FormatPDFReal(value, decimals);
}

/// The number that the text begins with, after blanks and signs; 0 when there is none or it is out of range.
double ParsePDFReal(std::string_view text);
inline double PDFStrToFloat(std::string_view text) {
    return ParsePDFReal(text);
}
/// A number with an exponent, "1.5E3"; 0 without the "E". The power of ten has single precision.
double PDFStrToFloatExp(std::string_view text);
/// Whether the trimmed text has only digits, at most one point, and minus signs if it begins with one.
bool IsNumericText(std::string_view text);

/// The nearest integer, ties to even, whatever the processor's rounding mode; 0 when it does not fit.
int64_t RoundNearest(double value);
/// Equality to twelve digits.
bool SameDouble(double left, double right);
/// The remainder of a 128-bit number that is given with its least significant word first. Throws `EDivByZero` for a
/// divisor of 0.
uint32_t Remainder128(const std::array<uint32_t, 4>& words, uint32_t divisor);

enum class RoundingMode { Nearest, Down, Up, Truncate };
/// Sets this thread's rounding mode and gives the previous one, which the caller has to restore.
RoundingMode SetFPURoundMode(RoundingMode mode);

/// The integer that the whole text spells: leading blanks, a sign, and decimal digits or hexadecimal ones after
/// "$" or "0x". For any other text the first throws `EConvertError` "'12a' is not a valid integer value", which
/// quotes the text, and the others give the fallback.
int StrToIntA(std::string_view text);
int StrToIntDefA(std::string_view text, int fallback);
int64_t StrToInt64DefA(std::string_view text, int64_t fallback);

inline std::string IntToStrA(int value) {
    return std::to_string(value);
}
inline std::string Int64ToStrA(int64_t value) {
    return std::to_string(value);
}
/// At least `digits` upper-case digits; a negative value as its two's complement.
std::string IntToHexA(int value, int digits);
/// At least `width` digits; a negative value gives `width` zeros, so nothing at a width of 0.
std::string IntToZeroPaddedStr(int64_t value, int width);
/// The shortest form with up to 15 significant digits.
std::string FloatToStrA(double value);
/// The value as a whole number with at least as many digits as the pattern, "000", has zeros.
std::string FormatFloatA(std::string_view pattern, double value);

}  // namespace quorio::pdf
