/*
 * Finds the glyph that a PDF name stands for in a TrueType program and builds its outline and
 * width. FindGlyph asks one rule after another and takes the first answer; a rule that cannot help
 * returns nothing, which passes the name on. An index of 0 is an answer too and ends the search.
 * The symbolic flag changes the outcome of the second rule, so SetFlags belongs before the first
 * lookup.
 */
#include "pdf/fonts/truetype/rasterizer.h"

#include <algorithm>

#include "pdf/fonts/truetype/glyph_shape.h"
#include "platform/fonts/installed_face.h"

namespace quorio::pdf {
namespace {

constexpr char32_t kLastBmpCharacter = 0xFFFF;

std::string_view ProgramOf(const platform::TFont& font) {
    constexpr size_t kLargestProgram = size_t{100} << 20;
    const auto* face = platform::InstalledFace::Find(font);
    return face && face->FontData().size() < kLargestProgram ? face->FontData() : std::string_view();
}

/// The character of a name like "uni20AC" or, from the dingbats, "a12"; 0 for any other name.
char32_t SpelledCharacter(std::string_view charName) {
    // "uni20AC" gives 0x20AC. Unreadable digits give 0, and such a name is not tried as a dingbat.
    if (charName.starts_with("uni")) return std::max(NumberInGlyphName(charName, "uni", 16).value_or(0), 0);
    return DingbatNameToUnicode(charName);
}

}  // namespace

void TPDFTrueTypeRasterizer2::LoadFromFont(const platform::TFont& font) {
    const std::string_view program = ProgramOf(font);
    FParser.LoadFromMemory(program.empty() ? ProgramOf({"Arial", font.Style, font.Charset}) : program);
}

void TPDFTrueTypeRasterizer2::SetFlags(int flags) {
    constexpr int kSymbolicFlag = 4;
    FSymbolic = (flags & kSymbolicFlag) != 0;
}

void TPDFTrueTypeRasterizer2::GetWidths(const TPDFCharsetNames& charSet, TPDFCharsetWidths& widths) const {
    constexpr int kCodeOfFirstGlyph = 29;  // the standard Macintosh order has the space, code 32, as glyph 3
    for (int code = 0; code < kSimpleCodeCount; ++code) {
        // A name the font lacks falls back to the usual order: code 65 becomes glyph 36, while
        // code 20 becomes -9 and is skipped.
        const int glyph = FParser.HasPostName(charSet[code]).value_or(code - kCodeOfFirstGlyph);
        if (glyph >= 0) widths[code] = FParser.GetWidth(glyph);
    }
}

std::optional<int> TPDFTrueTypeRasterizer2::FindGlyph(std::string_view charName) const {
    using Self = TPDFTrueTypeRasterizer2;
    for (const auto rule :
         {&Self::ByExplicitForm, &Self::BySymbolCode, &Self::ByGlyphList, &Self::ByFullMacRomanMap, &Self::ByPostName,
          &Self::BySpelledCharacter, &Self::ByMacRomanCode, &Self::BySpelledIndex}) {
        if (const auto glyph = (this->*rule)(charName)) return glyph;
    }
    return std::nullopt;
}

std::optional<int> TPDFTrueTypeRasterizer2::ByExplicitForm(std::string_view charName) const {
    // A character in the name ends this rule even when the font lacks it; the later rules then try
    // the whole name.
    if (const auto character = UnicodeInGlyphName(charName)) return ByCharacter(*character);
    if (charName.starts_with(kPostNamePrefix)) return ByPostName(charName.substr(kPostNamePrefix.size()));
    // An index that cannot be read becomes glyph 0, and none is checked against the glyph count
    // here.
    if (charName.starts_with(kGlyphIndexPrefix)) return NumberInGlyphName(charName, kGlyphIndexPrefix).value_or(0);
    return std::nullopt;
}

std::optional<int> TPDFTrueTypeRasterizer2::BySymbolCode(std::string_view charName) const {
    if (!FSymbolic) return std::nullopt;
    const int code = NumberInGlyphName(charName, kCharacterCodePrefix).value_or(0);
    // Symbol maps usually put their codes at U+F000 and up, so code 65 may stand as F041; the
    // lookup therefore goes by the low byte.
    for (const CmapId id : {kSymbolCmap, kMacRomanCmap, kUnicodeBmpCmap}) {
        const TPDFTTEncodingRecord* cmap = FParser.Findcmap(id);
        if (const auto glyph = cmap ? cmap->FindByLowByte(code) : std::nullopt) return glyph;
    }
    const TPDFTTEncodingRecord* lastResort = FParser.FindUnicodecmap();
    return lastResort ? lastResort->FindByLowByte(code) : std::nullopt;
}

std::optional<int> TPDFTrueTypeRasterizer2::ByGlyphList(std::string_view charName) const {
    const char32_t character = GlyphNameToUnicode(charName);
    if (character == 0) return std::nullopt;
    const TPDFTTEncodingRecord* cmap = FParser.Findcmap(kUnicodeBmpCmap);
    if (!cmap) cmap = FParser.FindUnicodecmap();
    return cmap ? cmap->Find(character) : std::nullopt;
}

// A map of only some codes may be in an order of the subsetter's making, so it is trusted last.
std::optional<int> TPDFTrueTypeRasterizer2::ByFullMacRomanMap(std::string_view charName) const {
    const TPDFTTEncodingRecord* cmap = FParser.Findcmap(kMacRomanCmap);
    // Format 0 has a place for each one-byte code; other formats must list kSimpleCodeCount
    // entries to count as full. A partial map waits for ByMacRomanCode, after the glyph names.
    const bool isFull = cmap && (cmap->format == 0 || cmap->Entries.size() == kSimpleCodeCount);
    return isFull ? ByMacRomanCode(charName) : std::nullopt;
}

std::optional<int> TPDFTrueTypeRasterizer2::ByMacRomanCode(std::string_view charName) const {
    const LatinGlyph* glyph = FindLatinGlyph(charName);
    const int code = glyph ? glyph->Code(TPDFEncodingVector::peMacRoman) : -1;
    const TPDFTTEncodingRecord* cmap = code > 0 ? FParser.Findcmap(kMacRomanCmap) : nullptr;
    return cmap ? cmap->Find(code) : std::nullopt;
}

std::optional<int> TPDFTrueTypeRasterizer2::BySpelledCharacter(std::string_view charName) const {
    const char32_t character = SpelledCharacter(charName);
    return character == 0 ? std::nullopt : ByCharacter(character);
}

// Writers that have no name for a glyph make one of its index, like "g5167".
std::optional<int> TPDFTrueTypeRasterizer2::BySpelledIndex(std::string_view charName) const {
    const auto glyph = NumberInGlyphName(charName, "g");
    // An empty optional compares less than any number, so the first test also refuses a name
    // without an index.
    return glyph >= 0 && glyph < FParser.GlyphCount() ? glyph : std::nullopt;
}

std::optional<int> TPDFTrueTypeRasterizer2::ByCharacter(char32_t character) const {
    const bool isWide = character > kLastBmpCharacter;
    // If the map exists its answer is final, even when it is none; glyph names are asked just
    // where a 16-bit map is absent.
    if (const auto* cmap = FParser.Findcmap(isWide ? kUnicodeFullCmap : kUnicodeBmpCmap)) return cmap->Find(character);
    return isWide ? std::nullopt : ByPostName(UnicodeToGlyphName(static_cast<char16_t>(character)));
}

GlyphOutline TPDFTrueTypeRasterizer2::BuildGlyph(std::string_view charName) const {
    if (FParser.GlyphCount() == 0) return {};
    const auto glyph = FindGlyph(charName);
    // Served without an outline: the font has glyphs, so an unknown name draws nothing and still
    // counts as handled.
    if (!glyph) return {.Served = true};
    return {BuildGlyphShape(FParser, *glyph), static_cast<double>(FParser.GetWidth(*glyph)), true};
}

}  // namespace quorio::pdf
