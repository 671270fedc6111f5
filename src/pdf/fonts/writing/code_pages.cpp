/*
 * Maps a Windows code page to a font charset, to its 256 characters, and to the glyph names that a
 * Differences array must spell out. CodePageDifferences joins the pieces: it looks up the page's
 * rule, decodes both that page and kSystemCodePage, and then for each code from 128 up lets
 * IsListed decide whether it is listed and GlyphNameIn which name it gets. The table steers only
 * charset and listing, while the characters themselves come from DecodeCodePage. Nothing is kept
 * between calls.
 */
#include "pdf/fonts/writing/code_pages.h"

#include <algorithm>

#include "base/errors.h"
#include "base/unicode.h"

namespace quorio::pdf {
namespace {

using platform::FontCharset;

constexpr int kFirstUpperCode = 128;
constexpr char16_t kLastControl = 0x9F;

/// Which codes of the upper half a Differences array lists.
enum class Listing {
    None,  ///< there is no array
    All,
    Differing,  ///< those whose character is not that of code page 1252
    Thai,
};

struct CodePageRule {
    int Number;
    FontCharset Charset;
    Listing Listed = Listing::None;
    std::u16string_view AlsoListed = u"";
    std::u16string_view NotListed = u"";
};

// The euro sign, the bullet, the trademark sign and the no-break space are where old readers go wrong.
constexpr std::u16string_view kDoubtfulCodes = u"\x80\x95\x99\xA0";

// A page that leaves Listed at its default, such as 932, has a charset but no Differences array,
// so CodePageDifferences returns nothing for it.
constexpr CodePageRule kCodePages[] = {
    {437, FontCharset::Oem, Listing::All},
    {850, FontCharset::Oem, Listing::All},
    {852, FontCharset::Oem, Listing::All, u"", u"\xAA"},
    {874, FontCharset::Thai, Listing::Thai, u"", u"\xDB\xDC\xDD\xDE"},
    {932, FontCharset::ShiftJis},
    {936, FontCharset::Gb2312},
    {949, FontCharset::Hangul},
    {950, FontCharset::Big5},
    {1250, FontCharset::EastEurope, Listing::All},
    {1251, FontCharset::Russian, Listing::Differing},
    {1252, FontCharset::Ansi, Listing::Differing, u"\x8E\x9E"},
    {1253, FontCharset::Greek, Listing::Differing},
    {1254, FontCharset::Turkish, Listing::Differing},
    {1255, FontCharset::Hebrew, Listing::Differing, u"\xAD\xB7"},
    {1256, FontCharset::Arabic, Listing::All},
    {1257, FontCharset::Baltic, Listing::Differing},
    {1258, FontCharset::Vietnamese, Listing::Differing},
    {1361, FontCharset::Johab},
};

CodePageRule RuleOf(int codePage) {
    for (const CodePageRule& rule : kCodePages) {
        if (rule.Number == codePage) return rule;
    }
    // Listed stays at None here, so an unknown number gets no Differences array either.
    return {codePage, FontCharset::Default};
}

bool Has(std::u16string_view codes, int code) {
    return codes.find(static_cast<char16_t>(code)) != std::u16string_view::npos;
}

/// A code without a character decodes to the control character of its own number.
bool IsAssigned(char16_t character) {
    return character > kLastControl;
}

// NotListed is asked first and so beats even Listing::All: code 0xAA of page 852 stays out. The
// Thai range comes next and alone decides for its page, so the doubtful code 0x80, which is 128
// and thus below 161, is not listed there.
bool IsListed(const CodePageRule& rule, int code, char16_t character, char16_t westernCharacter) {
    constexpr int kFirstThaiCode = 161;
    constexpr int kLastThaiCode = 251;
    if (Has(rule.NotListed, code)) return false;
    if (rule.Listed == Listing::Thai) return code >= kFirstThaiCode && code <= kLastThaiCode;
    return rule.Listed == Listing::All || Has(kDoubtfulCodes, code) || Has(rule.AlsoListed, code) ||
           (IsAssigned(character) && character != westernCharacter);
}

/// Of a character's several names, the one that fonts and readers know best.
std::string_view UsualGlyphName(char16_t character) {
    const auto isUsual = [](std::string_view name) {
        return FindLatinGlyph(name) || name.starts_with("afii") || name.starts_with("SF") || name.ends_with("accent") ||
               name.ends_with("hungarumlaut") || name.ends_with("comb");
    };
    const std::vector<std::string_view> names = GlyphNamesOf(character);
    if (names.empty()) return "???";
    const auto usual = std::find_if(names.begin(), names.end(), isUsual);
    return usual != names.end() ? *usual : names.front();
}

// An unassigned code is named as a space, which matters where Listing::All lists codes that have
// no character. The soft hyphen becomes a plain hyphen only under the EastEurope charset.
std::string_view GlyphNameIn(const CodePageRule& rule, char16_t character) {
    constexpr char16_t kSoftHyphen = 0xAD;
    const bool keepsNoBreakSpace = rule.Charset == FontCharset::Oem || rule.Charset == FontCharset::Arabic;
    if (!IsAssigned(character) || (character == u'\u00A0' && !keepsNoBreakSpace)) return "space";
    if (character == kSoftHyphen && rule.Charset == FontCharset::EastEurope) return "hyphen";
    return UsualGlyphName(character);
}

}  // namespace

FontCharset CharsetOfCodePage(int codePage) {
    return RuleOf(codePage).Charset;
}

std::u16string CodePageCharacters(int codePage) {
    std::u16string characters;
    try {
        for (int code = 0; code < kSimpleCodeCount; ++code) {
            characters += DecodeCodePage(std::string(1, static_cast<char>(code)), codePage)[0];
        }
    } catch (const EConvertError&) {
        if (codePage == kSystemCodePage) throw;
        // The system page replaces the whole result, not just the codes from the failing one on.
        // The check above ends the recursion when the system page itself fails.
        return CodePageCharacters(kSystemCodePage);
    }
    return characters;
}

std::optional<TPDFCharsetNames> CodePageDifferences(int codePage) {
    const CodePageRule rule = RuleOf(codePage);
    if (rule.Listed == Listing::None) return std::nullopt;
    const std::u16string characters = CodePageCharacters(codePage);
    const std::u16string western = CodePageCharacters(kSystemCodePage);
    TPDFCharsetNames names;
    for (int code = kFirstUpperCode; code < kSimpleCodeCount; ++code) {
        // For a Differing page that cannot be decoded, both texts are the same, so only the
        // doubtful codes and those in AlsoListed get names.
        if (IsListed(rule, code, characters[code], western[code])) names[code] = GlyphNameIn(rule, characters[code]);
    }
    return names;
}

}  // namespace quorio::pdf
