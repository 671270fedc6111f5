/*
 * Loads the Latin, Symbol and Dingbats glyph sets from built-in data and derives the tables of
 * simple fonts from them. Each set is loaded on first use into a function static, so the spans,
 * pointers and name views given out stay valid while the process runs. The Fill functions go from
 * an encoding to the glyph names at its codes. The other direction runs from names through Unicode
 * characters to WinAnsi codes or texts, searching the same sets.
 */
#include "pdf/fonts/encodings.h"

#include <algorithm>
#include <vector>

#include "base/text.h"
#include "pdf/objects/builtin_data.h"

namespace quorio::pdf {
namespace {

using enum TPDFEncodingVector;

struct ExpertGlyph {
    std::string_view Name;
    int Code;
};

// The glyphs of MacExpertEncoding that are known, besides the small capitals "Asmall" to "Ysmall".
// clang-format off
constexpr ExpertGlyph kExpertCharacterSet[] = {
    {"AEsmall", 190}, {"Aacutesmall", 135}, {"Acircumflexsmall", 137}, {"Acutesmall", 39}, {"Adieresissmall", 138},
    {"Agravesmall", 136}, {"Aringsmall", 140}, {"Atildesmall", 139}, {"Brevesmall", 243}, {"Caronsmall", 174},
    {"Ccedillasmall", 141}, {"Cedillasmall", 201}, {"Circumflexsmall", 94}, {"Dieresissmall", 172},
    {"Dotaccentsmall", 250}, {"Eacutesmall", 142}, {"Ecircumflexsmall", 144}, {"Edieresissmall", 145},
    {"Egravesmall", 143}, {"Ethsmall", 68}, {"Gravesmall", 96}, {"Hungarumlautsmall", 34}, {"Iacutesmall", 146},
    {"Icircumflexsmall", 148}, {"Idieresissmall", 149}, {"Igravesmall", 147}, {"Lslashsmall", 194},
    {"Macronsmall", 244}, {"Ntildesmall", 150}, {"OEsmall", 207}, {"Oacutesmall", 151}, {"Ocircumflexsmall", 153},
    {"Odieresissmall", 154}, {"Ogoneksmall", 242}, {"Ogravesmall", 152}, {"Oslashsmall", 191}, {"Otildesmall", 155},
    {"Ringsmall", 251}, {"Scaronsmall", 167}, {"Thornsmall", 185}, {"Tildesmall", 126}, {"Uacutesmall", 156},
    {"Ucircumflexsmall", 158}, {"Udieresissmall", 159}, {"Ugravesmall", 157}, {"Yacutesmall", 180},
    {"seveninferior", 166}, {"sevenoldstyle", 55}, {"sevensuperior", 224}, {"sixinferior", 164}, {"sixoldstyle", 54},
    {"sixsuperior", 223}, {"space", 32}, {"ssuperior", 234}, {"threeeighths", 75}, {"threeinferior", 163},
    {"threeoldstyle", 51}, {"threequarters", 73}, {"threequartersemdash", 61}, {"threesuperior", 220},
    {"tsuperior", 230}, {"twodotenleader", 42}, {"twoinferior", 170}, {"twooldstyle", 50}, {"twosuperior", 219},
    {"twothirds", 79}, {"zeroinferior", 188}, {"zerooldstyle", 48}, {"zerosuperior", 226},
};
// clang-format on

constexpr int kWinAnsiNoBreakSpace = 160;
// A glyph has one code per encoding in the Latin set, so the second code of a space or hyphen has
// to be set by hand in LatinNames.
constexpr int kWinAnsiSoftHyphen = 173;
constexpr int kMacRomanNoBreakSpace = 202;

// The reader moves on with each call, so the order of these loops is the order of the data: first
// the signed codes, negative where an encoding lacks the glyph, then the widths.
void ReadColumns(ByteReader& reader, LatinGlyph& glyph) {
    for (int16_t& code : glyph.Codes) code = reader.S16LE();
    for (uint16_t& width : glyph.Widths) width = reader.U16LE();
}

void ReadColumns(ByteReader& reader, SymbolicGlyph& glyph) {
    glyph.Code = reader.U16LE();
    glyph.Width = reader.U16LE();
}

template <class Glyph>
std::vector<Glyph> LoadCharacterSet(std::string_view item) {
    const std::string data = LoadBuiltInData(item);
    std::vector<Glyph> glyphs;
    for (ByteReader reader(data); !reader.AtEnd();) {
        // Braces guarantee evaluation from left to right, so the name is read before the character
        // that follows it. The overload of ReadColumns for the glyph type then takes the rest of
        // the record, which leaves the reader at the next name.
        glyphs.push_back({std::string(TakeBuiltInName(reader)), reader.U16LE()});
        ReadColumns(reader, glyphs.back());
    }
    return glyphs;
}

template <class Glyph>
const Glyph* FindByName(std::span<const Glyph> glyphs, std::string_view name) {
    // This binary search relies on the set being sorted by name in plain byte order. A glyph out
    // of order could be missed even though it is in the set.
    const auto found =
        std::partition_point(glyphs.begin(), glyphs.end(), [&](const Glyph& glyph) { return glyph.Name < name; });
    return found != glyphs.end() && found->Name == name ? &*found : nullptr;
}

template <class Glyph>
const Glyph* FindByUnicode(std::span<const Glyph> glyphs, char16_t character) {
    // The sets are ordered by name, not by character, so this has to scan. When several glyphs
    // share a character, the first in the set is found.
    const auto found =
        std::find_if(glyphs.begin(), glyphs.end(), [&](const Glyph& glyph) { return glyph.Unicode == character; });
    return found != glyphs.end() ? &*found : nullptr;
}

/// The names of a set's glyphs at their codes, and `filler` everywhere else.
template <class Glyphs>
TPDFCharsetNames NamesAtCodes(const Glyphs& glyphs, std::string_view filler) {
    TPDFCharsetNames names;
    names.fill(std::string(filler));
    // The code is used as an index without a check, so it must lie within the table. If two glyphs
    // share a code, the later one stays.
    for (const auto& glyph : glyphs) names[glyph.Code] = glyph.Name;
    return names;
}

TPDFCharsetNames ExpertNames() {
    TPDFCharsetNames names = NamesAtCodes(kExpertCharacterSet, kNotDefName);
    // The small capitals sit at the codes of the lower-case letters, so "Asmall" lands at 97 and
    // "Ysmall" at 121.
    for (char letter = 'A'; letter <= 'Y'; ++letter) names[ToLower(letter)] = letter + std::string("small");
    return names;
}

TPDFCharsetNames LatinNames(TPDFEncodingVector vector) {
    TPDFCharsetNames names;
    names.fill(std::string(kNotDefName));
    if (vector == peWinAnsi) {
        // Codes from 32 up start as "bullet", and the loop below overwrites those that have a
        // glyph. What remains is that unused WinAnsi codes show a bullet, while codes below 32
        // keep kNotDefName unless a glyph claims them.
        std::fill(names.begin() + ' ', names.end(), "bullet");
        names[kWinAnsiNoBreakSpace] = "space";
        names[kWinAnsiSoftHyphen] = "hyphen";
    } else if (vector == peMacRoman) {
        names[kMacRomanNoBreakSpace] = "space";
    }
    for (const LatinGlyph& glyph : LatinCharacterSet()) {
        // A negative code means that the encoding lacks the glyph, and must not be used as an
        // index.
        if (const int code = glyph.Code(vector); code >= 0) names[code] = glyph.Name;
    }
    return names;
}

}  // namespace

int LatinGlyph::Code(TPDFEncodingVector vector) const {
    // The enumerator's value is the column number, so the order of Codes must follow that of
    // TPDFEncodingVector. A vector beyond the last column gives -1, which LatinNames passes over.
    const auto column = static_cast<size_t>(vector);
    return column < Codes.size() ? Codes[column] : -1;
}

std::span<const LatinGlyph> LatinCharacterSet() {
    static const auto glyphs = LoadCharacterSet<LatinGlyph>("latin");
    return glyphs;
}

std::span<const SymbolicGlyph> SymbolCharacterSet() {
    static const auto glyphs = LoadCharacterSet<SymbolicGlyph>("symbol");
    return glyphs;
}

std::span<const SymbolicGlyph> DingbatsCharacterSet() {
    static const auto glyphs = LoadCharacterSet<SymbolicGlyph>("zapf");
    return glyphs;
}

const LatinGlyph* FindLatinGlyph(std::string_view name) {
    return FindByName(LatinCharacterSet(), name);
}

const SymbolicGlyph* FindSymbolGlyph(std::string_view name) {
    return FindByName(SymbolCharacterSet(), name);
}

int LatinGlyphIndex(std::string_view name) {
    const LatinGlyph* glyph = FindLatinGlyph(name);
    // The index counts from 1 in the order of the set, which leaves 0 free to mean that the name
    // is absent.
    return glyph ? static_cast<int>(glyph - LatinCharacterSet().data()) + 1 : 0;
}

// The match is exact and takes the name without a slash. No name leads to peSymbol, so callers
// have to choose that one themselves.
std::optional<TPDFEncodingVector> EncodingVectorFromName(std::string_view name) {
    if (name == "StandardEncoding") return peStandard;
    if (name == "WinAnsiEncoding") return peWinAnsi;
    if (name == "MacRomanEncoding") return peMacRoman;
    if (name == "PDFDocEncoding") return pePDFDoc;
    if (name == "MacExpertEncoding") return peMacExpertEncoding;
    return std::nullopt;
}

TPDFCharsetNames FillEncodingNames(TPDFEncodingVector vector) {
    // Free codes of Symbol get an empty name, unlike those of the other encodings and of Dingbats,
    // which start from kNotDefName.
    if (vector == peSymbol) return NamesAtCodes(SymbolCharacterSet(), "");
    return vector == peMacExpertEncoding ? ExpertNames() : LatinNames(vector);
}

TPDFCharsetNames FillDingbatsNames() {
    return NamesAtCodes(DingbatsCharacterSet(), kNotDefName);
}

TPDFCharsetNames FillSymbolUnicodeNames(TPDFEncodingVector vector) {
    TPDFCharsetNames names;
    // For any other vector the names all stay empty. For Symbol, a glyph with the character 0x2200
    // puts "U+2200" at its code.
    if (vector != peSymbol) return names;
    for (const SymbolicGlyph& glyph : SymbolCharacterSet()) names[glyph.Code] = "U+" + IntToHex(glyph.Unicode, 4);
    return names;
}

std::string_view UnicodeToGlyphName(char16_t character) {
    // The Latin set goes first, so a character that is in both sets gets its Latin name.
    if (const LatinGlyph* glyph = FindByUnicode(LatinCharacterSet(), character)) return glyph->Name;
    const SymbolicGlyph* glyph = FindByUnicode(SymbolCharacterSet(), character);
    return glyph ? std::string_view(glyph->Name) : std::string_view();
}

uint8_t UnicodeToWinAnsiCode(char16_t character) {
    const LatinGlyph* glyph = FindByUnicode(LatinCharacterSet(), character);
    // The -1 of a glyph that WinAnsi lacks becomes 0, the same answer as for a character without a
    // glyph. Callers cannot tell the two apart.
    return glyph ? std::max(glyph->Code(peWinAnsi), 0) : 0;
}

std::array<uint8_t, kSimpleCodeCount> NamesToWinAnsiChars(const TPDFCharsetNames& names) {
    constexpr std::string_view kNumberPrefix = "CID:";
    std::array<uint8_t, kSimpleCodeCount> codes{};
    // After "CID:" the number itself is taken as the character, so "CID:65" is looked up as "A"
    // and gives 65. A number that cannot be read counts as character 0. Other names go through
    // GlyphNameToUnicode.
    std::transform(names.begin(), names.end(), codes.begin(), [&](std::string_view name) {
        if (!name.starts_with(kNumberPrefix)) return UnicodeToWinAnsiCode(GlyphNameToUnicode(name));
        return UnicodeToWinAnsiCode(static_cast<char16_t>(ParseInt(name.substr(kNumberPrefix.size())).value_or(0)));
    });
    return codes;
}

TPDFCharsetWide NamesToUnicodeChars(const TPDFCharsetNames& names) {
    TPDFCharsetWide texts;
    // Each text is exactly one unit long, so a name that yields character 0 gives a string holding
    // that zero and not an empty one.
    std::transform(names.begin(), names.end(), texts.begin(),
                   [](const std::string& name) { return std::u16string(1, GlyphNameToUnicode(name)); });
    return texts;
}

}  // namespace quorio::pdf
