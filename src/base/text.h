// Small operations on byte text. They know only ASCII and never ask the locale, which belongs to the host.
//
// What is returned as a `std::string_view` is a part of the text given, and lives as long as that text.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorio {

constexpr bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
constexpr char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// 0 to 15, or -1 for a character that is no hexadecimal digit.
constexpr int HexDigitValue(int c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);

/// Equality that ignores case.
bool SameText(std::string_view left, std::string_view right);

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// Without the blanks and control characters at either end.
std::string_view Trim(std::string_view text);

/// The fields between the separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// The lines, ended by CR, LF or CR LF. A final line end starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Upper-case hexadecimal, padded with zeros to at least `digits`.
std::string IntToHex(uint64_t value, int digits);

/// The number that the whole text spells, with an optional sign; nothing when it spells none or one out of range.
std::optional<int> ParseInt(std::string_view text, int base = 10);
std::optional<int64_t> ParseInt64(std::string_view text, int base = 10);

/// As `ParseInt`, for a finite number with an optional decimal point and exponent.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace quorio
