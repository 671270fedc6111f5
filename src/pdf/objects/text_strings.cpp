#include "pdf/objects/text_strings.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "base/bytes.h"
#include "base/unicode.h"
#include "pdf/objects/unicode_converters.h"

namespace quorio::pdf {
namespace {

constexpr char16_t kLastLatin1 = 0xFF;

constexpr std::array<char16_t, 256> MakePDFDocEncodingTable() {
    std::array<char16_t, 256> table{};
    std::iota(table.begin(), table.end(), u'\0');
    const auto assign = [&](size_t firstCode, std::u16string_view characters) {
        for (const char16_t character : characters) table[firstCode++] = character;
    };
    assign(22, u"\x0017");
    assign(24, u"˘ˇˆ˙˝˛˚˜");
    assign(127, u"\uFFFD•†‡…—–ƒ⁄‹›−‰„“”‘’‚™ﬁﬂŁŒŠŸŽıłœšž\uFFFD€");
    assign(173, u"\uFFFD");
    return table;
}

/// Nothing when a character has no code, or when the bytes would be taken for UTF-16.
std::optional<std::string> EncodeAsPDFDoc(std::u16string_view text) {
    if (std::any_of(text.begin(), text.end(), [](char16_t unit) { return PDFDocReverseLookup(unit) < 0; })) return {};
    std::string bytes = WideToPDFDocBytes(text);
    if (bytes.starts_with(kUtf16BEMark) || bytes.starts_with(kUtf16LEMark)) return {};
    return bytes;
}

template <class Mapping>
std::u16string Widen(std::string_view data, Mapping characterOf) {
    std::u16string text;
    text.reserve(data.size());
    for (const uint8_t byte : AsBytes(data)) text += static_cast<char16_t>(characterOf(byte));
    return text;
}

}  // namespace

constexpr std::array<char16_t, 256> PDFDocEncodingTable = MakePDFDocEncodingTable();

int PDFDocReverseLookup(char16_t character) {
    if (character <= kLastLatin1 && PDFDocEncodingTable[character] == character) return character;
    const auto found = std::find(PDFDocEncodingTable.begin(), PDFDocEncodingTable.end(), character);
    return found != PDFDocEncodingTable.end() ? static_cast<int>(found - PDFDocEncodingTable.begin()) : -1;
}

std::string EncodeTextString(std::u16string_view text, bool forceUnicode) {
    text = StripWideLengthMarker(text);
    if (text.empty()) return {};
    if (auto bytes = forceUnicode ? std::nullopt : EncodeAsPDFDoc(text)) return std::move(*bytes);

    std::u16string units;
    UTF16ToUTF16Convert(text, units, {.SourceForm = UnicodeForm::Utf16, .Mark = MarkMode::Write});
    std::string bytes;
    for (const char16_t unit : units) AppendU16BE(bytes, unit);
    return bytes;
}

std::u16string DecodeTextString(std::string_view data) {
    if (data.starts_with(kUtf16BEMark)) return UTF16BEToWide(data);
    if (data.starts_with(kUtf16LEMark)) return UTF16LEToUnits(data.substr(kUtf16LEMark.size()));
    return Widen(data, [](uint8_t code) { return PDFDocEncodingTable[code]; });
}

std::string WideToPDFDocBytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t character : text) {
        const int code = PDFDocReverseLookup(character);
        bytes += code >= 0 ? static_cast<char>(code) : '?';
    }
    return bytes;
}

std::u16string ASCIIToWideString(std::string_view data) {
    return Widen(data, [](uint8_t byte) { return byte <= '~' ? char32_t{byte} : kReplacementCharacter; });
}

std::string WideToLatin1String(std::u16string_view text) {
    std::string bytes;
    for (const char16_t character : text) {
        if (character <= kLastLatin1) bytes += static_cast<char>(character);
    }
    return bytes;
}

std::u16string BytesToUnicode(std::string_view data) {
    return Widen(data, [](uint8_t byte) { return byte; });
}

std::string WideToAnsi(std::u16string_view text) {
    return EncodeCodePage(text);
}

std::u32string WideToCodePoints(std::u16string_view text) {
    if (!text.empty() && IsHighSurrogate(text.back())) text.remove_suffix(1);
    std::u32string codePoints;
    while (!text.empty()) {
        if (IsHighSurrogate(text.front())) {
            codePoints += TakeCodePoint(text);
        } else {
            codePoints += text.front();
            text.remove_prefix(1);
        }
    }
    return codePoints;
}

std::u16string CodePointToWide(char32_t codePoint) {
    std::u16string text;
    AppendUtf16(text, codePoint);
    return text;
}

}  // namespace quorio::pdf
