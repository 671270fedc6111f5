// The lexical level of PDF (ISO 32000, 7.2 and 7.3): character classes, and the escapes of names and strings in
// both directions. The object parser and the readers and writers of content streams share it.

#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace quorio::pdf {

constexpr bool IsPDFWhiteSpace(char byte) {
    return byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t' || byte == '\f' || byte == '\0';
}

/// The bytes that end a name or a keyword. The closing brace is not among them.
constexpr bool IsPDFDelimiter(char byte) {
    return byte == '/' || byte == '(' || byte == ')' || byte == '<' || byte == '>' || byte == '[' || byte == ']' ||
           byte == '%' || byte == '{';
}

constexpr bool IsPDFRegular(char byte) {
    return !IsPDFWhiteSpace(byte) && !IsPDFDelimiter(byte);
}

/// "A B" becomes "/A#20B".
std::string FormatName(std::string_view name);
/// "a(b" becomes "(a\(b)".
std::string FormatLiteralString(std::string_view bytes);
/// "AB" becomes "<4142>".
std::string FormatHexString(std::string_view bytes);

/// Resolves the #xx escapes of a name that is given without its slash.
std::string UnescapeName(std::string_view text);

/// The length of the literal string at the start of `text`, with both parentheses; 0 when it is not closed.
size_t LiteralStringLength(std::string_view text);

/// What becomes of a carriage return that stands unescaped in a literal string.
enum class LineEnds { Keep, ToLineFeed };

/// The bytes of a literal string that is given with its parentheses.
std::string DecodeString(std::string_view source, LineEnds lineEnds = LineEnds::Keep);

/// The bytes that the hexadecimal digits in `text` spell; every other byte is passed over.
std::string DecodeHexDigits(std::string_view text);

/// Like DecodeHexDigits, but every letter takes the place of a digit, and a pair with one beyond F gives 0.
std::string DecodeAlphanumericHex(std::string_view text);

/// DecodeAlphanumericHex of a string that is given with its angle brackets; empty without them.
std::string HexStringDecode(std::string_view source);
inline std::string DecodeHex(std::string_view source) {
    return HexStringDecode(source);
}

/// Lays out the text of an object with one token on each line and without the comments of its dictionaries.
std::string KillWhitespace(std::string_view source);

}  // namespace quorio::pdf
