/*
 * Converts text one character at a time, with a code point as the step between two encodings. The
 * `Take` functions cut a character off the front of a view, so the loops at the end run until the
 * view is empty, and the `Append` functions write it in the other encoding. Code pages go through
 * iconv, with a decoder and an encoder kept for each thread and page number; ASCII passes them by.
 */
#include "base/unicode.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>

#include "base/errors.h"

namespace quorio {
namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kFirstNonAscii = 0x80;
constexpr char32_t kLastControl = 0x9F;
constexpr int kMacRomanCodePage = 10000;
constexpr size_t kLongestCodePageCharacter = 2;
// The byte order is named so that iconv writes no byte order mark, and it is the one that the raw
// copies below need on a little-endian machine.
constexpr const char* kCodePoints = "UTF-32LE";

bool IsScalarValue(char32_t codePoint) {
    return codePoint <= kLastCodePoint && !IsHighSurrogate(codePoint) && !IsLowSurrogate(codePoint);
}

/// One direction of iconv, used a character at a time.
class Converter {
public:
    Converter(const std::string& from, const std::string& to) : FHandle(iconv_open(to.c_str(), from.c_str())) {
        if (reinterpret_cast<intptr_t>(FHandle) == -1) throw EConvertError("Cannot convert " + from + " to " + to);
    }
    ~Converter() { iconv_close(FHandle); }

    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    /// The converter is flushed each time, or the Hebrew and Vietnamese ones would hold a letter back to combine it.
    std::optional<std::string> Convert(std::string character) {
        std::array<char, 16> result{};
        char* input = character.data();
        char* output = result.data();
        size_t inputLeft = character.size();
        size_t outputLeft = result.size();
        // iconv returns how many characters it converted irreversibly, or -1 on failure. Only 0
        // counts, so a mere approximation is refused as well.
        const bool converted = iconv(FHandle, &input, &inputLeft, &output, &outputLeft) == 0;
        iconv(FHandle, nullptr, nullptr, &output, &outputLeft);
        if (!converted || output == result.data()) return std::nullopt;
        return std::string(result.data(), output);
    }

private:
    iconv_t FHandle;
};

class CodePage {
public:
    explicit CodePage(const std::string& name) : FDecoder(name, kCodePoints), FEncoder(kCodePoints, name) {}

    /// Opening a converter loads a module, so each thread keeps the ones it has used.
    static CodePage& Numbered(int number) {
        thread_local std::map<int, CodePage> opened;
        const std::string name = number == kMacRomanCodePage ? "MACINTOSH" : "CP" + std::to_string(number);
        // Built in place, since a `CodePage` can be neither copied nor moved. If opening throws,
        // no entry is left, and the next call tries again.
        return opened.try_emplace(number, name).first->second;
    }

    char32_t Take(std::string_view& text) {
        // One byte is tried before two: a lead byte alone is incomplete input, which iconv
        // refuses, so the pair follows. Its second byte may lie in the ASCII range and is still
        // taken here, not as a letter.
        for (size_t size = 1; size <= std::min(kLongestCodePageCharacter, text.size()); ++size) {
            if (const std::optional<std::string> decoded = FDecoder.Convert(std::string(text.substr(0, size)))) {
                text.remove_prefix(size);
                char32_t codePoint = 0;
                decoded->copy(reinterpret_cast<char*>(&codePoint), sizeof codePoint);
                return codePoint;
            }
        }
        const auto undefined = static_cast<uint8_t>(text.front());
        text.remove_prefix(1);
        return undefined;
    }

    std::string Encode(char32_t codePoint) {
        const std::string bytes(reinterpret_cast<const char*>(&codePoint), sizeof codePoint);
        if (const std::optional<std::string> encoded = FEncoder.Convert(bytes)) return *encoded;
        const std::string sameNumber(1, static_cast<char>(codePoint));
        // The way back for what `Take` made of an undefined byte: if 0x81 has no meaning in the
        // page, it was read as U+0081 and is written as 0x81 again. Beyond 0x9F a code point may
        // be a real letter that the page lacks, so it becomes "?".
        const bool isUndefinedByte = codePoint <= kLastControl && !FDecoder.Convert(sameNumber);
        return isUndefinedByte ? sameNumber : "?";
    }

private:
    Converter FDecoder;
    Converter FEncoder;
};

}  // namespace

