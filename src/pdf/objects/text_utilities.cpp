#include "pdf/objects/text_utilities.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

#include "base/byte_reader.h"
#include "platform/crypto/secure_random.h"

namespace quorio::pdf {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

int ToPosition(size_t offset) {
    return offset != kNotFound ? static_cast<int>(offset) + 1 : 0;
}

size_t ToOffset(int position, size_t size) {
    return std::min(static_cast<size_t>(std::max(position, 1) - 1), size);
}

int Sign(std::strong_ordering order) {
    return static_cast<int>(std::is_gt(order)) - static_cast<int>(std::is_lt(order));
}

std::u16string WideUpperCase(std::u16string_view text) {
    // A locale of our own: the process's belongs to the host, and may know only ASCII.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    std::u16string upper(text);
    for (char16_t& unit : upper) {
        unit = static_cast<char16_t>(unicode != nullptr ? towupper_l(unit, unicode) : std::towupper(unit));
    }
    return upper;
}

}  // namespace

int PosA(std::string_view part, std::string_view text) {
    return part.empty() ? 0 : ToPosition(text.find(part));
}

std::string_view CopyA(std::string_view text, int index, int count) {
    return text.substr(ToOffset(index, text.size()), static_cast<size_t>(std::max(count, 0)));
}

int CompareStrA(std::string_view left, std::string_view right) {
    return Sign(left <=> right);
}

int CompareTextA(std::string_view left, std::string_view right) {
    return Sign(std::lexicographical_compare_three_way(
        left.begin(), left.end(), right.begin(), right.end(), [](char first, char second) {
            return static_cast<uint8_t>(ToLower(first)) <=> static_cast<uint8_t>(ToLower(second));
        }));
}

std::vector<std::string> SplitDelimitedText(char delimiter, std::string_view text) {
    const auto accept = [&](char wanted) {
        const bool found = text.starts_with(wanted);
        if (found) text.remove_prefix(1);
        return found;
    };
    const auto atBlank = [&] { return static_cast<unsigned char>(text.front()) <= ' ' && text.front() != delimiter; };
    const auto skipBlanks = [&] {
        while (!text.empty() && atBlank()) text.remove_prefix(1);
    };
    const auto endsItem = [&](bool isQuoted) {
        if (!isQuoted) return atBlank() || text.front() == delimiter;
        return accept('"') && !text.starts_with('"');
    };

    std::vector<std::string> items;
    skipBlanks();
    for (bool itemFollows = !text.empty(); itemFollows; skipBlanks()) {
        std::string& item = items.emplace_back();
        for (const bool isQuoted = accept('"'); !text.empty() && !endsItem(isQuoted); text.remove_prefix(1)) {
            item += text.front();
        }
        skipBlanks();
        itemFollows = accept(delimiter) || !text.empty();
    }
    return items;
}

int CountFields(std::string_view text, char delimiter) {
    return static_cast<int>(std::count(text.begin(), text.end(), delimiter)) + 1;
}

std::string_view GetField(std::string_view text, char delimiter, int index) {
    if (index < 1) return {};
    size_t start = 0;
    size_t end = text.find(delimiter, 1);
    for (int field = 1; field < index; ++field) {
        if (end == kNotFound) return {};
        start = end + 1;
        end = text.find(delimiter, start);
    }
    return text.substr(start, end - start);
}

int WidePos(std::u16string_view part, std::u16string_view text) {
    return ToPosition(part.empty() ? text.size() : text.find(part));
}

void WideInsert(std::u16string_view source, std::u16string& text, int index) {
    text.insert(ToOffset(index, text.size()), source);
}

std::u16string WideReplace(std::u16string_view text, std::u16string_view oldPattern, std::u16string_view newPattern,
                           ReplaceFlags flags) {
    if (oldPattern.empty()) return std::u16string(text);
    const std::u16string searched = flags.IgnoreCase ? WideUpperCase(text) : std::u16string(text);
    const std::u16string pattern = flags.IgnoreCase ? WideUpperCase(oldPattern) : std::u16string(oldPattern);

    std::u16string result;
    size_t copied = 0;
    for (size_t match = searched.find(pattern); match != kNotFound; match = searched.find(pattern, copied)) {
        result.append(text.substr(copied, match - copied)).append(newPattern);
        copied = match + pattern.size();
        if (!flags.ReplaceAll) break;
    }
    return result.append(text.substr(copied));
}

std::string NewUniqueID() {
    constexpr int kRandomBytes = 4;
    const std::string random = platform::SecureRandomBytes(kRandomBytes);
    return LowerCase(IntToHex(ByteReader(random).U32BE(), 2 * kRandomBytes));
}

}  // namespace quorio::pdf
