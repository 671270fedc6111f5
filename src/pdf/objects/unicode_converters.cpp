#include "pdf/objects/unicode_converters.h"

#include <algorithm>
#include <type_traits>

#include "base/byte_reader.h"
#include "base/text.h"
#include "base/unicode.h"

namespace quorio::pdf {
namespace {

using enum UnicodeForm;

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kLastUcs2 = 0xFFFF;

bool IsSwapped(UnicodeForm form) {
    return form == Utf16Swapped || form == Ucs2Swapped;
}
bool IsUcs2(UnicodeForm form) {
    return form == Ucs2 || form == Ucs2Swapped;
}

char16_t InForm(char16_t unit, UnicodeForm form) {
    return IsSwapped(form) ? __builtin_bswap16(unit) : unit;
}

bool IsValid(char32_t character, UnicodeForm target) {
    const bool isNonCharacter = (character & 0xFFFE) == 0xFFFE || (character >= 0xFDD0 && character <= 0xFDEF);
    return !isNonCharacter && character != kReplacementCharacter && (character <= kLastUcs2 || !IsUcs2(target));
}

/// The length of the UTF-8 sequence that a byte begins; 0 when it begins none.
size_t SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC2 || lead > 0xF4) return 0;
    if (lead < 0xE0) return 2;
    return lead < 0xF0 ? 3 : 4;
}

/// The second byte has a narrower range where the full one would allow long forms, surrogates or too much.
bool ContinuesSequence(uint8_t lead, size_t place, uint8_t byte) {
    uint8_t lowest = 0x80;
    uint8_t highest = 0xBF;
    if (place == 1) {
        if (lead == 0xE0) lowest = 0xA0;
        if (lead == 0xED) highest = 0x9F;
        if (lead == 0xF0) lowest = 0x90;
        if (lead == 0xF4) highest = 0x8F;
    }
    return byte >= lowest && byte <= highest;
}

template <class Text>
char32_t TakeMalformed(Text& source, size_t length) {
    source.remove_prefix(length);
    return kReplacementCharacter;
}

/// The byte that spoils a sequence is taken along with it.
char32_t TakeCharacter(std::string_view& source, const UnicodeConversion& conversion) {
    const ByteSpan bytes = AsBytes(source);
    const size_t length = SequenceLength(bytes[0]);
    if (length == 0) return TakeMalformed(source, 1);
    if (length > bytes.size()) return TakeMalformed(source, std::max<size_t>(bytes.size() - 1, 1));
    for (size_t place = 1; place < length; ++place) {
        if (ContinuesSequence(bytes[0], place, bytes[place])) continue;
        const bool skipsLeadOnly = length == 3 && place == 1 && conversion.OnError == UnicodeErrorMode::Skip;
        return TakeMalformed(source, skipsLeadOnly ? 1 : place + 1);
    }
    return TakeCodePoint(source);
}

char32_t TakeCharacter(std::u16string_view& source, const UnicodeConversion& conversion) {
    const UnicodeForm form = conversion.SourceForm;
    const char16_t first = InForm(source[0], form);
    if (!IsHighSurrogate(first) && !IsLowSurrogate(first)) {
        source.remove_prefix(1);
        return first;
    }
    if (IsLowSurrogate(first) || IsUcs2(form) || source.size() < 2) return TakeMalformed(source, 1);

    const char16_t units[] = {first, InForm(source[1], form)};
    source.remove_prefix(2);
    std::u16string_view pair(units, 2);
    return TakeCodePoint(pair);
}

void Append(std::string& dest, char32_t character, UnicodeForm /*form*/) {
    AppendUtf8(dest, character);
}

void Append(std::u16string& dest, char32_t character, UnicodeForm form) {
    const size_t start = dest.size();
    AppendUtf16(dest, character);
    for (size_t i = start; i < dest.size(); ++i) dest[i] = InForm(dest[i], form);
}

template <class Unit>
bool IsFormOf(UnicodeForm form) {
    return (form == Utf8) == std::is_same_v<Unit, char>;
}

