/*
 * Keeps the analysed fonts of a document and answers questions about the one found last: how a
 * string splits into codes, what text a code stands for, and which glyph name finds it in a
 * substitute face. The lookups by reference, dictionary or object number set `FFoundFontData`,
 * which the other methods read, so a lookup has to come first. Records are made on the first
 * request and share the CMaps in `FCMaps`.
 */
#include "pdf/fonts/font_collection.h"

#include "base/text.h"
#include "base/unicode.h"
#include "pdf/fonts/cmaps/predefined_cmaps.h"
#include "pdf/fonts/standard_fonts.h"

namespace quorio::pdf {
namespace {

constexpr int kLastAsciiCode = 127;

// Once ToUnicode has ranges, they alone decide, and a code they lack does not move on to the
// guesses below.
std::u16string CompositeText(const TPDFFontCollectionData& font, int charCode) {
    if (!font.DisplayCS2.Empty()) return font.DisplayCS2.TextOf(charCode);
    if (font.CIDSystemInfo.empty()) return {};
    if (font.CIDSystemInfo.starts_with("Adobe-Korea") && font.CIDEncoding == "KSCms-UHC-H" &&
        charCode > kLastAsciiCode) {
        std::string bytes;
        // Codes of this CMap are those of the Korean code page: 0xB0A1 becomes the bytes B0 A1,
        // which decode to U+AC00.
        AppendU16BE(bytes, charCode);
        return DecodeCodePage(bytes, kKoreanCodePage);
    }
    return {static_cast<char16_t>(charCode)};
}

/// Most Latin TrueType fonts begin with the glyphs of the Macintosh character set, in its order and without its
/// control codes; they part ways at the no-break space. Gives 0 for any other glyph.
char32_t CharacterInMacintoshOrder(int glyph) {
    constexpr int kSpaceGlyph = 3;
    constexpr int kNoBreakSpaceCode = 202;
    const int code = glyph - kSpaceGlyph + ' ';
    if (code < ' ' || code + 1 >= kNoBreakSpaceCode) return 0;
    if (code < kLastAsciiCode) return code;
    static const TPDFCharsetNames macRoman = FillEncodingNames(TPDFEncodingVector::peMacRoman);
    // Code 127 has no glyph, so from there on the name lies one code further: glyph 98 gives code
    // 127 and takes the name at 128, "Adieresis".
    return GlyphNameToUnicode(macRoman[code + 1]);
}

char32_t CharacterOfCID(const TPDFFontCollectionData& font, int cid) {
    if (font.CIDCodePage != 0) {
        const auto characters = GetCIDToUnicodeTable(font.CIDCodePage);
        return cid > 0 && cid < std::ssize(characters) ? characters[cid] : 0;
    }
    if (!font.AdobeGIDType0) return cid;
    if (font.SubType == "CIDFontType0") return std::max(CFFStandardUnicode(cid), 0);
    return CharacterInMacintoshOrder(font.HasOwnCIDToGIDMap ? font.MappedCID(cid) : cid);
}

}  // namespace

void TPDFFontCollection::GetFontData(TPDFIndRef& reference) {
    // The entry exists before the analysis, so one that throws leaves it null. The next call then
    // tries again, and `FastGetFontData` has to check for null.
    auto& font = FIndirectFonts[reference.ObjNum];
    if (!font) {
        font = AnalyseFont(&reference, Objects, Options, FCMaps);
        font->ObjNum = reference.ObjNum;
    }
    FFoundFontData = font.get();
}

void TPDFFontCollection::GetFontDataFromDict(TPDFDictionary& dictionary) {
    auto& font = FDirectFonts[&dictionary];
    if (!font) font = AnalyseFont(&dictionary, Objects, Options, FCMaps);
    FFoundFontData = font.get();
}

// A number that has not been analysed leaves the font found before in place.
void TPDFFontCollection::FastGetFontData(int objNum) {
    const auto found = FIndirectFonts.find(objNum);
    if (found != FIndirectFonts.end() && found->second) FFoundFontData = found->second.get();
}

TVavezUZOCodeList TPDFFontCollection::GetCodeList(std::string_view text) const {
    if (!FFoundFontData || FFoundFontData->CIDSystemInfo.empty()) return SplitIntoBytePairs(text);
    return FCMaps.ResourceCMapCodeSplit(FFoundFontData->GIDToCIDMap, text);
}

std::u16string TPDFFontCollection::GetWideMap(int charCode) const {
    if (!FFoundFontData) return {};
    if (FFoundFontData->IsComposite) return CompositeText(*FFoundFontData, charCode);
    if (charCode < 0 || charCode >= kSimpleCodeCount) return {};
    const std::u16string& text = FFoundFontData->DisplayCSW[charCode];
    // A lone U+0000 means that the glyph name tells no character, so the code itself is used: 65
    // gives "A".
    return text.size() == 1 && text[0] == 0 ? std::u16string{static_cast<char16_t>(charCode)} : text;
}

char32_t TPDFFontCollection::SubstituteCharacter(int charCode) const {
    const TPDFFontCollectionData& font = *FFoundFontData;
    if (font.ToUnicodeMap && font.ToUnicodeMap->IdentityMapping()) return charCode;
    if (const std::u16string text = font.DisplayCS2.TextOf(charCode); !text.empty()) {
        std::u16string_view characters = text;
        return TakeCodePoint(characters);
    }
    const int cid = FCMaps.ResourceCMapGetValue(font.GIDToCIDMap, {static_cast<uint32_t>(charCode)});
    if (cid >= 0) return CharacterOfCID(font, cid);
    const bool hasUnicodeCodes = font.CIDEncoding.starts_with("Uni");
    // CMaps such as "UniJIS-UTF16-H" take Unicode values as codes.
    return hasUnicodeCodes || charCode == ' ' ? charCode : 0;
}

std::string TPDFFontCollection::GetSubstituteGlyphName(int charCode) const {
    const char32_t character = FFoundFontData ? SubstituteCharacter(charCode) : 0;
    return character == 0 ? "" : std::string(kUnicodePrefix) + IntToHex(character, 4);
}

}  // namespace quorio::pdf
