/*
 * Maps case, trims, splits, replaces and parses numbers without keeping any state. The splitters
 * and the trimmer cut views out of the caller's text, while the other text results are new
 * strings. The three parsers share one template, which accepts a number only if it uses up the
 * whole text.
 */
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorio {
namespace {

std::string MapCharacters(std::string_view text, char (*map)(char)) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), map);
    return result;
}

template <class Number, class... Options>
std::optional<Number> ParseWhole(std::string_view text, Options... options) {
    // `from_chars` takes a minus but no plus, so one plus is dropped here. It stays before a
    // minus, so that "+-5" is refused rather than read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number value{};
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value, options...);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string LowerCase(std::string_view text) {
    return MapCharacters(text, ToLower);
}

std::string UpperCase(std::string_view text) {
    return MapCharacters(text, ToUpper);
}

bool SameText(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](char a, char b) { return ToLower(a) == ToLower(b); });
}

std::string_view Trim(std::string_view text) {
    // Without the cast, bytes from 0x80 would be negative where `char` is signed, and be trimmed
    // as blanks.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
        fields.push_back(text.substr(0, end));
    }
    // What follows the last separator is a field even when empty, so an empty text gives one
    // field.
    fields.push_back(text);
    return fields;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        lines.push_back(text.substr(0, text.find_first_of("\r\n")));
        text.remove_prefix(lines.back().size());
        // CR is taken before LF, so CR LF ends one line, but LF CR ends two.
        if (text.starts_with('\r')) text.remove_prefix(1);
        if (text.starts_with('\n')) text.remove_prefix(1);
    }
    return lines;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 for ever. What was put in is not searched again.
    for (size_t found; !from.empty() && (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::string IntToHex(uint64_t value, int digits) {
    std::string text;
    do {
        text.insert(text.begin(), "0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0 || std::ssize(text) < digits);
    return text;
}

std::optional<int> ParseInt(std::string_view text, int base) {
    return ParseWhole<int>(text, base);
}

std::optional<int64_t> ParseInt64(std::string_view text, int base) {
    return ParseWhole<int64_t>(text, base);
}

std::optional<double> ParseDouble(std::string_view text) {
    const std::optional<double> value = ParseWhole<double>(text);
    // `from_chars` also reads "inf" and "nan", which are refused here.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

}  // namespace quorio
