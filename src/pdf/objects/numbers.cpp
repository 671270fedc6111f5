/*
 * Converts numbers to and from text without the locale, and holds the rounding and comparison that
 * go with it. Writing goes through RoundNearest and whole units, so it needs no floating-point
 * formatting unless a value exceeds 64 bits. The integer readers share ParseInteger and differ in
 * what they do when it finds no number; the real readers return 0 for results that are not finite.
 */
#include "pdf/objects/numbers.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "base/errors.h"
#include "base/text.h"

namespace quorio::pdf {
namespace {

constexpr double kInt64Limit = 0x1p63;
constexpr int kDecimalBase = 10;
constexpr int kHexBase = 16;
// Further decimals cannot change a double, and a few hundred of them would overflow their sum.
constexpr size_t kMaxFractionDigits = 100;

// False for NaN and the infinities as well. It also shuts out -2^63, so that the absolute value of
// a rounded number cannot overflow.
bool FitsInt64(double value) {
    return std::abs(value) < kInt64Limit;
}

double FiniteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

/// Up to 10^22 the powers are exact, and so is each product on the way to them.
constexpr auto kExactPowersOfTen = [] {
    std::array<double, 23> powers{1};
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * kDecimalBase;
    return powers;
}();

double PowerOfTen(size_t exponent) {
    if (exponent < kExactPowersOfTen.size()) return kExactPowersOfTen[exponent];
    double power = 1;
    for (size_t i = 0; i < exponent; ++i) power *= kDecimalBase;
    return power;
}

std::string ToChars(double value, std::chars_format format, int precision) {
    // Room for the largest double, which has 309 digits before the point, and its sign.
    std::array<char, 2 * std::numeric_limits<double>::max_exponent10> buffer{};
    return {buffer.data(), std::to_chars(buffer.begin(), buffer.end(), value, format, precision).ptr};
}

std::string FormatWholeNumber(double value) {
    if (FitsInt64(value)) return std::to_string(RoundNearest(value));
    return ToChars(FiniteOrZero(value), std::chars_format::fixed, 0);
}

std::string PadWithZeros(std::string digits, size_t width) {
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

void SkipAll(std::string_view& text, char byte) {
    // When the text holds nothing else the search gives npos, which the minimum turns into the
    // whole length.
    text.remove_prefix(std::min(text.find_first_not_of(byte), text.size()));
}

bool Accept(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

template <class Integer>
std::optional<Integer> ParseInteger(std::string_view text) {
    using Unsigned = std::make_unsigned_t<Integer>;
    SkipAll(text, ' ');
    const bool isNegative = Accept(text, "-");
    if (!isNegative) Accept(text, "+");
    const bool isHex = Accept(text, "$") || Accept(text, "0x") || Accept(text, "0X");

    Unsigned magnitude = 0;
    // For an unsigned type from_chars accepts no sign, so "--5" fails here, as do empty text and
    // trailing characters.
    const auto parsed = std::from_chars(text.begin(), text.end(), magnitude, isHex ? kHexBase : kDecimalBase);
    if (parsed.ec != std::errc() || parsed.ptr != text.end()) return std::nullopt;
    // Hexadecimal digits may spell a two's complement.
    const Unsigned largest = static_cast<Unsigned>(std::numeric_limits<Integer>::max()) + (isNegative ? 1 : 0);
    if (!isHex && magnitude > largest) return std::nullopt;
    // Negated while unsigned, because the magnitude of the lowest integer does not fit the signed
    // type. For a 32-bit integer "-2147483648" passes, and "$FFFFFFFF" gives -1.
    return static_cast<Integer>(isNegative ? Unsigned{0} - magnitude : magnitude);
}

}  // namespace

std::string FormatPDFReal(double value, int decimals) {
    if (decimals < 1) return FormatWholeNumber(value);
    const auto places = static_cast<size_t>(decimals);
    const double scaled = value * PowerOfTen(places);
    // Too many places for 64 bits: the decimals are given up and the value is written whole.
    if (!FitsInt64(scaled)) return FormatWholeNumber(value);

    const int64_t units = RoundNearest(scaled);
    // The padding guarantees a digit before the point. With two places -0.05 is -5 units, then
    // "005", "0.05" and at last "-0.05".
    std::string text = PadWithZeros(std::to_string(std::abs(units)), places + 1);
    text.insert(text.size() - places, 1, '.');
    // The point stops this search, so the zeros of "100.00" before it survive.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    // The sign comes from the rounded units, so -0.001 with two places gives "0", not "-0".
    if (units < 0) text.insert(0, 1, '-');
    return text;
}

// Content streams are mostly numbers, so they are read in one pass. The digits before and after the point are each
// added up from the left, and the fraction is divided by a power of ten only at the end.
double ParsePDFReal(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end && *at == ' ') ++at;
    // The first minus decides and further ones are skipped: "--5" is -5.
    const bool isNegative = at != end && *at == '-';
    if (at != end && *at == '+') {
        ++at;
    } else {
        while (at != end && *at == '-') ++at;
    }
    double value = 0;
    for (; at != end && IsDigit(*at); ++at) value = value * kDecimalBase + (*at - '0');
    if (at != end && *at == '.') {
        ++at;
        const char* const last = at + std::min<size_t>(end - at, kMaxFractionDigits);
        double fraction = 0;
        size_t digits = 0;
        for (; at != last && IsDigit(*at); ++at, ++digits) fraction = fraction * kDecimalBase + (*at - '0');
        value += fraction / PowerOfTen(digits);
    }
    // Several hundred digits before the point add up to infinity, which becomes 0.
    return FiniteOrZero(isNegative ? -value : value);
}

double PDFStrToFloatExp(std::string_view text) {
    // Only a capital E counts, and text without one gives 0. "1.5E3" gives 1500; an unreadable
    // exponent counts as 0 and leaves the number as it is.
    const size_t mark = text.find('E');
    if (mark == std::string_view::npos) return 0;
    const auto exponent = static_cast<int>(StrToInt64DefA(text.substr(mark + 1), 0));
    // The power is a float, so it is infinite from an exponent of 39 on, and the result is then 0.
    const float power = std::pow(float{kDecimalBase}, static_cast<float>(exponent));
    return FiniteOrZero(ParsePDFReal(text.substr(0, mark)) * power);
}

bool IsNumericText(std::string_view text) {
    text = Trim(text);
    // Tests the characters, not their order: after a leading minus further ones pass, and so does
    // empty text.
    return (text.starts_with('-') || !Contains(text, "-")) && std::count(text.begin(), text.end(), '.') <= 1 &&
           text.find_first_not_of("0123456789.-") == std::string_view::npos;
}

int64_t RoundNearest(double value) {
    if (!FitsInt64(value)) return 0;
    constexpr double kHalf = 0.5;
    const auto whole = static_cast<int64_t>(value);
    const double rest = std::abs(value - static_cast<double>(whole));
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -3.5 gives -4. Truncating and
    // comparing keeps this independent of the mode that SetFPURoundMode sets. The step by one
    // cannot overflow, since doubles from 2^52 on have no fraction.
    if (rest < kHalf || (rest == kHalf && whole % 2 == 0)) return whole;
    return value < 0 ? whole - 1 : whole + 1;
}

bool SameDouble(double left, double right) {
    constexpr double kResolution = 1e-12;
    // The tolerance is relative above 1 and absolute below: a millionth for values near a million,
    // 1e-12 for those near 0.
    return std::abs(left - right) <= std::max(std::min(std::abs(left), std::abs(right)) * kResolution, kResolution);
}

uint32_t Remainder128(const std::array<uint32_t, 4>& words, uint32_t divisor) {
    if (divisor == 0) throw EDivByZero();
    uint64_t remainder = 0;
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        // Long division from the highest word, which is the last. The remainder stays below the
        // 32-bit divisor, so shifting it by 32 fits. Words {5, 1, 0, 0} by 10 leave 1, then (2^32
        // + 5) % 10 = 1.
        remainder = (remainder << std::numeric_limits<uint32_t>::digits | *word) % divisor;
    }
    return static_cast<uint32_t>(remainder);
}

RoundingMode SetFPURoundMode(RoundingMode mode) {
    // The order must match the values of RoundingMode, which serve as indexes here and are made
    // from indexes below.
    constexpr std::array kSystemModes{FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    const auto previous = std::find(kSystemModes.begin(), kSystemModes.end(), std::fegetround());
    std::fesetround(kSystemModes[static_cast<size_t>(mode)]);
    return static_cast<RoundingMode>(previous - kSystemModes.begin());
}

int StrToIntA(std::string_view text) {
    if (const auto value = ParseInteger<int>(text)) return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

int StrToIntDefA(std::string_view text, int fallback) {
    return ParseInteger<int>(text).value_or(fallback);
}

int64_t StrToInt64DefA(std::string_view text, int64_t fallback) {
    return ParseInteger<int64_t>(text).value_or(fallback);
}

std::string IntToHexA(int value, int digits) {
    // The cast keeps the bits, so -1 is passed on as 0xFFFFFFFF.
    return IntToHex(static_cast<uint32_t>(value), digits);
}

std::string IntToZeroPaddedStr(int64_t value, int width) {
    // A negative value has no digits and comes out as zeros alone. A negative width must become 0
    // before the cast, which would make it huge.
    return PadWithZeros(value >= 0 ? std::to_string(value) : "", static_cast<size_t>(std::max(width, 0)));
}

std::string FloatToStrA(double value) {
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives "0.3". Upper case is for
    // the exponent, as in "1E+20".
    return UpperCase(ToChars(value, std::chars_format::general, std::numeric_limits<double>::digits10));
}

std::string FormatFloatA(std::string_view pattern, double value) {
    // Only the pattern's length matters: "000" turns 7.4 into "007". The sign is added after
    // padding and widens the text, and -0.4 rounds to 0 and gets none.
    std::string text = PadWithZeros(FormatWholeNumber(std::abs(value)), pattern.size());
    if (RoundNearest(value) < 0) text.insert(0, 1, '-');
    return text;
}

}  // namespace quorio::pdf