template <class From, class To>
bool Convert(std::basic_string_view<From> source, std::basic_string<To>& dest, const UnicodeConversion& conversion) {
    using enum UnicodeErrorMode;
    dest.clear();
    if (conversion.Mark == MarkMode::Write) Append(dest, kByteOrderMark, conversion.TargetForm);
    if (!IsFormOf<From>(conversion.SourceForm) || !IsFormOf<To>(conversion.TargetForm)) return false;

    const size_t markLength = dest.size();
    bool isAllValid = true;
    while (!source.empty()) {
        char32_t character = TakeCharacter(source, conversion);
        if (!IsValid(character, conversion.TargetForm)) {
            isAllValid = false;
            if (conversion.OnError == Discard) dest.resize(markLength);
            if (conversion.OnError == Discard || conversion.OnError == Stop) break;
            if (conversion.OnError == Skip) continue;
            if (conversion.OnError == Replace) character = kReplacementCharacter;
        }
        if (character == kByteOrderMark && conversion.Mark == MarkMode::Drop && dest.empty()) continue;
        Append(dest, character, conversion.TargetForm);
    }
    return isAllValid;
}

template <class Text, class From>
Text Converted(std::basic_string_view<From> source, const UnicodeConversion& conversion) {
    Text dest;
    Convert(source, dest, conversion);
    return dest;
}

}  // namespace

bool UTF8ToUTF16Convert(std::string_view source, std::u16string& dest, const UnicodeConversion& conversion) {
    return Convert(source, dest, conversion);
}

bool UTF16ToUTF16Convert(std::u16string_view source, std::u16string& dest, const UnicodeConversion& conversion) {
    return Convert(source, dest, conversion);
}

bool UTF16ToUTF8Convert(std::u16string_view source, std::string& dest, const UnicodeConversion& conversion) {
    return Convert(source, dest, conversion);
}

std::u16string UTF8ToWide(std::string_view bytes) {
    return Converted<std::u16string>(bytes, {});
}

std::u16string UTF8ToWideSkipInvalid(std::string_view bytes) {
    return Converted<std::u16string>(bytes, {.OnError = UnicodeErrorMode::Skip});
}

std::string WideToUTF8(std::u16string_view text) {
    return Converted<std::string>(StripWideLengthMarker(text), {.SourceForm = Utf16, .TargetForm = Utf8});
}

std::u16string UTF16BEToWide(std::string_view bytes) {
    std::u16string swapped = UTF16LEToUnits(bytes);
    if (bytes.size() % 2 != 0) swapped += AsBytes(bytes).back();
    return Converted<std::u16string, char16_t>(swapped, {.SourceForm = Utf16Swapped});
}

std::u16string TextBytesToWide(std::string_view bytes) {
    return bytes.starts_with(kUtf16BEMark) ? UTF16BEToWide(bytes) : UTF8ToWide(bytes);
}

bool IsValidUTF8(std::string_view bytes) {
    std::u16string unused;
    return UTF8ToUTF16Convert(bytes, unused, {.OnError = UnicodeErrorMode::Discard});
}

std::u16string UTF16LEToUnits(std::string_view bytes) {
    std::u16string units;
    for (ByteReader reader(bytes); reader.Has(2);) units += static_cast<char16_t>(reader.U16LE());
    return units;
}

std::u16string XMPPacketToWide(std::string_view data) {
    using namespace std::string_view_literals;
    if (Contains(data, "<?xpacket")) return UTF8ToWide(data);

    // These bytes occur in both byte orders: at an odd offset the zeros are high bytes that come first.
    const size_t header = data.find("<\0?\0x\0p\0a\0c\0k\0e\0t"sv);
    if (header == std::string_view::npos) return {};
    return header % 2 == 0 ? UTF16LEToUnits(data) : UTF16BEToWide(data.substr(0, data.size() / 2 * 2));
}

std::u16string_view StripWideLengthMarker(std::u16string_view text) {
    if (text.size() < 2 || text[0] >> 8 != 0xE7 || text[1] >> 8 != 0xF8) return text;
    return text.substr(2, static_cast<size_t>((text[1] & 0xFF) << 8 | (text[0] & 0xFF)));
}

}  // namespace quorio::pdf
