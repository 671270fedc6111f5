#include "pdf/fonts/standard_fonts.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/errors.h"

namespace quorio::pdf {
namespace {

constexpr StandardFontMetrics kMetrics[kStandardFontCount] = {
    {"Courier", {-28, 805, 628, -250}, 629, -157, 133, 0, 600},
    {"Courier-Bold", {-113, 801, 749, -250}, 626, -142, 133, 0, 600},
    {"Courier-BoldOblique", {-56, 801, 868, -250}, 626, -142, 133, 0, 600},
    {"Courier-Oblique", {-28, 805, 742, -250}, 629, -157, 133, 0, 600},
    {"Helvetica", {-166, 931, 1000, -225}, 718, -207, 117, 33, 441},
    {"Helvetica-Bold", {-170, 962, 1003, -228}, 718, -207, 117, 33, 441},
    {"Helvetica-BoldOblique", {-174, 962, 1114, -228}, 718, -207, 117, 33, 441},
    {"Helvetica-Oblique", {-170, 931, 1116, -225}, 718, -207, 117, 33, 441},
    {"Times-Roman", {-168, 898, 1000, -218}, 683, -217, 107, 42, 401},
    {"Times-Bold", {-168, 935, 1000, -218}, 676, -205, 107, 42, 401},
    {"Times-Italic", {-169, 883, 1010, -217}, 683, -205, 107, 42, 401},
    {"Times-BoldItalic", {-200, 921, 996, -218}, 699, -205, 107, 42, 401},
    {"Symbol", {-180, 1010, 1090, -293}, 699, -205, 225, 0, 600},
    {"ZapfDingbats", {-180, 1010, 1090, -293}, 699, -205, 225, 0, 600},
};

constexpr int kUnknownGlyphWidth = 750;

// The characters of the string ids 1 to 228, and the ids among them that count as having none.
constexpr std::u16string_view kIsoAdobeCharacters =
    u" !\"#$%&’()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_‘abcdefghijklmnopqrstuvwxyz{|}~"
    u"¡¢£⁄¥ƒ§¤'“«‹›ﬁﬂ–†‡·¶•‚„”»…‰¿`´ˆ˜¯˘˙¨˚¸˝˛ˇ—ÆªŁØŒºæıłøœß"
    u"¹¬µ™Ð½±Þ¼÷¦°þ¾²®−ð×³©ÁÂÄÀÅÃÇÉÊËÈÍÎÏÌÑÓÔÖÒÕŠÚÛÜÙÝŸŽáâäàåãçéêëèíîïìñóôöòõšúûüùýÿž";
constexpr std::array kIdsWithoutCharacter = {99, 106, 109, 110, 129, 130, 132, 134, 135, 136, 140, 145, 146, 166};

/// The glyph of a name like "uni00E9", which writers give to characters that have names of their own as well.
const LatinGlyph* LatinGlyphOfUnicodeName(std::string_view name) {
    constexpr std::string_view kPrefix = "uni";
    constexpr size_t kDigits = 4;
    constexpr int kHexadecimal = 16;
    if (!name.starts_with(kPrefix) || name.size() != kPrefix.size() + kDigits) return nullptr;
    unsigned value = 0;
    const char* end = name.data() + name.size();
    const auto [last, error] = std::from_chars(name.data() + kPrefix.size(), end, value, kHexadecimal);
    if (error != std::errc() || last != end) return nullptr;
    const auto glyphs = LatinCharacterSet();
    const auto glyph = std::find_if(glyphs.begin(), glyphs.end(),
                                    [&](const LatinGlyph& candidate) { return candidate.Unicode == value; });
    return glyph == glyphs.end() ? nullptr : &*glyph;
}

std::optional<int> KnownWidth(StandardFontIndex font, std::string_view name) {
    if (font == StandardFontIndex::Symbol) {
        const SymbolicGlyph* glyph = FindSymbolGlyph(name);
        return glyph ? std::optional<int>(glyph->Width) : std::nullopt;
    }
    const LatinGlyph* glyph = FindLatinGlyph(name);
    if (!glyph) glyph = LatinGlyphOfUnicodeName(name);
    return glyph ? std::optional<int>(glyph->Widths[static_cast<int>(font) - 1]) : std::nullopt;
}

bool IsFont(StandardFontIndex font) {
    return font >= StandardFontIndex::Courier && font <= StandardFontIndex::ZapfDingbats;
}

}  // namespace

const StandardFontMetrics& GetStandardFontMetrics(StandardFontIndex font) {
    if (!IsFont(font)) throw ERangeError();
    return kMetrics[static_cast<int>(font) - 1];
}

StandardFontIndex FindStandardFont(std::string_view name) {
    for (int i = 0; i < kStandardFontCount; ++i) {
        if (kMetrics[i].Name == name) return static_cast<StandardFontIndex>(i + 1);
    }
    return StandardFontIndex::None;
}

void FillWidthsByGlyphName(StandardFontIndex font, const TPDFCharsetNames& names, TPDFCharsetWidths& widths) {
    if (font == StandardFontIndex::ZapfDingbats) {
        std::fill(widths.begin() + ' ', widths.end() - 1, 0);
        for (const SymbolicGlyph& glyph : DingbatsCharacterSet()) widths[glyph.Code] = glyph.Width;
    } else if (IsFont(font)) {
        // A code that the encoding leaves undefined draws nothing, and takes no room: other readers leave the next
        // glyph where it would have been without it.
        for (int code = 0; code < kSimpleCodeCount; ++code) {
            const bool isUndefined = names[code].empty() || names[code] == kNotDefName;
            widths[code] = isUndefined ? 0 : KnownWidth(font, names[code]).value_or(kUnknownGlyphWidth);
        }
        // Writers that name no glyph for the space still mean one: it keeps the width of a space, not of a glyph
        // that the metrics lack, or the words of a line run far apart.
        if (!KnownWidth(font, names[' '])) widths[' '] = KnownWidth(font, "space").value_or(kUnknownGlyphWidth);
    }
}

int CFFStandardUnicode(int cid) {
    switch (cid) {
        case 253: return u'€';
        case 330: return u'\u00AD';
        case 354: return u' ';
        default: break;
    }
    if (cid < 1 || cid > std::ssize(kIsoAdobeCharacters)) return -1;
    const bool hasNone = std::binary_search(kIdsWithoutCharacter.begin(), kIdsWithoutCharacter.end(), cid);
    return hasNone ? -1 : kIsoAdobeCharacters[cid - 1];
}

}  // namespace quorio::pdf