void AppendUtf8(std::string& text, char32_t codePoint) {
    if (!IsScalarValue(codePoint)) codePoint = kReplacementCharacter;
    constexpr std::array<uint8_t, 4> kLeadMarks = {0x00, 0xC0, 0xE0, 0xF0};
    // Each limit reached adds one following byte of six bits. U+20AC reaches two, so the lead is
    // 0xE0 | 0x2 and the bytes are E2 82 AC.
    const int following = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= kFirstSupplementary);
    text.push_back(static_cast<char>(kLeadMarks[following] | codePoint >> (6 * following)));
    for (int i = following - 1; i >= 0; --i) text.push_back(static_cast<char>(0x80 | (codePoint >> (6 * i) & 0x3F)));
}

void AppendUtf16(std::u16string& text, char32_t codePoint) {
    if (codePoint > kLastCodePoint) codePoint = kReplacementCharacter;
    if (codePoint < kFirstSupplementary) {
        text.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // U+1F600 leaves 0xF600, whose upper and lower ten bits give D83D and DE00.
    const char32_t offset = codePoint - kFirstSupplementary;
    text.push_back(static_cast<char16_t>(0xD800 | offset >> 10));
    text.push_back(static_cast<char16_t>(0xDC00 | (offset & 0x3FF)));
}

char32_t TakeCodePoint(std::string_view& utf8) {
    const auto lead = static_cast<uint8_t>(utf8.front());
    utf8.remove_prefix(1);
    const int length = std::countl_one(lead);
    if (length == 0) return lead;
    // A single leading 1 bit marks a following byte, which cannot start a character; from 2 to 4,
    // their number is the length.
    if (length == 1 || length > 4) return kReplacementCharacter;

    char32_t codePoint = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The byte that breaks the sequence is not removed, so E2 41 gives U+FFFD and then "A".
        if (utf8.empty() || (utf8.front() & 0xC0) != 0x80) return kReplacementCharacter;
        codePoint = codePoint << 6 | (utf8.front() & 0x3F);
        utf8.remove_prefix(1);
    }
    constexpr std::array<char32_t, 5> kSmallestOfLength = {0, 0, 0x80, 0x800, kFirstSupplementary};
    // Refuses a character spelled in more bytes than it needs: C0 80 would come to 0, below the
    // 0x80 where two bytes start.
    return codePoint >= kSmallestOfLength[length] && IsScalarValue(codePoint) ? codePoint : kReplacementCharacter;
}

char32_t TakeCodePoint(std::u16string_view& utf16) {
    const char32_t first = utf16.front();
    utf16.remove_prefix(1);
    if (IsScalarValue(first)) return first;
    // Only the lone surrogate is removed; the unit after it is left for the next call.
    if (!IsHighSurrogate(first) || utf16.empty() || !IsLowSurrogate(utf16.front())) return kReplacementCharacter;
    const char32_t second = utf16.front();
    utf16.remove_prefix(1);
    return kFirstSupplementary + ((first & 0x3FF) << 10 | (second & 0x3FF));
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string result;
    while (!text.empty()) AppendUtf16(result, TakeCodePoint(text));
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string result;
    while (!text.empty()) AppendUtf8(result, TakeCodePoint(text));
    return result;
}

std::u16string DecodeCodePage(std::string_view text, int codePage) {
    std::u16string result;
    while (!text.empty()) {
        // This looks at the start of a character, not at a second byte, since `Take` removes both
        // bytes of a pair.
        const bool isAscii = static_cast<uint8_t>(text.front()) < kFirstNonAscii;
        AppendUtf16(result, isAscii ? TakeCodePoint(text) : CodePage::Numbered(codePage).Take(text));
    }
    return result;
}

std::string EncodeCodePage(std::u16string_view text, int codePage) {
    std::string result;
    while (!text.empty()) {
        const char32_t codePoint = TakeCodePoint(text);
        if (codePoint < kFirstNonAscii) {
            result.push_back(static_cast<char>(codePoint));
        } else {
            result += CodePage::Numbered(codePage).Encode(codePoint);
        }
    }
    return result;
}

}  // namespace quorio
