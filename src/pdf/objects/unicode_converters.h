// Conversions between UTF-8, UTF-16 and UCS-2 for text that goes into or comes out of a PDF.
//
// They are stricter than those of base/unicode.h: the non-characters, and U+FFFD itself, count as invalid. The
// caller chooses what becomes of invalid characters and of the byte-order mark.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

/// A swapped form has the two bytes of each unit exchanged. UCS-2 knows no surrogate pairs.
enum class UnicodeForm { Utf8, Utf16, Utf16Swapped, Ucs2, Ucs2Swapped };

enum class UnicodeErrorMode {
    Discard,  ///< stop, and give no text at all
    Stop,     ///< stop, and give the text so far
    Skip,
    Replace,      ///< write U+FFFD
    PassThrough,  ///< write the offending value; malformed input has none and gives U+FFFD
};

enum class MarkMode {
    Keep,
    Drop,   ///< leave out a mark that comes before any text
    Write,  ///< begin with a mark, and keep one of the input
};

struct UnicodeConversion {
    UnicodeForm SourceForm = UnicodeForm::Utf8;
    UnicodeErrorMode OnError = UnicodeErrorMode::Replace;
    MarkMode Mark = MarkMode::Drop;
    UnicodeForm TargetForm = UnicodeForm::Utf16;
};

/// Each replaces what `dest` held, and gives true when every character was valid. Forms that do not fit the string
/// types convert nothing and give false; `dest` then holds no more than the mark that was asked for.
bool UTF8ToUTF16Convert(std::string_view source, std::u16string& dest, const UnicodeConversion& conversion);
bool UTF16ToUTF16Convert(std::u16string_view source, std::u16string& dest, const UnicodeConversion& conversion);
bool UTF16ToUTF8Convert(std::u16string_view source, std::string& dest, const UnicodeConversion& conversion);

/// These drop a leading mark and, unless their name says otherwise, replace what is invalid by U+FFFD.
std::u16string UTF8ToWide(std::string_view bytes);
std::u16string UTF8ToWideSkipInvalid(std::string_view bytes);
/// Also drops a length marker (see StripWideLengthMarker).
std::string WideToUTF8(std::u16string_view text);
/// An odd last byte is the high byte of a last unit.
std::u16string UTF16BEToWide(std::string_view bytes);
/// UTF-16BE when the bytes begin with its mark, else UTF-8.
std::u16string TextBytesToWide(std::string_view bytes);

bool IsValidUTF8(std::string_view bytes);

/// The units as they are, valid or not; an odd last byte is dropped.
std::u16string UTF16LEToUnits(std::string_view bytes);

/// The text of an XMP packet in UTF-8 or in UTF-16 of either byte order; empty without the packet header.
std::u16string XMPPacketToWide(std::string_view data);

/// A text may begin with two units, E7xx and F8xx, whose low bytes give its length. This gives the text proper, a
/// part of `text`.
std::u16string_view StripWideLengthMarker(std::u16string_view text);

inline constexpr std::string_view kUtf16BEMark = "\xFE\xFF";
inline constexpr std::string_view kUtf16LEMark = "\xFF\xFE";

}  // namespace quorio::pdf
