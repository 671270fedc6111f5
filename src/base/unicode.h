// Conversions between UTF-8 (file names and the C interface), UTF-16 (text inside the library) and the Windows code
// pages that documents use. None of them fails on bad text: it is replaced.
//
// The code-page conversions keep, for each thread, the converters that they have opened.

#pragma once

#include <string>
#include <string_view>

namespace quorio {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

/// The code page that the PDF engine takes plain byte text to be in.
inline constexpr int kSystemCodePage = 1252;

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf8(std::string& text, char32_t codePoint);
void AppendUtf16(std::u16string& text, char32_t codePoint);

/// Removes the first character from a text that is not empty and returns it; U+FFFD for a malformed one.
char32_t TakeCodePoint(std::string_view& utf8);
char32_t TakeCodePoint(std::u16string_view& utf16);

/// Whether a character is an Arabic-Indic digit, of either form. Such digits stand among right-to-left letters but
/// are read from left to right, as other digits are.
constexpr bool IsArabicIndicDigit(char32_t character) {
    return (character >= U'\u0660' && character <= U'\u0669') || (character >= U'\u06F0' && character <= U'\u06F9');
}

/// Whether a character belongs to a script written from right to left: Hebrew, Arabic and their neighbours.
constexpr bool IsRightToLeft(char32_t character) {
    return (character >= U'\u0590' && character <= U'\u08FF') || (character >= U'\uFB1D' && character <= U'\uFDFF') ||
           (character >= U'\uFE70' && character <= U'\uFEFF') ||
           (character >= U'\U00010800' && character <= U'\U00010FFF') ||
           (character >= U'\U0001E800' && character <= U'\U0001EFFF');
}

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

/// A byte that the code page leaves undefined becomes the character of the same number.
/// Both throw `EConvertError` "Cannot convert ..." for a code page that the system does not know, once the text holds
/// a character beyond ASCII, which is all that needs the code page.
std::u16string DecodeCodePage(std::string_view text, int codePage = kSystemCodePage);

/// A character that the code page lacks becomes "?".
std::string EncodeCodePage(std::u16string_view text, int codePage = kSystemCodePage);

}  // namespace quorio
