// Text strings (ISO 32000, 7.9.2.2): how titles, authors and other text for people is kept in a PDF string.
// It is either in PDFDocEncoding, a one-byte code close to Latin-1, or in UTF-16BE behind the mark FE FF.

#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorio::pdf {

/// The character of each PDFDocEncoding code; U+FFFD for the three codes that have none.
extern const std::array<char16_t, 256> PDFDocEncodingTable;

/// The PDFDocEncoding code of a character, or -1.
int PDFDocReverseLookup(char16_t character);

/// PDFDocEncoding when that can express the text and Unicode is not forced, else UTF-16BE. Empty for no text.
std::string EncodeTextString(std::u16string_view text, bool forceUnicode = false);
/// Also reads UTF-16LE behind the mark FF FE, which some writers use.
std::u16string DecodeTextString(std::string_view data);

/// "?" stands for a character that PDFDocEncoding lacks.
std::string WideToPDFDocBytes(std::u16string_view text);
/// U+FFFD stands for a byte above 126.
std::u16string ASCIIToWideString(std::string_view data);
/// Characters above U+00FF are dropped.
std::string WideToLatin1String(std::u16string_view text);
/// Each byte becomes the character of the same number.
std::u16string BytesToUnicode(std::string_view data);
/// The text in the system code page.
std::string WideToAnsi(std::u16string_view text);

/// Surrogate pairs are joined. A high surrogate without its partner gives U+FFFD, or nothing at the very end; a low one
/// without its partner stays as it is.
std::u32string WideToCodePoints(std::u16string_view text);
std::u16string CodePointToWide(char32_t codePoint);

}  // namespace quorio::pdf
